#include "engine/io/DateTime.h"

#include <time.h>

#include <cmath>
#include <optional>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/text/Utf16.h"

namespace Engine {

namespace {

constexpr int kDaysPer400Years = 146097;
constexpr int kDaysPer100Years = 36524;
constexpr int kDaysPer4Years = 1461;
constexpr int kCumulative[2][13] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366},
};
const char* const kMonthNames[] = {"January", "February", "March", "April", "May", "June", "July",
                                   "August", "September", "October", "November", "December"};
const char* const kMonthAbbreviations[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kDayAbbreviations[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

[[noreturn]] void BadFormat() { throw FormatException("Input string was not in a correct format."); }

int64_t DaysToYear(int year) {
    int64_t y = year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400;
}

struct DateParts {
    int year, month, day, dayOfYear;
};

DateParts SplitDate(int64_t ticks) {
    int n = static_cast<int>(ticks / TimeSpan::TicksPerDay);
    int y400 = n / kDaysPer400Years;
    n -= y400 * kDaysPer400Years;
    int y100 = n / kDaysPer100Years;
    if (y100 == 4) y100 = 3;
    n -= y100 * kDaysPer100Years;
    int y4 = n / kDaysPer4Years;
    n -= y4 * kDaysPer4Years;
    int y1 = n / 365;
    if (y1 == 4) y1 = 3;
    n -= y1 * 365;
    DateParts parts{};
    parts.year = y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1;
    parts.dayOfYear = n + 1;
    const int* days = kCumulative[DateTime::IsLeapYear(parts.year) ? 1 : 0];
    int m = 1;
    while (n >= days[m]) ++m;
    parts.month = m;
    parts.day = n - days[m - 1] + 1;
    return parts;
}

std::optional<int64_t> DateToTicks(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
    const int* days = kCumulative[DateTime::IsLeapYear(year) ? 1 : 0];
    if (day < 1 || day > days[month] - days[month - 1]) return std::nullopt;
    return (DaysToYear(year) + days[month - 1] + day - 1) * TimeSpan::TicksPerDay;
}

std::optional<int64_t> TimeToTicks(int hour, int minute, int second) {
    if (hour < 0 || hour >= 24 || minute < 0 || minute >= 60 || second < 0 || second >= 60) return std::nullopt;
    return (static_cast<int64_t>(hour) * 3600 + minute * 60 + second) * TimeSpan::TicksPerSecond;
}

int64_t UnixSecondsOf(int64_t ticks) {
    int64_t t = ticks - DateTime::UnixEpochTicks;
    return t >= 0 ? t / TimeSpan::TicksPerSecond : -((-t + TimeSpan::TicksPerSecond - 1) / TimeSpan::TicksPerSecond);
}

// The offset that applies to a local time (found through the instant it names).
TimeSpan OffsetOfLocal(int64_t localTicks) {
    int64_t local = UnixSecondsOf(localTicks);
    int64_t guess = local - DateTime::LocalUtcOffset(local).Ticks() / TimeSpan::TicksPerSecond;
    return DateTime::LocalUtcOffset(local - DateTime::LocalUtcOffset(guess).Ticks() / TimeSpan::TicksPerSecond);
}

TimeSpan OffsetFor(const DateTime& value) {
    return value.Kind() == DateTimeKind::Utc ? TimeSpan() : OffsetOfLocal(value.Ticks());
}

// The custom pattern of a one-letter standard format.
std::string StandardPattern(char c) {
    switch (c) {
        case 'd': return "MM/dd/yyyy";
        case 'D': return "dddd, dd MMMM yyyy";
        case 'f': return "dddd, dd MMMM yyyy HH:mm";
        case 'F': return "dddd, dd MMMM yyyy HH:mm:ss";
        case 'g': return "MM/dd/yyyy HH:mm";
        case 'G': return "MM/dd/yyyy HH:mm:ss";
        case 'm': case 'M': return "MMMM dd";
        case 'o': case 'O': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
        case 'r': case 'R': return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
        case 's': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
        case 't': return "HH:mm";
        case 'T': return "HH:mm:ss";
        case 'u': return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
        case 'y': case 'Y': return "yyyy MMMM";
        default: BadFormat();
    }
}

void AppendDigits(std::string& out, int64_t value, int minDigits) {
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) < minDigits) out.append(static_cast<std::size_t>(minDigits) - text.size(), '0');
    out += text;
}

