#include "recoveryfolder.h"

#include "fileerror.h"
#include "safefile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace wright {

namespace {

constexpr const char* kFirstLine = "wright recovery 1";
constexpr const char* kCurrent = "current";
constexpr const char* kIndex = "index";

bool IsPlainName(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name == kCurrent || name == kIndex)
        return false;
    for (unsigned char c : name) {
        if (c == '/' || c < 32 || c == 127)
            return false;
    }
    return true;
}

bool IsKey(const std::string& key) {
    if (key.empty())
        return false;
    for (unsigned char c : key) {
        if (c <= 32 || c == 127)
            return false;
    }
    return true;
}

std::string Escaped(const std::string& value) {
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

std::string Unescaped(const std::string& value) {
    std::string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const char next = value[++i];
        out += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return out;
}

// "g<number>", the name of a generation folder; 0 when the name is none.
uint64_t GenerationNumber(const std::string& name) {
    if (name.size() < 2 || name.size() > 20 || name[0] != 'g')
        return 0;
    uint64_t n = 0;
    for (size_t i = 1; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9')
            return 0;
        n = n * 10 + static_cast<uint64_t>(name[i] - '0');
    }
    return n;
}

std::string CurrentGeneration(const std::string& entryFolder) {
    std::string current = ReadWholeFile(entryFolder + "/" + kCurrent, 64);
    while (!current.empty() && (current.back() == '\n' || current.back() == '\r'))
        current.pop_back();
    if (GenerationNumber(current) == 0)
        throw FileError("The recovery entry \"" + entryFolder + "\" names no generation.");
    return current;
}

void MakeFolder(const std::string& path, mode_t mode) {
    if (::mkdir(path.c_str(), mode) != 0 && errno != EEXIST)
        throw FileError("Cannot make the folder \"" + path + "\": " + std::strerror(errno) + ".");
}

} // namespace

const std::string* RecoveryDocument::File(const std::string& name) const {
    for (const auto& [fileName, content] : files) {
        if (fileName == name)
            return &content;
    }
    return nullptr;
}

const std::string* RecoveryDocument::FindFact(const std::string& key) const {
    for (const auto& [factKey, value] : facts) {
        if (factKey == key)
            return &value;
    }
    return nullptr;
}

std::string RecoveryDocument::Fact(const std::string& key) const {
    const std::string* value = FindFact(key);
    return value ? *value : std::string();
}

void WriteRecoveryEntry(const std::string& entryFolder, const RecoveryDocument& doc) {
    std::string index = std::string(kFirstLine) + "\nkept " + std::to_string(doc.keptAt) + "\n";
    for (const auto& [name, content] : doc.files) {
        if (!IsPlainName(name))
            throw FileError("\"" + name + "\" cannot name a file of a recovery entry.");
        index += "file " + name + "\n";
    }
    for (const auto& [key, value] : doc.facts) {
        if (!IsKey(key))
            throw FileError("\"" + key + "\" cannot name a fact of a recovery entry.");
        index += "fact " + key + " " + Escaped(value) + "\n";
    }

    std::error_code ignored;
    fs::create_directories(fs::path(entryFolder).parent_path(), ignored);
    MakeFolder(entryFolder, 0700);

    uint64_t last = 0;
    try {
        last = GenerationNumber(CurrentGeneration(entryFolder));
    } catch (const FileError&) {
        // A new entry, or one whose pointer was never written: any generation folder there is a
        // leftover, and the numbers go on past it.
        for (const auto& item : fs::directory_iterator(entryFolder, ignored))
            last = std::max(last, GenerationNumber(item.path().filename().string()));
    }
    // Appended, not "g" + text: GCC 12 misreads that form in Release builds (-Wrestrict).
    std::string generation = "g";
    generation.append(std::to_string(last + 1));
    const std::string generationFolder = entryFolder + "/" + generation;
    fs::remove_all(generationFolder, ignored);
    MakeFolder(generationFolder, 0700);

    SafeFileBatch batch;
    for (const auto& [name, content] : doc.files)
        batch.Add(generationFolder + "/" + name, content);
    batch.Add(generationFolder + "/" + kIndex, index);
    batch.Commit();
    WriteFileSafely(entryFolder + "/" + kCurrent, generation + "\n");

    // Only now is the older generation no longer needed.
    for (const auto& item : fs::directory_iterator(entryFolder, ignored)) {
        const std::string name = item.path().filename().string();
        if (GenerationNumber(name) != 0 && name != generation)
            fs::remove_all(item.path(), ignored);
    }
}

RecoveryDocument ReadRecoveryEntry(const std::string& entryFolder) {
    const std::string generationFolder = entryFolder + "/" + CurrentGeneration(entryFolder);
    const std::string indexPath = generationFolder + "/" + kIndex;
    const std::string index = ReadWholeFile(indexPath);

    RecoveryDocument doc;
    size_t at = 0;
    int lineNumber = 0;
    while (at < index.size()) {
        size_t end = index.find('\n', at);
        if (end == std::string::npos)
            end = index.size();
        const std::string line = index.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        const auto bad = [&] {
            return FileError("Error in file \"" + indexPath + "\", line " + std::to_string(lineNumber) + ".");
        };
        if (lineNumber == 1) {
            if (line != kFirstLine)
                throw bad();
            continue;
        }
        const size_t space = line.find(' ');
        if (space == std::string::npos)
            throw bad();
        const std::string word = line.substr(0, space);
        const std::string rest = line.substr(space + 1);
        if (word == "kept") {
            try {
                size_t used = 0;
                doc.keptAt = std::stoll(rest, &used);
                if (used != rest.size())
                    throw bad();
            } catch (const std::logic_error&) {
                throw bad();
            }
        } else if (word == "file") {
            if (!IsPlainName(rest))
                throw bad();
            doc.files.emplace_back(rest, ReadWholeFile(generationFolder + "/" + rest));
        } else if (word == "fact") {
            const size_t keyEnd = rest.find(' ');
            if (keyEnd == std::string::npos || !IsKey(rest.substr(0, keyEnd)))
                throw bad();
            doc.facts.emplace_back(rest.substr(0, keyEnd), Unescaped(rest.substr(keyEnd + 1)));
        } else {
            throw bad();
        }
    }
    if (lineNumber == 0)
        throw FileError("Error in file \"" + indexPath + "\", line 1.");
    return doc;
}

bool HasRecoveryEntry(const std::string& entryFolder) {
    try {
        CurrentGeneration(entryFolder);
        return true;
    } catch (const FileError&) {
        return false;
    }
}

void RemoveRecoveryEntry(const std::string& entryFolder) {
    std::error_code ignored;
    fs::remove_all(entryFolder, ignored);
}

} // namespace wright
