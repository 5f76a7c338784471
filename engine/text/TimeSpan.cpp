/*
 * Builds spans from whole components or fractional unit counts, does range-checked arithmetic on
 * them and renders them as text. The factories and constructors reduce their input to one signed
 * 64-bit tick count and throw when it does not fit. For output, ToString picks a renderer from the
 * format's length and letter. Each renderer splits the ticks into a sign, whole days and ticks
 * within the day, then gets its fields from those by division. The renderers build UTF-8 text that
 * is wrapped in a String at the end.
 */
#include "engine/text/TimeSpan.h"

#include <cmath>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/text/OverflowException.h"
#include "engine/text/Utf16.h"

namespace Engine {

namespace {

// A second is 10,000,000 ticks, so a fraction of a second takes at most seven decimal digits.
constexpr int kFractionDigits = 7;

[[noreturn]] void BadFormat() { throw FormatException("Input string was not in a correct format."); }

// The cast drops any part of a tick, rounding toward zero: 1.5 with 10,000,000 ticks per unit
// gives 15,000,000.
TimeSpan FromUnits(double value, double ticksPerUnit) {
    if (std::isnan(value)) throw ArgumentException("TimeSpan does not accept floating point Not-a-Number values.");
    double ticks = value * ticksPerUnit;
    if (ticks > 9223372036854775807.0 || ticks < -9223372036854775808.0 || std::isnan(ticks))
        throw OverflowException("TimeSpan overflowed because the duration is too long.");
    // As a double, 9223372036854775807.0 rounds up to 2^63, so a product of exactly 2^63 passes
    // the check above. Casting it to int64_t would be undefined, hence the clamp.
    if (ticks >= 9223372036854775807.0) return TimeSpan::MaxValue;
    return TimeSpan(static_cast<int64_t>(ticks));
}

// The width is a minimum and nothing is cut off: 5 at width 2 gives "05", 123 at width 2 gives
// "123".
void AppendPadded(std::string& out, uint64_t value, int digits) {
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) < digits) out.append(static_cast<std::size_t>(digits) - text.size(), '0');
    out += text;
}

struct Parts {
    bool negative;
    uint64_t days;
    uint64_t time;  // ticks within the day
};

Parts Split(int64_t ticks) {
    // The negation is done in unsigned arithmetic because the most negative tick count has no
    // positive int64_t counterpart; here it becomes 2^63.
    uint64_t magnitude = ticks < 0 ? uint64_t(0) - static_cast<uint64_t>(ticks) : static_cast<uint64_t>(ticks);
    return {ticks < 0, magnitude / TimeSpan::TicksPerDay, magnitude % TimeSpan::TicksPerDay};
}

uint64_t Pow10(int n) {
    uint64_t v = 1;
    while (n-- > 0) v *= 10;
    return v;
}

// A span of 1.5 seconds gives "00:00:01.5000000"; the day part and the fraction are each left out
// when zero.
std::string Constant(int64_t ticks) {  // "c"
    Parts p = Split(ticks);
    std::string out = p.negative ? "-" : "";
    if (p.days != 0) {
        out += std::to_string(p.days);
        out += '.';
    }
    AppendPadded(out, p.time / TimeSpan::TicksPerHour, 2);
    out += ':';
    // The division counts minutes since the start of the day, so the remainder by 60 is needed to
    // leave the minute within the hour.
    AppendPadded(out, p.time / TimeSpan::TicksPerMinute % 60, 2);
    out += ':';
    AppendPadded(out, p.time / TimeSpan::TicksPerSecond % 60, 2);
    if (uint64_t fraction = p.time % TimeSpan::TicksPerSecond; fraction != 0) {
        out += '.';
        AppendPadded(out, fraction, kFractionDigits);
    }
    return out;
}

