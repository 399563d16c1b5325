/*
 * Runs folder edits through a FolderHistory and compares the folder's JSON before and after, to
 * show that undo and redo restore it exactly. The fixture opens one saved folder in a Workspace
 * and records what the Edited signal announces, so a test can check the data as well as the node
 * and row the views are told to show. Commands are built right before they are pushed, because the
 * selection, the copy marks and the one-based positions have to be those of that moment. Further
 * tests follow the saved flag, refused edits and a paste that changes its target's type.
 */
#include "RecordBuilders.h"
#include "ScriptedPrompter.h"
#include "core/app/NodeKeys.h"
#include "core/app/Workspace.h"
#include "testdata/FolderToJson.h"
#include "core/editing/DeleteGroupCommand.h"
#include "core/editing/DeleteLocationCommand.h"
#include "core/editing/DeleteReadingCommand.h"
#include "core/editing/DeleteRowsCommand.h"
#include "core/editing/DeleteSnapshotCommand.h"
#include "core/editing/DragCommand.h"
#include "core/editing/ExposureTimeCommand.h"
#include "core/editing/FolderHistory.h"
#include "core/editing/IncludeCommand.h"
#include "core/editing/LegacyNoteCommand.h"
#include "core/editing/LogInformationCommand.h"
#include "core/editing/MarkLocationDeletedCommand.h"
#include "core/editing/MeasurementTextCommand.h"
#include "core/editing/NewGroupCommand.h"
#include "core/editing/PasteCommand.h"
#include "core/editing/ReadingIncludeCommand.h"
#include "core/editing/RegroupCommand.h"
#include "core/editing/RenameFolderCommand.h"
#include "core/editing/RenameGroupCommand.h"
#include "core/folders/Grouping.h"
#include "core/folders/MeasurementPaste.h"
#include "core/model/clsA8MeasurementData.h"
#include "core/model/clsFolder.h"
#include "core/model/clsMeasurementData.h"

#include <QJsonDocument>
#include <QUndoStack>
#include <gtest/gtest.h>

#include <functional>


namespace {

// An included row with the drill on 12/11/22, of eight hours' exposure.
std::shared_ptr<clsMeasurementData> M(const QString& employee, int hour, int type = 1)
{
    // Type 1 is hand-arm and 2 whole-body. The employee is the value the fixture's folder is
    // grouped by, so it has to match the name of the group the row is put into.
    return Make::Measurement()
        .Type(type)
        .Employee(employee)
        .Tool(QStringLiteral("Drill"))
        .Included()
        .StartedOn(12, 11, 22)
        .StartedAt(hour)
        .Exposure(8);
}

// A group of integration 2 whose rows are numbered from 11: numbers that are not positions, so renumbering shows.
std::shared_ptr<clsGroup> G(const QString& name, int type,
                            std::initializer_list<std::shared_ptr<clsMeasurementBase>> rows, int number)
{
    return Make::Group(name, type).Number(number).Integration(2).With(rows).NumberedFrom(11);
}

std::shared_ptr<clsLocationData> Reading(int number, float value)
{
    auto r = std::make_shared<clsLocationData>();
    r->Number = static_cast<std::int16_t>(number);
    r->Value = value;
    r->Include = QStringLiteral("Y");
    return r;
}

// The folder without its file record, whose saved flag the history sets.
std::string Json(const clsFolder& f)
{
    // The file record is left out because its saved flag differs between the folder as found and
    // as edited; the tests check that flag on its own.
    QJsonObject o = FolderToJson(f);
    o.remove(QStringLiteral("File"));
    return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
}

// Writes a group as name:type[employee@hour#number ...]. Brown's hand-arm group with its one row
// at 7 reads Brown:1[Brown@7#11], and an empty group reads Cole:1[]. One comparison then covers
// the order of groups and rows and the numbering.
QStringList Groups(const clsFolder& f)
{
    QStringList names;
    for (const auto& g : f.Groups) {
        QStringList rows;
        for (const auto& m : g->Measurements)
            rows << QStringLiteral("%1@%2#%3").arg(m->Employee).arg(m->StartTime.Hour).arg(m->Number);
        names << g->Name + QLatin1Char(':') + QString::number(g->iMeasurementType) + QLatin1Char('[') +
                     rows.join(QLatin1Char(' ')) + QLatin1Char(']');
    }
    return names;
}

// A folder of a datafile just read: Adams with five hand-arm rows, Brown with one hand-arm and one whole-body
// row, an empty hand-arm group, two locations and two snapshots.
struct EditHistoryTest : ::testing::Test {
    // Members are built in the order they are declared, so the prompter and the clock have to
    // stand before the workspace that takes them, and the workspace before the history.
    ScriptedPrompter prompter;
    FixedClock clock{QDateTime(QDate(2024, 5, 6), QTime(10, 0))};
    Workspace ws{InitApplication(QStringLiteral("Tremora")), prompter, clock};
    FolderHistory history{ws};
    // Tree ID 3 is the first number in the node keys below and names the folder's history. The
    // groups stand at positions 1 to 4. Hand-arm Brown comes before whole-body Brown, which is not
    // the sorted order, so an edit that sorts the groups swaps the two.
    std::shared_ptr<clsFolder> folder =
        Make::Folder(QStringLiteral("Site A")).GroupedBy(QStringLiteral("Employee")).TreeId(3).With({
            G("Adams", 1, {M("Adams", 8), M("Adams", 9), M("Adams", 10), M("Adams", 11), M("Adams", 12)}, 1),
            G("Brown", 1, {M("Brown", 7)}, 2),
            G("Brown", 2, {M("Brown", 7, 2)}, 3),
            G("Cole", 1, {}, 4),
        });
    std::vector<std::pair<std::shared_ptr<clsFolder>, EditFocus>> shown;

