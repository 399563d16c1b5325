#pragma once
#include "core/editing/EditCommand.h"

#include <vector>

struct clsGroup;

// Rename group: the group's name and the grouping value of each of its measurements (RenameGroup).
class RenameGroupCommand : public EditCommand {
public:
    RenameGroupCommand(FolderHistory& history, std::shared_ptr<clsFolder> folder, int g, const QString& name);
    bool CanDo() const override;

protected:
    void Do() override;
    void Put(bool after) override;

private:
    int g;
    QString name, nameBefore;
    std::shared_ptr<clsGroup> group;
    std::vector<QString> valuesBefore;  // the measurements' grouping values, in row order
};
