/*
 * Checks what copying the current view puts on the clipboard: tab-separated text for the tables,
 * and for charts and the location table an HTML table beside the text. Each test fills a fixture's
 * group or folder, builds a MeasurementDisplay on the fixture's workspace, calls
 * CopyViewToClipboard and reads the application clipboard back. Expected texts are written out by
 * hand, or taken from the export functions or the grid so that the outputs must agree. The
 * clipboard is shared by all the tests, so a marker text is put on it before each copy. Data must
 * be in the fixture before SetupMeasurementDisplay runs.
 */
#include "DisplayFixture.h"
#include "core/assessment/ClipboardText.h"
#include "core/assessment/MeasurementExport.h"
#include "core/assessment/TimeHistoryValues.h"
#include "core/model/clsLocation.h"
#include "gui/views/CalcGrid.h"
#include "gui/views/ClipboardExport.h"
#include "gui/views/MeasurementDisplay.h"

#include <QApplication>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

QString ClipboardText() { return QApplication::clipboard()->text(); }
// A text that ends with a line end gives an empty last element, so its size is one more than its
// number of lines. The line counts below depend on this.
QStringList Lines(const QString& text) { return text.split(QStringLiteral("\r\n")); }

// Copies the tab shown and returns what the clipboard then holds.
QString CopyTab(DisplayFixture& f, MeasurementDisplay& d, int tab)
{
    // The tab in front decides what is copied, so it is chosen before the copy.
    d.listViewTab()->setCurrentIndex(tab);
    // A copy that did nothing would leave this marker and fail the caller's comparison, instead of
    // passing on the text of an earlier copy.
    QApplication::clipboard()->setText(QStringLiteral("left over"));
    CopyViewToClipboard(f.ws, d, MeasurementViewMode);
    return ClipboardText();
}

// Two included hand-arm measurements: 2 m/s² for 8 hours and 4 m/s² for 2 hours.
struct HandArmPair : DisplayFixture {
    HandArmPair() : DisplayFixture(1, false)
    {
        group->Measurements.Add(Downloaded(1, 1, 2.0, 0.0, 0.0));
        auto second = Downloaded(2, 1, 4.0, 0.0, 0.0);
        // 4 m/s² over 2 of 8 hours weighs 4 · √(2/8) = 2.0, as much as the first measurement's 2
        // m/s² over 8 hours, so both give the same points.
        second->ExpTime = clsTime{2, 0, 0, 0};
        second->StartTime = clsTime{13, 5, 0, 0};
        group->Measurements.Add(second);
    }
};

TEST(ClipboardExport, HandArmGroupOfTwoGivesSixLines)
{
    HandArmPair f;
    MeasurementDisplay d(f.ws);
    d.SetupMeasurementDisplay(0, false);
    const QString text = CopyTab(f, d, MeasurementDisplay::TabCalculator);

    const QStringList lines = Lines(text);
    // Name, headings, an empty line, two rows and the totals. ASSERT, because the lines are
    // indexed below.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], "J. Smith");
    EXPECT_EQ(lines[1], "No\tTime\tDate\tDuration (hh:mm:ss)\tNote\tX (m/s²)\tY (m/s²)\tZ (m/s²)\tOL\t"
                        "Vector Sum (m/s²)\tMax Dur(AV)(rms) (hh:mm)\tMax Dur(LV)(rms) (hh:mm)\tExp (hh:mm)\t"
                        "Ai(8) (m/s²)\tInc\tExposure Points");
    EXPECT_EQ(lines[2], "");
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("1\t09:30\t12/11/22\t00:05:00\t\t2.00\t0.00\t0.00\t")));
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("2\t13:05\t12/11/22\t")));
    // Daily A(8) = sqrt(2² + 4² x 2/8) = 2.83 under "Ai(8)"; 64 + 64 points under "Exposure Points".
    EXPECT_EQ(lines[5], "\t\t\t\t\t\t\t\t\t\t\t\t\t2.83\t\t128");
    EXPECT_FALSE(text.endsWith(QStringLiteral("\r\n")));
    // The same text tremora-cli export prints for the group.
    EXPECT_EQ(text, ExportMeasurementTable(f.ws, *f.group, {}));

    // Changing the Clipboard list changes the copy, not the screen.
    f.ws.Prefs.FieldLists[1][FieldTarget::Clipboard] = {1, 14, 19, -2};
    EXPECT_EQ(Lines(CopyTab(f, d, MeasurementDisplay::TabCalculator))[1], "No\tAi(8) (m/s²)\tExposure Points");
    // The display is not set up again after the list changes, so this shows that the copy itself
    // leaves the grid's columns alone.
    EXPECT_EQ(d.gridCalculator(0)->Cols(), 16);
}

