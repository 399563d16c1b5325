// The sample datafiles show what a workplace assessment shows: figures in the usual ranges of the tools and
// vehicles, and daily totals below, between and above the action and limit values.
#include "AssessmentFixture.h"
#include "core/assessment/ExposureCalculations.h"
#include "core/app/FieldCatalogue.h"
#include "core/assessment/FieldText.h"
#include "core/datafiles/FileManager.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <vector>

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

// The sample day's rows and their figures, worked by hand: a = √(ax² + ay² + az²) from the file's three axis
// values, points = 100 · (a / 2.5 m/s²)² · T / 8 h, rounded up to a whole number. For example the first row:
// a = √(6.054² + 7.085² + 8.576²) = 12.665 m/s², T = 1 h 25 min, points = 100 · (12.665 / 2.5)² · 1.4167 / 8
// = 454.46, so 455. The day's total is the sum of its rows' points; its A(8) = √(Σ a² · T / 8 h).
struct SampleRow {
    const char* tool;
    double a;  // m/s², to the three decimals worked
    int points;
};
struct SampleDay {
    const char* employee;
    std::vector<SampleRow> rows;
    int totalPoints;
    double a8;  // m/s²
};
const std::vector<SampleDay>& HandArmSampleDays()
{
    static const std::vector<SampleDay> days{
        // 455 + 172 + 50 + 8 = 685; A(8) = √(12.665²·85/480 + 12.119²·35/480 + 8.601²·20/480 + 3.424²·20/480)
        {"Gus O'Hara",
         {{"Breaker, hydraulic", 12.665, 455},  // 100·(12.665/2.5)²·(85/60)/8 = 454.46
          {"Breaker, hydraulic", 12.119, 172},  // 100·(12.119/2.5)²·(35/60)/8 = 171.35
          {"Needle scaler", 8.601, 50},         // 100·(8.601/2.5)²·(20/60)/8 = 49.32
          {"Impact wrench", 3.424, 8}},         // 100·(3.424/2.5)²·(20/60)/8 = 7.82
         685, 6.533},
        // 158 + 37 + 12 + 30 = 237
        {"Carl Dunmore",
         {{"Angle grinder 230mm", 6.706, 158},  // 100·(6.706/2.5)²·(105/60)/8 = 157.40
          {"Angle grinder 115mm", 4.489, 37},   // 100·(4.489/2.5)²·(55/60)/8 = 36.94
          {"Hammer drill SDS", 2.606, 12},      // 100·(2.606/2.5)²·(50/60)/8 = 11.32
          {"Angle grinder 230mm", 5.989, 30}},  // 100·(5.989/2.5)²·(25/60)/8 = 29.89
         237, 3.837},
        // 14 + 22 + 8 = 44
        {"Ann Baxter",
         {{"Hammer drill SDS", 2.488, 14},  // 100·(2.488/2.5)²·(65/60)/8 = 13.41
          {"Orbital sander", 3.824, 22},    // 100·(3.824/2.5)²·(45/60)/8 = 21.94
          {"Impact wrench", 3.012, 8}},     // 100·(3.012/2.5)²·(25/60)/8 = 7.56
         44, 1.638},
        // 95 + 64 + 38 + 12 = 209
        {"Eilidh Fraser",
         {{"Needle scaler", 10.652, 95},       // 100·(10.652/2.5)²·(25/60)/8 = 94.56
          {"Angle grinder 230mm", 5.058, 64},  // 100·(5.058/2.5)²·(75/60)/8 = 63.96
          {"Needle scaler", 10.550, 38},       // 100·(10.550/2.5)²·(10/60)/8 = 37.10
          {"Hammer drill SDS", 3.173, 12}},    // 100·(3.173/2.5)²·(35/60)/8 = 11.75
         209, 3.600},
        // 25 + 12 + 9 = 46
        {"Ren\u00e9e L\u00f8vstad",
         {{"Orbital sander", 3.652, 25},    // 100·(3.652/2.5)²·(55/60)/8 = 24.45
          {"Impact wrench", 3.659, 12},     // 100·(3.659/2.5)²·(25/60)/8 = 11.16
          {"Hammer drill SDS", 2.330, 9}},  // 100·(2.330/2.5)²·(45/60)/8 = 8.15
         46, 1.654},
    };
    return days;
}

// The day's rows cover the bands: below the action value (under 100 points), between (100 to 400) and above
// the limit value (over 400); the days too.
TEST(SampleFigures, HandArmDayHasEmployeesInEveryBandAndRowsOfEveryColour)
{
    AssessmentFixture f;
    ASSERT_TRUE(OpenDatafile(f.ws, Sample("hand-arm-day.cd5")));
    const auto folder = f.ws.OpenFolders.Item(1);
    const auto& days = HandArmSampleDays();
    ASSERT_EQ(folder->Groups.Count(), static_cast<int>(days.size()));
    const QLocale english(QLocale::English, QLocale::UnitedKingdom);
    for (std::size_t g = 0; g < days.size(); ++g) {
        const SampleDay& day = days[g];
        const auto group = folder->Groups.Item(static_cast<int>(g) + 1);
        SCOPED_TRACE(day.employee);
        EXPECT_EQ(group->Name, QString::fromUtf8(day.employee));
        f.ws.CurrentGroup = group;
        TableFill fill;
        ASSERT_EQ(group->Measurements.Count(), static_cast<int>(day.rows.size()));
        for (std::size_t i = 0; i < day.rows.size(); ++i) {
            const int index = static_cast<int>(i) + 1;
            const auto& m = static_cast<const clsMeasurementData&>(*group->Measurements.Item(index));
            EXPECT_EQ(m.Tool, QString::fromUtf8(day.rows[i].tool));
            EXPECT_NEAR(std::sqrt(m.ValueX * m.ValueX + m.ValueY * m.ValueY + m.ValueZ * m.ValueZ), day.rows[i].a, 5e-4);
            Field(f, fill, 1, "Ai(8)", index);
            EXPECT_EQ(Field(f, fill, 1, "Exposure Points", index), english.toString(day.rows[i].points)) << index;
        }
        EXPECT_EQ(fill.Exposure.TotalPoints, day.totalPoints);
        EXPECT_NEAR(fill.Exposure.DailyA8(), day.a8, 5e-4);
    }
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
