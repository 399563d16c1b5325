/*
 * Ties the letter at the start of a node key to its NodeKind in both directions. KindOf takes the
 * letter from a key made by the NodeKeys builders, NodeKindOf turns it into a kind, and
 * NodeKindLetter must give the same letter back.
 */
#include "core/app/NodeKeys.h"
#include "core/app/ViewKinds.h"

#include <gtest/gtest.h>

// Each node key's letter names its kind and back; anything else is no kind.
TEST(NodeKind, KeyLettersNameTheKinds)
{
    const struct {
        QString key;
        NodeKind kind;
    } cases[] = {
        {NodeKeys::FolderKey(3), NodeKind::Folder},        {NodeKeys::HeadingKey(3), NodeKind::Heading},
        {NodeKeys::TypeKey(3, 1), NodeKind::Type},         {NodeKeys::GroupKey(3, 1, 2), NodeKind::Group},
        {NodeKeys::LocationsKey(3), NodeKind::LocationsHeading}, {NodeKeys::LocationKey(3, 1), NodeKind::Location},
        {NodeKeys::OctavesKey(3), NodeKind::SnapshotsHeading},   {NodeKeys::SnapshotKey(3, 1), NodeKind::Snapshot},
    };
    for (const auto& c : cases) {
        const QString letter = NodeKeys::KindOf(c.key);
        EXPECT_EQ(NodeKindOf(letter), c.kind) << c.key.toStdString();
        EXPECT_EQ(NodeKindLetter(c.kind), letter);
    }
    // The match is exact: a lower-case or doubled letter gives None, as does an empty text.
    for (const char* other : {"", "e", "X", "EE"})
        EXPECT_EQ(NodeKindOf(QLatin1String(other)), NodeKind::None) << other;
    EXPECT_EQ(NodeKindLetter(NodeKind::None), "");
}