TEST(ClipboardExport, AGroupWithEveryMeasurementExcludedHasNoTotalsLine)
{
    HandArmPair f;
    // Done before the display is set up, so that the grid is built from the excluded measurements
    // too.
    for (const auto& m : f.group->Measurements)
        m->Include = QStringLiteral("N");
    MeasurementDisplay d(f.ws);
    d.SetupMeasurementDisplay(0, false);
    const QString text = CopyTab(f, d, MeasurementDisplay::TabCalculator);
    EXPECT_EQ(Lines(text).size(), 6);  // name, fields, empty, two rows, nothing after the last line end
    // The count alone does not tell this from the copy with totals, which also splits into six:
    // there the sixth element is the totals line, here it is the empty piece after the last line
    // end.
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
}

TEST(ClipboardExport, VdvCalculatorUsesTheVdvLists)
{
    DisplayFixture f(2, false);
    auto m = Downloaded(1, 2, 0.3, 0.4, 0.5);
    m->EnableVDV = 1;
    m->ValueZ175 = 5.0;
    f.group->Measurements.Add(m);
    MeasurementDisplay d(f.ws);
    d.SetupMeasurementDisplay(0, false);
    ASSERT_TRUE(d.listViewTab()->isTabVisible(MeasurementDisplay::TabVdv));
    const QString text = CopyTab(f, d, MeasurementDisplay::TabVdv);
    // The calculator's copy is compared with the default options; the VDV tab's must match the
    // export with this switch on.
    ExportOptions vdv;
    vdv.VdvTable = true;
    EXPECT_EQ(text, ExportMeasurementTable(f.ws, *f.group, vdv));
    EXPECT_THAT(Lines(text)[1], ContainsText(QStringLiteral("\tShift VDV (m/s^1.75)\t")));
}

TEST(ClipboardExport, CumulativeGridAsShown)
{
    HandArmPair f;
    MeasurementDisplay d(f.ws);
    d.SetupMeasurementDisplay(0, false);
    const QStringList lines = Lines(CopyTab(f, d, MeasurementDisplay::TabCumulative));
    const CalcGrid* grid = d.gridCumulative(MeasurementDisplay::TabCumulative);
    // One line for each grid row, the headings being row 0, plus the empty element after the last
    // line end.
    ASSERT_EQ(lines.size(), grid->Rows() + 1);
    EXPECT_EQ(lines[0], "Parameter\tX\tY\tZ");
    for (int r = 0; r < grid->Rows(); ++r) {
        QStringList expected;
        for (int c = 0; c < grid->Cols(); ++c)
            expected << grid->Text(r, c);
        EXPECT_EQ(lines[r], expected.join(QLatin1Char('\t')));
    }
    EXPECT_EQ(lines[2], "AEq (m/s²)\t0.00\t0.00\t0.00");
    EXPECT_EQ(lines.last(), "");
}

TEST(ClipboardExport, AlarmCellsGiveTheirBandNames)
{
    DisplayFixture f(3, false);
    auto m = Downloaded(1, 3, 0.5, 0.0, 0.0);
    m->Instrument = QStringLiteral("Kelpa KT520S");
    m->Mode = QStringLiteral("Machine");
    m->Metric = 1;
    m->Amax = {4.5, 0.0, 0.0};
    f.group->Measurements.Add(m);
    MeasurementDisplay d(f.ws);
    d.SetupMeasurementDisplay(0, false);
    ASSERT_TRUE(d.listViewTab()->isTabVisible(MeasurementDisplay::TabAlarms));

    const QStringList lines = Lines(CopyTab(f, d, MeasurementDisplay::TabAlarms));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("\tMounting = Rigid\tMounting = Flexible")));
    // The yellow cell is an "Alert", as the legend's caption beside the yellow box reads.
    EXPECT_EQ(lines[1], "Group 1\tWarning\tAlert");
    EXPECT_EQ(lines[2], "Group 2\tDanger\tWarning");
    EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("lblYellow"))->text(), "Alert");
}

