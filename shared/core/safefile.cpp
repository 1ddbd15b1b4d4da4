#include "safefile.h"

#include "fileerror.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace wright {

namespace {

int (*g_fsync)(int) = ::fsync;
ssize_t (*g_write)(int, const void*, size_t) = ::write;
int (*g_syncfs)(int) = ::syncfs;

[[noreturn]] void Fail(const std::string& what, const std::string& path, int err) {
    throw FileError(what + " \"" + path + "\": " + std::strerror(err) + ".");
}

// Closes a descriptor once, whichever way the scope is left.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    // Closes now and says whether the close succeeded (a close can report a failed write).
    bool Close() {
        int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// Removes the sibling file unless the save went through.
class SiblingFile {
public:
    explicit SiblingFile(std::string path) : path_(std::move(path)) {}
    ~SiblingFile() {
        if (!kept_)
            ::unlink(path_.c_str());
    }
    const std::string& Path() const { return path_; }
    void Keep() { kept_ = true; }

private:
    std::string path_;
    bool kept_ = false;
};

// The file a save really replaces: a symbolic link is followed to its target (links to links too),
// so the link itself stays in place.
std::filesystem::path RealTarget(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    fs::path target = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(target, ec)))
            return target;
        fs::path next = fs::read_symlink(target, ec);
        if (ec)
            return target;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target;
}

mode_t NewDocumentMode() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

namespace testing {
void SetFsyncForTests(int (*fsyncFunction)(int)) {
    g_fsync = fsyncFunction ? fsyncFunction : ::fsync;
    g_syncfs = fsyncFunction ? fsyncFunction : ::syncfs;
}
void SetWriteForTests(ssize_t (*writeFunction)(int, const void*, size_t)) {
    g_write = writeFunction ? writeFunction : ::write;
}
} // namespace testing

namespace {

// One file written beside its target, not yet in place; the sibling goes again unless it is put there.
struct Staged {
    std::string path; // as the caller named it, for messages
    std::filesystem::path target;
    std::filesystem::path folder;
    std::unique_ptr<SiblingFile> sibling;
};

// Refuses a target a save must not replace, before anything is written. Called before Stage: a batch
// checks every target before it stages the first.
void CheckReplaceable(const std::string& path) {
    if (std::filesystem::path(path).filename().empty())
        throw FileError("Cannot save \"" + path + "\": the path names no file.");
    if (std::string why = WhyNotReplaceable(path); !why.empty())
        throw FileError("Cannot save \"" + path + "\": " + why + ".");
}

Staged Stage(const std::string& path, const std::string& content, bool flush) {
    namespace fs = std::filesystem;
    Staged staged;
    staged.path = path;
    staged.target = RealTarget(fs::path(path));
    staged.folder = staged.target.parent_path();
    if (staged.folder.empty())
        staged.folder = ".";

    // A replaced file keeps its permission bits.
    struct stat existing {};
    const mode_t mode = ::stat(staged.target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)
                            ? existing.st_mode & 07777
                            : NewDocumentMode();

    std::string siblingName(1, '.'); // built by appending: GCC 12 misreads "." + name as overlapping
    siblingName.append(staged.target.filename().string()).append(".saving-XXXXXX");
    std::string tmpl = (staged.folder / siblingName).string();
    int fd = ::mkstemp(tmpl.data());
    if (fd < 0) {
        int err = errno;
        throw FileError("Cannot save \"" + path + "\": no new file can be made in the folder \"" +
                        staged.folder.string() + "\": " + std::strerror(err) + ".");
    }
    Descriptor file(fd);
    staged.sibling = std::make_unique<SiblingFile>(tmpl);

    WriteWholeDescriptor(file.Get(), content, path);
    if (::fchmod(file.Get(), mode) != 0)
        Fail("Cannot save", path, errno);
    if (flush && g_fsync(file.Get()) != 0)
        Fail("Cannot save", path, errno);
    if (!file.Close())
        Fail("Cannot save", path, errno);
    return staged;
}

void PutInPlace(Staged& staged) {
    if (std::rename(staged.sibling->Path().c_str(), staged.target.c_str()) != 0)
        Fail("Cannot save", staged.path, errno);
    staged.sibling->Keep();
}

// A rename lasts only once its folder is flushed too; the file is in place by then, so a folder that
// cannot be flushed (some file systems refuse) costs nothing.
void FlushFolder(const std::filesystem::path& folder) {
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        g_fsync(dir);
        ::close(dir);
    }
}

// A save killed midway (a crash, a power cut) leaves its sibling beside the target. Once a save of the
// same file has gone through, such leftovers are cleared, one look at the folder for all the files put
// in place, so that they do not gather in the user's folder.
void ClearLeftSiblings(const std::vector<Staged>& saved, const std::vector<std::filesystem::path>& folders) {
    namespace fs = std::filesystem;
    for (const fs::path& folder : folders) {
        std::vector<std::string> prefixes;
        for (const Staged& s : saved)
            if (s.folder == folder) {
                std::string prefix(1, '.'); // appended: GCC 12 misreads "." + name as overlapping
                prefixes.push_back(prefix.append(s.target.filename().string()).append(".saving-"));
            }
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            for (const std::string& prefix : prefixes) {
                // mkstemp's six characters follow the prefix.
                if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) {
                    ::unlink(it->path().c_str());
                    break;
                }
            }
        }
    }
}

