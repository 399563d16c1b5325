/*
 * Checks the path from raw meter bytes to finished measurements for both log families, along with
 * the growing byte buffer and the choice of group for a new log. The builders at the top write
 * fixed, mostly distinct values at the byte offsets the parsers read, and the tests look for those
 * values in the list entry and the measurement. In the second family the order matters: the
 * header's interval setting decides how the body is split, and the footer found by the split
 * supplies the file name. The expected numbers in the tests depend on the builders' values, so
 * both must change together.
 */
#include "core/instrument/transport/ByteCodecs.h"
#include "core/instrument/download/DriverSupport.h"
#include "core/instrument/kelpa/KelpaLog.h"
#include "core/instrument/trevan/TrevanLog.h"
#include "core/instrument/download/clsStringBuffer.h"

#include <gtest/gtest.h>

namespace {

// A first-family header as a meter sends it.
QByteArray KelpaHeaderBytes(std::int32_t length, std::int32_t model, std::int32_t integration = 0,
                            std::int32_t units = 1, std::int32_t filter = 3, std::int32_t kind = 0)
{
    QByteArray h(56, '\0');
    // The callers count this length from offset 4, without the field itself: 52 remaining header
    // bytes plus the body.
    PutLong(h, 0, length);
    // Version times one hundred: 215 is expected back as "2.15".
    PutLong(h, 4, 215);
    PutLong(h, 8, model);
    PutLong(h, 12, 40123);
    PutLong(h, 16, 5);
    PutLong(h, 20, integration);
    PutLong(h, 24, filter);
    PutLong(h, 28, kind);
    PutLong(h, 32, units);
    // Second, minute, hour, day, month, year: 09:15:30 on 5 March 2021.
    const char start[6] = {30, 15, 9, 5, 3, 21};
    for (int i = 0; i < 6; ++i)
        PutByte(h, 36 + i, static_cast<std::uint8_t>(start[i]));
    // Day, month and year of the calibration due date, without a time: 1, 4, 22 becomes
    // "01/04/2022".
    PutByte(h, 45, 1);
    PutByte(h, 46, 4);
    PutByte(h, 47, 22);
    return h;
}

QByteArray KelpaBodyBytes(std::uint32_t period, const QByteArray& name)
{
    QByteArray b(136, '\0');
    // End time 10:17:35, which is the header's start of 09:15:30 plus the 3725 seconds that the
    // first test passes as period.
    const char end[6] = {35, 17, 10, 5, 3, 21};
    for (int i = 0; i < 6; ++i)
        PutByte(b, i, static_cast<std::uint8_t>(end[i]));
    // The cast keeps the 32 bits as they are, so a period above the signed range still reaches the
    // parser unchanged.
    PutLong(b, 8, static_cast<std::int32_t>(period));
    for (int i = 0; i < 3; ++i) {
        PutDouble(b, 16 + 8 * i, 1.5 + i);
        PutDouble(b, 40 + 8 * i, 2.5 + i);
        PutDouble(b, 64 + 8 * i, 10.0 + i);
        // Only the middle axis gets a non-zero flag. The value 7 shows that anything other than
        // zero counts as an overload, not just 1.
        PutLong(b, 112 + 4 * i, i == 1 ? 7 : 0);
    }
    PutDouble(b, 104, 4.75);
    // The name field holds eight bytes. Longer names are cut and shorter ones leave zero bytes
    // behind them.
    for (int i = 0; i < name.size() && i < 8; ++i)
        PutByte(b, 124 + i, static_cast<std::uint8_t>(name[i]));
    return b;
}

QByteArray Footer(const QByteArray& name)
{
    QByteArray f(220, '\0');
    // End time 09:03:00, matching a start at 09:00:00 and the 180 elapsed seconds written below.
    const char end[6] = {0, 3, 9, 5, 3, 21};
    for (int i = 0; i < 6; ++i)
        PutByte(f, i, static_cast<std::uint8_t>(end[i]));
    PutLong(f, 8, 180);
    PutLong(f, 12, 170);
    // Each group of three starts from its own value, so a parser that reads the wrong offset or
    // axis gives a different number. The overload flag is set on the third axis only, the
    // underrange value on the first only.
    for (int i = 0; i < 3; ++i) {
        PutDouble(f, 16 + 8 * i, 1.0 + i);
        PutDouble(f, 40 + 8 * i, 5.0 + i);
        PutDouble(f, 64 + 8 * i, 0.5 + i);
        PutDouble(f, 148 + 8 * i, 3.0 + i);
        PutLong(f, 172 + 4 * i, i == 2 ? 1 : 0);
        PutLong(f, 184 + 4 * i, i == 0 ? 9 : 0);
    }
    PutDouble(f, 88, 2.8);
    PutDouble(f, 96, 1.7);
    PutLong(f, 104, 2);
    PutLong(f, 108, 12);
    PutLong(f, 112, 1);
    PutLong(f, 116, 2);
    PutLong(f, 120, 4);
    PutLong(f, 124, 33);
    PutDouble(f, 128, 8.5);
    PutDouble(f, 136, 6.5);
    PutLong(f, 144, 3);
    PutLong(f, 196, 1);
    PutLong(f, 200, 4);
    // The name may take 14 bytes, offsets 204 to 217. Unlike the first family's field it can hold
    // zero bytes between letters, because the loop goes by size and not by a terminator.
    for (int i = 0; i < name.size() && i < 14; ++i)
        PutByte(f, 204 + i, static_cast<std::uint8_t>(name[i]));
    return f;
}

QByteArray IntervalBytes(double base)
{
    // One interval record of 144 bytes. Nearly all results derive from base, so a test can tell
    // which record it got: base 2 gives a vector sum of 6 and a dominant axis value of 4.
    QByteArray r(144, '\0');
    for (int i = 0; i < 3; ++i) {
        PutDouble(r, 8 * i, base + i);
        PutDouble(r, 24 + 8 * i, base * 10 + i);
        PutDouble(r, 48 + 8 * i, base / 2 + i);
        PutDouble(r, 112 + 8 * i, 3 + i);
        PutByte(r, 136 + i, static_cast<std::uint8_t>(i));
        PutByte(r, 139 + i, static_cast<std::uint8_t>(i == 2 ? 5 : 0));
    }
    PutDouble(r, 72, base * 3);
    PutDouble(r, 80, base * 2);
    PutLong(r, 88, 3);
    // Offset 92 is not a multiple of eight. The fields are packed without padding, so each one has
    // to be addressed by its byte offset.
    PutDouble(r, 92, base * 4);
    PutDouble(r, 100, base * 5);
    PutLong(r, 108, 1);
    return r;
}

QByteArray TrevanHeaderBytes(std::int32_t length, std::int32_t model, std::int32_t mode, std::int32_t setting)
{
    QByteArray h(156, '\0');
    PutLong(h, 0, length);
    PutLong(h, 4, 3);
    PutLong(h, 8, model);
    PutLong(h, 12, 80042);
    PutLong(h, 16, 1);
    PutLong(h, 20, 1);
    PutLong(h, 24, 2);
    // Read back as TimeInterval, the setting that SplitTrevanBody uses to decide whether interval
    // records are required.
    PutLong(h, 28, setting);
    PutLong(h, 32, 60);
    PutLong(h, 36, mode);
    PutLong(h, 40, 10);
    for (int i = 0; i < 3; ++i) {
        PutLong(h, 44 + 4 * i, i + 1);
        PutDouble(h, 56 + 8 * i, 0.5 * (i + 1));
    }
    PutLong(h, 80, 1);
    PutLong(h, 84, 1);
    PutLong(h, 88, 1);
    PutLong(h, 92, 0);
    PutLong(h, 96, 1);
    PutDouble(h, 100, 2.5);
    PutDouble(h, 108, 5.0);
    PutDouble(h, 116, 9.1);
    PutDouble(h, 124, 21.0);
    const char start[6] = {0, 0, 9, 5, 3, 21};
    for (int i = 0; i < 6; ++i) {
        // Three time stamps of six bytes lie side by side: start, factory calibration and user
        // calibration. The counting values show which was read: the factory bytes 1 to 6 give the
        // date 4/5/6, and the user bytes 10 to 15 give hour 12.
        PutByte(h, 132 + i, static_cast<std::uint8_t>(start[i]));
        PutByte(h, 138 + i, static_cast<std::uint8_t>(i + 1));
        PutByte(h, 144 + i, static_cast<std::uint8_t>(i + 10));
    }
    PutLong(h, 152, 2);
    return h;
}

}  // namespace

