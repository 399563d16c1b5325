#pragma once
#include "core/editing/StructureCommand.h"
#include "core/folders/GroupEditing.h"

// Edit log information: stores the details into measurement `row` of group g; a changed grouping value
// moves it to its group (EditLogInformation).
class LogInformationCommand : public StructureCommand {
public:
    LogInformationCommand(FolderHistory& history, std::shared_ptr<clsFolder> folder, int g, int row,
                          const LogDetails& details);
    bool CanDo() const override;

protected:
    bool Edit() override;
    void PutMore(bool after) override;

private:
    int g, row;
    LogDetails detailsAfter, detailsBefore;
    std::shared_ptr<clsMeasurementBase> measurement;
};
