/*
 * Checks how measured values, criteria, units, ranges and sensitivities become display text, and
 * how a typed criterion is turned back into m/s². Conversions are checked against hand-worked
 * figures in an English and a German locale, and the range and sensitivity texts against literal
 * strings, down to their blanks. The last test compares FormatFixed with the locale's own output
 * over many generated values.
 */
#include "AssessmentFixture.h"
#include "core/assessment/ValueFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// The two locales swap the roles of comma and point, so a separator that ignores the locale fails
// in one of them.
const QLocale English(QLocale::English, QLocale::UnitedKingdom);
const QLocale German(QLocale::German, QLocale::Germany);

struct FormatCase {
    double value;
    int decimals;
    // 2 is acceleration, 1 velocity and 0 displacement; the unit codes are those of UnitText, with
    // 2 for g and 1 for feet.
    int metric;
    int units;
    const char* instrument;
    bool logGroup;
    const char* english;
    const char* german;
};

class FormatMeasurement : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatMeasurement, ConvertsAndFormatsInTheLocale)
{
    const FormatCase& c = GetParam();
    const QString instrument = QString::fromLatin1(c.instrument);
    EXPECT_EQ(FormatMeasurementValue(c.value, c.decimals, c.metric, c.units, instrument, c.logGroup, English),
              QString::fromUtf8(c.english));
    EXPECT_EQ(FormatMeasurementValue(c.value, c.decimals, c.metric, c.units, instrument, c.logGroup, German),
              QString::fromUtf8(c.german));
}

// Acceleration in dB is 20·log10(a/1e-6) for unit 3 and 20·log10(a/1e-5) for unit 4, so 1.0 gives
// 120 and 100. The velocity case gives 20·log10(1e-6/1e-9) = 60, the displacement case
// 20·log10(1e-6/1e-12) = 120. In feet, 9.807·3.28084 = 32.18. The last case uses 0.125 because
// binary holds it exactly, which makes it a true half.
INSTANTIATE_TEST_SUITE_P(
    Table, FormatMeasurement,
    ::testing::Values(
        // Log groups print "#0.00" whatever the units and decimals.
        FormatCase{0.123456, 4, 2, 3, "", true, "0.12", "0,12"},
        FormatCase{1234.5, 0, 2, 1, "", true, "1234.50", "1234,50"},
        // Acceleration conversions.
        FormatCase{9.807, 2, 2, 2, "", false, "1.00", "1,00"},
        FormatCase{9.807, 2, 2, 1, "", false, "32.18", "32,18"},
        FormatCase{1.0, 2, 2, 3, "", false, "120.00", "120,00"},
        FormatCase{1.0, 2, 2, 4, "", false, "100.00", "100,00"},
        FormatCase{0.0, 2, 2, 3, "", false, "0.00", "0,00"},
        FormatCase{-1.0, 2, 2, 4, "", false, "0.00", "0,00"},
        // Digit grouping above one thousand.
        FormatCase{12345.678, 2, 2, 0, "", false, "12,345.68", "12.345,68"},
        // Velocity and displacement: millimetres, 3 decimals in metric units, except first-family meters.
        FormatCase{0.0123, 2, 1, 0, "Other X1", false, "12.300", "12,300"},
        FormatCase{0.0123, 2, 1, 0, "Kelpa KT300", false, "0.012", "0,012"},
        FormatCase{0.0123, 2, 0, 1, "Other X1", false, "12.30", "12,30"},
        FormatCase{2.5, 2, 1, 0, "Other X1", false, "2.500", "2,500"},
        // dB of velocity and displacement, either dB unit.
        FormatCase{1e-6, 1, 1, 3, "", false, "60.0", "60,0"},
        FormatCase{1e-6, 1, 0, 4, "", false, "120.0", "120,0"},
        // Metric 3 is never converted.
        FormatCase{9.807, 2, 3, 2, "", false, "9.81", "9,81"},
        // Halves go away from zero.
        FormatCase{0.125, 2, 2, 0, "", false, "0.13", "0,13"}));

// A plain log10 would give minus infinity for zero and NaN for a negative value. Zero instead
// matches the "0.00" that the table above expects for such values in dB.
TEST(SafeLog10, ZeroAndNegativeGiveZero)
{
    EXPECT_DOUBLE_EQ(SafeLog10(0.0), 0.0);
    EXPECT_DOUBLE_EQ(SafeLog10(-5.0), 0.0);
    EXPECT_DOUBLE_EQ(SafeLog10(std::nan("")), 0.0);
    EXPECT_NEAR(SafeLog10(1000.0), 3.0, 1e-12);
    EXPECT_NEAR(SafeLog10(0.01), -2.0, 1e-12);
}

