// UTF-16 semantics of the string helpers, null handling and the invariant
// culture's comparison rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/text/Char.h"
#include "engine/text/Text.h"
#include "engine/text/Utf16.h"

using namespace Engine;

namespace {
// Every index has a distinct role: unit 0 is a, units 1 and 2 are the halves 0xD83D and 0xDE00,
// unit 3 is b. The same text is 6 bytes in UTF-8 and 3 code points, so a length of 4 can only come
// from counting UTF-16 units.
const String kEmoji = "a\U0001F600b";  // a, surrogate pair, b
}

TEST(TextUtf16, LengthSubstringAndReverseCountCodeUnits) {
    EXPECT_EQ(kEmoji.Length(), 4);
    EXPECT_EQ(Substring(kEmoji, 1, 2), String("\U0001F600"));
    EXPECT_EQ(Substring(kEmoji, 3), String("b"));
    // A start equal to the length is still in range and gives empty text; one further throws, as
    // the range test below shows with start 4 on "abc".
    EXPECT_EQ(Substring(kEmoji, 4), String(""));

    // Cutting a pair leaves a lone surrogate that still counts as one unit and
    // converts back to the same unit.
    String high = Substring(kEmoji, 1, 1);
    EXPECT_EQ(high.Length(), 1);
    EXPECT_EQ(ToUtf16(high.view()), std::u16string(1, u'\xD83D'));
    // Index 2 falls inside the pair, and the low half comes back as it is instead of an error or
    // the whole character.
    EXPECT_EQ(CharAt(kEmoji, 2), u'\xDE00');

    // Reversing swaps the halves of the pair, as reversing a char array does.
    String reversed = Reverse(kEmoji);
    EXPECT_EQ(reversed.Length(), 4);
    EXPECT_EQ(ToUtf16(reversed.view()), (std::u16string{u'b', u'\xDE00', u'\xD83D', u'a'}));
    // The reversal works on units, so the result differs from the text with its characters
    // reversed, where the pair would stay in order.
    EXPECT_NE(reversed, String("b\U0001F600a"));
    EXPECT_EQ(Reverse(reversed), kEmoji);  // halves rejoin into the pair
}

// The exception type tells which input was bad. A null text being worked on gives
// NullReferenceException, while a null passed as a further argument gives ArgumentNullException.
// Bad positions give ArgumentOutOfRangeException, except in CharAt, which acts like an indexer and
// gives IndexOutOfRangeException.
TEST(TextUtf16, RangeErrorsAndNull) {
    EXPECT_THROW(Substring("abc", -1), ArgumentOutOfRangeException);
    EXPECT_THROW(Substring("abc", 4), ArgumentOutOfRangeException);
    // Start 1 plus length 3 ends at 4, past the 3 units, and the length is not clamped to what is
    // left.
    EXPECT_THROW(Substring("abc", 1, 3), ArgumentOutOfRangeException);
    EXPECT_THROW(Substring("abc", 0, -1), ArgumentOutOfRangeException);
    EXPECT_THROW(CharAt("abc", 3), IndexOutOfRangeException);
    EXPECT_THROW(Substring(String(), 0), NullReferenceException);
    EXPECT_THROW(Trim(String()), NullReferenceException);
    EXPECT_THROW(Contains("abc", String()), ArgumentNullException);
    EXPECT_THROW(Remove("abc", 1, 3), ArgumentOutOfRangeException);
    // Without a count, everything from the start index to the end goes.
    EXPECT_EQ(Remove("abcdef", 2), String("ab"));
    EXPECT_EQ(Remove("abcdef", 1, 2), String("adef"));
    EXPECT_EQ(Insert("ad", 1, "bc"), String("abcd"));
}