// Capacity is a multiple of 15000 in each case, but not simply the length rounded up: 7500 bytes
// already end at 30000. Contents of exactly 15000 bytes, from 14999 plus 1, also need 30000.
// Appending nothing must leave the contents alone.
TEST(StringBuffer, GrowsInStepsOf15000)
{
    struct Case {
        int first, second;
        int capacity;
    } cases[] = {{7500, 0, 30000}, {22500, 0, 30000}, {100, 200, 15000}, {14999, 1, 30000}, {45000, 0, 60000}};
    for (const auto& c : cases) {
        clsStringBuffer b;
        b.append(QByteArray(c.first, 'a'));
        b.append(QByteArray(c.second, 'b'));
        EXPECT_EQ(b.capacity(), c.capacity) << c.first << " " << c.second;
        EXPECT_EQ(b.getLength(), c.first + c.second);
        EXPECT_EQ(b.getString(), QByteArray(c.first, 'a') + QByteArray(c.second, 'b'));
    }
    clsStringBuffer b;
    b.append(QByteArray(22500, 'x'));
    b.append(QByteArray(22500, 'y'));  // 45000 >= 30000: grows by 30000 more
    EXPECT_EQ(b.capacity(), 60000);
    // After initialise the old contents must no longer show, whatever the capacity had grown to.
    b.initialise();
    EXPECT_EQ(b.getLength(), 0);
    EXPECT_EQ(b.getString(), QByteArray());
}

