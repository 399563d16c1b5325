#pragma once
#include "core/register/RegisterEntry.h"

#include <memory>
#include <vector>

struct Preferences;
struct clsFolder;
struct clsMeasurementBase;

// What of a datafile goes into the exposure register.
struct RegisterExtract {
    std::vector<RegisterEntry> Entries;
    int Skipped = 0;  // deleted, excluded, of another type, or with values no measurement can have
    int NoDate = 0;   // of the skipped: hand-arm or whole-body measurements without a real calendar date
};

// The entry of one measurement (hand-arm or whole-body, not deleted, included), or no value when it is not
// for the register or a value is not finite, negative or out of any meter's reach. Points use the
// criteria of `prefs`.
std::optional<RegisterEntry> MakeRegisterEntry(const Preferences& prefs, const clsMeasurementBase& m,
                                               const QString& sourceFile);
// Every measurement of the folder's groups that are not deleted.
void AddRegisterEntries(const Preferences& prefs, const clsFolder& folder, const QString& sourceFile,
                        RegisterExtract& out);
// The same in two steps: the measurements of the folder's groups that are not deleted, gathered where the folder
// is kept, then read into entries in another thread (the measurements must not change meanwhile).
std::vector<std::shared_ptr<const clsMeasurementBase>> RegisterMeasurements(const clsFolder& folder);
void AddRegisterEntries(const Preferences& prefs,
                        const std::vector<std::shared_ptr<const clsMeasurementBase>>& measurements,
                        const QString& sourceFile, RegisterExtract& out);

// The fingerprint: a hash of what the meter measured (its model and serial number, the measurement's type,
// start, end and duration, and the axis values), not of what a person may edit afterwards (names, exposure
// time, notes), so the same measurement read from two datafiles is held once.
QString MeasurementFingerprint(const clsMeasurementBase& m);
