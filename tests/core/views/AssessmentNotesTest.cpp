#include "../assessment/AssessmentFixture.h"
#include "core/model/clsTimeHistory.h"
#include "core/views/AssessmentCriteria.h"
#include "core/views/CalibrationCheck.h"
#include "core/views/MeasurementView.h"
#include "core/views/ReportDetails.h"
#include "core/views/SummaryText.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {
const QLocale British(QLocale::English, QLocale::UnitedKingdom);
}

// A measurement is out of calibration when its meter's due date lies before the day it was taken.
TEST(CalibrationCheck, OverdueWhenDueBeforeTheMeasurementsDate)
{
    struct Case {
        const char* stored;  // first family: the due date as the file holds it
        clsDate measured;
        const char* expected;  // the overdue text, empty when not overdue
    };
    const Case cases[] = {
        {"11/01/2024", {2, 5, 24}, "Calibration overdue since 11/01/24"},
        {"11/01/24", {2, 5, 24}, "Calibration overdue since 11/01/24"},   // a two-digit year is this century's
        {"02/05/2024", {2, 5, 24}, ""},                                   // due on the day: still in calibration
        {"01/05/2024", {2, 5, 24}, "Calibration overdue since 01/05/24"}, // one day late
        {"01/09/2024", {14, 3, 24}, ""},
        {"00/00/2000", {2, 5, 24}, ""},  // never set: nothing to judge by
        {"", {2, 5, 24}, ""},
        {"garbled", {2, 5, 24}, ""},
    };
    for (const Case& c : cases) {
        AssessmentFixture f;
        auto m = f.AddDownloaded(1, 1.0, 1.0, 1.0, 1, 0);
        m->CalibrationDue = QLatin1String(c.stored);
        m->StartDate = c.measured;
        EXPECT_EQ(CalibrationOverdueText(*m, British), QLatin1String(c.expected)) << c.stored;
        EXPECT_EQ(CalibrationOverdue(*m), *c.expected != '\0') << c.stored;
    }

    // A log holds its date field by field; zeros mean the meter was never given one.
    AssessmentFixture f;
    auto log = f.AddLog(2, 0.5, 0.4, 0.6, 3600);
    log->StartDate = clsDate{2, 5, 24};
    log->FactoryCalDate = clsDate{11, 1, 24};
    EXPECT_EQ(CalibrationOverdueText(*log, British), "Calibration overdue since 11/01/24");
    log->FactoryCalDate = clsDate{1, 6, 25};
    EXPECT_EQ(CalibrationOverdueText(*log, British), "");
    log->FactoryCalDate = clsDate{0, 0, 0};
    EXPECT_EQ(CalibrationOverdueText(*log, British), "");
}

// The summary ends with the overdue line, set in the warning's run; the row of the calculator carries the remark;
// the instrument table marks the due date; the copy names the measurement after the table.
TEST(CalibrationCheck, SummaryRowInstrumentTableAndCopyShowIt)
{
    AssessmentFixture f;
    auto first = f.AddDownloaded(1, 3.0, 2.0, 1.0, 2, 0);
    auto second = f.AddDownloaded(1, 4.0, 3.0, 2.0, 1, 30);
    for (const auto& m : {first, second}) {
        m->StartDate = clsDate{2, 5, 24};
        m->CalibrationDue = QStringLiteral("01/09/2024");
        m->SerialNumber = QStringLiteral("30412");
    }
    second->CalibrationDue = QStringLiteral("11/01/2024");

    const SummaryText clean = BuildSummaryText(*first, British);
    EXPECT_EQ(clean.WarningStart, -1);
    EXPECT_THAT(clean.Text, ::testing::Not(ContainsText(QStringLiteral("overdue"))));
    const SummaryText s = BuildSummaryText(*second, British);
    ASSERT_GE(s.WarningStart, 0);
    EXPECT_EQ(s.Text.mid(s.WarningStart, s.WarningLength),
              QString::fromUtf8("† Calibration overdue since 11/01/24 (measured on 02/05/24)"));
    EXPECT_TRUE(s.Text.endsWith(QStringLiteral("(measured on 02/05/24)\r\n")));
    EXPECT_THAT(s.Text, ContainsText(QStringLiteral("Factory Calibration Due: 11/01/24")));

    f.ws.CurrentRow = 1;
    const CalculatorTable table = BuildCalculatorTable(f.ws, *f.group, MeasurementTab::Calculator, 0, 1, 1);
    EXPECT_EQ(table.Grid.RowRemark(1), "");
    EXPECT_EQ(table.Grid.RowRemark(2), "Calibration overdue since 11/01/24");

    const GridModel instruments = InstrumentTable(*f.group, 1, 2, British);
    ASSERT_EQ(instruments.Rows(), 3);
    EXPECT_EQ(instruments.Text(0, 4), "Calibration due");
    EXPECT_EQ(instruments.Text(1, 4), "01/09/24");
    EXPECT_EQ(instruments.Text(2, 4), QString::fromUtf8("11/01/24 †"));
    EXPECT_EQ(instruments.Text(2, 3), "30412");
    // Measured duration (the fixture's 10 minutes) beside the exposure time.
    EXPECT_EQ(instruments.Text(2, 5), "00:10:00");
    EXPECT_EQ(instruments.Text(2, 6), "01:30");

    const MeasurementView view = BuildMeasurementView(f.ws);
    const QString copy = MeasurementClipboardText(f.ws, view, MeasurementTab::Calculator, 0);
    EXPECT_TRUE(copy.endsWith(QString::fromUtf8("\r\n\r\n† Calibration overdue since 11/01/24: measurement 2 of 02/05/24")))
        << copy.right(100).toStdString();
}

