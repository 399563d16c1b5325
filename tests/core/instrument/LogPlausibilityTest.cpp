// Decoded logs that no measurement can produce, one impossible value at a time, against logs a meter does write.
#include "core/instrument/transport/ByteCodecs.h"
#include "core/instrument/download/LogPlausibility.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {

// NaN compares false with everything, so a range test such as value > limit lets it through; a
// check has to reject it explicitly.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A drill measured for an hour, two minutes and five seconds.
std::pair<KelpaHeader, KelpaBody> GoodKelpa()
{
    // Times are filled as second, minute, hour, day, month and two-digit year, so this start is
    // 09:15:30 on 5 March and the end below is 10:17:35 the same day.
    KelpaHeader h;
    h.Range = 3;
    h.Start = {30, 15, 9, 5, 3, 21};
    KelpaBody b;
    b.End = {35, 17, 10, 5, 3, 21};
    // The clocks differ by 3600 + 120 + 5 = 3725 seconds, so the duration fits exactly and the
    // cases that lengthen it start with no slack.
    b.Period = 3725;
    b.Average = {2.5, 1.25, 0.75};
    b.Maximum = {3.5, 2.25, 1.5};
    b.Peak = {12.0, 9.5, 7.25};
    // Agrees with the first axis: 12.0 / 2.5 = 4.8.
    b.CrestFactor = 4.8;
    b.Name = QStringLiteral("DRILL");
    return {h, b};
}

// Fifteen one-minute records of a grinder and their footer, as the meter lays them out.
struct TrevanLog {
    TrevanHeader Header;
    // Zero-filled, so a field that is not written reads as 0.
    QByteArray Footer = QByteArray(220, '\0');
    std::vector<clsA8TimeHistory> Records;

    // Copies the footer and records as they are at the moment of the call, so a test must make its
    // change first. The record count follows the vector, and an empty vector still gives 1.
    TrevanBody Body() const
    {
        TrevanBody b;
        b.Footer = Footer;
        b.Records = Records;
        b.IntervalCount = Records.empty() ? 1 : static_cast<int>(Records.size());
        return b;
    }
};

// The parts have to agree: 09:00:00 to 09:15:00 is 900 seconds, and 15 records of 60 seconds fill
// exactly that. Changing the end, the elapsed time, the interval or the number of records alone
// can get the log refused.
TrevanLog GoodTrevan()
{
    TrevanLog log;
    TrevanHeader& h = log.Header;
    h.Range = 3;
    h.TimeInterval = 1;
    h.Interval = 60;
    h.Mode = 1;
    h.Action = 2.5;
    h.Limit = 5.0;
    h.VDVAction = 9.1;
    h.VDVLimit = 21.0;
    h.Start = {0, 0, 9, 5, 3, 21};
    QByteArray& f = log.Footer;
    // Same order as the header's start, so byte 2 is the hour and byte 3 the day; the spoiling
    // cases further down rely on these offsets.
    const std::uint8_t end[6] = {0, 15, 9, 5, 3, 21};
    for (int i = 0; i < 6; ++i)
        PutByte(f, i, end[i]);
    PutLong(f, 8, 900);    // elapsed
    PutLong(f, 12, 5400);  // exposure
    // Each group holds three doubles of 8 bytes, one per axis. The second axis therefore sits at
    // 24, 48, 72 and 156, and the third VDV at 80.
    for (int a = 0; a < 3; ++a) {
        PutDouble(f, 16 + 8 * a, 3.5 + a);
        PutDouble(f, 40 + 8 * a, 14.0 + a);
        PutDouble(f, 64 + 8 * a, 0.0);
        PutDouble(f, 148 + 8 * a, 4.0);
    }
    PutDouble(f, 88, 6.2);
    PutDouble(f, 96, 5.5);
    PutLong(f, 104, 3);
    PutLong(f, 108, 116);
    PutLong(f, 124, 618);
    PutLong(f, 200, 7);
    // The values fit together: the vector sum is the root of 3.4² + 2.9² + 4.3² = 38.46, about
    // 6.2, and the dominant axis is the largest of the three r.m.s. values.
    for (int r = 0; r < 15; ++r) {
        clsA8TimeHistory record;
        record.AEq = {3.4, 2.9, 4.3};
        record.Peak = {12.2, 11.0, 15.1};
        record.CrestFactor = {3.6, 3.8, 3.5};
        record.VectorSum = 6.2;
        record.DominantAxis = 4.3;
        log.Records.push_back(record);
    }
    return log;
}

}  // namespace

