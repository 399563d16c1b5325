#pragma once
#include "core/editing/EditCommand.h"

struct clsLocation;

// Delete location: removes the location at position j of the folder (DeleteLocation); the locations
// heading is shown afterwards (the home page when none is left).
class DeleteLocationCommand : public EditCommand {
public:
    DeleteLocationCommand(FolderHistory& history, std::shared_ptr<clsFolder> folder, int j);
    bool CanDo() const override;

protected:
    void Do() override;
    void Put(bool after) override;

private:
    int j;
    std::shared_ptr<clsLocation> location;
};
