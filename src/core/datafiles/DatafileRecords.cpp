#include "datafiles/DatafileRecords.h"

#include "app/Workspace.h"
#include "datafiles/DatafileNumbers.h"
#include "model/FileNumber.h"
#include "model/Grouping.h"
#include "model/Timestamp.h"
#include "model/clsFolder.h"

#include <cmath>

namespace DatafileRecords {

Header ReadHeader(DatafileInput& in)
{
    const QString item = in.ReadItem();
    Header header;
    const qsizetype slash = item.indexOf(QLatin1Char('/'));
    const QString count = slash < 0 ? item : item.left(slash);
    header.GroupBy = slash < 0 ? QStringLiteral("Employee") : item.mid(slash + 1);
    const QByteArray countBytes = count.toLatin1();
    const std::string_view countView(countBytes.constData(), static_cast<std::size_t>(countBytes.size()));
    if (!IsNumberText(countView))
        throw DatafileError::TypeMismatch();
    header.Folders = RoundToInteger<std::int64_t>(ParseFileNumberBytes(countView));
    if (header.Folders < 0)
        throw DatafileError::TypeMismatch();
    return header;
}

void WriteHeader(DatafileOutput& out, int folders, const QString& groupBy)
{
    out.Text(QString::number(folders) + QLatin1Char('/') + groupBy);
}

void WriteDate(DatafileOutput& out, const clsDate& date)
{
    out.Integer(date.Day);
    out.Integer(date.Month);
    out.Integer(date.Year);
}

void WriteTime(DatafileOutput& out, const clsTime& time)
{
    out.Integer(time.Hour);
    out.Integer(time.Minute);
}

void ReadLocations(DatafileInput& in, clsFolder& folder)
{
    const std::int64_t locations = in.ReadCount();
    for (std::int64_t i = 0; i < locations; ++i) {
        auto location = std::make_shared<clsLocation>();
        location->Name = in.ReadLine();
        location->Number = in.ReadInteger<std::int16_t>();
        location->Note = in.ReadLine();
        const std::int64_t readings = in.ReadCount();
        in.ReadItemBytes();  // "NA"
        for (std::int64_t j = 0; j < readings; ++j) {
            auto data = std::make_shared<clsLocationData>();
            ReadTime(in, data->SampleTime);
            ReadDate(in, data->SampleDate);
            data->Value = static_cast<float>(in.ReadNumber());
            data->Detector = in.ReadLine();
            data->Filter = in.ReadLine();
            data->xType = in.ReadLine();
            data->Overload = in.ReadLine();
            data->ValueType = in.ReadLine();
            data->Include = in.ReadItem();
            in.ReadItemBytes();  // "NA"
            in.ReadItemBytes();  // "NA"
            data->Number = static_cast<std::int16_t>(j + 1);
            location->LocationDatas.Add(std::move(data));
        }
        folder.Locations->Add(std::move(location));
    }
}

void WriteLocations(DatafileOutput& out, const clsFolder& folder)
{
    const QLatin1String deleted("D");
    int count = 0;
    for (const auto& location : *folder.Locations)
        if (location->Delete != deleted)
            ++count;
    out.Integer(count);
    for (const auto& location : *folder.Locations) {
        if (location->Delete == deleted)
            continue;
        out.Text(location->Name);
        out.Integer(location->Number);
        out.Text(location->Note);
        int readings = 0;
        for (const auto& data : location->LocationDatas)
            if (data->Delete != deleted)
                ++readings;
        out.Integer(readings);
        out.Raw("NA");
        for (const auto& data : location->LocationDatas) {
            if (data->Delete == deleted)
                continue;
            WriteTime(out, data->SampleTime);
            WriteDate(out, data->SampleDate);
            out.Real(data->Value);
            out.Text(data->Detector);
            out.Text(data->Filter);
            out.Text(data->xType);
            out.Text(data->Overload);
            out.Text(data->ValueType);
            out.Text(data->Include);
            out.Raw("NA");
            out.Raw("NA");
        }
    }
}

namespace {

QString NumberName(std::string_view line)
{
    const double value = ParseFileNumberBytes(line);
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    return FormatFileNumber(value, -1);
}

}  // namespace

void ReadOctaves(DatafileInput& in, clsFolder& folder, bool numericNames)
{
    const std::int64_t snapshots = in.ReadCount();
    for (std::int64_t i = 0; i < snapshots; ++i) {
        auto octave = std::make_shared<clsOctave>();
        if (numericNames)
            octave->Name = NumberName(in.ReadLineBytes());
        else
            octave->Name = in.ReadLine();
        ReadDate(in, octave->xDate);
        ReadTime(in, octave->Time);
        for (float* band : {&octave->Oct16, &octave->Oct31, &octave->Oct63, &octave->Oct125, &octave->Oct250,
                            &octave->Oct500, &octave->Oct1k, &octave->Oct2k, &octave->Oct4k, &octave->Oct8k})
            *band = static_cast<float>(in.ReadNumber());
        octave->xType = in.ReadLine();
        octave->Filter = in.ReadLine();
        octave->Range = in.ReadLine();
        octave->Note = in.ReadLine();
        folder.Octaves->Add(std::move(octave));
    }
}

void WriteOctaves(DatafileOutput& out, const clsFolder& folder)
{
    const QLatin1String deleted("D");
    int count = 0;
    for (const auto& octave : *folder.Octaves)
        if (octave->Delete != deleted)
            ++count;
    out.Integer(count);
    for (const auto& octave : *folder.Octaves) {
        if (octave->Delete == deleted)
            continue;
        out.Text(octave->Name);
        WriteDate(out, octave->xDate);
        WriteTime(out, octave->Time);
        for (float band : {octave->Oct16, octave->Oct31, octave->Oct63, octave->Oct125, octave->Oct250,
                           octave->Oct500, octave->Oct1k, octave->Oct2k, octave->Oct4k, octave->Oct8k})
            out.Real(band);
        out.Text(octave->xType);
        out.Text(octave->Filter);
        out.Text(octave->Range);
        out.Text(octave->Note);
    }
}

void FinishFolder(Workspace& ws, const std::shared_ptr<clsFolder>& folder, bool measurementsSorted)
{
    if (!measurementsSorted)
        for (const auto& group : folder->Groups)
            SortMeasurements(group->Measurements);
    folder->iTreeID = static_cast<std::int16_t>(ws.TakeNextTreeId());
    folder->bViewAllModes = false;
    folder->File->DataSaved = true;
    ws.RequestTree(folder, false);
    ws.OpenFolders.Add(folder);
    ws.CurrentFolder = folder;
    ws.CurrentFolderIndex = ws.OpenFolders.Count();
}

QString LabelToFile(const QString& value, const QString& defaultName)
{
    return value == defaultName ? QString() : value;
}

QString LabelFromFile(const QString& value, const QString& defaultName)
{
    return value.isEmpty() ? defaultName : value;
}

QString NewFileId(Workspace& ws)
{
    const QString stamp = TimestampText(ws.Now());
    // Two files opened within one second must not count as one file, or saving one would write the other's
    // folders into it.
    auto taken = [&ws](const QString& id) {
        for (const auto& folder : ws.OpenFolders)
            if (folder->File && folder->File->FileId == id)
                return true;
        return false;
    };
    QString id = stamp;
    for (int n = 2; taken(id); ++n)
        id = stamp + QStringLiteral(" #") + QString::number(n);
    return id;
}

}  // namespace DatafileRecords

