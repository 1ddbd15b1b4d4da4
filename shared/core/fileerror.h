#pragma once
#include <stdexcept>
#include <string>

namespace wright {

// A file that could not be read or written. The message is meant for the user as it stands:
// it names the file, and for a read the line and what was expected there.
class FileError : public std::runtime_error {
public:
    // A message quotes what a file holds, which may be a NUL byte; what() would end there and hide the
    // rest of the message, so a NUL is shown as <NUL>.
    explicit FileError(const std::string& message) : std::runtime_error(Shown(message)) {}

private:
    static std::string Shown(const std::string& message) {
        std::string shown;
        for (char c : message) {
            if (c == '\0')
                shown += "<NUL>";
            else
                shown += c;
        }
        return shown;
    }
};

} // namespace wright
