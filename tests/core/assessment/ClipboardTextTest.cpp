#include "AssessmentFixture.h"
#include "core/assessment/ClipboardText.h"
#include "core/assessment/TimeHistoryValues.h"
#include "core/model/clsFolder.h"
#include "core/model/clsLocation.h"

#include <gtest/gtest.h>

namespace {

QStringList Lines(const QString& text) { return text.split(QStringLiteral("\r\n")); }

std::shared_ptr<clsLocationData> Reading(int number, int hour, int minute, float value, const char* include,
                                         const char* deleted = "")
{
    auto r = std::make_shared<clsLocationData>();
    r->Number = static_cast<std::int16_t>(number);
    r->SampleDate = clsDate{7, 3, 98};
    r->SampleTime = clsTime{hour, static_cast<std::int16_t>(minute), 41, 0};
    r->Value = value;
    r->Detector = QStringLiteral("RMS");
    r->Filter = QStringLiteral("10-1k");
    r->xType = QStringLiteral("VEL");
    r->Include = QLatin1String(include);
    r->Delete = QLatin1String(deleted);
    return r;
}

std::shared_ptr<clsLocation> Pump()
{
    auto location = std::make_shared<clsLocation>();
    location->Name = QStringLiteral("Pump 3 DE");
    location->LocationDatas.Add(Reading(1, 8, 5, 1.234f, "Y"));
    location->LocationDatas.Add(Reading(2, 9, 15, 2.5f, "Y", "D"));  // deleted: not copied
    location->LocationDatas.Add(Reading(3, 14, 0, 12.005f, "N"));    // excluded: copied with "No"
    location->LocationDatas.Add(Reading(4, 16, 30, 0.0f, ""));       // anything but "N" is included
    return location;
}

TEST(LocationTableText, SkipsDeletedReadingsAndMarksExcludedOnes)
{
    AssessmentFixture f;
    const QString text = LocationTableText(f.ws, *Pump());
    EXPECT_EQ(Lines(text), (QStringList{
                               "Pump 3 DE",
                               "No\tDate\tTime\tUnit\tDetector\tFilter\tType\tInc",
                               "",
                               "1\t07/03/98\t08:05\t1.23mms-1\tRMS\t10-1k\tVEL\tYes",
                               "3\t07/03/98\t14:00\t12.01mms-1\tRMS\t10-1k\tVEL\tNo",
                               "4\t07/03/98\t16:30\t0.00mms-1\tRMS\t10-1k\tVEL\tYes",
                               "",
                           }));

    // The user's decimal separator, never digit grouping.
    f.ws.App.Locale = QLocale(QLocale::German, QLocale::Germany);
    auto big = Pump();
    big->LocationDatas.Item(1)->Value = 1234.5f;
    EXPECT_EQ(Lines(LocationTableText(f.ws, *big))[3], "1\t07/03/98\t08:05\t1234,50mms-1\tRMS\t10-1k\tVEL\tYes");
}

TEST(LocationTableText, FolderTablesLeaveOutDeletedLocations)
{
    AssessmentFixture f;
    clsFolder folder;
    auto first = Pump();
    auto gone = Pump();
    gone->Name = QStringLiteral("Gone");
    gone->Delete = QStringLiteral("D");
    auto empty = std::make_shared<clsLocation>();
    empty->Name = QStringLiteral("Fan");
    folder.Locations->Add(first);
    folder.Locations->Add(gone);
    folder.Locations->Add(empty);

    const QString text = LocationTablesText(f.ws, folder);
    EXPECT_EQ(text, LocationTableText(f.ws, *first) + QStringLiteral("\r\n") + LocationTableText(f.ws, *empty));
    EXPECT_THAT(text, ::testing::Not(ContainsText(QStringLiteral("Gone"))));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\nFan\r\nNo\tDate\tTime\tUnit\tDetector\tFilter\tType\tInc\r\n\r\n")));
    EXPECT_EQ(LocationTablesText(f.ws, clsFolder{}), "");
}

TEST(GridClipboardText, PaintedCellsGiveTheirBandNames)
{
    using C = ClipboardCell;
    const std::vector<std::vector<C>> rows{
        {{"rpm", C::NoBand}, {"Alarm Status", C::NoBand}},
        {{"<500", C::NoBand}, {"", C::Yellow}},
        {{"", C::Green}, {"ignored", C::Orange}},
        {{"", C::Red}, {"", C::NoBand}},
    };
    EXPECT_EQ(GridClipboardText(rows),
              "rpm\tAlarm Status\r\n<500\tAlert\r\nOK\tWarning\r\nDanger\t\r\n");
    EXPECT_EQ(GridClipboardText({}), "");
}

// A measurement with interval records every 30 seconds from 23:59:00.
struct HistoryFixture : AssessmentFixture {
    std::shared_ptr<clsMeasurementData> m;
    explicit HistoryFixture(int mode, int count)
    {
        m = AddDownloaded(mode, 1.0, 1.0, 1.0, 8, 0);
        m->StartTime = clsTime{23, 59, 0, 0};
        m->HistoryInterval = 30;
        m->HistoryLength = count;
        for (int i = 1; i <= count; ++i) {
            auto r = std::make_shared<clsTimeHistory>();
            r->AEqAverageX = 0.3f * static_cast<float>(i);
            r->AEqAverageY = 0.4f;
            r->AEqAverageZ = 1.2f;
            r->AmaxX = 9.0f;
            r->AmaxY = 8.0f;
            r->AmaxZ = 7.0f;
            m->TimeHistory.Add(r);
        }
    }
};

TEST(TimeHistoryClipboardText, HeaderAndColumnsByModeAndParameter)
{
    struct Case {
        int mode;
        int item;
        QStringList lines;
    };
    const Case cases[] = {
        // Hand-arm with the average: the vector sum column; the first record is left out; times pass midnight.
        {1, 0, {"Time\tX (m/s²)\tY (m/s²)\tZ (m/s²)\tVector Sum (m/s²)",
         "23:59:30\t0.60\t0.40\t1.20\t1.40", "00:00:00\t0.90\t0.40\t1.20\t1.55", ""}},
        {1, -1, {"Time\tX (m/s²)\tY (m/s²)\tZ (m/s²)\tVector Sum (m/s²)",
         "23:59:30\t0.60\t0.40\t1.20\t1.40", "00:00:00\t0.90\t0.40\t1.20\t1.55", ""}},
        {1, 1, {"Time\tX (m/s²)\tY (m/s²)\tZ (m/s²)",
         "23:59:30\t9.00\t8.00\t7.00", "00:00:00\t9.00\t8.00\t7.00", ""}},
        {2, 0, {"Time\tX (m/s²)\tY (m/s²)\tZ (m/s²)",
         "23:59:30\t0.60\t0.40\t1.20", "00:00:00\t0.90\t0.40\t1.20", ""}},
        {3, 0, {"Time\tX (m/s²)",
         "23:59:30\t0.60", "00:00:00\t0.90", ""}},
        {5, 1, {"Time\tX (m/s²)\tY (m/s²)\tZ (m/s²)",
         "23:59:30\t9.00\t8.00\t7.00", "00:00:00\t9.00\t8.00\t7.00", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode * 10 + c.item);
        HistoryFixture f(c.mode, 3);
        EXPECT_EQ(Lines(TimeHistoryClipboardText(f.ws, *f.m, c.item)), c.lines);
    }
}

TEST(TimeHistoryClipboardText, EveryRecordFromTheSecondOnWithoutPaging)
{
    HistoryFixture f(2, 1000);
    const QStringList lines = Lines(TimeHistoryClipboardText(f.ws, *f.m, 0));
    ASSERT_EQ(lines.size(), 1001);  // header, records 2 to 1000, nothing after the last line end
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("23:59:30\t0.60\t")));
    EXPECT_TRUE(lines[999].startsWith(QStringLiteral("08:18:30\t300.00\t"))) << lines[999].toStdString();
    EXPECT_EQ(lines[1000], "");