// For 1.5 seconds the short form gives "0:00:01.5" and the full form "0:00:00:01.5000000".
std::string General(int64_t ticks, bool full) {  // "g" and "G"
    Parts p = Split(ticks);
    std::string out = p.negative ? "-" : "";
    if (full || p.days != 0) {
        out += std::to_string(p.days);
        out += ':';
    }
    AppendPadded(out, p.time / TimeSpan::TicksPerHour, full ? 2 : 1);
    out += ':';
    AppendPadded(out, p.time / TimeSpan::TicksPerMinute % 60, 2);
    out += ':';
    AppendPadded(out, p.time / TimeSpan::TicksPerSecond % 60, 2);
    uint64_t fraction = p.time % TimeSpan::TicksPerSecond;
    if (full) {
        out += '.';
        AppendPadded(out, fraction, kFractionDigits);
    } else if (fraction != 0) {
        std::string digits;
        // Padding must come before the zeros are stripped: 500,000 ticks is 0.05 seconds, padded
        // to "0500000" and cut to "05". Without the padding it would read as "5".
        AppendPadded(digits, fraction, kFractionDigits);
        while (!digits.empty() && digits.back() == '0') digits.pop_back();
        out += '.';
        out += digits;
    }
    return out;
}

// Each pass handles one format item and sets len to the number of code points it used, which moves
// i to the next item.
std::string Custom(int64_t ticks, const std::u32string& format) {
    Parts p = Split(ticks);
    std::string out;
    std::size_t i = 0;
    auto repeat = [&](char32_t ch) {
        std::size_t n = 1;
        while (i + n < format.size() && format[i + n] == ch) ++n;
        return static_cast<int>(n);
    };
    while (i < format.size()) {
        char32_t ch = format[i];
        int len = 1;
        switch (ch) {
            case U'h':
                len = repeat(ch);
                if (len > 2) BadFormat();
                AppendPadded(out, p.time / TimeSpan::TicksPerHour, len);
                break;
            case U'm':
                len = repeat(ch);
                if (len > 2) BadFormat();
                AppendPadded(out, p.time / TimeSpan::TicksPerMinute % 60, len);
                break;
            case U's':
                len = repeat(ch);
                if (len > 2) BadFormat();
                AppendPadded(out, p.time / TimeSpan::TicksPerSecond % 60, len);
                break;
            case U'f':
                len = repeat(ch);
                if (len > kFractionDigits) BadFormat();
                // Dividing keeps the leading digits and truncates: "ff" on a fraction of 1,234,567
                // ticks divides by 100,000 and writes "12".
                AppendPadded(out, p.time % TimeSpan::TicksPerSecond / Pow10(kFractionDigits - len), len);
                break;
            case U'F': {
                len = repeat(ch);
                if (len > kFractionDigits) BadFormat();
                uint64_t value = p.time % TimeSpan::TicksPerSecond / Pow10(kFractionDigits - len);
                int digits = len;
                // The width shrinks along with the value so that leading zeros survive: "FFF" on
                // 0.05 seconds starts as 50 at width 3 and ends as 5 at width 2, written "05". A
                // zero fraction shrinks to width 0 and writes nothing.
                while (digits > 0 && value % 10 == 0) {
                    value /= 10;
                    --digits;
                }
                if (digits > 0) AppendPadded(out, value, digits);
                break;
            }
            case U'd':
                len = repeat(ch);
                // The longest span has 10,675,199 days, which is eight digits.
                if (len > 8) BadFormat();
                AppendPadded(out, p.days, len);
                break;
            case U'\'': case U'"': {
                // The search is for the same quote character, so the other kind can stand inside
                // as plain text. The length covers both quotes.
                std::size_t close = format.find(ch, i + 1);
                if (close == std::u32string::npos) BadFormat();
                for (std::size_t k = i + 1; k < close; ++k) AppendUtf8(out, format[k]);
                len = static_cast<int>(close - i + 1);
                break;
            }
            case U'%':
                // "%c" formats c as a lone specifier.
                if (i + 1 >= format.size() || format[i + 1] == U'%') BadFormat();
                // ToString takes a one-character format as a standard form, so a lone custom
                // specifier such as h has to be written "%h". Since a second percent sign is
                // rejected above, the recursion goes one level deep.
                out += Custom(ticks, format.substr(i + 1, 1));
                len = 2;
                break;
            case U'\\':
                if (i + 1 >= format.size()) BadFormat();
                AppendUtf8(out, format[i + 1]);
                len = 2;
                break;
            default:
                BadFormat();
        }
        i += static_cast<std::size_t>(len);
    }
    return out;
}

} // namespace