void AppendOffset(std::string& out, TimeSpan offset, int tokenLength) {
    int64_t minutes = offset.Ticks() / TimeSpan::TicksPerMinute;
    out += minutes < 0 ? '-' : '+';
    if (minutes < 0) minutes = -minutes;
    AppendDigits(out, minutes / 60, tokenLength == 1 ? 1 : 2);
    if (tokenLength >= 3) {
        out += ':';
        AppendDigits(out, minutes % 60, 2);
    }
}

int RepeatCount(const std::u32string& f, std::size_t i) {
    std::size_t n = 1;
    while (i + n < f.size() && f[i + n] == f[i]) ++n;
    return static_cast<int>(n);
}

std::string FormatCustom(const DateTime& value, const std::u32string& f) {
    std::string out;
    DateParts date = SplitDate(value.Ticks());
    int64_t fraction = value.Ticks() % TimeSpan::TicksPerSecond;
    std::size_t i = 0;
    while (i < f.size()) {
        char32_t ch = f[i];
        int len = RepeatCount(f, i);
        switch (ch) {
            case U'd':
                if (len <= 2) {
                    AppendDigits(out, date.day, len);
                } else {
                    out += (len == 3 ? kDayAbbreviations : kDayNames)[static_cast<int>(value.DayOfWeek())];
                }
                break;
            case U'M':
                if (len <= 2) {
                    AppendDigits(out, date.month, len);
                } else {
                    out += (len == 3 ? kMonthAbbreviations : kMonthNames)[date.month - 1];
                }
                break;
            case U'y':
                if (len <= 2) {
                    AppendDigits(out, date.year % 100, len);
                } else {
                    AppendDigits(out, date.year, len);
                }
                break;
            case U'h':
                AppendDigits(out, (value.Hour() + 11) % 12 + 1, std::min(len, 2));
                break;
            case U'H':
                AppendDigits(out, value.Hour(), std::min(len, 2));
                break;
            case U'm':
                AppendDigits(out, value.Minute(), std::min(len, 2));
                break;
            case U's':
                AppendDigits(out, value.Second(), std::min(len, 2));
                break;
            case U'f': case U'F': {
                if (len > 7) BadFormat();
                int64_t digits = fraction;
                for (int k = len; k < 7; ++k) digits /= 10;
                if (ch == U'f') {
                    AppendDigits(out, digits, len);
                } else {
                    int keep = len;
                    while (keep > 0 && digits % 10 == 0) {
                        digits /= 10;
                        --keep;
                    }
                    if (keep > 0) {
                        AppendDigits(out, digits, keep);
                    } else if (!out.empty() && out.back() == '.') {
                        out.pop_back();  // no fraction: no point either
                    }
                }
                break;
            }
            case U't': {
                const char* designator = value.Hour() < 12 ? "AM" : "PM";
                out += len == 1 ? std::string(1, designator[0]) : std::string(designator);
                break;
            }
            case U'g':
                out += "A.D.";
                break;
            case U'K':
                len = 1;
                if (value.Kind() == DateTimeKind::Utc) {
                    out += 'Z';
                } else if (value.Kind() == DateTimeKind::Local) {
                    AppendOffset(out, OffsetFor(value), 3);
                }
                break;
            case U'z':
                AppendOffset(out, OffsetFor(value), std::min(len, 3));
                break;
            case U':':
                len = 1;
                out += ':';
                break;
            case U'/':
                len = 1;
                out += '/';
                break;
            case U'\'': case U'"': {
                std::size_t close = f.find(ch, i + 1);
                if (close == std::u32string::npos) BadFormat();
                for (std::size_t k = i + 1; k < close; ++k) AppendUtf8(out, f[k]);
                len = static_cast<int>(close - i + 1);
                break;
            }
            case U'%':
                if (i + 1 >= f.size() || f[i + 1] == U'%') BadFormat();
                out += FormatCustom(value, f.substr(i + 1, 1));
                len = 2;
                break;
            case U'\\':
                if (i + 1 >= f.size()) BadFormat();
                AppendUtf8(out, f[i + 1]);
                len = 2;
                break;
            default:
                AppendUtf8(out, ch);
                len = 1;
                break;
        }
        i += static_cast<std::size_t>(len);
    }
    return out;
}