// The criteria a report states, in m/s² and, for a measurement in another unit, in that unit too.
TEST(AssessmentCriteria, TheTextOfTheCriteriaInForce)
{
    AssessmentFixture f;
    auto hav = f.AddDownloaded(1, 1.0, 1.0, 1.0, 1, 0);
    EXPECT_EQ(CriteriaInForceText(f.ws.Prefs, *hav, false, British),
              QString::fromUtf8("Judged against: action value 2.5 m/s², limit value 5 m/s² (A(8))"));
    // Criteria set to 2.0 and 4.0 are the ones stated.
    f.ws.Prefs.ActionValue[0] = 2.0;
    f.ws.Prefs.LimitValue[0] = 4.0;
    EXPECT_EQ(CriteriaInForceText(f.ws.Prefs, *hav, false, British),
              QString::fromUtf8("Judged against: action value 2 m/s², limit value 4 m/s² (A(8))"));
    // In g: 2 / 9.807 = 0.204 and 4 / 9.807 = 0.408 (the g the values are shown in).
    hav->Units = 2;
    EXPECT_EQ(CriteriaInForceText(f.ws.Prefs, *hav, false, British),
              QString::fromUtf8("Judged against: action value 2 m/s² (0.2 g), limit value 4 m/s² (0.41 g) (A(8))"));

    auto wbv = f.AddDownloaded(2, 0.3, 0.3, 0.6, 4, 0);
    EXPECT_EQ(CriteriaInForceText(f.ws.Prefs, *wbv, false, British),
              QString::fromUtf8("Judged against: action value 0.5 m/s², limit value 1.15 m/s² (A(8)); "
                                "action value 9.1 m/s^1.75, limit value 21 m/s^1.75 (VDV)"));
    auto single = f.AddDownloaded(3, 0.3, 0.3, 0.6, 4, 0);
    EXPECT_THAT(CriteriaInForceText(f.ws.Prefs, *single, false, British), ContainsText(QStringLiteral("no action")));
}

// The charts' reference lines: the action and limit values of the quantity drawn, in the chart's unit.
TEST(AssessmentCriteria, ChartsCarryTheActionAndLimitLinesInTheirUnit)
{
    struct Case {
        int units;
        bool log;
        double action, limit;  // worked by hand from 2.5 and 5.0 m/s²
        const char* actionLabel;
    };
    const Case cases[] = {
        {0, false, 2.5, 5.0, "Action value 2.5 m/s²"},
        {2, false, 2.5 / 9.807, 5.0 / 9.807, "Action value 0.25 g"},             // downloaded, g
        {1, false, 2.5 / 0.3048, 5.0 / 0.3048, "Action value 8.2 ft/s²"},      // downloaded, ft/s²
        {3, false, 20 * std::log10(2.5 / 1e-6), 20 * std::log10(5.0 / 1e-6), "Action value 127.96 dB"},
        // A log's values are shown as the meter holds them, in m/s², whatever unit code it carries (1 g, 2 ft/s²):
        // its lines are drawn in the same unit as its values.
        {1, true, 2.5, 5.0, "Action value 2.5 m/s²"},
        {2, true, 2.5, 5.0, "Action value 2.5 m/s²"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.actionLabel);
        AssessmentFixture f;
        if (c.log) {
            for (int i = 0; i < 2; ++i) {
                auto m = f.AddLog(1, 0.1, 0.2, 0.3, 3600);
                m->Units = c.units;
                m->VectorSum = 0.37;
            }
        } else {
            for (int i = 0; i < 2; ++i)
                f.AddDownloaded(1, 1.0, 1.0, 1.0, 1, 0)->Units = c.units;
        }
        const LineChartModel trend = TrendChart(f.ws, *f.group, *f.group->Measurements.Item(1));
        ASSERT_EQ(trend.ReferenceLines.size(), 2u);
        EXPECT_NEAR(trend.ReferenceLines[0].Value, c.action, 1e-9);
        EXPECT_NEAR(trend.ReferenceLines[1].Value, c.limit, 1e-9);
        EXPECT_FALSE(trend.ReferenceLines[0].Limit);
        EXPECT_TRUE(trend.ReferenceLines[1].Limit);
        EXPECT_EQ(trend.ReferenceLines[0].Label, QString::fromUtf8(c.actionLabel));
        EXPECT_FALSE(trend.Title.isEmpty());
        EXPECT_EQ(trend.CategoryTitle, "Measurement (start date and time)");
    }

    // Whole-body r.m.s. history: 0.5 and 1.15 m/s²; the maxima and the crest factor have no criteria.
    AssessmentFixture f;
    auto m = f.AddDownloaded(2, 0.3, 0.3, 0.6, 4, 0);
    m->HistoryLength = 2;
    for (int i = 0; i < 2; ++i)
        m->TimeHistory.Add(std::make_shared<clsTimeHistory>());
    const LineChartModel rms = HistoryChart(f.ws, *m, 0);
    ASSERT_EQ(rms.ReferenceLines.size(), 2u);
    EXPECT_DOUBLE_EQ(rms.ReferenceLines[0].Value, 0.5);
    EXPECT_DOUBLE_EQ(rms.ReferenceLines[1].Value, 1.15);
    EXPECT_EQ(rms.ReferenceLines[1].Label, QString::fromUtf8("Limit value 1.15 m/s²"));
    EXPECT_EQ(rms.ValueTitle, QString::fromUtf8("Acceleration r.m.s., AEq (m/s²)"));
    EXPECT_TRUE(HistoryChart(f.ws, *m, 1).ReferenceLines.empty());
    EXPECT_TRUE(HistoryChart(f.ws, *m, 2).ReferenceLines.empty());
}
