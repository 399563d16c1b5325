// The log datafile (".cd8"): folders of second-family logs with their interval records.
#include "app/Workspace.h"
#include "datafiles/Cp1252.h"
#include "datafiles/DatafileNumbers.h"
#include "model/FileNumber.h"
#include "datafiles/DatafileRecords.h"
#include "datafiles/FileManager.h"
#include "datafiles/TextReuse.h"
#include "model/clsA8MeasurementData.h"
#include "model/clsFolder.h"

#include <QFile>
#include <cstring>
#include <limits>

using namespace DatafileRecords;

namespace {

const QLatin1String Deleted("D");

// The line before a log's interval records.
constexpr std::string_view PlaceholderLine =
    "0.0000/0.0000/0.0000/0.0000/0.0000/0.0000/0.0000/0.0000/0.0000/0.0000/0.0000/0.0000/0.0000/0.0000/0.0000/"
    "0.0000/0.0000/0.0000//////";

// Every record line holds 24 fields: at least 23 separators and a line end.
constexpr std::int64_t LeastBytesPerRecord = 25;

void SetNumber(clsA8TimeHistory& h, int position, double v)
{
    const auto axis = static_cast<std::size_t>(position % 3);
    switch (position) {
    case 0: case 1: case 2: h.AEq[axis] = v; break;
    case 3: case 4: case 5: h.Peak[axis] = v; break;
    case 6: case 7: case 8: h.VDV[axis] = v; break;
    case 9: h.VectorSum = v; break;
    case 10: h.DominantAxis = v; break;
    case 11: h.DominantAxisDirection = RoundToInteger<std::int32_t>(v); break;
    case 12: h.VDVVectorSum = v; break;
    case 13: h.VDVDominantAxis = v; break;
    case 14: h.VDVDominantAxisDirection = RoundToInteger<std::int32_t>(v); break;
    default: h.CrestFactor[axis] = v; break;
    }
}

// One interval record: 24 fields joined by "/"; missing fields stay as they are.
void ReadRecordLine(std::string_view line, clsA8TimeHistory& h, TextReuse& texts)
{
    const char* p = line.data();
    const char* const end = p + line.size();
    for (int position = 0; position < 24; ++position) {
        const char* next = p;
        if (position < 18) {
            double v = 0.0;
            next = ParseSimpleNumber(p, end, v);
            if (next == p || (next < end && *next != '/')) {
                // Not a plain number: find the field's end and read it the general way.
                next = static_cast<const char*>(std::memchr(p, '/', static_cast<std::size_t>(end - p)));
                if (!next)
                    next = end;
                v = ParseFileNumberBytes(std::string_view(p, static_cast<std::size_t>(next - p)));
            }
            SetNumber(h, position, v);
        } else {
            next = static_cast<const char*>(std::memchr(p, '/', static_cast<std::size_t>(end - p)));
            if (!next)
                next = end;
            QString text = texts.Take(position - 18, std::string_view(p, static_cast<std::size_t>(next - p)));
            if (position < 21)
                h.Overload[static_cast<std::size_t>(position - 18)] = std::move(text);
            else
                h.Underrange[static_cast<std::size_t>(position - 21)] = std::move(text);
        }
        if (next >= end)
            break;
        p = next + 1;
    }
}

void WriteRecordLine(DatafileOutput& out, const clsA8TimeHistory& h)
{
    auto value = [&out](double v) { out.Number(v, 4, '/'); };
    for (double v : h.AEq)
        value(v);
    for (double v : h.Peak)
        value(v);
    for (double v : h.VDV)
        value(v);
    value(h.VectorSum);
    value(h.DominantAxis);
    value(static_cast<double>(h.DominantAxisDirection));
    value(h.VDVVectorSum);
    value(h.VDVDominantAxis);
    value(static_cast<double>(h.VDVDominantAxisDirection));
    for (double v : h.CrestFactor)
        value(v);
    std::string& line = out.Line();
    for (const QString& t : h.Overload) {
        AppendCp1252(line, t);
        line.push_back('/');
    }
    for (std::size_t i = 0; i < 3; ++i) {
        AppendCp1252(line, h.Underrange[i]);
        if (i < 2)
            line.push_back('/');
    }
}

std::int16_t TypeFromCode(std::int32_t code)
{
    if (code == 0)
        return 1;
    if (code == 1)
        return 2;
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(code, std::numeric_limits<std::int16_t>::min(),
                                                              std::numeric_limits<std::int16_t>::max()));
}

