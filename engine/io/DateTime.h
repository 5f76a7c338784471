#pragma once
// The runtime's DateTime: 100-nanosecond ticks since 0001-01-01 00:00:00 of the
// proleptic Gregorian calendar, with a kind (unspecified, UTC or local).
// DateTime::Now() is local time: Unix time in ticks plus the machine's UTC
// offset at that instant plus 621355968000000000 (the ticks of 1970-01-01).
//
// Text forms use the invariant culture ("MM/dd/yyyy HH:mm:ss" for ToString()):
// standard d D f F g G m M o O r R s t T u y Y, and custom formats from
// d dd ddd dddd, M MM MMM MMMM, y yy yyy yyyy yyyyy, h hh H HH, m mm, s ss,
// f..fffffff, F..FFFFFFF, t tt, K, z zz zzz, g, ':' '/', 'quoted' "quoted",
// \c, %c. ParseExact reads the same specifiers exactly (no extra white space);
// a two-digit year reads as 1950..2049.
#include <compare>
#include <cstdint>

#include "engine/core/String.h"
#include "engine/text/TimeSpan.h"

namespace Engine {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };
enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
public:
    static constexpr int64_t MaxTicks = 3155378975999999999LL;  // 9999-12-31 23:59:59.9999999
    static constexpr int64_t UnixEpochTicks = 621355968000000000LL;

    constexpr DateTime() = default;
    // ArgumentOutOfRangeException outside 0..MaxTicks.
    explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    // ArgumentOutOfRangeException for a date or time that does not exist.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime Now();
    static DateTime UtcNow();
    static DateTime Today();
    // Local ticks of a Unix instant (seconds and nanoseconds since 1970-01-01 UTC),
    // with the machine's UTC offset at that instant.
    static int64_t LocalTicksFromUnix(int64_t unixSeconds, int32_t nanoseconds);
    // The machine's UTC offset at a Unix instant.
    static TimeSpan LocalUtcOffset(int64_t unixSeconds);

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    int64_t Ticks() const { return ticks_; }
    DateTimeKind Kind() const { return kind_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerHour % 24); }
    int Minute() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMinute % 60); }
    int Second() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMillisecond % 1000); }
    int DayOfYear() const;
    Engine::DayOfWeek DayOfWeek() const;
    TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }
    DateTime Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_); }

    // Results outside the range are an ArgumentOutOfRangeException.
    DateTime Add(TimeSpan value) const;
    DateTime AddTicks(int64_t value) const;
    DateTime AddDays(double value) const;
    DateTime AddHours(double value) const;
    DateTime AddMinutes(double value) const;
    DateTime AddSeconds(double value) const;
    DateTime AddMilliseconds(double value) const;
    DateTime operator+(TimeSpan value) const { return Add(value); }
    DateTime operator-(TimeSpan value) const { return Add(-value); }
    TimeSpan operator-(const DateTime& other) const { return TimeSpan(ticks_ - other.ticks_); }

    // Compared by ticks alone, as the runtime does (the kind is ignored).
    bool operator==(const DateTime& other) const { return ticks_ == other.ticks_; }
    std::strong_ordering operator<=>(const DateTime& other) const { return ticks_ <=> other.ticks_; }

    String ToString() const;
    // FormatException for a bad format.
    String ToString(const String& format) const;
    // FormatException when the text does not match the format.
    static DateTime ParseExact(const String& text, const String& format);
    static bool TryParseExact(const String& text, const String& format, DateTime& result);

private:
    int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

} // namespace Engine
