/*
 * Edits a folder's locations, their readings and its snapshots, and clears DataSaved on the
 * folder's file so the change counts as unsaved. Positions are checked before use, and a failed
 * lookup returns false or null and changes nothing. Readings are found by their Number rather than
 * their position, through ReadingPosition.
 */
#include "core/folders/LocationEditing.h"

#include "core/app/Workspace.h"
#include "core/model/clsFolder.h"

namespace {
void MarkUnsaved(clsFolder& folder)
{
    if (folder.File)
        folder.File->DataSaved = false;
}

// Readings marked "D" are passed over, so a deleted one cannot hide a live one with the same
// Number. Positions start at 1, which leaves 0 free for not found.
int ReadingPosition(const clsLocation& location, int number)
{
    for (int i = 1; i <= location.LocationDatas.Count(); ++i) {
        const auto& data = location.LocationDatas.Item(i);
        if (data->Number == number && data->Delete != QLatin1String("D"))
            return i;
    }
    return 0;
}
}  // namespace

clsLocation* CurrentLocation(const Workspace& ws)
{
    if (!ws.CurrentFolder || !ws.CurrentFolder->Locations)
        return nullptr;
    const auto& locations = *ws.CurrentFolder->Locations;
    if (ws.CurrentItemIndex < 1 || ws.CurrentItemIndex > locations.Count())
        return nullptr;
    // The collection keeps ownership, so the pointer must not be used after the location is
    // removed.
    return locations.Item(ws.CurrentItemIndex).get();
}

bool DeleteLocation(clsFolder& folder, int j)
{
    if (!folder.Locations || j < 1 || j > folder.Locations->Count())
        return false;
    folder.Locations->Remove(j);
    MarkUnsaved(folder);
    return true;
}

bool MarkLocationDeleted(clsFolder& folder, int j)
{
    if (!folder.Locations || j < 1 || j > folder.Locations->Count())
        return false;
    folder.Locations->Item(j)->Delete = QStringLiteral("D");
    MarkUnsaved(folder);
    return true;
}

clsLocationData* FindLocationReading(const clsLocation& location, int number)
{
    const int i = ReadingPosition(location, number);
    return i > 0 ? location.LocationDatas.Item(i).get() : nullptr;
}

bool DeleteLocationReading(clsFolder& folder, clsLocation& location, int number)
{
    const int i = ReadingPosition(location, number);
    if (i == 0)
        return false;
    location.LocationDatas.Remove(i);
    // Removing position 2 of five moves the last three to positions 2, 3 and 4, which become their
    // Numbers. Readings marked "D" are renumbered too, since they also occupy positions.
    for (int k = i; k <= location.LocationDatas.Count(); ++k)
        location.LocationDatas.Item(k)->Number = static_cast<std::int16_t>(k);
    MarkUnsaved(folder);
    return true;
}

bool ToggleLocationReading(clsFolder& folder, clsLocation& location, int number, bool shownIncluded)
{
    clsLocationData* data = FindLocationReading(location, number);
    if (!data)
        return false;
    // The new value follows what the row showed, not the stored Include.
    data->Include = shownIncluded ? QStringLiteral("N") : QStringLiteral("Y");
    MarkUnsaved(folder);
    return true;
}

void SetLocationNote(clsFolder& folder, clsLocation& location, const std::optional<QString>& answer)
{
    if (answer && !answer->isEmpty())
        location.Note = *answer;
    MarkUnsaved(folder);
}

void SetSnapshotNote(clsFolder& folder, clsOctave& snapshot, const std::optional<QString>& answer)
{
    if (answer && !answer->isEmpty())
        snapshot.Note = *answer;
    MarkUnsaved(folder);
}

bool DeleteSnapshot(clsFolder& folder, int k)
{
    if (!folder.Octaves || k < 1 || k > folder.Octaves->Count())
        return false;
    folder.Octaves->Remove(k);
    MarkUnsaved(folder);
    return true;
}