// --- exact parsing ---

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}
    bool AtEnd() const { return pos_ == text_.size(); }
    // Between min and max digits (greedy).
    bool Digits(int min, int max, int& value) {
        value = 0;
        int n = 0;
        while (n < max && pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
            value = value * 10 + (text_[pos_++] - '0');
            ++n;
        }
        return n >= min;
    }
    bool Literal(std::string_view s) {
        if (text_.substr(pos_, s.size()) != s) return false;
        pos_ += s.size();
        return true;
    }
    // One of the names, ignoring ASCII case; returns its index.
    bool Name(const char* const* names, int count, int& index) {
        int best = -1;
        std::size_t bestLength = 0;
        for (int k = 0; k < count; ++k) {
            std::string_view name = names[k];
            if (name.size() <= bestLength || text_.size() - pos_ < name.size()) continue;
            bool match = true;
            for (std::size_t c = 0; c < name.size() && match; ++c) {
                char a = text_[pos_ + c], b = name[c];
                match = (a | 0x20) == (b | 0x20);
            }
            if (match) {
                best = k;
                bestLength = name.size();
            }
        }
        if (best < 0) return false;
        index = best;
        pos_ += bestLength;
        return true;
    }
    bool Char(char c) { return pos_ < text_.size() && text_[pos_] == c ? (++pos_, true) : false; }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