TEST(LogPlausibility, FirstFamilyImpossibleValues)
{
    // 421075 hours are 1515870000 seconds, which still fits 32 bits, so the duration has to be
    // refused for its size. An end of zeros is refused because the duration stays at 3725; with a
    // zero duration the next test accepts it.
    const struct {
        const char* what;
        std::function<void(KelpaHeader&, KelpaBody&)> spoil;
    } cases[] = {
        {"an average that is not a number", [](auto&, auto& b) { b.Average[1] = kNaN; }},
        {"an infinite maximum", [](auto&, auto& b) { b.Maximum[0] = kInf; }},
        {"a peak of 1e180", [](auto&, auto& b) { b.Peak[2] = 1e180; }},
        {"a negative r.m.s.", [](auto&, auto& b) { b.Average[0] = -0.5; }},
        {"a negative crest factor", [](auto&, auto& b) { b.CrestFactor = -4.8; }},
        {"a crest factor no signal has", [](auto&, auto& b) { b.CrestFactor = 1e6; }},
        {"a peak beyond the low range", [](auto& h, auto& b) { h.Range = 0; b.Peak[0] = 20000; }},
        {"a duration of 421075 hours", [](auto&, auto& b) { b.Period = 421075u * 3600u; }},
        {"a duration longer than start to end", [](auto&, auto& b) { b.Period = 3725 + 60; }},
        {"an end before the start", [](auto&, auto& b) { b.End = {0, 0, 8, 5, 3, 21}; }},
        {"a 31st of April", [](auto&, auto& b) { b.End = {35, 17, 10, 31, 4, 21}; }},
        {"month 13", [](auto& h, auto&) { h.Start = {30, 15, 9, 5, 13, 21}; }},
        {"hour 24", [](auto& h, auto&) { h.Start = {30, 15, 24, 5, 3, 21}; }},
        {"a year of three digits", [](auto&, auto& b) { b.End = {35, 17, 10, 5, 3, 165}; }},
        {"a start of zeros", [](auto& h, auto&) { h.Start = {0, 0, 0, 0, 0, 0}; }},
        {"an end of zeros with a duration", [](auto&, auto& b) { b.End = {0, 0, 0, 0, 0, 0}; }},
    };
    const auto [goodHeader, goodBody] = GoodKelpa();
    // Has to hold first: if the unspoiled log were refused, the cases below could pass without
    // proving anything.
    EXPECT_EQ(KelpaLogProblem(goodHeader, goodBody), QString());
    for (const auto& c : cases) {
        KelpaHeader h = goodHeader;
        KelpaBody b = goodBody;
        c.spoil(h, b);
        EXPECT_FALSE(KelpaLogProblem(h, b).isEmpty()) << c.what;
    }
}

TEST(LogPlausibility, FirstFamilyLogsAMeterWrites)
{
    // The duration is held against the clocks with some tolerance: 3726 against 3725 passes here,
    // while 3785 is refused above, so the slack is at least one second and below sixty. A shorter
    // duration, such as 1800, passes too.
    const struct {
        const char* what;
        std::function<void(KelpaHeader&, KelpaBody&)> change;
    } cases[] = {
        {"the demo drill", [](auto&, auto&) {}},
        {"no results written: end and duration zero", [](auto&, auto& b) { b = KelpaBody{}; }},
        {"a measurement over midnight", [](auto& h, auto& b) {
             // From 23:30 on 28 February to 00:30 on the 29th is 3600 seconds. Comparing the hours
             // without the dates would put the end before the start.
             h.Start = {0, 30, 23, 28, 2, 24};  // a leap year
             b.End = {0, 30, 0, 29, 2, 24};
             b.Period = 3600;
         }},
        {"a duration a second beyond the clocks", [](auto&, auto& b) { b.Period = 3726; }},
        {"a paused measurement", [](auto&, auto& b) { b.Period = 1800; }},
        {"a quiet single-axis log", [](auto& h, auto& b) {
             // The maximum keeps its 3.5, above the new peak of 0.0001, so a check that compared
             // the two would refuse this log.
             h.Range = 0;
             b.Average = {0.00002, 0, 0};
             b.Peak = {0.0001, 0, 0};
         }},
    };
    for (const auto& c : cases) {
        auto [h, b] = GoodKelpa();
        c.change(h, b);
        EXPECT_EQ(KelpaLogProblem(h, b), QString()) << c.what;
    }
}

