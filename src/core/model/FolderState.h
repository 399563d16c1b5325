#pragma once
#include "model/Collection.h"
#include "model/clsGroup.h"

#include <QString>

struct clsFolder;

// What the editing commands can change in a folder, held as a deep copy so that it can be put back any number
// of times (undo and redo).
struct FolderState {
    QString Name;
    QString GroupBy;
    bool IsTrevan = false;
    bool FileIsTrevan = false;
    bool bViewAllModes = false;
    Collection<clsGroup> Groups;
};

FolderState CaptureFolderState(const clsFolder& folder);
// Puts a fresh deep copy of the state into the folder (the state itself is left as it is).
void RestoreFolderState(clsFolder& folder, const FolderState& state);
