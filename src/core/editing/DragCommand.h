#pragma once
#include "core/editing/StructureCommand.h"

#include <vector>

struct Workspace;
struct clsGroup;

// Rows dragged onto a group node: copies of them go to the dropped-on group of the target folder, or to a
// fitting or new group of it (PasteByDrag). The group that received the last row is shown afterwards.
class DragCommand : public StructureCommand {
public:
    DragCommand(FolderHistory& history, Workspace& ws, std::shared_ptr<clsFolder> sourceFolder,
                std::shared_ptr<clsGroup> source, std::shared_ptr<clsFolder> target, int g, std::vector<int> rows);
    bool CanDo() const override;

protected:
    bool Edit() override;

private:
    Workspace& ws;
    std::shared_ptr<clsFolder> sourceFolder;
    std::shared_ptr<clsGroup> source;
    int g;
    std::vector<int> rows;
};