#include <QFile>
#include <QFileInfo>

namespace DatafileRecords {

bool OpenForReading(QFile& file)
{
    if (QFileInfo(file.fileName()).isDir())
        return false;
    return file.open(QIODevice::ReadOnly);
}

DatafileError OpenFailure(const QFile& file)
{
    const QFileInfo info(file.fileName());
    if (file.fileName().isEmpty())
        return DatafileError::BadFileName();
    if (!info.exists())
        return DatafileError::FileNotFound();
    if (info.isDir())
        return DatafileError::AccessError();
    return DatafileError::PermissionDenied();
}

bool ReadReportingFailure(Workspace& ws, const std::shared_ptr<clsFile>& file, QIODevice& input, const FolderReader& read)
{
    try {
        DatafileInput in(input);
        read(ws, file, in);
        return true;
    } catch (const DatafileError& error) {
        ReportDatafileError(ws, error);
    } catch (const std::bad_alloc&) {
        ReportDatafileError(ws, {7, QStringLiteral("Out of memory")});
    }
    return false;
}

bool ReadReportingFailure(Workspace& ws, const std::shared_ptr<clsFile>& file, const FolderReader& read)
{
    QFile input(file->File_Name);
    if (!OpenForReading(input)) {
        ReportDatafileError(ws, OpenFailure(input));
        return false;
    }
    return ReadReportingFailure(ws, file, input, read);
}

}  // namespace DatafileRecords
