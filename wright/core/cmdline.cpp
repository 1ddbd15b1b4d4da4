/*
 * Holds the steps every wright command shares. Parse splits an argument list into options and
 * positional arguments, and AnswerAtOnce turns a parse error or --help into an exit status before
 * the command does any work. The other helpers format findings and messages for err. Usage,
 * ReadFailure and a parse error all give kTrouble, while MayWrite only reports and leaves the
 * status to its caller.
 */
#include "cmdline.h"

#include "commands.h"
#include "findings.h"

#include <filesystem>

namespace wright::cli {

namespace fs = std::filesystem;

Parsed Parse(const std::vector<std::string>& in, const std::set<std::string>& flags,
             const std::set<std::string>& valued, const std::map<std::string, std::string>& aliases) {
    Parsed p;
    bool optionsEnd = false;
    for (size_t i = 0; i < in.size(); ++i) {
        std::string a = in[i];
        // A lone "-" and anything after "--" are positional. The first error returns at once, so
        // args then holds only what came before it.
        if (optionsEnd || a.size() < 2 || a[0] != '-') {
            p.args.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsEnd = true;
            continue;
        }
        std::string value;
        bool hasValue = false;
        // Only long options split at the first '=': "--size=640x480" gives "--size" and "640x480".
        // "-o=x" stays whole and ends as an unknown option.
        if (auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = a.substr(eq + 1);
            a.resize(eq);
            hasValue = true;
        }
        if (auto alias = aliases.find(a); alias != aliases.end())
            a = alias->second;
        if (a == "-h")
            a = "--help";
        if (flags.count(a) || a == "--help") {
            if (hasValue) {
                p.error = "the option " + a + " takes no value";
                return p;
            }
            p.options[a] = "";
        } else if (valued.count(a)) {
            if (!hasValue) {
                if (i + 1 >= in.size()) {
                    p.error = "the option " + a + " needs a value";
                    return p;
                }
                // The next argument is taken as the value even when it begins with '-', so "--size
                // -5x3" reaches the size check. A repeated option keeps its last value.
                value = in[++i];
            }
            p.options[a] = value;
        } else {
            // Names the argument as typed, including any "=value".
            p.error = "unknown option " + in[i];
            return p;
        }
    }
    return p;
}

int Usage(std::ostream& err, const std::string& command, const std::string& problem) {
    err << "wright " << command << ": " << problem << "\n"
        << "Try 'wright " << command << " --help'.\n";
    return kTrouble;
}

std::optional<int> AnswerAtOnce(const Parsed& p, const std::string& command, const char* help,
                                std::ostream& out, std::ostream& err) {
    // A parse error wins over --help, since Parse may have stored --help before it stopped.
    if (!p.error.empty())
        return Usage(err, command, p.error);
    if (p.options.count("--help")) {
        out << help;
        return kOk;
    }
    return std::nullopt;
}

std::string Location(const Finding& f) {
    return f.line > 0 ? f.file + ":" + std::to_string(f.line) + ":" : f.file + ":";
}

std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n')
            c = ' ';
    return text;
}

int ReadFailure(const std::string& command, const std::exception& e, const std::string& path,
                std::ostream& err) {
    Finding f = FaultFrom(e, path);
    err << "wright " << command << ": " << Location(f) << " " << f.message << "\n";
    return kTrouble;
}

bool MayWrite(const std::string& command, const std::string& path, bool force, std::ostream& err) {
    std::error_code ec;
    fs::file_status status = fs::symlink_status(path, ec);
    // symlink_status makes a dangling link count as existing, while status follows a link, so a
    // link to a folder is refused. When the path cannot be examined at all, the answer is true and
    // any failure is left to the write.
    if (!ec && fs::exists(status)) {
        if (fs::is_directory(fs::status(path, ec))) {
            err << "wright " << command << ": " << path << " is a folder\n";
            return false;
        }
        if (!force) {
            err << "wright " << command << ": " << path << " exists; add --force to replace it\n";
            return false;
        }
    }
    return true;
}

} // namespace wright::cli
