// The sample datafiles show what a workplace assessment shows: figures in the usual ranges of the tools and
// vehicles, and daily totals below, between and above the action and limit values.
#include "AssessmentFixture.h"
#include "core/assessment/ExposureCalculations.h"
#include "core/assessment/FieldCatalogue.h"
#include "core/assessment/FieldText.h"
#include "core/datafiles/FileManager.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace {

QString Sample(const char* name)
{
    return QStringLiteral(TREMORA_SOURCE_DIR "/resources/samples/") + QLatin1String(name);
}

QString Field(AssessmentFixture& f, TableFill& fill, int mode, const char* name, int index)
{
    const int number = FieldNumberOf(mode, QString::fromLatin1(name));
    EXPECT_GT(number, 0) << name;
    return GetFieldText(f.ws, fill, FieldTarget::Screen, number - 1, index, mode);
}

// Hand-arm points of one measurement: (a / 2.5)² × (T / 8 h) × 100, a whole number rounded up.
int HandArmPoints(const clsMeasurementData& m)
{
    const double a = std::sqrt(m.ValueX * m.ValueX + m.ValueY * m.ValueY + m.ValueZ * m.ValueZ);
    const double hours = m.ExpTime.Hour + m.ExpTime.Minute / 60.0;
    const double points = std::pow(a / 2.5, 2) * hours / 8 * 100;
    return points > 0 ? static_cast<int>(points) + 1 : 0;
}

TEST(SampleFigures, HandArmDayHasEmployeesInEveryBandAndRowsOfEveryColour)
{
    AssessmentFixture f;
    ASSERT_TRUE(OpenDatafile(f.ws, Sample("hand-arm-day.cd5")));
    const auto folder = f.ws.OpenFolders.Item(1);
    ASSERT_EQ(folder->Groups.Count(), 5);
    std::set<QString> dayBands, rowBands;
    const auto band = [](int points) {
        return points < 100 ? QStringLiteral("green") : points < 400 ? QStringLiteral("amber") : QStringLiteral("red");
    };
    for (const auto& group : folder->Groups) {
        SCOPED_TRACE(group->Name.toStdString());
        f.ws.CurrentGroup = group;
        TableFill fill;
        int expectedTotal = 0;
        double sumA8Squares = 0;
        for (int i = 1; i <= group->Measurements.Count(); ++i) {
            const auto& m = static_cast<const clsMeasurementData&>(*group->Measurements.Item(i));
            const double a = std::sqrt(m.ValueX * m.ValueX + m.ValueY * m.ValueY + m.ValueZ * m.ValueZ);
            const double hours = m.ExpTime.Hour + m.ExpTime.Minute / 60.0;
            // Tools between a light drill and a hydraulic breaker, used from a few minutes to two hours.
            EXPECT_GE(a, 2.0) << m.Tool.toStdString();
            EXPECT_LE(a, 15.0) << m.Tool.toStdString();
            EXPECT_GT(hours, 0.0);
            EXPECT_LE(hours, 2.0);
            const int points = HandArmPoints(m);
            Field(f, fill, 1, "Ai(8)", i);
            EXPECT_EQ(Field(f, fill, 1, "Exposure Points", i), QLocale(QLocale::English, QLocale::UnitedKingdom).toString(points));
            rowBands.insert(band(points));
            if (m.Include == QLatin1String("Y")) {
                expectedTotal += points;
                sumA8Squares += a * a * hours / 8;
            }
        }
        EXPECT_EQ(fill.Exposure.TotalPoints, expectedTotal);
        EXPECT_NEAR(fill.Exposure.DailyA8(), std::sqrt(sumA8Squares), 1e-4);
        dayBands.insert(band(expectedTotal));
    }
    EXPECT_EQ(dayBands, (std::set<QString>{"green", "amber", "red"}));
    EXPECT_EQ(rowBands, (std::set<QString>{"green", "amber", "red"}));
}

TEST(SampleFigures, WholeBodyLogsAreAForkliftAndADumperOverAShift)
{
    AssessmentFixture f;
    ASSERT_TRUE(OpenDatafile(f.ws, Sample("whole-body-logs.cd8")));
    ASSERT_EQ(f.ws.OpenFolders.Count(), 2);
    std::set<QString> vehicles;
    int measuredSeconds = 0;
    for (const auto& folder : f.ws.OpenFolders) {
        for (const auto& group : folder->Groups) {
            for (const auto& base : group->Measurements) {
                const auto& m = static_cast<const clsA8MeasurementData&>(*base);
                SCOPED_TRACE((group->Name + QStringLiteral(" ") + m.Tool).toStdString());
                vehicles.insert(m.Tool);
                measuredSeconds += m.ElapsedTime;
                EXPECT_EQ(m.iMeasurementType, 2);
                EXPECT_GE(m.ElapsedTime, 3 * 3600);  // a morning or an afternoon
                EXPECT_GE(m.DominantAxis, 0.3);
                EXPECT_LE(m.DominantAxis, 1.2);
                // The results are made from the records: the rms of the records' values and the fourth root of
                // the sum of their VDVs to the fourth power (values held to four decimals).
                const int n = m.TimeHistory.Count();
                ASSERT_GE(n, 90);
                EXPECT_EQ(m.ElapsedTime, n * m.Interval);
                double lowest = 1e9, highest = 0;
                for (size_t a = 0; a < 3; ++a) {
                    double squares = 0, fourths = 0;
                    for (const auto& h : m.TimeHistory) {
                        squares += h->AEq[a] * h->AEq[a];
                        fourths += std::pow(h->VDV[a], 4);
                        if (a == 2) {
                            lowest = std::min(lowest, h->AEq[a]);
                            highest = std::max(highest, h->AEq[a]);
                        }
                    }
                    EXPECT_NEAR(m.AEq[a], std::sqrt(squares / n), 6e-5) << a;
                    EXPECT_NEAR(m.VDV[a], std::pow(fourths, 0.25), 6e-5) << a;
                }
                // Over the day the seat sees a break with the engine off as well as rough stretches.
                EXPECT_LT(lowest, 0.1 * m.AEq[2]);
                EXPECT_GT(highest, 1.1 * m.AEq[2]);
                // The VDV of the weighted dominant axis against the eVDV estimate 1.4 × a × T^¼: a seat with
                // shocks lies above it, but not by more than the shocks can explain.
                const double estimate = 1.4 * m.AEq[2] * std::pow(m.ElapsedTime, 0.25);
                EXPECT_GT(m.VDV[2], estimate * 0.9);
                EXPECT_LT(m.VDV[2], estimate * 1.6);
                // The shift VDV over the daily exposure stays between the action and limit values' neighbourhood.
                const double shiftVdv = m.VDVDominantAxis * std::pow(double(m.ExposureTime) / m.ElapsedTime, 0.25);
                EXPECT_GT(shiftVdv, 5.0);
                EXPECT_LT(shiftVdv, 21.0);
            }
        }
    }
    EXPECT_EQ(vehicles, (std::set<QString>{"Forklift FL-3", "Dumper 6t"}));
    EXPECT_GE(measuredSeconds, 2 * 7 * 3600);  // two drivers followed through a shift
}

}  // namespace
