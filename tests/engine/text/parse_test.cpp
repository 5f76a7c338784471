// Parse and TryParse with the runtime's white-space, sign and overflow rules.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Exceptions.h"
#include "engine/text/Parse.h"

using namespace Engine;

namespace {

// Keeps bad text and a number out of range apart, since Parse throws a different exception for
// each.
enum class Outcome { Ok, Format, Overflow };

// The parser comes in as a callable, so the helper is not tied to one type. The expected value is
// compared only for Ok; in the other rows it is a filler.
template <class T, class Parse>
void CheckParse(const char* text, Outcome outcome, T expected, Parse parse) {
    // Failures are reported from inside this helper, so the trace adds the text that caused them.
    SCOPED_TRACE(testing::Message() << "text: \"" << text << "\"");
    switch (outcome) {
        case Outcome::Ok:
            EXPECT_EQ(parse(String(text)), expected);
            break;
        case Outcome::Format:
            EXPECT_THROW(parse(String(text)), FormatException);
            break;
        case Outcome::Overflow:
            EXPECT_THROW(parse(String(text)), OverflowException);
            break;
    }
}

struct IntCase {
    const char* text;
    Outcome outcome;
    int32_t value;
};

} // namespace

// White space may stand around the number but not inside it, and the sign must touch the digits.
// Group separators, decimal points and exponents are all refused here, though the floating-point
// parsers accept them.
TEST(Parse, Int32StrictTable) {
    const IntCase cases[] = {
        {"42", Outcome::Ok, 42},
        {" 42 ", Outcome::Ok, 42},
        {"\t\n\v\f\r42\r\n", Outcome::Ok, 42},
        {"+42", Outcome::Ok, 42},
        {"-42", Outcome::Ok, -42},
        {"-0", Outcome::Ok, 0},
        {"007", Outcome::Ok, 7},
        {"2147483647", Outcome::Ok, 2147483647},
        {"-2147483648", Outcome::Ok, -2147483647 - 1},
        {"2147483648", Outcome::Overflow, 0},
        {"-2147483649", Outcome::Overflow, 0},
        {"99999999999999999999", Outcome::Overflow, 0},
        {"99999999999x", Outcome::Format, 0},  // bad text wins over overflow
        {"", Outcome::Format, 0},
        {"   ", Outcome::Format, 0},
        {"-", Outcome::Format, 0},
        {"4 2", Outcome::Format, 0},
        {"- 42", Outcome::Format, 0},
        {"+-1", Outcome::Format, 0},
        {"42.0", Outcome::Format, 0},
        {"1,000", Outcome::Format, 0},
        {"0x10", Outcome::Format, 0},
        {"1e3", Outcome::Format, 0},
        {"\u00A042", Outcome::Format, 0},   // no-break space is not white space for numbers
        {"\u0664\u0662", Outcome::Format, 0},  // only ASCII digits
        {"42-", Outcome::Format, 0},
    };
    for (const auto& c : cases) {
        CheckParse<int32_t>(c.text, c.outcome, c.value, [](const String& s) { return Int32::Parse(s); });
        // Starts at -1 so that the 0 expected after a failure is seen to be written by TryParse.
        int32_t v = -1;
        // TryParse gives false for bad text and overflow alike; only Parse tells the two apart.
        EXPECT_EQ(Int32::TryParse(c.text, v), c.outcome == Outcome::Ok) << c.text;
        EXPECT_EQ(v, c.outcome == Outcome::Ok ? c.value : 0) << c.text;
    }
    // The length is passed because the NULs would otherwise end the literal after "42".
    EXPECT_EQ(Int32::Parse(String("42\0\0", 4)), 42);  // trailing NULs are allowed
    // A null string is an ArgumentNullException, whereas an empty one, in the table above, is a
    // FormatException. TryParse reports both as false.
    EXPECT_THROW(Int32::Parse(String()), ArgumentNullException);
    int32_t v = 5;
    EXPECT_FALSE(Int32::TryParse(String(), v));
    EXPECT_EQ(v, 0);
}

TEST(Parse, Int64Range) {
    EXPECT_EQ(Int64::Parse("9223372036854775807"), Int64::MaxValue);
    // The negative range reaches one further than the positive: the same digits without the sign
    // overflow in the next check.
    EXPECT_EQ(Int64::Parse(" -9223372036854775808"), Int64::MinValue);
    EXPECT_THROW(Int64::Parse("9223372036854775808"), OverflowException);
    EXPECT_THROW(Int64::Parse("12.5"), FormatException);
    int64_t v = 0;
    EXPECT_TRUE(Int64::TryParse("638000000000000000", v));
    EXPECT_EQ(v, 638000000000000000LL);
}

