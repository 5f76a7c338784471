/*
 * Turns text into integers, floating-point numbers and booleans through one private reader for
 * each kind. The number readers hand back a Status beside the value; Parse turns a bad status into
 * an exception, while TryParse turns it into false and a zero result. Both integer widths share
 * ParseInteger and differ only in the bounds they pass, and both float widths share the ParseFloat
 * template. Null text is caught before any reader looks at the characters, and nothing is kept
 * between calls.
 */
#include "engine/text/Parse.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "engine/core/Exceptions.h"
#include "engine/text/Text.h"

namespace Engine {

namespace {

// Only ParseInteger yields Overflow; ParseFloat answers a number beyond the range with infinity or
// zero and still reports Ok.
enum class Status { Ok, Format, Overflow };

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// White space, then NULs, up to the end.
bool OnlyTrailing(std::string_view s, std::size_t i) {
    while (i < s.size() && IsWhite(s[i])) ++i;
    while (i < s.size() && s[i] == '\0') ++i;
    // The order counts: "12", a space and a NUL pass, but a space after the NUL is left over and
    // makes the text bad.
    return i == s.size();
}

Status ParseInteger(std::string_view s, int64_t min, int64_t max, int64_t& result) {
    result = 0;
    std::size_t i = 0;
    while (i < s.size() && IsWhite(s[i])) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    std::size_t firstDigit = i;
    uint64_t magnitude = 0;
    bool overflow = false;
    // The negative side reaches one further than the positive. Adding 1 to min before negating it
    // keeps the sum inside int64_t: for Int32 this gives 2147483647 + 1 = 2147483648.
    const uint64_t limit = negative ? static_cast<uint64_t>(-(min + 1)) + 1 : static_cast<uint64_t>(max);
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        unsigned digit = static_cast<unsigned>(s[i] - '0');
        // Tests magnitude * 10 + digit > limit without computing a product that could wrap. For
        // "2147483648" as Int32 the last step compares 214748364 with (2147483647 - 8) / 10 =
        // 214748363, so it overflows; with a minus sign the limit is one higher, the quotient is
        // 214748364 and the digit fits.
        if (overflow || magnitude > (limit - digit) / 10) {
            overflow = true;  // keep reading: bad text after the digits is a format error first
            continue;
        }
        magnitude = magnitude * 10 + digit;
    }
    if (i == firstDigit || !OnlyTrailing(s, i)) return Status::Format;
    if (overflow) return Status::Overflow;
    // Negating in unsigned arithmetic lets the magnitude of the smallest Int64, which has no
    // positive int64_t form, come out right.
    result = negative ? static_cast<int64_t>(uint64_t(0) - magnitude) : static_cast<int64_t>(magnitude);
    return Status::Ok;
}

bool MatchesIgnoreCase(std::string_view text, std::string_view word) {
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char a = text[i], b = word[i];
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a + 32);
        if (b >= 'A' && b <= 'Z') b = static_cast<char>(b + 32);
        if (a != b) return false;
    }
    return true;
}

// Accepts a sign before any of the words, though NaN ignores it. On failure the result is left
// alone, so the zero that ParseFloat stored first survives.
template <class F>
bool ParseSymbol(std::string_view s, F& result) {
    std::size_t b = 0, e = s.size();
    while (b < e && (IsWhite(s[b]) || s[b] == '\0')) ++b;
    while (e > b && (IsWhite(s[e - 1]) || s[e - 1] == '\0')) --e;
    std::string_view t = s.substr(b, e - b);
    bool negative = false;
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
        negative = t[0] == '-';
        t.remove_prefix(1);
    }
    if (MatchesIgnoreCase(t, "infinity") || t == "\u221E") {
        result = negative ? -std::numeric_limits<F>::infinity() : std::numeric_limits<F>::infinity();
        return true;
    }
    if (MatchesIgnoreCase(t, "nan")) {
        result = std::numeric_limits<F>::quiet_NaN();
        return true;
    }
    return false;
}

