#include "core/editing/NewGroupCommand.h"

#include "core/app/NodeKeys.h"
#include "core/folders/GroupEditing.h"
#include "core/model/clsFolder.h"

NewGroupCommand::NewGroupCommand(FolderHistory& history, std::shared_ptr<clsFolder> folder, const QString& groupName,
                                 int type, int typeCode, int integration)
    : StructureCommand(history, std::move(folder), QStringLiteral("New group")), name(groupName), m(type),
      selectedTypeCode(typeCode), preferredIntegration(integration)
{
}

bool NewGroupCommand::CanDo() const
{
    return !name.isEmpty() && m >= 1 && m <= 5 && !GroupNameTaken(*folder, name, m, 0);
}

bool NewGroupCommand::Edit()
{
    const int g = AddNewGroup(*folder, name, m, selectedTypeCode, preferredIntegration);
    // The positions of the groups after it have moved: the new group's node is the one to open.
    after = {NodeKeys::GroupKey(folder->iTreeID, m, g), 1, true};
    return true;
}
