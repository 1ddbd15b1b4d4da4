#pragma once
// Helpers the format modules share for checking and comparing.
#include "format.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace wright::cli {

// A read fault as a finding: the file and line the reader's message names (or fallbackFile as a
// whole), and the message without the words that repeat them.
Finding FaultFrom(const std::exception& error, const std::string& fallbackFile);

// Whether the value-line writer must put the text in double quotes (a comma, a leading blank): it
// then reads back whole here, but a reader that does not know quotes would cut it.
bool NeedsQuoting(const std::string& text);

// The warning for a whole-number field that holds a fraction: what the field is, its text as the file
// spells it, and the whole number the editor and the game read from it.
std::string NotWholeWarning(const std::string& what, const std::string& field, int32_t value);

// More than one canvas width or height beyond an edge of a w x h canvas.
bool FarOutside(double x, double y, double w, double h);

// "(120, 40)": a point as a designer reads it.
std::string PointText(float x, float y);

// "what changed from A to B" lines and point lists compared slot by slot, each line led by prefix.
class Changes {
public:
    void Value(const std::string& prefix, const std::string& what, const std::string& a,
               const std::string& b);
    void Value(const std::string& prefix, const std::string& what, float a, float b);
    void Value(const std::string& prefix, const std::string& what, int32_t a, int32_t b);
    struct P {
        float x = 0, y = 0;
    };
    void Points(const std::string& prefix, const std::string& pointWord, const std::vector<P>& a,
                const std::vector<P>& b);
    void Line(std::string text) { lines_.push_back(std::move(text)); }
    std::vector<std::string> Take() { return std::move(lines_); }

private:
    std::vector<std::string> lines_;
};

// "text" with its quotes, for texts in change lines.
std::string Quoted(const std::string& text);

} // namespace wright::cli
