/*
 * Calls the functions behind group edits directly, without an undo history: they change the folder
 * in place and return the resulting position or a refusal. Groups and rows are addressed by
 * one-based positions, which shift when a group is sorted in or removed, so the tests compare
 * returned positions with a summary of the whole folder. The paste tests also need a Workspace,
 * whose current group, copy source and marked rows carry a copy from one call to the next, and a
 * scripted prompter that records the messages.
 */
#include "RecordBuilders.h"
#include "ScriptedPrompter.h"
#include "core/app/Preferences.h"
#include "core/app/Workspace.h"
#include "testdata/FolderToJson.h"
#include "core/folders/GroupEditing.h"
#include "core/folders/MeasurementPaste.h"
#include "core/model/clsA8MeasurementData.h"
#include "core/model/clsFolder.h"
#include "core/model/clsMeasurementData.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

// A hand-arm (1) or whole-body (2) row with the drill, included, started on a day of March 2024.
std::shared_ptr<clsMeasurementData> M(int type, const QString& employee, int day, int hour, int units = 0)
{
    return Make::Measurement()
        .Type(type)
        .Employee(employee)
        .Tool(QStringLiteral("Drill"))
        .Units(units)
        .Included()
        .StartedOn(day, 3, 24)
        .StartedAt(hour);
}

// A group of integration 2 whose rows are numbered from 1.
std::shared_ptr<clsGroup> G(const QString& name, int type,
                            std::initializer_list<std::shared_ptr<clsMeasurementBase>> ms, int number = 1)
{
    return Make::Group(name, type).Number(number).Integration(2).With(ms).NumberedFrom(1);
}

// A saved folder grouped by `groupBy`.
std::shared_ptr<clsFolder> F(const QString& groupBy = QStringLiteral("Employee"))
{
    return Make::Folder(QStringLiteral("Site")).GroupedBy(groupBy).Saved();
}

QStringList Numbers(const clsGroup& g)
{
    QStringList n;
    for (const auto& m : g.Measurements)
        n << QString::number(m->Number);
    return n;
}

// Writes a group as name:type:row count, so Adams:1:3 is a hand-arm group with three rows; the
// list keeps the order of the groups.
QStringList Names(const clsFolder& f)
{
    QStringList n;
    for (const auto& g : f.Groups)
        n << QStringLiteral("%1:%2:%3").arg(g->Name).arg(g->iMeasurementType).arg(g->Measurements.Count());
    return n;
}

struct EditingTest : ::testing::Test {
    ScriptedPrompter prompter;
    FixedClock clock{QDateTime(QDate(2024, 5, 6), QTime(10, 0))};
    Workspace ws{InitApplication(QStringLiteral("Tremora")), prompter, clock};
};

TEST(GroupEditing, DateAnswersMustBeCalendarDates)
{
    // Answers are day, month and year with a slash, dash or dot between them, and accepted ones
    // come back with two digits for each: 1/3/24 becomes 01/03/24. 12.13.24 fails because there is
    // no month 13, and 29/02/23 because 2023 is no leap year.
    struct Case {
        const char* answer;
        const char* result;  // nullptr: refused
    } cases[] = {{"31/02/24", nullptr}, {"29/02/23", nullptr}, {"29/02/24", "29/02/24"}, {"1/3/24", "01/03/24"},
                 {"05-11-2023", "05/11/23"}, {"12.13.24", nullptr},  {"next week", nullptr}, {"", nullptr}};
    for (const auto& c : cases) {
        const auto parsed = ParseDateAnswer(QString::fromLatin1(c.answer));
        if (c.result)
            EXPECT_EQ(parsed.value_or(QStringLiteral("none")), QString::fromLatin1(c.result)) << c.answer;
        else
            EXPECT_FALSE(parsed.has_value()) << c.answer;
    }
    // Each of the three numbers could be a day, a month or a year, so a mixed-up order would show.
    const auto d = ParseLogDate(QStringLiteral("07/08/09"));
    ASSERT_TRUE(d);
    EXPECT_EQ(*d, (clsDate{7, 8, 9}));
}