    EditHistoryTest()
    {
        for (const char* name : {"Inlet", "Outlet"}) {
            auto l = std::make_shared<clsLocation>();
            l->Name = QLatin1String(name);
            l->Note = QStringLiteral("Near the valve");
            // The readings get the values 1.5, 3, 4.5 and 6, all different, so a removed one can
            // be told from its neighbours.
            for (int i = 1; i <= 4; ++i)
                l->LocationDatas.Add(Reading(i, 1.5f * i));
            folder->Locations->Add(l);
        }
        for (const char* name : {"11", "12"}) {
            auto o = std::make_shared<clsOctave>();
            o->Name = QLatin1String(name);
            o->Note = QStringLiteral("Baseline");
            folder->Octaves->Add(o);
        }
        folder->File->File_Name = QStringLiteral("site.cd5");
        folder->File->DataSaved = true;
        ws.OpenFolders.Add(folder);
        Select(NodeKeys::GroupKey(3, 1, 1), 2);
        // Connected without a receiver object, the lambda is called directly inside the emit, so
        // the last entry of shown belongs to the latest edit, undo or redo.
        QObject::connect(&history, &FolderHistory::Edited,
                         [this](const std::shared_ptr<clsFolder>& f, const EditFocus& focus) {
                             shown.emplace_back(f, focus);
                         });
    }

    // The selection a click on the node and a row would make (what a command remembers to show on undo).
    void Select(const QString& key, int row = 1)
    {
        ws.CurrentFolderIndex = 1;
        ws.CurrentFolder = folder;
        ws.CurrentNodeKey = key;
        ws.CurrentNodeKind = NodeKindOf(NodeKeys::KindOf(key));
        ws.CurrentRow = row;
        // For a key of another kind the item index and the current group keep their earlier
        // values.
        if (ws.CurrentNodeKind == NodeKind::Group) {
            // Field 3 of a group key is the group's position, so GroupKey(3, 1, 2) selects the
            // second group.
            ws.CurrentItemIndex = NodeKeys::NumberField(key, 3).value_or(0);
            ws.CurrentGroup = folder->Groups.Item(ws.CurrentItemIndex);
        }
    }

