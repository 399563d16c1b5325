#include "AssessmentFixture.h"
#include "core/assessment/ExposureCalculations.h"
#include "core/app/FieldCatalogue.h"
#include "core/assessment/FieldText.h"

#include <gtest/gtest.h>

namespace {

// The text of a named field of the mode's catalogue for the measurement at `index` of the current group.
QString Field(AssessmentFixture& f, TableFill& fill, int mode, const char* name, int index,
              int target = FieldTarget::Screen)
{
    // Catalogue numbers start at 1 while GetFieldText takes a position from 0, hence the
    // subtraction. A name the mode's catalogue doesn't hold fails the check in the next line.
    const int number = FieldNumberOf(mode, QString::fromLatin1(name));
    EXPECT_GT(number, 0) << name;
    return GetFieldText(f.ws, fill, target, number - 1, index, mode);
}

TEST(WholeExposurePoints, RoundsUpUnlessAlreadyWhole)
{
    EXPECT_EQ(WholeExposurePoints(100.0), 100);
    // Differences of 5e-10 either way count as rounding noise, while 1e-6 above a whole number
    // already costs another point.
    EXPECT_EQ(WholeExposurePoints(100.0 + 5e-10), 100);
    EXPECT_EQ(WholeExposurePoints(100.0 - 5e-10), 100);
    EXPECT_EQ(WholeExposurePoints(100.0 + 1e-6), 101);
    EXPECT_EQ(WholeExposurePoints(12.3), 13);
    EXPECT_EQ(WholeExposurePoints(399.2), 400);
    EXPECT_EQ(WholeExposurePoints(0.01), 1);
    EXPECT_EQ(WholeExposurePoints(0.0), 0);
    // Infinity and numbers beyond the range of a 32-bit integer give no value instead of a wrapped
    // one.
    EXPECT_FALSE(WholeExposurePoints(std::numeric_limits<double>::infinity()).has_value());
    EXPECT_FALSE(WholeExposurePoints(3e9).has_value());
}

TEST(DurationHoursText, MinutesCarryAndTheDayLimit)
{
    EXPECT_EQ(DurationHoursText(8.0), "08:00");
    // 2.9999 h is 179.994 minutes, which rounds to 180 and has to carry into the hour instead of
    // showing 02:60.
    EXPECT_EQ(DurationHoursText(2.9999), "03:00");
    EXPECT_EQ(DurationHoursText(3.0 + 20.0 / 60.0), "03:20");
    // The day text doesn't start right at 24 hours: 24.9 h still shows as a time, and 25 h no
    // longer does.
    EXPECT_EQ(DurationHoursText(24.9), "24:54");
    EXPECT_EQ(DurationHoursText(25.0), ">24 hrs");
    EXPECT_EQ(DurationHoursText(32.0), ">24 hrs");
    EXPECT_EQ(DurationHoursText(0.5 / 60.0), "00:00");  // half a minute: halves to even
    EXPECT_EQ(DurationHoursText(1.5 / 60.0), "00:02");
}

// Published hand-arm reference figures: A(8) = a * sqrt(T/8), points = (a/2.5)² * T * 12.5.
TEST(HandArmReference, FiveMetresPerSecondSquaredForThreeHoursIs150Points)
{
    AssessmentFixture f;
    f.AddDownloaded(1, 5.0, 0.0, 0.0, 3, 0);
    TableFill fill;
    // (5 / 2.5)² * 3 * 12.5 = 150, and the daily exposure is 5 * sqrt(3 / 8) = 3.06.
    EXPECT_EQ(Field(f, fill, 1, "Exposure Points", 1), "150");
    EXPECT_EQ(Field(f, fill, 1, "Ai(8)", 1), "3.06");
    EXPECT_EQ(fill.Exposure.TotalPoints, 150);
}

TEST(HandArmReference, ActionValueForEightHours)
{
    AssessmentFixture f;
    auto m = f.AddDownloaded(1, 2.5, 0.0, 0.0, 8, 0);
    TableFill fill;
    EXPECT_EQ(Field(f, fill, 1, "Ai(8)", 1), "2.50");
    // Asking for the daily exposure also stores the figure in the measurement.
    EXPECT_FLOAT_EQ(m->sHarm, 2.5f);
    EXPECT_EQ(Field(f, fill, 1, "Exposure Points", 1), "100");
    EXPECT_EQ(Field(f, fill, 1, "Exposure Points", 1, FieldTarget::Print), "100");
    EXPECT_EQ(Field(f, fill, 1, "Max Dur(AV)(rms)", 1), "08:00");
    // Reaching the limit value 5 would take 8 * (5 / 2.5)² = 32 hours.
    EXPECT_EQ(Field(f, fill, 1, "Max Dur(LV)(rms)", 1), ">24 hrs");
    EXPECT_EQ(Field(f, fill, 1, "Points [15m]", 1), "4");  // 3.125 rounds up
    EXPECT_EQ(Field(f, fill, 1, "Points [1h]", 1), "13");  // 12.5 rounds up
    // Only "Exposure Points" adds to the total (asked twice above: 200).
    EXPECT_EQ(fill.Exposure.TotalPoints, 200);
    // An empty log means that no field raised an error message along the way.
    EXPECT_TRUE(f.prompter.Log.empty());
}

TEST(HandArmReference, ThreeAxesForOneHour)
{
    AssessmentFixture f;
    f.AddDownloaded(1, 3.0, 4.0, 12.0, 1, 0);
    TableFill fill;
    // The three axes combine to sqrt(9 + 16 + 144) = 13. Over one hour this gives 13 * sqrt(1 / 8)
    // = 4.60.
    EXPECT_EQ(Field(f, fill, 1, "Vector Sum", 1), "13.00");
    EXPECT_EQ(Field(f, fill, 1, "Ai(8)", 1), "4.60");
    EXPECT_EQ(Field(f, fill, 1, "Exposure Points", 1), "338");
    // 8 h * (2.5 / 13)² is 17.75 minutes; with the limit value 5 it is 71 minutes.
    EXPECT_EQ(Field(f, fill, 1, "Max Dur(AV)(rms)", 1), "00:18");
    EXPECT_EQ(Field(f, fill, 1, "Max Dur(LV)(rms)", 1), "01:11");
    EXPECT_EQ(Field(f, fill, 1, "Dominant", 1), "12.00");
}

TEST(HandArmReference, ThreeToolsDailyTotals)
{
    AssessmentFixture f;
    f.AddDownloaded(1, 2.0, 0.0, 0.0, 0, 15);
    f.AddDownloaded(1, 6.0, 0.0, 0.0, 0, 30);
    f.AddDownloaded(1, 3.5, 0.0, 0.0, 1, 30);
    TableFill fill;
    const char* expectedPoints[] = {"2", "36", "37"};  // 2, 36 and 36.75
    for (int i = 1; i <= 3; ++i) {
        // The text is dropped on purpose: the call is made for what it adds to the daily exposure
        // in the fill.
        Field(f, fill, 1, "Ai(8)", i);
        EXPECT_EQ(Field(f, fill, 1, "Exposure Points", i), expectedPoints[i - 1]);
    }
    // The squares are weighted by time before the root is taken: (4 * 0.25 + 36 * 0.5 + 12.25 *
    // 1.5) / 8 = 4.67, whose root is 2.16.
    EXPECT_NEAR(fill.Exposure.DailyA8(), 2.1614, 1e-4);
    // The total adds the rounded points of each measurement: 2 + 36 + 37.
    EXPECT_EQ(fill.Exposure.TotalPoints, 75);
    const ExposureTotalsText totals = FormatExposureTotals(fill.Exposure, 0, false, f.ws.App.Locale);
    EXPECT_EQ(totals.DailyA8, "2.16");
    EXPECT_EQ(totals.TotalPoints, "75");
    // No shift VDV was asked for, so its total stays empty instead of showing zero.
    EXPECT_EQ(totals.TotalVdv, "");
}

TEST(Exposure, UnitsDoNotChangePointsButConvertA8)
{
    AssessmentFixture f;
    auto m = f.AddDownloaded(1, 5.0, 0.0, 0.0, 3, 0);
    for (int units : {0, 1, 2, 3, 4}) {
        m->Units = units;
        TableFill fill;
        EXPECT_EQ(Field(f, fill, 1, "Exposure Points", 1), "150") << units;
    }
    // Units affect only how the acceleration is shown: 3.06 / 9.81 = 0.31. The points are worked
    // out from the unconverted value.
    m->Units = 2;
    TableFill fill;
    EXPECT_EQ(Field(f, fill, 1, "Ai(8)", 1), "0.31");  // 3.06 m/s² in g
}

TEST(Exposure, LargePointsUseDigitGroupingExceptInPrint)
{
    AssessmentFixture f;
    f.AddDownloaded(1, 20.0, 0.0, 0.0, 8, 0);  // (20/2.5)² * 100 = 6400
    TableFill fill;
    EXPECT_EQ(Field(f, fill, 1, "Exposure Points", 1), "6,400");
    EXPECT_EQ(Field(f, fill, 1, "Exposure Points", 1, FieldTarget::Print), "6400");
}

TEST(Exposure, AllZeroValuesGiveNoDuration)
{
    AssessmentFixture f;
    // 0.000005 counts as zero. Taken at face value it would give a huge time and the text for more
    // than a day.
    f.AddDownloaded(1, 0.0, 0.0, 0.000005, 8, 0);
    f.AddDownloaded(2, 0.0, 0.0, 0.0, 8, 0);
    TableFill fill;
    for (const char* name : {"Max Dur(AV)(rms)", "Max Dur(LV)(rms)"}) {
        EXPECT_EQ(Field(f, fill, 1, name, 1), "00:00");
        EXPECT_EQ(Field(f, fill, 2, name, 2), "00:00");
    }
    EXPECT_EQ(Field(f, fill, 5, "Max Dur(AV)(vdv)", 2), "00:00");
}

TEST(Exposure, SingleAndCustomModesGetNoPoints)
{
    AssessmentFixture f;
    f.AddDownloaded(3, 5.0, 0.0, 0.0, 8, 0);
    f.AddDownloaded(4, 5.0, 0.0, 0.0, 8, 0);
    TableFill fill;
    // The mode passed in picks the column from the catalogue, while the measurement's own type
    // decides the figure. That is how a mode 3 measurement can be read through the mode 4 columns.
    EXPECT_EQ(Field(f, fill, 4, "Exposure Points", 1), "");
    EXPECT_EQ(Field(f, fill, 4, "Exposure Points", 2), "");
    EXPECT_EQ(Field(f, fill, 4, "Points [30m]", 2), "");
    EXPECT_EQ(Field(f, fill, 4, "Points [8h]", 2), "");
    EXPECT_EQ(fill.Exposure.TotalPoints, 0);
    // Custom mode: time to the custom r.m.s. action value 0.5: 8 * (0.5/5)² h = 4.8 min.
    EXPECT_EQ(Field(f, fill, 4, "Max Dur(AV)(rms)", 2), "00:05");
    // Single mode has no criterion.
    EXPECT_EQ(Field(f, fill, 4, "Max Dur(AV)(rms)", 1), "00:00");
}

TEST(Exposure, WholeBodyPointsFollowTheAOf8WhateverTheVectorSumOption)
{
    AssessmentFixture f;
    f.AddDownloaded(2, 0.3, 0.4, 0.5, 8, 0);  // dominant 0.5, vector sum 0.7071
    TableFill fill;
    // A(8) = 0.5·√(8 h / 8 h) = 0.50; points = 100·(0.50 / 0.5)² = 100.
    EXPECT_EQ(Field(f, fill, 2, "Exposure Points", 1), "100");
    f.ws.Prefs.WBV_ExpPoints = 1;
    // The option no longer takes the points from the vector sum (it gave 200 beside an A(8) of 0.50).
    EXPECT_EQ(Field(f, fill, 2, "Exposure Points", 1), "100");
    EXPECT_EQ(Field(f, fill, 2, "Ai(8)", 1), "0.50");
    EXPECT_EQ(Field(f, fill, 2, "Max Dur(AV)(rms)", 1), "08:00");
    // The hand-arm catalogue's vector sum of a whole-body measurement has one decimal.
    EXPECT_EQ(Field(f, fill, 1, "Vector Sum", 1), "0.7");
}

TEST(Exposure, ExcludedMeasurementShowsFiguresButAddsNothing)
{
    AssessmentFixture f;
    auto m = f.Add(f.Downloaded(1, 5.0, 0.0, 0.0, 3, 0).Vdv(10.0, 0, 0).MeasuredFor(0, 30));
    m->Include = QStringLiteral("N");
    TableFill fill;
    EXPECT_EQ(Field(f, fill, 1, "Ai(8)", 1), "3.06");
    EXPECT_EQ(Field(f, fill, 1, "Exposure Points", 1), "150");
    EXPECT_EQ(Field(f, fill, 5, "Shift VDV", 1), "15.65");  // 10 * (3 h / 0.5 h)^0.25
    EXPECT_FALSE(fill.Exposure.HasTotals());
    EXPECT_EQ(Field(f, fill, 1, "Inc", 1), "No");
}

TEST(Exposure, ShiftVdvAndTotalVdv)
{
    AssessmentFixture f;
    // 8 h / 0.5 h = 16, fourth root 2
    auto a = f.Add(f.Downloaded(2, 0.1, 0.1, 0.2, 8, 0).Vdv(2.0, 5.0, 3.0).MeasuredFor(0, 30));
    f.Add(f.Downloaded(2, 0.1, 0.1, 0.2, 8, 0).Vdv(0, 0, 10.0).MeasuredFor(8, 0));
    TableFill fill;
    EXPECT_EQ(Field(f, fill, 5, "Shift VDV", 1), "10.00");
    EXPECT_FLOAT_EQ(a->sShiftVDV, 10.0f);
    EXPECT_EQ(Field(f, fill, 5, "Shift VDV", 2), "10.00");
    EXPECT_EQ(Field(f, fill, 5, "Dominant", 1), "5.00");  // the VDV dominant value in the VDV table
    EXPECT_EQ(Field(f, fill, 2, "Dominant", 1), "0.20");
    EXPECT_NEAR(fill.Exposure.TotalVdv(), 10.0 * std::pow(2.0, 0.25), 1e-9);
    EXPECT_EQ(FormatExposureTotals(fill.Exposure, 0, false, f.ws.App.Locale).TotalVdv, "11.89");

    // Time to the whole-body VDV action value 9.1: 0.5 h * (9.1/5)⁴ = 5.486 h.
    EXPECT_EQ(Field(f, fill, 5, "Max Dur(AV)(vdv)", 1), "05:29");
    // Over a day shows as such: the limit 21 gives 0.5 h * (21/5)⁴ = 155.6 h.
    EXPECT_EQ(Field(f, fill, 5, "Max Dur(LV)(vdv)", 1), ">24 hrs");
    // 8 h * (17/10)⁴ = 66.8 h as well; lower the criterion: 8 h * (9/10)⁴ = 5.2488 h.
    f.ws.Prefs.ActionValue[2] = 9.0;
    EXPECT_EQ(Field(f, fill, 5, "Max Dur(AV)(vdv)", 2), "05:15");
}

TEST(Exposure, ZeroMeasuredTimeGivesNoShiftVdv)
{
    AssessmentFixture f;
    auto m = f.Add(f.Downloaded(2, 0.1, 0.1, 0.2, 8, 0).Vdv(4.0, 0, 0).MeasuredFor(0, 0));
    m->sShiftVDV = 7.0f;
    TableFill fill;
    EXPECT_EQ(Field(f, fill, 5, "Shift VDV", 1), "");
    EXPECT_FLOAT_EQ(m->sShiftVDV, 7.0f);
    EXPECT_EQ(fill.Exposure.SumShiftVdv4, 0.0);
}

TEST(Exposure, ZeroActionValueReportsTheField)
{
    AssessmentFixture f;
    f.AddDownloaded(1, 2.5, 0.0, 0.0, 8, 0);
    f.ws.Prefs.ActionValue[0] = 0.0;
    TableFill fill;
    // The points formula divides by the action value. With zero the cell stays empty, a message
    // names the field, and nothing reaches the total.
    EXPECT_EQ(Field(f, fill, 1, "Exposure Points", 1), "");
    ASSERT_EQ(f.prompter.Log.size(), 1u);
    EXPECT_EQ(f.prompter.Log[0].Text, "Error. Error Occured displaying field Exposure Points");
    EXPECT_EQ(f.prompter.Log[0].ButtonsShown, Prompter::Buttons::OK);
    EXPECT_EQ(fill.Exposure.TotalPoints, 0);
}

TEST(Exposure, LogMeasurementFigures)
{
    AssessmentFixture f;
    // Slots hold 3, 4, 12 m/s²; the meter's own vector sum is ignored for A(8).
    auto m = f.AddLog(1, 3.0, 4.0, 12.0, 3600);
    m->VectorSum = 99.0;
    m->DominantAxis = 12.0;
    m->EnableVectorSum = 0;
    TableFill fill;
    // a_hv = √(3² + 4² + 12²) = 13; A(8) = 13·√(1 h / 8 h) = 4.596.
    EXPECT_EQ(Field(f, fill, 1, "Ai(8)", 1), "4.60");
    EXPECT_EQ(Field(f, fill, 1, "Max Dur(AV)(rms)", 1), "00:18");
    // Points from the A(8)'s magnitude whatever the meter's vector-sum option: 100·(4.596 / 2.5)² = 338
    // (the dominant axis gave 288 beside that A(8), the meter's vector sum of 99 another figure again).
    // The same magnitude for 15 minutes and an hour: 100·(13/2.5)²·(0.25 h / 8 h) = 84.5 → 85, and 338.
    for (const int option : {0, 1, 2}) {
        m->EnableVectorSum = option;
        EXPECT_EQ(Field(f, fill, 1, "Exposure Points", 1), "338") << option;
        EXPECT_EQ(Field(f, fill, 1, "Points [15m]", 1), "85") << option;
        EXPECT_EQ(Field(f, fill, 1, "Points [1h]", 1), "338") << option;
    }
}

TEST(Exposure, LogVdvTotalNeedsVdvEnabledAndInclusion)
{
    AssessmentFixture f;
    auto m = f.AddLog(2, 0.1, 0.2, 0.3, 9600);
    m->ElapsedTime = 600;  // 16 times shorter: shift VDV is twice the measured
    m->VDVDominantAxis = 5.0;
    TableFill fill;
    // Switching VDV off still shows the shift figure but keeps it out of the sum; the Include mark
    // does the same below.
    m->EnableVDV = 0;
    EXPECT_EQ(Field(f, fill, 5, "Shift VDV", 1), "10.00");
    EXPECT_EQ(fill.Exposure.SumShiftVdv4, 0.0);
    m->EnableVDV = 1;
    m->Include = QStringLiteral("N");
    EXPECT_EQ(Field(f, fill, 5, "Shift VDV", 1), "10.00");
    EXPECT_EQ(fill.Exposure.SumShiftVdv4, 0.0);
    m->Include = QStringLiteral("Y");
    Field(f, fill, 5, "Shift VDV", 1);
    // Only the last request met both conditions, so the sum is 10⁴ from a single call.
    EXPECT_NEAR(fill.Exposure.SumShiftVdv4, 10000.0, 1e-6);
}

TEST(Exposure, MaxDurationByPosition)
{
    AssessmentFixture f;
    f.AddDownloaded(1, 2.5, 0.0, 0.0, 8, 0);
    // "A" selects the action value and "L" the limit value. The position counts from 1, and a
    // position past the last measurement gives empty text.
    EXPECT_EQ(MaxDurationText(f.ws, 1, "A", "rms"), "08:00");
    EXPECT_EQ(MaxDurationText(f.ws, 1, "L", "rms"), ">24 hrs");
    EXPECT_EQ(MaxDurationText(f.ws, 2, "A", "rms"), "");
}

}  // namespace