TEST(UnitAndRangeTexts, DownloadedMeasurement)
{
    EXPECT_EQ(UnitText(0), "Metric");
    EXPECT_EQ(UnitText(3), "dB Reference 10-6");
    EXPECT_EQ(UnitText(4), "dB Reference 10-5");
    EXPECT_EQ(UnitText(5), "");

    // One object serves all the checks, so each expectation also depends on the fields set further
    // up.
    clsMeasurementData m;
    m.Metric = 2;
    m.Units = 0;
    m.Range = 3;
    m.Accelerometer = 0;
    EXPECT_EQ(RangeText(m), "1.00  - 5000 ms-2");
    m.Units = 3;  // dB re 1e-6: second dB block
    m.Range = 0;
    EXPECT_EQ(RangeText(m), "86  - 160 dB");
    // The reference is ten times larger than for unit 3, so both ends of the range lie
    // 20·log10(10) = 20 dB lower.
    m.Units = 4;
    EXPECT_EQ(RangeText(m), "66 - 140 dB");
    m.Units = 2;
    m.Accelerometer = 2;
    EXPECT_EQ(RangeText(m), "0.001 -   3.5 g");
    m.Units = 9;  // no such unit
    EXPECT_EQ(RangeText(m), "");
    // The unit is still the unknown 9 from above, which shows that velocity does not look at it.
    m.Metric = 1;  // velocity: the named levels whatever the unit
    m.Accelerometer = 0;
    m.Range = 1;
    EXPECT_EQ(RangeText(m), "Medium Low");
    // A range number without a name gives an empty text.
    m.Range = 4;
    EXPECT_EQ(RangeText(m), "");

    m.Accelerometer = 10;
    EXPECT_EQ(SensitivityText(m), "1000 mV/m/s^2");
}

TEST(UnitAndRangeTexts, LogSensitivity)
{
    clsA8MeasurementData m;
    m.iMeasurementType = 2;
    m.Sensitivity = 100;
    EXPECT_EQ(SensitivityText(m), "1000 mV/g");
    // The same number has a text for type 1 below but none for type 2: the type selects the table.
    m.Sensitivity = 10;
    EXPECT_EQ(SensitivityText(m), "");
    m.iMeasurementType = 1;
    EXPECT_EQ(SensitivityText(m), "10  mV/g");
    m.Sensitivity = 1;
    EXPECT_EQ(SensitivityText(m), "1  mV/g");
}

struct LogRangeCase {
    int mode;
    int sensitivity;
    // Logs number their units differently from downloaded measurements: here 1 is g and 2 is
    // ft/s², while RangeText takes 2 as g.
    int units;
    int range;
    const char* accelerometer;
    const char* rangeText;
};

class LogRange : public ::testing::TestWithParam<LogRangeCase> {};

TEST_P(LogRange, SetsAccelerometerAndRangeTexts)
{
    const LogRangeCase& c = GetParam();
    clsA8MeasurementData m;
    m.iMeasurementType = static_cast<std::int16_t>(c.mode);
    m.Sensitivity = c.sensitivity;
    m.Units = c.units;
    m.Range = c.range;
    // A stale text, so the case with the unknown unit 5 proves that an empty result overwrites it
    // too.
    m.RangeStr = QStringLiteral("old");
    EXPECT_EQ(LogRangeText(m), QString::fromLatin1(c.rangeText));
    EXPECT_EQ(m.RangeStr, QString::fromLatin1(c.rangeText));
    EXPECT_EQ(m.AccelerometerStr, QString::fromLatin1(c.accelerometer));
}

