#pragma once
#include "core/editing/StructureCommand.h"

#include <vector>

struct Workspace;
struct clsGroup;

// Paste Measurement: copies of the copied rows appended to the current group. An empty group on either side
// takes the other's settings first; that is part of the step too.
class PasteCommand : public StructureCommand {
public:
    // Runs the paste's checks with their messages (and the adoption they make); nullptr when refused, with
    // nothing changed. `rows` are the copied rows of the source group (from 1).
    static PasteCommand* Make(FolderHistory& history, Workspace& ws, std::vector<int> rows);
    bool CanDo() const override { return true; }

protected:
    bool Edit() override;
    void Put(bool after) override;

private:
    PasteCommand(FolderHistory& history, Workspace& ws, std::shared_ptr<clsFolder> target);

    Workspace& ws;
    std::shared_ptr<clsGroup> target;
    std::shared_ptr<clsFolder> sourceFolder;
    std::shared_ptr<clsGroup> source;
    std::vector<int> rows;
    bool adopted = false;
    FolderStructureChange adoption;        // the checks' adoption in the target folder
    FolderStructureChange sourceAdoption;  // ... and in the source folder, when that is another one
};
