/*
 * Checks how TreeManager turns folders into nodes of a real QTreeWidget and keeps its keys in step
 * with them. The tests create or build a tree, then look nodes up by key and compare texts,
 * images, order and expansion. Keys join a kind letter, the folder's tree id and, for deeper
 * nodes, further numbers, so E/1/2/3 is the third group of folder 1, shown under type 2.
 * Rebuilding, showing empty types and removing nodes are then checked against the same keys.
 */
#include "NavigationFixture.h"
#include "core/app/NodeKeys.h"
#include "core/model/clsLocation.h"
#include "core/model/clsOctave.h"
#include "gui/navigation/TreeManager.h"

#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

struct TreeTest : NavigationFixture, ::testing::Test {
    QTreeWidget widget;
    // Holds references to the workspace from the base and to the widget above, so both must exist
    // before it.
    TreeManager tree{ws, widget};
    int changes = 0;
    // Counts change notifications, so a test can tell one signal per operation from one per node.
    TreeTest() { tree.TreeChanged = [this] { ++changes; }; }

    // A missing key gives an empty list, just as a node without children does, so comparing with a
    // non-empty list fails cleanly instead of crashing.
    QStringList ChildTexts(const QString& key) const
    {
        QStringList texts;
        if (QTreeWidgetItem* node = tree.GetNodeFromKey(key))
            for (int i = 0; i < node->childCount(); ++i)
                texts << node->child(i)->text(0);
        return texts;
    }
};

// Constructing the manager in the fixture is enough; nothing in the test sets ws.Tree.
TEST_F(TreeTest, SetsItselfAsTheWorkspaceTreeBuilder) { EXPECT_EQ(ws.Tree, &tree); }

TEST_F(TreeTest, CreateTreeMakesFolderHeadingAndFourSortedTypeNodes)
{
    const int id = tree.CreateTree("New 1", "Employee");
    ASSERT_EQ(id, 1);
    // Type nodes are sorted by their text, not their number: Custom, HAV, Single, WBV gives types
    // 4, 1, 3, 2.
    EXPECT_EQ(tree.Keys(), QStringList({"I/1", "H/1", "T/1/4", "T/1/1", "T/1/3", "T/1/2"}));
    EXPECT_EQ(tree.GetNodeFromKey("I/1")->text(0), "New 1");
    // The heading's text is the plural of the grouping, while its image key stays the singular.
    EXPECT_EQ(tree.GetNodeFromKey("H/1")->text(0), "Employees");
    EXPECT_EQ(TreeManager::ImageKeyOf(tree.GetNodeFromKey("H/1")), "Employee");
    EXPECT_EQ(ChildTexts("H/1"), QStringList({"Custom", "HAV", "Single", "WBV"}));
    // Six nodes were added, yet the listener is told once.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(tree.CreateTree("New 2", "Date"), 2);  // ids are never reused
}

TEST_F(TreeTest, BuildTreeGivesKeysTextsAndImagesOfEveryNodeKind)
{
    auto folder = ReadFolder();
    // This is the folder's fourth group, so its key ends in 4 although it is the only one of type
    // 5.
    folder->Groups.Add(Group("Carter", 5, {Measurement(5, "Carter", "Seat")}));
    auto location = std::make_shared<clsLocation>();
    location->Name = "Pump 3";
    folder->Locations->Add(location);
    auto octave = std::make_shared<clsOctave>();
    octave->Name = "Fan";
    folder->Octaves->Add(octave);
    ws.OpenFolders.Add(folder);
    const int id = folder->iTreeID;

    tree.BuildTree(folder, false);

    struct Expect {
        QString key, text, image;
    };
    const QString i = QString::number(id);
    // Rows stand in the order Keys must report: each parent before its children, then locations
    // and octave bands after the types. Types without groups, such as 3 and 4, get no node here.
    const Expect expected[] = {
        {"I/" + i, "Site A", "Instrument"},      {"H/" + i, "Employees", "Employee"},
        {"T/" + i + "/1", "HAV", "HAV"},         {"E/" + i + "/1/1", "Adams", "Measurement"},
        {"E/" + i + "/1/2", "Brown", "Measurement"}, {"T/" + i + "/2", "WBV", "wbv"},
        {"E/" + i + "/2/3", "Brown", "Measurement"}, {"T/" + i + "/5", "VDV", "VDV"},
        {"E/" + i + "/5/4", "Carter", "Measurement"}, {"L/" + i, "Locations", "Locations"},
        {"R/" + i + "/1", "Pump 3", "Location"},   {"O/" + i, "Octave Bands", "Octaves"},
        {"S/" + i + "/1", "Fan", "Octave"},
    };
    QStringList keys;
    for (const Expect& e : expected) {
        keys << e.key;
        QTreeWidgetItem* node = tree.GetNodeFromKey(e.key);
        ASSERT_NE(node, nullptr) << e.key.toStdString();
        EXPECT_EQ(node->text(0), e.text) << e.key.toStdString();
        EXPECT_EQ(TreeManager::ImageKeyOf(node), e.image) << e.key.toStdString();
        EXPECT_FALSE(TreeManager::TreeImage(e.image).isNull()) << e.image.toStdString();
    }
    // Comparing the whole list also catches nodes that are extra or out of order, which the
    // lookups in the loop would miss.
    EXPECT_EQ(tree.Keys(), keys);
    EXPECT_EQ(tree.NodeCount(), keys.size());
}

