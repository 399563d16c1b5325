/*
 * Runs Edit between two captures of the folder, from which Put can restore either side. An edit
 * that changed nothing makes the step obsolete.
 */
#include "core/editing/StructureCommand.h"

#include "core/model/clsFolder.h"

void StructureCommand::Do()
{
    change.Before(*folder);
    const bool changed = Edit();
    change.After(*folder);
    if (!changed)
        setObsolete(true);
    else if (change.ChangesNodes())
        after.TreeChanged = true;  // the views build the folder's nodes again
}

void StructureCommand::Put(bool after)
{
    change.Put(*folder, after);
    PutMore(after);
}
