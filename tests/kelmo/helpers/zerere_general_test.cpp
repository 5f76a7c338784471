/*
 * Checks the ZeRere helpers for text, times, type names, colours, points and starting a process.
 * Much of it pins exact output from tables of inputs and results, and the exception type for each
 * kind of bad input, so that a change in formatting or error handling shows up. Tests that draw
 * random values seed the shared generator or force its state first, and count the draws. The
 * process test starts a real program and works in a temporary directory, which it clears before
 * and after.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/text/Text.h"
#include "engine/text/Utf16.h"
#include "kelmo/containers/HashVector.h"
#include "kelmo/helpers/KeExtensions.h"
#include "kelmo/helpers/ZeRere.h"
#include "support/LogCapture.h"

using Engine::Color;
using Engine::FormatArg;
using Engine::Random;
using Engine::String;
using Engine::TimeSpan;
using Engine::Vector2;
using Engine::Vector3;
namespace ZeRere = Kelmo::ZeRere;
namespace Lit = Kelmo::ZeRere::Literals;

namespace {

// Replaces the generator state, so it must come directly before the draw that is to be 0.
void NextValueIsZero() { Random::state({0u, 1u, 1u, 0u}); }

TEST(ZeRereTextTest, AddCommasGroupsDigitsFromTheEnd) {
    // The sign does not count as a digit: -100000 has six digits and gets one comma, with none
    // after the minus. The lowest int32 is written as a subtraction because the literal 2147483648
    // does not fit an int.
    const std::pair<int32_t, const char*> cases[] = {
        {1234567, "1,234,567"}, {-1234, "-1,234"}, {999, "999"},          {-999, "-999"},
        {1000, "1,000"},        {0, "0"},          {-100000, "-100,000"}, {-2147483647 - 1, "-2,147,483,648"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(ZeRere::AddCommas(value), text) << value;
    EXPECT_EQ(ZeRere::AddCommas(String("12345")), "12,345");
    // An empty String and a null String are different inputs here, each with its own exception.
    EXPECT_THROW(ZeRere::AddCommas(String("")), Engine::IndexOutOfRangeException);
    EXPECT_THROW(ZeRere::AddCommas(String()), Engine::NullReferenceException);
}

TEST(ZeRereTextTest, SignsAndZeroes) {
    EXPECT_EQ(ZeRere::AddSign(5), "+5");
    // The plus goes to values above zero; zero takes the other branch and gets a minus.
    EXPECT_EQ(ZeRere::AddSign(0), "-0");
    EXPECT_EQ(ZeRere::AddSign(-5), "-5");
    // The magnitude 2147483648 does not fit an int32, so the text must not come from negating the
    // value in 32 bits.
    EXPECT_EQ(ZeRere::AddSign(-2147483647 - 1), "-2147483648");
    // The second argument is the least length of the whole text, sign included. A length the text
    // already has, or a negative one, adds nothing.
    EXPECT_EQ(ZeRere::PrependZeroes(7, 3), "007");
    EXPECT_EQ(ZeRere::PrependZeroes(1234, 3), "1234");
    EXPECT_EQ(ZeRere::PrependZeroes(-5, 3), "0-5");  // the fill goes before the sign
    EXPECT_EQ(ZeRere::PrependZeroes(5, -1), "5");
}

TEST(ZeRereTextTest, ObjectsAsNumbersAndBooleans) {
    EXPECT_EQ(ZeRere::ObjectToInt(FormatArg(" 42 ")), 42);
    EXPECT_EQ(ZeRere::ObjectToInt(FormatArg(-7)), -7);
    // An empty argument is a format error and does not read as 0.
    EXPECT_THROW(ZeRere::ObjectToInt(FormatArg()), Engine::FormatException);
    EXPECT_THROW(ZeRere::ObjectToInt(FormatArg("4.5")), Engine::FormatException);
    EXPECT_TRUE(ZeRere::ObjectToBool(FormatArg("true")));
    EXPECT_FALSE(ZeRere::ObjectToBool(FormatArg(false)));
    EXPECT_THROW(ZeRere::ObjectToBool(FormatArg("yes")), Engine::FormatException);
    EXPECT_EQ(ZeRere::Quote(FormatArg(5)), "\"5\"");
}

TEST(ZeRereTextTest, ParseVersionKeepsTheFirstPoint) {
    Testing::LogCapture log;
    EXPECT_EQ(ZeRere::ParseVersion("1.5"), 1.5f);
    // Later points are dropped and the digits close up, so 1.2.3 is read as 1.23.
    EXPECT_EQ(ZeRere::ParseVersion("1.2.3"), 1.23f);
    EXPECT_EQ(ZeRere::ParseVersion("1..2"), 1.2f);
    EXPECT_EQ(ZeRere::ParseVersion("2"), 2.0f);
    // Successful parses must log nothing; each of the three failures below returns -1 and adds one
    // entry.
    EXPECT_EQ(log.size(), 0);
    EXPECT_EQ(ZeRere::ParseVersion("abc"), -1.0f);
    EXPECT_EQ(log.size(), 1);
    EXPECT_EQ(log.Count(Engine::LogType::Log), 1);
    EXPECT_EQ(ZeRere::ParseVersion(String()), -1.0f);
    EXPECT_EQ(ZeRere::ParseVersion("1.x"), -1.0f);
    EXPECT_EQ(log.size(), 3);
}

TEST(ZeRereTextTest, ParsesTheEngineTextForms) {
    EXPECT_EQ(ZeRere::ParseVector2("(1.50, -2.00)"), Vector2(1.5f, -2.0f));
    EXPECT_EQ(ZeRere::ParseVector2("(1, 2, 3)"), Vector2(1, 2));  // further parts ignored
    EXPECT_TRUE(ZeRere::ParseVector3("(1.00, 2.00, 3.50)").Equals(Vector3(1, 2, 3.5f)));
    Color c(0.5f, 0.25f, 1.0f, 0.75f);
    EXPECT_TRUE(ZeRere::ParseColor(c.ToString()).Equals(c));

    // Too few parts, text that ends before its brackets are complete, parts that are not numbers,
    // and null each raise their own exception type.
    EXPECT_THROW(ZeRere::ParseVector2("(1)"), Engine::IndexOutOfRangeException);
    EXPECT_THROW(ZeRere::ParseVector3("(1, 2)"), Engine::IndexOutOfRangeException);
    EXPECT_THROW(ZeRere::ParseColor("RGBA(1, 0, 0)"), Engine::IndexOutOfRangeException);
    EXPECT_THROW(ZeRere::ParseVector2("("), Engine::ArgumentOutOfRangeException);
    EXPECT_THROW(ZeRere::ParseColor("RGB"), Engine::ArgumentOutOfRangeException);
    EXPECT_THROW(ZeRere::ParseVector2("(a, b)"), Engine::FormatException);
    EXPECT_THROW(ZeRere::ParseVector2(String()), Engine::NullReferenceException);
}

TEST(ZeRereTextTest, TextWorksInUtf16CodeUnits) {
    // The literal is split before the b because a hexadecimal escape takes in as many hex digits
    // as follow it, and b is one.
    const String emoji = "a\xF0\x9F\x98\x80"  // U+1F600, two code units
                         "b";
    EXPECT_EQ(ZeRere::ReverseString("abc"), "cba");
    String reversed = ZeRere::ReverseString(emoji);
    EXPECT_EQ(reversed.Length(), 4);
    EXPECT_EQ(Engine::CharAt(reversed, 0), u'b');
    EXPECT_EQ(ZeRere::CleanString(reversed), "b??a");  // swapped halves, each on its own
    EXPECT_EQ(ZeRere::CleanString(emoji), "a??b");
    // An accented letter is kept, so CleanString does not cut down to ASCII; the halves of a
    // surrogate pair each become a question mark.
    EXPECT_EQ(ZeRere::CleanString("caf\xC3\xA9"), "caf\xC3\xA9");
    // Besides the plain space, tab and newline, the no-break space and the em space are removed.
    // The literals are split because d and e are hex digits too.
    EXPECT_EQ(ZeRere::RemoveWhitespace(" a b\t\nc\xC2\xA0" "d\xE2\x80\x83" "e "), "abcde");
    EXPECT_EQ(Kelmo::KeExtensions::Yell("hello big world"), "HELLO_BIG_WORLD");
}

TEST(ZeRereTextTest, RandomLettersDrawOnceEach) {
    Random::InitState(5);
    std::set<std::string> withGaps, withoutGaps;
    Random::ResetDrawCount();
    // Two letters per round make the 6000 draws. With the fixed seed, 3000 letters of each kind
    // are enough to meet all 26, and the space as the 27th when gaps are allowed.
    for (int i = 0; i < 3000; ++i) {
        withGaps.insert(ZeRere::RandomLetter(true).str());
        withoutGaps.insert(ZeRere::RandomLetter(false).str());
    }
    EXPECT_EQ(Random::drawCount(), 6000);
    EXPECT_EQ(withoutGaps.size(), 26u);
    EXPECT_EQ(withoutGaps.count(" "), 0u);
    EXPECT_EQ(withGaps.size(), 27u);
    EXPECT_EQ(withGaps.count(" "), 1u);

    Random::ResetDrawCount();
    EXPECT_EQ(ZeRere::RandomString(5, false).Length(), 5);
    EXPECT_EQ(Random::drawCount(), 5);
    // A length of zero or less gives empty text without drawing, so the count below is still 5.
    EXPECT_EQ(ZeRere::RandomString(0, true), "");
    EXPECT_EQ(ZeRere::RandomString(-3, true), "");
    EXPECT_EQ(Random::drawCount(), 5);
    NextValueIsZero();
    EXPECT_EQ(ZeRere::RandomLetter(false), String(Lit::letters[0]));
}

TEST(ZeRereTimeTest, ReadableTimespan) {
    // Hours appear once there is at least one, and the minutes are then padded to two digits. Days
    // are folded into hours, so 365 days are 365 * 24 = 8760 hours, the longest span in this table
    // still written as a time. Fractions of a second are cut, not rounded: 61.9 seconds give 1:01.
    const std::pair<TimeSpan, const char*> cases[] = {
        {TimeSpan(0, 0, 59), "0:59"},           {TimeSpan(1, 5, 3), "1:05:03"},
        {TimeSpan(0, 75, 0), "1:15:00"},        {TimeSpan::FromSeconds(61.9), "1:01"},
        {TimeSpan(0, 59, 59), "59:59"},         {TimeSpan(25, 0, 0), "25:00:00"},
        {TimeSpan(365, 0, 0, 0), "8760:00:00"}, {TimeSpan(400, 0, 0, 0), "over a year"},
        {TimeSpan(366, 0, 0, 0), "over a year"}, {TimeSpan(0, 0, 0), "0:00"},
    };
    for (const auto& [span, text] : cases) EXPECT_EQ(ZeRere::ReadableTimespan(span), text) << text;
}

TEST(ZeRereTimeTest, TimestampsRoundTripInTheInvariantForm) {
    Engine::DateTime t(2024, 3, 5, 7, 8, 9);
    EXPECT_EQ(ZeRere::GetTimestamp(t), "2024-03-05 07:08:09");
    EXPECT_TRUE(ZeRere::ParseTimestamp("2024-03-05 07:08:09") == t);
    EXPECT_THROW(ZeRere::ParseTimestamp("05/03/2024 07:08:09"), Engine::FormatException);
    // The text has whole seconds, so the time read back lies slightly before the present. The
    // limit of 60 seconds leaves room for a slow run.
    Engine::DateTime now = ZeRere::ParseTimestamp(ZeRere::GetTimestamp());
    EXPECT_LE((Engine::DateTime::Now() - now).TotalSeconds(), 60.0);
}

TEST(ZeRereTypesTest, FindTypeByFullNameAndClassNames) {
    (void)Engine::TypeOf<Engine::Transform>();
    const Engine::TypeInfo* transform = ZeRere::FindType("Engine.Transform");
    // ASSERT rather than EXPECT, because the next line dereferences the pointer.
    ASSERT_NE(transform, nullptr);
    EXPECT_EQ(transform->Name(), "Transform");
    EXPECT_EQ(ZeRere::FindType("Transform"), nullptr);  // a full name only
    EXPECT_EQ(ZeRere::FindType("Engine.NoSuchType"), nullptr);

    // The class name is what follows the last point, or the whole name if there is none.
    EXPECT_EQ(ZeRere::ClassNameOf("A.B.C"), "C");
    EXPECT_EQ(ZeRere::ClassNameOf("Plain"), "Plain");
    EXPECT_EQ(ZeRere::GetClassName(Kelmo::HashVector()), "HashVector");
    auto range = std::make_shared<Kelmo::IntRange>(1, 2);
    // For a shared pointer the name is that of the object it points to, so a null pointer has no
    // answer and throws.
    EXPECT_EQ(ZeRere::GetClassName(range), "IntRange");
    EXPECT_THROW(ZeRere::GetClassName(std::shared_ptr<Kelmo::IntRange>()), Engine::NullReferenceException);
}

TEST(ZeRereColourTest, AlphaAndRandomColours) {
    // Alpha multiplies the existing alpha, 0.5 * 0.5 = 0.25, while HardAlpha replaces it.
    EXPECT_TRUE(ZeRere::Alpha(Color(1, 0, 0, 0.5f), 0.5f).Equals(Color(1, 0, 0, 0.25f)));
    EXPECT_TRUE(ZeRere::HardAlpha(Color(1, 0, 0, 0.5f), 0.1f).Equals(Color(1, 0, 0, 0.1f)));
    EXPECT_TRUE(ZeRere::Alpha(0.3f).Equals(Color(1, 1, 1, 0.3f)));
    Random::InitState(2);
    Random::ResetDrawCount();
    Color c = ZeRere::RandomColor();
    // Three draws for red, green and blue; the alpha is fixed at 1 and takes none.
    EXPECT_EQ(Random::drawCount(), 3);
    for (float channel : {c.r, c.g, c.b}) {
        EXPECT_GE(channel, 0.3f);
        EXPECT_LE(channel, 1.0f);
    }
    EXPECT_EQ(c.a, 1.0f);
    NextValueIsZero();
    EXPECT_EQ(ZeRere::RandomColor().r, 0.3f);  // red is drawn first
}

TEST(ZeRereColourTest, HexadecimalDigits) {
    EXPECT_EQ(ZeRere::IntToHex(0), "0");
    EXPECT_EQ(ZeRere::IntToHex(10), "A");
    EXPECT_EQ(ZeRere::IntToHex(15), "F");
    EXPECT_THROW(ZeRere::IntToHex(16), Engine::IndexOutOfRangeException);
    EXPECT_THROW(ZeRere::IntToHex(-1), Engine::IndexOutOfRangeException);
    // Characters outside 0 to 9 and upper case A to F read as 0 without an error, lower case
    // letters included.
    const std::pair<char16_t, int32_t> cases[] = {{u'0', 0},  {u'1', 1}, {u'9', 9}, {u'A', 10}, {u'F', 15},
                                                   {u'a', 0}, {u'f', 0}, {u'G', 0}, {u'#', 0}};
    for (const auto& [digit, value] : cases) EXPECT_EQ(ZeRere::HexToInt(digit), value) << static_cast<int>(digit);
}

TEST(ZeRereColourTest, ColourToHexRoundsHalfToEvenAndWritesNoAlpha) {
    EXPECT_EQ(ZeRere::ColorToHex(Color(0.5f, 1.0f, 0.0f, 0.3f)), "80FF00");  // 127.5 gives 128
    EXPECT_EQ(ZeRere::ColorToHex(Color(0.2f, 0.4f, 0.6f)), "336699");
    EXPECT_EQ(ZeRere::ColorToHex(Color::black()), "000000");
    // 1.5 * 255 is 382.5, more than two hex digits can hold. Channels outside 0 to 1 throw and are
    // not clamped.
    EXPECT_THROW(ZeRere::ColorToHex(Color(1.5f, 0, 0)), Engine::IndexOutOfRangeException);
    EXPECT_THROW(ZeRere::ColorToHex(Color(0, -0.1f, 0)), Engine::IndexOutOfRangeException);

    Color c = ZeRere::HexToColor("80FF00");
    // 80 is 128, so the channel comes back as 128/255 and not as the 0.5 it was written from.
    EXPECT_TRUE(c.Equals(Color(128.0f / 255.0f, 1.0f, 0.0f, 1.0f)));
    EXPECT_TRUE(ZeRere::HexToColor("ff0000").Equals(Color(0, 0, 0, 1)));  // lower case reads as 0
    // The # is not skipped but read as a digit of value 0. The pairs are then #F = 15, F0 = 240
    // and 00 = 0.
    EXPECT_TRUE(ZeRere::HexToColor("#FF0000").Equals(Color(15.0f / 255.0f, 240.0f / 255.0f, 0.0f, 1.0f)));
    EXPECT_EQ(ZeRere::ColorToHex(ZeRere::HexToColor("1A2B3C")), "1A2B3C");
    EXPECT_THROW(ZeRere::HexToColor("FFF"), Engine::IndexOutOfRangeException);
}

TEST(ZeRerePointsTest, ClosestCandidateAndCloserTests) {
    Engine::List<Vector3> candidates{{3, 0, 0}, {1, 0, 0}, {-1, 0, 0}};
    Vector3 origin(0, 0, 0);
    EXPECT_TRUE(ZeRere::GetClosest(origin, candidates).Equals(Vector3(1, 0, 0)));  // the first of a tie
    // The limit is inclusive: the candidate at distance 1 still counts. With none in reach, or no
    // candidates, the starting point itself comes back.
    EXPECT_TRUE(ZeRere::GetClosest(origin, candidates, 1.0f).Equals(Vector3(1, 0, 0)));
    EXPECT_TRUE(ZeRere::GetClosest(origin, candidates, 0.5f).Equals(origin));
    EXPECT_TRUE(ZeRere::GetClosest(origin, Engine::List<Vector3>{}).Equals(origin));
    EXPECT_TRUE(ZeRere::GetClosest(Vector3(2.5f, 0, 0), candidates, 0.6f).Equals(Vector3(3, 0, 0)));

    float best = 1.0f;
    // The third argument is both the distance to beat and the output: it falls to 0.5 on success,
    // which the next call then fails to beat.
    EXPECT_TRUE(ZeRere::IsCloser(0.0f, 0.5f, best));
    EXPECT_EQ(best, 0.5f);
    EXPECT_FALSE(ZeRere::IsCloser(0.0f, -0.5f, best));  // not strictly closer
    best = 5.0f;
    // The vector form compares and stores squared distances: 2 units away leaves 4. A starting
    // limit has to be squared as well.
    EXPECT_TRUE(ZeRere::IsCloser(Vector3(0, 0, 0), Vector3(0, 2, 0), best));
    EXPECT_EQ(best, 4.0f);
}

TEST(ZeRerePointsTest, BresenhamLines) {
    // The count is the longer axis span plus one, as both ends are included: max(3, 10) + 1 = 11.
    EXPECT_EQ(ZeRere::BreLineAlgorithm(0, 0, 3, 10).size(), 11u);
    EXPECT_EQ(ZeRere::BreLineAlgorithm(0, 0, 0, 0), (std::vector<Vector2>{{0, 0}}));
    std::vector<Vector2> forward = ZeRere::BreLineAlgorithm(0, 0, 3, 1);
    EXPECT_EQ(forward, (std::vector<Vector2>{{0, 0}, {1, 0}, {2, 1}, {3, 1}}));
    std::vector<Vector2> backward = ZeRere::BreLineAlgorithm(3, 1, 0, 0);
    // The points run from the given start to the given end, here the same cells as forward in
    // reverse order.
    EXPECT_EQ(backward, (std::vector<Vector2>{{3, 1}, {2, 1}, {1, 0}, {0, 0}}));
    EXPECT_EQ(ZeRere::BreLineAlgorithm(-2, 5, -2, 1).size(), 5u);
}

TEST(ZeRereProcessTest, RunShPassesArgumentsWithoutAShell) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "kelmo_runsh_test";
    // Leftovers of an interrupted run would spoil the count of directory entries below.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // A shell would split this at the space, run the second command and expand $(...).
    std::filesystem::path file = dir / "a b;touch c $(echo d)";
    ZeRere::RunSh("touch", {String(file.string())});
    int status = -1;
    // RunSh may return while touch is still running, so the file can be looked for only after the
    // child has ended. The -1 accepts any child, so no other may be running in this process.
    ASSERT_GT(::waitpid(-1, &status, 0), 0);  // the one child just started
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(std::filesystem::exists(file));
    // Exactly one entry shows that the name arrived in one piece and created no second file here.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
    std::filesystem::remove_all(dir);

    EXPECT_THROW(ZeRere::RunSh("kelmo-no-such-program-here", {}), Engine::SystemException);
    EXPECT_THROW(ZeRere::RunSh(String(), {}), Engine::ArgumentNullException);
}

} // namespace
