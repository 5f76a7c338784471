// DateTime: calendar arithmetic, local ticks, text forms and exact parsing.
#include <gtest/gtest.h>

#include <time.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/io/DateTime.h"

using namespace Engine;

namespace {

// Sets the process time zone for one test and restores it afterwards.
class ZoneGuard {
public:
    // The old value is copied into a string because setenv may invalidate the pointer that getenv
    // returned. Changing the variable is not enough by itself: tzset makes the C library read it
    // again.
    explicit ZoneGuard(const char* zone) {
        if (const char* old = std::getenv("TZ")) saved_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneGuard() {
        // A variable that was not set is removed again instead of being left as an empty string;
        // the optional keeps these two cases apart.
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::optional<std::string> saved_;
};

} // namespace

TEST(DateTimeCalendar, KnownTicks) {
    EXPECT_EQ(DateTime(1, 1, 1).Ticks(), 0);
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
    EXPECT_EQ(DateTime(2000, 1, 1).Ticks(), 630822816000000000LL);
    // A tick is 100 ns, so a millisecond has 10,000 of them. Adding 9,999 to the last millisecond
    // gives the last tick that can be represented.
    EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59, 999).Ticks() + 9999, DateTime::MaxTicks);
    // 2023 is not a leap year, so the day is refused instead of rolling over into March. Hour 24
    // and negative ticks are refused below in the same way.
    EXPECT_THROW(DateTime(2023, 2, 29), ArgumentOutOfRangeException);
    EXPECT_NO_THROW(DateTime(2024, 2, 29));
    EXPECT_THROW(DateTime(2024, 1, 1, 24), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(-1), ArgumentOutOfRangeException);
    EXPECT_EQ(DateTime(2024, 3, 5).DayOfWeek(), DayOfWeek::Tuesday);
    EXPECT_EQ(DateTime(2024, 12, 31).DayOfYear(), 366);
    // 1900 is divisible by 100 but not by 400 and has no leap day; 2000 is divisible by 400 and
    // has one.
    EXPECT_EQ(DateTime::DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DateTime::DaysInMonth(2000, 2), 29);
}

TEST(DateTimeCalendar, AgreesWithTheCivilCalendarEverywhere) {
    using namespace std::chrono;
    // Every 37th day from year 1 to 9999 (crosses every leap rule).
    for (int64_t day = 0; day < 3652059; day += 37) {
        // The extra 12345 ticks move the value off midnight, so the date parts must come out right
        // with a time of day present.
        DateTime value(day * TimeSpan::TicksPerDay + 12345);
        // The chrono calendar counts days from 1970-01-01, which is day 719162 when counted from
        // year 1; subtracting that number lines the two up.
        auto civil = year_month_day(sys_days(days(day - 719162)));  // day 0 is 0001-01-01
        ASSERT_EQ(value.Year(), static_cast<int>(civil.year())) << day;
        // The chrono month and day convert only to unsigned, hence the two casts.
        ASSERT_EQ(value.Month(), static_cast<int>(static_cast<unsigned>(civil.month()))) << day;
        ASSERT_EQ(value.Day(), static_cast<int>(static_cast<unsigned>(civil.day()))) << day;
        // Building the date from its parts drops the 12345 ticks and must land exactly on midnight
        // of the same day.
        ASSERT_EQ(DateTime(value.Year(), value.Month(), value.Day()).Ticks(), day * TimeSpan::TicksPerDay);
    }
}

TEST(DateTimeLocal, TicksAddTheLocalOffset) {
    {
        ZoneGuard zone("UTC0");
        EXPECT_EQ(DateTime::LocalTicksFromUnix(0, 0), DateTime::UnixEpochTicks);
        // The second argument is in nanoseconds: one second is 10,000,000 ticks and 500 ns are 5
        // more.
        EXPECT_EQ(DateTime::LocalTicksFromUnix(1, 500), DateTime::UnixEpochTicks + 10'000'005);
    }
    {
        // In a POSIX zone string the number is what is added to local time to reach UTC, so a zone
        // ahead of UTC has a minus sign.
        ZoneGuard zone("XYZ-2");  // two hours east of UTC
        EXPECT_EQ(DateTime::LocalTicksFromUnix(0, 0), DateTime::UnixEpochTicks + 2 * TimeSpan::TicksPerHour);
    }
    {
        // Summer time runs from the last Sunday in March to the last Sunday in October, so January
        // is one hour ahead of UTC and July two.
        ZoneGuard zone("CET-1CEST,M3.5.0,M10.5.0/3");
        const int64_t january = 1704067200;  // 2024-01-01T00:00:00Z
        const int64_t july = 1719792000;     // 2024-07-01T00:00:00Z
        EXPECT_EQ(DateTime::LocalTicksFromUnix(january, 0), DateTime(2024, 1, 1, 1, 0, 0).Ticks());
        EXPECT_EQ(DateTime::LocalTicksFromUnix(july, 0), DateTime(2024, 7, 1, 2, 0, 0).Ticks());
        // The offset in the text must be the one valid on that date, +02:00 in July, whatever the
        // season in which the test runs.
        EXPECT_EQ(DateTime(DateTime(2024, 7, 1, 2, 0, 0).Ticks(), DateTimeKind::Local).ToString("o"),
                  String("2024-07-01T02:00:00.0000000+02:00"));
    }
}

TEST(DateTimeLocal, NowIsLocalTimeOfTheCurrentInstant) {
    const int64_t before = DateTime::LocalTicksFromUnix(::time(nullptr), 0);
    const DateTime now = DateTime::Now();
    // The time function cuts off the fraction of a second, so Now may lie almost a second past it.
    // One second more gives an upper bound that Now stays below.
    const int64_t after = DateTime::LocalTicksFromUnix(::time(nullptr) + 1, 0);
    EXPECT_EQ(now.Kind(), DateTimeKind::Local);
    EXPECT_GE(now.Ticks(), before);
    EXPECT_LT(now.Ticks(), after);
}

