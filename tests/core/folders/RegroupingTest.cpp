/*
 * Regroups a small folder by another key and checks what is carried over, renumbered and
 * reordered. The first tests call RegroupFolder directly and compare text summaries of the
 * resulting groups. The last one goes through RegroupOpenFolder, which also has to swap the folder
 * inside the workspace, mark it unsaved and have the tree rebuilt; a recording tree captures that
 * call.
 */
#include "RecordBuilders.h"
#include "ScriptedPrompter.h"
#include "core/app/TreeBuilder.h"
#include "core/app/Workspace.h"
#include "core/folders/Regrouping.h"
#include "core/model/clsFolder.h"
#include "core/model/clsMeasurementData.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<clsMeasurementData> M(int type, const QString& employee, const QString& tool, int day, int hour)
{
    return Make::Measurement().Type(type).Employee(employee).Tool(tool).StartedOn(day, 3, 24).StartedAt(hour);
}

// The data makes regrouping both merge and split: Drill occurs under both employees in type 1, and
// again in type 2, which must stay a group of its own. Units is set for Adams alone.
std::shared_ptr<clsFolder> EmployeeFolder()
{
    return Make::Folder("Site")
        .GroupedBy("Employee")
        .TreeId(3)
        .ViewAllModes()
        .Instrument("meter")
        .FileId("file")
        .Saved()
        .With({
            Make::Group("Adams", 1)
                .Integration(2)
                .Units(1)
                .With({M(1, "Adams", "Grinder", 2, 9), M(1, "Adams", "Drill", 1, 9)}),
            Make::Group("Brown", 1).Integration(2).With({M(1, "Brown", "Drill", 1, 8)}),
            Make::Group("Brown", 2).With({M(2, "Brown", "Drill", 1, 7)}),
        });
}

// Writes one line per group, such as "Drill/1#2: B1 A2": name, type and group number, then the
// initial and number of each measurement in order.
QStringList Describe(const clsFolder& f)
{
    QStringList out;
    for (const auto& g : f.Groups) {
        QString line = QStringLiteral("%1/%2#%3:").arg(g->Name).arg(g->iMeasurementType).arg(g->Number);
        for (const auto& m : g->Measurements)
            line += QStringLiteral(" %1%2").arg(m->Employee.left(1)).arg(m->Number);
        out << line;
    }
    return out;
}

TEST(RegroupFolder, RegroupsByToolKeepingTheFolderAndMovingTheMeasurements)
{
    const auto old = EmployeeFolder();
    // Adams's Drill measurement, noted before regrouping. The pointer serves only to compare
    // identity later.
    const auto* firstMeasurement = old->Groups.Item(1)->Measurements.Item(2).get();
    // Walking the old groups in order meets Grinder first (#1), then Drill type 1 (#2), then Drill
    // type 2 (#3). Sorting then changes the positions but not these numbers. In Drill type 1,
    // Brown's 8:00 start precedes Adams's 9:00 on the same day, hence B1 A2.
    const auto f = RegroupFolder(*old, "Tool");
    EXPECT_EQ(f->GroupBy, "Tool");
    EXPECT_EQ(f->iTreeID, 3);
    EXPECT_EQ(f->File, old->File);
    EXPECT_EQ(f->Locations, old->Locations);
    EXPECT_EQ(f->xDate, old->xDate);
    EXPECT_TRUE(f->bViewAllModes);
    EXPECT_EQ(f->InsName, "meter");
    // Drill/2 before Drill/1; numbers in order of creation; measurements by start within the group.
    EXPECT_EQ(Describe(*f), QStringList({"Drill/2#3: B1", "Drill/1#2: B1 A2", "Grinder/1#1: A1"}));
    EXPECT_EQ(f->Groups.Item(1)->Measurements.Count(), 1);
    EXPECT_EQ(f->Groups.Item(2)->Measurements.Item(2).get(), firstMeasurement);  // moved, not copied
    // Units and integration match those of the Adams group, where the Grinder measurement came
    // from.
    EXPECT_EQ(f->Groups.Item(3)->Units, 1);
    EXPECT_EQ(f->Groups.Item(3)->iIntegration, 2);
}

TEST(RegroupFolder, ByDateNamesGroupsWithTheDisplayDate)
{
    const auto f = RegroupFolder(*EmployeeFolder(), "Date");
    QStringList names;
    for (const auto& g : f->Groups)
        names << g->Name + "/" + QString::number(g->iMeasurementType);
    // Three measurements fall on 1 March but in two types, so that date yields two groups, larger
    // type first.
    EXPECT_EQ(names, QStringList({"01/03/24/2", "01/03/24/1", "02/03/24/1"}));
}

// Keeps each folder it is handed by shared pointer, so the folder stays alive for the identity
// check.
struct RecordingTree : TreeBuilder {
    std::vector<std::pair<std::shared_ptr<clsFolder>, bool>> Calls;
    void BuildTree(const std::shared_ptr<clsFolder>& f, bool rebuild) override { Calls.emplace_back(f, rebuild); }
};

TEST(RegroupOpenFolder, ReplacesTheFolderInPlaceMarksUnsavedAndRebuilds)
{
    ScriptedPrompter prompter;
    FixedClock clock(QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
    Workspace ws(InitApplication("Tremora"), prompter, clock);
    RecordingTree tree;
    ws.Tree = &tree;
    // Folders on both sides of the regrouped one show that it is replaced at its own position, not
    // removed and appended.
    auto other = std::make_shared<clsFolder>();
    ws.OpenFolders.Add(other);
    const auto old = EmployeeFolder();
    ws.OpenFolders.Add(old);
    ws.OpenFolders.Add(std::make_shared<clsFolder>());
    ws.CurrentFolderIndex = 2;
    ws.CurrentFolder = old;
    ws.CurrentGroup = old->Groups.Item(1);

    EXPECT_FALSE(RegroupOpenFolder(ws, 2, "Employee"));  // the grouping in use changes nothing
    EXPECT_TRUE(tree.Calls.empty());
    EXPECT_TRUE(old->File->DataSaved);

    ASSERT_TRUE(RegroupOpenFolder(ws, 2, "Tool"));
    ASSERT_EQ(ws.OpenFolders.Count(), 3);
    const auto& now = ws.OpenFolders.Item(2);
    EXPECT_NE(now, old);
    EXPECT_EQ(now->GroupBy, "Tool");
    EXPECT_EQ(ws.OpenFolders.Item(1), other);
    EXPECT_FALSE(now->File->DataSaved);
    EXPECT_EQ(ws.CurrentFolder, now);
    // The current group belonged to the old grouping, so it is cleared rather than carried over.
    EXPECT_EQ(ws.CurrentGroup, nullptr);
    ASSERT_EQ(tree.Calls.size(), 1u);
    EXPECT_EQ(tree.Calls[0].first, now);
    EXPECT_TRUE(tree.Calls[0].second);
    // With three folders open, index 4 is out of range and is refused.
    EXPECT_FALSE(RegroupOpenFolder(ws, 4, "Date"));
}

}  // namespace