TEST(GroupEditing, NewGroupTakesIntegrationUnitsAndNumberAndIsSortedIn)
{
    auto f = F();
    f->IsTrevan = true;
    f->Groups.Add(G("Brown", 2, {M(2, "Brown", 1, 9, 3)}, 4));
    f->Groups.Item(1)->Units = 3;
    // Hand-arm and whole-body selections make acceleration groups; others the preferred integration.
    const int wbv = AddNewGroup(*f, QStringLiteral("Adams"), 2, 2, 1);
    // Adams sorts before Brown, so the new group takes position 1 and Brown moves to 2.
    ASSERT_EQ(wbv, 1);
    const auto& made = *f->Groups.Item(1);
    EXPECT_EQ(made.Name, "Adams");
    EXPECT_EQ(made.iIntegration, 2);
    EXPECT_EQ(made.Units, 3);  // the units of the first group of its type
    // One above the highest number in use, Brown's 4, and not the count of groups, which is 2.
    EXPECT_EQ(made.Number, 5);
    EXPECT_TRUE(made.IsTrevan);
    EXPECT_FALSE(f->File->DataSaved);
    const int custom = AddNewGroup(*f, QStringLiteral("Cole"), 4, -1, 1);
    EXPECT_EQ(f->Groups.Item(custom)->iIntegration, 1);
    EXPECT_EQ(f->Groups.Item(custom)->Units, 0);
    EXPECT_EQ(Names(*f), QStringList({"Adams:2:0", "Brown:2:1", "Cole:4:0"}));
}

TEST(GroupEditing, DeletingRowsRenumbersTheRestAndDeletingAllRowsDeletesTheGroup)
{
    auto f = F();
    f->Groups.Add(G("Adams", 1, {M(1, "Adams", 1, 8), M(1, "Adams", 1, 9), M(1, "Adams", 1, 10), M(1, "Adams", 1, 11),
                                 M(1, "Adams", 1, 12)}));
    f->Groups.Add(G("Brown", 1, {M(1, "Brown", 1, 8), M(1, "Brown", 1, 9)}));
    auto& adams = *f->Groups.Item(1);
    adams.Measurements.Item(1)->Number = 11;
    adams.Measurements.Item(2)->Number = 12;
    adams.Measurements.Item(3)->Number = 13;
    adams.Measurements.Item(4)->Number = 14;
    adams.Measurements.Item(5)->Number = 15;
    // Kept to show that the row which moves up is the same object and not a copy.
    const auto fourth = adams.Measurements.Item(4);

    // Both ends of the range are deleted, which leaves the rows at 8, 11 and 12, numbered on from
    // 11.
    auto r = DeleteMeasurements(*f, 1, 2, 3);
    EXPECT_TRUE(r.Done);
    EXPECT_FALSE(r.GroupDeleted);
    EXPECT_EQ(Numbers(adams), QStringList({"11", "12", "13"}));
    EXPECT_EQ(adams.Measurements.Item(2), fourth);
    EXPECT_FALSE(f->File->DataSaved);

    // Three rows are left, so 2 to 4 is refused as a whole and not cut down to 2 to 3.
    EXPECT_FALSE(DeleteMeasurements(*f, 1, 2, 4).Done);  // beyond the group
    EXPECT_FALSE(DeleteMeasurements(*f, 3, 1, 1).Done);  // no such group

    // The last group: the one before it is shown next.
    r = DeleteMeasurements(*f, 2, 1, 2);
    EXPECT_TRUE(r.GroupDeleted);
    EXPECT_EQ(r.NextGroup, 1);
    EXPECT_EQ(Names(*f), QStringList({"Adams:1:3"}));
    // The result is the group to show next, and 0 when none is left.
    EXPECT_EQ(DeleteGroup(*f, 1), 0);
    EXPECT_TRUE(f->Groups.IsEmpty());
}

