// TimeSpan components, arithmetic and text forms.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Exceptions.h"
#include "engine/text/OverflowException.h"
#include "engine/text/TimeSpan.h"

using namespace Engine;

TEST(TimeSpanText, StandardAndCustomForms) {
    // The four-argument constructor takes days, hours, minutes and seconds, hence the leading 0.
    const TimeSpan t1(0, 1, 5, 3);                       // 1:05:03
    const TimeSpan t2(2, 3, 4, 5);                       // 2 days
    const TimeSpan t3 = TimeSpan::FromMilliseconds(1500);
    const TimeSpan t4 = TimeSpan::FromSeconds(-90);
    const TimeSpan t5 = TimeSpan::FromSeconds(75);
    struct Case {
        String actual;
        const char* expected;
    };
    // The default form is the same as "c": days and the seven fraction digits appear only when
    // they are not zero. "g" drops padding and trailing zeros, while "G" writes days and all seven
    // digits even when zero. In custom forms F drops trailing zeros but the literal dot before it
    // stays, which gives "03.".
    const Case cases[] = {
        {t1.ToString(), "01:05:03"},
        {t2.ToString(), "2.03:04:05"},
        {t3.ToString(), "00:00:01.5000000"},
        {t4.ToString(), "-00:01:30"},
        {t1.ToString("c"), "01:05:03"},
        {t1.ToString("g"), "1:05:03"},
        {t3.ToString("g"), "0:00:01.5"},
        {t2.ToString("g"), "2:3:04:05"},
        {t4.ToString("g"), "-0:01:30"},
        {t1.ToString("G"), "0:01:05:03.0000000"},
        {t5.ToString("mm\\:ss"), "01:15"},
        {t5.ToString("m\\:ss"), "1:15"},
        {t4.ToString("mm\\:ss"), "01:30"},  // custom forms never show a sign
        {t2.ToString("d\\.hh\\:mm"), "2.03:04"},
        {t2.ToString("ddd"), "002"},
        {t3.ToString("ss\\.ff"), "01.50"},
        {t3.ToString("ss\\.FF"), "01.5"},
        {t1.ToString("ss\\.FF"), "03."},
        {t5.ToString("%s"), "15"},
        {t5.ToString("'t='s"), "t=15"},
        {TimeSpan().ToString(), "00:00:00"},
    };
    int row = 0;
    for (const auto& c : cases) EXPECT_EQ(c.actual, String(c.expected)) << "row " << row++;

    // In order: an unescaped separator, one h too many, an unknown letter, an unclosed quote, a
    // percent sign and a backslash with nothing after them, and eight fraction digits where a tick
    // has seven.
    for (const char* bad : {"mm:ss", "hhh", "x", "'open", "%", "\\", "ffffffff"})
        EXPECT_THROW(t1.ToString(bad), FormatException) << bad;
}

TEST(TimeSpanValue, ComponentsAndTotals) {
    const TimeSpan t(1, 2, 3, 4, 5);
    EXPECT_EQ(t.Days(), 1);
    EXPECT_EQ(t.Hours(), 2);
    EXPECT_EQ(t.Minutes(), 3);
    EXPECT_EQ(t.Seconds(), 4);
    EXPECT_EQ(t.Milliseconds(), 5);
    EXPECT_DOUBLE_EQ(TimeSpan(0, 75, 0).TotalHours(), 1.25);
    // The total is 75.5 minutes, and the cast cuts it to 75.
    EXPECT_EQ(static_cast<int>(TimeSpan(0, 1, 15, 30).TotalMinutes()), 75);
    EXPECT_EQ(static_cast<int>(TimeSpan(400, 0, 0, 0).TotalDays()), 400);
    // 3723 seconds are 1 h, 2 min and 3 s, and each component carries the sign of the whole.
    const TimeSpan negative = TimeSpan::FromSeconds(-3723);
    EXPECT_EQ(negative.Hours(), -1);
    EXPECT_EQ(negative.Minutes(), -2);
    EXPECT_EQ(negative.Seconds(), -3);
    EXPECT_EQ(negative.Duration(), TimeSpan::FromSeconds(3723));
}

TEST(TimeSpanValue, FromUnitsTruncatesToTicks) {
    // A tick is 100 ns, so a second has 10,000,000 of them.
    EXPECT_EQ(TimeSpan::FromSeconds(0.1).Ticks(), 1'000'000);
    // This is half a tick, which is cut off to zero.
    EXPECT_EQ(TimeSpan::FromMilliseconds(0.00005).Ticks(), 0);
    EXPECT_EQ(TimeSpan::FromMinutes(-1.5).Ticks(), -900'000'000);
    EXPECT_THROW(TimeSpan::FromDays(std::nan("")), ArgumentException);
    EXPECT_THROW(TimeSpan::FromDays(1e20), OverflowException);
    EXPECT_THROW(TimeSpan::MaxValue + TimeSpan(1), OverflowException);
    // The lowest value has no positive counterpart in 64 bits, so negating it must throw instead
    // of wrapping.
    EXPECT_THROW(-TimeSpan::MinValue, OverflowException);
    EXPECT_EQ(TimeSpan(1) - TimeSpan(3), TimeSpan(-2));
    EXPECT_LT(TimeSpan(1), TimeSpan(2));
}
