/*
 * Renames a folder as one step. Do keeps the old name before RenameFolder overwrites it, and Put
 * assigns the wanted name directly for undo and redo.
 */
#include "core/editing/RenameFolderCommand.h"

#include "core/folders/GroupEditing.h"
#include "core/model/clsFolder.h"

RenameFolderCommand::RenameFolderCommand(FolderHistory& history, std::shared_ptr<clsFolder> folder,
                                         const QString& newName)
    : EditCommand(history, std::move(folder), QStringLiteral("Rename folder")), name(newName)
{
}

void RenameFolderCommand::Do()
{
    nameBefore = folder->Name;
    RenameFolder(*folder, name);
}

void RenameFolderCommand::Put(bool after) { folder->Name = after ? name : nameBefore; }
