#pragma once
#include "core/editing/EditCommand.h"

struct clsOctave;

// Delete snapshot: removes the snapshot at position k of the folder (DeleteSnapshot); the home page is
// shown afterwards.
class DeleteSnapshotCommand : public EditCommand {
public:
    DeleteSnapshotCommand(FolderHistory& history, std::shared_ptr<clsFolder> folder, int k);
    bool CanDo() const override;

protected:
    void Do() override;
    void Put(bool after) override;

private:
    int k;
    std::shared_ptr<clsOctave> snapshot;
};
