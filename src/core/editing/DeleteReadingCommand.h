#pragma once
#include "core/editing/EditCommand.h"

#include <cstdint>
#include <vector>

struct clsLocation;
struct clsLocationData;

// Delete location measurement: removes the reading numbered `number` and renumbers the later readings
// (DeleteLocationReading).
class DeleteReadingCommand : public EditCommand {
public:
    DeleteReadingCommand(FolderHistory& history, std::shared_ptr<clsFolder> folder,
                         std::shared_ptr<clsLocation> location, int number);
    bool CanDo() const override;

protected:
    void Do() override;
    void Put(bool after) override;

private:
    std::shared_ptr<clsLocation> location;
    int number;
    int position = 0;
    std::shared_ptr<clsLocationData> reading;
    std::vector<std::int16_t> laterNumbers;  // of the readings after it, before the renumbering
};