    // Looks the row up by its present position, so the same numbers can mean another row after an
    // edit: Row(1, 2) is Adams at 9 at first, and Adams at 10 once that row has moved away.
    std::shared_ptr<clsMeasurementBase> Row(int g, int r) const { return folder->Groups.Item(g)->Measurements.Item(r); }
    QUndoStack& Stack() const { return *history.Stack(folder->iTreeID); }
};

// Every kind of edit: made by its first redo, undone to exactly the folder it found (the file saved again),
// redone to exactly the edited folder, and so any number of times.
TEST_F(EditHistoryTest, EveryEditUndoesToTheFolderItFoundAndRedoesToTheEditedOne)
{
    using Make = std::function<EditCommand*()>;
    // make runs when its case starts and not when the table is built, so it sees the folder, the
    // selection and the copy marks as they are then. The pointer it returns goes straight to Push
    // and is not deleted here.
    struct Case {
        const char* what;
        Make make;
        std::function<void()> check;  // the edit as made
    } cases[] = {
        {"exclude", [&] { return new IncludeCommand(history, folder, {Row(1, 2)}); },
         [&] { EXPECT_EQ(Row(1, 2)->Include, "N"); }},
        {"exposure time", [&] { return new ExposureTimeCommand(history, folder, Row(1, 1), 2, 30); },
         [&] { EXPECT_EQ(static_cast<clsMeasurementData&>(*Row(1, 1)).ExpTime, (clsTime{2, 30, 0, 0})); }},
        {"note",
         [&] {
             return new MeasurementTextCommand(history, folder, Row(1, 3), MeasurementTextCommand::Field::Note,
                                               QStringLiteral("Worn grip"));
         },
         [&] { EXPECT_EQ(Row(1, 3)->Note, "Worn grip"); }},
        {"picture",
         [&] {
             // A full path goes in, and the check expects the bare file name, drill.png.
             return new MeasurementTextCommand(history, folder, Row(1, 3), MeasurementTextCommand::Field::Picture,
                                               QStringLiteral("/pictures/drill.png"));
         },
         [&] { EXPECT_EQ(Row(1, 3)->Image, "drill.png"); }},
        {"log information that moves the row",
         [&] {
             // Starting from the row's own details keeps the fields that are not set here. The
             // folder is grouped by employee, so the new employee is what moves the row; the new
             // tool just goes with it.
             LogDetails d = LogDetailsOf(*Row(1, 2));
             d.Employee = QStringLiteral("Brown");
             d.Tool = QStringLiteral("Grinder");
             return new LogInformationCommand(history, folder, 1, 2, d);
         },
         [&] {
             // Adams at 9 lands behind Brown at 7, in order of start hour. The edit also sorts the
             // groups, which puts whole-body Brown before hand-arm Brown, and numbers the rows
             // from 1, even in the group that took no part.
             EXPECT_EQ(Groups(*folder),
                       QStringList({"Adams:1[Adams@8#1 Adams@10#2 Adams@11#3 Adams@12#4]", "Brown:2[Brown@7#1]",
                                    "Brown:1[Brown@7#1 Brown@9#2]", "Cole:1[]"}));
             EXPECT_EQ(Row(3, 2)->Tool, "Grinder");
         }},
        {"log information that moves the row into a new group",
         [&] {
             // No group is called Zeller, so one is made. The name sorts behind Cole, which is why
             // the check looks at the last group.
             LogDetails d = LogDetailsOf(*Row(1, 5));
             d.Employee = QStringLiteral("Zeller");
             return new LogInformationCommand(history, folder, 1, 5, d);
         },
         [&] { EXPECT_EQ(Groups(*folder).last(), "Zeller:1[Zeller@12#1]"); }},
        {"log information that keeps the row", 
         [&] {
             LogDetails d = LogDetailsOf(*Row(1, 2));
             d.Tool = QStringLiteral("Grinder");
             return new LogInformationCommand(history, folder, 1, 2, d);
         },
         [&] { EXPECT_EQ(Row(1, 2)->Tool, "Grinder"); }},
        {"rename group", [&] { return new RenameGroupCommand(history, folder, 1, QStringLiteral("Abbott")); },
         [&] {
             EXPECT_EQ(folder->Groups.Item(1)->Name, "Abbott");
             // Renaming also writes the new name into the rows; this is the last of the five, so
             // the change has to reach the end of the group.
             EXPECT_EQ(Row(1, 5)->Employee, "Abbott");
         }},
        {"rename folder", [&] { return new RenameFolderCommand(history, folder, QStringLiteral("Quarry")); },
         [&] { EXPECT_EQ(folder->Name, "Quarry"); }},
        {"new group", [&] { return new NewGroupCommand(history, folder, QStringLiteral("Baker"), 1, 1, 2); },
         [&] { EXPECT_EQ(folder->Groups.Item(2)->Name, "Baker"); }},
        {"delete group", [&] { return new DeleteGroupCommand(history, folder, 2); },
         [&] { EXPECT_EQ(folder->Groups.Count(), 3); }},
        {"delete rows", [&] { return new DeleteRowsCommand(history, folder, 1, {2, 3}); },
         [&] {
             // The rows at 9 and 10 are gone. The others close up from the group's first number,
             // 11, and not from 1 as they do after a move.
             EXPECT_EQ(Groups(*folder).first(), "Adams:1[Adams@8#11 Adams@11#12 Adams@12#13]");
         }},
        {"delete rows apart", [&] { return new DeleteRowsCommand(history, folder, 1, {4, 2}); },
         [&] { EXPECT_EQ(Groups(*folder).first(), "Adams:1[Adams@8#11 Adams@10#12 Adams@12#13]"); }},
        {"delete every row", [&] { return new DeleteRowsCommand(history, folder, 2, {1}); },
         [&] { EXPECT_EQ(folder->Groups.Count(), 3); }},
        {"paste",
         [&] {
             ws.CopySourceFolderIndex = 1;
             ws.CopySourceGroupIndex = 1;
             // MarkCopyRange lowers its rows to the length of the current group, so it has to run
             // while Adams with its five rows is current, before the target is selected. With
             // Brown current, 4 and 5 would both be cut to its single row.
             MarkCopyRange(ws, 4, 5);
             Select(NodeKeys::GroupKey(3, 1, 2));
             // A factory is used and not new, because a refused paste yields nullptr and no
             // command.
             return PasteCommand::Make(history, ws, {4, 5});
         },
         [&] {
             // Adams at 11 and 12 arrive as Brown's, since pasted rows take the target's grouping
             // value, and their numbers go on from 11.
             EXPECT_EQ(Groups(*folder).at(1), "Brown:1[Brown@7#11 Brown@11#12 Brown@12#13]");
         }},
        {"paste of chosen rows",
         [&] {
             ws.CopySourceFolderIndex = 1;
             ws.CopySourceGroupIndex = 1;
             // The marked range spans rows 1 to 5, but the list given to Make holds just 1 and 5,
             // so the rows at 8 and 12 are pasted and the three between them are not. In the empty
             // target they are numbered from 1.
             MarkCopyRange(ws, 1, 5);
             Select(NodeKeys::GroupKey(3, 1, 4));
             return PasteCommand::Make(history, ws, {1, 5});
         },
         [&] { EXPECT_EQ(Groups(*folder).at(3), "Cole:1[Cole@8#1 Cole@12#2]"); }},
        {"drag onto an empty group",
         [&] {
             // The command is handed its source group, so the copy source indices are not set
             // here. The marks still are, because a drag with marks of 0 is refused.
             MarkCopyRange(ws, 2, 3);
             return new DragCommand(history, ws, folder, folder->Groups.Item(1), folder, 4, {2, 3});
         },
         [&] { EXPECT_EQ(Groups(*folder).last(), "Cole:1[Cole@9#1 Cole@10#2]"); }},
        {"delete location", [&] { return new DeleteLocationCommand(history, folder, 1); },
         [&] { EXPECT_EQ(folder->Locations->Item(1)->Name, "Outlet"); }},
        {"delete reading", [&] { return new DeleteReadingCommand(history, folder, folder->Locations->Item(2), 2); },
         [&] {
             const auto& readings = folder->Locations->Item(2)->LocationDatas;
             ASSERT_EQ(readings.Count(), 3);
             // With the second of 1.5, 3, 4.5 and 6 gone, the reading of 4.5 moves up to position
             // 2 and its number drops from 3 to 2.
             EXPECT_EQ(readings.Item(2)->Number, 2);
             EXPECT_FLOAT_EQ(readings.Item(2)->Value, 4.5f);
         }},
        {"exclude reading",
         [&] { return new ReadingIncludeCommand(history, folder, folder->Locations->Item(1), 3, true); },
         [&] { EXPECT_EQ(folder->Locations->Item(1)->LocationDatas.Item(3)->Include, "N"); }},
        {"location note",
         [&] {
             return new LegacyNoteCommand(history, folder, folder->Locations->Item(1), QStringLiteral("Checked"));
         },
         [&] { EXPECT_EQ(folder->Locations->Item(1)->Note, "Checked"); }},
        {"snapshot note",
         [&] { return new LegacyNoteCommand(history, folder, folder->Octaves->Item(2), QStringLiteral("Balanced")); },
         [&] { EXPECT_EQ(folder->Octaves->Item(2)->Note, "Balanced"); }},
        {"delete snapshot", [&] { return new DeleteSnapshotCommand(history, folder, 1); },
         [&] { EXPECT_EQ(folder->Octaves->Item(1)->Name, "12"); }},
        {"empty location deleted when shown",
         [&] { return new MarkLocationDeletedCommand(history, folder, 2); },
         [&] { EXPECT_EQ(folder->Locations->Item(2)->Delete, "D"); }},
        {"group folder by", [&] { return new RegroupCommand(history, ws, folder, QStringLiteral("Tool")); },
         [&] {
             // Regrouping puts another folder object into the workspace, so the result is read
             // from there; the fixture's pointer still leads to the old one.
             const auto& now = *ws.OpenFolders.Item(1);
             EXPECT_EQ(now.GroupBy, "Tool");
             // The seven drill rows make one group for each type: whole-body with one row, then
             // hand-arm with five rows of Adams and one of Brown. Cole's empty group has no row to
             // carry over and disappears.
             ASSERT_EQ(now.Groups.Count(), 2);
             EXPECT_EQ(now.Groups.Item(2)->Name, "Drill");
             EXPECT_EQ(now.Groups.Item(2)->Measurements.Count(), 6);
             // The pointers themselves are compared, so both folder objects have to share one list
             // of locations.
             EXPECT_EQ(ws.OpenFolders.Item(1)->Locations, folder->Locations);
         }},
    };
    // The open folder (a regrouping puts another folder object in its place).
    auto open = [&] { return Json(*ws.OpenFolders.Item(1)); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string found = open();
        ASSERT_TRUE(history.Push(c.make()));
        c.check();
        const std::string edited = open();
        // Guards against an edit without effect, for which the undo comparisons below would pass
        // although nothing was undone.
        EXPECT_NE(edited, found);
        EXPECT_FALSE(folder->File->DataSaved);
        // The second round catches a command that uses up or spoils the state it stores when it is
        // undone or redone for the first time.
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(history.Undo(folder->iTreeID));
            EXPECT_EQ(open(), found);
            EXPECT_TRUE(folder->File->DataSaved);
            ASSERT_TRUE(history.Redo(folder->iTreeID));
            EXPECT_EQ(open(), edited);
            EXPECT_FALSE(folder->File->DataSaved);
        }
        ASSERT_TRUE(history.Undo(folder->iTreeID));
        EXPECT_EQ(open(), found);
        // Equal JSON would also fit a rebuilt copy. Comparing the pointers shows that undoing a
        // regrouping puts the original object back.
        EXPECT_EQ(ws.OpenFolders.Item(1), folder);
        // Dropping the steps lets the next case start with no history of this one.
        history.Forget(folder->iTreeID);
        // The paste cases leave another group current, and later cases mark rows within the
        // current group, so Adams has to be selected again.
        Select(NodeKeys::GroupKey(3, 1, 1), 2);
    }
}