TEST(GroupEditing, RenameSetsTheGroupingValueOfEveryMeasurement)
{
    auto f = F(QStringLiteral("Tool"));
    f->Groups.Add(G("Drill", 1, {M(1, "Adams", 1, 8), M(1, "Brown", 1, 9)}));
    ASSERT_TRUE(RenameGroup(*f, 1, QStringLiteral("Hammer")));
    for (const auto& m : f->Groups.Item(1)->Measurements) {
        // The folder is grouped by tool, so the new name goes into this field and the employees
        // stay as they were.
        EXPECT_EQ(m->Tool, "Hammer");
        EXPECT_NE(m->Employee, "Hammer");
    }
    // Set again after the rename that worked, to see that the refused ones leave the flag alone.
    f->File->DataSaved = true;
    EXPECT_FALSE(RenameGroup(*f, 1, QString()));
    EXPECT_FALSE(RenameGroup(*f, 2, QStringLiteral("x")));
    EXPECT_TRUE(f->File->DataSaved);
}

TEST(GroupEditing, ExposureTimesOfBothFamilies)
{
    auto f = F();
    clsA8MeasurementData log;
    struct Case {
        // Seconds are rounded to whole minutes, a half going to the even one: 3690 s is 1 h 1.5
        // min and 3750 s is 1 h 2.5 min, and both give 1 h 2 min. Hours are split off before
        // rounding, so 3585 s, which is 59.75 min, gives 0 h 60 min.
        int seconds, hours, minutes;
    } cases[] = {{3600 + 90, 1, 2}, {3600 + 150, 1, 2}, {7200 + 29, 2, 0}, {7200 + 31, 2, 1}, {59 * 60 + 45, 0, 60}};
    for (const auto& c : cases) {
        log.ExposureTime = c.seconds;
        EXPECT_EQ(ExposureHoursMinutes(log), std::make_pair(c.hours, c.minutes)) << c.seconds;
    }
    SetExposureTime(*f, log, 3, 15);
    EXPECT_EQ(log.ExposureTime, 3 * 3600 + 15 * 60);

    clsMeasurementData data;
    data.ExpTime = clsTime{7, 45, 0, 0};
    EXPECT_EQ(ExposureHoursMinutes(data), std::make_pair(7, 45));
    SetExposureTime(*f, data, 2, 5);
    EXPECT_EQ(data.ExpTime, (clsTime{2, 5, 0, 0}));
    EXPECT_FALSE(f->File->DataSaved);

    // Surplus minutes roll over here: 75 minutes are 1 h 15 min, so 01:75 gives 2 h 15 min.
    // CheckExposureEntry refuses such a time.
    EXPECT_EQ(ParseExposureText(QStringLiteral("01:75")), std::make_pair(2, 15));
    EXPECT_EQ(ParseExposureText(QStringLiteral("08:00")), std::make_pair(8, 0));
    EXPECT_FALSE(ParseExposureText(QStringLiteral("  :30")));
}