// Runs each text through Double and Single, which must agree on what is valid.
TEST(Parse, FloatingPointTable) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // Commas are skipped without a check of the group size, so "1,5" is 15, but a digit must come
    // first: ",5" fails. Digits may be missing on one side of the point, not on both, and an "e"
    // needs digits before and after it.
    const Case cases[] = {
        {"1.5", true, 1.5},
        {" -1.5e3 ", true, -1500},
        {"+.5", true, 0.5},
        {"5.", true, 5},
        {"1,234.5", true, 1234.5},
        {"1,5", true, 15},  // the invariant culture's group separator, not a decimal comma
        {"1E-2", true, 0.01},
        {"0", true, 0},
        {"1e", false, 0},
        {"e5", false, 0},
        {",5", false, 0},
        {".", false, 0},
        {"1.2.3", false, 0},
        {"1.5x", false, 0},
        {"1 000", false, 0},
        {"", false, 0},
        {"--1", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        double d = -1;
        float f = -1;
        EXPECT_EQ(Double::TryParse(c.text, d), c.ok);
        EXPECT_EQ(Single::TryParse(c.text, f), c.ok);
        if (c.ok) {
            EXPECT_EQ(d, c.value);
            EXPECT_EQ(Double::Parse(c.text), c.value);
            // Exact comparison works because parsing rounds to the nearest value, as the compiler
            // does for the literal; for these short numbers the cast to float gives that nearest
            // value too.
            EXPECT_EQ(f, static_cast<float>(c.value));
        } else {
            EXPECT_EQ(d, 0);
            EXPECT_THROW(Double::Parse(c.text), FormatException);
            EXPECT_THROW(Single::Parse(c.text), FormatException);
        }
    }
}

TEST(Parse, FloatingPointSpecialValuesAndRange) {
    EXPECT_EQ(Single::Parse("0.1"), 0.1f);  // correctly rounded to float, not through double
    // 16777217 lies halfway between two floats, 16777216 and 16777218, and the tie goes to the
    // even one.
    EXPECT_EQ(Single::Parse("16777217"), 16777216.0f);
    EXPECT_EQ(Single::Parse("3.4028235E+38"), std::numeric_limits<float>::max());
    // Unlike the integers, values that are too large do not throw but become infinity with the
    // sign of the text.
    EXPECT_EQ(Single::Parse("1e40"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(Single::Parse("-1e40"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(Double::Parse("1e400"), std::numeric_limits<double>::infinity());
    // A value too small for a float becomes zero but keeps its sign. Since -0 equals 0 in a
    // comparison, only signbit can show this.
    float tiny = Single::Parse("-1e-50");
    EXPECT_EQ(tiny, 0.0f);
    EXPECT_TRUE(std::signbit(tiny));
    EXPECT_TRUE(std::signbit(Double::Parse("-0")));
    EXPECT_EQ(Double::Parse("Infinity"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(Double::Parse(" -infinity "), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(Double::Parse("\u221E"), std::numeric_limits<double>::infinity());
    // NaN is not equal even to itself, so EXPECT_EQ would fail here.
    EXPECT_TRUE(std::isnan(Double::Parse("NaN")));
    EXPECT_TRUE(std::isnan(Single::Parse("nan")));
    // Names are matched whole: upper and lower case do not matter, but the short form is refused.
    EXPECT_THROW(Double::Parse("Inf"), FormatException);
    EXPECT_THROW(Single::Parse(String()), ArgumentNullException);
}

// Case and surrounding white space are ignored, but only the two words count: "1" and "yes" are
// bad text, not true.
TEST(Parse, BooleanTable) {
    struct Case {
        const char* text;
        bool ok;
        bool value;
    };
    const Case cases[] = {
        {"True", true, true}, {"true", true, true},  {" TRUE ", true, true}, {"False", true, false},
        {"\tfalse\n", true, false}, {"yes", false, false}, {"1", false, false}, {"", false, false},
        {"T rue", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts as true, so the false expected after a failure must have been written by the
        // call.
        bool v = true;
        EXPECT_EQ(Boolean::TryParse(c.text, v), c.ok);
        if (c.ok) {
            EXPECT_EQ(v, c.value);
            EXPECT_EQ(Boolean::Parse(c.text), c.value);
        } else {
            EXPECT_FALSE(v);
            EXPECT_THROW(Boolean::Parse(c.text), FormatException);
        }
    }
    // As with integers, a trailing NUL is allowed, and the explicit length of 5 keeps it in the
    // string.
    EXPECT_TRUE(Boolean::Parse(String("True\0", 5)));
    EXPECT_THROW(Boolean::Parse(String()), ArgumentNullException);
}