TEST_F(TreeTest, SnapshotsWithoutLocationsShowOnlyTheOctaveHeading)
{
    auto folder = ReadFolder();
    auto octave = std::make_shared<clsOctave>();
    octave->Name = "Gearbox";
    folder->Octaves->Add(octave);
    // Meters number their snapshots; the node names when each was recorded, then its name.
    auto recorded = std::make_shared<clsOctave>();
    recorded->Name = "3";
    recorded->xDate.Day = 4;
    recorded->xDate.Month = 11;
    recorded->xDate.Year = 22;
    recorded->Time.Hour = 14;
    recorded->Time.Minute = 7;
    folder->Octaves->Add(recorded);
    ws.OpenFolders.Add(folder);
    tree.BuildTree(folder, false);
    const int id = folder->iTreeID;
    // With no locations in the folder the Locations heading is left out altogether, not shown
    // empty.
    EXPECT_EQ(tree.GetNodeFromKey(NodeKeys::LocationsKey(id)), nullptr);
    EXPECT_EQ(ChildTexts(NodeKeys::FolderKey(id)), QStringList({"Employees", "Octave Bands"}));
    // The snapshot without a date shows its bare name. The dated one puts day, month and year
    // first, padded to two digits, then the time, two spaces and the name "3".
    EXPECT_EQ(ChildTexts(NodeKeys::OctavesKey(id)), QStringList({"Gearbox", "04/11/22 14:07  3"}));
}

TEST_F(TreeTest, RebuildKeepsExpandedAndCollapsedNodesOfEveryFolder)
{
    auto first = ReadFolder("First");
    auto second = ReadFolder("Second");
    ws.OpenFolders.Add(first);
    ws.OpenFolders.Add(second);
    tree.BuildTree(first, false);
    tree.BuildTree(second, false);
    const QString a = QString::number(first->iTreeID), b = QString::number(second->iTreeID);
    // Both states are set in each folder, so a rebuild that expanded or collapsed everything could
    // not pass.
    tree.GetNodeFromKey("T/" + a + "/1")->setExpanded(true);
    tree.GetNodeFromKey("T/" + a + "/2")->setExpanded(false);
    tree.GetNodeFromKey("T/" + b + "/2")->setExpanded(true);
    tree.GetNodeFromKey("H/" + b)->setExpanded(false);

    // The first folder loses its first group; keys of the later groups move down.
    first->Groups.Remove(1);
    // Passing true replaces the folder's existing nodes; with false a second build fails on the
    // duplicate keys.
    tree.BuildTree(first, true);

    EXPECT_EQ(tree.GetNodeFromKey("I/" + a)->text(0), "First");
    EXPECT_EQ(ChildTexts("T/" + a + "/1"), QStringList({"Brown"}));
    // With Adams gone, hand-arm Brown moves from E/a/1/2 to E/a/1/1 and whole-body Brown from
    // E/a/2/3 to E/a/2/2, so the old last key must be gone.
    EXPECT_NE(tree.GetNodeFromKey("E/" + a + "/1/1"), nullptr);
    EXPECT_NE(tree.GetNodeFromKey("E/" + a + "/2/2"), nullptr);
    EXPECT_EQ(tree.GetNodeFromKey("E/" + a + "/2/3"), nullptr);
    EXPECT_TRUE(tree.GetNodeFromKey("T/" + a + "/1")->isExpanded());
    EXPECT_FALSE(tree.GetNodeFromKey("T/" + a + "/2")->isExpanded());
    // The second folder was not rebuilt and must keep its own expansion untouched.
    EXPECT_TRUE(tree.GetNodeFromKey("T/" + b + "/2")->isExpanded());
    EXPECT_FALSE(tree.GetNodeFromKey("H/" + b)->isExpanded());
    EXPECT_EQ(tree.Keys().size(), tree.NodeCount());
}