TEST(GroupEditing, EditedLogInformationMovesTheMeasurementWhenItsGroupingValueChanges)
{
    auto f = F();
    f->Groups.Add(G("Adams", 1, {M(1, "Adams", 1, 8), M(1, "Adams", 1, 9)}));
    f->Groups.Add(G("Cole", 1, {M(1, "Cole", 1, 7), M(1, "Cole", 1, 10)}));
    const auto moved = f->Groups.Item(1)->Measurements.Item(2);

    // A field the folder does not group by: stays where it is.
    LogDetails d = LogDetailsOf(*moved);
    d.Tool = QStringLiteral("Saw");
    // The result is the row's group and position after the edit, unchanged here because the folder
    // is grouped by employee.
    EXPECT_EQ(EditLogInformation(*f, 1, 2, d), std::make_pair(1, 2));
    EXPECT_EQ(moved->Tool, "Saw");

    // Into an existing group, sorted by start time and renumbered.
    d.Employee = QStringLiteral("Cole");
    // The row at 9 goes between Cole's rows at 7 and 10, so it becomes row 2 of group 2.
    EXPECT_EQ(EditLogInformation(*f, 1, 2, d), std::make_pair(2, 2));
    EXPECT_EQ(f->Groups.Item(2)->Measurements.Item(2), moved);
    EXPECT_EQ(Numbers(*f->Groups.Item(2)), QStringList({"1", "2", "3"}));

    // Into a new group; the emptied group goes.
    const auto last = f->Groups.Item(1)->Measurements.Item(1);
    d = LogDetailsOf(*last);
    d.Employee = QStringLiteral("Baker");
    // Adams loses its last row and is removed, and Baker sorts before Cole. The position is
    // therefore 1 again, although the group is a new one.
    EXPECT_EQ(EditLogInformation(*f, 1, 1, d), std::make_pair(1, 1));
    EXPECT_EQ(Names(*f), QStringList({"Baker:1:1", "Cole:1:3"}));

    // Grouped by date: a new date moves it to a group named by the date.
    auto byDate = F(QStringLiteral("Date"));
    byDate->Groups.Add(G("01/03/24", 1, {M(1, "Adams", 1, 8), M(1, "Adams", 1, 9)}));
    d = LogDetailsOf(*byDate->Groups.Item(1)->Measurements.Item(1));
    d.Date = clsDate{2, 3, 24};
    // The other row stays on 1 March, so its group remains and the new date sorts behind it at
    // position 2.
    EXPECT_EQ(EditLogInformation(*byDate, 1, 1, d), std::make_pair(2, 1));
    EXPECT_EQ(Names(*byDate), QStringList({"01/03/24:1:1", "02/03/24:1:1"}));
}

TEST(GroupEditing, PictureFolderAndPictureNames)
{
    Preferences p;
    struct Case {
        const char* data;
        const char* image;
        const char* folder;
    } cases[] = {{"/home/u/Documents/", "/pictures", "/pictures/"},
                 {"/home/u/Documents", "\\Images", "/home/u/Documents/Images/"},
                 {"/home/u/Documents/", "Images/", "/home/u/Documents/Images/"}};
    // A picture path that starts with a slash stands on its own; the others are joined to the data
    // path, even with a leading backslash. Missing slashes are added, so the results end in one.
    for (const auto& c : cases) {
        p.DataPath = QString::fromLatin1(c.data);
        p.ImagePath = QString::fromLatin1(c.image);
        EXPECT_EQ(PictureFolder(p), QString::fromLatin1(c.folder)) << c.image;
    }
    auto f = F();
    clsMeasurementData m;
    SetPicture(*f, m, QStringLiteral("/somewhere/else/drill.png"));
    EXPECT_EQ(m.Image, "drill.png");
    ClearPicture(*f, m);
    EXPECT_TRUE(m.Image.isEmpty());
}

TEST_F(EditingTest, PasteIsRefusedForEveryDifferenceWithItsMessage)
{
    // The word Tools in the units message comes from this preference, as the folders themselves
    // are grouped by employee.
    ws.Prefs.GroupBy = QStringLiteral("Tool");
    struct Case {
        const char* what;
        std::function<void(clsGroup&)> change;
        const char* message;
    } cases[] = {
        {"kind", [](clsGroup& g) { g.IsTrevan = true; },
         "Error. 'From' and 'to' must both be Trevan groups or neither of them"},
        {"type", [](clsGroup& g) { g.iMeasurementType = 2; }, "Error. Cannot copy to different measurement type"},
        {"units", [](clsGroup& g) { g.Units = 1; }, "Error. Cannot paste to Tools with different units"},
        {"integration", [](clsGroup& g) { g.iIntegration = 1; }, "Error. Cannot copy to different integration type"},
    };
    // The folders are built anew for each case because the change stays in the target, and a case
    // must differ in one setting alone.
    for (const auto& c : cases) {
        auto source = F();
        source->Groups.Add(G("Adams", 1, {M(1, "Adams", 1, 8)}));
        auto target = F();
        // The row matters: an empty target would take over the source's settings and not be
        // refused.
        target->Groups.Add(G("Brown", 1, {M(1, "Brown", 1, 8)}));
        target->Groups.Add(G("Cole", 1, {}));
        c.change(*target->Groups.Item(1));
        prompter.Log.clear();
        EXPECT_FALSE(CheckPasteCompatibility(ws, *source, *source->Groups.Item(1), *target, *target->Groups.Item(1)))
            << c.what;
        ASSERT_EQ(prompter.Log.size(), 1u) << c.what;
        EXPECT_EQ(prompter.Log[0].Text, QString::fromLatin1(c.message));
        EXPECT_EQ(prompter.Log[0].IconShown, Prompter::Icon::Information);
        EXPECT_TRUE(target->File->DataSaved) << c.what;
    }
}