TEST(KelpaLog, HeaderAndBodyGiveTheMeasurement)
{
    const KelpaHeader h = ParseKelpaHeader(KelpaHeaderBytes(52 + 136, 7));
    // The name is padded with spaces to the full field, and the entry must carry it without them.
    const KelpaBody b = ParseKelpaBody(KelpaBodyBytes(3725, "DRILL   "));
    const LogListEntry e = MakeKelpaEntry(h, b, QStringLiteral("Tool"));
    EXPECT_EQ(e.ModelText, QStringLiteral("KT610-520H"));
    EXPECT_EQ(e.FamilyText, QStringLiteral("Kelpa"));
    EXPECT_EQ(e.ModeText, QStringLiteral("HARM"));
    EXPECT_EQ(e.DateText, QStringLiteral("05/03/21"));
    EXPECT_EQ(e.TimeText, QStringLiteral("09:15:30"));
    // Runs from year down to second with fixed widths, so sorting the keys as text sorts the logs
    // by time.
    EXPECT_EQ(e.SortKey, QStringLiteral("20210305091530"));
    EXPECT_EQ(e.Name, QStringLiteral("DRILL"));
    // Grouping by tool takes the group text from the log's name.
    EXPECT_EQ(e.GroupText, QStringLiteral("DRILL"));

    const auto m = MakeKelpaMeasurement(h, b, e);
    EXPECT_EQ(m->iMeasurementType, 1);
    EXPECT_EQ(m->Instrument, QStringLiteral("Kelpa KT610-520H"));
    // Mode stays empty for this kind of log. The single kinds tested further down put their kind
    // here.
    EXPECT_EQ(m->Mode, QString());
    EXPECT_EQ(m->SerialNumber, QStringLiteral("40123"));
    EXPECT_EQ(m->CalibrationDue, QStringLiteral("01/04/2022"));
    EXPECT_EQ(m->VersionNumber, QStringLiteral("2.15"));
    EXPECT_EQ(m->Range, 3);
    EXPECT_EQ(m->Metric, 2);
    EXPECT_EQ(m->Units, 2);
    EXPECT_EQ(m->OverX, QStringLiteral("N"));
    EXPECT_EQ(m->OverY, QStringLiteral("Y"));
    EXPECT_EQ(m->Filter[1], 4);
    EXPECT_EQ(m->Weighting[2], 4);
    EXPECT_EQ(m->AEQAverage[2], 3.5);
    EXPECT_EQ(m->Amax[0], 2.5);
    EXPECT_EQ(m->Pmax[1], 11.0);
    EXPECT_EQ(m->ValueY, 2.5);
    EXPECT_EQ(m->CrestFactor, 4.75);
    EXPECT_EQ(m->Accelerometer, 3);
    EXPECT_EQ(m->StartDate, (clsDate{5, 3, 21}));
    EXPECT_EQ(m->StartTime.FormTime(true), QStringLiteral("09:15:30"));
    EXPECT_EQ(m->EndTime.FormTime(true), QStringLiteral("10:17:35"));
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds.
    EXPECT_EQ(m->MeasurePeriod.FormTime(true), QStringLiteral("01:02:05"));
    EXPECT_EQ(m->ExpTime.Hour, 2);
    EXPECT_EQ(m->Tool, QStringLiteral("DRILL"));
    EXPECT_EQ(m->UserRecord, QStringLiteral("DRILL"));
    EXPECT_EQ(m->Employee, QStringLiteral("Employee"));
    EXPECT_EQ(m->Location, QStringLiteral("Location"));
    EXPECT_EQ(m->Include, QStringLiteral("Y"));
}

