/*
 * Pastes dragged rows into a target folder through PasteByDrag and shows the group that call
 * reports. The step belongs to the target folder's history, since that is the folder handed to the
 * base class.
 */
#include "core/editing/DragCommand.h"

#include "core/app/NodeKeys.h"
#include "core/app/Workspace.h"
#include "core/folders/MeasurementPaste.h"
#include "core/model/clsFolder.h"

DragCommand::DragCommand(FolderHistory& history, Workspace& workspace, std::shared_ptr<clsFolder> fromFolder,
                         std::shared_ptr<clsGroup> from, std::shared_ptr<clsFolder> target, int group,
                         std::vector<int> chosen)
    : StructureCommand(history, std::move(target), QStringLiteral("Drag measurements")), ws(workspace),
      sourceFolder(std::move(fromFolder)), source(std::move(from)), g(group), rows(std::move(chosen))
{
}

bool DragCommand::CanDo() const
{
    return sourceFolder && source && g >= 1 && g <= folder->Groups.Count() && !rows.empty();
}

bool DragCommand::Edit()
{
    // The result is a 1-based group position that may differ from g, so the focus is built from t;
    // 0 means that no step is to be kept.
    const int t = PasteByDrag(ws, *sourceFolder, *source, *folder, g, rows);
    if (t == 0)
        return false;
    after = {NodeKeys::GroupKey(folder->iTreeID, folder->Groups.Item(t)->iMeasurementType, t), 1, false};
    return true;
}
