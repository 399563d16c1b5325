/*
 * Checks the summary text of a measurement character by character, then the box that displays it.
 * The earlier tests make a measurement with a fixture helper, change single fields and compare
 * what BuildSummaryText and its helper functions return. The last two add a measurement to the
 * fixture's group, run SetupMeasurementDisplay and read the box back. Expected texts use the C
 * locale, also for the box, so the fixture's workspace has to format these values the same way.
 */
#include "DisplayFixture.h"
#include "gui/views/CalcGrid.h"
#include "gui/views/MeasurementDisplay.h"
#include "core/views/SummaryText.h"
#include "core/assessment/ValueFormat.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {
const QString Rule(83, QLatin1Char('_'));
}

TEST(SummaryText, DownloadedMeasurementLineByLine)
{
    auto m = Downloaded(1, 1, 1.0, 2.0, 2.0);
    const SummaryText s = BuildSummaryText(*m, QLocale::c());
    const QString expected =
        "  Log Information: \r\n\r\n"
        "\tMode: Hand-Arm Vibration   \tRecord: 7\tStart Time: 09:30\t\r\n"
        "\tRange: 0.020 -  100 ms-2\tEmployee: J. Smith\tStart Date: 12/11/22\r\n"
        "\tAccelerometer: 10  mV/g\tTool: Breaker\tLog Duration: 00:05:00\r\n"
        "\tIntegration: Acceleration\tLocation: Yard\tUnits: Metric\r\n"
        "\t" + Rule + "\r\n\r\n"
        "\tInstrument: Tremora HV100\tFactory Calibration Due: 05/04/25\r\n"
        "\tSerial Number: 12345\tFirmware Version Number:  2.10\r\n";
    EXPECT_EQ(s.Text, expected);
    // The text starts with two spaces and the heading range with the second. Its 20 characters are
    // that space, the 16 of "Log Information:", the space after it and the first line break, \r\n.
    EXPECT_EQ(s.HeadingStart, 1);
    EXPECT_EQ(s.HeadingLength, 20);
    EXPECT_EQ(s.Text.mid(s.RuleStart, s.RuleLength), Rule);
    EXPECT_EQ(s.Text.at(s.RuleStart - 1), QLatin1Char('\t'));
}

TEST(SummaryText, LogMeasurementComputesItsRangeText)
{
    auto m = LogMeasurement(1, 2);
    m->Sensitivity = 100;
    // A log shows its elapsed time as plain seconds, where the downloaded measurement above shows
    // 00:05:00.
    m->ElapsedTime = 1800;
    const SummaryText s = BuildSummaryText(*m, QLocale::c());
    const QString expected =
        "  Log Information: \r\n\r\n"
        "\tMode: Whole Body Vibration \tRecord: 3\tStart Time: 14:05\t\r\n"
        "\tRange: 0.01rms - 100pk m/s^2\tEmployee: A. Jones\tStart Date: 03/02/24\r\n"
        "\tAccelerometer: 1000 mV/g\tTool: Dumper\tLog Duration: 1800 Seconds\r\n"
        "\tIntegration: Acceleration\tLocation: Quarry\tUnits: Metric\r\n"
        "\t" + Rule + "\r\n\r\n"
        "\tInstrument: Tremora LX8\tFactory Calibration Due: 01/06/25\r\n"
        "\tSerial Number: 000123\tFirmware Version Number:  1.05\r\n";
    EXPECT_EQ(s.Text, expected);
    // Once the summary is built, the measurement's own RangeStr has to hold the text of the Range
    // line, so this check must follow the call.
    EXPECT_EQ(m->RangeStr, "0.01rms - 100pk m/s^2");
}

TEST(SummaryText, ACalibrationDateLeftAtZeroShowsAsNotSet)
{
    // A meter that was never given a calibration date sends zeros; the summary and the tables say so.
    const struct {
        const char* stored;
        const char* shown;
    } downloaded[] = {{"00/00/2000", "Not set"}, {"00/05/2025", "Not set"}, {"05/00/2025", "Not set"},
                      {"05/04/2025", "05/04/25"}, {"", ""}, {"TBA", "TBA"}};
    // A zero day or a zero month is enough for "Not set", even with a real year. A full date loses
    // its century, while an empty text and one that is no date pass through as they are.
    for (const auto& c : downloaded) {
        auto m = Downloaded(1, 1, 1.0, 2.0, 2.0);
        m->CalibrationDue = QString::fromLatin1(c.stored);
        EXPECT_TRUE(BuildSummaryText(*m, QLocale::c()).Text.contains(
            QStringLiteral("Factory Calibration Due: %1\r\n").arg(QLatin1String(c.shown))))
            << c.stored;
        // The flag has to be true for exactly the rows that show "Not set", so an empty date does
        // not count as unset.
        EXPECT_EQ(CalibrationDueUnset(m->CalibrationDue), QLatin1String(c.shown) == QLatin1String("Not set"))
            << c.stored;
    }
    const struct {
        clsDate date;
        const char* shown;
    } logs[] = {{{0, 0, 0}, "Not set"}, {{0, 6, 25}, "Not set"}, {{1, 0, 25}, "Not set"}, {{1, 6, 25}, "01/06/25"}};
    for (const auto& c : logs) {
        auto m = LogMeasurement(1, 2);
        m->FactoryCalDate = c.date;
        EXPECT_TRUE(BuildSummaryText(*m, QLocale::c()).Text.contains(
            QStringLiteral("Factory Calibration Due: %1\r\n").arg(QLatin1String(c.shown))))
            << c.shown;
        EXPECT_EQ(CalibrationDueText(c.date), QLatin1String(c.shown));
    }
}

