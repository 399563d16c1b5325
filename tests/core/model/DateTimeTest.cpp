/*
 * Checks the date and time types against fixed texts and Qt dates: fields are set by hand or
 * decoded from hex text, then formatted or converted. The timestamp test replaces the clock, so
 * its texts do not depend on when it runs.
 */
#include "core/model/Clock.h"
#include "core/model/Timestamp.h"
#include "core/model/clsDate.h"
#include "core/model/clsTime.h"

#include <gtest/gtest.h>

namespace {

clsDate MakeDate(int d, int m, int y)
{
    clsDate date;
    date.Day = static_cast<std::int16_t>(d);
    date.Month = static_cast<std::int16_t>(m);
    date.Year = static_cast<std::int16_t>(y);
    return date;
}

TEST(clsDate, TextFormsAndConversions)
{
    EXPECT_EQ(MakeDate(5, 3, 22).FormDate(), "05/03/22");
    EXPECT_EQ(MakeDate(5, 3, 2022).FormDate(), "05/03/2022");
    EXPECT_EQ(MakeDate(31, 12, 0).FormDate(), "31/12/00");

    clsDate date;
    // Two hex digits each for day, month and year: 0C is 12, 0B is 11 and 16 is 22.
    date.CalcDate("0C0B16");
    EXPECT_EQ(date, MakeDate(12, 11, 22));
    date.CalcDate("1F0C63");
    EXPECT_EQ(date, MakeDate(31, 12, 99));
    EXPECT_EQ(date.ToDate(), QDate(1999, 12, 31));

    // Two-digit years split at 30: 29 becomes 2029 and 30 becomes 1930.
    EXPECT_EQ(MakeDate(1, 1, 29).ToDate(), QDate(2029, 1, 1));
    EXPECT_EQ(MakeDate(1, 1, 30).ToDate(), QDate(1930, 1, 1));
    EXPECT_EQ(MakeDate(1, 1, 2024).ToDate(), QDate(2024, 1, 1));
    // Out-of-range fields roll over.
    EXPECT_EQ(MakeDate(1, 13, 22).ToDate(), QDate(2023, 1, 1));
    EXPECT_EQ(MakeDate(0, 3, 24).ToDate(), QDate(2024, 2, 29));
    // Year 0 is 2000, month 0 steps back to December 1999, and day 0 to the last day of November.
    EXPECT_EQ(MakeDate(0, 0, 0).ToDate(), QDate(1999, 11, 30));
}

TEST(clsTime, TextFormsAndConversions)
{
    clsTime t;
    EXPECT_EQ(t.FormTime(false), "00:00");
    t.Hour = 8;
    t.Minute = 5;
    t.Second = 3;
    EXPECT_EQ(t.FormTime(true), "08:05:03");
    // Hours are not wrapped at 24, so a span of several days keeps its count.
    t.Hour = 125;
    t.Minute = 0;
    EXPECT_EQ(t.FormTime(false), "125:00");

    t.CalcTime("0A1E");
    EXPECT_EQ(t.Hour, 10);
    EXPECT_EQ(t.Minute, 30);

    clsTime ninety;
    ninety.Minute = 90;
    EXPECT_EQ(ninety.ToDateTime(), 90 * 60);
    clsTime day;
    day.Hour = 25;
    EXPECT_EQ(StartInstant(MakeDate(1, 1, 24), day), QDateTime(QDate(2024, 1, 2), QTime(1, 0), Qt::UTC));

    clsTime copy;
    t.Hundredths = 7;
    copy.Copy(t);
    EXPECT_EQ(copy, t);
}

TEST(TimestampText, FromTheReplaceableClock)
{
    FixedClock clock(QDateTime(QDate(2024, 2, 3), QTime(9, 7, 5)));
    EXPECT_EQ(TimestampText(clock), "03/02/24 09:07:05");
    clock.Set(QDateTime(QDate(2031, 12, 31), QTime(23, 59, 59)));
    EXPECT_EQ(TimestampText(clock), "31/12/31 23:59:59");
}

}  // namespace