// Meter codes are translated on the way into the measurement. Integration codes 0 and 2 swap
// places and units code 1 becomes 2, while an unlisted integration code such as 5 passes through
// unchanged. Filter codes 0 to 2 become 14 to 16 for this model, and an unknown one such as 9
// leaves the weighting at 0.
TEST(KelpaLog, HeaderMappingsTable)
{
    struct Case {
        std::int32_t integration, units, filter;
        std::int32_t metric, mappedUnits;
        int weighting;  // 0 = unset
    } cases[] = {{0, 0, 0, 2, 0, 14}, {1, 1, 1, 1, 2, 15}, {2, 3, 2, 0, 3, 16}, {5, 2, 9, 5, 2, 0}};
    for (const auto& c : cases) {
        const KelpaHeader h = ParseKelpaHeader(KelpaHeaderBytes(52, 1, c.integration, c.units, c.filter));
        // Only the header matters here, so the body is parsed from no bytes at all, which the
        // parser has to accept.
        const auto m = MakeKelpaMeasurement(h, ParseKelpaBody({}), MakeKelpaEntry(h, ParseKelpaBody({}), {}));
        EXPECT_EQ(m->Metric, c.metric);
        EXPECT_EQ(m->Units, c.mappedUnits);
        EXPECT_EQ(m->Filter[0], c.weighting);
    }
}

TEST(KelpaLog, NamesAndSingleModes)
{
    // Two letters then zero bytes; an all-zero name.
    EXPECT_EQ(ParseKelpaBody(KelpaBodyBytes(0, QByteArray("AB\0\0\0\0\0\0", 8))).Name, QStringLiteral("AB"));
    // Kind 2 makes this a single measurement of the "Machine" kind, which brings its own
    // measurement type and accelerometer number.
    const KelpaHeader h = ParseKelpaHeader(KelpaHeaderBytes(52, 0, 0, 0, 0, 2));
    const KelpaBody b = ParseKelpaBody(KelpaBodyBytes(0, QByteArray()));
    const LogListEntry e = MakeKelpaEntry(h, b, QStringLiteral("Record"));
    EXPECT_EQ(e.ModeText, QStringLiteral("Single"));
    EXPECT_EQ(e.SingleKind, QStringLiteral("Machine"));
    EXPECT_EQ(e.GroupText, QString());
    const auto m = MakeKelpaMeasurement(h, b, e);
    // A log without a name gets default texts in the measurement, while the group text of its list
    // entry stays empty.
    EXPECT_EQ(m->Tool, QStringLiteral("Tool"));
    EXPECT_EQ(m->UserRecord, QStringLiteral("Record"));
    EXPECT_EQ(m->Mode, QStringLiteral("Machine"));
    EXPECT_EQ(m->iMeasurementType, 3);
    EXPECT_EQ(m->Accelerometer, 4);
    // An unknown model code.
    EXPECT_EQ(KelpaModelFor(4).Family, QString());
    // An unknown model has an empty family, and that must lead to measurement type 0.
    EXPECT_EQ(KelpaMeasurementType(QString()), 0);
    EXPECT_EQ(KelpaModelFor(10).Family, QStringLiteral("Dovreth-HAV"));
}

