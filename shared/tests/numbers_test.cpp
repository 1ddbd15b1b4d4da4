/*
 * Tests of the number helpers, each comparing fixed inputs with the values or text expected. They
 * cover rounding halves to the even neighbour, clamping pixels to the 32-bit signed range, which
 * strings read as plain decimals, float text with seven significant digits, printed numbers with a
 * sign position and a trailing blank, fixed, hash and two-digit formats, and whole numbers that
 * fail outside their kind's range.
 */
#include "numbers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace wright;

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    struct Case {
        double in, out;
    } cases[] = {{0.5, 0},   {1.5, 2},    {2.5, 2},    {3.5, 4},   {-0.5, 0},    {-1.5, -2},
                 {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {-3.7, -4}, {196.5, 196}, {197.5, 198}};
    // 196.5 goes down to 196 and 197.5 up to 198, so only an exact half picks the even side;
    // 2.4999 and 2.5001 round as usual.
    for (auto c : cases)
        EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
}

TEST(Rounding, PixelsStayInsideTheLongRange) {
    EXPECT_EQ(RoundToPixel(211.5), 212);
    EXPECT_EQ(RoundToPixel(-2.5), -2);
    // Values past either end clamp to 2147483647 or -2147483648, and NaN comes out as 0.
    EXPECT_EQ(RoundToPixel(1e30), 2147483647);
    EXPECT_EQ(RoundToPixel(-1e30), -2147483647 - 1);
    EXPECT_EQ(RoundToPixel(std::nan("")), 0);
}

TEST(ReadsAsNumber, PlainDecimalsOnly) {
    // An exponent that underflows (1e-999) still reads, one that overflows (1e999) does not, and
    // neither do hex, inf, nan or a blank inside the digits.
    for (const char* yes : {"0", "-2", "+3", ".5", "0.5", "5.", "1e3", "1.5E-07", " 42 ", "-.25", "1E-46", "1e-999"})
        EXPECT_TRUE(ReadsAsNumber(yes)) << yes;
    for (const char* no :
         {"", " ", ".", "-", "abc", "1,5", "1e", "1e+", "0x10", "inf", "nan", "12abc", "1 2", "1e999"})
        EXPECT_FALSE(ReadsAsNumber(no)) << no;
}

TEST(NumberText, SevenSignificantDigitsWithoutBlanks) {
    struct Case {
        float in;
        const char* out;
    } cases[] = {{0.f, "0"},
                 {-0.f, "0"},
                 {2.f, "2"},
                 {0.5f, "0.5"},
                 {-0.25f, "-0.25"},
                 {10.f / 3, "3.333333"},
                 {12345678.f, "1.234568E+07"},
                 {1e-5f, "1E-05"},
                 {0.0001f, "0.0001"},
                 {1234567.f, "1234567"},
                 {-1.5f, "-1.5"},
                 {0.1f, "0.1"},
                 {1e20f, "1E+20"}};
    // 12345678 needs eight digits, so it turns to exponent form with at least two exponent digits;
    // 1e-5 does too, while 0.0001 stays plain.
    for (auto c : cases)
        EXPECT_EQ(NumberText(c.in), c.out) << c.in;
    EXPECT_EQ(NumberText(int32_t{12}), "12");
    EXPECT_EQ(NumberText(int32_t{-3}), "-3");
}

TEST(PrintedNumber, SignPositionDigitsAndOneBlank) {
    // A blank stands where a minus would go, and one blank follows the digits.
    EXPECT_EQ(PrintedNumber(int32_t{0}), " 0 ");
    EXPECT_EQ(PrintedNumber(int32_t{42}), " 42 ");
    EXPECT_EQ(PrintedNumber(int32_t{-7}), "-7 ");
    EXPECT_EQ(PrintedNumber(2.5f), " 2.5 ");
    EXPECT_EQ(PrintedNumber(-1.25f), "-1.25 ");
    EXPECT_EQ(PrintedNumber(10.f / 3), " 3.333333 ");
    EXPECT_EQ(PrintedNumber(0.5f), " 0.5 ");
}

TEST(Formats, FixedHashesAndTwoDigits) {
    EXPECT_EQ(FormatFixed(0.25, 1, 2), "0.25");
    EXPECT_EQ(FormatFixed(0.5, 1, 2), "0.50");
    // The second argument is the fewest digits before the point, padded with zeros, and more are
    // never cut (100.00); -0.001 rounds to 0.00 with no minus.
    EXPECT_EQ(FormatFixed(0, 2, 2), "00.00");
    EXPECT_EQ(FormatFixed(100, 2, 2), "100.00");
    EXPECT_EQ(FormatFixed(7.25, 2, 2), "07.25");
    EXPECT_EQ(FormatFixed(1.0 / 3, 1, 3), "0.333");
    EXPECT_EQ(FormatFixed(-0.001, 1, 2), "0.00");
    struct Case {
        double in;
        const char* out;
    } hashes[] = {{3, "3."},     {-1.5, "-1.5"},    {0, "."},        {-1, "-1."},
                  {0.25, ".25"}, {12.345, "12.35"}, {100.1, "100.1"}};
    // Hash format drops zeros before and after the digits but keeps the point, so 0 gives a bare
    // point and 3 gives "3.".
    for (auto c : hashes)
        EXPECT_EQ(FormatHashes(c.in), c.out) << c.in;
    EXPECT_EQ(FormatTwoDigits(1), "01");
    EXPECT_EQ(FormatTwoDigits(12), "12");
    EXPECT_EQ(FormatTwoDigits(123), "123");
    EXPECT_EQ(FormatTwoDigits(0), "00");
}

TEST(WholeNumbers, RangeOfTheKind) {
    EXPECT_EQ(ToInteger(32767.0), 32767);
    EXPECT_EQ(ToInteger(-32768.0), -32768);
    // Past the 16-bit range the result is empty, and 2.5 gives 2.
    EXPECT_FALSE(ToInteger(32768.0));
    EXPECT_EQ(ToInteger(2.5), 2);
    EXPECT_EQ(ToLong(2147483647.0), 2147483647);
    EXPECT_FALSE(ToLong(2147483648.0));
}