std::int64_t CodeFromType(std::int16_t type)
{
    if (type == 1)
        return 0;
    if (type == 2)
        return 1;
    return type;
}

// Fields 1 to 9.
void ReadSettings(DatafileInput& in, clsA8MeasurementData& m)
{
    m.HeaderVersion = in.ReadInteger<std::int32_t>();
    m.Model = in.ReadInteger<std::int32_t>();
    m.SerialNumber = in.ReadInteger<std::int32_t>();
    m.Range = in.ReadInteger<std::int32_t>();
    m.Units = in.ReadInteger<std::int32_t>();
    m.Language = in.ReadInteger<std::int32_t>();
    m.EnableTimeInterval = in.ReadInteger<std::int32_t>();
    m.Interval = in.ReadInteger<std::int32_t>();
    m.iMeasurementType = TypeFromCode(in.ReadInteger<std::int32_t>());
}

// Fields 10 to 95.
void ReadResults(DatafileInput& in, clsA8MeasurementData& m)
{
    m.Sensitivity = in.ReadInteger<std::int32_t>();
    for (auto& v : m.Axis)
        v = in.ReadInteger<std::int32_t>();
    for (auto& v : m.Scaling)
        v = in.ReadNumber();
    m.EnableVectorSum = in.ReadInteger<std::int32_t>();
    m.EnableDominantAxis = in.ReadInteger<std::int32_t>();
    m.EnableExposurePoints = in.ReadInteger<std::int32_t>();
    m.EnableVDV = in.ReadInteger<std::int32_t>();
    m.EnableCrestFactor = in.ReadInteger<std::int32_t>();
    m.ActionValue = in.ReadNumber();
    m.LimitValue = in.ReadNumber();
    m.VDVActionValue = in.ReadNumber();
    m.VDVlimitValue = in.ReadNumber();
    ReadTime(in, m.StartTime);
    ReadDate(in, m.StartDate);
    ReadTime(in, m.FactoryCalTime);
    ReadDate(in, m.FactoryCalDate);
    ReadTime(in, m.UserCalTime);
    ReadDate(in, m.UserCalDate);
    m.BandPass = in.ReadInteger<std::int32_t>();
    ReadTime(in, m.EndTime);
    ReadDate(in, m.EndDate);
    m.ElapsedTime = in.ReadInteger<std::int32_t>();
    m.ExposureTime = in.ReadInteger<std::int32_t>();
    for (auto& v : m.AEq)
        v = in.ReadNumber();
    for (auto& v : m.Peak)
        v = in.ReadNumber();
    for (auto& v : m.VDV)
        v = in.ReadNumber();
    m.VectorSum = in.ReadNumber();
    m.DominantAxis = in.ReadNumber();
    m.DominantAxisDirection = in.ReadInteger<std::int32_t>();
    m.ExposurePoints = in.ReadInteger<std::int32_t>();
    m.ExposurePoints15m = in.ReadInteger<std::int32_t>();
    m.ExposurePoints1hr = in.ReadInteger<std::int32_t>();
    m.ExposurePoints30m = in.ReadInteger<std::int32_t>();
    m.ExposurePoints8hr = in.ReadInteger<std::int32_t>();
    m.VDVVectorSum = in.ReadNumber();
    m.VDVDominantAxis = in.ReadNumber();
    m.VDVDominantAxisDirection = in.ReadInteger<std::int32_t>();
    for (auto& v : m.CrestFactor)
        v = in.ReadNumber();
    for (auto& v : m.Overload)
        v = in.ReadInteger<std::int32_t>();
    for (auto& v : m.Underrange)
        v = in.ReadInteger<std::int32_t>();
    m.TransducerRemoved = in.ReadInteger<std::int32_t>();
    m.OverloadPercentage = in.ReadInteger<std::int32_t>();
    // One character each, which may be a blank or a comma: read whole lines.
    for (auto& c : m.FileName)
        c = in.ReadLine();
}

