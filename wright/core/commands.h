#pragma once
// The `wright` command line: check, dump, diff, render and lap over the editors' files.
#include "format.h"

#include <ostream>
#include <string>
#include <vector>

namespace wright::cli {

// Exit statuses.
inline constexpr int kOk = 0;
inline constexpr int kNo = 1;      // a fault found, a difference, a lap not finished
inline constexpr int kTrouble = 2; // a wrong command line, a file that could not be read or written

// Turns a picture into a PNG file; the program does it with the editors' own canvas.
class PictureWriter {
public:
    virtual ~PictureWriter() = default;
    // Throws wright::FileError naming the path and the reason.
    virtual void WritePng(const Picture& picture, const std::string& path) = 0;
};

// Runs one command line (without the program's name). What a command says goes to out, errors to err.
int RunWright(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              PictureWriter& pictures);

} // namespace wright::cli
