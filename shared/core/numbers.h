#pragma once
// Numbers as the data files and the text boxes spell them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wright {

// Nearest whole number, halves to the even neighbour: the one rounding of the whole suite.
double RoundHalfEven(double value);

// A pixel or a stored whole coordinate from a computed value, half to even and held inside the Long
// range: a file may hold offsets so large that a plain cast would be undefined. Not-a-number gives 0.
int32_t RoundToPixel(double value);

// True when the text is a plain decimal number: optional sign, digits with an optional point and
// fraction (a digit on at least one side of the point), optional exponent. Blanks at both ends are allowed.
bool ReadsAsNumber(std::string_view text);

// Whether the text has the plain decimal form of ReadsAsNumber, whatever its magnitude.
bool HasNumberForm(std::string_view text);

// The value of a text that reads as a number, or nothing. The Single form rounds once, from the text.
// A magnitude below the smallest the kind holds reads as zero (with its sign), as a conversion to the
// kind rounds it; one beyond the largest is no value of the kind.
std::optional<double> ParseNumber(std::string_view text);
std::optional<float> ParseSingle(std::string_view text);

// A whole number of the given kind from a number text, rounded half to even; nothing when the text is
// not a number or the value falls outside the kind.
std::optional<int16_t> ToInteger(double value);
std::optional<int32_t> ToLong(double value);

// The digits of a Single's magnitude: 7 significant digits, no trailing zeros, no point when whole,
// the exponent form ("1.5E+07", "1E-05") for very large or very small magnitudes.
std::string SingleDigits(float magnitude);

// A number without blanks: "-" for negatives, a zero before the point when below 1.
std::string NumberText(int32_t value);
std::string NumberText(float value);

// A number as a file line holds it: sign position ("-" or a blank), digits, one blank.
std::string PrintedNumber(int32_t value);
std::string PrintedNumber(float value);

// Fixed decimals with at least minIntDigits before the point: ("0.000" is 1, 3; "00.00" is 2, 2).
std::string FormatFixed(double value, int minIntDigits, int decimals);
// The "###.##" form: at most two decimals, no leading or trailing zeros, the point always shown.
std::string FormatHashes(double value);
// A whole number with at least two digits ("00").
std::string FormatTwoDigits(int value);

} // namespace wright
