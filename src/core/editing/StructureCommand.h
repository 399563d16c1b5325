#pragma once
#include "core/editing/EditCommand.h"
#include "core/editing/FolderStructureChange.h"

// An edit that adds, removes or moves groups and rows: what it changed is found by comparing the folder
// before and after the edit (FolderStructureChange), and put back from that.
class StructureCommand : public EditCommand {
public:
    using EditCommand::EditCommand;

protected:
    // The edit through the core routines; sets `after`. False when it changed nothing. The folder's nodes are
    // built again when it added, removed or reordered groups, or renamed one, whatever `after` says.
    virtual bool Edit() = 0;
    // Anything else the edit changed (the fields of a measurement), put back after the structure.
    virtual void PutMore(bool after) {}

    void Do() override;
    void Put(bool after) override;

    FolderStructureChange change;
};
