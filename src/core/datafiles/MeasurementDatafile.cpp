// The measurement datafile (".cd5") and the legacy location datafile (".cd3"): the same layout, the legacy
// kind without the extended measurement fields.
#include "core/app/Workspace.h"
#include "core/datafiles/DatafileNumbers.h"
#include "core/model/FileNumber.h"
#include "core/folders/Grouping.h"
#include "core/datafiles/DatafileProbe.h"
#include "core/datafiles/DatafileRecords.h"
#include "core/datafiles/FileManager.h"
#include "core/datafiles/IntervalLines.h"
#include "core/datafiles/RecordArena.h"
#include "core/datafiles/TextReuse.h"
#include "core/datafiles/WorkerPool.h"
#include "core/model/clsFolder.h"
#include "core/model/clsMeasurementData.h"

#include <QFile>
#include <algorithm>
#include <atomic>
#include <deque>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

using namespace DatafileRecords;
using namespace DatafileProbe;

namespace {

const QLatin1String Deleted("D");

// From this size on, the measurement records are made in an arena, its memory provided by a second thread.
constexpr std::int64_t LargeFileBytes = 1 << 20;

// Group type codes: the file knows hand-arm, whole-body, single and custom.
std::int16_t TypeFromCode(std::string_view code)
{
    if (code == "2" || code == "3")
        return 2;
    if (code == "4")
        return 3;
    if (code == "5")
        return 4;
    return 1;
}

const char* CodeFromType(std::int16_t type)
{
    switch (type) {
    case 2:
        return "2";
    case 3:
        return "4";
    case 4:
        return "5";
    default:
        return "1";
    }
}

// The value's digits, at least two (a leading zero added), after a "-" when negative.
void AppendTwoDigits(std::string& out, std::int64_t value)
{
    if (value < 0)
        out.push_back('-');
    const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    if (magnitude < 10)
        out.push_back('0');
    AppendFileInteger(out, static_cast<std::int64_t>(magnitude));
}

// The value of a two-digit part of the period; the general reading for anything but two plain digits.
template <typename T>
T PeriodPart(std::string_view part)
{
    const auto tens = static_cast<unsigned char>(part[0] - '0');
    const auto units = static_cast<unsigned char>(part[1] - '0');
    if (tens < 10 && units < 10)
        return static_cast<T>(tens * 10 + units);
    return RoundToInteger<T>(ParseFileNumberBytes(part));
}

void ReadPeriod(std::string_view item, clsTime& period)
{
    if (item.size() != 6)
        return;
    period.Hour = PeriodPart<std::int32_t>(item.substr(0, 2));
    period.Minute = PeriodPart<std::int16_t>(item.substr(2, 2));
    period.Second = PeriodPart<std::int16_t>(item.substr(4, 2));
}

void ReadDoseValues(std::string_view item, clsMeasurementData& m)
{
    // The first three of the "/"-separated parts.
    std::string_view parts[3];
    std::size_t found = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= item.size() && found < 3; ++i)
        if (i == item.size() || item[i] == '/') {
            parts[found++] = item.substr(start, i - start);
            start = i + 1;
        }
    if (found < 3)
        return;
    // Older files wrote a text here: the values stay 0. A plain number, as this program writes, needs no closer
    // look.
    double first = 0.0;
    const char* firstEnd = parts[0].data() + parts[0].size();
    const bool plain = !parts[0].empty() && ParseSimpleNumber(parts[0].data(), firstEnd, first) == firstEnd;
    if (!plain && !IsNumberText(parts[0]))
        return;
    m.ValueX175 = ParseFileNumberBytes(parts[0]);
    m.ValueY175 = ParseFileNumberBytes(parts[1]);
    m.ValueZ175 = ParseFileNumberBytes(parts[2]);
}

// A label whose default is stored as an empty line.
void TakeLabel(QString& field, QString&& text, QString defaultName)
{
    field = text.isEmpty() ? std::move(defaultName) : std::move(text);
}

// Fields whose texts repeat from measurement to measurement.
enum TextSlot { SlotInclude, SlotOverX, SlotOverY, SlotOverZ, SlotSerial, SlotCalibration, SlotRecord, SlotUserRecord,
                SlotEmployee, SlotTool, SlotLocation, SlotVersion, SlotInstrument, SlotImage, SlotMode, SlotNote, SlotCount };