TEST_F(EditingTest, AnEmptyTargetAdoptsTheSourceSettingsAndLegacyFoldersAreRefused)
{
    auto source = F();
    source->IsTrevan = true;
    auto sg = G("Adams", 2, {Make::Log().Type(2).Employee(QStringLiteral("Adams"))});
    sg->IsTrevan = true;
    sg->Units = 3;
    sg->iIntegration = 3;
    source->Groups.Add(sg);
    auto target = F();
    target->Groups.Add(G("Brown", 1, {}));
    ASSERT_TRUE(CheckPasteCompatibility(ws, *source, *sg, *target, *target->Groups.Item(1)));
    const auto& tg = *target->Groups.Item(1);
    // The kind is kept in the group, the folder and the file record, and adopting it has to set
    // all three.
    EXPECT_TRUE(tg.IsTrevan && target->IsTrevan && target->File->IsTrevan);
    EXPECT_EQ(tg.iMeasurementType, 2);
    EXPECT_EQ(tg.Units, 3);
    EXPECT_EQ(tg.iIntegration, 3);

    target->Name = QStringLiteral("Old KT310 survey");
    EXPECT_TRUE(PasteRefusedForLegacy(ws, *source, *target));
    target->Name = QStringLiteral("kt310");  // the test is case-sensitive
    // The lower-case name does not count, so this refusal rests on the cd3 file name alone.
    target->File->File_Name = QStringLiteral("/data/old.cd3");
    EXPECT_TRUE(PasteRefusedForLegacy(ws, *source, *target));
    target->File->File_Name.clear();
    EXPECT_FALSE(PasteRefusedForLegacy(ws, *source, *target));
    source->Name = QStringLiteral("KT310 A");
    EXPECT_TRUE(PasteRefusedForLegacy(ws, *source, *target));
    EXPECT_EQ(prompter.Texts(), QStringList({"Cannot paste to KT310 folders", "Cannot paste to KT310 folders",
                                             "Cannot paste from KT310 folders"}));
}

TEST_F(EditingTest, PastedRowsTakeTheTargetsGroupingValueAndNextNumbers)
{
    auto f = F();
    f->Groups.Add(G("Adams", 1, {M(1, "Adams", 1, 8), M(1, "Adams", 1, 9), M(1, "Adams", 1, 10)}));
    f->Groups.Add(G("Brown", 1, {M(1, "Brown", 1, 7)}));
    ws.OpenFolders.Add(f);
    ws.CurrentFolder = f;
    ws.CurrentFolderIndex = 1;
    ws.CurrentGroup = f->Groups.Item(1);
    // The ends may come in either order: 9 is lowered to 3, the length of the current group, and
    // the pair becomes 2 and 3. The source group has to be current at this point.
    MarkCopyRange(ws, 9, 2);  // beyond the last row: lowered to it
    EXPECT_EQ(ws.CopyFirstRow, 2);
    EXPECT_EQ(ws.CopyLastRow, 3);
    ws.CopySourceFolderIndex = 1;
    ws.CopySourceGroupIndex = 1;
    // From here on the current group is the target; the source is known by its two indices.
    ws.CurrentGroup = f->Groups.Item(2);
    ASSERT_TRUE(PasteMeasurements(ws));
    const auto& brown = *f->Groups.Item(2);
    ASSERT_EQ(brown.Measurements.Count(), 3);
    for (const auto& m : brown.Measurements)
        EXPECT_EQ(m->Employee, "Brown");
    EXPECT_EQ(Numbers(brown), QStringList({"1", "2", "3"}));
    EXPECT_EQ(f->Groups.Item(1)->Measurements.Count(), 3);  // copied, not moved
    // A paste uses up the marks, which is why the next one is refused with a message.
    EXPECT_EQ(ws.CopyFirstRow, 0);
    EXPECT_FALSE(f->File->DataSaved);

    // Nothing marked any more.
    prompter.Log.clear();
    EXPECT_FALSE(PasteMeasurements(ws));
    EXPECT_EQ(prompter.Texts(), QStringList({"Select row(s) and use Copy Measurement before Pasting Measurement(s)."}));
}

