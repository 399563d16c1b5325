#pragma once
#include <QString>
#include <optional>

struct Workspace;
struct clsFolder;
struct clsLocation;
struct clsLocationData;
struct clsOctave;

// The changes the location and snapshot commands make to a folder's legacy records. Each marks the folder's
// file unsaved when it changes something; the caller asks and redraws.

// The location selected in the tree (the current folder's location at CurrentItemIndex); nullptr when none.
clsLocation* CurrentLocation(const Workspace& ws);

// Removes the location at position j (from 1) of the folder's locations; false when there is none.
bool DeleteLocation(clsFolder& folder, int j);

// Marks the location at position j deleted ("D"): it stays in the collection, so the positions of the others
// keep their meaning, and is neither shown in the tree nor written. False when there is none.
bool MarkLocationDeleted(clsFolder& folder, int j);

// The reading of the location numbered `number` (not one marked deleted); nullptr when there is none.
clsLocationData* FindLocationReading(const clsLocation& location, int number);

// Removes the reading numbered `number` and gives every later reading its new position as its number.
// False when no reading has that number.
bool DeleteLocationReading(clsFolder& folder, clsLocation& location, int number);

// Excludes the reading numbered `number` when shownIncluded (its include column reads "Yes"), otherwise
// includes it. False when no reading has that number.
bool ToggleLocationReading(clsFolder& folder, clsLocation& location, int number, bool shownIncluded);

// The answer of a note prompt: a non-empty answer becomes the note, an empty or cancelled one keeps it. The
// file is marked unsaved either way, as the prompt was answered.
void SetLocationNote(clsFolder& folder, clsLocation& location, const std::optional<QString>& answer);
void SetSnapshotNote(clsFolder& folder, clsOctave& snapshot, const std::optional<QString>& answer);

// Removes the snapshot at position k (from 1) of the folder's snapshots; false when there is none.
bool DeleteSnapshot(clsFolder& folder, int k);
