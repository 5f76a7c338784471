#pragma once
// The runtime's string operations on Engine::String, as free functions named as
// the runtime names them (found by argument-dependent lookup, so game code calls
// `Substring(s, 0, 32)` unqualified).
//
// Index: positions and lengths (UTF-16 code units) - search - case and
// comparison - trimming, padding, splitting, joining, replacing.
//
// Positions and lengths count UTF-16 code units, as the runtime does. An
// operation on a null string throws NullReferenceException, as calling a method
// on a null reference does; a null argument where the runtime forbids one throws
// ArgumentNullException. Culture rules are the invariant culture's: culture-style
// equality and search behave as ordinal (ignoring case where asked), and only
// ordering (Compare) differs from ordinal, see Compare.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/String.h"

namespace Engine {

enum class StringComparison {
    CurrentCulture = 0,
    CurrentCultureIgnoreCase = 1,
    InvariantCulture = 2,
    InvariantCultureIgnoreCase = 3,
    Ordinal = 4,
    OrdinalIgnoreCase = 5,
};

enum class StringSplitOptions { None = 0, RemoveEmptyEntries = 1, TrimEntries = 2 };
constexpr StringSplitOptions operator|(StringSplitOptions a, StringSplitOptions b) {
    return static_cast<StringSplitOptions>(static_cast<int>(a) | static_cast<int>(b));
}

// --- positions and lengths (UTF-16 code units) ---

// The code unit at index (s[index]); IndexOutOfRangeException outside 0..Length-1.
char16_t CharAt(const String& s, int index);
// From start to the end / `length` units from start; ArgumentOutOfRangeException
// when the range does not lie inside the string.
String Substring(const String& s, int startIndex);
String Substring(const String& s, int startIndex, int length);
// The code units in reverse order (a surrogate pair comes out as two lone halves
// in swapped order, as reversing the runtime's char array gives).
String Reverse(const String& s);
// The text without `count` units from start (to the end when count is omitted).
String Remove(const String& s, int startIndex);
String Remove(const String& s, int startIndex, int count);
String Insert(const String& s, int startIndex, const String& value);

// --- search (-1 when absent) ---

int IndexOf(const String& s, char16_t value, int startIndex = 0);
int IndexOf(const String& s, const String& value, StringComparison comparison = StringComparison::CurrentCulture);
int IndexOf(const String& s, const String& value, int startIndex,
            StringComparison comparison = StringComparison::CurrentCulture);
int IndexOfAny(const String& s, std::u16string_view anyOf, int startIndex = 0);
int LastIndexOf(const String& s, char16_t value);
int LastIndexOf(const String& s, const String& value, StringComparison comparison = StringComparison::CurrentCulture);
bool Contains(const String& s, const String& value, StringComparison comparison = StringComparison::Ordinal);
bool Contains(const String& s, char16_t value);
bool StartsWith(const String& s, const String& value, StringComparison comparison = StringComparison::CurrentCulture);
bool EndsWith(const String& s, const String& value, StringComparison comparison = StringComparison::CurrentCulture);
bool StartsWith(const String& s, char16_t value);
bool EndsWith(const String& s, char16_t value);

// --- case and comparison ---

String ToUpperInvariant(const String& s);
String ToLowerInvariant(const String& s);
// The current culture is the invariant culture here.
String ToUpper(const String& s);
String ToLower(const String& s);

// String.Equals(a, b, comparison): two nulls are equal, null never equals a string.
bool Equals(const String& a, const String& b, StringComparison comparison = StringComparison::Ordinal);
// String.Compare: negative, 0 or positive; null sorts before every string.
// Ordinal forms compare UTF-16 code units (ignoring case: their upper-case forms).
// Culture forms sort as the invariant culture's collation does for the scripts
// the game shows: white space, then punctuation and symbols (by code point), then
// digits, then letters; letters compare by base letter first (case and accents
// ignored), then by accents, then lower case before upper case ("a" < "A" < "b").
int Compare(const String& a, const String& b, StringComparison comparison = StringComparison::CurrentCulture);
int Compare(const String& a, const String& b, bool ignoreCase);
int CompareOrdinal(const String& a, const String& b);

// --- trimming, padding, splitting, joining, replacing ---

// String.IsNullOrEmpty is String::IsNullOrEmpty.
bool IsNullOrWhiteSpace(const String& s);
// White space is Char::IsWhiteSpace; the char-set forms trim those units only.
String Trim(const String& s);
String TrimStart(const String& s);
String TrimEnd(const String& s);
String Trim(const String& s, std::u16string_view trimChars);
String TrimStart(const String& s, std::u16string_view trimChars);
String TrimEnd(const String& s, std::u16string_view trimChars);
String PadLeft(const String& s, int totalWidth, char16_t paddingChar = u' ');
String PadRight(const String& s, int totalWidth, char16_t paddingChar = u' ');

// Split at every occurrence of any of the separator units (none given: at white
// space) / of the separator string (null or empty: no split at all), as the
// runtime does.
std::vector<String> Split(const String& s, char16_t separator, StringSplitOptions options = StringSplitOptions::None);
std::vector<String> Split(const String& s, std::u16string_view separators,
                          StringSplitOptions options = StringSplitOptions::None);
std::vector<String> Split(const String& s, const String& separator,
                          StringSplitOptions options = StringSplitOptions::None);

// String.Join: null values join as empty; a null separator is empty.
String Join(const String& separator, const std::vector<String>& values);

// Ordinal replacement of every occurrence; an empty oldValue is an ArgumentException,
// a null newValue removes.
String Replace(const String& s, const String& oldValue, const String& newValue);
String Replace(const String& s, char16_t oldChar, char16_t newChar);

// `count` copies of a code unit (new string(c, count)).
String Repeat(char16_t c, int count);

} // namespace Engine
