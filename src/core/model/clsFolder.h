/*
 * Holds one folder with its measurement groups, legacy surveys and octave snapshots, plus the
 * datafile record it is saved under.
 */
#pragma once
#include "core/model/Collection.h"
#include "core/model/clsDate.h"
#include "core/model/clsFile.h"
#include "core/model/clsGroup.h"
#include "core/model/clsLocation.h"
#include "core/model/clsOctave.h"
#include "core/model/clsTime.h"

#include <QString>
#include <cstdint>
#include <memory>

// One folder of the tree: a datafile's folder or one download.
struct clsFolder {
    QString Name;
    QString InsName;
    QString InsSerial;
    std::int16_t InsType = 0;
    // The pointer members start with an object of their own, so a new folder needs no null checks;
    // a plain struct copy would share those objects.
    std::shared_ptr<clsDate> xDate = std::make_shared<clsDate>();
    std::shared_ptr<clsTime> Time = std::make_shared<clsTime>();
    QString GroupBy;  // "Date", "Location", "Tool", "Record" or "Employee"
    Collection<clsGroup> Groups;
    std::shared_ptr<Collection<clsLocation>> Locations = std::make_shared<Collection<clsLocation>>();
    std::shared_ptr<Collection<clsOctave>> Octaves = std::make_shared<Collection<clsOctave>>();
    // Change the object, not the pointer, when the change concerns every folder of the datafile.
    std::shared_ptr<clsFile> File = std::make_shared<clsFile>();
    bool IsTrevan = false;
    bool bViewAllModes = false;
    std::int16_t iTreeID = 0;
    QString Delete;
};
