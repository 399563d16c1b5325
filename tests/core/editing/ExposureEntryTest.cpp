/*
 * Feeds typed exposure times to CheckExposureEntry and expects either hours and minutes with an
 * empty problem, or a refusal whose text is a specific reason followed by a shared sentence on the
 * allowed form.
 */
#include "core/editing/ExposureEntry.h"

#include <gtest/gtest.h>

namespace {

const char* const Allowed = "Enter hours and minutes as HH:MM, from 00:00 to 24:00 (minutes 00 to 59).";

// Exposure times at and past their bounds: a day holds at most 24:00, an hour 59 minutes; nothing rolls over.
TEST(ExposureEntry, TimesAtAndPastTheirBounds)
{
    struct Case {
        const char* typed;
        bool accepted;
        int hours;
        int minutes;
        const char* why;  // the first sentence of the message when refused
    };
    // 99:99 breaks both limits and is reported for its minutes, so that limit takes precedence.
    // 24:01 has valid minutes and fails on the total. 100:00 fails on its form, as three digits
    // are no hour, and a lone colon counts as nothing entered. Blanks around the text are dropped,
    // in the message too.
    const Case cases[] = {
        {"00:00", true, 0, 0, ""},
        {"24:00", true, 24, 0, ""},
        {"23:59", true, 23, 59, ""},
        {"08:30", true, 8, 30, ""},
        {"8:5", true, 8, 5, ""},
        {" 07:45 ", true, 7, 45, ""},
        {"24:01", false, 0, 0, "\u201C24:01\u201D is more than 24 hours."},
        {"25:00", false, 0, 0, "\u201C25:00\u201D is more than 24 hours."},
        {"99:99", false, 0, 0, "\u201C99:99\u201D has more than 59 minutes."},
        {"02:75", false, 0, 0, "\u201C02:75\u201D has more than 59 minutes."},
        {"00:60", false, 0, 0, "\u201C00:60\u201D has more than 59 minutes."},
        {"2h", false, 0, 0, "\u201C2h\u201D is not a time of hours and minutes."},
        {"-1:00", false, 0, 0, "\u201C-1:00\u201D is not a time of hours and minutes."},
        {"100:00", false, 0, 0, "\u201C100:00\u201D is not a time of hours and minutes."},
        {"8", false, 0, 0, "\u201C8\u201D is not a time of hours and minutes."},
        {"  :30", false, 0, 0, "\u201C:30\u201D is not a time of hours and minutes."},
        {"", false, 0, 0, "No exposure time was entered."},
        {":", false, 0, 0, "No exposure time was entered."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const ExposureEntry e = CheckExposureEntry(QString::fromUtf8(c.typed));
        EXPECT_EQ(e.Accepted, c.accepted);
        if (c.accepted) {
            EXPECT_EQ(e.Hours, c.hours);
            EXPECT_EQ(e.Minutes, c.minutes);
            EXPECT_TRUE(e.Problem.isEmpty());
        } else {
            // The reasons contain curly quotes and need fromUtf8; the shared sentence is plain
            // ASCII.
            EXPECT_EQ(e.Problem, QString::fromUtf8(c.why) + QLatin1Char(' ') + QLatin1String(Allowed));
        }
    }
}

}  // namespace
