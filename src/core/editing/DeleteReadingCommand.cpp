/*
 * Deletes a reading found by its number, but undoes and redoes the step by its list position,
 * because the numbers of the later readings shift with the deletion. Do records all that Put needs
 * before it calls DeleteLocationReading.
 */
#include "core/editing/DeleteReadingCommand.h"

#include "core/folders/LocationEditing.h"
#include "core/model/clsFolder.h"

DeleteReadingCommand::DeleteReadingCommand(FolderHistory& history, std::shared_ptr<clsFolder> folder,
                                           std::shared_ptr<clsLocation> loc, int readingNumber)
    : EditCommand(history, std::move(folder), QStringLiteral("Delete measurement")), location(std::move(loc)),
      number(readingNumber)
{
}

bool DeleteReadingCommand::CanDo() const { return location && FindLocationReading(*location, number); }

void DeleteReadingCommand::Do()
{
    clsLocationData* found = FindLocationReading(*location, number);
    // Relies on CanDo having found the reading: position would otherwise stay 0, outside the
    // 1-based list.
    for (int i = 1; i <= location->LocationDatas.Count(); ++i)
        if (location->LocationDatas.Item(i).get() == found)
            position = i;
    reading = location->LocationDatas.Item(position);
    for (int i = position + 1; i <= location->LocationDatas.Count(); ++i)
        laterNumbers.push_back(location->LocationDatas.Item(i)->Number);
    DeleteLocationReading(*folder, *location, number);
}

void DeleteReadingCommand::Put(bool after)
{
    auto& readings = location->LocationDatas;
    if (after) {
        readings.Remove(position);
        // Redo numbers by position: with readings 1 to 4 and position 2, old 3 and 4 become 2 and
        // 3.
        for (int k = position; k <= readings.Count(); ++k)
            readings.Item(k)->Number = static_cast<std::int16_t>(k);
        return;
    }
    readings.Insert(position, reading);
    // Once the reading is back at position 2, laterNumbers {3, 4} go to positions 3 and 4.
    for (std::size_t i = 0; i < laterNumbers.size(); ++i)
        readings.Item(position + 1 + static_cast<int>(i))->Number = laterNumbers[i];
}
