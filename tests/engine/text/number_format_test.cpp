// The runtime's text forms of numbers, invariant culture.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Exceptions.h"
#include "engine/text/Number.h"

using namespace Engine;

namespace {
// The text is already made when the row is built, so one table can mix floats, doubles and
// integers of different widths.
struct Case {
    String actual;
    const char* expected;
};

// A mismatch does not end the loop, so one run shows all the bad rows. Failures are reported from
// inside this helper, so the row, counted from 0, is what leads back to the entry in the table.
void Check(std::initializer_list<Case> cases) {
    int row = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(c.actual, String(c.expected)) << "row " << row;
        ++row;
    }
}
} // namespace

// Without a format a float gets the fewest digits that read back as the same float. That is why
// 1/3 ends after eight digits, and why the smallest float, near 1.4E-45, prints as 1E-45.
TEST(NumberFormat, FloatShortestRoundTripForm) {
    // Plain notation runs up to 1e8 and down to 0.0001; 1e9 and 1.5e-5 switch to an exponent of at
    // least two digits. R gives the same text as no format, while G9 forces nine digits and so
    // shows the error in 0.1f. Infinity ignores its format.
    Check({
        {ToString(0.1f), "0.1"},
        {ToString(1.0f / 3.0f), "0.33333334"},
        {ToString(100.0f), "100"},
        {ToString(-2.5f), "-2.5"},
        {ToString(1e10f), "1E+10"},
        {ToString(1e9f), "1E+09"},
        {ToString(1e8f), "100000000"},
        {ToString(123456789.0f), "123456790"},  // the float is 123456792: shortest digits, then zeros
        {ToString(16777216.0f), "16777216"},
        {ToString(1.5e-5f), "1.5E-05"},
        {ToString(0.0001f), "0.0001"},
        {ToString(0.3f + 0.6f), "0.90000004"},
        {ToString(3.4028235e38f), "3.4028235E+38"},
        {ToString(1.401298e-45f), "1E-45"},
        {ToString(0.0f), "0"},
        {ToString(-0.0f), "-0"},
        {ToString(std::numeric_limits<float>::quiet_NaN()), "NaN"},
        {ToString(std::numeric_limits<float>::infinity()), "Infinity"},
        {ToString(-std::numeric_limits<float>::infinity(), "N2"), "-Infinity"},
        {ToString(0.1f, "R"), "0.1"},
        {ToString(0.1f, "G9"), "0.100000001"},
    });
}

// The same rule with the precision of a double: 1e16 is still written out and 1e17 gets an
// exponent. A float widened to double keeps its rounding error, so double(0.1f) needs many more
// digits than 0.1.
TEST(NumberFormat, DoubleShortestRoundTripForm) {
    // G3 leaves three digits for 1234.5, too few for its four whole digits, so it turns to an
    // exponent. 0.000123456 with g2 stays plain, as its exponent is only -4.
    Check({
        {ToString(0.1), "0.1"},
        {ToString(0.1 + 0.2), "0.30000000000000004"},
        {ToString(9007199254740992.0), "9007199254740992"},
        {ToString(1e16), "10000000000000000"},
        {ToString(1e17), "1E+17"},
        {ToString(1.7976931348623157e308), "1.7976931348623157E+308"},
        {ToString(-1e-7), "-1E-07"},
        {ToString(double(0.1f)), "0.10000000149011612"},
        {ToString(1234.5, "G"), "1234.5"},
        {ToString(1234.5, "G3"), "1.23E+03"},
        {ToString(0.000123456, "g2"), "0.00012"},
    });
}

// X prints the two's complement at the width of the argument's own type, so -1 gives 4, 8 or 16
// digits for 16, 32 or 64 bits. Passing a wider type therefore changes the text.
TEST(NumberFormat, IntegerStandardFormats) {
    // D counts digits without the sign, so -7 with D3 is -007, and it never cuts: 123 with D2
    // stays whole. E writes at least three exponent digits where G writes two. A negative currency
    // amount is put in brackets instead of getting a minus sign.
    Check({
        {ToString(0), "0"},
        {ToString(-42), "-42"},
        {ToString(int64_t(9223372036854775807LL)), "9223372036854775807"},
        {ToString(int32_t(-2147483647 - 1)), "-2147483648"},
        {ToString(1234567, "N0"), "1,234,567"},
        {ToString(-1234567, "N0"), "-1,234,567"},
        {ToString(999, "N0"), "999"},
        {ToString(1234, "N"), "1,234.00"},
        {ToString(1234567, "N2"), "1,234,567.00"},
        {ToString(5, "F1"), "5.0"},
        {ToString(5, "F"), "5.00"},
        {ToString(7, "D2"), "07"},
        {ToString(-7, "D3"), "-007"},
        {ToString(123, "D2"), "123"},
        {ToString(255, "X"), "FF"},
        {ToString(255, "x"), "ff"},
        {ToString(10, "X2"), "0A"},
        {ToString(255, "X8"), "000000FF"},
        {ToString(-1, "X"), "FFFFFFFF"},
        {ToString(int64_t(-1), "X"), "FFFFFFFFFFFFFFFF"},
        {ToString(int16_t(-1), "X"), "FFFF"},
        {ToString(1, "P0"), "100 %"},
        {ToString(123456, "G3"), "1.23E+05"},
        {ToString(123456, "G5"), "1.2346E+05"},
        {ToString(1234, "E2"), "1.23E+003"},
        {ToString(1234, "C"), "\u00A41,234.00"},
        {ToString(-1234, "C0"), "(\u00A41,234)"},
        {ToString(uint64_t(18446744073709551615ULL)), "18446744073709551615"},
    });
}