// asWritten, when given, is set to whether the record closes as this program writes it (its four last items
// "TBA"); the reading itself is the same.
std::shared_ptr<clsMeasurementData> ReadMeasurement(DatafileInput& in, bool oldStyle, std::int16_t type, TextReuse& t,
                                                    RecordArena* arena, bool* asWritten = nullptr)
{
    auto m = arena ? arena->Make<clsMeasurementData>() : std::make_shared<clsMeasurementData>();
    m->Include = t.Take(SlotInclude, in.ReadItemBytes());
    in.ReadItemBytes();  // the stored number; measurements are numbered in file order
    ReadTime(in, m->StartTime);
    ReadDate(in, m->StartDate);
    m->ValueX = in.ReadNumber();
    m->OverX = t.Take(SlotOverX, in.ReadItemBytes());
    m->ValueY = in.ReadNumber();
    m->OverY = t.Take(SlotOverY, in.ReadItemBytes());
    m->ValueZ = in.ReadNumber();
    m->OverZ = t.Take(SlotOverZ, in.ReadItemBytes());
    ReadTime(in, m->ExpTime);
    ReadPeriod(in.ReadItemBytes(), m->MeasurePeriod);
    m->HistoryLength = in.ReadInteger<std::int32_t>();
    ReadDoseValues(in.ReadItemBytes(), *m);
    m->Note = t.Take(SlotNote, in.ReadLineBytes());
    m->Units = 2;
    m->Metric = 0;
    m->iMeasurementType = type;
    if (oldStyle)
        return m;

    // Free texts are read as whole lines, so a comma inside one cannot split it.
    m->SerialNumber = t.Take(SlotSerial, in.ReadLineBytes());
    m->CalibrationDue = t.Take(SlotCalibration, in.ReadLineBytes());
    m->Record = t.Take(SlotRecord, in.ReadLineBytes());
    TakeLabel(m->UserRecord, t.Take(SlotUserRecord, in.ReadLineBytes()), QStringLiteral("Record"));
    TakeLabel(m->Employee, t.Take(SlotEmployee, in.ReadLineBytes()), QStringLiteral("Employee"));
    TakeLabel(m->Tool, t.Take(SlotTool, in.ReadLineBytes()), QStringLiteral("Tool"));
    TakeLabel(m->Location, t.Take(SlotLocation, in.ReadLineBytes()), QStringLiteral("Location"));
    m->Range = in.ReadInteger<std::int16_t>();
    m->Units = in.ReadInteger<std::int32_t>();
    m->Metric = in.ReadInteger<std::int16_t>();
    for (auto& v : m->Filter)
        v = in.ReadInteger<std::int16_t>();
    for (auto& v : m->Weighting)
        v = in.ReadInteger<std::int16_t>();
    m->Accelerometer = in.ReadInteger<std::int16_t>();
    m->StartTime.Second = in.ReadInteger<std::int16_t>();
    m->StartTime.Hundredths = in.ReadInteger<std::int16_t>();
    ReadTime(in, m->EndTime);
    m->EndTime.Second = in.ReadInteger<std::int16_t>();
    m->EndTime.Hundredths = in.ReadInteger<std::int16_t>();
    ReadDate(in, m->EndDate);
    m->HistoryIntervalEnabled = in.ReadInteger<std::int16_t>();
    m->HistoryInterval = in.ReadInteger<std::int16_t>();
    m->HistoryTruncated = in.ReadInteger<std::int16_t>();
    for (auto& v : m->Pmax)
        v = in.ReadNumber();
    for (auto& v : m->AEQAverage)
        v = in.ReadNumber();
    for (auto& v : m->Amax)
        v = in.ReadNumber();
    ReadIntervalLines(in, *m);
    m->VersionNumber = t.Take(SlotVersion, in.ReadLineBytes());
    m->Instrument = t.Take(SlotInstrument, in.ReadLineBytes());
    m->EnableVDV = in.ReadInteger<std::int16_t>();
    m->Image = t.Take(SlotImage, in.ReadLineBytes());
    if (m->Image == QLatin1String("TBA"))
        m->Image.clear();
    m->CrestFactor = in.ReadNumber();
    m->Mode = t.Take(SlotMode, in.ReadLineBytes());
    if (asWritten) {
        bool closed = true;
        for (int i = 0; i < 4; ++i) {
            const bool tba = in.ReadItemBytes() == "TBA";
            closed = closed && tba;
        }
        *asWritten = closed;
        return m;
    }
    for (int i = 0; i < 4; ++i)
        in.SkipItem("TBA");
    return m;
}

