#pragma once
#include "core/editing/EditCommand.h"

#include <optional>

struct clsLocation;
struct clsOctave;

// Edit note of a location or a snapshot: a non-empty answer becomes the note (SetLocationNote,
// SetSnapshotNote).
class LegacyNoteCommand : public EditCommand {
public:
    LegacyNoteCommand(FolderHistory& history, std::shared_ptr<clsFolder> folder, std::shared_ptr<clsLocation> location,
                      const QString& answer);
    LegacyNoteCommand(FolderHistory& history, std::shared_ptr<clsFolder> folder, std::shared_ptr<clsOctave> snapshot,
                      const QString& answer);
    bool CanDo() const override;

protected:
    void Do() override;
    void Put(bool after) override;

private:
    QString& Note() const;

    std::shared_ptr<clsLocation> location;
    std::shared_ptr<clsOctave> snapshot;
    QString answer, noteBefore, noteAfter;
};