// A hand-arm measurement with `count` one-second records from 10:00:00, and a second measurement.
struct HistoryPair : DisplayFixture {
    explicit HistoryPair(int count) : DisplayFixture(1, false)
    {
        group->Measurements.Add(WithTimeHistory(count));
        group->Measurements.Add(Downloaded(2, 1, 3.0, 4.0, 0.0));
    }
};

TEST(ClipboardExport, HistoryTableCopiesEveryRecordFromTheSecondOn)
{
    HistoryPair f(1000);
    MeasurementDisplay d(f.ws);
    d.SetupMeasurementDisplay(0, false);
    const QString text = CopyTab(f, d, MeasurementDisplay::TabHistoryTable);
    const QStringList lines = Lines(text);
    // 1 heading + 999 records + the empty element after the last line end = 1001. The first
    // record, at 10:00:00, is left out.
    ASSERT_EQ(lines.size(), 1001);  // the table shows one page of 725; the copy has all 999
    EXPECT_EQ(lines[0], "Time\tX (m/s²)\tY (m/s²)\tZ (m/s²)\tVector Sum (m/s²)");
    EXPECT_EQ(lines[1], "10:00:01\t1.00\t0.30\t0.40\t1.12");
    // The 1000th record is 999 s after 10:00:00, which is 16 min 39 s. Its vector sum is √(3.00² +
    // 0.30² + 0.40²) = √9.25 = 3.04.
    EXPECT_EQ(lines[999], "10:16:39\t3.00\t0.30\t0.40\t3.04");
    EXPECT_EQ(text, TimeHistoryClipboardText(f.ws, *f.group->Measurements.Item(1), 0));

    // The maxima chosen in the selector: no vector sum.
    d.comboChartData(0)->setCurrentIndex(1);
    // Qt sends activated only for a user's choice, not for setCurrentIndex, so the test sends it
    // itself.
    emit d.comboChartData(0)->activated(1);
    QString chosen;
    DisplayTimeHistoryClipboard(f.ws, d, chosen);
    EXPECT_EQ(Lines(chosen)[0], "Time\tX (m/s²)\tY (m/s²)\tZ (m/s²)");
    EXPECT_EQ(Lines(chosen)[1], "10:00:01\t9.00\t8.00\t7.00");
    EXPECT_EQ(Lines(CopyTab(f, d, MeasurementDisplay::TabHistoryTable)), Lines(chosen));
}

