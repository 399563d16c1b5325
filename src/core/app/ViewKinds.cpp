/*
 * Translates between tree node kinds and their key letters, both ways through one table, so an
 * entry added there serves both directions.
 */
#include "core/app/ViewKinds.h"

namespace {
struct Letter {
    NodeKind kind;
    char letter;
};
constexpr Letter Letters[] = {{NodeKind::Folder, 'I'},           {NodeKind::Heading, 'H'},
                              {NodeKind::Type, 'T'},             {NodeKind::Group, 'E'},
                              {NodeKind::LocationsHeading, 'L'}, {NodeKind::Location, 'R'},
                              {NodeKind::SnapshotsHeading, 'O'}, {NodeKind::Snapshot, 'S'}};
}  // namespace

NodeKind NodeKindOf(const QString& letter)
{
    // Takes the letter alone: "I" gives Folder, "I1" gives None. The check also keeps at(0) from
    // reading an empty text.
    if (letter.size() != 1)
        return NodeKind::None;
    for (const Letter& l : Letters)
        if (letter.at(0) == QLatin1Char(l.letter))
            return l.kind;
    return NodeKind::None;
}

QString NodeKindLetter(NodeKind kind)
{
    for (const Letter& l : Letters)
        if (l.kind == kind)
            return QString(QLatin1Char(l.letter));
    return {};
}
