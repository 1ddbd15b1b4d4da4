/*
 * Turns the number texts of data files and text boxes into values, and values back into text.
 * Canonical checks the plain decimal form and rewrites it for std::from_chars, which Parse runs
 * for double and float. When the result is out of range, BelowEveryValue decides whether it was
 * too small, which reads as signed zero, or too large, which gives no value. Whole numbers come
 * from RoundHalfEven followed by a range check. Output starts from SingleDigits (7 significant
 * digits, exponent as E±dd), and the Text, Printed and Format functions add signs, blanks and zero
 * padding around it.
 */
#include "numbers.h"

#include <charconv>
#include <cmath>
#include <algorithm>
#include <limits>

namespace wright {

// The floating-point environment's default mode rounds halves to the even neighbour, and nothing in the
// suite changes that mode; nearbyint is one instruction where a test of the half with fmod was many.
double RoundHalfEven(double value) {
    return std::nearbyint(value);
}

// Clamps instead of casting, since a cast of a double outside the int32 range is undefined: 3e9
// gives 2147483647, and -2.5 rounds to -2.
int32_t RoundToPixel(double value) {
    if (std::isnan(value))
        return 0;
    double r = RoundHalfEven(value);
    if (r <= std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    if (r >= std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(r);
}

namespace {

// Only spaces and tabs count as blanks; a newline or carriage return stays and later fails the
// form.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Checks the plain decimal form and, when it holds, gives the text without a leading '+' for from_chars.
std::optional<std::string> Canonical(std::string_view text) {
    // Example: "  +.5E3 " becomes ".5e3"; "5." also passes, with its point kept.
    text = Trim(text);
    std::string out;
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-')
            out += '-';
        ++i;
    }
    size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) {
        out += text[i++];
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        out += text[i++];
        while (i < text.size() && IsDigit(text[i])) {
            out += text[i++];
            ++digits;
        }
    }
    // The count covers digits on both sides of the point, so "." or "-" alone is refused while
    // ".5" and "5." pass.
    if (digits == 0)
        return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        // Written as a lowercase 'e' whatever the text had, so BelowEveryValue can find it with
        // find('e').
        out += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            out += text[i++];
        size_t expDigits = 0;
        while (i < text.size() && IsDigit(text[i])) {
            out += text[i++];
            ++expDigits;
        }
        if (expDigits == 0)
            return std::nullopt;
    }
    // Anything left over, such as a second point, a letter or an inner blank, refuses the whole
    // text.
    if (i != text.size())
        return std::nullopt;
    return out;
}

// For a canonical number text out of range: whether it is out of range by being too small (1E-46)
// rather than too large. Its decimal exponent is the exponent given plus the place of its first
// nonzero digit.
bool BelowEveryValue(const std::string& canonical) {
    long long place = 0; // the power of ten of the first nonzero digit, before the exponent
    size_t i = canonical[0] == '-' ? 1 : 0;
    size_t point = canonical.find('.');
    size_t e = canonical.find('e');
    size_t mantissaEnd = e == std::string::npos ? canonical.size() : e;
    if (point == std::string::npos || point > mantissaEnd)
        point = mantissaEnd;
    bool found = false;
    for (; i < mantissaEnd; ++i) {
        if (canonical[i] == '.' || canonical[i] == '0')
            continue;
        // Example: "0.0012" has its point at index 1 and first nonzero digit at index 4, so place
        // = -3; for "123.4" the digit at index 0 gives place = 2.
        place = i < point ? static_cast<long long>(point - i) - 1 : -static_cast<long long>(i - point);
        found = true;
        break;
    }
    if (!found)
        return true; // all zeros: no magnitude at all
    long long exponent = 0;
    if (e != std::string::npos) {
        size_t j = e + 1;
        bool negative = j < canonical.size() && canonical[j] == '-';
        if (j < canonical.size() && (canonical[j] == '-' || canonical[j] == '+'))
            ++j;
        for (; j < canonical.size(); ++j)
            exponent = std::min<long long>(exponent * 10 + (canonical[j] - '0'), 1000000000LL);
        if (negative)
            exponent = -exponent;
    }
    // Example: "12e-50" gives 1 + (-50) < 0, too small; "1e400" gives 400, too large. Any
    // magnitude of at least 1 counts as too large.
    return exponent + place < 0;
}

template <typename T> std::optional<T> Parse(std::string_view text) {
    auto canonical = Canonical(text);
    if (!canonical)
        return std::nullopt;
    T value{};
    const char* first = canonical->data();
    const char* last = first + canonical->size();
    auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    // from_chars reports overflow and underflow the same way, so only an underflow becomes zero,
    // keeping the text's sign: "-1e-400" gives -0.0.
    if (ec == std::errc::result_out_of_range && ptr == last && BelowEveryValue(*canonical))
        return (*canonical)[0] == '-' ? -T{0} : T{0};
    if (ec != std::errc() || ptr != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

bool HasNumberForm(std::string_view text) {
    return Canonical(text).has_value();
}

// Stricter than HasNumberForm: "1e999" has the form but no double value.
bool ReadsAsNumber(std::string_view text) {
    return ParseNumber(text).has_value();
}

std::optional<double> ParseNumber(std::string_view text) {
    return Parse<double>(text);
}

std::optional<float> ParseSingle(std::string_view text) {
    return Parse<float>(text);
}

std::optional<int16_t> ToInteger(double value) {
    double r = RoundHalfEven(value);
    // The negated test also refuses NaN, since every comparison with NaN is false. 32767.5 rounds
    // to 32768 and is refused; 32766.5 gives 32766.
    if (!(r >= std::numeric_limits<int16_t>::min() && r <= std::numeric_limits<int16_t>::max()))
        return std::nullopt;
    return static_cast<int16_t>(r);
}

std::optional<int32_t> ToLong(double value) {
    double r = RoundHalfEven(value);
    if (!(r >= std::numeric_limits<int32_t>::min() && r <= std::numeric_limits<int32_t>::max()))
        return std::nullopt;
    return static_cast<int32_t>(r);
}

std::string SingleDigits(float magnitude) {
    if (!std::isfinite(magnitude))
        return std::isnan(magnitude) ? "NaN" : "Inf";
    char buf[64];
    // %.7g semantics, independent of the locale: plain form for exponents -5 < e < 7.
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<double>(std::fabs(magnitude)),
                                   std::chars_format::general, 7);
    // A conversion error leaves the text empty.
    std::string s(buf, ec == std::errc() ? ptr : buf);
    auto e = s.find('e');
    // Example: 15000000 comes out as "1.5e+07" and becomes "1.5E+07", with the exponent padded to
    // at least two digits.
    if (e != std::string::npos) {
        std::string mantissa = s.substr(0, e);
        std::string exponent = s.substr(e + 1);
        char sign = '+';
        if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) {
            sign = exponent[0];
            exponent.erase(0, 1);
        }
        s = mantissa;
        s.append(1, 'E').append(1, sign);
        if (exponent.size() < 2)
            s.append(2 - exponent.size(), '0');
        s.append(exponent);
    }
    return s;
}

std::string NumberText(int32_t value) {
    return std::to_string(value);
}

std::string NumberText(float value) {
    std::string digits = SingleDigits(value);
    if (digits == "0")
        return "0";
    // Example: -2.5f gives "-2.5", and 0.25f gives "0.25".
    return (value < 0 ? "-" : "") + digits;
}

std::string PrintedNumber(int32_t value) {
    // A blank stands in the sign's place for zero and positives: 5 gives " 5 ", -5 gives "-5 ".
    std::string s(value < 0 ? "" : " ");
    s.append(std::to_string(value)).append(" ");
    return s;
}

std::string PrintedNumber(float value) {
    std::string digits = SingleDigits(value);
    // A negative whose digits read "0" keeps the blank rather than a minus.
    bool negative = value < 0 && digits != "0";
    return (negative ? "-" : " ") + digits + " ";
}

std::string FormatFixed(double value, int minIntDigits, int decimals) {
    char buf[400];
    auto [ptr, ec] =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed, decimals);
    std::string s(buf, ec == std::errc() ? ptr : buf);
    size_t point = s.find('.');
    size_t intDigits = point == std::string::npos ? s.size() : point;
    // Example: FormatFixed(3.14159, 2, 2) gives "3.14", then "03.14".
    if (static_cast<int>(intDigits) < minIntDigits)
        s.insert(0, std::string(minIntDigits - intDigits, '0'));
    // A negative that rounds to all zeros loses its sign: FormatFixed(-0.004, 1, 2) gives "0.00".
    bool allZero = s.find_first_not_of("0.") == std::string::npos;
    return (value < 0 && !allZero ? "-" : "") + s;
}

std::string FormatHashes(double value) {
    std::string s = FormatFixed(value, 0, 2);
    bool negative = !s.empty() && s[0] == '-';
    if (negative)
        s.erase(0, 1);
    // The point stops the popping, so 100 stays "100.", while 0.5 goes from "0.50" to ".5" and 0
    // comes to ".".
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    size_t first = s.find_first_not_of('0');
    s.erase(0, first == std::string::npos ? s.size() : first);
    if (s.find('.') == std::string::npos)
        s += '.';
    return (negative ? "-" : "") + s;
}

std::string FormatTwoDigits(int value) {
    // The magnitude is padded apart from the sign: -5 gives "-05", 7 gives "07", and three or more
    // digits stay as they are.
    std::string digits = std::to_string(value < 0 ? -static_cast<long>(value) : value);
    std::string s(value < 0 ? "-" : "");
    if (digits.size() < 2)
        s.append(1, '0');
    return s.append(digits);
}

} // namespace wright