TEST(DateTimeText, FormatsTable) {
    const DateTime t(2024, 3, 5, 14, 7, 9, 45);
    const DateTime midnight(2024, 3, 5);
    struct Case {
        String actual;
        const char* expected;
    };
    // A single letter picks a standard format, and a leading % makes it a custom one: "d" gives
    // the whole date, "%d" just "5". FFF drops trailing zeros and then the point as well, so
    // midnight gives "00". K writes nothing for a time of unspecified kind.
    const Case cases[] = {
        {t.ToString(), "03/05/2024 14:07:09"},
        {t.ToString("d"), "03/05/2024"},
        {t.ToString("D"), "Tuesday, 05 March 2024"},
        {t.ToString("s"), "2024-03-05T14:07:09"},
        {t.ToString("T"), "14:07:09"},
        {t.ToString("M"), "March 05"},
        {t.ToString("yyyy-MM-dd HH:mm:ss.fff"), "2024-03-05 14:07:09.045"},
        {t.ToString("yyyy-MM-dd_HH-mm-ss"), "2024-03-05_14-07-09"},
        {t.ToString("ddd d MMM yy"), "Tue 5 Mar 24"},
        {t.ToString("h:mm tt"), "2:07 PM"},
        {midnight.ToString("hh:mm t"), "12:00 A"},
        {t.ToString("ss.FFF"), "09.045"},
        {midnight.ToString("ss.FFF"), "00"},
        {t.ToString("'Date:' yyyy"), "Date: 2024"},
        {t.ToString("%d"), "5"},
        {t.ToString("\\y yyyy"), "y 2024"},
        {DateTime(t.Ticks(), DateTimeKind::Utc).ToString("u"), "2024-03-05 14:07:09Z"},
        {DateTime(t.Ticks(), DateTimeKind::Utc).ToString("%K"), "Z"},
        {t.ToString("%K"), ""},
    };
    int row = 0;
    for (const auto& c : cases) EXPECT_EQ(c.actual, String(c.expected)) << "row " << row++;
    EXPECT_THROW(t.ToString("Q"), FormatException);
    EXPECT_THROW(t.ToString("K"), FormatException);  // one letter is a standard format
    EXPECT_THROW(t.ToString("'open"), FormatException);
}

TEST(DateTimeText, ParseExactReadsWhatToStringWrote) {
    const char* format = "yyyy-MM-dd HH:mm:ss.fffffff";
    // The ticks end in 2345678 below the whole second, so all seven fraction digits are needed to
    // get the same value back.
    const DateTime t(638456789012345678LL);
    EXPECT_EQ(DateTime::ParseExact(t.ToString(format), format), t);
    // A two-digit year 24 becomes 2024, and "pm" is accepted in lower case and turns 2 into 14.
    EXPECT_EQ(DateTime::ParseExact("05/03/24 2:07 pm", "dd/MM/yy h:mm tt"), DateTime(2024, 3, 5, 14, 7, 0));
    EXPECT_EQ(DateTime::ParseExact("Tuesday, 05 March 2024", "D"), DateTime(2024, 3, 5));
    EXPECT_EQ(DateTime::ParseExact("7", "%d").Day(), 7);
    struct Bad {
        const char* text;
        const char* format;
    };
    // The failures are a day that does not exist, one digit where MM wants two, a leading space,
    // text left over, hour 13 beside a PM mark, and empty text.
    for (const Bad& b : {Bad{"2024-02-30", "yyyy-MM-dd"}, Bad{"2024-3-05", "yyyy-MM-dd"}, Bad{" 2024-03-05", "yyyy-MM-dd"},
                         Bad{"2024-03-05x", "yyyy-MM-dd"}, Bad{"13:00 PM", "HH:mm tt"}, Bad{"", "yyyy"}}) {
        // Starting from 5 shows that a failed parse resets the result to 0 and does not leave it
        // alone.
        DateTime out(5);
        EXPECT_FALSE(DateTime::TryParseExact(b.text, b.format, out)) << b.text;
        EXPECT_EQ(out.Ticks(), 0);
        EXPECT_THROW(DateTime::ParseExact(b.text, b.format), FormatException) << b.text;
    }
    {
        ZoneGuard zone("XYZ-2");
        // The Z marks the text as UTC, so noon is converted to the local zone two hours ahead and
        // becomes 14:00.
        DateTime local = DateTime::ParseExact("2024-03-05T12:00:00Z", "yyyy-MM-ddTHH:mm:ssK");
        EXPECT_EQ(local.Kind(), DateTimeKind::Local);
        EXPECT_EQ(local.Hour(), 14);
    }
}

TEST(DateTimeArithmetic, AddAndSubtract) {
    const DateTime t(2024, 2, 28, 23, 0, 0);
    EXPECT_EQ(t.AddHours(2), DateTime(2024, 2, 29, 1, 0, 0));
    // A day and a half is 36 hours: from 23:00 on 28 February through the leap day to 11:00 on 1
    // March.
    EXPECT_EQ(t.AddDays(1.5).Day(), 1);
    EXPECT_EQ(t.AddSeconds(0.0004), t);  // rounded to milliseconds
    EXPECT_EQ((t.AddMinutes(90) - t), TimeSpan::FromMinutes(90));
    EXPECT_EQ(t + TimeSpan::FromDays(2), DateTime(2024, 3, 1, 23, 0, 0));
    EXPECT_THROW(DateTime(0).AddTicks(-1), ArgumentOutOfRangeException);
}