// A footer takes 220 bytes and a record 144, so 364 is the shortest body with one record. With
// setting 0 records are optional and a short footer is accepted, but 300 bytes fail because the 80
// beyond the footer make no whole record. With settings 1 and 2 anything under 364 is too short,
// and spare bytes at the end are ignored.
TEST(TrevanLog, BodySplitTable)
{
    struct Case {
        int setting;
        int length;
        TrevanBody::Outcome outcome;
        int records;
        int count;
    } cases[] = {
        {0, 220, TrevanBody::Outcome::Ok, 0, 1},
        {0, 150, TrevanBody::Outcome::Ok, 0, 1},
        {0, 364, TrevanBody::Outcome::Ok, 1, 1},
        {0, 300, TrevanBody::Outcome::WrongFooterLength, 0, 1},
        {1, 220 + 3 * 144, TrevanBody::Outcome::Ok, 3, 3},
        {1, 220 + 3 * 144 + 10, TrevanBody::Outcome::Ok, 3, 3},
        {1, 364, TrevanBody::Outcome::Ok, 1, 1},
        {1, 363, TrevanBody::Outcome::TooShort, 0, 1},
        {1, 220, TrevanBody::Outcome::TooShort, 0, 1},
        {2, 0, TrevanBody::Outcome::TooShort, 0, 1},
    };
    for (const auto& c : cases) {
        QByteArray body;
        // Whole records only: a length of 662 gives 442 / 144 = 3 and leaves 10 bytes over.
        const int records = c.length >= 364 ? (c.length - 220) / 144 : 0;
        for (int i = 0; i < records; ++i)
            body += IntervalBytes(1.0 + i);
        body += Footer("F");
        // Cuts or fills the body to the exact length under test. The filler is not zero and comes
        // after the footer, so a footer taken from the end of the data would show a wrong name.
        body = body.left(c.length);
        if (body.size() < c.length)
            body.append(QByteArray(c.length - body.size(), '\x55'));
        const TrevanBody split = SplitTrevanBody(body, c.length, c.setting);
        EXPECT_EQ(split.Result, c.outcome) << c.setting << "/" << c.length;
        EXPECT_EQ(static_cast<int>(split.Records.size()), c.records) << c.setting << "/" << c.length;
        EXPECT_EQ(split.IntervalCount, c.count) << c.setting << "/" << c.length;
        // At 150 bytes the footer ends before offset 204, so there is no name to compare.
        if (c.outcome == TrevanBody::Outcome::Ok && c.length >= 220) {
            EXPECT_EQ(TrevanFileName(split.Footer), QStringLiteral("F")) << c.setting << "/" << c.length;
        }
    }
}

