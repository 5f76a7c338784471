// The JSON text layer: number forms (shortest 32-bit floats, full 64-bit
// integers), strings, pretty printing and the position of parse errors.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <random>

#include "engine/json/Json.h"

namespace {

using namespace Engine;

// Checks the JSON text layer on its own, without any records: values go through Json::Print and
// Json::Parse, and the tests compare exact text or exact bits. The float tests share this helper,
// which wraps the value with Json::Float so that it prints at 32-bit precision. The closing tests
// check that malformed or overflowing text throws a JsonException naming the source.
std::string FloatText(float f) { return Json::Print(Json::Float(f)); }

struct FloatCase {
    float value;
    const char* text;
};

TEST(JsonText, FloatsPrintInTheirShortestForm) {
    // The cases cover rounding (0.2f + 0.1f is 0.3 at float precision), the smallest and largest
    // finite magnitudes, whole numbers without a fraction, and negative zero, which keeps its
    // fraction because an integer has no negative zero.
    const FloatCase cases[] = {
        {0.1f, "0.1"},
        {1.0f / 3.0f, "0.33333334"},
        {1.5f, "1.5"},
        {100.0f, "100"},
        {16777216.0f, "16777216"},
        {0.2f + 0.1f, "0.3"},
        {1e-45f, "1e-45"},
        {3.4028235e38f, "3.4028235e+38"},
        {-2.75f, "-2.75"},
        {-0.0f, "-0.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(FloatText(c.value), c.text) << c.text;
}

TEST(JsonText, EveryFloatReadsBackBitForBitAndPrintsAsToChars) {
    // The fixed seed gives the same sequence on each run, so a failure can be reproduced.
    std::mt19937 rng(1234);
    for (int i = 0; i < 20000; ++i) {
        // Random bits, not random values, so that tiny, huge and subnormal floats all get their
        // share. Infinities and NaNs come up as well and are skipped next, since they print as
        // strings.
        float f = std::bit_cast<float>(static_cast<uint32_t>(rng()));
        if (!std::isfinite(f)) continue;
        const std::string text = FloatText(f);
        char expected[32];
        auto r = std::to_chars(expected, expected + sizeof expected, f);
        // Negative zero compares equal to 0.0f, so only the sign bit tells it apart. It needs its
        // own branch because to_chars writes -0 without a fraction.
        if (f == 0.0f && std::signbit(f)) EXPECT_EQ(text, "-0.0");
        else EXPECT_EQ(text, std::string(expected, r.ptr));
        float back = 0.0f;
        ASSERT_TRUE(Json::ToFloat(Json::Parse(text), back)) << text;
        // Compares bits because == would accept 0.0 for -0.0 and hide a lost sign.
        EXPECT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(f)) << text;
    }
}

// JSON has no number form for these values, so they travel as strings. Json::ToFloat accepts those
// names and refuses other text such as "fast".
TEST(JsonText, NonFiniteFloatsAreStringsThatReadBack) {
    EXPECT_EQ(FloatText(std::nanf("")), "\"NaN\"");
    EXPECT_EQ(FloatText(HUGE_VALF), "\"Infinity\"");
    EXPECT_EQ(FloatText(-HUGE_VALF), "\"-Infinity\"");
    float f = 0.0f;
    ASSERT_TRUE(Json::ToFloat(JsonValue("-Infinity"), f));
    EXPECT_EQ(f, -HUGE_VALF);
    ASSERT_TRUE(Json::ToFloat(JsonValue("NaN"), f));
    EXPECT_TRUE(std::isnan(f));
    EXPECT_FALSE(Json::ToFloat(JsonValue("fast"), f));
    // Beyond the float range, as the runtime's parser reads it.
    ASSERT_TRUE(Json::ToFloat(Json::Parse("1e39"), f));
    // 1e39 fits a double but not a float, whose maximum is about 3.4e38, so the conversion
    // succeeds with infinity.
    EXPECT_EQ(f, HUGE_VALF);
}

TEST(JsonText, DoublesKeepTheirOwnShortestForm) {
    EXPECT_EQ(Json::Print(Json::Double(0.1)), "0.1");
    // Widening 0.1f keeps its rounding error, and as a double that error needs all these digits.
    // This is why float values must go through Json::Float.
    EXPECT_EQ(Json::Print(Json::Double(static_cast<double>(0.1f))), "0.10000000149011612");
}

TEST(JsonText, IntegersKeepTheWhole64BitRange) {
    JsonValue v = JsonValue::array({INT64_MAX, INT64_MIN, UINT64_MAX, 0});
    const std::string text = Json::Print(v);
    EXPECT_EQ(text, "[9223372036854775807,-9223372036854775808,18446744073709551615,0]");
    JsonValue back = Json::Parse(text);
    EXPECT_EQ(back[0].get<int64_t>(), INT64_MAX);
    EXPECT_EQ(back[1].get<int64_t>(), INT64_MIN);
    // Read as unsigned because the value does not fit a signed 64-bit integer.
    EXPECT_EQ(back[2].get<uint64_t>(), UINT64_MAX);
}

TEST(JsonText, StringsAreEscapedAndAlwaysParseBack) {
    // Only quotes, backslashes and control characters are escaped; the multi-byte characters pass
    // through as they are, and the e with its combining accent is not merged into one character.
    const std::string tricky = std::string("quote \" back \\ nl \n tab \t bell \x07 dragon \xF0\x9F\x90\x89 e\xCC\x81");
    const std::string text = Json::Print(JsonValue(tricky));
    EXPECT_EQ(text, "\"quote \\\" back \\\\ nl \\n tab \\t bell \\u0007 dragon \xF0\x9F\x90\x89 e\xCC\x81\"");
    EXPECT_EQ(Json::Parse(text).get<std::string>(), tricky);

    // A lone surrogate kept in its three-byte form and a stray byte become U+FFFD.
    const std::string broken = std::string("a\xED\xA0\x80z\xFF");
    // The three surrogate bytes become a single replacement character, not three. Such input does
    // not round-trip, but its text still parses.
    EXPECT_EQ(Json::Parse(Json::Print(JsonValue(broken))).get<std::string>(), "a\xEF\xBF\xBDz\xEF\xBF\xBD");
}

// Keys keep the order in which they were added, not alphabetical order, and an empty array stays
// on one line as [].
TEST(JsonText, PrettyPrintingIndentsEachLevel) {
    JsonValue v = JsonValue::object();
    v["a"] = 1;
    v["list"] = JsonValue::array({true, nullptr});
    v["empty"] = JsonValue::array();
    v["child"] = JsonValue::object();
    v["child"]["b"] = "x";
    EXPECT_EQ(Json::Print(v, 4),
              "{\n"
              "    \"a\": 1,\n"
              "    \"list\": [\n"
              "        true,\n"
              "        null\n"
              "    ],\n"
              "    \"empty\": [],\n"
              "    \"child\": {\n"
              "        \"b\": \"x\"\n"
              "    }\n"
              "}");
    EXPECT_EQ(Json::Print(v), "{\"a\":1,\"list\":[true,null],\"empty\":[],\"child\":{\"b\":\"x\"}}");
}

TEST(JsonText, BrokenTextNamesTheSourceLineAndColumn) {
    try {
        Json::Parse("{\n  \"a\": 1,\n  \"b\": }", "saves/slot1.json");
        FAIL() << "no error";
    } catch (const JsonException& e) {
        const std::string what = e.what();
        // Both counts start at 1: the stray brace is the eighth character of the third line.
        EXPECT_EQ(what.rfind("saves/slot1.json: broken JSON at line 3, column 8", 0), 0u) << what;
    }
    EXPECT_THROW(Json::Parse(""), JsonException);
    EXPECT_THROW(Json::Parse("{\"a\": 1} trailing"), JsonException);
}

// These numbers are valid JSON syntax but exceed the double maximum of about 1.8e308. Unlike 1e39
// read as a float, they are refused instead of becoming infinity, at the root and inside objects
// or arrays alike.
TEST(JsonText, ANumberBeyondTheDoubleRangeIsBrokenJson) {
    for (const char* text : {"1e309", "{\"date\": -1e400}", "[0, 123456789e999]"}) {
        try {
            Json::Parse(text, "saves/slot1.json");
            ADD_FAILURE() << "no error for " << text;
        } catch (const JsonException& e) {
            const std::string what = e.what();
            EXPECT_EQ(what.rfind("saves/slot1.json: broken JSON: number overflow", 0), 0u) << what;
        }
    }
}

} // namespace
