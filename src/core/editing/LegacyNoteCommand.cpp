/*
 * Replaces the note of either a location or a snapshot. The constructor used decides which pointer
 * is set, and Note() picks the string from it. Do records that string on both sides of the setter
 * call, and Put assigns one of the two through the same reference.
 */
#include "core/editing/LegacyNoteCommand.h"

#include "core/folders/LocationEditing.h"
#include "core/model/clsFolder.h"

LegacyNoteCommand::LegacyNoteCommand(FolderHistory& history, std::shared_ptr<clsFolder> folder,
                                     std::shared_ptr<clsLocation> loc, const QString& text)
    : EditCommand(history, std::move(folder), QStringLiteral("Edit note")), location(std::move(loc)), answer(text)
{
}

LegacyNoteCommand::LegacyNoteCommand(FolderHistory& history, std::shared_ptr<clsFolder> folder,
                                     std::shared_ptr<clsOctave> octave, const QString& text)
    : EditCommand(history, std::move(folder), QStringLiteral("Edit note")), snapshot(std::move(octave)), answer(text)
{
}

// The pointer test must come first, because Note() dereferences snapshot when location is null.
bool LegacyNoteCommand::CanDo() const { return (location || snapshot) && !answer.isEmpty() && answer != Note(); }

QString& LegacyNoteCommand::Note() const { return location ? location->Note : snapshot->Note; }

void LegacyNoteCommand::Do()
{
    noteBefore = Note();
    if (location)
        SetLocationNote(*folder, *location, answer);
    else
        SetSnapshotNote(*folder, *snapshot, answer);
    // Read back from the field, so redo restores what the setter really stored.
    noteAfter = Note();
}

void LegacyNoteCommand::Put(bool after) { Note() = after ? noteAfter : noteBefore; }