// Where a count of records ends, the records that follow are looked at in their written form, to tell a count
// that disagrees with them from a record that is merely read leniently.
//
// The written form, stricter than the reading: a measurement begins with its inclusion mark "Y" or "N" and the
// whole numbers of its number, start time and date, its values are numbers, its period six characters, and
// (measurement datafiles) it closes with four "TBA"; a group header has a number, a count and a type code of
// 1 to 5, and a measurement in that form after it unless it is empty; the end of a folder is its snapshot count
// and snapshots, then the end of the file or a folder header in that form. A measurement never has the form of
// a group header or of a folder's end, nor those the form of a measurement.
//
// (How the looks are made: DatafileProbe.h.)

bool IncludeMark(std::string_view item) { return item == "Y" || item == "N"; }

bool MeasurementInForm(Probe& p, bool oldStyle)
{
    // The beginning, on a copy: inclusion mark, number, start time and date, values, exposure time, period,
    // history length.
    {
        DatafileInput head(p.In.Peek(std::numeric_limits<std::size_t>::max()));
        if (!IncludeMark(head.ReadItemBytes()))
            return false;
        auto number = [&] { return IsNumberText(head.ReadItemBytes()); };
        for (int i = 0; i < 6; ++i)
            if (!number())
                return false;
        for (int axis = 0; axis < 3; ++axis) {
            if (!number())
                return false;
            head.ReadItemBytes();
        }
        if (!number() || !number() || head.ReadItemBytes().size() != 6 || !number())
            return false;
    }
    TextReuse texts(SlotCount);
    bool closed = true;
    ReadMeasurement(p.In, oldStyle, 1, texts, nullptr, oldStyle ? nullptr : &closed);
    return closed;
}

bool FolderEndInForm(Probe& p, int depth, bool oldStyle);

bool GroupInForm(Probe& p, int depth, bool oldStyle)
{
    p.In.ReadLineBytes();  // name
    if (!p.Number())
        return false;
    p.In.ReadLineBytes();  // note
    const auto count = p.Count();
    const std::string_view code = p.In.ReadItemBytes();
    if (!count || code.size() != 1 || code[0] < '1' || code[0] > '5')
        return false;
    if (*count > 0)
        return MeasurementInForm(p, oldStyle);
    if (depth == 0)
        return false;
    // An empty group: what follows it is in form.
    Probe group = p.Copy();
    try {
        if (GroupInForm(group, depth - 1, oldStyle))
            return true;
    } catch (const DatafileError&) {
        if (!p.Whole)
            throw;
    }
    return FolderEndInForm(p, depth - 1, oldStyle);
}

// From the group count on: the count, and the first group or (none) the folder's end.
bool GroupsInForm(Probe& p, int depth, bool oldStyle)
{
    const auto groups = p.Count();
    if (!groups)
        return false;
    if (*groups > 0)
        return GroupInForm(p, depth, oldStyle);
    return depth > 0 && FolderEndInForm(p, depth - 1, oldStyle);
}

bool FolderInForm(Probe& p, int depth, bool oldStyle)
{
    p.Lines(3);  // name, instrument name and serial number
    if (!p.Numbers(1 + 3 + 2))  // instrument type, date, time
        return false;
    return LocationsInForm(p) && GroupsInForm(p, depth, oldStyle);
}

bool FolderEndInForm(Probe& p, int depth, bool oldStyle)
{
    if (!SnapshotsInForm(p))
        return false;
    if (p.AtEnd())
        return true;
    return depth > 0 && FolderInForm(p, depth - 1, oldStyle);
}

bool MeasurementNext(DatafileInput& in, bool oldStyle)
{
    return LookAhead(in, [oldStyle](Probe& p) { return MeasurementInForm(p, oldStyle); });
}