TEST_F(EditHistoryTest, TheViewsAreToldWhatToShowAfterTheEditAndAfterItsUndo)
{
    // Deleting the group shows the one that takes its place, with the nodes built again; undo shows the node
    // and row that were selected.
    Select(NodeKeys::GroupKey(3, 1, 2), 1);
    ASSERT_TRUE(history.Push(new DeleteGroupCommand(history, folder, 2)));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, folder);
    // Position 2 now holds whole-body Brown, so the type in the key changes from 1 to 2 while the
    // position stays.
    EXPECT_EQ(shown[0].second.NodeKey, NodeKeys::GroupKey(3, 2, 2));
    EXPECT_TRUE(shown[0].second.TreeChanged);
    history.Undo(folder->iTreeID);
    EXPECT_EQ(shown.back().second.NodeKey, NodeKeys::GroupKey(3, 1, 2));
    EXPECT_TRUE(shown.back().second.TreeChanged);

    // A moved row is shown in its new group at its new row; an included one where it was.
    Select(NodeKeys::GroupKey(3, 1, 1), 4);
    LogDetails d = LogDetailsOf(*Row(1, 4));
    d.Employee = QStringLiteral("Brown");
    ASSERT_TRUE(history.Push(new LogInformationCommand(history, folder, 1, 4, d)));
    // Sorting puts hand-arm Brown at position 3, and the row at 11 comes after the one at 7, hence
    // group 3 and row 2.
    EXPECT_EQ(shown.back().second.NodeKey, NodeKeys::GroupKey(3, 1, 3));
    EXPECT_EQ(shown.back().second.Row, 2);
    history.Undo(folder->iTreeID);
    EXPECT_EQ(shown.back().second.NodeKey, NodeKeys::GroupKey(3, 1, 1));
    EXPECT_EQ(shown.back().second.Row, 4);

    ASSERT_TRUE(history.Push(new IncludeCommand(history, folder, {Row(1, 4)})));
    EXPECT_EQ(shown.back().second.NodeKey, NodeKeys::GroupKey(3, 1, 1));
    EXPECT_EQ(shown.back().second.Row, 4);
    EXPECT_FALSE(shown.back().second.TreeChanged);

    // The last group of the folder gone: the home page.
    for (int g = folder->Groups.Count(); g >= 1; --g)
        ASSERT_TRUE(history.Push(new DeleteGroupCommand(history, folder, g)));
    // The loop deletes from the back, so the positions still to come stay valid. With no group
    // left there is no node to show, and the key is empty.
    EXPECT_TRUE(shown.back().second.NodeKey.isEmpty());
}

