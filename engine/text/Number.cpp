/*
 * Formats numbers as text from either a standard letter with an optional precision or a custom
 * picture such as "#,##0.00". FormatInteger and FormatFloat first let ParseStandard choose between
 * the two, then load the value into a NumberBuffer of decimal digits and a scale. RoundNumber cuts
 * that buffer to the wanted length before a writer lays it out, because the writers themselves do
 * not round. Rounding and scaling change the buffer in place, so a buffer serves one formatting
 * call. Plain integer G, D and X skip it and write their digits directly.
 */
#include "engine/text/Number.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/text/Utf16.h"

namespace Engine {

namespace {

// Invariant culture symbols.
constexpr const char* kNegativeSign = "-";
constexpr const char* kPositiveSign = "+";
constexpr const char* kDecimalSeparator = ".";
constexpr const char* kGroupSeparator = ",";
constexpr const char* kPercentSymbol = "%";
constexpr const char* kPerMilleSymbol = "\u2030";
constexpr const char* kCurrencySymbol = "\u00A4";
constexpr int kGroupSize = 3;

// Digits needed to read back any float / double; the general format shows at
// least this many before switching to an exponent.
constexpr int kFloatRoundTripDigits = 9;
constexpr int kDoubleRoundTripDigits = 17;
// Significant digits that custom formats start from.
constexpr int kFloatCustomDigits = 7;
constexpr int kDoubleCustomDigits = 15;

[[noreturn]] void BadFormat() { throw FormatException("Format specifier was invalid."); }

// value = 0.d1 d2 d3 ... x 10^scale; digits hold no leading or trailing zeros
// (empty for zero).
struct NumberBuffer {
    bool negative = false;
    // Lets zero keep a minus sign, and tells the percent format that the scale has already been
    // moved.
    bool isFloat = false;
    std::string digits;
    // 123.45 is stored as "12345" with scale 3, and 0.0012 as "12" with scale -2.
    int scale = 0;
};

// Restores the buffer's digit rule. Removing a leading zero must lower the scale, while a trailing
// zero carries no value: "00120" with scale 3 becomes "12" with scale 1, still 1.2.
void Trim(NumberBuffer& n) {
    std::size_t lead = 0;
    while (lead < n.digits.size() && n.digits[lead] == '0') ++lead;
    n.digits.erase(0, lead);
    n.scale -= static_cast<int>(lead);
    while (!n.digits.empty() && n.digits.back() == '0') n.digits.pop_back();
    // Zero has one form, no digits and scale 0, which the writers and CustomFormat test for.
    if (n.digits.empty()) n.scale = 0;
}

NumberBuffer FromInteger(uint64_t magnitude, bool negative) {
    NumberBuffer n;
    n.negative = negative;
    if (magnitude != 0) {
        n.digits = std::to_string(magnitude);
        // The scale is taken before trimming, so 1200 becomes "12" with scale 4.
        n.scale = static_cast<int>(n.digits.size());
        Trim(n);
    }
    return n;
}

// Reads the output of std::to_chars ("123.45" or "1.2345e+05") into a buffer.
NumberBuffer FromChars(std::string_view text, bool negative) {
    NumberBuffer n;
    n.negative = negative;
    n.isFloat = true;
    // Stays -1 when the text has no point; the point then belongs after the last digit.
    int pointAt = -1;
    int exponent = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '.') {
            pointAt = static_cast<int>(n.digits.size());
        } else if (c == 'e' || c == 'E') {
            // std::from_chars does not accept a leading plus sign, so it is stepped over; a minus
            // is left for it to read.
            std::from_chars(text.data() + i + 1 + (text[i + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
            break;
        } else {
            n.digits += c;
        }
    }
    if (pointAt < 0) pointAt = static_cast<int>(n.digits.size());
    // "1.2345e+05" has its point after one digit and exponent 5, so the scale is 6: 0.12345 x
    // 10^6.
    n.scale = pointAt + exponent;
    Trim(n);
    return n;
}

template <class F>
NumberBuffer Shortest(F value) {
    // Without a precision, std::to_chars writes the fewest digits that read back as the same value
    // of type F. Keeping float as float matters: 0.1f gives the single digit 1, but widened to
    // double it would need many more.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    return FromChars(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)), std::signbit(value));
}

NumberBuffer Significant(double value, int digits) {
    // A double's exact decimal expansion has at most 767 significant digits; more
    // would only be zeros, which the formatters supply.
    int precision = std::min(digits, 800) - 1;
    // The extra room holds the leading digit, the point and the exponent.
    std::vector<char> buf(static_cast<std::size_t>(precision) + 32);
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(value), std::chars_format::scientific, precision);
    return FromChars(std::string_view(buf.data(), static_cast<std::size_t>(r.ptr - buf.data())), std::signbit(value));
}

NumberBuffer Fixed(double value, int decimals) {
    // Every double's exact expansion ends within 1074 decimals; longer precisions
    // only add zeros, which the formatters supply.
    int precision = std::min(decimals, 1100);
    // The largest double has 309 digits before the point, which the extra 400 covers.
    std::vector<char> buf(static_cast<std::size_t>(precision) + 400);
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(value), std::chars_format::fixed, precision);
    return FromChars(std::string_view(buf.data(), static_cast<std::size_t>(r.ptr - buf.data())), std::signbit(value));
}

// Keeps `pos` digits; with halfUp, a dropped digit of 5 or more rounds up (the
// digits of floats for standard formats are already correctly rounded).
void RoundNumber(NumberBuffer& n, int pos, bool halfUp) {
    // pos may exceed the digit count, which keeps every digit, or be negative, which leaves i at 0
    // and yields zero without rounding up. With two decimals, 0.0006 has scale -3 and pos -1, so
    // it vanishes, while 0.006 has pos 0 and can still round up to 0.01.
    int i = 0;
    int size = static_cast<int>(n.digits.size());
    while (i < pos && i < size) ++i;
    if (i == pos && halfUp && i < size && n.digits[static_cast<std::size_t>(i)] >= '5') {
        while (i > 0 && n.digits[static_cast<std::size_t>(i) - 1] == '9') --i;
        if (i > 0) {
            ++n.digits[static_cast<std::size_t>(i) - 1];
        } else {
            // Every kept digit was a 9, or none was kept, so the carry creates a new leading
            // digit. Keeping two digits of 9.99 turns "999" with scale 1 into "1" with scale 2,
            // which is 10.
            ++n.scale;
            n.digits[0] = '1';
            i = 1;
        }
    } else {
        while (i > 0 && n.digits[static_cast<std::size_t>(i) - 1] == '0') --i;
    }
    n.digits.resize(static_cast<std::size_t>(i));
    // With no digits left, the value has become zero and takes zero's scale.
    if (i == 0) {
        if (!n.isFloat) n.negative = false;  // integers have no -0
        n.scale = 0;
    }
}

// minDigits pads but never cuts: value 5 with three digits and a plus sign gives E+005.
void FormatExponent(std::string& out, int value, char expChar, int minDigits, bool positiveSign) {
    out += expChar;
    if (value < 0) {
        out += kNegativeSign;
        value = -value;
    } else if (positiveSign) {
        out += kPositiveSign;
    }
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < minDigits) out.append(static_cast<std::size_t>(minDigits) - digits.size(), '0');
    out += digits;
}