bool GroupNext(DatafileInput& in, bool oldStyle)
{
    return LookAhead(in, [oldStyle](Probe& p) { return GroupInForm(p, MostProbeDepth, oldStyle); });
}

bool FolderEndNext(DatafileInput& in, bool oldStyle)
{
    return LookAhead(in, [oldStyle](Probe& p) { return FolderEndInForm(p, MostProbeDepth, oldStyle); });
}

// The looks the shared records (locations, snapshots) check their counts with.
FollowingRecords Following(bool oldStyle)
{
    return {[oldStyle](DatafileInput& in) {
                return LookAhead(in, [oldStyle](Probe& p) { return GroupsInForm(p, MostProbeDepth, oldStyle); });
            },
            [oldStyle](DatafileInput& in) {
                return LookAhead(in, [oldStyle](Probe& p) { return p.AtEnd() || FolderInForm(p, MostProbeDepth, oldStyle); });
            }};
}

// Whether the next item is an inclusion mark; at once for the usual "Y" or "N" alone on its line.
bool IncludeMarkNext(DatafileInput& in)
{
    const std::string_view head = in.Peek(2);
    if (head.size() == 2 && (head[0] == 'Y' || head[0] == 'N') && (head[1] == '\r' || head[1] == '\n'))
        return true;
    return LookAhead(in, [](Probe& p) { return IncludeMark(p.In.ReadItemBytes()); });
}

// Whether the next item is a count, as a folder's snapshot count is.
bool CountNext(DatafileInput& in)
{
    return LookAhead(in, [](Probe& p) { return p.Count().has_value(); });
}

// Reading a large group on more than one core.
//
// The group's measurements are handed to other cores in runs of whole lines. Where a run ends is predicted:
// every measurement written by this program takes as many lines as the group's first one. A run is read
// exactly as the reading in order would read it, and it counts only when its last measurement ends at the
// run's end. Reading is fixed by the bytes read, so runs that each end where the next one begins give the very
// measurements the reading in order gives. From the first run that does not, the bytes go back to the input,
// and the rest of the group is read in order, with every tolerance and every error of the reading in order.

// The least and the most bytes of a run (a run takes whole measurements, at least one); within these, a
// sixty-fourth of what is left of the file, so a small file is spread over the cores too.
constexpr std::size_t LeastRunBytes = 1024;
constexpr std::size_t MostRunBytes = 128 * 1024;
constexpr std::int64_t MostRunMeasurements = 1024;
// The group's first measurement is looked for within these bytes.
constexpr std::size_t FirstMeasurementBytes = 256 * 1024;

// What a core reading runs keeps from one run to the next: its repeated texts and its records' memory.
struct RunTools {
    TextReuse Texts{SlotCount};
    RecordArena Arena{false};
};

// The tools of each core, handed to whichever run that core takes next, so a core keeps its own texts and
// memory in its cache.
class RunToolShelf {
public:
    std::unique_ptr<RunTools> Take()
    {
        const auto self = std::this_thread::get_id();
        {
            std::lock_guard lock(mutex_);
            for (auto& [user, tools] : free_)
                if (user == self && tools)
                    return std::move(tools);
        }
        return std::make_unique<RunTools>();
    }
    void Give(std::unique_ptr<RunTools> tools)
    {
        const auto self = std::this_thread::get_id();
        std::lock_guard lock(mutex_);
        for (auto& [user, kept] : free_)
            if (user == self && !kept) {
                kept = std::move(tools);
                return;
            }
        free_.emplace_back(self, std::move(tools));
    }

private:
    std::mutex mutex_;
    std::vector<std::pair<std::thread::id, std::unique_ptr<RunTools>>> free_;
};

struct Run {
    enum State { Waiting, Read, NotAsPredicted };
    std::string Bytes;
    std::int64_t First = 0;  // the number of the run's first measurement in its group, less one
    std::int64_t Count = 0;  // measurements predicted in the bytes
    std::int16_t LastMetric = 0;
    std::vector<std::shared_ptr<clsMeasurementData>> Records;
    std::vector<qint64> Starts;
    std::atomic<int> Done{Waiting};
};

