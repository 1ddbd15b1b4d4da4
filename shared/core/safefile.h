#pragma once
#include <cstddef>
#include <string>
#include <sys/types.h>

namespace wright {

// Puts the whole content in place at path, or leaves the former file untouched: the bytes go to a
// sibling file first, are flushed to disk, and the sibling is then renamed over the target and the
// folder flushed. A symbolic link is written through to its target, so it stays a link; a replaced
// file keeps its permission bits, a new one gets those of any new document (0666 less the umask).
// Throws FileError naming the path (or the folder) and the reason.
void WriteFileSafely(const std::string& path, const std::string& content);

// No file of the suite's formats comes anywhere near this; a larger file is not one of them.
constexpr std::size_t kMaxReadBytes = 8u << 20;

// The whole content of a regular file of at most maxBytes; anything else (a folder, a device, a pipe,
// a larger file) is refused without reading it. Throws FileError naming the path and the reason.
std::string ReadWholeFile(const std::string& path, std::size_t maxBytes = kMaxReadBytes);

// Whether path names a regular file of at most maxBytes; when not, the reason for the user.
bool IsReadableDocument(const std::string& path, std::size_t maxBytes, std::string* why = nullptr);

namespace testing {
// Replaces fsync for the safe writer, so a test can make flushing fail; nullptr restores it.
void SetFsyncForTests(int (*fsyncFunction)(int));
// Replaces write for the safe writer, so a test can make the disk run full; nullptr restores it.
void SetWriteForTests(ssize_t (*writeFunction)(int, const void*, size_t));
} // namespace testing

} // namespace wright