// The views build the folder's nodes again (keys hold the groups' places) only after an edit that made, removed,
// moved or renamed a group: rows moved between groups that stay where they are leave the nodes as they are.
TEST_F(EditHistoryTest, TheFolderNodesAreBuiltAgainOnlyWhenGroupsCameWentOrMoved)
{
    // Without this the first move would swap the two Brown groups, and the nodes would count as
    // changed.
    SortGroups(*folder);  // in the order a datafile keeps them, which a moved row keeps
    auto place = [&](const QString& name, int type) {
        for (int g = 1; g <= folder->Groups.Count(); ++g)
            if (folder->Groups.Item(g)->Name == name && folder->Groups.Item(g)->iMeasurementType == type)
                return g;
        // Positions start at 1, so 0 is free to mean not found; the assertions below rely on it.
        return 0;
    };
    const int adams = place(QStringLiteral("Adams"), 1), brown = place(QStringLiteral("Brown"), 1);
    ASSERT_GT(adams, 0);
    ASSERT_GT(brown, 0);
    Select(NodeKeys::GroupKey(3, 1, adams), 4);
    LogDetails d = LogDetailsOf(*Row(adams, 4));
    d.Employee = QStringLiteral("Brown");
    ASSERT_TRUE(history.Push(new LogInformationCommand(history, folder, adams, 4, d)));
    EXPECT_EQ(place(QStringLiteral("Brown"), 1), brown);
    EXPECT_EQ(shown.back().second.NodeKey, NodeKeys::GroupKey(3, 1, brown));
    EXPECT_FALSE(shown.back().second.TreeChanged);
    history.Undo(folder->iTreeID);
    EXPECT_FALSE(shown.back().second.TreeChanged);

    // A new employee's name makes a group of its own, and its undo takes it away.
    d.Employee = QStringLiteral("Dodd");
    // The undo has put the row back at position 4, so d still describes it and differs just in the
    // employee.
    const int groups = folder->Groups.Count();
    ASSERT_TRUE(history.Push(new LogInformationCommand(history, folder, adams, 4, d)));
    ASSERT_EQ(folder->Groups.Count(), groups + 1);
    EXPECT_TRUE(shown.back().second.TreeChanged);
    history.Undo(folder->iTreeID);
    EXPECT_EQ(folder->Groups.Count(), groups);
    EXPECT_TRUE(shown.back().second.TreeChanged);

    // Rows dragged into a group that is there: the nodes stay.
    ws.CopySourceFolderIndex = 1;
    ws.CopySourceGroupIndex = adams;
    MarkCopyRange(ws, 1, 2);
    ASSERT_TRUE(history.Push(new DragCommand(history, ws, folder, folder->Groups.Item(adams), folder, brown, {1, 2})));
    EXPECT_EQ(folder->Groups.Count(), groups);
    // After the undo Adams has 5 rows and Brown 1. The drag copies two of them, which makes 5 + 3
    // = 8; a move would leave 6.
    EXPECT_EQ(folder->Groups.Item(adams)->Measurements.Count() + folder->Groups.Item(brown)->Measurements.Count(), 8);
    EXPECT_FALSE(shown.back().second.TreeChanged);
}

