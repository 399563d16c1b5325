#pragma once
#include "core/instrument/kelpa/KelpaLog.h"
#include "core/instrument/trevan/TrevanLog.h"

#include <QByteArray>
#include <QString>
#include <memory>

struct Workspace;
struct clsFolder;
struct clsMeasurementBase;

// One log as read from the meter, decoded: what the drivers list, check and build, and what the recovery
// journal rebuilds from the bytes it kept.
struct KelpaLogRead {
    KelpaHeader Header;
    KelpaBody Body;
    LogListEntry Entry;
};
struct TrevanLogRead {
    TrevanHeader Header;
    TrevanBody Body;
    LogListEntry Entry;
};

// The first family's log from its 56 header bytes and the bytes read from offset 52 on.
KelpaLogRead DecodeKelpaLog(const QByteArray& header, const QByteArray& body, const QString& groupBy);
// The second family's file from its 156 header bytes and the bytes read from offset 152 on.
TrevanLogRead DecodeTrevanLog(const QByteArray& header, const QByteArray& body, const QString& groupBy);

// The measurement a log becomes, with its group chosen in the folder (Combine Logs as given) and its number
// assigned; it is appended to the group.
std::shared_ptr<clsMeasurementBase> AddKelpaLog(clsFolder& folder, const KelpaLogRead& log, const QString& groupBy,
                                                bool combineLogs);
std::shared_ptr<clsMeasurementBase> AddTrevanLog(clsFolder& folder, const TrevanLogRead& log, int fileNumber,
                                                 const QString& groupBy, bool combineLogs);

// A new folder for downloaded logs, appended to the open folders: its name is the prefix and the current date
// and time.
std::shared_ptr<clsFolder> NewDownloadFolder(Workspace& ws, bool isTrevan, const QString& namePrefix);
// The name prefix of a new second-family folder: "Zephra² " when such a file was among the logs.
QString TrevanFolderPrefix(bool zephraSeen);
