#pragma once
// The runtime's TimeSpan: a signed count of 100-nanosecond ticks, with its
// components, totals, arithmetic and text forms.
//
// Text forms (ToString):
//   "c" (also ToString() and an empty format): [-][d.]hh:mm:ss[.fffffff]
//   "g": [-][d:]h:mm:ss[.FFFFFFF]      "G": [-]d:hh:mm:ss.fffffff
//   custom: d..dddddddd (days, at least that many digits), h/hh, m/mm, s/ss,
//   f..fffffff (fraction digits), F..FFFFFFF (the same without trailing zeros),
//   'literal' or "literal", \c for one literal character, %c for a lone
//   specifier; anything else (":" and "." included) must be quoted or escaped,
//   as in @"mm\:ss". A custom form never writes a sign. A bad format throws
//   FormatException.
#include <compare>
#include <cstdint>

#include "engine/core/String.h"

namespace Engine {

class TimeSpan {
public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = 600'000'000;
    static constexpr int64_t TicksPerHour = 36'000'000'000;
    static constexpr int64_t TicksPerDay = 864'000'000'000;

    constexpr TimeSpan() = default;
    explicit constexpr TimeSpan(int64_t ticks) : ticks_(ticks) {}
    // Throws ArgumentOutOfRangeException when the total does not fit.
    TimeSpan(int hours, int minutes, int seconds);
    TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

    static const TimeSpan Zero;
    static const TimeSpan MaxValue;
    static const TimeSpan MinValue;

    // From a count of units: the product truncated to whole ticks. NaN is an
    // ArgumentException, a result beyond the range an OverflowException.
    static TimeSpan FromDays(double value);
    static TimeSpan FromHours(double value);
    static TimeSpan FromMinutes(double value);
    static TimeSpan FromSeconds(double value);
    static TimeSpan FromMilliseconds(double value);
    static constexpr TimeSpan FromTicks(int64_t value) { return TimeSpan(value); }

    constexpr int64_t Ticks() const { return ticks_; }
    // Components (each with the span's sign), truncated toward zero.
    int Days() const { return static_cast<int>(ticks_ / TicksPerDay); }
    int Hours() const { return static_cast<int>(ticks_ / TicksPerHour % 24); }
    int Minutes() const { return static_cast<int>(ticks_ / TicksPerMinute % 60); }
    int Seconds() const { return static_cast<int>(ticks_ / TicksPerSecond % 60); }
    int Milliseconds() const { return static_cast<int>(ticks_ / TicksPerMillisecond % 1000); }
    double TotalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }
    double TotalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
    double TotalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
    double TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
    double TotalMilliseconds() const;

    // Arithmetic throws OverflowException beyond the range.
    TimeSpan Add(TimeSpan other) const;
    TimeSpan Subtract(TimeSpan other) const;
    TimeSpan Negate() const;
    TimeSpan Duration() const;
    TimeSpan operator+(TimeSpan other) const { return Add(other); }
    TimeSpan operator-(TimeSpan other) const { return Subtract(other); }
    TimeSpan operator-() const { return Negate(); }
    TimeSpan& operator+=(TimeSpan other) { return *this = Add(other); }
    TimeSpan& operator-=(TimeSpan other) { return *this = Subtract(other); }
    constexpr auto operator<=>(const TimeSpan&) const = default;

    String ToString() const;
    String ToString(const String& format) const;

private:
    int64_t ticks_ = 0;
};

inline constexpr TimeSpan TimeSpan::Zero{0};
inline constexpr TimeSpan TimeSpan::MaxValue{9223372036854775807LL};
inline constexpr TimeSpan TimeSpan::MinValue{-9223372036854775807LL - 1};

} // namespace Engine