// The runs of one file: the pool is declared last, so its threads are gone before the tools they use.
struct RunReading {
    explicit RunReading(int otherCores) : Pool(otherCores, 4) {}
    // A run whose records were taken, with the memory of its lists kept for the next.
    std::shared_ptr<Run> NewRun()
    {
        if (Spare.empty())
            return std::make_shared<Run>();
        auto run = std::move(Spare.back());
        Spare.pop_back();
        run->Bytes.clear();
        run->Count = 0;
        run->Records.clear();
        run->Starts.clear();
        run->Done.store(Run::Waiting, std::memory_order_relaxed);
        return run;
    }
    std::vector<std::shared_ptr<Run>> Spare;
    RunToolShelf Tools;
    WorkerPool Pool;
};

void ReadRun(Run& run, bool oldStyle, std::int16_t type, RunToolShelf& shelf)
{
    auto tools = shelf.Take();
    bool asPredicted = false;
    try {
        DatafileInput in(run.Bytes);
        StartKeys keys;
        run.Records.reserve(static_cast<std::size_t>(run.Count));
        run.Starts.reserve(static_cast<std::size_t>(run.Count));
        for (std::int64_t i = 0; i < run.Count; ++i) {
            auto m = ReadMeasurement(in, oldStyle, type, tools->Texts, &tools->Arena);
            // The reading in order looks closer at a record without an inclusion mark: it may be no measurement.
            if (m->Include != QLatin1String("Y") && m->Include != QLatin1String("N"))
                throw DatafileError::TypeMismatch();
            m->Number = static_cast<std::int32_t>(run.First + i + 1);
            run.LastMetric = m->Metric;
            run.Starts.push_back(keys.Key(m->StartDate, m->StartTime));
            run.Records.push_back(std::move(m));
        }
        asPredicted = in.AtEnd();
    } catch (const DatafileError&) {
        // Read where the measurement does not begin, or truly faulty: the reading in order will tell.
    }
    if (!asPredicted) {
        run.Records.clear();
        run.Starts.clear();
    }
    shelf.Give(std::move(tools));
    run.Done.store(asPredicted ? Run::Read : Run::NotAsPredicted, std::memory_order_release);
}

// The number of lines of the group's first measurement, read on its own; 0 when it cannot be read so.
std::size_t FirstMeasurementLines(DatafileInput& in, bool oldStyle, std::int16_t type)
{
    const std::string_view head = in.Peek(FirstMeasurementBytes);
    DatafileInput first(head);
    TextReuse texts(SlotCount);
    try {
        ReadMeasurement(first, oldStyle, type, texts, nullptr);
    } catch (const DatafileError&) {
        return 0;
    }
    // A measurement that reaches the end of the bytes may go on beyond them.
    const auto used = static_cast<std::size_t>(static_cast<std::int64_t>(head.size()) - first.Remaining());
    if (used >= head.size())
        return 0;
    std::size_t lines = 0;
    for (std::size_t i = 0; i < used; ++i)
        if (head[i] == '\n' || (head[i] == '\r' && head[i + 1] != '\n'))
            ++lines;
    return lines;
}