// Expects digits already rounded to the requested decimals, since any surplus is simply not
// written. Missing digits on either side of the point are filled with zeros.
void FormatFixed(std::string& out, const NumberBuffer& n, int decimals, bool group) {
    std::size_t idx = 0;
    int digPos = n.scale;
    if (digPos > 0) {
        std::string whole;
        for (int i = 0; i < digPos; ++i) whole += idx < n.digits.size() ? n.digits[idx++] : '0';
        if (group) {
            for (std::size_t i = 0; i < whole.size(); ++i) {
                // A separator goes wherever a multiple of three digits remains: 1234567 gets one
                // with six left and one with three left, giving 1,234,567.
                if (i > 0 && (whole.size() - i) % kGroupSize == 0) out += kGroupSeparator;
                out += whole[i];
            }
        } else {
            out += whole;
        }
    } else {
        out += '0';
    }
    if (decimals > 0) {
        out += kDecimalSeparator;
        // A negative scale means zeros between the point and the first digit, capped by the
        // decimals asked for. 0.05 with three decimals writes one zero, the 5 and a filling zero:
        // 0.050.
        if (digPos < 0) {
            int zeros = std::min(-digPos, decimals);
            out.append(static_cast<std::size_t>(zeros), '0');
            decimals -= zeros;
        }
        for (; decimals > 0; --decimals) out += idx < n.digits.size() ? n.digits[idx++] : '0';
    }
}