// The saved flag belongs to a place in the stack: leaving that place by undo clears it, and coming
// back by redo sets it again.
TEST_F(EditHistoryTest, TheSavedStateFollowsTheStepThatWasSaved)
{
    ASSERT_TRUE(history.Push(new IncludeCommand(history, folder, {Row(1, 1)})));
    ASSERT_TRUE(history.Push(new IncludeCommand(history, folder, {Row(1, 2)})));
    history.Saved(folder->File);
    EXPECT_TRUE(folder->File->DataSaved);
    history.Undo(folder->iTreeID);
    EXPECT_FALSE(folder->File->DataSaved);
    history.Redo(folder->iTreeID);
    EXPECT_TRUE(folder->File->DataSaved);

    // A change made outside the history since the save: no step matches the file any more.
    folder->File->DataSaved = false;
    // The history has to notice the flag that was cleared behind its back. Undo and redo return to
    // the place that was saved, and the flag still has to stay false.
    history.Undo(folder->iTreeID);
    history.Redo(folder->iTreeID);
    EXPECT_FALSE(folder->File->DataSaved);

    // A new step after an undo drops the undone one.
    history.Undo(folder->iTreeID);
    ASSERT_TRUE(history.Push(new RenameFolderCommand(history, folder, QStringLiteral("Quarry"))));
    EXPECT_EQ(Stack().count(), 2);
    EXPECT_FALSE(history.CanRedo(folder->iTreeID));
    // The exclusion of row 2 was undone before its step was dropped, so the row stays included.
    EXPECT_EQ(Row(1, 2)->Include, "Y");
}