// Reads the group's measurements in runs, as far as the runs hold; returns how many it read. Their records go
// to the group in file order, their start keys to `starts`.
std::int64_t ReadInRuns(DatafileInput& in, std::int64_t measurements, bool oldStyle, std::int16_t type,
                        RunReading& reading, clsGroup& group, std::vector<qint64>& starts)
{
    const std::size_t lines = FirstMeasurementLines(in, oldStyle, type);
    if (lines == 0)
        return 0;
    const std::size_t runBytes = std::clamp(static_cast<std::size_t>(in.Remaining() / 64), LeastRunBytes, MostRunBytes);
    std::deque<std::shared_ptr<Run>> pending;
    std::int64_t handedOut = 0;
    std::int64_t read = 0;
    bool held = true;  // every run finished so far ended as predicted
    // Takes the finished runs at the front, in file order.
    auto collect = [&] {
        while (held && !pending.empty()) {
            Run& run = *pending.front();
            const int done = run.Done.load(std::memory_order_acquire);
            if (done == Run::Waiting)
                return;
            if (done == Run::NotAsPredicted) {
                held = false;
                return;
            }
            // The records are not touched here: they are still in the other core's cache.
            for (auto& m : run.Records)
                group.Measurements.Add(std::move(m));
            group.iIntegration = run.LastMetric;
            read += run.Count;
            starts.insert(starts.end(), run.Starts.begin(), run.Starts.end());
            reading.Spare.push_back(std::move(pending.front()));
            pending.pop_front();
        }
    };
    bool linesLeft = true;
    while (held && linesLeft && handedOut < measurements) {
        auto run = reading.NewRun();
        run->First = handedOut;
        run->Bytes.reserve(runBytes + 1024);
        while (run->Count < MostRunMeasurements && handedOut + run->Count < measurements && run->Bytes.size() < runBytes) {
            if (!in.TakeLines(lines, run->Bytes)) {
                linesLeft = false;
                break;
            }
            ++run->Count;
        }
        if (run->Count == 0)
            break;
        handedOut += run->Count;
        // The lists are made here, so the reading cores take memory only for the records and their texts.
        run->Records.reserve(static_cast<std::size_t>(run->Count));
        run->Starts.reserve(static_cast<std::size_t>(run->Count));
        pending.push_back(run);
        reading.Pool.Run([run, oldStyle, type, &shelf = reading.Tools] { ReadRun(*run, oldStyle, type, shelf); });
        collect();
    }
    reading.Pool.Wait();
    collect();
    // From the first run that did not end as predicted on, the bytes are read again, in order.
    std::string rest;
    for (const auto& run : pending)
        rest += run->Bytes;
    in.PutBack(rest);
    return read;
}

std::shared_ptr<clsGroup> ReadGroup(DatafileInput& in, const QString& groupBy, bool oldStyle, TextReuse& texts,
                                    RecordArena* arena, RunReading* runs)
{
    auto group = std::make_shared<clsGroup>();
    group->Name = LabelFromFile(in.ReadLine(), groupBy);
    group->Number = in.ReadInteger<std::int32_t>();
    group->Note = in.ReadLine();
    const std::int64_t countAt = in.Offset();
    const std::int64_t measurements = in.ReadCount();
    const std::int16_t type = TypeFromCode(in.ReadItemBytes());
    group->iMeasurementType = type;
    group->IsTrevan = false;
    // The start keys are taken while each measurement is at hand, for sorting the group once it is read.
    std::vector<qint64> starts;
    const std::int64_t inRuns = runs && measurements > 1 ? ReadInRuns(in, measurements, oldStyle, type, *runs, *group, starts) : 0;
    StartKeys keys;
    for (std::int64_t i = inRuns; i < measurements; ++i) {
        ExpectRecord(in, countAt, QT_TRANSLATE_NOOP("DatafileError", "measurement count"), measurements, i);
        // Counted too many: where this measurement should begin, the next group or the folder's end is.
        if (!IncludeMarkNext(in) && (GroupNext(in, oldStyle) || FolderEndNext(in, oldStyle)))
            throw DatafileError::CountMismatch(countAt, QT_TRANSLATE_NOOP("DatafileError", "measurement count"),
                                               measurements, QString::number(i));
        auto m = ReadMeasurement(in, oldStyle, type, texts, arena);
        m->Number = static_cast<std::int32_t>(i + 1);
        group->iIntegration = m->Metric;
        starts.push_back(keys.Key(m->StartDate, m->StartTime));
        group->Measurements.Add(std::move(m));
    }
    // Counted too few: another measurement follows.
    if (MeasurementNext(in, oldStyle)) {
        std::int64_t found = measurements;
        do {
            ReadMeasurement(in, oldStyle, type, texts, nullptr);
            ++found;
        } while (MeasurementNext(in, oldStyle));
        throw DatafileError::CountMismatch(countAt, QT_TRANSLATE_NOOP("DatafileError", "measurement count"),
                                           measurements, QString::number(found));
    }
    SortMeasurements(group->Measurements, starts);
    return group;
}