void FormatScientific(std::string& out, const NumberBuffer& n, int nMaxDigits, char expChar) {
    std::size_t idx = 0;
    out += n.digits.empty() ? '0' : n.digits[idx++];
    // nMaxDigits includes the digit before the point, so 1 means no fraction and no point.
    if (nMaxDigits != 1) {
        out += kDecimalSeparator;
        for (int i = 1; i < nMaxDigits; ++i) out += idx < n.digits.size() ? n.digits[idx++] : '0';
    }
    // The buffer puts its point before the first digit and this layout puts it after, hence the
    // minus one: 1234.5 has scale 4 and shows E+003.
    FormatExponent(out, n.digits.empty() ? 0 : n.scale - 1, expChar, 3, true);
}

void FormatGeneral(std::string& out, const NumberBuffer& n, int nMaxDigits, char expChar) {
    int digPos = n.scale;
    bool scientific = false;
    // The exponent form starts below 0.0001: that value has scale -3 and is written out, while
    // 0.00001 has scale -4 and becomes 1E-05. At the large end, nMaxDigits is the limit on whole
    // digits.
    if (digPos > nMaxDigits || digPos < -3) {
        digPos = 1;
        scientific = true;
    }
    std::size_t idx = 0;
    if (digPos > 0) {
        for (; digPos > 0; --digPos) out += idx < n.digits.size() ? n.digits[idx++] : '0';
    } else {
        out += '0';
    }
    // digPos is 0 here after whole digits were written, so a point appears only if digits remain
    // or leading fraction zeros are due.
    if (idx < n.digits.size() || digPos < 0) {
        out += kDecimalSeparator;
        for (; digPos < 0; ++digPos) out += '0';
        while (idx < n.digits.size()) out += n.digits[idx++];
    }
    if (scientific) FormatExponent(out, n.scale - 1, expChar, 2, true);
}

// The standard formats other than D and X; `halfUp` is false when the digits
// were generated for this very format.
String NumberToString(NumberBuffer& n, char fmt, int precision, int nMaxDigits, bool halfUp) {
    std::string out;
    switch (fmt) {
        case 'C': case 'c': {
            if (precision < 0) precision = 2;
            // Adding the scale turns a count of decimals into a count of digits: 12.345 with two
            // decimals keeps 2 + 2 digits.
            RoundNumber(n, n.scale + precision, halfUp);
            if (n.negative) out += "(";
            out += kCurrencySymbol;
            FormatFixed(out, n, precision, true);
            if (n.negative) out += ")";
            break;
        }
        case 'F': case 'f': case 'N': case 'n': {
            if (precision < 0) precision = 2;
            RoundNumber(n, n.scale + precision, halfUp);
            if (n.negative) out += kNegativeSign;
            FormatFixed(out, n, precision, fmt == 'N' || fmt == 'n');
            break;
        }
        case 'E': case 'e': {
            if (precision < 0) precision = 6;
            RoundNumber(n, precision + 1, halfUp);
            if (n.negative) out += kNegativeSign;
            FormatScientific(out, n, precision + 1, fmt);
            break;
        }
        case 'P': case 'p': {
            if (precision < 0) precision = 2;
            // A percentage is the value times 100, so integer 50 shows as 5,000.00 %. FormatFloat
            // has already shifted floats, and doing it again would multiply them twice.
            if (!n.isFloat && !n.digits.empty()) n.scale += 2;
            RoundNumber(n, n.scale + precision, halfUp);
            if (n.negative) out += kNegativeSign;
            FormatFixed(out, n, precision, true);
            out += " ";
            out += kPercentSymbol;
            break;
        }
        case 'G': case 'g': case 'R': case 'r': {
            RoundNumber(n, nMaxDigits, halfUp);
            if (n.negative) out += kNegativeSign;
            FormatGeneral(out, n, nMaxDigits, (fmt == 'G' || fmt == 'R') ? 'E' : 'e');
            break;
        }
        default:
            BadFormat();
    }
    return String(std::move(out));
}

