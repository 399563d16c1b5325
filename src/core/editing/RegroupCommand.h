#pragma once
#include "core/editing/EditCommand.h"

#include <cstdint>
#include <vector>

struct Workspace;
struct clsMeasurementBase;

// Group Folder By: the open folder is replaced by one whose groups follow another grouping key
// (RegroupOpenFolder). The two folder objects share their measurements, so a step keeps both folders and the
// measurement numbers the regrouping changed.
class RegroupCommand : public EditCommand {
public:
    RegroupCommand(FolderHistory& history, Workspace& ws, std::shared_ptr<clsFolder> folder, const QString& groupBy);
    bool CanDo() const override;

protected:
    void Do() override;
    void Put(bool after) override;

private:
    struct Number {
        std::shared_ptr<clsMeasurementBase> Measurement;
        std::int32_t Before = 0, After = 0;
    };
    int Position() const;

    Workspace& ws;
    QString groupBy;
    std::shared_ptr<clsFolder> folderBefore, folderAfter;
    std::vector<Number> numbers;
};