void ReadFolders(const std::shared_ptr<clsFile>& file, DatafileInput& in, int otherCores,
                 std::vector<std::shared_ptr<clsFolder>>& read)
{
    const Header header = ReadHeader(in);
    TextReuse texts(SlotCount);
    // A large file's measurements share blocks of memory, and are read on the other cores as well.
    const bool large = in.Remaining() >= LargeFileBytes;
    if (otherCores < 0)
        otherCores = large ? WorkerPool::OtherCores(1) : 0;
    std::optional<RunReading> runs;
    if (otherCores > 0)
        runs.emplace(otherCores);
    RecordArena blocks(large && !runs);
    RecordArena* const arena = large ? &blocks : nullptr;
    // Reads one folder record; the folders after the counted ones are read only to count them.
    auto readFolder = [&]() {
        auto folder = std::make_shared<clsFolder>();
        folder->IsTrevan = false;
        folder->File = file;
        folder->GroupBy = header.GroupBy;
        folder->Name = in.ReadLine();
        folder->InsName = in.ReadLine();
        folder->InsSerial = in.ReadLine();
        folder->InsType = in.ReadInteger<std::int16_t>();
        ReadDate(in, *folder->xDate);
        ReadTime(in, *folder->Time);
        const bool oldStyle = file->IsOldStyle;
        ReadLocations(in, *folder, Following(oldStyle));
        const std::int64_t groupsAt = in.Offset();
        const std::int64_t groups = in.ReadCount();
        for (std::int64_t g = 0; g < groups; ++g) {
            ExpectRecord(in, groupsAt, QT_TRANSLATE_NOOP("DatafileError", "group count"), groups, g);
            // Counted too many: the folder's end stands where this group should begin.
            if (CountNext(in) && !GroupNext(in, oldStyle) && FolderEndNext(in, oldStyle))
                throw DatafileError::CountMismatch(groupsAt, QT_TRANSLATE_NOOP("DatafileError", "group count"), groups,
                                                   QString::number(g));
            folder->Groups.Add(ReadGroup(in, header.GroupBy, oldStyle, texts, arena, runs ? &*runs : nullptr));
        }
        // Counted too few: another group stands where the folder's end should.
        if (GroupNext(in, oldStyle) && !FolderEndNext(in, oldStyle)) {
            std::int64_t found = groups;
            QString more;
            try {
                do {
                    ReadGroup(in, header.GroupBy, oldStyle, texts, nullptr, nullptr);
                    ++found;
                } while (GroupNext(in, oldStyle) && !FolderEndNext(in, oldStyle));
                more = QString::number(found);
            } catch (const DatafileError&) {
                more = DatafileError::MoreRecordsAfter(found);
            }
            throw DatafileError::CountMismatch(groupsAt, QT_TRANSLATE_NOOP("DatafileError", "group count"), groups,
                                               more);
        }
        ReadOctaves(in, *folder, true, Following(oldStyle));
        return folder;
    };
    for (std::int64_t f = 0; f < header.Folders; ++f) {
        ExpectRecord(in, 0, QT_TRANSLATE_NOOP("DatafileError", "folder count"), header.Folders, f);
        read.push_back(readFolder());
    }
    if (!in.OnlyBlanksLeft())
        throw FolderCountMismatch(in, header.Folders, readFolder);
}

// ReadFolders on up to otherCores further cores (-1: as the file's size asks).
FolderReader FolderReaderOn(int otherCores)
{
    return [otherCores](Workspace&, const std::shared_ptr<clsFile>& file, DatafileInput& in,
                        std::vector<std::shared_ptr<clsFolder>>& read) { ReadFolders(file, in, otherCores, read); };
}