TEST(SummaryText, ModeTexts)
{
    auto pump = Downloaded(1, 3, 1.0, 0.0, 0.0);
    pump->Instrument = QStringLiteral("Kelpa KT520S");
    pump->Mode = QStringLiteral("Pump");
    // Mode texts are padded with spaces to 21 characters: 11 letters and 10 spaces here, 6 and 15
    // for "Single".
    EXPECT_EQ(SummaryModeText(*pump), "Single-Pump          ");
    // The mode is still "Pump"; changing the instrument alone drops the suffix.
    pump->Instrument = QStringLiteral("Tremora HV100");
    EXPECT_EQ(SummaryModeText(*pump), "Single               ");

    auto log = LogMeasurement(1, 7);
    EXPECT_EQ(SummaryModeText(*log), "Undefined            ");
    log->iMeasurementType = 1;
    EXPECT_EQ(SummaryModeText(*log), "Hand-Arm Vibration   ");

    auto odd = Downloaded(1, 1, 1.0, 0.0, 0.0);
    // A units code without a name leaves the range and the units blank, but the labels and tabs
    // stay in place.
    odd->Units = 7;
    const QString text = BuildSummaryText(*odd, QLocale::c()).Text;
    EXPECT_THAT(text, ContainsText("\tRange: \tEmployee"));
    EXPECT_THAT(text, ContainsText("\tUnits: \r\n"));
}

TEST(SummaryText, BoxShowsHeadingBoldLargerAndRuleBlueWithFourTabStops)
{
    DisplayFixture f(1, false);
    f.group->Measurements.Add(Downloaded(1, 1, 1.0, 2.0, 2.0));
    MeasurementDisplay d(f.ws);
    d.SetupMeasurementDisplay(0, false);
    QTextEdit* box = d.rtfSummary();
    const SummaryText s = BuildSummaryText(*f.group->Measurements.Item(1), QLocale::c());
    QString plain = s.Text;
    // The box separates lines with \n alone. Removing each \r shifts later characters, so
    // s.RuleStart does not fit the box and the rule is searched for again below.
    plain.remove(QLatin1Char('\r'));
    EXPECT_EQ(box->toPlainText(), plain);

    QTextDocument* doc = box->document();
    auto formatAt = [doc](int position) {
        QTextCursor c(doc);
        c.setPosition(position + 1);  // the format of the character before the cursor
        return c.charFormat();
    };
    EXPECT_NE(formatAt(0).fontWeight(), QFont::Bold);
    EXPECT_EQ(formatAt(2).fontWeight(), QFont::Bold);
    EXPECT_DOUBLE_EQ(formatAt(2).fontPointSize(), box->font().pointSizeF() + 2);
    const int ruleInBox = plain.indexOf(QString(83, QLatin1Char('_')));
    EXPECT_EQ(formatAt(ruleInBox).foreground().color(), QColor(0, 0, 255));
    EXPECT_EQ(formatAt(ruleInBox + 82).foreground().color(), QColor(0, 0, 255));
    // The rule ends at offset 82; two line breaks and a tab follow, so offset 90 lies inside
    // "Instrument".
    EXPECT_NE(formatAt(ruleInBox + 90).foreground().color(), QColor(0, 0, 255));

    const auto tabs = doc->defaultTextOption().tabs();
    ASSERT_EQ(tabs.size(), 4);
    EXPECT_EQ(tabs[0].position, CalcGrid::TwipsToPixels(500, box));
    EXPECT_EQ(tabs[3].position, CalcGrid::TwipsToPixels(9500, box));
    // The display is never shown here, so isVisible() would be false; isVisibleTo asks only
    // whether the box is hidden within it.
    EXPECT_TRUE(box->isVisibleTo(&d));
}

TEST(SummaryText, RowZeroEmptiesAndLegacyFileKeepsTheSummary)
{
    DisplayFixture f(1, false);
    f.group->Measurements.Add(Downloaded(1, 1, 1.0, 2.0, 2.0));
    MeasurementDisplay d(f.ws);
    d.SetupMeasurementDisplay(0, false);
    const QString shown = d.rtfSummary()->toPlainText();
    ASSERT_FALSE(shown.isEmpty());

    // This check needs the box still filled from the setup above, so it comes before the one that
    // empties it.
    f.folder->File->File_Name = QStringLiteral("/data/old.CD3");
    f.ws.CurrentRow = 0;
    d.DisplaySummaryText();
    EXPECT_EQ(d.rtfSummary()->toPlainText(), shown);

    f.folder->File->File_Name.clear();
    d.DisplaySummaryText();
    EXPECT_EQ(d.rtfSummary()->toPlainText(), "");
}
