#include "recoveryfolder.h"

#include "fileerror.h"
#include "safefile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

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

// Every name the suite reads or writes in the state folder is opened relative to a folder held open,
// without following a link: what a link there leads to is none of the editor's business.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd& operator=(Fd&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    int Release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
constexpr int kReadFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// An entry's generations together hold no more than this, and no more files: a kept junk tree of 300
// pieces is a few hundred kilobytes.
constexpr size_t kMaxEntryBytes = 4 * kMaxReadBytes;
constexpr size_t kMaxEntryFiles = 1000;

std::string Why(int err) {
    if (err == ELOOP || err == ENOTDIR)
        return "it is a link or not a folder the editor made";
    return std::strerror(err);
}

[[noreturn]] void FailOpen(const std::string& path, int err) {
    throw FileError("Cannot open \"" + path + "\": " + Why(err) + ".");
}

std::pair<std::string, std::string> SplitPath(const std::string& path) {
    const fs::path p(path);
    std::string parent = p.parent_path().string();
    return {parent.empty() ? std::string(".") : parent, p.filename().string()};
}

// The entry folder itself, opened without following it; its parent is taken as the user has it.
Fd OpenEntry(const std::string& entryFolder) {
    const auto [parent, name] = SplitPath(entryFolder);
    Fd parentFd(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parentFd.Valid())
        FailOpen(parent, errno);
    Fd entry(::openat(parentFd.Get(), name.c_str(), kFolderFlags));
    if (!entry.Valid())
        FailOpen(entryFolder, errno);
    return entry;
}