void WriteMeasurement(DatafileOutput& out, const clsMeasurementData& m, bool oldStyle)
{
    out.Text(m.Include);
    out.Integer(m.Number);
    WriteTime(out, m.StartTime);
    WriteDate(out, m.StartDate);
    out.Real(m.ValueX);
    out.Text(m.OverX);
    out.Real(m.ValueY);
    out.Text(m.OverY);
    out.Real(m.ValueZ);
    out.Text(m.OverZ);
    WriteTime(out, m.ExpTime);
    std::string& period = out.Line();
    AppendTwoDigits(period, m.MeasurePeriod.Hour);
    AppendTwoDigits(period, m.MeasurePeriod.Minute);
    AppendTwoDigits(period, m.MeasurePeriod.Second);
    out.EndLine();
    out.Printed(m.HistoryLength);
    out.Number(m.ValueX175, -1, '/');
    out.Number(m.ValueY175, -1, '/');
    out.Number(m.ValueZ175, -1);
    out.EndLine();
    out.Text(m.Note);
    if (oldStyle)
        return;

    out.Text(m.SerialNumber);
    out.Text(m.CalibrationDue);
    out.Text(m.Record);
    out.Text(LabelToFile(m.UserRecord, QStringLiteral("Record")));
    out.Text(LabelToFile(m.Employee, QStringLiteral("Employee")));
    out.Text(LabelToFile(m.Tool, QStringLiteral("Tool")));
    out.Text(LabelToFile(m.Location, QStringLiteral("Location")));
    out.Integer(m.Range);
    out.Integer(m.Units);
    out.Integer(m.Metric);
    for (auto v : m.Filter)
        out.Integer(v);
    for (auto v : m.Weighting)
        out.Integer(v);
    out.Integer(m.Accelerometer);
    out.Integer(m.StartTime.Second);
    out.Integer(m.StartTime.Hundredths);
    WriteTime(out, m.EndTime);
    out.Integer(m.EndTime.Second);
    out.Integer(m.EndTime.Hundredths);
    WriteDate(out, m.EndDate);
    out.Integer(m.HistoryIntervalEnabled);
    out.Integer(m.HistoryInterval);
    out.Integer(m.HistoryTruncated);
    for (auto v : m.Pmax)
        out.Real(v);
    for (auto v : m.AEQAverage)
        out.Real(v);
    for (auto v : m.Amax)
        out.Real(v);
    WriteIntervalLines(out, m);
    out.Text(m.VersionNumber);
    out.Text(m.Instrument);
    out.Printed(m.EnableVDV);
    out.Text(m.Image);
    out.Real(m.CrestFactor);
    out.Text(m.Mode);
    for (int i = 0; i < 4; ++i)
        out.Raw("TBA");
}

void WriteGroup(DatafileOutput& out, const clsGroup& group, const QString& groupBy, bool oldStyle)
{
    out.Text(LabelToFile(group.Name, groupBy));
    out.Integer(group.Number);
    out.Text(group.Note);
    int count = 0;
    for (const auto& m : group.Measurements)
        if (m->Delete != Deleted && !m->IsLog())
            ++count;
    out.Integer(count);
    // The type of the group's last measurement, deleted ones included.
    out.Raw(group.Measurements.IsEmpty() ? "1" : CodeFromType(group.Measurements.Item(group.Measurements.Count())->iMeasurementType));
    for (const auto& m : group.Measurements)
        if (m->Delete != Deleted && !m->IsLog())
            WriteMeasurement(out, static_cast<const clsMeasurementData&>(*m), oldStyle);
}

void WriteFolder(DatafileOutput& out, const clsFolder& folder, const QString& groupBy, bool oldStyle)
{
    out.Text(folder.Name);
    out.Text(folder.InsName);
    out.Text(folder.InsSerial);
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
            WriteGroup(out, *group, groupBy, oldStyle);
    WriteOctaves(out, folder);
}

}  // namespace

bool ReadMeasurementDatafile(Workspace& ws, const std::shared_ptr<clsFile>& file, QIODevice& input, int otherCores)
{
    return ReadReportingFailure(ws, file, input, FolderReaderOn(otherCores));
}

bool ReadMeasurementDatafile(Workspace& ws, const std::shared_ptr<clsFile>& file)
{
    return ReadReportingFailure(ws, file, FolderReaderOn(-1));
}

bool WriteMeasurementDatafile(Workspace& ws, const Collection<clsFolder>& folders,
                              const std::shared_ptr<clsFile>& file, const QString& groupBy)
{
    try {
        DatafileOutput out(file->File_Name);
        WriteHeader(out, folders.Count(), groupBy);
        for (const auto& folder : folders)
            WriteFolder(out, *folder, groupBy, file->IsOldStyle);
        // Declined: the temporary file goes and the old file stays as it was.
        if (!AgreeToNearestLetters(ws, out, *file))
            return false;
        out.Commit();
        file->DataSaved = true;
        return true;
    } catch (const DatafileError& error) {
        ReportWriteFailure(ws, error, *file);
    } catch (const std::bad_alloc&) {
        ReportWriteFailure(ws, DatafileError::OutOfMemory(), *file);
    }
    file->DataSaved = false;
    return false;
}