// Fields 98 to 116 and the interval records.
void ReadLabels(DatafileInput& in, clsA8MeasurementData& m, std::int64_t records)
{
    m.Instrument = in.ReadLine();
    m.ModeStr = in.ReadLine();
    m.Note = in.ReadLine();
    m.AccelerometerStr = in.ReadLine();
    m.RangeStr = in.ReadLine();
    m.VersionNumber = in.ReadInteger<std::int16_t>();
    m.HistoryLength = in.ReadInteger<std::int32_t>();
    m.Record = in.ReadLine();
    m.UserRecord = LabelFromFile(in.ReadLine(), QStringLiteral("Record"));
    m.Employee = LabelFromFile(in.ReadLine(), QStringLiteral("Employee"));
    m.Tool = LabelFromFile(in.ReadLine(), QStringLiteral("Tool"));
    m.Location = LabelFromFile(in.ReadLine(), QStringLiteral("Location"));
    m.OverX = in.ReadItem();
    m.OverY = in.ReadItem();
    m.OverZ = in.ReadItem();
    m.Metric = in.ReadInteger<std::int16_t>();
    m.Image = in.ReadLine();
    m.sHarm = static_cast<float>(in.ReadNumber());
    m.sShiftVDV = static_cast<float>(in.ReadNumber());
    if (records < 1)
        return;
    in.ReadLineBytes();  // the placeholder line
    if (records > in.Remaining() / LeastBytesPerRecord || records > std::numeric_limits<int>::max())
        throw DatafileError::PastEnd();
    m.TimeHistory.Reserve(static_cast<std::size_t>(records));
    TextReuse texts(6);
    for (std::int64_t r = 0; r < records; ++r) {
        auto h = std::make_shared<clsA8TimeHistory>();
        ReadRecordLine(in.ReadLineBytes(), *h, texts);
        m.TimeHistory.Add(std::move(h));
    }
}

void ReadGroups(DatafileInput& in, clsFolder& folder, const QString& groupBy, std::int32_t& offset)
{
    const std::int64_t groups = in.ReadCount();
    for (std::int64_t g = 0; g < groups; ++g) {
        auto group = std::make_shared<clsGroup>();
        group->Name = LabelFromFile(in.ReadLine(), groupBy);
        group->IsTrevan = true;
        group->Number = in.ReadInteger<std::int32_t>();
        group->Note = in.ReadLine();
        in.ReadItemBytes();  // the group's type code; the measurements' own codes decide
        group->iIntegration = in.ReadInteger<std::int16_t>();
        group->Units = in.ReadInteger<std::int16_t>();
        group->Delete = in.ReadItem();
        const std::int64_t measurements = in.ReadCount();
        in.ReadItemBytes();
        in.ReadItemBytes();
        bool allInExisting = true;
        for (std::int64_t i = 0; i < measurements; ++i) {
            auto m = std::make_shared<clsA8MeasurementData>();
            // The layout holds no inclusion mark. A log counts in the totals as it did when it was
            // downloaded; left empty it would silently drop out of them after reopening.
            m->Include = QStringLiteral("Y");
            ReadSettings(in, *m);
            std::shared_ptr<clsGroup> target;
            for (const auto& existing : folder.Groups)
                if (existing->Name == group->Name && existing->iMeasurementType == m->iMeasurementType) {
                    target = existing;
                    break;
                }
            if (target) {
                for (const auto& other : target->Measurements)
                    offset = std::max(offset, other->Number);
            } else {
                target = group;
                group->iMeasurementType = m->iMeasurementType;
                allInExisting = false;
            }
            ReadResults(in, *m);
            const std::int32_t number = in.ReadInteger<std::int32_t>();
            m->Number = target == group ? number : static_cast<std::int32_t>(std::clamp<std::int64_t>(
                                                       std::int64_t{number} + offset, std::numeric_limits<std::int32_t>::min(),
                                                       std::numeric_limits<std::int32_t>::max()));
            const std::int64_t records = in.ReadCount();
            ReadLabels(in, *m, records);
            target->Measurements.Add(std::move(m));
        }
        if (!(measurements >= 1 && allInExisting))
            folder.Groups.Add(std::move(group));
    }
}