TEST_F(TreeTest, ViewAllModesAddsEmptyTypesExceptVdvSortedAndRemovesOnlyEmptyOnes)
{
    auto folder = std::make_shared<clsFolder>();
    folder->Name = "Hand only";
    folder->GroupBy = "Tool";
    folder->iTreeID = static_cast<std::int16_t>(ws.TakeNextTreeId());
    folder->Groups.Add(Group("Drill", 1, {Measurement(1, "A", "Drill")}));
    ws.OpenFolders.Add(folder);
    // ViewAllModes takes no folder argument; the test names the one to change through the
    // workspace's current folder.
    ws.CurrentFolder = folder;
    tree.BuildTree(folder, false);
    const QString h = NodeKeys::HeadingKey(folder->iTreeID);
    EXPECT_EQ(ChildTexts(h), QStringList({"HAV"}));

    tree.ViewAllModes(true);
    // The three added types are sorted in around the existing HAV node, not appended after it.
    EXPECT_EQ(ChildTexts(h), QStringList({"Custom", "HAV", "Single", "WBV"}));
    EXPECT_TRUE(folder->bViewAllModes);

    tree.ViewAllModes(false);
    EXPECT_EQ(ChildTexts(h), QStringList({"HAV"}));
    // HAV holds a group, so switching the view off must leave both the type node and its child in
    // place.
    EXPECT_EQ(ChildTexts(NodeKeys::TypeKey(folder->iTreeID, 1)), QStringList({"Drill"}));
    EXPECT_FALSE(folder->bViewAllModes);
}

TEST_F(TreeTest, RemoveChildrenAndRemoveNodeForgetTheirKeys)
{
    auto folder = ReadFolder();
    ws.OpenFolders.Add(folder);
    tree.BuildTree(folder, false);
    const int id = folder->iTreeID;
    // The whole subtree below the heading goes, groups included, while the heading itself stays.
    EXPECT_TRUE(tree.RemoveChildren(NodeKeys::HeadingKey(id)));
    EXPECT_EQ(tree.Keys(), QStringList({NodeKeys::FolderKey(id), NodeKeys::HeadingKey(id)}));
    EXPECT_EQ(tree.NodeCount(), 2);
    // An unknown key is reported through the return value and not as an error.
    EXPECT_FALSE(tree.RemoveChildren("H/999"));
    // Removing the folder node takes the remaining heading with it, so the count falls from 2 to
    // 0.
    EXPECT_TRUE(tree.RemoveNode(NodeKeys::FolderKey(id)));
    EXPECT_EQ(tree.NodeCount(), 0);
    EXPECT_EQ(widget.topLevelItemCount(), 0);
}

TEST_F(TreeTest, BuildingAFolderTwiceReportsTheFailure)
{
    auto folder = ReadFolder();
    tree.BuildTree(folder, false);
    // The keys of the first build are still in use, so this one collides. The failure reaches the
    // user through the prompter and does not escape as an exception.
    tree.BuildTree(folder, false);
    // Exactly one entry shows that the first build was silent, and the assert guards the Log[0]
    // reads below.
    ASSERT_EQ(prompter.Log.size(), 1u);
    EXPECT_EQ(prompter.Log[0].Title, "Error");
    EXPECT_EQ(prompter.Log[0].Text, "35602: Key is not unique in collection\r\nFailed to create tree.");
    EXPECT_EQ(prompter.Log[0].IconShown, Prompter::Icon::Critical);
}

}  // namespace