// Every staged file renamed over its target, each folder flushed once, leftovers of killed saves cleared.
void PutAllInPlace(std::vector<Staged>& staged) {
    for (size_t i = 0; i < staged.size(); ++i) {
        try {
            PutInPlace(staged[i]);
        } catch (const FileError& e) {
            // Every target was checked before the first rename: this is the system failing midway.
            if (i == 0)
                throw;
            throw PartlySavedError(e.what());
        }
    }
    std::vector<std::filesystem::path> folders;
    for (const Staged& s : staged)
        if (std::find(folders.begin(), folders.end(), s.folder) == folders.end())
            folders.push_back(s.folder);
    for (const auto& folder : folders)
        FlushFolder(folder);
    ClearLeftSiblings(staged, folders);
}

} // namespace

std::string WhyNotReplaceable(const std::string& path) {
    const std::filesystem::path target = RealTarget(std::filesystem::path(path));
    struct stat info {};
    if (::stat(target.c_str(), &info) != 0)
        return {}; // a new file; whether its folder takes one shows when it is made
    if (S_ISDIR(info.st_mode))
        return "it is a folder, not a file";
    if (!S_ISREG(info.st_mode))
        return {};
    // The rename that replaces a file asks only its folder; the file's own mode is the user's word that
    // it must not change, whoever saves (root too).
    if ((info.st_mode & 0222) == 0 || (::access(target.c_str(), W_OK) != 0 && errno != ENOENT))
        return "the file is read-only";
    // In a folder with the sticky bit (such as /tmp) only the file's or the folder's owner may replace it.
    std::filesystem::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    struct stat folderInfo {};
    const uid_t me = ::geteuid();
    if (::stat(folder.c_str(), &folderInfo) == 0 && (folderInfo.st_mode & S_ISVTX) && me != 0 &&
        info.st_uid != me && folderInfo.st_uid != me)
        return "the folder lets only the file's owner replace it";
    return {};
}

void WriteWholeDescriptor(int fd, const std::string& content, const std::string& shownPath) {
    const char* data = content.data();
    size_t left = content.size();
    while (left > 0) {
        ssize_t n = g_write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Fail("Cannot save", shownPath, errno);
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
}

bool FlushDescriptor(int fd, bool fileSystem) {
    return (fileSystem ? g_syncfs(fd) : g_fsync(fd)) == 0;
}

void WriteFileSafely(const std::string& path, const std::string& content) {
    CheckReplaceable(path);
    std::vector<Staged> staged;
    staged.push_back(Stage(path, content, true));
    PutAllInPlace(staged);
}

void SafeFileBatch::Add(std::string path, std::string content) {
    files_.emplace_back(std::move(path), std::move(content));
}

void SafeFileBatch::Commit() {
    if (files_.empty())
        return;
    // Every target first: a refusal found at the fourth file must not follow three renames.
    for (const auto& file : files_)
        CheckReplaceable(file.first);
    std::vector<Staged> staged;
    staged.reserve(files_.size());
    for (const auto& [path, content] : files_)
        staged.push_back(Stage(path, content, files_.size() == 1));
    if (files_.size() > 1) {
        // One flush of the file system puts every sibling on disk at once; a flush per file costs a
        // journal commit each, seconds for a large junk tree. Where that cannot be had, file by file.
        int dir = ::open(staged.front().folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool flushed = dir >= 0 && g_syncfs(dir) == 0;
        if (dir >= 0)
            ::close(dir);
        for (size_t i = 0; !flushed && i < staged.size(); ++i) {
            int fd = ::open(staged[i].sibling->Path().c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0 || g_fsync(fd) != 0) {
                int err = errno;
                if (fd >= 0)
                    ::close(fd);
                Fail("Cannot save", staged[i].path, err);
            }
            ::close(fd);
        }
    }
    PutAllInPlace(staged);
    files_.clear();
}

namespace {

// Empty when the file is a regular file of at most maxBytes; else why it is no document.
std::string WhyNotADocument(const struct stat& info, std::size_t maxBytes) {
    if (S_ISDIR(info.st_mode))
        return "it is a folder, not a file";
    if (!S_ISREG(info.st_mode))
        return "it is not an ordinary file (a device, a pipe or a socket)";
    if (static_cast<unsigned long long>(info.st_size) > maxBytes)
        return "it is too large (" + std::to_string(info.st_size) + " bytes) to be one of these files";
    return {};
}

} // namespace

bool IsReadableDocument(const std::string& path, std::size_t maxBytes, std::string* why) {
    struct stat info {};
    std::string reason =
        ::stat(path.c_str(), &info) != 0 ? std::strerror(errno) : WhyNotADocument(info, maxBytes);
    if (why)
        *why = reason;
    return reason.empty();
}

std::string ReadWholeFile(const std::string& path, std::size_t maxBytes) {
    // Opened without waiting, so a pipe typed into a dialog cannot hang the window; the file opened is
    // checked, not the path, which may have changed since it was looked at.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        Fail("Cannot open", path, errno);
    Descriptor file(fd);
    return ReadWholeDescriptor(file.Get(), path, maxBytes);
}

std::string ReadWholeDescriptor(int fd, const std::string& path, std::size_t maxBytes) {
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        Fail("Cannot open", path, errno);
    if (std::string why = WhyNotADocument(info, maxBytes); !why.empty())
        throw FileError("Cannot open \"" + path + "\": " + why + ".");

    // Read to the end, but never more than one byte past the limit: the file may grow meanwhile.
    const size_t limit = maxBytes + 1;
    std::string content(std::min<size_t>(static_cast<size_t>(info.st_size), maxBytes) + 1, '\0');
    size_t got = 0;
    for (;;) {
        if (got == content.size()) {
            if (content.size() >= limit)
                break;
            content.resize(std::min(limit, content.size() * 2));
        }
        ssize_t n = ::read(fd, content.data() + got, content.size() - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Fail("Cannot read", path, errno);
        }
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    if (got > maxBytes)
        throw FileError("Cannot open \"" + path + "\": it is too large to be one of these files.");
    content.resize(got);
    return content;
}

} // namespace wright
