#pragma once
#include <QString>

// What the log list shows of one downloaded log, and what grouping needs of it.
struct LogListEntry {
    QString ModelText;
    QString FamilyText;
    QString ModeText;    // "HARM", "Single", "WBV" or empty
    QString SingleKind;  // "User", "Bearing", "Machine", "Pump" for "Single" logs, else empty
    QString GroupText;
    QString DateText;    // dd/mm/yy
    QString TimeText;    // hh:mm:ss
    QString Name;
    QString SortKey;     // "20" yy mm dd hh mm ss
    QString SerialNumber;  // of the meter that recorded the log, decimal
};
