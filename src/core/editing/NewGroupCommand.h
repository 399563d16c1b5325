#pragma once
#include "core/editing/StructureCommand.h"

// New group: a group named `name` of measurement type m (AddNewGroup), shown afterwards.
class NewGroupCommand : public StructureCommand {
public:
    NewGroupCommand(FolderHistory& history, std::shared_ptr<clsFolder> folder, const QString& name, int m,
                    int selectedTypeCode, int preferredIntegration);
    bool CanDo() const override;

protected:
    bool Edit() override;

private:
    QString name;
    int m, selectedTypeCode, preferredIntegration;
};