TEST(TextUtf16, InvalidUtf8ReadsAsReplacementCharacter) {
    // The literal is split because a hex escape takes as many hex digits as follow it, and b is
    // one: written together it would read as the single escape FFB.
    EXPECT_EQ(ToUtf16("a\xFF" "b"), (std::u16string{u'a', u'\xFFFD', u'b'}));
    // Here and in the next case two bad bytes give one replacement character, not one for each
    // byte.
    EXPECT_EQ(ToUtf16("\xE2\x82"), std::u16string(1, u'\xFFFD'));  // truncated sequence
    EXPECT_EQ(ToUtf16("\xC0\xAF"), std::u16string(1, u'\xFFFD'));  // overlong form
}

TEST(TextSearch, IndexOfFamily) {
    EXPECT_EQ(IndexOf("Hello", u'l'), 2);
    EXPECT_EQ(IndexOf("Hello", "lo"), 3);
    EXPECT_EQ(IndexOf("Hello", "LO"), -1);
    EXPECT_EQ(IndexOf("Hello", "LO", StringComparison::OrdinalIgnoreCase), 3);
    // The start index is inclusive: the l at 2 is skipped and the one at 3 is found.
    EXPECT_EQ(IndexOf("Hello", "l", 3), 3);
    EXPECT_EQ(IndexOf("Hello", ""), 0);
    EXPECT_EQ(LastIndexOf("Hello", u'l'), 3);
    EXPECT_EQ(LastIndexOf("a.b.c", "."), 3);
    EXPECT_EQ(IndexOf(kEmoji, u'b'), 3);  // positions in UTF-16 units
    // The second argument is a set of units, and the earliest position in the text wins: o at 4
    // comes before the space at 5, although the space is listed first.
    EXPECT_EQ(IndexOfAny("hello world", u" o"), 4);
    EXPECT_TRUE(Contains("Hello", "ell"));
    EXPECT_FALSE(Contains("Hello", "ELL"));
    EXPECT_TRUE(Contains("Hello", "ELL", StringComparison::InvariantCultureIgnoreCase));
    EXPECT_TRUE(StartsWith("Hello", "He"));
    EXPECT_TRUE(EndsWith("save_autosave", "autosave"));
    EXPECT_TRUE(EndsWith("anything", ""));
    // A suffix longer than the text is a plain mismatch, not a range error.
    EXPECT_FALSE(EndsWith("ave", "autosave"));
    EXPECT_TRUE(EndsWith("FILE.JSON", ".json", StringComparison::OrdinalIgnoreCase));
}

TEST(TextCase, InvariantSimpleCaseMapping) {
    // The mapping is one unit to one unit, so the length never changes here: sharp s stays as it
    // is instead of becoming SS, and the dotless i becomes a plain I.
    EXPECT_EQ(ToUpperInvariant("stra\u00DFe \u0131 \u00E9 \u03C9 \u0434"), String("STRA\u00DFE I \u00C9 \u03A9 \u0414"));
    EXPECT_EQ(ToLowerInvariant("HELLO \u00C9\u0391"), String("hello \u00E9\u03B1"));
    // Surrogate halves have no case of their own and pass through unchanged, so the pair stays
    // whole.
    EXPECT_EQ(ToUpper(kEmoji), String("A\U0001F600B"));
    EXPECT_THROW(ToUpper(String()), NullReferenceException);
}

TEST(TextCompare, EqualityForms) {
    EXPECT_TRUE(Equals("ABC", "abc", StringComparison::OrdinalIgnoreCase));
    EXPECT_FALSE(Equals("ABC", "abc"));
    EXPECT_TRUE(Equals(String(), String()));
    // Null equals only null. Empty text is a different value, also when case is ignored.
    EXPECT_FALSE(Equals("", String()));
    EXPECT_FALSE(Equals(String(), "", StringComparison::OrdinalIgnoreCase));
}

