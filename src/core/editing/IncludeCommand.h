#pragma once
#include "core/editing/EditCommand.h"

#include <vector>

struct clsMeasurementBase;

// Include or exclude: each measurement's Include "Y" becomes "N" and anything else "Y" (ToggleInclude).
class IncludeCommand : public EditCommand {
public:
    IncludeCommand(FolderHistory& history, std::shared_ptr<clsFolder> folder,
                   std::vector<std::shared_ptr<clsMeasurementBase>> measurements);
    bool CanDo() const override { return !rows.empty(); }

protected:
    void Do() override;
    void Put(bool after) override;

private:
    struct Row {
        std::shared_ptr<clsMeasurementBase> Measurement;
        QString Before, After;
    };
    std::vector<Row> rows;
};