void ReadFolders(Workspace& ws, const std::shared_ptr<clsFile>& file, DatafileInput& in)
{
    const Header header = ReadHeader(in);
    std::int32_t offset = 0;
    for (std::int64_t f = 0; f < header.Folders; ++f) {
        auto folder = std::make_shared<clsFolder>();
        folder->IsTrevan = true;
        folder->File = file;
        folder->Name = in.ReadLine();
        folder->InsName = in.ReadLine();
        folder->InsSerial = in.ReadLine();
        folder->GroupBy = in.ReadItem();
        in.ReadItemBytes();  // the file's saved flag when it was written
        in.ReadLineBytes();  // the file name when it was written
        in.ReadItemBytes();  // the folder's view setting; a folder read shows only the types it has
        folder->InsType = in.ReadInteger<std::int16_t>();
        ReadDate(in, *folder->xDate);
        ReadTime(in, *folder->Time);
        ReadLocations(in, *folder);
        ReadGroups(in, *folder, header.GroupBy, offset);
        // Older files end after the last group record without a snapshot count.
        if (!in.OnlyBlanksLeft())
            ReadOctaves(in, *folder, false);
        FinishFolder(ws, folder);
    }
}

void WriteMeasurement(DatafileOutput& out, const clsA8MeasurementData& m)
{
    out.Integer(m.HeaderVersion);
    out.Integer(m.Model);
    out.Integer(m.SerialNumber);
    out.Integer(m.Range);
    out.Integer(m.Units);
    out.Integer(m.Language);
    out.Integer(m.EnableTimeInterval);
    out.Integer(m.Interval);
    out.Integer(CodeFromType(m.iMeasurementType));
    out.Integer(m.Sensitivity);
    for (auto v : m.Axis)
        out.Integer(v);
    for (auto v : m.Scaling)
        out.Real(v);
    out.Integer(m.EnableVectorSum);
    out.Integer(m.EnableDominantAxis);
    out.Integer(m.EnableExposurePoints);
    out.Integer(m.EnableVDV);
    out.Integer(m.EnableCrestFactor);
    out.Real(m.ActionValue);
    out.Real(m.LimitValue);
    out.Real(m.VDVActionValue);
    out.Real(m.VDVlimitValue);
    WriteTime(out, m.StartTime);
    WriteDate(out, m.StartDate);
    WriteTime(out, m.FactoryCalTime);
    WriteDate(out, m.FactoryCalDate);
    WriteTime(out, m.UserCalTime);
    WriteDate(out, m.UserCalDate);
    out.Integer(m.BandPass);
    WriteTime(out, m.EndTime);
    WriteDate(out, m.EndDate);
    out.Integer(m.ElapsedTime);
    out.Integer(m.ExposureTime);
    for (auto v : m.AEq)
        out.Real(v);
    for (auto v : m.Peak)
        out.Real(v);
    for (auto v : m.VDV)
        out.Real(v);
    out.Real(m.VectorSum);
    out.Real(m.DominantAxis);
    out.Integer(m.DominantAxisDirection);
    out.Integer(m.ExposurePoints);
    out.Integer(m.ExposurePoints15m);
    out.Integer(m.ExposurePoints1hr);
    out.Integer(m.ExposurePoints30m);
    out.Integer(m.ExposurePoints8hr);
    out.Real(m.VDVVectorSum);
    out.Real(m.VDVDominantAxis);
    out.Integer(m.VDVDominantAxisDirection);
    for (auto v : m.CrestFactor)
        out.Real(v);
    for (auto v : m.Overload)
        out.Integer(v);
    for (auto v : m.Underrange)
        out.Integer(v);
    out.Integer(m.TransducerRemoved);
    out.Integer(m.OverloadPercentage);
    for (const auto& c : m.FileName)
        out.Text(c);
    out.Integer(m.Number);
    const int records = m.TimeHistory.Count();
    out.Integer(records);
    out.Text(m.Instrument);
    out.Text(m.ModeStr);
    out.Text(m.Note);
    out.Text(m.AccelerometerStr);
    out.Text(m.RangeStr);
    out.Integer(m.VersionNumber);
    out.Integer(m.HistoryLength);
    out.Text(m.Record);
    out.Text(LabelToFile(m.UserRecord, QStringLiteral("Record")));
    out.Text(LabelToFile(m.Employee, QStringLiteral("Employee")));
    out.Text(LabelToFile(m.Tool, QStringLiteral("Tool")));
    out.Text(LabelToFile(m.Location, QStringLiteral("Location")));
    out.Text(m.OverX);
    out.Text(m.OverY);
    out.Text(m.OverZ);
    out.Integer(m.Metric);
    out.Text(m.Image);
    out.Real(m.sHarm);
    out.Real(m.sShiftVDV);
    if (records < 1)
        return;
    out.Raw(PlaceholderLine);
    for (const auto& h : m.TimeHistory) {
        WriteRecordLine(out, *h);
        out.EndLine();
    }
}