TEST(TextCompare, OrdinalComparesUtf16Units) {
    // U+FF21 sorts after a surrogate pair in UTF-16 (0xFF21 > 0xD83D), although
    // its UTF-8 bytes sort before the pair's.
    EXPECT_GT(CompareOrdinal("\uFF21", "\U0001F600"), 0);
    // The less-than operator follows the same unit order as CompareOrdinal, so sorted containers
    // of String agree with it.
    EXPECT_LT(String("\uFF21"), String("\U0001F600"));
    // Plain unit values decide: B is 0x42 and a is 0x61, so every ASCII capital sorts before the
    // small letters.
    EXPECT_LT(CompareOrdinal("B", "a"), 0);
    EXPECT_LT(CompareOrdinal(String(), ""), 0);
    EXPECT_EQ(Compare("abc", "ABC", StringComparison::OrdinalIgnoreCase), 0);
}

TEST(TextCompare, CultureOrderSortsLikeTheInvariantCulture) {
    std::vector<String> names = {"b", "B", "a", "A", "_x", "10", "2", "\u00E9", "e", "f", " z"};
    // std::sort is not stable, so the expected order is only fixed if no two of these names
    // compare as equal; a and A must differ even under culture rules.
    std::sort(names.begin(), names.end(), [](const String& x, const String& y) { return Compare(x, y) < 0; });
    // The space and the underscore come first, then digits, then letters. Case and accent only
    // break ties: a before A, and e before its accented form, which still precedes f. Digits
    // compare one by one, so 10 sorts before 2.
    EXPECT_EQ(names, (std::vector<String>{" z", "_x", "10", "2", "a", "A", "b", "B", "e", "\u00E9", "f"}));

    std::sort(names.begin(), names.end(), [](const String& x, const String& y) { return CompareOrdinal(x, y) < 0; });
    // The same names by unit value: space 0x20, digits from 0x30, capitals from 0x41, underscore
    // 0x5F, small letters from 0x61 and the accented e at 0xE9, which now falls after f.
    EXPECT_EQ(names, (std::vector<String>{" z", "10", "2", "A", "B", "_x", "a", "b", "e", "f", "\u00E9"}));

    EXPECT_LT(Compare("apple", "Banana"), 0);  // case matters only after the letters
    // The missing s decides before case is looked at. Had case counted first, the capital A would
    // have sorted after the small one.
    EXPECT_LT(Compare("Apple", "apples"), 0);
    EXPECT_EQ(Compare("Apple", "apple", true), 0);
    EXPECT_LT(Compare(String(), "a"), 0);
    EXPECT_EQ(Compare("co\u00ADop", "coop"), 0);  // a soft hyphen is ignorable
}

TEST(TextTrim, WhiteSpaceAndCharSets) {
    EXPECT_EQ(Trim(" \t x y \n\r"), String("x y"));
    EXPECT_EQ(Trim("\u00A0x\u3000\u2028"), String("x"));
    EXPECT_EQ(Trim("\u200Bx"), String("\u200Bx"));  // zero-width space is not white space
    EXPECT_EQ(TrimStart("  x  "), String("x  "));
    EXPECT_EQ(TrimEnd("  x  "), String("  x"));
    // The units to strip form a set applied at both ends until another unit is met: at the end the
    // quote goes first, then the space behind it.
    EXPECT_EQ(Trim("\"name \"", u"\" "), String("name"));
    EXPECT_TRUE(IsNullOrWhiteSpace(String()));
    EXPECT_TRUE(IsNullOrWhiteSpace(""));
    EXPECT_TRUE(IsNullOrWhiteSpace(" \t\u00A0"));
    EXPECT_FALSE(IsNullOrWhiteSpace(" x "));
}

TEST(TextPad, PadsToWidthInCodeUnits) {
    EXPECT_EQ(PadLeft("7", 3, u'0'), String("007"));
    EXPECT_EQ(PadRight("ab", 4), String("ab  "));
    // A width below the length returns the text unchanged; padding never cuts.
    EXPECT_EQ(PadLeft("abcd", 2), String("abcd"));
    // The pair already fills two of the three units, so only one space is added.
    EXPECT_EQ(PadLeft("\U0001F600", 3), String(" \U0001F600"));
    EXPECT_THROW(PadLeft("a", -1), ArgumentOutOfRangeException);
    EXPECT_EQ(Repeat(u'-', 3), String("---"));
}