// Range 0 is the low and 3 the high one, as the test mode texts say. Sensitivity 10 is a real
// value in mode 1 but the test mode in mode 2, where mode 1 uses 7 for that.
INSTANTIATE_TEST_SUITE_P(
    BothTables, LogRange,
    ::testing::Values(
        LogRangeCase{1, 10, 0, 0, "10  mV/g", "0.1rms - 1000pk m/s^2"},
        LogRangeCase{1, 10, 2, 3, "10  mV/g", "1.64rms - 16400pk ft/s^2"},
        LogRangeCase{1, 4, 1, 0, "4 mV/g", "0.01rms - 100pk g"},
        LogRangeCase{1, 1, 0, 3, "1  mV/g", "1.0rms - 10000pk m/s^2"},
        LogRangeCase{1, 1, 2, 0, "1  mV/g", "0.65rms - 6560pk ft/s^2"},
        LogRangeCase{1, 100, 1, 3, "1000 mV/g", "0.005rms - 50pk g"},
        LogRangeCase{1, 7, 1, 3, "Test Mode HAV", "HAV Test g -High"},
        LogRangeCase{1, 7, 2, 0, "Test Mode HAV", "HAV Test Imperial - Low"},
        LogRangeCase{1, 10, 5, 0, "10  mV/g", ""},
        LogRangeCase{2, 100, 0, 3, "1000 mV/g", "0.05rms - 500pk m/s^2"},
        LogRangeCase{2, 4, 2, 0, "4 mV/g", "0.0328rms - 328pk ft/s^2"},
        LogRangeCase{2, 1000, 0, 0, "1000 mV/m/s^2", "0.01rms - 35pk m/s^2"},
        LogRangeCase{2, 1000, 1, 3, "1000 mV/m/s^2", "0.001rms - 3.5pk g"},
        LogRangeCase{2, 10, 0, 3, "Test Mode WBV", "WBV Test Metric - High"},
        LogRangeCase{2, 10, 1, 0, "Test Mode WBV", "WBV Test g - Low"}));

// Positions count from 1. The texts are also stored in the measurement itself, and a position past
// the end gives an empty text.
TEST(LogRange, ByPositionInTheCurrentGroup)
{
    AssessmentFixture f;
    auto m = f.AddLog(2, 0.1, 0.2, 0.3, 3600);
    m->Sensitivity = 1000;
    EXPECT_EQ(LogRangeText(f.ws, 1), "0.01rms - 35pk m/s^2");
    EXPECT_EQ(m->AccelerometerStr, "1000 mV/m/s^2");
    EXPECT_EQ(LogRangeText(f.ws, 2), "");
}

TEST(Criterion, ToDisplayUnits)
{
    // Worked: 2.5/9.807 = 0.25492 g; 2.5·3.28084 = 8.2021 ft/s²; 20·log10(2.5/1e-6) = 127.9588 dB,
    // and 20 dB less for the 1e-5 reference.
    EXPECT_NEAR(CriterionToDisplay(2.5, "g", "e*10 -5"), 0.254920, 1e-6);
    EXPECT_NEAR(CriterionToDisplay(2.5, "Imperial", "e*10 -5"), 8.2021, 1e-4);
    EXPECT_NEAR(CriterionToDisplay(2.5, "dB", "e*10 -6"), 127.9588, 1e-4);
    EXPECT_NEAR(CriterionToDisplay(2.5, "dB", "e*10 -5"), 107.9588, 1e-4);
    // The unit name carries a trailing blank; the value passes through unchanged.
    EXPECT_DOUBLE_EQ(CriterionToDisplay(2.5, "Metric ", "e*10 -5"), 2.5);

    // At most two decimals, without trailing zeros: 8.2021 becomes "8.2" and 17.0 becomes "17".
    EXPECT_EQ(CriterionDisplayText(2.5, "g", "e*10 -5", English), "0.25");
    EXPECT_EQ(CriterionDisplayText(2.5, "Imperial", "e*10 -5", English), "8.2");
    EXPECT_EQ(CriterionDisplayText(2.5, "dB", "e*10 -6", English), "127.96");
    EXPECT_EQ(CriterionDisplayText(17.0, "Metric ", "e*10 -5", English), "17");
    EXPECT_EQ(CriterionDisplayText(2.5, "g", "e*10 -5", German), "0,25");
}

