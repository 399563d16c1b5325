/*
 * Checks the field catalogue and the text that GetFieldText gives for measurements that were
 * downloaded or logged. Each text test puts measurements into its own AssessmentFixture, sets
 * their raw members and asks for fields by name through one TableFill. Measurements are addressed
 * from 1 in the order they were added. A lookup that fails gives an empty text and a message in
 * f.prompter.Log, so several tests end by requiring that log to be empty.
 */
#include "AssessmentFixture.h"
#include "core/app/FieldCatalogue.h"
#include "core/assessment/FieldText.h"

#include <gtest/gtest.h>

namespace {

// FieldNumberOf counts from 1 and gives 0 for an unknown name, while GetFieldText takes the field
// from 0, hence number - 1. The check is EXPECT_GT because the fatal ASSERT macros cannot be used
// in a function that returns a value; a misspelt name is reported and the lookup still runs.
QString Field(AssessmentFixture& f, TableFill& fill, int mode, const char* name, int index,
              int target = FieldTarget::Screen)
{
    const int number = FieldNumberOf(mode, QString::fromLatin1(name));
    EXPECT_GT(number, 0) << name;
    return GetFieldText(f.ws, fill, target, number - 1, index, mode);
}

// Both ends are included. With sign -1 the numbers are negated, which in a field list means
// present but not shown: Numbers(16, 18, -1) gives -16, -17, -18.
std::vector<int> Numbers(int first, int last, int sign = 1)
{
    std::vector<int> v;
    for (int n = first; n <= last; ++n)
        v.push_back(sign * n);
    return v;
}

// Keeps the order of the parts, since the order of a field list is also the order of the columns.
std::vector<int> Concat(std::initializer_list<std::vector<int>> parts)
{
    std::vector<int> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST(FieldCatalogue, CountsNamesAndWidths)
{
    EXPECT_EQ(FieldCount(1), 32);
    EXPECT_EQ(FieldCount(2), 31);
    EXPECT_EQ(FieldCount(3), 21);
    EXPECT_EQ(FieldCount(4), 34);
    EXPECT_EQ(FieldCount(5), 28);
    // Modes run from 1 to 5; a mode beyond them has no fields.
    EXPECT_EQ(FieldCount(6), 0);

    EXPECT_EQ(FieldName(1, 19), "Exposure Points");
    EXPECT_EQ(DefaultFieldWidth(1, 19), 1500);
    EXPECT_EQ(FieldName(1, 20), "Employee");
    EXPECT_EQ(FieldName(1, 32), "Sensitivity");
    EXPECT_EQ(FieldName(2, 10), "Max Dur(AV)(rms)");
    EXPECT_EQ(FieldName(2, 18), "Exposure Points");
    EXPECT_EQ(FieldName(3, 6), "X");
    EXPECT_EQ(FieldName(3, 8), "Inc");
    EXPECT_EQ(FieldName(3, 9), "Employee");
    EXPECT_EQ(FieldName(4, 17), "Exposure Points");
    EXPECT_EQ(FieldName(4, 30), "Sensitivity");
    EXPECT_EQ(FieldName(4, 32), "Points [30m]");
    EXPECT_EQ(FieldName(4, 34), "Points [8h]");
    EXPECT_EQ(FieldName(5, 13), "Shift VDV");
    EXPECT_EQ(DefaultFieldWidth(5, 13), 1500);
    EXPECT_EQ(FieldName(5, 15), "Dominant");
    EXPECT_EQ(FieldName(5, 28), "Sensitivity");
    EXPECT_EQ(DefaultFieldWidth(5, 19), 3000);  // Tool
    // Field numbers run from 1 to the count, so both 33 (mode 1 has 32 fields) and 0 give an empty
    // name.
    EXPECT_EQ(FieldName(1, 33), "");
    EXPECT_EQ(FieldName(1, 0), "");
    EXPECT_EQ(FieldAlignment(2, 3), QLatin1Char('^'));
    EXPECT_EQ(FieldNumberOf(4, "Points [1h]"), 33);
    EXPECT_EQ(FieldNumberOf(4, "Nothing"), 0);
}

// Each default list holds every field of its mode once, negative where hidden: for mode 1 that is
// 15 + 1 + 3 + 13 = 32, the count of the catalogue. A field added to a mode changes its list here
// as well as its count above.
TEST(FieldCatalogue, DefaultListsForEveryTarget)
{
    for (int target = 0; target <= 2; ++target) {
        EXPECT_EQ(DefaultFieldList(1, target), Concat({Numbers(1, 15), {19}, Numbers(16, 18, -1), Numbers(20, 32, -1)}));
        EXPECT_EQ(DefaultFieldList(2, target), Concat({Numbers(1, 14), {17, 18}, {-15, -16}, Numbers(19, 31, -1)}));
        EXPECT_EQ(DefaultFieldList(3, target), Concat({Numbers(1, 8), Numbers(9, 21, -1)}));
        EXPECT_EQ(DefaultFieldList(4, target), Concat({Numbers(1, 17), Numbers(18, 34, -1)}));
        EXPECT_EQ(DefaultFieldList(5, target), Concat({Numbers(1, 15), Numbers(16, 28, -1)}));
    }
    // The screen table of a first start shows 1 to 15 and then "Exposure Points" sixteenth.
    const std::vector<int> shown = SelectedFields(DefaultFieldList(1, FieldTarget::Screen));
    // Must be fatal, as the next line reads shown[15].
    ASSERT_EQ(shown.size(), 16u);
    EXPECT_EQ(FieldName(1, shown[15]), "Exposure Points");
    EXPECT_TRUE(SelectedFields({-1, -2, -3}).empty());
    // The stored order is kept, not sorted, and 0 is dropped along with the negative numbers.
    EXPECT_EQ(SelectedFields({3, 2, -1, 0}), (std::vector<int>{3, 2}));

    EXPECT_EQ(FieldListKey(1, 0), "HARM_Screen");
    EXPECT_EQ(FieldListKey(3, 1), "SingleAxis_Clipboard");
    EXPECT_EQ(FieldListKey(5, 2), "VDV_Print");
}

// Sets the raw members of one downloaded measurement and compares the formatted text, which pins
// digit padding, rounding and the wording of codes.
TEST(FieldText, DownloadedMeasurementEveryField)
{
    AssessmentFixture f;
    auto m = f.AddDownloaded(1, 2.5, 1.0, 0.5, 8, 0);
    m->Number = 7;
    // Shown in the order stored, padded to two digits. The time leaves out its seconds (14:07),
    // the measuring period keeps them (01:02:05).
    m->StartDate = {5, 3, 22};
    m->StartTime = {14, 7, 9, 0};
    m->MeasurePeriod = {1, 2, 5, 0};
    m->Note = QStringLiteral("Grinder");
    // Feeds "X (vdv)" in mode 5, checked after the loop; the X of mode 1 stays 2.50.
    m->ValueX175 = 1.234;
    m->OverZ = QStringLiteral("Y");
    m->Employee = QStringLiteral("Ann");
    m->Location = QStringLiteral("Shop");
    m->UserRecord = QStringLiteral("R1");
    m->Tool = QStringLiteral("Drill");
    m->SerialNumber = QStringLiteral("01234");
    m->VersionNumber = QStringLiteral("1.23");
    m->CalibrationDue = QStringLiteral("01/02/2025");
    m->Range = 1;
    m->Accelerometer = 1;
    TableFill fill;

    struct Expect {
        const char* name;
        const char* text;
    };
    // "Exp" is the 8 h 0 min given to AddDownloaded, whereas "Duration" is the measuring period.
    // The vector sum is √(2.5² + 1.0² + 0.5²) = √7.5 = 2.74.
    const Expect expected[] = {
        {"No", "7"},
        {"Time", "14:07"},
        {"Date", "05/03/22"},
        {"Duration", "01:02:05"},
        {"Note", "Grinder"},
        {"X", "2.50"},
        {"Y", "1.00"},
        {"Z", "0.50"},
        {"OL", "Yes"},
        {"Vector Sum", "2.74"},
        {"Exp", "08:00"},
        {"Inc", "Yes"},
        {"Dominant", "2.50"},
        {"Employee", "Ann"},
        {"Location", "Shop"},
        {"Record", "R1"},
        {"Tool", "Drill"},
        {"Serial No.", "01234"},
        {"Instrument", "Kelpa KT300 3"},
        {"Version", "1.23"},
        {"Fac Cal Due", "01/02/2025"},
        {"Units", "Metric"},
        {"Mode", "Hand-Arm Vibration"},
        {"Integration", "Acceleration"},
        {"Range", "0.01  -  50 ms-2"},
        {"Sensitivity", "100 mV/g"},
    };
    for (const Expect& e : expected)
        EXPECT_EQ(Field(f, fill, 1, e.name, 1), QString::fromUtf8(e.text)) << e.name;
    EXPECT_EQ(Field(f, fill, 5, "X (vdv)", 1), "1.23");
    m->CalibrationDue = QStringLiteral("00/00/2000");  // never set in the meter
    EXPECT_EQ(Field(f, fill, 1, "Fac Cal Due", 1), "Not set");
    m->OverZ = QStringLiteral("N");
    // Without overload a downloaded measurement gives two spaces, a log measurement an empty text.
    EXPECT_EQ(Field(f, fill, 1, "OL", 1), "  ");
    EXPECT_TRUE(f.prompter.Log.empty());
}

// Log measurements keep numbers where downloaded ones keep text, so serial number, version and
// times are formatted from integers here.
TEST(FieldText, LogMeasurementEveryField)
{
    AssessmentFixture f;
    // Times are in seconds: 5400 s of exposure shows as 01:30, and 3725 s of elapsed time as
    // 01:02:05.
    auto m = f.AddLog(1, 1.0, 2.0, 3.0, 5400);
    m->ElapsedTime = 3725;
    m->Axis = {2, 0, 1};  // slot 0 carries Z, slot 1 X, slot 2 Y
    // Uses the same slot mapping as the r.m.s. values, so X (vdv) is slot 1 (0.60) and Z (vdv) is
    // slot 0 (0.50).
    m->VDV = {0.5, 0.6, 0.7};
    m->Overload = {0, 0, 0};
    // Padded to six digits, 004321; the version 123 below is read as hundredths, 1.23.
    m->SerialNumber = 4321;
    m->VersionNumber = 123;
    m->FactoryCalDate = {9, 8, 23};
    m->Sensitivity = 10;
    m->Units = 0;
    m->Range = 0;
    m->DominantAxis = 3.0;
    m->VDVDominantAxis = 0.7;
    m->VectorSum = 3.7417;
    TableFill fill;

    struct Expect {
        const char* name;
        const char* text;
    };
    const Expect expected[] = {
        {"X", "2.00"},
        {"Y", "3.00"},
        {"Z", "1.00"},
        {"Duration", "01:02:05"},
        {"Exp", "01:30"},
        {"OL", ""},
        {"Vector Sum", "3.74"},
        {"Dominant", "3.00"},
        {"Serial No.", "004321"},
        {"Version", "1.23"},
        {"Fac Cal Due", "09/08/23"},
        {"Range", "0.1rms - 1000pk m/s^2"},
        {"Sensitivity", "10  mV/g"},
        {"Mode", "Hand-Arm Vibration"},
    };
    for (const Expect& e : expected)
        EXPECT_EQ(Field(f, fill, 1, e.name, 1), QString::fromUtf8(e.text)) << e.name;
    // Expected once the loop has asked for "Sensitivity", so this check has to follow it.
    EXPECT_EQ(m->AccelerometerStr, "10  mV/g");
    EXPECT_EQ(Field(f, fill, 5, "X (vdv)", 1), "0.60");
    EXPECT_EQ(Field(f, fill, 5, "Z (vdv)", 1), "0.50");
    // The same field name reads VDVDominantAxis in mode 5 and DominantAxis in mode 1.
    EXPECT_EQ(Field(f, fill, 5, "Dominant", 1), "0.70");
    EXPECT_EQ(Field(f, fill, 1, "Dominant", 1, FieldTarget::Print), "3.00");
    // One slot that is not zero is enough for an overload.
    m->Overload = {0, 0, 2};
    EXPECT_EQ(Field(f, fill, 1, "OL", 1), "Yes");
    m->FactoryCalDate = {0, 0, 0};  // never set in the meter
    EXPECT_EQ(Field(f, fill, 1, "Fac Cal Due", 1), "Not set");
    EXPECT_TRUE(f.prompter.Log.empty());
}

// The calls switch between rows on one shared TableFill, so a mapping kept from an earlier call
// would show: row 1's mapping applied to row 2 would give X = 5.00 instead of 4.00.
TEST(FieldText, EachLogRowUsesItsOwnAxisMapping)
{
    AssessmentFixture f;
    auto a = f.AddLog(1, 1.0, 2.0, 3.0, 3600);
    a->Axis = {2, 0, 1};
    auto b = f.AddLog(1, 4.0, 5.0, 6.0, 3600);
    b->Axis = {0, 1, 2};
    auto c = f.AddLog(1, 7.0, 8.0, 9.0, 3600);
    c->Axis = {1, 1, 1};  // Y named three times: channels 1, 2, 3 are shown as X, Y, Z
    TableFill fill;
    EXPECT_EQ(Field(f, fill, 1, "X", 1, FieldTarget::Clipboard), "2.00");
    EXPECT_EQ(Field(f, fill, 1, "X", 2, FieldTarget::Clipboard), "4.00");
    EXPECT_EQ(Field(f, fill, 1, "X", 1, FieldTarget::Print), "2.00");  // not the last row's mapping
    EXPECT_EQ(Field(f, fill, 1, "Z", 2, FieldTarget::Clipboard), "6.00");
    EXPECT_EQ(Field(f, fill, 1, "X", 3, FieldTarget::Clipboard), "7.00");
    EXPECT_EQ(Field(f, fill, 1, "Y", 3, FieldTarget::Clipboard), "8.00");
    EXPECT_EQ(Field(f, fill, 1, "Z", 3, FieldTarget::Clipboard), "9.00");
}

// Axis settings that do not name each axis once never show one channel under two axes.
TEST(FieldText, AxisSettingsThatDoNotNameEachAxisOnce)
{
    // axis[i] is the code of the axis that channel i carries: 0 is X, 1 is Y, 2 is Z. For {1, 2,
    // 0}, X comes from the third channel (3.00), Y from the first and Z from the second. Settings
    // that are not a permutation fall back to channel order.
    const struct {
        std::array<std::int32_t, 3> axis;
        const char* x;
        const char* y;
        const char* z;
    } cases[] = {
        {{0, 0, 0}, "1.00", "2.00", "3.00"},     // left at 0 by the meter
        {{1, 1, 1}, "1.00", "2.00", "3.00"},
        {{0, 1, 1}, "1.00", "2.00", "3.00"},     // Z named by no channel
        {{0, 1, 7}, "1.00", "2.00", "3.00"},     // a code that is no axis
        {{-1, 2, 0}, "1.00", "2.00", "3.00"},
        {{1, 2, 0}, "3.00", "1.00", "2.00"},     // each named once: followed
        {{0, 1, 2}, "1.00", "2.00", "3.00"},
    };
    for (const auto& c : cases) {
        AssessmentFixture f;
        auto before = f.AddLog(1, 5.0, 6.0, 7.0, 3600);
        before->Axis = {2, 0, 1};  // the row before leaves another mapping behind
        auto m = f.AddLog(1, 1.0, 2.0, 3.0, 3600);
        m->Axis = c.axis;
        TableFill fill;
        // Read only for its effect, so the text is dropped. If row 1's mapping stuck, row 2 would
        // show 2.00, 3.00, 1.00, which no case expects.
        Field(f, fill, 1, "X", 1, FieldTarget::Clipboard);
        EXPECT_EQ(Field(f, fill, 1, "X", 2, FieldTarget::Clipboard), c.x) << c.axis[0] << c.axis[1] << c.axis[2];
        EXPECT_EQ(Field(f, fill, 1, "Y", 2, FieldTarget::Clipboard), c.y) << c.axis[0] << c.axis[1] << c.axis[2];
        EXPECT_EQ(Field(f, fill, 1, "Z", 2, FieldTarget::Clipboard), c.z) << c.axis[0] << c.axis[1] << c.axis[2];
    }
}

TEST(FieldText, WholeBodyLogVectorSumAndSensitivity)
{
    AssessmentFixture f;
    auto m = f.AddLog(2, 0.1, 0.2, 0.3, 3600);
    m->VDVVectorSum = 1.234;
    m->Sensitivity = 1000;
    m->Units = 1;
    m->Range = 3;
    TableFill fill;
    EXPECT_EQ(Field(f, fill, 2, "Sensitivity", 1), "1000 mV/m/s^2");
    EXPECT_EQ(Field(f, fill, 2, "Range", 1), "0.001rms - 3.5pk g");
    EXPECT_EQ(Field(f, fill, 2, "Mode", 1), "Whole Body Vibration");
    // A log group prints "#0.00" even where one decimal is asked for.
    EXPECT_EQ(Field(f, fill, 1, "Vector Sum", 1), "1.23");
}

TEST(FieldText, UnknownFieldAndMissingMeasurement)
{
    AssessmentFixture f;
    f.AddDownloaded(1, 1.0, 1.0, 1.0, 1, 0);
    TableFill fill;
    // Index 40 lies past the 32 fields of mode 1: empty text and no message.
    EXPECT_EQ(GetFieldText(f.ws, fill, 0, 40, 1, 1), "");
    EXPECT_TRUE(f.prompter.Log.empty());
    // Field 0 ("No") exists but there is no fifth measurement, so this lookup does report, naming
    // the field.
    EXPECT_EQ(GetFieldText(f.ws, fill, 0, 0, 5, 1), "");
    ASSERT_EQ(f.prompter.Log.size(), 1u);
    EXPECT_EQ(f.prompter.Log[0].Text, "Error. Error Occured displaying field No");
}

}  // namespace
