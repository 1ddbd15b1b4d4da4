#pragma once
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

// Several files put in place by one command (the pieces of a junk tree): each goes to a sibling first,
// all are flushed to disk together, then each is renamed over its target. A failure while writing
// replaces none of them; each file on its own is always either whole and old or whole and new.
class SafeFileBatch {
public:
    void Add(std::string path, std::string content);
    // Throws FileError naming the file and the reason.
    void Commit();

private:
    std::vector<std::pair<std::string, std::string>> files_;
};

// No file of the suite's formats comes anywhere near this; a larger file is not one of them.
constexpr std::size_t kMaxReadBytes = 8u << 20;

// The whole content of a regular file of at most maxBytes; anything else (a folder, a device, a pipe,
// a larger file) is refused without reading it. Throws FileError naming the path and the reason.
std::string ReadWholeFile(const std::string& path, std::size_t maxBytes = kMaxReadBytes);

// Whether path names a regular file of at most maxBytes; when not, the reason for the user.
bool IsReadableDocument(const std::string& path, std::size_t maxBytes, std::string* why = nullptr);

namespace testing {
// Replaces every flush the safe writer makes (fsync, syncfs), so a test can make flushing fail;
// nullptr restores them.
void SetFsyncForTests(int (*fsyncFunction)(int));
// Replaces write for the safe writer, so a test can make the disk run full; nullptr restores it.
void SetWriteForTests(ssize_t (*writeFunction)(int, const void*, size_t));
} // namespace testing

} // namespace wright