    HistoryFixture one(1, 1);
    EXPECT_EQ(TimeHistoryClipboardText(one.ws, *one.m, 0),
              "Time\tX (m/s²)\tY (m/s²)\tZ (m/s²)\tVector Sum (m/s²)\r\n");
}

TEST(ChartDataText, HistoryAndTrendCharts)
{
    HistoryFixture f(1, 2);
    EXPECT_EQ(ChartDataText(HistoryChartData(f.ws, *f.m, 0)),
              "\tx-axis\ty-axis\tz-axis\tvector sum\r\n"
              "23:59:00\t0.30\t0.40\t1.20\t1.30\r\n"
              "23:59:30\t0.60\t0.40\t1.20\t1.40\r\n");
    EXPECT_EQ(ChartDataText(HistoryChartData(f.ws, *f.m, 1)),
              "\tx-axis\ty-axis\tz-axis\r\n23:59:00\t9.00\t8.00\t7.00\r\n23:59:30\t9.00\t8.00\t7.00\r\n");

    // The trend: the group's included measurements with their start and vector sum.
    auto second = f.AddDownloaded(1, 3.0, 4.0, 0.0, 1, 0);
    second->StartDate = clsDate{5, 6, 24};
    second->StartTime = clsTime{7, 8, 9, 0};
    f.AddDownloaded(1, 9.0, 9.0, 9.0, 1, 0)->Include = QStringLiteral("N");
    f.m->StartDate = clsDate{4, 6, 24};
    EXPECT_EQ(ChartDataText(TrendChartData(f.ws, *f.group)),
              "\tVector Sum\r\n04/06/24 23:59:00\t1.73\r\n05/06/24 07:08:09\t5.00\r\n");
}

}  // namespace