TEST_F(EditHistoryTest, AnEditThatCannotBeMadeKeepsNoStepAndChangesNothing)
{
    const std::string found = Json(*folder);
    // Leaves one undone step behind. A QUndoStack drops such steps when a command is pushed, so
    // being able to redo it later shows that a refused edit never displaced it.
    ASSERT_TRUE(history.Push(new IncludeCommand(history, folder, {Row(1, 1)})));
    history.Undo(folder->iTreeID);
    struct Case {
        const char* what;
        std::function<EditCommand*()> make;
    } cases[] = {
        {"a row beyond the group", [&] { return new DeleteRowsCommand(history, folder, 2, {1, 2}); }},
        {"no group there", [&] { return new DeleteGroupCommand(history, folder, 9); }},
        {"a name another group of the type has", [&] {
             return new NewGroupCommand(history, folder, QStringLiteral("Brown"), 2, 2, 2);
         }},
        {"renamed to another group's name", [&] {
             return new RenameGroupCommand(history, folder, 1, QStringLiteral("Cole"));
         }},
        {"an empty note of a location",
         [&] { return new LegacyNoteCommand(history, folder, folder->Locations->Item(1), QString()); }},
        {"a reading that is not there",
         [&] { return new DeleteReadingCommand(history, folder, folder->Locations->Item(1), 9); }},
        {"a drop that copies nothing", [&] {
             // Marks of 0 mean that no rows are chosen, and the row list given to the command does
             // not make up for that.
             ws.CopyFirstRow = ws.CopyLastRow = 0;
             return new DragCommand(history, ws, folder, folder->Groups.Item(1), folder, 2, {1});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(history.Push(c.make()));
        EXPECT_EQ(Json(*folder), found);
        EXPECT_TRUE(history.CanRedo(folder->iTreeID));  // the undone step is still there
        EXPECT_TRUE(folder->File->DataSaved);
    }
    // Renaming a group to a name a group of another type has is fine.
    EXPECT_TRUE(history.Push(new RenameGroupCommand(history, folder, 3, QStringLiteral("Adams"))));
}

TEST_F(EditHistoryTest, ARefusedPasteChangesNothingAndAnAdoptingOneIsUndoneWhole)
{
    // Into the empty group of a new folder: the folder and group take the log kind and type of the source.
    const std::shared_ptr<clsFolder> fresh =
        Make::Folder(QStringLiteral("New 1")).GroupedBy(QStringLiteral("Employee")).TreeId(4).Saved().With({
            G("Crew", 1, {}, 1),
        });
    ws.OpenFolders.Add(fresh);
    // The log row is given no start time, so it reads @0 in the expected text below. Added behind
    // the four groups of the fixture, the group becomes source group 5.
    const std::shared_ptr<clsGroup> source = G("Dodd", 2, {Make::Log().Employee(QStringLiteral("Dodd"))}, 5);
    source->IsTrevan = true;
    folder->Groups.Add(source);

    ws.CopySourceFolderIndex = 1;
    ws.CopySourceGroupIndex = 5;
    MarkCopyRange(ws, 1, 1);
    const std::string found = Json(*fresh);
    // Select works on the fixture's folder, so the new one is made current by hand. Its key
    // carries type 1, the group's type before the paste.
    ws.CurrentFolderIndex = 2;
    ws.CurrentFolder = fresh;
    ws.CurrentGroup = fresh->Groups.Item(1);
    ws.CurrentNodeKey = NodeKeys::GroupKey(4, 1, 1);
    ASSERT_TRUE(history.Push(PasteCommand::Make(history, ws, {1})));
    EXPECT_TRUE(fresh->IsTrevan);
    // The group has turned from type 1 to 2 and the row from Dodd's to Crew's, with number 1 as
    // the first in its group.
    EXPECT_EQ(Groups(*fresh), QStringList({"Crew:2[Crew@0#1]"}));
    // The type is part of the key, so adopting another one turns (4, 1, 1) into (4, 2, 1), and the
    // nodes have to be built again.
    EXPECT_EQ(shown.back().second.NodeKey, NodeKeys::GroupKey(4, 2, 1));
    EXPECT_TRUE(shown.back().second.TreeChanged);
    history.Undo(4);
    EXPECT_EQ(Json(*fresh), found);
    EXPECT_TRUE(fresh->File->DataSaved);

    // Into a legacy folder: refused after the adoption, which is taken back.
    fresh->Name = QStringLiteral("KT310 survey");
    // Marks the row afresh, so that the refusal comes from the folder's name and not from missing
    // marks.
    ws.CopyFirstRow = ws.CopyLastRow = 1;
    const std::string legacy = Json(*fresh);
    EXPECT_EQ(PasteCommand::Make(history, ws, {1}), nullptr);
    EXPECT_EQ(prompter.Texts().last(), "Cannot paste to KT310 folders");
    EXPECT_EQ(Json(*fresh), legacy);
    EXPECT_TRUE(fresh->File->DataSaved);
}

}  // namespace
