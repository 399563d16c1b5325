/*
 * Pins the text form of node keys, a kind letter and then numbers joined by slashes, and the way
 * back from a key to its parts. The folder lookups match a key's number against iTreeID and answer
 * with a 1-based position in the collection.
 */
#include "core/app/NodeKeys.h"
#include "core/model/clsFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(NodeKeys, KeysOfEveryKind)
{
    using namespace NodeKeys;
    EXPECT_EQ(FolderKey(7), "I/7");
    EXPECT_EQ(HeadingKey(7), "H/7");
    EXPECT_EQ(TypeKey(7, 2), "T/7/2");
    EXPECT_EQ(GroupKey(7, 2, 13), "E/7/2/13");
    EXPECT_EQ(LocationsKey(7), "L/7");
    EXPECT_EQ(LocationKey(7, 3), "R/7/3");
    EXPECT_EQ(OctavesKey(7), "O/7");
    EXPECT_EQ(SnapshotKey(7, 4), "S/7/4");
    EXPECT_EQ(KindOf("E/7/2/13"), "E");
    // Fields count from 0, the letter being field 0, so field 3 of E/7/2/13 is 13. A field past
    // the end, a text or a negative number gives no value.
    EXPECT_EQ(NumberField("E/7/2/13", 3), 13);
    EXPECT_FALSE(NumberField("E/7/2/13", 4));
    EXPECT_FALSE(NumberField("E/7/x", 2));
    EXPECT_FALSE(NumberField("E/7/-2", 2));
}

TEST(NodeKeys, TypeTextsAndImages)
{
    const QStringList texts{"HAV", "WBV", "Single", "Custom", "VDV"};
    const QStringList images{"HAV", "wbv", "Single", "Custom", "VDV"};
    for (int m = 1; m <= 5; ++m) {
        EXPECT_EQ(NodeKeys::TypeText(m), texts.at(m - 1));
        EXPECT_EQ(NodeKeys::TypeImage(m), images.at(m - 1));
    }
    EXPECT_TRUE(NodeKeys::TypeText(0).isEmpty());
}

TEST(FolderIndexFromKey, FindsTheFolderOfTheSecondField)
{
    Collection<clsFolder> folders;
    for (int id : {4, 9}) {
        auto f = std::make_shared<clsFolder>();
        f->iTreeID = static_cast<std::int16_t>(id);
        folders.Add(f);
    }
    const struct {
        const char* key;
        int expected;
    } cases[] = {{"I/4", 1}, {"E/9/1/2", 2}, {"H/9", 2}, {"I/5", -1}, {"I", -1}, {"", -1}, {"I/x", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(FolderIndexFromKey(folders, c.key), c.expected) << c.key;
    EXPECT_EQ(FolderFromNode(folders, 9), 2);
    // An unknown id gives 0 here, where FolderIndexFromKey gives -1.
    EXPECT_EQ(FolderFromNode(folders, 1), 0);
}

}  // namespace
