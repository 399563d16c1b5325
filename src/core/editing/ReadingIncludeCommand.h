#pragma once
#include "core/editing/EditCommand.h"

struct clsLocation;
struct clsLocationData;

// Include or exclude location measurement (ToggleLocationReading).
class ReadingIncludeCommand : public EditCommand {
public:
    ReadingIncludeCommand(FolderHistory& history, std::shared_ptr<clsFolder> folder,
                          std::shared_ptr<clsLocation> location, int number, bool shownIncluded);
    bool CanDo() const override;

protected:
    void Do() override;
    void Put(bool after) override;

private:
    std::shared_ptr<clsLocation> location;
    int number;
    bool shownIncluded;
    clsLocationData* reading = nullptr;  // owned by the location, which this step keeps
    QString includeBefore, includeAfter;
};
