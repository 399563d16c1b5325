/*
 * Declares the folder rename step, which holds the old and new names and cannot run with an empty
 * new name.
 */
#pragma once
#include "core/editing/EditCommand.h"

// Rename folder (RenameFolder).
class RenameFolderCommand : public EditCommand {
public:
    RenameFolderCommand(FolderHistory& history, std::shared_ptr<clsFolder> folder, const QString& name);
    bool CanDo() const override { return !name.isEmpty(); }

protected:
    void Do() override;
    void Put(bool after) override;

private:
    QString name, nameBefore;
};