TEST(TrevanLog, FileWithIntervalsGivesTheMeasurement)
{
    const int length = 220 + 3 * 144;
    const TrevanHeader h = ParseTrevanHeader(TrevanHeaderBytes(152 + length, 5, 1, 1));
    // The size is passed explicitly because the name contains zero bytes, and a plain string would
    // end at the first one.
    const QByteArray body = IntervalBytes(1) + IntervalBytes(2) + IntervalBytes(3) + Footer(QByteArray("GR\0ND\0ER", 8));
    // The split needs the header's interval setting, and the entry and the measurement below need
    // its footer, so these steps cannot change places.
    const TrevanBody split = SplitTrevanBody(body, length, h.TimeInterval);
    const LogListEntry e = MakeTrevanEntry(h, split.Footer, QStringLiteral("Date"));
    EXPECT_EQ(e.ModelText, QStringLiteral("Trevan(8)"));
    EXPECT_EQ(e.ModeText, QStringLiteral("HARM"));
    // Zero bytes inside the name are dropped, not taken as its end. The measurement still keeps
    // the single positions, as the FileName checks below show.
    EXPECT_EQ(e.Name, QStringLiteral("GRNDER"));
    EXPECT_EQ(e.GroupText, QStringLiteral("05/03/21"));

    const auto m = MakeTrevanMeasurement(h, split, e, 7);
    // The number passed in is padded to four digits.
    EXPECT_EQ(m->Record, QStringLiteral("0007"));
    EXPECT_EQ(m->Instrument, QStringLiteral("KT590 Trevan(8)"));
    EXPECT_EQ(m->ModeStr, QStringLiteral("HARM"));
    EXPECT_EQ(m->iMeasurementType, 1);
    EXPECT_EQ(m->Metric, 3);
    // Three records of 144 bytes; the footer is not counted.
    EXPECT_EQ(m->HistoryLength, 432);
    EXPECT_EQ(m->SerialNumber, 80042);
    EXPECT_EQ(m->VersionNumber, 3);
    EXPECT_EQ(m->HeaderVersion, 3);
    EXPECT_EQ(m->Range, 3);
    EXPECT_EQ(m->Units, 2);
    EXPECT_EQ(m->Language, 2);
    EXPECT_EQ(m->Interval, 60);
    EXPECT_EQ(m->Sensitivity, 10);
    EXPECT_EQ(m->Axis[2], 3);
    EXPECT_EQ(m->Scaling[1], 1.0);
    EXPECT_EQ(m->EnableCrestFactor, 1);
    EXPECT_EQ(m->VDVlimitValue, 21.0);
    EXPECT_EQ(m->FactoryCalDate, (clsDate{4, 5, 6}));
    EXPECT_EQ(m->UserCalTime.Hour, 12);
    EXPECT_EQ(m->BandPass, 2);
    EXPECT_EQ(m->EndTime.FormTime(true), QStringLiteral("09:03:00"));
    EXPECT_EQ(m->ElapsedTime, 180);
    EXPECT_EQ(m->ExposureTime, 170);
    EXPECT_EQ(m->AEq[1], 2.0);
    EXPECT_EQ(m->Peak[2], 7.0);
    EXPECT_EQ(m->VDV[0], 0.5);
    EXPECT_EQ(m->VectorSum, 2.8);
    EXPECT_EQ(m->DominantAxisDirection, 2);
    EXPECT_EQ(m->ExposurePoints8hr, 33);
    EXPECT_EQ(m->VDVDominantAxis, 6.5);
    EXPECT_EQ(m->VDVDominantAxisDirection, 3);
    EXPECT_EQ(m->CrestFactor[2], 5.0);
    EXPECT_EQ(m->OverZ, QStringLiteral("Y"));
    EXPECT_EQ(m->OverX, QStringLiteral("N"));
    EXPECT_EQ(m->Underrange[0], 9);
    EXPECT_EQ(m->TransducerRemoved, 1);
    EXPECT_EQ(m->OverloadPercentage, 4);
    EXPECT_EQ(m->FileName[2], QString());
    EXPECT_EQ(m->FileName[3], QStringLiteral("N"));
    EXPECT_EQ(m->FileNameStr(), QStringLiteral("GRNDER"));
    EXPECT_EQ(m->UserRecord, QStringLiteral("GRNDER"));
    // Must hold before the second item is dereferenced.
    ASSERT_EQ(m->TimeHistory.Count(), 3);
    // Items count from 1, so this is the record built with base 2: Peak[1] is 2 * 10 + 1 = 21 and
    // VDV[2] is 2 / 2 + 2 = 3.
    const auto& second = *m->TimeHistory.Item(2);
    EXPECT_EQ(second.AEq[0], 2.0);
    EXPECT_EQ(second.Peak[1], 21.0);
    EXPECT_EQ(second.VDV[2], 3.0);
    EXPECT_EQ(second.VectorSum, 6.0);
    EXPECT_EQ(second.DominantAxis, 4.0);
    EXPECT_EQ(second.DominantAxisDirection, 3);
    EXPECT_EQ(second.VDVVectorSum, 8.0);
    EXPECT_EQ(second.VDVDominantAxis, 10.0);
    EXPECT_EQ(second.VDVDominantAxisDirection, 1);
    EXPECT_EQ(second.CrestFactor[2], 5.0);
    EXPECT_EQ(second.Overload(1), QStringLiteral("1"));
    EXPECT_EQ(second.Underrange(2), QStringLiteral("5"));
}

