/*
 * Sets a measurement's exposure time through SetExposureTime and reads the stored value before and
 * after it, so undo and redo write back exact values without converting hours and minutes again.
 */
#include "core/editing/ExposureTimeCommand.h"

#include "core/folders/GroupEditing.h"
#include "core/model/clsA8MeasurementData.h"
#include "core/model/clsFolder.h"
#include "core/model/clsMeasurementData.h"

ExposureTimeCommand::ExposureTimeCommand(FolderHistory& history, std::shared_ptr<clsFolder> folder,
                                         std::shared_ptr<clsMeasurementBase> m, int h, int min)
    : EditCommand(history, std::move(folder), QStringLiteral("Edit exposure time")), measurement(std::move(m)),
      hours(h), minutes(min)
{
}

// Only the field of the matching type is filled. Write must test the types in the same order, so
// that a value returns to the field it came from; for another type both do nothing.
ExposureTimeCommand::Stored ExposureTimeCommand::Read() const
{
    Stored value;
    if (const auto* log = dynamic_cast<const clsA8MeasurementData*>(measurement.get()))
        value.Seconds = log->ExposureTime;
    else if (const auto* data = dynamic_cast<const clsMeasurementData*>(measurement.get()))
        value.ExpTime = data->ExpTime;
    return value;
}

void ExposureTimeCommand::Write(const Stored& value)
{
    if (auto* log = dynamic_cast<clsA8MeasurementData*>(measurement.get()))
        log->ExposureTime = value.Seconds;
    else if (auto* data = dynamic_cast<clsMeasurementData*>(measurement.get()))
        data->ExpTime = value.ExpTime;
}

// Leaves the focus alone: `after` is still the copy of `before` that Make took.
void ExposureTimeCommand::Do()
{
    valueBefore = Read();
    SetExposureTime(*folder, *measurement, hours, minutes);
    valueAfter = Read();
}

void ExposureTimeCommand::Put(bool after) { Write(after ? valueAfter : valueBefore); }