TEST(Criterion, FromDisplayUnitsAndInvalidText)
{
    AssessmentFixture f;
    // 0.25·9.807 = 2.45175, not 2.5: a criterion shown with two decimals and read back does not
    // return to its old value.
    EXPECT_NEAR(CriterionFromDisplay(f.ws, "0.25", "g", "e*10 -5"), 2.45175, 1e-12);
    EXPECT_NEAR(CriterionFromDisplay(f.ws, "0.3", "g", "e*10 -5"), 2.9421, 1e-12);
    EXPECT_NEAR(CriterionFromDisplay(f.ws, "8.2021", "Imperial", "e*10 -5"), 2.5, 1e-4);
    EXPECT_NEAR(CriterionFromDisplay(f.ws, "127.9588", "dB", "e*10 -6"), 2.5, 1e-4);
    EXPECT_NEAR(CriterionFromDisplay(f.ws, "100", "dB", "e*10 -5"), 1.0, 1e-12);
    EXPECT_DOUBLE_EQ(CriterionFromDisplay(f.ws, "5", "Metric ", "e*10 -5"), 5.0);
    // Has to come before the invalid text below, because the prompter's log keeps growing.
    EXPECT_TRUE(f.prompter.Log.empty());

    // Text that is not a number gives 0 and one message with an OK button.
    EXPECT_DOUBLE_EQ(CriterionFromDisplay(f.ws, "2,5x", "Metric ", "e*10 -5"), 0.0);
    ASSERT_EQ(f.prompter.Log.size(), 1u);
    EXPECT_EQ(f.prompter.Log[0].Text, "Error. Invalid character entered");
    EXPECT_EQ(f.prompter.Log[0].ButtonsShown, Prompter::Buttons::OK);
}

}  // namespace

// Fixed-point texts are written without asking the locale for each value; whatever the locale, the text
// must be the one the locale itself writes for the rounded value.
TEST(FormatFixed, WritesWhatTheLocaleWrites)
{
    const std::vector<QLocale> locales = {
        English,
        German,
        QLocale(QLocale::French, QLocale::France),           // a space-like group separator
        QLocale(QLocale::Swedish, QLocale::Sweden),          // a minus sign other than '-'
        QLocale(QLocale::German, QLocale::Switzerland),      // an apostrophe-like group separator
        QLocale(QLocale::English, QLocale::India),           // groups of two above the thousands
        QLocale(QLocale::Arabic, QLocale::Egypt),            // digits other than 0-9
        QLocale::c(),
    };
    // Takes the locale by value because it changes the number options. Scaling before rounding
    // matters: 2.675 is stored slightly below that value, yet 2.675·100 comes out as 267.5 and
    // rounds to 2.68, where formatting it directly to two decimals would give 2.67.
    const auto reference = [](double value, int decimals, QLocale locale, bool grouping) {
        const double scale = std::pow(10.0, decimals);
        double shown = std::round(value * scale) / scale;
        // Minus zero compares equal to 0.0, so -0.004 at two decimals is written "0.00" without a
        // sign.
        if (shown == 0.0)
            shown = 0.0;
        locale.setNumberOptions(grouping ? locale.numberOptions() & ~QLocale::OmitGroupSeparator
                                         : locale.numberOptions() | QLocale::OmitGroupSeparator);
        return locale.toString(shown, 'f', decimals);
    };
    // Values from 1e-4 to 1e11 in both signs, with digits in every position, plus halves and near-halves.
    std::vector<double> values = {0.0, -0.0, 0.5, -0.5, 0.125, 1.005, 2.675, -0.004, 999.995, 1e11 - 0.5};
    // A fixed start value makes every run test the same numbers. The unsigned product wraps at
    // 2^64 by definition.
    std::uint64_t state = 12345;
    for (int i = 0; i < 600; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The upper 53 bits fit a double exactly, so the quotient lies in 0 ≤ mantissa < 1.
        const double mantissa = static_cast<double>(state >> 11) / static_cast<double>(1ULL << 53);
        // The cast comes before the subtraction because an unsigned 0 − 4 would wrap to a huge
        // number; the exponent runs from -4 to 11.
        const double value = mantissa * std::pow(10.0, static_cast<int>(state % 16) - 4);
        values.push_back(i % 2 == 0 ? value : -value);
    }
    // 8 locales, 610 values, 4 precisions and grouping on or off make 39,040 comparisons; the
    // ASSERT stops at the first difference.
    for (const QLocale& locale : locales)
        for (const double value : values)
            for (int decimals = 0; decimals <= 3; ++decimals)
                for (const bool grouping : {false, true})
                    ASSERT_EQ(FormatFixed(value, decimals, locale, grouping), reference(value, decimals, locale, grouping))
                        << locale.name().toStdString() << " " << value << " " << decimals << " " << grouping;
    // Literal texts that do not rest on the reference above; .125 is an exact half and goes away
    // from zero to ,13.
    EXPECT_EQ(FormatFixed(-1234567.125, 2, German, true), QStringLiteral("-1.234.567,13"));
    EXPECT_EQ(FormatFixed(-1234567.125, 2, German, false), QStringLiteral("-1234567,13"));
}
