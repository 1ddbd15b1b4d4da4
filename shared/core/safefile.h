#pragma once
#include "fileerror.h"

#include <cstddef>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace wright {

// Puts the whole content in place at path, or leaves the former file untouched: the bytes go to a
// sibling file first, are flushed to disk, and the sibling is then renamed over the target and the
// folder flushed. A symbolic link is written through to its target, so it stays a link; a replaced
// file keeps its permission bits, a new one gets those of any new document (0666 less the umask).
// Throws FileError naming the path (or the folder) and the reason.
void WriteFileSafely(const std::string& path, const std::string& content);

// Several files put in place by one command (the pieces of a junk tree): every target is checked first
// (a folder or a read-only file is refused), each file goes to a sibling, all are flushed to disk
// together, then each is renamed over its target. A failure before the renames replaces none of them;
// each file on its own is always either whole and old or whole and new.
class SafeFileBatch {
public:
    void Add(std::string path, std::string content);
    // Throws FileError naming the file and the reason; PartlySavedError when the system failed a rename
    // after others had gone through.
    void Commit();

private:
    std::vector<std::pair<std::string, std::string>> files_;
};

// A batch that the system stopped between two renames: some files are new, the others old.
class PartlySavedError : public FileError {
public:
    using FileError::FileError;
};

// Why a save may not replace the file at path (a folder, a read-only file); empty when it may. A link
// is judged by the file it leads to, which is what a save replaces.
std::string WhyNotReplaceable(const std::string& path);

// No file of the suite's formats comes anywhere near this; a larger file is not one of them.
constexpr std::size_t kMaxReadBytes = 8u << 20;

// The whole content of a regular file of at most maxBytes; anything else (a folder, a device, a pipe,
// a larger file) is refused without reading it. Throws FileError naming the path and the reason.
std::string ReadWholeFile(const std::string& path, std::size_t maxBytes = kMaxReadBytes);

// Whether path names a regular file of at most maxBytes; when not, the reason for the user.
bool IsReadableDocument(const std::string& path, std::size_t maxBytes, std::string* why = nullptr);

// For files opened by the caller (relative to a folder held open, without following links): writes the
// whole content to fd, and reads the whole content of the regular file open as fd, as ReadWholeFile
// does. Both throw FileError naming shownPath and the reason.
void WriteWholeDescriptor(int fd, const std::string& content, const std::string& shownPath);
std::string ReadWholeDescriptor(int fd, const std::string& shownPath, std::size_t maxBytes = kMaxReadBytes);
// Flushes the file open as fd, or (fileSystem) the whole file system that holds it; false on failure.
bool FlushDescriptor(int fd, bool fileSystem = false);

namespace testing {
// Replaces every flush the safe writer makes (fsync, syncfs), so a test can make flushing fail;
// nullptr restores them.
void SetFsyncForTests(int (*fsyncFunction)(int));
// Replaces write for the safe writer, so a test can make the disk run full; nullptr restores it.
void SetWriteForTests(ssize_t (*writeFunction)(int, const void*, size_t));
} // namespace testing

} // namespace wright
