#pragma once
#include "core/editing/EditCommand.h"

struct clsLocation;

// An empty location deleted when it is shown: it stays in the folder's collection marked deleted, so the
// other locations keep their positions (MarkLocationDeleted). Undoing it shows the locations heading, not the
// empty location, which would only ask again.
class MarkLocationDeletedCommand : public EditCommand {
public:
    MarkLocationDeletedCommand(FolderHistory& history, std::shared_ptr<clsFolder> folder, int j);
    bool CanDo() const override;

protected:
    void Do() override;
    void Put(bool after) override;

private:
    int j;
    QString markBefore;
};
