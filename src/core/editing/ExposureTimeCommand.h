#pragma once
#include "core/editing/EditCommand.h"
#include "core/model/clsTime.h"

#include <cstdint>

struct clsMeasurementBase;

// Edit exposure time: a log's exposure seconds or the other family's ExpTime (SetExposureTime).
class ExposureTimeCommand : public EditCommand {
public:
    ExposureTimeCommand(FolderHistory& history, std::shared_ptr<clsFolder> folder,
                        std::shared_ptr<clsMeasurementBase> measurement, int hours, int minutes);
    bool CanDo() const override { return measurement != nullptr; }

protected:
    void Do() override;
    void Put(bool after) override;

private:
    // The stored value itself, so that undo gives back a log's seconds exactly.
    struct Stored {
        std::int32_t Seconds = 0;
        clsTime ExpTime;
    };
    Stored Read() const;
    void Write(const Stored& value);

    std::shared_ptr<clsMeasurementBase> measurement;
    int hours, minutes;
    Stored valueBefore, valueAfter;
};