// Splits a format into a standard letter and precision; false for a custom format.
bool ParseStandard(std::string_view format, char& letter, int& precision) {
    // A precision of -1 means none was given, which differs from an explicit 0. "N2" yields N and
    // 2; "0.00" and "N2x" are custom. An unknown single letter still counts as standard and is
    // rejected later by the formatters.
    precision = -1;
    if (format.empty()) {
        letter = 'G';
        return true;
    }
    char c = format[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    std::size_t i = 1;
    if (i < format.size() && format[i] >= '0' && format[i] <= '9') {
        int value = 0;
        for (; i < format.size() && format[i] >= '0' && format[i] <= '9'; ++i) {
            // The check precedes the multiplication, so the largest accepted precision is
            // 999,999,999, which fits an int.
            if (value >= 100'000'000) BadFormat();
            value = value * 10 + (format[i] - '0');
        }
        precision = value;
    }
    if (i != format.size()) return false;
    letter = c;
    return true;
}

// --- custom formats ---

int FindSection(const std::u32string& format, int section) {
    // Sections are separated by semicolons: 0 is the default, 1 is for negative values and 2 for
    // zero. Returns the offset where the section starts, or 0 when it is absent or empty. In
    // "0;(0)", section 1 starts at offset 2 and section 2 falls back to 0.
    if (section == 0) return 0;
    std::size_t src = 0;
    while (src < format.size()) {
        char32_t ch = format[src++];
        switch (ch) {
            case U'\'': case U'"':
                // Semicolons inside quotes or after a backslash are literal text and must not end
                // a section.
                while (src < format.size() && format[src++] != ch) {}
                break;
            case U'\\':
                if (src < format.size()) ++src;
                break;
            case U';':
                if (--section != 0) break;
                if (src < format.size() && format[src] != U';') return static_cast<int>(src);
                return 0;
            default:
                break;
        }
    }
    return 0;
}

String CustomFormat(NumberBuffer& n, const std::u32string& format) {
    // Reading past the end gives a null character, which lets the scans look ahead without bounds
    // checks; a null inside the format ends it too.
    auto at = [&](std::size_t i) -> char32_t { return i < format.size() ? format[i] : U'\0'; };
    int section = FindSection(format, n.digits.empty() ? 2 : n.negative ? 1 : 0);
    int digitCount, decimalPos, firstDigit, lastDigit, thousandPos, thousandCount, scaleAdjust;
    bool scientific, thousandSeps;
    std::size_t src;
    // The first pass over the section measures placeholders, scaling and grouping, since the
    // writing pass needs these totals before its first digit. It repeats once at most, when
    // rounding leaves zero and zero has another section.
    while (true) {
        digitCount = 0;
        decimalPos = -1;
        firstDigit = 0x7FFFFFFF;
        lastDigit = 0;
        scientific = false;
        thousandPos = -1;
        thousandCount = 0;
        thousandSeps = false;
        scaleAdjust = 0;
        src = static_cast<std::size_t>(section);
        char32_t ch;
        while ((ch = at(src++)) != U'\0' && ch != U';') {
            switch (ch) {
                case U'#':
                    ++digitCount;
                    break;
                case U'0':
                    // firstDigit is the index of the first '0' placeholder and lastDigit is one
                    // past the last; digits between them are mandatory.
                    if (firstDigit == 0x7FFFFFFF) firstDigit = digitCount;
                    ++digitCount;
                    lastDigit = digitCount;
                    break;
                case U'.':
                    if (decimalPos < 0) decimalPos = digitCount;
                    break;
                case U',':
                    // Commas count only after a digit placeholder and before the point.
                    if (digitCount > 0 && decimalPos < 0) {
                        if (thousandPos >= 0) {
                            // Adjacent commas add up as possible scaling. A comma after further
                            // placeholders shows that the earlier one stood between digits, which
                            // means grouping.
                            if (thousandPos == digitCount) {
                                ++thousandCount;
                                break;
                            }
                            thousandSeps = true;
                        }
                        thousandPos = digitCount;
                        thousandCount = 1;
                    }
                    break;
                case U'%':
                    scaleAdjust += 2;
                    break;
                case U'\u2030':
                    scaleAdjust += 3;
                    break;
                case U'\'': case U'"':
                    while (at(src) != U'\0' && at(src++) != ch) {}
                    break;
                case U'\\':
                    if (at(src) != U'\0') ++src;
                    break;
                case U'E': case U'e':
                    // E is an exponent only when a zero follows, directly or after a sign;
                    // otherwise it is literal text.
                    if (at(src) == U'0' || ((at(src) == U'+' || at(src) == U'-') && at(src + 1) == U'0')) {
                        while (at(++src) == U'0') {}
                        scientific = true;
                    }
                    break;
                default:
                    break;
            }
        }
        if (decimalPos < 0) decimalPos = digitCount;
        if (thousandPos >= 0) {
            // Commas right before the point divide by 1000 each: "0,," lowers the scale of 1234567
            // from 7 to 1 and prints 1. Commas elsewhere, as in "#,##0", turn on grouping.
            if (thousandPos == decimalPos) {
                scaleAdjust -= thousandCount * 3;
            } else {
                thousandSeps = true;
            }
        }
        if (!n.digits.empty()) {
            n.scale += scaleAdjust;
            // An exponent picture keeps one digit per placeholder. Otherwise the whole digits plus
            // the decimal placeholders are kept: 12.345 under "0.0" keeps 2 + 2 - 1 = 3 digits.
            int pos = scientific ? digitCount : n.scale + digitCount - decimalPos;
            RoundNumber(n, pos, true);
            // The value rounded away to zero, so the zero section takes over: 0.001 under
            // "0.00;-0.00;nil" prints nil.
            if (n.digits.empty()) {
                int zeroSection = FindSection(format, 2);
                if (zeroSection != section) {
                    section = zeroSection;
                    continue;
                }
            }
        } else {
            if (!n.isFloat) n.negative = false;
            n.scale = 0;
        }
        break;
    }

    // Both bounds become distances from the point. For "#00.0#", firstDigit is 2, meaning two
    // mandatory whole digits, and lastDigit is -1, meaning one mandatory decimal.
    firstDigit = firstDigit < decimalPos ? decimalPos - firstDigit : 0;
    lastDigit = lastDigit > decimalPos ? decimalPos - lastDigit : 0;
    int digPos, adjust;
    if (scientific) {
        digPos = decimalPos;
        adjust = 0;
    } else {
        // digPos counts down to 0 at the point and goes negative after it. adjust is the surplus
        // or lack of whole digits against placeholders: 1234 under "0.0" gives 3, and 5 under
        // "000" gives -2.
        digPos = n.scale > decimalPos ? n.scale : decimalPos;
        adjust = n.scale - decimalPos;
    }
    src = static_cast<std::size_t>(section);

    // Positions (counted from the decimal point) after which a group separator goes.
    std::vector<int> separatorPositions;
    if (thousandSeps) {
        // A negative adjust is removed so that placeholders without a digit do not count, except
        // mandatory zeros, which firstDigit brings back.
        int totalDigits = digPos + (adjust < 0 ? adjust : 0);
        int numDigits = firstDigit > totalDigits ? firstDigit : totalDigits;
        for (int total = kGroupSize; numDigits > total; total += kGroupSize) separatorPositions.push_back(total);
    }
    // Digits are written from the left, so the separator farthest from the point is used first.
    // For 1234567 the positions are 3 and 6, and the one at 6 follows the digit at position 7.
    int separatorIndex = static_cast<int>(separatorPositions.size()) - 1;
    auto maybeSeparator = [&](std::string& out) {
        if (thousandSeps && digPos > 1 && separatorIndex >= 0 &&
            digPos == separatorPositions[static_cast<std::size_t>(separatorIndex)] + 1) {
            out += kGroupSeparator;
            --separatorIndex;
        }
    };

    std::string out;
    // A separate negative section supplies its own sign. For scale 0 the sign waits until the end,
    // so that "#" on a negative zero stays empty instead of showing a bare minus.
    if (n.negative && section == 0 && n.scale != 0) out += kNegativeSign;
    bool decimalWritten = false;
    std::size_t cur = 0;
    auto nextDigit = [&]() -> char { return cur < n.digits.size() ? n.digits[cur] : '\0'; };
    char32_t ch;
    while ((ch = at(src++)) != U'\0' && ch != U';') {
        // Surplus whole digits go out before the first placeholder or point, so literal text ahead
        // of it stays in front of the number.
        if (adjust > 0 && (ch == U'#' || ch == U'0' || ch == U'.')) {
            while (adjust > 0) {
                out += nextDigit() != '\0' ? n.digits[cur++] : '0';
                maybeSeparator(out);
                --digPos;
                --adjust;
            }
        }
        switch (ch) {
            case U'#': case U'0': {
                char c;
                // This placeholder lies left of the number's first digit, so it prints a zero if
                // mandatory and nothing otherwise.
                if (adjust < 0) {
                    ++adjust;
                    c = digPos <= firstDigit ? '0' : '\0';
                } else {
                    // After the digits run out, zeros continue just to the last '0' placeholder: 2
                    // under "0.0#" prints 2.0.
                    c = nextDigit() != '\0' ? n.digits[cur++] : digPos > lastDigit ? '0' : '\0';
                }
                if (c != '\0') {
                    out += c;
                    maybeSeparator(out);
                }
                --digPos;
                break;
            }
            case U'.':
                if (digPos != 0 || decimalWritten) break;  // repeated points are not echoed
                // The point needs a mandatory decimal or a remaining digit after it: "0.##" prints
                // 5 as 5 and 5.25 as 5.25.
                if (lastDigit < 0 || (decimalPos < digitCount && nextDigit() != '\0')) {
                    out += kDecimalSeparator;
                    decimalWritten = true;
                }
                break;
            case U'\u2030':
                out += kPerMilleSymbol;
                break;
            case U'%':
                out += kPercentSymbol;
                break;
            case U',':
                break;
            case U'\'': case U'"':
                while (at(src) != U'\0' && at(src) != ch) AppendUtf8(out, at(src++));
                if (at(src) != U'\0') ++src;
                break;
            case U'\\':
                if (at(src) != U'\0') AppendUtf8(out, at(src++));
                break;
            case U'E': case U'e': {
                bool positiveSign = false;
                int minDigits = 0;
                if (scientific) {
                    if (at(src) == U'0') {
                        ++minDigits;
                    } else if (at(src) == U'+' && at(src + 1) == U'0') {
                        positiveSign = true;
                    } else if (at(src) == U'-' && at(src + 1) == U'0') {
                    } else {
                        AppendUtf8(out, ch);
                        break;
                    }
                    while (at(++src) == U'0') ++minDigits;
                    if (minDigits > 10) minDigits = 10;
                    // The mantissa shows decimalPos whole digits, so the exponent gives up that
                    // many: 1234 under "0.00E+00" has 4 - 1 = 3 and prints 1.23E+03.
                    int exp = n.digits.empty() ? 0 : n.scale - decimalPos;
                    FormatExponent(out, exp, static_cast<char>(ch), minDigits, positiveSign);
                    // One exponent is written per number; a later E falls into the literal branch.
                    scientific = false;
                } else {
                    AppendUtf8(out, ch);
                    // The sign and zeros are consumed here so that the main loop does not take the
                    // zeros for digit placeholders.
                    if (at(src) == U'+' || at(src) == U'-') AppendUtf8(out, at(src++));
                    while (at(src) == U'0') AppendUtf8(out, at(src++));
                }
                break;
            }
            default:
                AppendUtf8(out, ch);
                break;
        }
    }
    if (n.negative && section == 0 && n.scale == 0 && !out.empty()) out.insert(0, kNegativeSign);
    return String(std::move(out));
}

template <class F>
String FormatFloat(F value, const String& format) {
    // NaN and infinity have no digits for a buffer, so they are answered before the format is even
    // parsed.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    constexpr bool single = std::is_same_v<F, float>;
    const int roundTrip = single ? kFloatRoundTripDigits : kDoubleRoundTripDigits;
    char fmt;
    int precision;
    if (!ParseStandard(format.view(), fmt, precision)) {
        // The digit limit hides binary noise: the double sum 0.1 + 0.2 reduces to the digit 3 and
        // prints as 0.3 under "0.0##".
        NumberBuffer n = Significant(value, single ? kFloatCustomDigits : kDoubleCustomDigits);
        return CustomFormat(n, ToCodePoints(format.view()));
    }
    NumberBuffer n;
    int nMaxDigits = 0;
    switch (fmt) {
        case 'R': case 'r':
            precision = -1;
            [[fallthrough]];
        case 'G': case 'g':
            if (precision <= 0) {
                n = Shortest(value);
                // The round-trip minimum keeps short values out of exponent form: the double 1e16
                // has one digit but scale 17, so it is written in full, while 1e17 becomes 1E+17.
                nMaxDigits = std::max(static_cast<int>(n.digits.size()), roundTrip);
            } else {
                n = Significant(value, precision);
                nMaxDigits = precision;
            }
            break;
        case 'E': case 'e':
            // The precision counts decimals, and one more digit stands before the point.
            n = Significant(value, (precision < 0 ? 6 : precision) + 1);
            break;
        case 'F': case 'f': case 'N': case 'n': case 'C': case 'c':
            n = Fixed(value, precision < 0 ? 2 : precision);
            break;
        case 'P': case 'p':
            // Two extra decimals are generated because the shift by 100 turns them into shown
            // digits. 0.1236 with P1 is fixed to 0.124 and shown as 12.4 %.
            n = Fixed(value, (precision < 0 ? 2 : precision) + 2);
            if (!n.digits.empty()) n.scale += 2;
            break;
        default:
            BadFormat();
    }
    return NumberToString(n, fmt, precision, nMaxDigits, false);
}

} // namespace