template <class F>
Status ParseFloat(std::string_view s, F& result) {
    // Set before any exit, so a failed TryParse leaves zero behind.
    result = 0;
    std::size_t i = 0;
    while (i < s.size() && IsWhite(s[i])) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    // from_chars knows neither group separators nor a leading plus, so the number is rebuilt here:
    // "+1,234.5E2" becomes "1234.5e2".
    std::string clean;  // digits, point and exponent without separators
    int digits = 0;
    // Stays -1 until the point is met, which is how the loop refuses a second point and any comma
    // in the fraction.
    int wholeDigits = -1;  // significant digits before the point
    bool seenNonZero = false;
    int significantWhole = 0;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (c >= '0' && c <= '9') {
            clean += c;
            ++digits;
            if (c != '0') seenNonZero = true;
            // Leading zeros don't count: "0012.5" gives 2. The count is needed only to tell too
            // large from too small further down.
            if (seenNonZero && wholeDigits < 0) ++significantWhole;
        } else if (c == ',' && digits > 0 && wholeDigits < 0) {
            // Group sizes are not checked, so "1,2,34" reads as 1234.
            continue;
        } else if (c == '.' && wholeDigits < 0) {
            wholeDigits = digits;
            clean += c;
        } else {
            break;
        }
    }
    if (digits == 0) return ParseSymbol(s, result) ? Status::Ok : Status::Format;
    long long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        bool expNegative = false;
        if (j < s.size() && (s[j] == '-' || s[j] == '+')) expNegative = s[j++] == '-';
        if (j < s.size() && s[j] >= '0' && s[j] <= '9') {
            for (; j < s.size() && s[j] >= '0' && s[j] <= '9'; ++j) {
                // Stops growing past a billion so that a long exponent cannot overflow, while the
                // loop still consumes its remaining digits.
                if (exponent < 1'000'000'000) exponent = exponent * 10 + (s[j] - '0');
            }
            if (expNegative) exponent = -exponent;
            // Moves on only when the exponent has digits; in "5e" the "e" stays unread and fails
            // the trailing check.
            i = j;
        }
    }
    if (!OnlyTrailing(s, i)) return ParseSymbol(s, result) ? Status::Ok : Status::Format;
    clean += 'e';
    clean += std::to_string(exponent);
    F value{};
    auto r = std::from_chars(clean.data(), clean.data() + clean.size(), value, std::chars_format::general);
    // from_chars gives the same error for both ends of the range, so the side is worked out from
    // the decimal position: "1e400" has 1 + 400 > 0 and becomes infinity, "1e-400" has 1 - 400 and
    // becomes zero.
    if (r.ec == std::errc::result_out_of_range) {
        // Beyond the range: infinity when the magnitude is large, zero when small.
        bool large = seenNonZero && (significantWhole > 0 ? significantWhole + exponent > 0 : exponent > 0);
        value = large ? std::numeric_limits<F>::infinity() : F(0);
    } else if (r.ec != std::errc()) {
        return Status::Format;
    }
    // The sign is applied last, so "-0" and a negative number too small for the type both give
    // negative zero.
    result = negative ? -value : value;
    return Status::Ok;
}

// Call it only with a failed status, since whatever isn't Overflow is thrown as a format error.
[[noreturn]] void ThrowFor(Status status, const char* typeName) {
    if (status == Status::Overflow)
        throw OverflowException(String("Value was either too large or too small for an ") + typeName + ".");
    throw FormatException(String("The input string was not in a correct format."));
}

void RequireText(const String& s) {
    if (s.IsNull()) throw ArgumentNullException("Value cannot be null. (Parameter 's')");
}

} // namespace

int32_t Int32::Parse(const String& s) {
    RequireText(s);
    int64_t value;
    Status status = ParseInteger(s.view(), MinValue, MaxValue, value);
    if (status != Status::Ok) ThrowFor(status, "Int32");
    // Cannot lose bits, because the bounds passed to ParseInteger are those of Int32.
    return static_cast<int32_t>(value);
}

bool Int32::TryParse(const String& s, int32_t& result) {
    int64_t value = 0;
    bool ok = !s.IsNull() && ParseInteger(s.view(), MinValue, MaxValue, value) == Status::Ok;
    result = ok ? static_cast<int32_t>(value) : 0;
    return ok;
}

int64_t Int64::Parse(const String& s) {
    RequireText(s);
    int64_t value;
    Status status = ParseInteger(s.view(), MinValue, MaxValue, value);
    if (status != Status::Ok) ThrowFor(status, "Int64");
    return value;
}

bool Int64::TryParse(const String& s, int64_t& result) {
    int64_t value = 0;
    bool ok = !s.IsNull() && ParseInteger(s.view(), MinValue, MaxValue, value) == Status::Ok;
    result = ok ? value : 0;
    return ok;
}

float Single::Parse(const String& s) {
    RequireText(s);
    float value;
    if (ParseFloat(s.view(), value) != Status::Ok) ThrowFor(Status::Format, "Single");
    return value;
}

bool Single::TryParse(const String& s, float& result) {
    result = 0;
    return !s.IsNull() && ParseFloat(s.view(), result) == Status::Ok;
}

double Double::Parse(const String& s) {
    RequireText(s);
    double value;
    if (ParseFloat(s.view(), value) != Status::Ok) ThrowFor(Status::Format, "Double");
    return value;
}

bool Double::TryParse(const String& s, double& result) {
    result = 0;
    return !s.IsNull() && ParseFloat(s.view(), result) == Status::Ok;
}

namespace {
bool ParseBool(const String& s, bool& result) {
    result = false;
    if (s.IsNull()) return false;
    String t = Trim(s);
    // NULs are trimmed too, then white space again inside them.
    std::string_view v = t.view();
    while (!v.empty() && v.front() == '\0') v.remove_prefix(1);
    while (!v.empty() && v.back() == '\0') v.remove_suffix(1);
    // The second trim catches white space that the NULs were shielding, as in a space, a NUL, a
    // space and then "True".
    t = Trim(String(v));
    if (Equals(t, "True", StringComparison::OrdinalIgnoreCase)) {
        result = true;
        return true;
    }
    // Here the return value means "recognized": "False" returns true with the result left false,
    // other text returns false.
    return Equals(t, "False", StringComparison::OrdinalIgnoreCase);
}
} // namespace

bool Boolean::Parse(const String& s) {
    RequireText(s);
    bool value;
    if (!ParseBool(s, value)) throw FormatException(String("String '") + s + "' was not recognized as a valid Boolean.");
    return value;
}

bool Boolean::TryParse(const String& s, bool& result) { return ParseBool(s, result); }

} // namespace Engine
