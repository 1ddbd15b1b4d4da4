#pragma once
#include <stdexcept>
#include <string>

namespace wright {

// A file that could not be read or written. The message is meant for the user as it stands:
// it names the file, and for a read the line and what was expected there.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace wright
