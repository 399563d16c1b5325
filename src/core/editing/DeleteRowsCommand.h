#pragma once
#include "core/editing/StructureCommand.h"

#include <vector>

// Delete measurements: removes rows of group g and renumbers the rest (DeleteMeasurementRows); when they
// are all the group's rows the group goes.
class DeleteRowsCommand : public StructureCommand {
public:
    DeleteRowsCommand(FolderHistory& history, std::shared_ptr<clsFolder> folder, int g, std::vector<int> rows);
    bool CanDo() const override;

protected:
    bool Edit() override;

private:
    int g;
    std::vector<int> rows;
};
