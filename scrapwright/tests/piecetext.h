#pragma once
// The text of a .Junk file for chain tests: a piece with no vertices, naming its next file and its
// parent line.
#include <string>

namespace scrap::testing {

inline std::string PieceText(const std::string& next, int parentLine) {
    return "-1 \r\n-----\r\n 0 \r\n0, 0\r\n 0 \r\n 1 \r\n" + next + "\r\n " + std::to_string(parentLine) +
           " \r\n 10 \r\n 1 \r\n 10 \r\n";
}

} // namespace scrap::testing
