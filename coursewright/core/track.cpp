#include "track.h"

#include "numbers.h"

#include <algorithm>
#include <limits>

namespace course {

namespace {

// The value of a number text as a Single; a magnitude beyond the Single range holds at its largest.
float SingleValue(const std::string& text) {
    const double big = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(*wright::ParseNumber(text), -big, big));
}

// The corrected texts are put in whole: GCC 12 misreads assigning a short literal in place.
void Put(std::string& text, const char* value) {
    text = std::string(value);
}

} // namespace

bool CheckTrackValue(std::string& text, bool integerRequired) {
    bool ok = true;
    if (!wright::ReadsAsNumber(text)) {
        Put(text, "1");
        return false;
    }
    if (SingleValue(text) > 100.0f) {
        Put(text, "100");
        ok = false;
    }
    if (0.01f > SingleValue(text)) {
        Put(text, "0.01");
        ok = false;
    }
    if (integerRequired && wright::RoundHalfEven(SingleValue(text)) < 1) {
        Put(text, "1");
        ok = false;
    }
    return ok;
}

} // namespace course
