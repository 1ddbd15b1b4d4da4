#pragma once
#include <string>

namespace wright {

// Puts the whole content in place at path, or leaves the former file untouched: the bytes go to a
// sibling file first, are flushed to disk, and the sibling is then renamed over the target.
// Throws FileError naming the path and the reason.
void WriteFileSafely(const std::string& path, const std::string& content);

// The whole content of a file; throws FileError naming the path and the reason.
std::string ReadWholeFile(const std::string& path);

} // namespace wright