// The names in an open folder (never "." or "..").
std::vector<std::string> NamesIn(int folderFd) {
    std::vector<std::string> names;
    const int copy = ::openat(folderFd, ".", kFolderFlags);
    if (copy < 0)
        return names;
    DIR* dir = ::fdopendir(copy);
    if (!dir) {
        ::close(copy);
        return names;
    }
    while (const dirent* item = ::readdir(dir)) {
        const std::string name = item->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

// Removes name in the folder: a file or link itself, a folder with what it holds (never what a link
// in it leads to). Quietly leaves what cannot go.
void RemoveAt(int folderFd, const std::string& name, int depth = 0) {
    struct stat info {};
    if (::fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return;
    if (!S_ISDIR(info.st_mode)) {
        ::unlinkat(folderFd, name.c_str(), 0);
        return;
    }
    if (depth < 4) {
        Fd sub(::openat(folderFd, name.c_str(), kFolderFlags));
        if (sub.Valid())
            for (const std::string& inner : NamesIn(sub.Get()))
                RemoveAt(sub.Get(), inner, depth + 1);
    }
    ::unlinkat(folderFd, name.c_str(), AT_REMOVEDIR);
}

// The generation the entry's pointer names; empty when it names none (missing, not a file, garbage).
std::string PointedGeneration(int entryFd, const std::string& entryFolder) {
    Fd pointer(::openat(entryFd, kCurrent, kReadFlags));
    if (!pointer.Valid())
        return {};
    std::string current;
    try {
        current = ReadWholeDescriptor(pointer.Get(), entryFolder + "/" + kCurrent, 64);
    } catch (const FileError&) {
        return {};
    }
    while (!current.empty() && (current.back() == '\n' || current.back() == '\r'))
        current.pop_back();
    return GenerationNumber(current) != 0 ? current : std::string();
}

// The entry's generations to try, best first: the one the pointer names, then the others, newest
// first (a pointer lost or damaged must not cost the work a generation still holds).
std::vector<std::string> GenerationsToTry(int entryFd, const std::string& entryFolder) {
    std::vector<std::string> order;
    const std::string pointed = PointedGeneration(entryFd, entryFolder);
    if (!pointed.empty())
        order.push_back(pointed);
    std::vector<std::string> others;
    for (const std::string& name : NamesIn(entryFd))
        if (GenerationNumber(name) != 0 && name != pointed)
            others.push_back(name);
    std::sort(others.begin(), others.end(), [](const std::string& a, const std::string& b) {
        return GenerationNumber(a) > GenerationNumber(b);
    });
    order.insert(order.end(), others.begin(), others.end());
    return order;
}

RecoveryDocument ReadGeneration(int entryFd, const std::string& entryFolder, const std::string& generation) {
    const std::string generationFolder = entryFolder + "/" + generation;
    Fd folder(::openat(entryFd, generation.c_str(), kFolderFlags));
    if (!folder.Valid())
        FailOpen(generationFolder, errno);
    size_t total = 0;
    auto readFile = [&](const std::string& name) {
        const std::string path = generationFolder + "/" + name;
        Fd file(::openat(folder.Get(), name.c_str(), kReadFlags));
        if (!file.Valid())
            FailOpen(path, errno);
        std::string content = ReadWholeDescriptor(file.Get(), path, kMaxReadBytes);
        total += content.size();
        if (total > kMaxEntryBytes)
            throw FileError("Cannot open \"" + generationFolder + "\": it holds more than any document.");
        return content;
    };
    const std::string indexPath = generationFolder + "/" + kIndex;
    return ReadRecoveryIndex(readFile(kIndex), indexPath, readFile);
}

// Makes each missing folder of path readable by the user alone.
void MakeFolders(const std::string& path) {
    std::string built;
    for (const auto& part : fs::path(path)) {
        built = built.empty() ? part.string() : (fs::path(built) / part).string();
        if (part == "/" || part.empty())
            continue;
        if (::mkdir(built.c_str(), 0700) != 0 && errno != EEXIST)
            throw FileError("Cannot make the folder \"" + built + "\": " + std::strerror(errno) + ".");
    }
}

// A new file in an open folder that nobody else made meanwhile, written whole (not yet flushed).
void WriteNewFileAt(int folderFd, const std::string& name, const std::string& content, const std::string& path) {
    Fd file(::openat(folderFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file.Valid())
        throw FileError("Cannot save \"" + path + "\": " + std::strerror(errno) + ".");
    WriteWholeDescriptor(file.Get(), content, path);
    // A close can report a failed write.
    if (::close(file.Release()) != 0)
        throw FileError("Cannot save \"" + path + "\": " + std::strerror(errno) + ".");
}

[[noreturn]] void FailFlush(const std::string& path) {
    throw FileError("Cannot save \"" + path + "\": " + std::strerror(errno) + ".");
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

RecoveryDocument ReadRecoveryIndex(const std::string& index, const std::string& indexPath,
                                   const std::function<std::string(const std::string&)>& readFile) {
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
            const std::optional<int64_t> keptAt = ReadFactNumber<int64_t>(rest);
            if (!keptAt)
                throw bad();
            doc.keptAt = *keptAt;
        } else if (word == "file") {
            if (!IsPlainName(rest) || doc.files.size() >= kMaxEntryFiles)
                throw bad();
            doc.files.emplace_back(rest, readFile(rest));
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

std::string RecoveryIndexText(const RecoveryDocument& doc) {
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
    return index;
}

void WriteRecoveryEntry(const std::string& entryFolder, const RecoveryDocument& doc) {
    const std::string index = RecoveryIndexText(doc);

    // The state folder and the entry are the user's alone.
    const auto [parent, name] = SplitPath(entryFolder);
    MakeFolders(parent);
    {
        Fd parentFd(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!parentFd.Valid())
            FailOpen(parent, errno);
        if (::mkdirat(parentFd.Get(), name.c_str(), 0700) != 0 && errno != EEXIST)
            throw FileError("Cannot make the folder \"" + entryFolder + "\": " + std::strerror(errno) + ".");
    }
    const Fd entry = OpenEntry(entryFolder);

    // The numbers go on past every generation there, whole or left over.
    uint64_t last = 0;
    for (const std::string& item : NamesIn(entry.Get()))
        last = std::max(last, GenerationNumber(item));
    // Appended, not "g" + text: GCC 12 misreads that form in Release builds (-Wrestrict).
    std::string generation = "g";
    generation.append(std::to_string(last + 1));
    const std::string generationFolder = entryFolder + "/" + generation;
    if (::mkdirat(entry.Get(), generation.c_str(), 0700) != 0)
        throw FileError("Cannot make the folder \"" + generationFolder + "\": " + std::strerror(errno) + ".");
    try {
        const Fd folder(::openat(entry.Get(), generation.c_str(), kFolderFlags));
        if (!folder.Valid())
            FailOpen(generationFolder, errno);
        for (const auto& [fileName, content] : doc.files)
            WriteNewFileAt(folder.Get(), fileName, content, generationFolder + "/" + fileName);
        WriteNewFileAt(folder.Get(), kIndex, index, generationFolder + "/" + kIndex);
        // One flush of the file system puts every file on disk; where that cannot be had, file by file.
        if (!FlushDescriptor(folder.Get(), true)) {
            for (const auto& [fileName, content] : doc.files) {
                const Fd file(::openat(folder.Get(), fileName.c_str(), kReadFlags));
                if (!file.Valid() || !FlushDescriptor(file.Get()))
                    FailFlush(generationFolder + "/" + fileName);
            }
            const Fd file(::openat(folder.Get(), kIndex, kReadFlags));
            if (!file.Valid() || !FlushDescriptor(file.Get()))
                FailFlush(generationFolder + "/" + kIndex);
        }
        if (!FlushDescriptor(folder.Get()))
            FailFlush(generationFolder);
    } catch (const FileError&) {
        // Never pointed at: the half-made generation goes, so that failing keepings (a full disk) do not
        // pile up.
        RemoveAt(entry.Get(), generation);
        throw;
    }

    // Only now, with the generation whole on disk, does the pointer move to it.
    const std::string pointerPath = entryFolder + "/" + kCurrent;
    const char* next = "current.next";
    RemoveAt(entry.Get(), next);
    WriteNewFileAt(entry.Get(), next, generation + "\n", pointerPath);
    {
        const Fd file(::openat(entry.Get(), next, kReadFlags));
        if (!file.Valid() || !FlushDescriptor(file.Get()))
            FailFlush(pointerPath);
    }
    // A damaged pointer that is a folder would refuse the rename; it holds nothing of the work.
    struct stat pointer {};
    if (::fstatat(entry.Get(), kCurrent, &pointer, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(pointer.st_mode))
        RemoveAt(entry.Get(), kCurrent);
    if (::renameat(entry.Get(), next, entry.Get(), kCurrent) != 0)
        FailFlush(pointerPath);
    FlushDescriptor(entry.Get());

    // Only now is the older generation no longer needed.
    for (const std::string& item : NamesIn(entry.Get()))
        if (GenerationNumber(item) != 0 && item != generation)
            RemoveAt(entry.Get(), item);
}

RecoveryDocument ReadRecoveryEntry(const std::string& entryFolder) {
    const Fd entry = OpenEntry(entryFolder);
    const std::vector<std::string> generations = GenerationsToTry(entry.Get(), entryFolder);
    if (generations.empty())
        throw FileError("The recovery entry \"" + entryFolder + "\" holds no kept work.");
    std::optional<FileError> first;
    for (const std::string& generation : generations) {
        try {
            return ReadGeneration(entry.Get(), entryFolder, generation);
        } catch (const FileError& e) {
            if (!first)
                first = e;
        }
    }
    throw *first;
}

bool HasRecoveryEntry(const std::string& entryFolder) {
    try {
        ReadRecoveryEntry(entryFolder);
        return true;
    } catch (const FileError&) {
        return false;
    }
}

bool RecoveryEntryHoldsAnything(const std::string& entryFolder) {
    try {
        const Fd entry = OpenEntry(entryFolder);
        return !GenerationsToTry(entry.Get(), entryFolder).empty() ||
               ::faccessat(entry.Get(), kCurrent, F_OK, AT_SYMLINK_NOFOLLOW) == 0;
    } catch (const FileError&) {
        return true; // not even opened: it holds something, if only a link
    }
}

void RemoveRecoveryEntry(const std::string& entryFolder) {
    const auto [parent, name] = SplitPath(entryFolder);
    const Fd parentFd(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat info {};
    // A link in the entry's place is left alone, and so is whatever it leads to.
    if (!parentFd.Valid() || ::fstatat(parentFd.Get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISDIR(info.st_mode))
        return;
    RemoveAt(parentFd.Get(), name);
}

void MakeRecoveryFolder(const std::string& folder) {
    MakeFolders(folder);
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0)
        throw FileError("Cannot open \"" + folder + "\": " + std::strerror(errno) + ".");
    if (!S_ISDIR(info.st_mode))
        throw FileError("Cannot open \"" + folder + "\": it is a link or not a folder the editor made.");
}

RecoveryFolderListing ListRecoveryFolder(const std::string& folder) {
    RecoveryFolderListing listing;
    const Fd fd(::open(folder.c_str(), kFolderFlags));
    if (!fd.Valid())
        return listing;
    for (const std::string& name : NamesIn(fd.Get())) {
        struct stat info {};
        if (::fstatat(fd.Get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(info.st_mode))
            listing.entries.push_back(name);
        else if (S_ISREG(info.st_mode) && name.size() > 5 && name.compare(name.size() - 5, 5, ".lock") == 0)
            listing.locks.push_back(name);
    }
    std::sort(listing.entries.begin(), listing.entries.end());
    std::sort(listing.locks.begin(), listing.locks.end());
    return listing;
}

std::string MoveRecoveryEntryAside(const std::string& entryFolder, const std::string& asideFolder) {
    MakeFolders(asideFolder);
    const std::string name = fs::path(entryFolder).filename().string();
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string target = asideFolder + "/" + name;
        if (attempt > 0)
            target.append("-").append(std::to_string(attempt));
        struct stat info {};
        if (::lstat(target.c_str(), &info) == 0)
            continue;
        // rename moves the entry's own name: a link would move as a link, never its target.
        if (::rename(entryFolder.c_str(), target.c_str()) != 0)
            throw FileError("Cannot move \"" + entryFolder + "\" to \"" + target + "\": " +
                            std::strerror(errno) + ".");
        return target;
    }
    throw FileError("Cannot move \"" + entryFolder + "\" aside: \"" + asideFolder + "\" is full of its names.");
}

} // namespace wright