void WriteGroup(DatafileOutput& out, const clsGroup& group, const QString& groupBy)
{
    out.Text(LabelToFile(group.Name, groupBy));
    out.Integer(group.Number);
    out.Text(group.Note);
    out.Raw(group.iMeasurementType == 2 ? "0" : "1");
    out.Integer(group.iIntegration);
    out.Integer(group.Units);
    out.Text(group.Delete);
    int count = 0;
    for (const auto& m : group.Measurements)
        if (m->Delete != Deleted && m->IsLog())
            ++count;
    out.Integer(count);
    out.Raw("");
    out.Raw("");
    for (const auto& m : group.Measurements)
        if (m->Delete != Deleted && m->IsLog())
            WriteMeasurement(out, static_cast<const clsA8MeasurementData&>(*m));
}

void WriteFolder(DatafileOutput& out, const clsFolder& folder, const clsFile& file, const QString& groupBy)
{
    out.Text(folder.Name);
    out.Text(folder.InsName);
    out.Text(folder.InsSerial);
    out.Text(folder.GroupBy);
    out.Boolean(file.DataSaved);
    out.Text(file.File_Name);
    out.Boolean(folder.bViewAllModes);
    out.Integer(folder.InsType);
    WriteDate(out, *folder.xDate);
    WriteTime(out, *folder.Time);
    WriteLocations(out, folder);
    int groups = 0;
    for (const auto& group : folder.Groups)
        if (group->Delete != Deleted)
            ++groups;
    out.Integer(groups);
    for (const auto& group : folder.Groups)
        if (group->Delete != Deleted)
            WriteGroup(out, *group, groupBy);
    WriteOctaves(out, folder);
}

}  // namespace

bool ReadLogDatafile(Workspace& ws, const std::shared_ptr<clsFile>& file, QIODevice& input)
{
    return ReadReportingFailure(ws, file, input, ReadFolders);
}

bool ReadLogDatafile(Workspace& ws, const std::shared_ptr<clsFile>& file)
{
    return ReadReportingFailure(ws, file, ReadFolders);
}

bool WriteLogDatafile(Workspace& ws, const Collection<clsFolder>& folders, const std::shared_ptr<clsFile>& file,
                      const QString& groupBy)
{
    try {
        DatafileOutput out(file->File_Name);
        WriteHeader(out, folders.Count(), groupBy);
        for (const auto& folder : folders)
            WriteFolder(out, *folder, *file, groupBy);
        out.Commit();
        file->DataSaved = true;
        return true;
    } catch (const DatafileError& error) {
        ReportDatafileError(ws, error);
    } catch (const std::bad_alloc&) {
        ReportDatafileError(ws, {7, QStringLiteral("Out of memory")});
    }
    file->DataSaved = false;
    return false;
}
