#pragma once
#include "core/editing/StructureCommand.h"

// Delete group: removes group g and shows the group that takes its place (the home page when none is left).
class DeleteGroupCommand : public StructureCommand {
public:
    DeleteGroupCommand(FolderHistory& history, std::shared_ptr<clsFolder> folder, int g);
    bool CanDo() const override;

    // The focus after group g went and `next` (as DeleteGroup reports it) takes its place.
    static EditFocus FocusAfterDelete(const clsFolder& folder, int next);

protected:
    bool Edit() override;

private:
    int g;
};