TEST(LogPlausibility, SecondFamilyImpossibleValues)
{
    // Each case gets the whole log, so it can write into the header, the raw footer or one record.
    // The elapsed time of 1515870810 is positive as a signed 32-bit number, so a sign check alone
    // misses it. Against 900 seconds elapsed, 30 records would need 1800 and 5 would cover just
    // 300.
    const struct {
        const char* what;
        std::function<void(TrevanLog&)> spoil;
    } cases[] = {
        {"an r.m.s. that is not a number", [](TrevanLog& l) { PutDouble(l.Footer, 24, kNaN); }},
        {"an infinite peak", [](TrevanLog& l) { PutDouble(l.Footer, 40, kInf); }},
        {"a VDV of 1e180", [](TrevanLog& l) { PutDouble(l.Footer, 80, 1e180); }},
        {"a negative VDV", [](TrevanLog& l) { PutDouble(l.Footer, 64, -1.0); }},
        {"a negative r.m.s.", [](TrevanLog& l) { PutDouble(l.Footer, 16, -3.5); }},
        {"a negative crest factor", [](TrevanLog& l) { PutDouble(l.Footer, 156, -4.0); }},
        {"a vector sum beyond the range", [](TrevanLog& l) { PutDouble(l.Footer, 88, 1e7); }},
        {"an infinite dominant axis", [](TrevanLog& l) { PutDouble(l.Footer, 96, kInf); }},
        {"a dominant axis direction of 9", [](TrevanLog& l) { PutLong(l.Footer, 104, 9); }},
        {"negative exposure points", [](TrevanLog& l) { PutLong(l.Footer, 124, -5); }},
        {"an overload percentage of 250", [](TrevanLog& l) { PutLong(l.Footer, 200, 250); }},
        {"a negative duration", [](TrevanLog& l) { PutLong(l.Footer, 8, -900); }},
        {"a duration of 421075 hours", [](TrevanLog& l) { PutLong(l.Footer, 8, 1515870810); }},
        {"an exposure time of more than a day", [](TrevanLog& l) { PutLong(l.Footer, 12, 90000); }},
        {"an end on day 95", [](TrevanLog& l) { PutByte(l.Footer, 3, 95); }},
        {"an end before the start", [](TrevanLog& l) { PutByte(l.Footer, 2, 8); }},
        {"a start on the 30th of February", [](TrevanLog& l) { l.Header.Start = {0, 0, 9, 30, 2, 21}; }},
        {"an action value that is not a number", [](TrevanLog& l) { l.Header.Action = kNaN; }},
        {"a record with a negative r.m.s.", [](TrevanLog& l) { l.Records[7].AEq[1] = -0.1; }},
        {"a record with an infinite peak", [](TrevanLog& l) { l.Records[0].Peak[2] = kInf; }},
        {"a record with a VDV not a number", [](TrevanLog& l) { l.Records[14].VDV[0] = kNaN; }},
        {"a record with a vector sum of 1e180", [](TrevanLog& l) { l.Records[3].VectorSum = 1e180; }},
        {"more records than the duration holds", [](TrevanLog& l) { l.Records.resize(30, l.Records[0]); }},
        {"fewer records than the duration holds", [](TrevanLog& l) { l.Records.resize(5); }},
        {"records without an interval", [](TrevanLog& l) { l.Header.Interval = 0; }},
    };
    const TrevanLog good = GoodTrevan();
    EXPECT_EQ(TrevanLogProblem(good.Header, good.Body()), QString());
    for (const auto& c : cases) {
        TrevanLog log = good;
        c.spoil(log);
        EXPECT_FALSE(TrevanLogProblem(log.Header, log.Body()).isEmpty()) << c.what;
    }
}

TEST(LogPlausibility, SecondFamilyLogsAMeterWrites)
{
    // An elapsed time of 870 seconds is 14 full minutes and 30 seconds, so 15 records are right:
    // the count is rounded up for the last part.
    const struct {
        const char* what;
        std::function<void(TrevanLog&)> change;
    } cases[] = {
        {"fifteen one-minute records", [](TrevanLog&) {}},
        {"results only", [](TrevanLog& l) {
             l.Header.TimeInterval = 0;
             l.Records.clear();
         }},
        {"a last record for the part of a minute at the end", [](TrevanLog& l) { PutLong(l.Footer, 8, 870); }},
        {"a footer never written", [](TrevanLog& l) {
             l.Footer = QByteArray(220, '\0');
             l.Header.TimeInterval = 0;
             l.Records.clear();
         }},
        {"records whose footer was never written", [](TrevanLog& l) {
             // A zero footer gives no elapsed time to compare with, so the 40 records must not be
             // refused as too many.
             l.Footer = QByteArray(220, '\0');
             l.Records.resize(40, l.Records[0]);
         }},
        {"whole-body VDVs", [](TrevanLog& l) {
             for (int a = 0; a < 3; ++a)
                 PutDouble(l.Footer, 64 + 8 * a, 8.26);
             PutDouble(l.Footer, 128, 9.14);
         }},
    };
    for (const auto& c : cases) {
        TrevanLog log = GoodTrevan();
        c.change(log);
        EXPECT_EQ(TrevanLogProblem(log.Header, log.Body()), QString()) << c.what;
    }
}

// One log takes the singular wording, several the plural with commas and a final "and". A name
// that is empty or unreadable is dropped together with its brackets.
TEST(LogPlausibility, MessageNamesTheLogs)
{
    EXPECT_EQ(ImplausibleLogsMessage({{3, QStringLiteral("F0000003.DAT")}}),
              QStringLiteral("Log 3 (F0000003.DAT) from the meter holds values no measurement can have; it was not "
                             "downloaded."));
    // A garbled name is left out rather than shown as control characters.
    EXPECT_EQ(ImplausibleLogsMessage({{1, QString::fromLatin1("\x1e\x08\x13")}, {2, QStringLiteral("GR")},
                                      {4, QString()}}),
              QStringLiteral("Logs 1, 2 (GR) and 4 from the meter hold values no measurement can have; they were not "
                             "downloaded."));
}
