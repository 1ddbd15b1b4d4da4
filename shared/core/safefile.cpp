#include "safefile.h"

#include "fileerror.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace wright {

namespace {

std::string Reason(int err) {
    return std::strerror(err);
}

[[noreturn]] void Fail(const std::string& what, const std::string& path, int err) {
    throw FileError(what + " \"" + path + "\": " + Reason(err) + ".");
}

} // namespace

void WriteFileSafely(const std::string& path, const std::string& content) {
    namespace fs = std::filesystem;
    fs::path target(path);
    if (target.filename().empty())
        throw FileError("Cannot save \"" + path + "\": the path names no file.");
    fs::path folder = target.parent_path();
    std::string sibling(1, '.');
    sibling.append(target.filename().string()).append(".saving-XXXXXX");
    std::string tmpl = (folder / sibling).string();
    int fd = mkstemp(tmpl.data());
    if (fd < 0)
        Fail("Cannot save", path, errno);
    const char* data = content.data();
    size_t left = content.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            int err = errno;
            ::close(fd);
            ::unlink(tmpl.c_str());
            Fail("Cannot save", path, err);
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    // Files the editors write are ordinary documents: readable by all, like a file made by a text editor.
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        int err = errno;
        ::unlink(tmpl.c_str());
        Fail("Cannot save", path, err);
    }
    if (std::rename(tmpl.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(tmpl.c_str());
        Fail("Cannot save", path, err);
    }
}

std::string ReadWholeFile(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        throw FileError("Cannot open \"" + path + "\": it is a folder, not a file.");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        Fail("Cannot open", path, errno ? errno : ENOENT);
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad())
        Fail("Cannot read", path, errno ? errno : EIO);
    return out.str();
}

} // namespace wright