TEST(TextSplitJoinReplace, Table) {
    using V = std::vector<String>;
    EXPECT_EQ(Split("a,b,,c", u','), (V{"a", "b", "", "c"}));
    EXPECT_EQ(Split("a,b,,c,", u',', StringSplitOptions::RemoveEmptyEntries), (V{"a", "b", "c"}));
    // Entries are trimmed before the empty ones are removed: the middle entry is a single space,
    // becomes empty and is dropped.
    EXPECT_EQ(Split("a, ,b ", u',', StringSplitOptions::RemoveEmptyEntries | StringSplitOptions::TrimEntries), (V{"a", "b"}));
    EXPECT_EQ(Split("1;2,3", u";,"), (V{"1", "2", "3"}));
    EXPECT_EQ(Split("a::b::", "::"), (V{"a", "b", ""}));
    // Empty text splits into one empty entry, not into an empty list.
    EXPECT_EQ(Split("", u','), (V{""}));
    EXPECT_EQ(Split("a b\tc", u""), (V{"a", "b", "c"}));  // no separator units: white space
    EXPECT_EQ(Split("a b", String()), (V{"a b"}));         // no separator text: no split

    // A null item joins as empty text and keeps its separators; a null separator joins as none.
    EXPECT_EQ(Join(", ", {"a", String(), "c"}), String("a, , c"));
    EXPECT_EQ(Join(String(), {"a", "b"}), String("ab"));
    EXPECT_EQ(Join("-", {}), String(""));

    // Replaced text is not searched again. Each a becomes ba once, giving six units; rescanning
    // would keep finding the new a.
    EXPECT_EQ(Replace("aaa", "a", "ba"), String("bababa"));
    EXPECT_EQ(Replace("abcb", "b", String()), String("ac"));
    EXPECT_EQ(Replace("a-b-c", u'-', u' '), String("a b c"));
    EXPECT_THROW(Replace("abc", "", "x"), ArgumentException);
    EXPECT_THROW(Replace("abc", String(), "x"), ArgumentNullException);
}

TEST(TextChar, TestsOverUtf16Units) {
    // One row states the expected answer of all six tests for a unit, so a change to one category
    // cannot silently alter another.
    struct Case {
        char16_t c;
        bool letterOrDigit, letter, digit, white, upper, lower;
    };
    const Case cases[] = {
        {u'a', true, true, false, false, false, true},
        {u'Z', true, true, false, false, true, false},
        {u'5', true, false, true, false, false, false},
        {u'\u00E9', true, true, false, false, false, true},   // é
        {u'\u0663', true, false, true, false, false, false},  // Arabic-Indic three
        {u'\u2163', false, false, false, false, false, false},  // Roman numeral four (a letter number)
        {u'_', false, false, false, false, false, false},
        {u' ', false, false, false, true, false, false},
        {u'\u00A0', false, false, false, true, false, false},
        {u'\u2029', false, false, false, true, false, false},
        {u'\u200B', false, false, false, false, false, false},
        {u'\xD83D', false, false, false, false, false, false},  // half of a pair
        {u'\u00DF', true, true, false, false, false, true},    // ß has no upper case but is lower case
    };
    for (const auto& k : cases) {
        // The cast to int makes the unit print as a hex number, which also identifies the
        // invisible ones when a row fails.
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<int>(k.c));
        EXPECT_EQ(Char::IsLetterOrDigit(k.c), k.letterOrDigit);
        EXPECT_EQ(Char::IsLetter(k.c), k.letter);
        EXPECT_EQ(Char::IsDigit(k.c), k.digit);
        EXPECT_EQ(Char::IsWhiteSpace(k.c), k.white);
        EXPECT_EQ(Char::IsUpper(k.c), k.upper);
        EXPECT_EQ(Char::IsLower(k.c), k.lower);
    }
}