bool ParseCustom(std::string_view text, const std::u32string& f, DateTime& result) {
    Reader r(text);
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int64_t fraction = 0;
    int pm = -1;
    bool hour12 = false;
    std::optional<int64_t> offsetMinutes;
    bool utc = false;
    std::size_t i = 0;
    while (i < f.size()) {
        char32_t ch = f[i];
        int len = RepeatCount(f, i);
        std::size_t lone = 0;  // "%c": c alone, two format characters used
        if (ch == U'%') {
            if (i + 1 >= f.size() || f[i + 1] == U'%' || f[i + 1] == U'\'' || f[i + 1] == U'"') BadFormat();
            ch = f[++i];
            len = 1;
            lone = 1;
        }
        int v = 0;
        switch (ch) {
            case U'd':
                if (len <= 2) {
                    if (!r.Digits(len, 2, day)) return false;
                } else if (!r.Name(len == 3 ? kDayAbbreviations : kDayNames, 7, v)) {
                    return false;
                }
                break;
            case U'M':
                if (len <= 2) {
                    if (!r.Digits(len, 2, month)) return false;
                } else {
                    if (!r.Name(len == 3 ? kMonthAbbreviations : kMonthNames, 12, v)) return false;
                    month = v + 1;
                }
                break;
            case U'y':
                if (len <= 2) {
                    if (!r.Digits(len, 2, year)) return false;
                    year += year <= 49 ? 2000 : 1900;
                } else if (!r.Digits(len, std::max(len, 4), year)) {
                    return false;
                }
                break;
            case U'h': case U'H':
                if (!r.Digits(std::min(len, 2), 2, hour)) return false;
                hour12 = ch == U'h';
                break;
            case U'm':
                if (!r.Digits(std::min(len, 2), 2, minute)) return false;
                break;
            case U's':
                if (!r.Digits(std::min(len, 2), 2, second)) return false;
                break;
            case U'f': case U'F': {
                if (len > 7 || !r.Digits(ch == U'f' ? len : 0, len, v)) return false;
                fraction = v;
                for (int k = len; k < 7; ++k) fraction *= 10;
                break;
            }
            case U't': {
                static const char* const full[] = {"AM", "PM"};
                static const char* const one[] = {"A", "P"};
                if (!r.Name(len == 1 ? one : full, 2, pm)) return false;
                break;
            }
            case U'g':
                if (!r.Literal("A.D.")) return false;
                break;
            case U'K': case U'z': {
                if (ch == U'K') len = 1;
                if (ch == U'K' && r.Char('Z')) {
                    utc = true;
                    break;
                }
                bool negative;
                if (r.Char('+')) {
                    negative = false;
                } else if (r.Char('-')) {
                    negative = true;
                } else if (ch == U'K') {
                    break;  // unspecified kind
                } else {
                    return false;
                }
                int h = 0, m = 0;
                if (!r.Digits(ch == U'z' && len == 1 ? 1 : 2, 2, h)) return false;
                if ((ch == U'K' || len >= 3) && (!r.Char(':') || !r.Digits(2, 2, m))) return false;
                offsetMinutes = (negative ? -1 : 1) * (h * 60 + m);
                break;
            }
            case U'\'': case U'"': {
                std::size_t close = f.find(ch, i + 1);
                if (close == std::u32string::npos) BadFormat();
                std::string literal;
                for (std::size_t k = i + 1; k < close; ++k) AppendUtf8(literal, f[k]);
                if (!r.Literal(literal)) return false;
                len = static_cast<int>(close - i + 1);
                break;
            }
            case U'\\': {
                if (i + 1 >= f.size()) BadFormat();
                std::string literal;
                AppendUtf8(literal, f[i + 1]);
                if (!r.Literal(literal)) return false;
                len = 2;
                break;
            }
            default: {
                std::string literal;
                AppendUtf8(literal, ch);
                if (!r.Literal(literal)) return false;
                len = 1;
                break;
            }
        }
        i += lone ? lone : static_cast<std::size_t>(len);
    }
    if (!r.AtEnd()) return false;
    if (hour12) {
        if (hour < 1 || hour > 12) return false;
        hour %= 12;
    }
    if (pm == 1) {
        if (hour >= 12) return false;
        hour += 12;
    }
    auto date = DateToTicks(year, month, day);
    auto time = TimeToTicks(hour, minute, second);
    if (!date || !time) return false;
    int64_t ticks = *date + *time + fraction;
    if (utc || offsetMinutes) {
        // A time with an offset names an instant: read it as local time.
        int64_t utcTicks = ticks - (offsetMinutes ? *offsetMinutes * TimeSpan::TicksPerMinute : 0);
        ticks = utcTicks + DateTime::LocalUtcOffset(UnixSecondsOf(utcTicks)).Ticks();
        if (ticks < 0 || ticks > DateTime::MaxTicks) return false;
        result = DateTime(ticks, DateTimeKind::Local);
        return true;
    }
    result = DateTime(ticks);
    return true;
}

std::u32string PatternOf(const String& format) {
    if (format.IsNull() || format.empty()) BadFormat();
    if (format.size() == 1) return ToCodePoints(StandardPattern(format.view()[0]));
    return ToCodePoints(format.view());
}

} // namespace

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {
    if (ticks < 0 || ticks > MaxTicks)
        throw ArgumentOutOfRangeException("Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks. (Parameter 'ticks')");
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind)
    : kind_(kind) {
    auto date = DateToTicks(year, month, day);
    auto time = TimeToTicks(hour, minute, second);
    if (!date || !time || millisecond < 0 || millisecond >= 1000)
        throw ArgumentOutOfRangeException("Year, Month, and Day parameters describe an un-representable DateTime.");
    ticks_ = *date + *time + static_cast<int64_t>(millisecond) * TimeSpan::TicksPerMillisecond;
}

TimeSpan DateTime::LocalUtcOffset(int64_t unixSeconds) {
    time_t t = static_cast<time_t>(unixSeconds);
    struct tm local;
    if (!localtime_r(&t, &local)) return TimeSpan();
    return TimeSpan(static_cast<int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond);
}

int64_t DateTime::LocalTicksFromUnix(int64_t unixSeconds, int32_t nanoseconds) {
    return UnixEpochTicks + unixSeconds * TimeSpan::TicksPerSecond + nanoseconds / 100 +
           LocalUtcOffset(unixSeconds).Ticks();
}

DateTime DateTime::Now() {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return DateTime(LocalTicksFromUnix(now.tv_sec, static_cast<int32_t>(now.tv_nsec)), DateTimeKind::Local);
}