namespace detail {

// The sign travels apart from the magnitude, and twosComplement with byteWidth serves only X. G
// without a positive precision returns early; with one, it is rounded through the buffer.
String FormatInteger(uint64_t magnitude, bool negative, uint64_t twosComplement, int byteWidth, const String& format) {
    char fmt;
    int precision;
    if (!ParseStandard(format.view(), fmt, precision)) {
        NumberBuffer n = FromInteger(magnitude, negative);
        return CustomFormat(n, ToCodePoints(format.view()));
    }
    switch (fmt) {
        case 'G': case 'g':
            if (precision <= 0) {
                std::string out = negative ? kNegativeSign : "";
                out += std::to_string(magnitude);
                return String(std::move(out));
            }
            break;
        case 'D': case 'd': {
            std::string digits = std::to_string(magnitude);
            std::string out = negative ? kNegativeSign : "";
            // The precision counts digits without the sign: -42 with D5 gives -00042.
            if (precision > static_cast<int>(digits.size())) out.append(static_cast<std::size_t>(precision) - digits.size(), '0');
            out += digits;
            return String(std::move(out));
        }
        case 'X': case 'x': {
            // The mask drops sign-extension bits above the type's width, so a two-byte -1 prints
            // FFFF. Eight bytes bypass it because shifting a 64-bit value by 64 is undefined.
            uint64_t bits = byteWidth >= 8 ? twosComplement : twosComplement & ((uint64_t(1) << (byteWidth * 8)) - 1);
            const char* alphabet = fmt == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
            std::string digits;
            // Testing after the first digit makes zero print 0 rather than nothing.
            do {
                digits.insert(digits.begin(), alphabet[bits & 0xF]);
                bits >>= 4;
            } while (bits != 0);
            if (precision > static_cast<int>(digits.size())) digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
            return String(std::move(digits));
        }
        case 'R': case 'r':
            BadFormat();
        default:
            break;
    }
    NumberBuffer n = FromInteger(magnitude, negative);
    // These digits are exact and not yet rounded, so half-up rounding is on. The precision doubles
    // as the digit limit, which G uses: 12345678 with G5 becomes 1.2346E+07.
    return NumberToString(n, fmt, precision, precision, true);
}

} // namespace detail

String ToString(float value, const String& format) { return FormatFloat(value, format); }
String ToString(double value, const String& format) { return FormatFloat(value, format); }
String ToString(bool value) { return value ? "True" : "False"; }
String ToString(char16_t value) { return FromUtf16(std::u16string_view(&value, 1)); }

} // namespace Engine
