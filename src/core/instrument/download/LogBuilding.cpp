/*
 * Turns the raw bytes of one meter log into a measurement inside a folder, in two steps for each
 * of the two meter families. Decoding parses header and body and derives the list entry from them;
 * adding picks a group in the folder, builds the measurement, numbers it and appends it. The last
 * functions make and name the folder for a download that is not merged into an existing one.
 */
#include "core/instrument/download/LogBuilding.h"

#include "core/app/Workspace.h"
#include "core/instrument/download/DriverSupport.h"
#include "core/model/Timestamp.h"

KelpaLogRead DecodeKelpaLog(const QByteArray& header, const QByteArray& body, const QString& groupBy)
{
    KelpaLogRead log;
    log.Header = ParseKelpaHeader(header);
    // Bytes after the first 136 are ignored; a shorter body is passed on as it is.
    log.Body = ParseKelpaBody(body.left(136));
    log.Entry = MakeKelpaEntry(log.Header, log.Body, groupBy);
    return log;
}

TrevanLogRead DecodeTrevanLog(const QByteArray& header, const QByteArray& body, const QString& groupBy)
{
    TrevanLogRead log;
    log.Header = ParseTrevanHeader(header);
    // Length counts from the start of the file while body starts at offset 152, so a Length of
    // 1152 means 1000 body bytes.
    log.Body = SplitTrevanBody(body, log.Header.Length - 152, log.Header.TimeInterval);
    log.Entry = MakeTrevanEntry(log.Header, log.Body.Footer, groupBy);
    return log;
}

std::shared_ptr<clsMeasurementBase> AddKelpaLog(clsFolder& folder, const KelpaLogRead& log, const QString& groupBy,
                                                bool combineLogs)
{
    const LogListEntry& e = log.Entry;
    // Grouping by date takes the log's own date; otherwise the log's group text wins and the
    // groupBy setting is the fallback name.
    const QString name = groupBy == QLatin1String("Date") ? e.DateText
                         : e.GroupText.isEmpty()          ? groupBy
                                                          : e.GroupText;
    auto group = ChooseGroup(folder, name, KelpaMeasurementType(e.ModeText),
                             static_cast<std::int16_t>(log.Header.Units),
                             static_cast<std::int16_t>(log.Header.Integration), combineLogs, false);
    auto m = MakeKelpaMeasurement(log.Header, log.Body, e);
    // Numbered before it is appended, so only the measurements already there count: numbers 1 and
    // 4 give 5.
    m->Number = NextMeasurementNumber(*group);
    group->Measurements.Add(m);
    return m;
}

std::shared_ptr<clsMeasurementBase> AddTrevanLog(clsFolder& folder, const TrevanLogRead& log, int fileNumber,
                                                 const QString& groupBy, bool combineLogs)
{
    const TrevanHeader& h = log.Header;
    const QString name = groupBy == QLatin1String("Date") ? log.Entry.DateText : groupBy;
    const std::int16_t type = h.Mode == 1 ? 1 : 2;
    auto group = ChooseGroup(folder, name, type, static_cast<std::int16_t>(h.Units), static_cast<std::int16_t>(h.Mode),
                             combineLogs, true);
    auto m = MakeTrevanMeasurement(h, log.Body, log.Entry, fileNumber);
    m->Number = NextMeasurementNumber(*group);
    group->Measurements.Add(m);
    return m;
}

std::shared_ptr<clsFolder> NewDownloadFolder(Workspace& ws, bool isTrevan, const QString& namePrefix)
{
    auto folder = std::make_shared<clsFolder>();
    folder->IsTrevan = isTrevan;
    folder->iTreeID = static_cast<std::int16_t>(ws.TakeNextTreeId());
    folder->File->FileId = QString::number(ws.TakeNextTreeId());
    folder->File->IsTrevan = isTrevan;
    folder->File->File_Name.clear();
    folder->Name = namePrefix + TimestampText(ws.Now());
    folder->GroupBy = ws.Prefs.GroupBy;
    ws.OpenFolders.Add(folder);
    return folder;
}

QString TrevanFolderPrefix(bool zephraSeen)
{
    return zephraSeen ? QStringLiteral("Zephra\u00B2 ") : QStringLiteral("Trevan(8) ");
}
