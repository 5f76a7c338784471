/*
 * Gives strings stored as UTF-8 the indexing, searching, comparing, trimming and splitting of a
 * UTF-16 string. The methods that take or return positions convert the text to UTF-16 units, check
 * the arguments against the unit count, work on the units and convert back, so positions count
 * units, not bytes or characters. Families of overloads meet in one helper each: trims in
 * TrimUnits, splits in FinishSplit, and linguistic comparison in CompareCulture, which ranks
 * strings by keys from MakeKey. No state is kept, so every call pays for its own conversion.
 */
#include "engine/text/Text.h"

#include <algorithm>

#include "engine/core/Exceptions.h"
#include "engine/text/Char.h"
#include "engine/text/Utf16.h"

namespace Engine {

namespace {

// Used for the string a method works on: null there is a NullReferenceException, as for an
// instance call on null, while a null argument goes through Arg and names its parameter.
std::u16string U16(const String& s) {
    if (s.IsNull()) throw NullReferenceException();
    return ToUtf16(s.view());
}

std::u16string Arg(const String& value, const char* name) {
    if (value.IsNull()) throw ArgumentNullException(String("Value cannot be null. (Parameter '") + name + "')");
    return ToUtf16(value.view());
}

[[noreturn]] void OutOfRange(const char* name, const char* why) {
    throw ArgumentOutOfRangeException(String(why) + " (Parameter '" + name + "')");
}

// Searches and Equals look only at this flag, so for them the culture comparisons act like the
// ordinal ones. Compare is the one that also asks IsOrdinal.
bool IgnoresCase(StringComparison c) {
    return c == StringComparison::CurrentCultureIgnoreCase || c == StringComparison::InvariantCultureIgnoreCase ||
           c == StringComparison::OrdinalIgnoreCase;
}

bool IsOrdinal(StringComparison c) {
    return c == StringComparison::Ordinal || c == StringComparison::OrdinalIgnoreCase;
}

// Upper-case form of each unit, for ordinal-ignore-case comparison (surrogates unchanged).
std::u16string Fold(std::u16string units) {
    // One unit always becomes one unit, so a position found in folded text is valid in the
    // original. Because surrogates are skipped, letters above U+FFFF match only in the same case.
    for (auto& u : units) {
        if (!Char::IsSurrogate(u)) u = static_cast<char16_t>(Char::ToUpperInvariant(u));
    }
    return units;
}

// Maps a whole string's code points through a case mapping, keeping lone surrogates.
String MapCase(const String& s, char32_t (*map)(char32_t)) {
    if (s.IsNull()) throw NullReferenceException();
    // Works on code points where Fold works on units, so a surrogate pair reaches the map as one
    // character.
    std::string out;
    // Only a first guess at the size, since a mapped character may take a different number of
    // bytes.
    out.reserve(s.size());
    for (char32_t cp : ToCodePoints(s.view())) AppendUtf8(out, map(cp));
    return String(std::move(out));
}

int Sign(int v) { return (v > 0) - (v < 0); }

// --- culture-style collation (see Compare in Text.h) ---

// Base letters of U+00C0..U+017F ('.' keeps the character itself).
constexpr std::string_view kLatinBase =
    "AAAAAAACEEEEIIII" "DNOOOOO.OUUUUY.s" "aaaaaaaceeeeiiii" "dnooooo.ouuuuy.y"  // U+00C0..U+00FF
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi..JjKk.LlLlLlLlLlNnNnNnnNnOoOoOoOoRrRrRrSsSsSsSsTtTtTt"
    "UuUuUuUuUuUuWwYyYZzZzZzs";  // U+0100..U+017F

// Three parallel lists with one entry for each character that isn't ignored: what it is, its
// accented form, and its case.
struct CollationKey {
    std::vector<uint32_t> primary, secondary, tertiary;
};

// Characters that leave no entry in the key, so culture comparison finds "co-op" with a soft
// hyphen (U+00AD) equal to "coop". Tab, line feed, carriage return and U+0085 are kept and sort as
// white space.
bool IsIgnorable(char32_t c) {
    return c == 0xAD || (c >= 0x200B && c <= 0x200D) || c == 0xFEFF || (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') ||
           (c >= 0x7F && c < 0xA0 && c != 0x85);
}

// Builds the three levels for each character. "É" (U+00C9) has base "E", so its primary weight is
// that of "e", its secondary is 0xE9 for the accent and its tertiary is 1 for upper case; a plain
// "e" has the same primary and zeros in the other two.
CollationKey MakeKey(const String& s) {
    CollationKey key;
    for (char32_t c : ToCodePoints(s.view())) {
        if (IsIgnorable(c)) continue;
        char32_t base = c;
        // The bounds test must come before the table lookup, which has entries for U+00C0 to
        // U+017F only.
        if (c >= 0xC0 && c <= 0x17F && kLatinBase[c - 0xC0] != '.') base = static_cast<unsigned char>(kLatinBase[c - 0xC0]);
        char32_t lowerBase = Char::ToLowerInvariant(base);
        char32_t lower = Char::ToLowerInvariant(c);
        bool unit = c <= 0xFFFF;
        // Groups rank white space (1) before punctuation and symbols (2), then digits (3), then
        // letters (4). Everything above U+FFFF counts as a letter.
        uint32_t group;
        uint32_t weight = lowerBase;
        if (unit && Char::IsWhiteSpace(static_cast<char16_t>(c))) {
            group = 1;
        } else if (unit && Char::IsDigit(static_cast<char16_t>(c))) {
            // Digits of every script sort by their value.
            group = 3;
            char16_t u = static_cast<char16_t>(c);
            // Walks down to the first digit of the run and takes the distance as the value,
            // relying on runs that start at zero. "7" (U+0037) stops at U+0030 and the
            // Arabic-Indic seven (U+0667) at U+0660, so both weigh 7.
            for (char16_t zero = u; zero > 0; --zero) {
                if (!Char::IsDigit(static_cast<char16_t>(zero - 1))) {
                    weight = u - zero;
                    break;
                }
            }
        } else if ((unit && Char::IsLetter(static_cast<char16_t>(c))) || c > 0xFFFF) {
            group = 4;
        } else {
            group = 2;
        }
        // A code point needs at most 21 bits, so the group in the top byte never collides with the
        // weight and always decides first: "a" becomes 0x04000061.
        key.primary.push_back((group << 24) | weight);
        // Zero for a character without an accent, which puts "e" before "é" when the primary level
        // ties.
        key.secondary.push_back(lower == lowerBase ? 0 : lower);
        key.tertiary.push_back(lower != c ? 1 : 0);  // lower case first
    }
    return key;
}

int CompareCulture(const String& a, const String& b, bool ignoreCase) {
    CollationKey ka = MakeKey(a), kb = MakeKey(b);
    auto cmp = [](const std::vector<uint32_t>& x, const std::vector<uint32_t>& y) {
        return std::lexicographical_compare_three_way(x.begin(), x.end(), y.begin(), y.end());
    };
    // Each level is compared over the whole string before the next one is consulted. "résumé"
    // therefore sorts before "resumf" on letters alone, and after "resume" only because the
    // accents break the tie. At equal entries the shorter list comes first.
    if (auto c = cmp(ka.primary, kb.primary); c != 0) return c < 0 ? -1 : 1;
    if (auto c = cmp(ka.secondary, kb.secondary); c != 0) return c < 0 ? -1 : 1;
    // Without the case level "a" and "A" are equal; with it "a" comes first.
    if (!ignoreCase) {
        if (auto c = cmp(ka.tertiary, kb.tertiary); c != 0) return c < 0 ? -1 : 1;
    }
    return 0;
}

// An empty needle is found at the starting position itself, even at the very end of the text.
int FindUnits(std::u16string_view hay, std::u16string_view needle, std::size_t from) {
    auto pos = hay.find(needle, from);
    return pos == std::u16string_view::npos ? -1 : static_cast<int>(pos);
}

// The set is consulted only when white is false. Trimming goes unit by unit, and the b < e and e >
// b tests keep the two ends from crossing when everything is trimmed away.
std::u16string TrimUnits(std::u16string_view units, bool start, bool end, std::u16string_view set, bool white) {
    auto trimmed = [&](char16_t u) { return white ? Char::IsWhiteSpace(u) : set.find(u) != std::u16string_view::npos; };
    std::size_t b = 0, e = units.size();
    if (start) {
        while (b < e && trimmed(units[b])) ++b;
    }
    if (end) {
        while (e > b && trimmed(units[e - 1])) --e;
    }
    return std::u16string(units.substr(b, e - b));
}

std::vector<String> FinishSplit(std::vector<std::u16string> parts, StringSplitOptions options) {
    // The options are bit flags: 1 drops empty parts and 2 trims each part, and both may be set.
    bool removeEmpty = (static_cast<int>(options) & 1) != 0;
    bool trim = (static_cast<int>(options) & 2) != 0;
    std::vector<String> out;
    out.reserve(parts.size());
    for (auto& p : parts) {
        // Trimming has to come before the empty test. With both flags "a, ,b" gives "a" and "b";
        // with flag 1 alone the middle part is a space and stays.
        if (trim) p = TrimUnits(p, true, true, {}, true);
        if (removeEmpty && p.empty()) continue;
        out.push_back(FromUtf16(p));
    }
    return out;
}

} // namespace

// Converts the whole text for a single unit, so a loop over indices repeats that work at each
// step.
char16_t CharAt(const String& s, int index) {
    std::u16string units = U16(s);
    if (index < 0 || index >= static_cast<int>(units.size())) throw IndexOutOfRangeException();
    return units[static_cast<std::size_t>(index)];
}

String Substring(const String& s, int startIndex) {
    std::u16string units = U16(s);
    if (startIndex < 0) OutOfRange("startIndex", "StartIndex cannot be less than zero.");
    // A start equal to the length is allowed and gives an empty string.
    if (startIndex > static_cast<int>(units.size())) OutOfRange("startIndex", "startIndex cannot be larger than length of string.");
    return FromUtf16(std::u16string_view(units).substr(static_cast<std::size_t>(startIndex)));
}

String Substring(const String& s, int startIndex, int length) {
    std::u16string units = U16(s);
    int size = static_cast<int>(units.size());
    if (startIndex < 0) OutOfRange("startIndex", "StartIndex cannot be less than zero.");
    if (startIndex > size) OutOfRange("startIndex", "startIndex cannot be larger than length of string.");
    if (length < 0) OutOfRange("length", "Length cannot be less than zero.");
    // Written as a subtraction because startIndex + length could overflow an int. With size 5,
    // start 3 and length 3 it compares 3 with 2 and throws; a length beyond the size makes the
    // right side negative and throws too.
    if (startIndex > size - length) OutOfRange("length", "Index and length must refer to a location within the string.");
    return FromUtf16(std::u16string_view(units).substr(static_cast<std::size_t>(startIndex), static_cast<std::size_t>(length)));
}

String Reverse(const String& s) {
    std::u16string units = U16(s);
    std::reverse(units.begin(), units.end());
    return FromUtf16(units);
}

String Remove(const String& s, int startIndex) {
    std::u16string units = U16(s);
    if (startIndex < 0) OutOfRange("startIndex", "StartIndex cannot be less than zero.");
    // Unlike Substring, a start equal to the length is refused, except for 0 on an empty string.
    if (startIndex >= static_cast<int>(units.size()) && !(startIndex == 0 && units.empty()))
        OutOfRange("startIndex", "startIndex must be less than length of string.");
    return FromUtf16(std::u16string_view(units).substr(0, static_cast<std::size_t>(startIndex)));
}

String Remove(const String& s, int startIndex, int count) {
    std::u16string units = U16(s);
    int size = static_cast<int>(units.size());
    if (startIndex < 0) OutOfRange("startIndex", "StartIndex cannot be less than zero.");
    if (count < 0) OutOfRange("count", "Count cannot be less than zero.");
    // Also covers a start beyond the end: size - startIndex is then negative, and even a count of
    // 0 exceeds it.
    if (count > size - startIndex) OutOfRange("count", "Index and count must refer to a location within the string.");
    units.erase(static_cast<std::size_t>(startIndex), static_cast<std::size_t>(count));
    return FromUtf16(units);
}

String Insert(const String& s, int startIndex, const String& value) {
    std::u16string units = U16(s);
    std::u16string add = Arg(value, "value");
    // A start equal to the length is valid and appends.
    if (startIndex < 0 || startIndex > static_cast<int>(units.size()))
        OutOfRange("startIndex", "Index was out of range. Must be non-negative and less than or equal to the size of the collection.");
    units.insert(static_cast<std::size_t>(startIndex), add);
    return FromUtf16(units);
}

int IndexOf(const String& s, char16_t value, int startIndex) {
    std::u16string units = U16(s);
    if (startIndex < 0 || startIndex > static_cast<int>(units.size()))
        OutOfRange("startIndex", "Index was out of range. Must be non-negative and less than or equal to the size of the collection.");
    auto pos = units.find(value, static_cast<std::size_t>(startIndex));
    return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int IndexOf(const String& s, const String& value, StringComparison comparison) {
    return IndexOf(s, value, 0, comparison);
}

int IndexOf(const String& s, const String& value, int startIndex, StringComparison comparison) {
    std::u16string units = U16(s);
    std::u16string needle = Arg(value, "value");
    if (startIndex < 0 || startIndex > static_cast<int>(units.size()))
        OutOfRange("startIndex", "Index was out of range. Must be non-negative and less than or equal to the size of the collection.");
    // Both sides are folded before the search, and the answer needs no mapping back because
    // folding keeps the positions.
    if (IgnoresCase(comparison)) return FindUnits(Fold(units), Fold(needle), static_cast<std::size_t>(startIndex));
    return FindUnits(units, needle, static_cast<std::size_t>(startIndex));
}

int IndexOfAny(const String& s, std::u16string_view anyOf, int startIndex) {
    std::u16string units = U16(s);
    if (startIndex < 0 || startIndex > static_cast<int>(units.size()))
        OutOfRange("startIndex", "Index was out of range. Must be non-negative and less than or equal to the size of the collection.");
    // Finds the first unit that belongs to the set; an empty set matches nothing and gives -1.
    auto pos = units.find_first_of(anyOf, static_cast<std::size_t>(startIndex));
    return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int LastIndexOf(const String& s, char16_t value) {
    std::u16string units = U16(s);
    auto pos = units.rfind(value);
    return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int LastIndexOf(const String& s, const String& value, StringComparison comparison) {
    std::u16string units = U16(s);
    std::u16string needle = Arg(value, "value");
    if (IgnoresCase(comparison)) {
        units = Fold(units);
        needle = Fold(needle);
    }
    // The runtime answers Length - 1 (not Length) for an empty value in a non-empty string.
    if (needle.empty()) return units.empty() ? 0 : static_cast<int>(units.size()) - 1;
    auto pos = units.rfind(needle);
    return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

bool Contains(const String& s, const String& value, StringComparison comparison) {
    // An empty value is always contained, since the search finds it at 0.
    return IndexOf(s, value, 0, comparison) >= 0;
}

bool Contains(const String& s, char16_t value) { return IndexOf(s, value, 0) >= 0; }

bool StartsWith(const String& s, const String& value, StringComparison comparison) {
    std::u16string units = U16(s);
    std::u16string prefix = Arg(value, "value");
    if (prefix.size() > units.size()) return false;
    std::u16string head = units.substr(0, prefix.size());
    return IgnoresCase(comparison) ? Fold(head) == Fold(prefix) : head == prefix;
}

bool EndsWith(const String& s, const String& value, StringComparison comparison) {
    std::u16string units = U16(s);
    std::u16string suffix = Arg(value, "value");
    // Must precede the subtraction below, which is unsigned and would wrap for a suffix longer
    // than the text.
    if (suffix.size() > units.size()) return false;
    std::u16string tail = units.substr(units.size() - suffix.size());
    return IgnoresCase(comparison) ? Fold(tail) == Fold(suffix) : tail == suffix;
}

bool StartsWith(const String& s, char16_t value) {
    std::u16string units = U16(s);
    return !units.empty() && units.front() == value;
}

bool EndsWith(const String& s, char16_t value) {
    std::u16string units = U16(s);
    return !units.empty() && units.back() == value;
}

String ToUpperInvariant(const String& s) { return MapCase(s, &Char::ToUpperInvariant); }
String ToLowerInvariant(const String& s) { return MapCase(s, &Char::ToLowerInvariant); }
String ToUpper(const String& s) { return ToUpperInvariant(s); }
String ToLower(const String& s) { return ToLowerInvariant(s); }

bool Equals(const String& a, const String& b, StringComparison comparison) {
    // Null equals only null, and nothing is thrown, unlike in the methods that start with U16.
    if (a.IsNull() || b.IsNull()) return a.IsNull() && b.IsNull();
    // Exact equality needs no conversion, so the stored bytes are compared. A culture comparison
    // ends here too, so strings that Compare ranks as 0 may still be unequal.
    if (!IgnoresCase(comparison)) return a.str() == b.str();
    return Fold(ToUtf16(a.view())) == Fold(ToUtf16(b.view()));
}

int CompareOrdinal(const String& a, const String& b) {
    // Null sorts before every string, the empty one included, and two nulls are equal.
    if (a.IsNull() || b.IsNull()) return a.IsNull() ? (b.IsNull() ? 0 : -1) : 1;
    std::u16string x = ToUtf16(a.view()), y = ToUtf16(b.view());
    // Compares units rather than stored bytes because the orders differ: U+10000 starts with the
    // unit 0xD800 and sorts before U+FF5E, while in UTF-8 it would come after.
    return Sign(x.compare(y));
}

int Compare(const String& a, const String& b, StringComparison comparison) {
    if (a.IsNull() || b.IsNull()) return a.IsNull() ? (b.IsNull() ? 0 : -1) : 1;
    if (IsOrdinal(comparison)) {
        if (comparison == StringComparison::Ordinal) return CompareOrdinal(a, b);
        return Sign(Fold(ToUtf16(a.view())).compare(Fold(ToUtf16(b.view()))));
    }
    return CompareCulture(a, b, IgnoresCase(comparison));
}

int Compare(const String& a, const String& b, bool ignoreCase) {
    // This overload is linguistic in both cases; ordinal order has to be asked for by name.
    return Compare(a, b, ignoreCase ? StringComparison::CurrentCultureIgnoreCase : StringComparison::CurrentCulture);
}

bool IsNullOrWhiteSpace(const String& s) {
    if (s.IsNull()) return true;
    for (char16_t u : ToUtf16(s.view())) {
        if (!Char::IsWhiteSpace(u)) return false;
    }
    // Reached for empty text as well, where the loop never runs.
    return true;
}

String Trim(const String& s) { return FromUtf16(TrimUnits(U16(s), true, true, {}, true)); }
String TrimStart(const String& s) { return FromUtf16(TrimUnits(U16(s), true, false, {}, true)); }
String TrimEnd(const String& s) { return FromUtf16(TrimUnits(U16(s), false, true, {}, true)); }
// An empty set trims white space, as the runtime's params form does.
String Trim(const String& s, std::u16string_view set) { return FromUtf16(TrimUnits(U16(s), true, true, set, set.empty())); }
String TrimStart(const String& s, std::u16string_view set) { return FromUtf16(TrimUnits(U16(s), true, false, set, set.empty())); }
String TrimEnd(const String& s, std::u16string_view set) { return FromUtf16(TrimUnits(U16(s), false, true, set, set.empty())); }

String PadLeft(const String& s, int totalWidth, char16_t paddingChar) {
    std::u16string units = U16(s);
    if (totalWidth < 0) OutOfRange("totalWidth", "Non-negative number required.");
    // Returns text that is already wide enough as it is, and also keeps the unsigned subtraction
    // below from wrapping. "42" padded to 5 gets 3 padding units.
    if (static_cast<int>(units.size()) >= totalWidth) return s;
    return FromUtf16(std::u16string(static_cast<std::size_t>(totalWidth) - units.size(), paddingChar) + units);
}

String PadRight(const String& s, int totalWidth, char16_t paddingChar) {
    std::u16string units = U16(s);
    if (totalWidth < 0) OutOfRange("totalWidth", "Non-negative number required.");
    if (static_cast<int>(units.size()) >= totalWidth) return s;
    return FromUtf16(units + std::u16string(static_cast<std::size_t>(totalWidth) - units.size(), paddingChar));
}

std::vector<String> Split(const String& s, char16_t separator, StringSplitOptions options) {
    // The view points at the parameter, which lives until the call returns. Its length of 1 means
    // the white-space rule for empty sets never applies here.
    return Split(s, std::u16string_view(&separator, 1), options);
}

std::vector<String> Split(const String& s, std::u16string_view separators, StringSplitOptions options) {
    std::u16string units = U16(s);
    std::vector<std::u16string> parts;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < units.size(); ++i) {
        bool sep = separators.empty() ? Char::IsWhiteSpace(units[i]) : separators.find(units[i]) != std::u16string_view::npos;
        if (sep) {
            parts.push_back(units.substr(begin, i - begin));
            begin = i + 1;
        }
    }
    // The tail is added even when empty, so n separators give n + 1 parts before the options
    // apply: "a,,b," splits into "a", "", "b" and "", and empty text gives one empty part.
    parts.push_back(units.substr(begin));
    return FinishSplit(std::move(parts), options);
}

std::vector<String> Split(const String& s, const String& separator, StringSplitOptions options) {
    std::u16string units = U16(s);
    // No separator text: nothing to split at (unlike the char forms, which then split at white space).
    if (String::IsNullOrEmpty(separator)) return FinishSplit({units}, options);
    std::u16string sep = ToUtf16(separator.view());
    std::vector<std::u16string> parts;
    std::size_t begin = 0;
    // Matches are taken from the left and don't overlap: "aaa" split at "aa" gives an empty part
    // and "a".
    for (auto pos = units.find(sep); pos != std::u16string::npos; pos = units.find(sep, begin)) {
        parts.push_back(units.substr(begin, pos - begin));
        begin = pos + sep.size();
    }
    parts.push_back(units.substr(begin));
    return FinishSplit(std::move(parts), options);
}

String Join(const String& separator, const std::vector<String>& values) {
    // Joins the stored text directly, as no positions are involved. An empty list gives an empty
    // string, and a single value gets no separator.
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) out += separator.str();
        out += values[i].str();
    }
    return String(std::move(out));
}

String Replace(const String& s, const String& oldValue, const String& newValue) {
    std::u16string units = U16(s);
    std::u16string from = Arg(oldValue, "oldValue");
    // An empty pattern would match at begin without moving it forward, and the loop below would
    // never end.
    if (from.empty()) throw ArgumentException("String cannot be of zero length. (Parameter 'oldValue')");
    std::u16string to = ToUtf16(newValue.view());
    std::u16string out;
    std::size_t begin = 0;
    // Searches the original and writes to a separate string, so inserted text is never matched
    // again: replacing "a" with "aa" ends, and "aa" with "b" turns "aaa" into "ba".
    for (auto pos = units.find(from); pos != std::u16string::npos; pos = units.find(from, begin)) {
        out.append(units, begin, pos - begin);
        out += to;
        begin = pos + from.size();
    }
    out.append(units, begin, std::u16string::npos);
    return FromUtf16(out);
}

String Replace(const String& s, char16_t oldChar, char16_t newChar) {
    std::u16string units = U16(s);
    std::replace(units.begin(), units.end(), oldChar, newChar);
    return FromUtf16(units);
}

String Repeat(char16_t c, int count) {
    // Has to come before the cast, which would turn a negative count into a huge length.
    if (count < 0) OutOfRange("count", "Non-negative number required.");
    return FromUtf16(std::u16string(static_cast<std::size_t>(count), c));
}

} // namespace Engine