TEST(ClipboardExport, ChartsPutAPictureAndTheirDataOnOneEntry)
{
    HistoryPair f(30);
    MeasurementDisplay d(f.ws);
    d.resize(800, 600);
    d.show();
    d.SetupMeasurementDisplay(0, false);

    struct Case {
        int tab;
        QString data;
    };
    // The expected texts come from the workspace and the measurements, not from the display, so a
    // chart holding other data would fail.
    const Case cases[] = {
        {MeasurementDisplay::TabHistoryGraph, ChartDataText(HistoryChartData(f.ws, *f.group->Measurements.Item(1), 0))},
        {MeasurementDisplay::TabTrend, ChartDataText(TrendChartData(f.ws, *f.group))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        d.listViewTab()->setCurrentIndex(c.tab);
        QApplication::clipboard()->setText(QStringLiteral("left over"));
        CopyViewToClipboard(f.ws, d, MeasurementViewMode);
        // The clipboard owns this object and may drop it at the next change, so it is fetched anew
        // after each copy and not kept.
        const QMimeData* data = QApplication::clipboard()->mimeData();
        ASSERT_NE(data, nullptr);
        EXPECT_TRUE(data->hasImage());
        const QImage picture = qvariant_cast<QImage>(data->imageData());
        EXPECT_FALSE(picture.isNull());
        EXPECT_EQ(data->text(), c.data);
        // Beside them the HTML table of typed cells, one row per line of the text.
        ASSERT_TRUE(data->hasHtml());
        // Less 1 for the empty element after the last line end: the history's 32 elements mean 31
        // rows, the heading's included.
        EXPECT_EQ(data->html().count(QStringLiteral("<tr>")), Lines(c.data).size() - 1);
    }
    EXPECT_EQ(Lines(cases[0].data).size(), 32);  // header, 30 records, nothing after the last line end
    // Unlike the history table's copy, the graph's data starts with the first record, at 10:00:00.
    EXPECT_TRUE(cases[0].data.startsWith(QStringLiteral("\tx-axis\ty-axis\tz-axis\tvector sum\r\n10:00:00\t")));
    EXPECT_EQ(Lines(cases[1].data)[2], "12/11/22 09:30:00\t5.00");
}

TEST(ClipboardExport, LocationTableSkipsDeletedAndMarksExcludedReadings)
{
    DisplayFixture f(1, false);
    auto location = std::make_shared<clsLocation>();
    location->Name = QStringLiteral("Fan 2 NDE");
    // Reading 1 is plain, 2 is deleted and 3 is excluded. Time and value differ in each (11:15 and
    // 1.5, 12:15 and 3.0, 13:15 and 4.5), so the rows copied can be told apart.
    for (int i = 1; i <= 3; ++i) {
        auto r = std::make_shared<clsLocationData>();
        r->Number = static_cast<std::int16_t>(i);
        r->SampleDate = clsDate{2, 4, 97};
        r->SampleTime = clsTime{10 + i, 15, 30, 0};
        r->Value = 1.5f * static_cast<float>(i);
        r->Detector = QStringLiteral("PK");
        r->Filter = QStringLiteral("2-1k");
        r->xType = QStringLiteral("DIS");
        r->Include = i == 3 ? QStringLiteral("N") : QStringLiteral("Y");
        r->Delete = i == 2 ? QStringLiteral("D") : QString();
        location->LocationDatas.Add(r);
    }
    f.folder->Locations->Add(location);
    // Counted from 1: this is the location just added, and 2 below is past the end.
    f.ws.CurrentItemIndex = 1;
    MeasurementDisplay d(f.ws);

    QApplication::clipboard()->setText(QStringLiteral("left over"));
    CopyViewToClipboard(f.ws, d, QStringLiteral("LOGTABLE"));
    // The row after the deleted one keeps its own number 3 and is not renumbered. The times drop
    // their 30 seconds, and there is no totals line.
    EXPECT_EQ(ClipboardText(), "Fan 2 NDE\r\nNo\tDate\tTime\tUnit\tDetector\tFilter\tType\tInc\r\n\r\n"
                               "1\t02/04/97\t11:15\t1.50um\tPK\t2-1k\tDIS\tYes\r\n"
                               "3\t02/04/97\t13:15\t4.50um\tPK\t2-1k\tDIS\tNo\r\n");
    // The HTML flavour: the value 1.50 as the number 1.5 with two places and "um" in a cell of its own; the
    // date 2 April 1997 as a day count from 1899-12-30: 2 days to 1900-01-01, 97 years of 365 days and 24 leap
    // days (1904 to 1996) to 1997-01-01, 35,429, then 31 + 28 + 31 + 1 = 91 days: 2 + 35,429 + 91 = 35,522.
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->hasHtml());
    const QString html = data->html();
    EXPECT_THAT(html, ContainsText(QStringLiteral("<td sdval=\"1.5\" x:num=\"1.5\" sdnum=\"1033;0;0.00\">1.50</td>"))) << html.toStdString();
    // Only the end of the cell is matched, so its attributes do not matter here.
    EXPECT_THAT(html, ContainsText(QStringLiteral(">um</td>")));
    EXPECT_THAT(html, ContainsText(QStringLiteral("<td sdval=\"35522\" x:num=\"35522\" sdnum=\"1033;0;YYYY-MM-DD\">1997-04-02</td>")));

    // No such location: the clipboard is only cleared.
    f.ws.CurrentItemIndex = 2;
    // Without the marker an empty clipboard could not be told from one that was empty before the
    // copy.
    QApplication::clipboard()->setText(QStringLiteral("left over"));
    CopyViewToClipboard(f.ws, d, QStringLiteral("LOGTABLE"));
    EXPECT_EQ(ClipboardText(), "");
    // Neither copy, not even the one without a location, leaves an entry in the prompter's log.
    EXPECT_TRUE(f.prompter.Log.empty());
}

}  // namespace