TEST_F(EditingTest, DraggedRowsGoToTheDroppedGroupOrAFittingOrNewGroup)
{
    auto f = F();
    f->Groups.Add(G("Adams", 1, {M(1, "Adams", 1, 8), M(1, "Adams", 1, 9), M(1, "Adams", 1, 10)}));
    f->Groups.Add(G("Brown", 2, {M(2, "Brown", 1, 7)}, 3));
    f->Groups.Add(G("Brown", 1, {M(1, "Brown", 1, 7)}, 2));
    ws.OpenFolders.Add(f);
    ws.CopyFirstRow = 1;
    ws.CopyLastRow = 2;

    // The same type: the rows join the dropped-on group and take its name.
    EXPECT_EQ(PasteByDrag(ws, *f, *f->Groups.Item(1), *f, 3), 3);
    // A drag copies, so Adams keeps its three rows while hand-arm Brown grows from 1 to 3.
    EXPECT_EQ(Names(*f), QStringList({"Adams:1:3", "Brown:2:1", "Brown:1:3"}));
    for (const auto& m : f->Groups.Item(3)->Measurements)
        EXPECT_EQ(m->Employee, "Brown");
    EXPECT_FALSE(f->bViewAllModes);

    // Another type, from another folder: no group of the rows' type and name, so one is made like the source.
    auto other = F();
    other->Groups.Add(G("Cole", 1, {M(1, "Cole", 1, 8), M(1, "Cole", 1, 9)}));
    ws.CopyFirstRow = 1;
    ws.CopyLastRow = 2;
    // Rows of type 1 cannot join the type 2 group they are dropped on, and no hand-arm group is
    // called Cole yet.
    const int made = PasteByDrag(ws, *other, *other->Groups.Item(1), *f, 2);
    EXPECT_EQ(Names(*f), QStringList({"Adams:1:3", "Brown:2:1", "Brown:1:3", "Cole:1:2"}));
    EXPECT_EQ(made, 4);
    // One above the highest number in use, whole-body Brown's 3.
    EXPECT_EQ(f->Groups.Item(made)->Number, 4);
    EXPECT_EQ(other->Groups.Item(1)->Measurements.Count(), 2);

    // Grouped by date, rows of another date than the dropped-on group go to their own date's group.
    auto d = F(QStringLiteral("Date"));
    d->Groups.Add(G("01/03/24", 1, {M(1, "A", 1, 8)}));
    d->Groups.Add(G("02/03/24", 1, {M(1, "A", 2, 8)}));
    ws.CopyFirstRow = 1;
    ws.CopyLastRow = 1;
    // The row is dropped on group 2 but dated 1 March, so it goes to group 1. The result tells
    // where the rows went, not where they were dropped.
    EXPECT_EQ(PasteByDrag(ws, *d, *d->Groups.Item(1), *d, 2), 1);
    EXPECT_EQ(Names(*d), QStringList({"01/03/24:1:2", "02/03/24:1:1"}));
}

}  // namespace