TimeSpan::TimeSpan(int hours, int minutes, int seconds) : TimeSpan(0, hours, minutes, seconds, 0) {}

TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds) {
    // The sum is made in 128 bits so that no mix of int arguments can overflow before the range
    // check. Only the total is checked, so components may exceed their usual range or differ in
    // sign: 1 hour and -30 minutes make 30 minutes.
    __int128 ms = (static_cast<__int128>(days) * 3600 * 24 + static_cast<__int128>(hours) * 3600 +
                   static_cast<__int128>(minutes) * 60 + seconds) * 1000 + milliseconds;
    __int128 ticks = ms * TicksPerMillisecond;
    if (ticks > MaxValue.ticks_ || ticks < MinValue.ticks_)
        throw ArgumentOutOfRangeException("The TimeSpan could not be parsed because at least one of the numeric components is out of range or contains too many digits.");
    ticks_ = static_cast<int64_t>(ticks);
}

TimeSpan TimeSpan::FromDays(double value) { return FromUnits(value, static_cast<double>(TicksPerDay)); }
TimeSpan TimeSpan::FromHours(double value) { return FromUnits(value, static_cast<double>(TicksPerHour)); }
TimeSpan TimeSpan::FromMinutes(double value) { return FromUnits(value, static_cast<double>(TicksPerMinute)); }
TimeSpan TimeSpan::FromSeconds(double value) { return FromUnits(value, static_cast<double>(TicksPerSecond)); }
TimeSpan TimeSpan::FromMilliseconds(double value) { return FromUnits(value, static_cast<double>(TicksPerMillisecond)); }

double TimeSpan::TotalMilliseconds() const { return static_cast<double>(ticks_) / TicksPerMillisecond; }

TimeSpan TimeSpan::Add(TimeSpan other) const {
    int64_t result;
    // Signed overflow is undefined in C++, so the builtin reports it instead of the result being
    // tested afterwards.
    if (__builtin_add_overflow(ticks_, other.ticks_, &result))
        throw OverflowException("TimeSpan overflowed because the duration is too long.");
    return TimeSpan(result);
}

TimeSpan TimeSpan::Subtract(TimeSpan other) const {
    int64_t result;
    if (__builtin_sub_overflow(ticks_, other.ticks_, &result))
        throw OverflowException("TimeSpan overflowed because the duration is too long.");
    return TimeSpan(result);
}

TimeSpan TimeSpan::Negate() const {
    // The negative range reaches one tick further than the positive one, so this is the one value
    // that cannot be negated.
    if (ticks_ == MinValue.ticks_) throw OverflowException("Negating the minimum value of a twos complement number is invalid.");
    return TimeSpan(-ticks_);
}

TimeSpan TimeSpan::Duration() const {
    if (ticks_ == MinValue.ticks_) throw OverflowException("The duration cannot be returned for TimeSpan.MinValue because the absolute value of TimeSpan.MinValue exceeds the value of TimeSpan.MaxValue.");
    return TimeSpan(ticks_ < 0 ? -ticks_ : ticks_);
}

String TimeSpan::ToString() const { return String(Constant(ticks_)); }

String TimeSpan::ToString(const String& format) const {
    std::string_view f = format.view();
    if (f.empty()) return ToString();
    // The size is in UTF-8 bytes, so a single non-ASCII character skips this switch and is
    // rejected by Custom.
    if (f.size() == 1) {
        switch (f[0]) {
            case 'c': case 't': case 'T': return String(Constant(ticks_));
            case 'g': return String(General(ticks_, false));
            case 'G': return String(General(ticks_, true));
            default: BadFormat();
        }
    }
    // Decoding to code points lets Custom treat a multi-byte literal character as one item.
    return String(Custom(ticks_, ToCodePoints(f)));
}

} // namespace Engine