// Standard formats round the exact binary value. 0.125 is a true tie and goes to the even digit,
// 0.12, while 2.675 is stored slightly below its written value and so gives 2.67.
TEST(NumberFormat, FloatStandardFormats) {
    // P multiplies by 100 before rounding: 0.125f becomes 12.5, a tie, and prints 12 %. A negative
    // number that rounds to zero keeps its sign, as -0.001 shows, and F writes all digits of 1e21
    // without an exponent.
    Check({
        {ToString(1234.5f, "N2"), "1,234.50"},
        {ToString(1234.5678, "N2"), "1,234.57"},
        {ToString(1234567.891, "N0"), "1,234,568"},
        {ToString(0.5f, "N0"), "0"},  // an exact tie goes to the even digit
        {ToString(1.5f, "N0"), "2"},
        {ToString(2.45f, "F1"), "2.5"},   // the float is 2.4500000476...
        {ToString(2.675, "F2"), "2.67"},  // the double is 2.67499999...
        {ToString(0.125, "F2"), "0.12"},  // exact tie: even digit
        {ToString(0.375, "F2"), "0.38"},
        {ToString(2.5, "F0"), "2"},
        {ToString(3.5, "F0"), "4"},
        {ToString(-0.001, "F2"), "-0.00"},
        {ToString(1.5, "F"), "1.50"},
        {ToString(1e21, "F0"), "1000000000000000000000"},
        {ToString(0.5f, "P0"), "50 %"},
        {ToString(0.1234, "P1"), "12.3 %"},
        {ToString(-0.25, "P"), "-25.00 %"},
        {ToString(0.125f, "P0"), "12 %"},
        {ToString(1234.5678, "E"), "1.234568E+003"},
        {ToString(0.000123, "e2"), "1.23e-004"},
        {ToString(0.0, "E2"), "0.00E+000"},
        {ToString(1234.5, "C"), "\u00A41,234.50"},
    });
}

// Custom patterns round differently from the standard formats: first to 15 significant digits,
// then half away from zero. So 0.125 gives 0.13 here but 0.12 with F2, and 0.1 + 0.2 loses its
// trailing 4 even with 17 places.
TEST(NumberFormat, CustomFormats) {
    // A 0 forces a digit and a # drops it when it is not needed, so 0 with "#" gives empty text.
    // Each comma at the end divides by 1000: 1234567890 with two of them is 1234.56789, printed as
    // 1235. Semicolons part the patterns for positive, negative and zero values, and the negative
    // one brings its own sign, hence (5).
    Check({
        {ToString(7, "00"), "07"},
        {ToString(123, "00"), "123"},
        {ToString(-7, "00"), "-07"},
        {ToString(2.45f, "0.0"), "2.5"},
        {ToString(0.125, "0.00"), "0.13"},  // 15 digits, then half away from zero
        {ToString(0.5, "0"), "1"},
        {ToString(-0.4, "0"), "-0"},
        {ToString(3.0f, "0.0"), "3.0"},
        {ToString(1.5, "0.##"), "1.5"},
        {ToString(2.0, "0.##"), "2"},
        {ToString(0.25, "0%"), "25%"},
        {ToString(1234567.891, "#,##0.00"), "1,234,567.89"},
        {ToString(1234567, "#,#"), "1,234,567"},
        {ToString(1234567890, "0,,"), "1235"},
        {ToString(12345, "0.00E+00"), "1.23E+04"},
        {ToString(0.00012345, "0.0e0"), "1.2e-4"},
        {ToString(-5, "#;(#);zero"), "(5)"},
        {ToString(5, "#;(#);zero"), "5"},
        {ToString(0, "#;(#);zero"), "zero"},
        {ToString(5, "'$'0"), "$5"},
        {ToString(5, "\\#0"), "#5"},
        {ToString(5, "0 \"pts\""), "5 pts"},
        {ToString(0, "#"), ""},
        {ToString(0.1 + 0.2, "0.00000000000000000"), "0.30000000000000000"},
    });
}

// A letter must suit the type as well as exist: D and X are for integers only, R for floating
// point only. A precision that is too large is refused and not clamped.
TEST(NumberFormat, BadFormatsThrow) {
    EXPECT_THROW(ToString(1.5, "D2"), FormatException);
    EXPECT_THROW(ToString(1.5f, "X"), FormatException);
    EXPECT_THROW(ToString(5, "Q"), FormatException);
    EXPECT_THROW(ToString(5, "R"), FormatException);
    EXPECT_THROW(ToString(5, "N1000000000"), FormatException);
}

// Booleans print with a capital letter, and a UTF-16 unit prints as the character, not as its
// number.
TEST(NumberFormat, BoolAndChar) {
    EXPECT_EQ(ToString(true), String("True"));
    EXPECT_EQ(ToString(false), String("False"));
    EXPECT_EQ(ToString(u'\u00E9'), String("\u00E9"));
}
