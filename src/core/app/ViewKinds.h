#pragma once
#include <QString>
#include <cstdint>

// What the right-hand side of the main window shows: the workspace's CurrentView. The numbers are the ones
// the views have always had, so a stored or logged number keeps its meaning.
namespace ViewKind {
enum Kind : std::int16_t {
    LocationChart = 1,
    Snapshot = 2,
    Comparison = 3,
    Home = 9,
    LocationTable = 10,
    Measurement = 20,
};
}  // namespace ViewKind

// The kind of a data tree node, named by the letter that starts its key (stored as the workspace's
// CurrentNodeKind; the letters only in the keys).
enum class NodeKind { None, Folder, Heading, Type, Group, LocationsHeading, Location, SnapshotsHeading, Snapshot };

// The kind of a key's letter ("I", "H", "T", "E", "L", "R", "O", "S"); None for any other text.
NodeKind NodeKindOf(const QString& letter);
// The letter of a kind; empty for None.
QString NodeKindLetter(NodeKind kind);
