#pragma once
// What every fuzz target shares: a property check that stops the run loudly (libFuzzer keeps the input
// that broke it), and the checks on a refusal's message.
#include "fileerror.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzzing {

[[noreturn]] inline void Broken(const char* file, int line, const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s:%d: property broken: %s\n%s\n", file, line, what, detail.c_str());
    std::abort();
}

inline std::string Bytes(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// A refusal is one message for the user: it names the file it is about and says why.
inline bool NamesTheFile(const wright::FileError& e, std::string_view name) {
    std::string_view message = e.what();
    // Built by appending: GCC 12 misreads "\"" + s as an overlapping copy in Release.
    std::string quoted(1, '"');
    quoted.append(name).push_back('"');
    return message.find(quoted) != std::string_view::npos;
}

// Where two writes part: the line number and both lines, for the report of a broken property.
inline std::string FirstDifference(const std::string& a, const std::string& b) {
    size_t at = 0;
    int line = 1;
    while (at < a.size() && at < b.size() && a[at] == b[at]) {
        if (a[at] == '\n')
            ++line;
        ++at;
    }
    auto lineAt = [at](const std::string& s) {
        size_t start = s.rfind('\n', at == 0 ? 0 : at - 1);
        start = start == std::string::npos || at == 0 ? 0 : start + 1;
        return s.substr(start, s.find('\n', start) - start);
    };
    return "line " + std::to_string(line) + ": \"" + lineAt(a) + "\" then \"" + lineAt(b) + "\"";
}

} // namespace fuzzing

#define FUZZ_CHECK(condition, detail)                                                                        \
    do {                                                                                                     \
        if (!(condition))                                                                                    \
            ::fuzzing::Broken(__FILE__, __LINE__, #condition, (detail));                                     \
    } while (0)
