/*
 * Toggles whether one reading of a location is included. Do looks the reading up by number and
 * keeps the pointer with the flag from both sides of the toggle, so Put needs no second lookup.
 */
#include "core/editing/ReadingIncludeCommand.h"

#include "core/folders/LocationEditing.h"
#include "core/model/clsFolder.h"

ReadingIncludeCommand::ReadingIncludeCommand(FolderHistory& history, std::shared_ptr<clsFolder> folder,
                                             std::shared_ptr<clsLocation> loc, int readingNumber, bool included)
    : EditCommand(history, std::move(folder),
                  included ? QStringLiteral("Exclude measurement") : QStringLiteral("Include measurement")),
      location(std::move(loc)), number(readingNumber), shownIncluded(included)
{
}

bool ReadingIncludeCommand::CanDo() const { return location && FindLocationReading(*location, number); }

void ReadingIncludeCommand::Do()
{
    // CanDo must have held, since the pointer is dereferenced without a check.
    reading = FindLocationReading(*location, number);
    includeBefore = reading->Include;
    ToggleLocationReading(*folder, *location, number, shownIncluded);
    includeAfter = reading->Include;
}

void ReadingIncludeCommand::Put(bool after) { reading->Include = after ? includeAfter : includeBefore; }