// With interval setting 0 a body may still carry one record. Its 144 bytes count towards
// HistoryLength, but no time history item is made from it.
TEST(TrevanLog, OneRecordMakesNoIntervalObject)
{
    const TrevanHeader h = ParseTrevanHeader(TrevanHeaderBytes(152 + 364, 5, 0, 0));
    const TrevanBody split = SplitTrevanBody(IntervalBytes(1) + Footer("X"), 364, 0);
    const auto m = MakeTrevanMeasurement(h, split, MakeTrevanEntry(h, split.Footer, {}), 1);
    EXPECT_EQ(m->TimeHistory.Count(), 0);
    EXPECT_EQ(m->HistoryLength, 144);
    EXPECT_EQ(m->ModeStr, QStringLiteral("WBV"));
    EXPECT_EQ(m->iMeasurementType, 2);
    EXPECT_EQ(m->UserRecord, QStringLiteral("X"));
}

// For the two models with the high codes the model decides the mode, so the table gives each the
// opposite mode in its header. The last row has an ordinary model with unknown mode 7: the mode
// text stays empty and the type falls back to 2.
TEST(TrevanLog, ZephraModelsForceTheMode)
{
    struct Case {
        std::int32_t model, mode;
        QString modeText;
        int type;
        QString instrument;
    } cases[] = {
        {0x1000001, 0, QStringLiteral("HARM"), 1, QStringLiteral("Zephra\u00B2")},
        {0x1000000, 1, QStringLiteral("WBV"), 2, QStringLiteral("Zephra\u00B2")},
        {5, 7, QString(), 2, QStringLiteral("KT590 Trevan(8)")},
    };
    for (const auto& c : cases) {
        const TrevanHeader h = ParseTrevanHeader(TrevanHeaderBytes(152 + 220, c.model, c.mode, 0));
        const TrevanBody split = SplitTrevanBody(Footer({}), 220, 0);
        const auto m = MakeTrevanMeasurement(h, split, MakeTrevanEntry(h, split.Footer, {}), 1);
        EXPECT_EQ(m->ModeStr, c.modeText);
        EXPECT_EQ(m->iMeasurementType, c.type);
        EXPECT_EQ(m->Instrument, c.instrument);
        // The footer has no name, so the default text is used.
        EXPECT_EQ(m->UserRecord, QStringLiteral("Record"));
    }
}

TEST(DriverGroups, GroupChoiceTable)
{
    clsFolder folder;
    // Combine off: a second log of the same date gets a counter.
    auto a = ChooseGroup(folder, QStringLiteral("05/03/21"), 1, 0, 2, false, false);
    // The same arguments again must not return the first group, because combining is off.
    auto b = ChooseGroup(folder, QStringLiteral("05/03/21"), 1, 0, 2, false, false);
    EXPECT_EQ(a->Name, QStringLiteral("05/03/21"));
    EXPECT_EQ(b->Name, QStringLiteral("05/03/21 (1)"));
    EXPECT_EQ(a->Number, 1);
    EXPECT_EQ(a->iIntegration, 2);

    // Combine on: same name and type but other units first gives a counter name...
    clsFolder f2;
    // This group has units 2. The next request asks for units 0, so it may not join even though
    // name and type agree.
    ChooseGroup(f2, QStringLiteral("Tool"), 1, 2, 2, false, false);
    auto c = ChooseGroup(f2, QStringLiteral("Tool"), 1, 0, 2, true, false);
    EXPECT_EQ(c->Name, QStringLiteral("Tool (1)"));
    // ...and a matching group after it receives the log.
    auto d = ChooseGroup(f2, QStringLiteral("Tool (1)"), 1, 0, 2, true, false);
    // Compares the pointers: the log must go into the very same group, not into a new one that
    // looks alike.
    EXPECT_EQ(d, c);
    clsFolder f3;
    // Two groups share name and type and differ in units. The search has to go past the first and
    // stop at the second, without adding a third.
    for (std::int16_t units : {2, 0}) {
        auto g = std::make_shared<clsGroup>();
        g->Name = QStringLiteral("X");
        g->iMeasurementType = 1;
        g->Units = units;
        f3.Groups.Add(g);
    }
    auto match = ChooseGroup(f3, QStringLiteral("X"), 1, 0, 2, true, false);
    EXPECT_EQ(match, f3.Groups.Item(2));
    EXPECT_EQ(f3.Groups.Count(), 2);
    // Numbering starts at 1 in a group that has no measurements yet.
    EXPECT_EQ(NextMeasurementNumber(*match), 1);
}
