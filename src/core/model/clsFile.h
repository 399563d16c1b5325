#pragma once
#include <QString>

// The datafile record. All folders read from one datafile share one object, so marking it unsaved marks all.
struct clsFile {
    QString FileId;      // folders whose files have equal FileId are written into one datafile
    QString File_Name;   // full path; empty until first saved
    bool DataSaved = false;
    bool IsTrevan = false;    // a log datafile
    bool IsOldStyle = false;  // a legacy location datafile
};