DateTime DateTime::UtcNow() {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return DateTime(UnixEpochTicks + now.tv_sec * TimeSpan::TicksPerSecond + now.tv_nsec / 100, DateTimeKind::Utc);
}

DateTime DateTime::Today() { return Now().Date(); }

bool DateTime::IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DateTime::DaysInMonth(int year, int month) {
    if (month < 1 || month > 12) throw ArgumentOutOfRangeException("Month must be between one and twelve. (Parameter 'month')");
    const int* days = kCumulative[IsLeapYear(year) ? 1 : 0];
    return days[month] - days[month - 1];
}

int DateTime::Year() const { return SplitDate(ticks_).year; }
int DateTime::Month() const { return SplitDate(ticks_).month; }
int DateTime::Day() const { return SplitDate(ticks_).day; }
int DateTime::DayOfYear() const { return SplitDate(ticks_).dayOfYear; }
Engine::DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<Engine::DayOfWeek>((ticks_ / TimeSpan::TicksPerDay + 1) % 7);
}

DateTime DateTime::AddTicks(int64_t value) const {
    int64_t result;
    if (__builtin_add_overflow(ticks_, value, &result) || result < 0 || result > MaxTicks)
        throw ArgumentOutOfRangeException("The added or subtracted value results in an un-representable DateTime. (Parameter 'value')");
    return DateTime(result, kind_);
}

DateTime DateTime::Add(TimeSpan value) const { return AddTicks(value.Ticks()); }

namespace {
int64_t ScaledTicks(double value, int64_t unitTicks) {
    // Rounded to the nearest millisecond, as the runtime's Add* methods do.
    double ms = value * (static_cast<double>(unitTicks) / TimeSpan::TicksPerMillisecond);
    ms += ms >= 0 ? 0.5 : -0.5;
    if (!(ms > -315537897600000.0 && ms < 315537897600000.0))
        throw ArgumentOutOfRangeException("Value to add was out of range. (Parameter 'value')");
    return static_cast<int64_t>(ms) * TimeSpan::TicksPerMillisecond;
}
} // namespace

DateTime DateTime::AddDays(double value) const { return AddTicks(ScaledTicks(value, TimeSpan::TicksPerDay)); }
DateTime DateTime::AddHours(double value) const { return AddTicks(ScaledTicks(value, TimeSpan::TicksPerHour)); }
DateTime DateTime::AddMinutes(double value) const { return AddTicks(ScaledTicks(value, TimeSpan::TicksPerMinute)); }
DateTime DateTime::AddSeconds(double value) const { return AddTicks(ScaledTicks(value, TimeSpan::TicksPerSecond)); }
DateTime DateTime::AddMilliseconds(double value) const { return AddTicks(ScaledTicks(value, TimeSpan::TicksPerMillisecond)); }

String DateTime::ToString() const { return ToString(String("G")); }

String DateTime::ToString(const String& format) const {
    String f = format.IsNull() || format.empty() ? String("G") : format;
    DateTime value = *this;
    // "r" and "u" show universal time.
    if (f.size() == 1 && (f.view()[0] == 'r' || f.view()[0] == 'R' || f.view()[0] == 'u') && kind_ != DateTimeKind::Utc)
        value = DateTime(ticks_ - OffsetOfLocal(ticks_).Ticks(), DateTimeKind::Utc);
    return String(FormatCustom(value, PatternOf(f)));
}

bool DateTime::TryParseExact(const String& text, const String& format, DateTime& result) {
    result = DateTime();
    if (text.IsNull() || format.IsNull() || format.empty()) return false;
    try {
        return ParseCustom(text.view(), PatternOf(format), result);
    } catch (const FormatException&) {
        return false;
    }
}

DateTime DateTime::ParseExact(const String& text, const String& format) {
    if (text.IsNull()) throw ArgumentNullException("Value cannot be null. (Parameter 's')");
    if (format.IsNull()) throw ArgumentNullException("Value cannot be null. (Parameter 'format')");
    DateTime result;
    if (!ParseCustom(text.view(), PatternOf(format), result))
        throw FormatException(String("String '") + text + "' was not recognized as a valid DateTime.");
    return result;
}

} // namespace Engine
