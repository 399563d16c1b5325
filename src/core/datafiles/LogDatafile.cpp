// The log datafile (".cd8"): folders of second-family logs with their interval records.
#include "core/app/Workspace.h"
#include "core/datafiles/Cp1252.h"
#include "core/datafiles/DatafileNumbers.h"
#include "core/model/FileNumber.h"
#include "core/datafiles/DatafileProbe.h"
#include "core/datafiles/DatafileRecords.h"
#include "core/datafiles/FileManager.h"
#include "core/datafiles/WorkerPool.h"
#include "core/model/clsA8MeasurementData.h"
#include "core/folders/Grouping.h"
#include "core/model/clsFolder.h"

#include <QFile>
#include <array>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <algorithm>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>

using namespace DatafileRecords;

namespace {

const QLatin1String Deleted("D");

// The line before a log's interval records.
constexpr std::string_view PlaceholderLine =
    "0.0000/0.0000/0.0000/0.0000/0.0000/0.0000/0.0000/0.0000/0.0000/0.0000/0.0000/0.0000/0.0000/0.0000/0.0000/"
    "0.0000/0.0000/0.0000//////";

// Every record line holds 24 fields: at least 23 separators and a line end.
constexpr std::int64_t LeastBytesPerRecord = 25;

// The nearest integer of a value read from an interval field, as RoundToInteger gives it.
inline std::int32_t IntervalInteger(double v)
{
    // Whole numbers within range, the usual case, need no rounding.
    if (v >= -2147483648.0 && v <= 2147483647.0) {
        const auto i = static_cast<std::int32_t>(v);
        if (static_cast<double>(i) == v)
            return i;
    }
    return RoundToInteger<std::int32_t>(v);
}

void SetNumber(clsA8TimeHistory& h, int position, double v)
{
    const auto axis = static_cast<std::size_t>(position % 3);
    switch (position) {
    case 0: case 1: case 2: h.AEq[axis] = v; break;
    case 3: case 4: case 5: h.Peak[axis] = v; break;
    case 6: case 7: case 8: h.VDV[axis] = v; break;
    case 9: h.VectorSum = v; break;
    case 10: h.DominantAxis = v; break;
    case 11: h.DominantAxisDirection = IntervalInteger(v); break;
    case 12: h.VDVVectorSum = v; break;
    case 13: h.VDVDominantAxis = v; break;
    case 14: h.VDVDominantAxisDirection = IntervalInteger(v); break;
    default: h.CrestFactor[axis] = v; break;
    }
}

// The first `numbers` fields of a record line, read into values.
void SetNumbers(clsA8TimeHistory& h, const double* values, int numbers)
{
    if (numbers < 18) {
        for (int position = 0; position < numbers; ++position)
            SetNumber(h, position, values[position]);
        return;
    }
    for (std::size_t axis = 0; axis < 3; ++axis) {
        h.AEq[axis] = values[axis];
        h.Peak[axis] = values[3 + axis];
        h.VDV[axis] = values[6 + axis];
        h.CrestFactor[axis] = values[15 + axis];
    }
    h.VectorSum = values[9];
    h.DominantAxis = values[10];
    h.DominantAxisDirection = IntervalInteger(values[11]);
    h.VDVVectorSum = values[12];
    h.VDVDominantAxis = values[13];
    h.VDVDominantAxisDirection = IntervalInteger(values[14]);
}

// The six texts that end record lines, shared between records whose texts are the same bytes.
class FlagReuse {
public:
    // texts: from the first text field to the end of the last one present (one to six fields).
    const std::shared_ptr<const clsA8TimeHistory::FlagTexts>& Take(std::string_view texts)
    {
        if (Known& last = known_[last_]; last.Flags && std::string_view(last.Bytes) == texts)
            return last.Flags;
        for (std::size_t i = 0; i < known_.size(); ++i)
            if (known_[i].Flags && std::string_view(known_[i].Bytes) == texts) {
                last_ = i;
                return known_[i].Flags;
            }
        clsA8TimeHistory::FlagTexts made;
        std::size_t start = 0;
        for (std::size_t k = 0; k < made.size() && start <= texts.size(); ++k) {
            std::size_t stop = texts.find('/', start);
            if (stop == std::string_view::npos)
                stop = texts.size();
            const std::string_view field = texts.substr(start, stop - start);
            if (field.size() == 1)
                made[k] = DecodeCp1252Char(field[0]);
            else if (!field.empty())
                made[k] = DecodeCp1252(field);
            start = stop + 1;
        }
        last_ = next_;
        next_ = (next_ + 1) % known_.size();
        Known& entry = known_[last_];
        entry.Bytes.assign(texts);
        entry.Flags = std::make_shared<const clsA8TimeHistory::FlagTexts>(std::move(made));
        return entry.Flags;
    }

private:
    struct Known {
        std::string Bytes;
        std::shared_ptr<const clsA8TimeHistory::FlagTexts> Flags;
    };
    std::array<Known, 4> known_;
    std::size_t last_ = 0;
    std::size_t next_ = 0;
};

// A record line of any length, field by field.
void ReadLongRecordLine(std::string_view line, clsA8TimeHistory& h, FlagReuse& flags)
{
    const char* p = line.data();
    const char* const end = p + line.size();
    double values[18];
    int numbers = 0;
    bool more = true;
    while (numbers < 18) {
        double v = 0.0;
        const char* next = ParseSimpleNumber(p, end, v);
        if (next == p || (next < end && *next != '/')) {
            // Not a plain number: find the field's end and read it the general way.
            next = static_cast<const char*>(std::memchr(p, '/', static_cast<std::size_t>(end - p)));
            if (!next)
                next = end;
            v = ParseFileNumberBytes(std::string_view(p, static_cast<std::size_t>(next - p)));
        }
        values[numbers++] = v;
        if (next >= end) {
            more = false;
            break;
        }
        p = next + 1;
    }
    SetNumbers(h, values, numbers);
    if (!more)
        return;
    // The text fields: up to six more, the last one ending at a separator or the line's end.
    const char* const texts = p;
    const char* last = p;
    for (int position = 18; position < 24; ++position) {
        const char* next = static_cast<const char*>(std::memchr(p, '/', static_cast<std::size_t>(end - p)));
        last = next ? next : end;
        if (!next)
            break;
        p = next + 1;
    }
    h.Flags = flags.Take(std::string_view(texts, static_cast<std::size_t>(last - texts)));
}

// Bytes after the last line of a run, so that whole registers can be read at any field of a line.
constexpr std::size_t LinePadding = 16;

// A record line no longer than this is split with whole-register comparisons; longer ones field by field.
constexpr std::size_t LongestQuickLine = 192;

// The interval form "d.dddd" with one to three digits before the point, in a field of 6 to 8 bytes at p;
// eight bytes from p must be readable. False when the field is not of that form.
[[gnu::always_inline]] inline bool ReadIntervalReal(const char* p, std::size_t length, double& value)
{
    const std::size_t k = length - 5;  // digits before the point
    if (k - 1 > 2 || p[k] != '.')
        return false;
    // By digits before the point (index k): the bytes that must be digits, and those before the point.
    static constexpr std::uint64_t Digits[4] = {0, 0x0000FFFFFFFF00FFull, 0x00FFFFFFFF00FFFFull, 0xFFFFFFFF00FFFFFFull};
    static constexpr std::uint64_t Whole[4] = {0, 0xFFull, 0xFFFFull, 0xFFFFFFull};
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    // Every byte that must be a digit is '0' to '9'; the others count as '0'. A byte out of that range sets
    // its own top bit in one of the three terms (carries between bytes only follow such a byte).
    const std::uint64_t x = (w & Digits[k]) | (0x3030303030303030ull & ~Digits[k]);
    const std::uint64_t d = x - 0x3030303030303030ull;
    if ((x | d | (x + 0x4646464646464646ull)) & 0x8080808080808080ull)
        return false;
    // The digits without the point, right-aligned as eight digits (first byte the highest), then their value.
    std::uint64_t v = ((d & Whole[k]) << (8 * (4 - k))) | ((d >> (8 * (k + 1))) << 32);
    v = (v * 2561) >> 8;
    v = ((v & 0x00FF00FF00FF00FFull) * 6553601) >> 16;
    v = ((v & 0x0000FFFF0000FFFFull) * 42949672960001ull) >> 32;
    value = static_cast<double>(v) / 1e4;
    return true;
}


// One interval record: 24 fields joined by "/"; missing fields stay as they are. At least LinePadding
// readable bytes must follow the line.
void ReadRecordLine(std::string_view line, clsA8TimeHistory& h, FlagReuse& flags)
{
    if (line.size() > LongestQuickLine) {
        ReadLongRecordLine(line, h, flags);
        return;
    }
    const char* const base = line.data();
    const std::size_t size = line.size();
    // Where each of the 24 fields ends: at a separator, the last one present at the line's end.
    std::uint32_t stops[24];
    int fields = 0;
    std::uint64_t masks[LongestQuickLine / 64] = {};
#if defined(__SSE2__)
    const __m128i slash = _mm_set1_epi8('/');
    for (std::size_t i = 0; i < size; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i));
        const auto bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, slash)));
        masks[i / 64] |= static_cast<std::uint64_t>(bits) << (i % 64);
    }
    if (size % 64 != 0)
        masks[size / 64] &= (std::uint64_t{1} << (size % 64)) - 1;  // bytes after the line
#else
    for (std::size_t i = 0; i < size; ++i)
        if (base[i] == '/')
            masks[i / 64] |= std::uint64_t{1} << (i % 64);
#endif
    for (std::size_t w = 0; w * 64 < size && fields < 24; ++w)
        for (std::uint64_t m = masks[w]; m != 0 && fields < 24; m &= m - 1)
            stops[fields++] = static_cast<std::uint32_t>(w * 64 + static_cast<std::size_t>(__builtin_ctzll(m)));
    if (fields < 24)
        stops[fields++] = static_cast<std::uint32_t>(size);

    const int numbers = std::min(fields, 18);
    double values[18];
    std::size_t start = 0;
    for (int i = 0; i < numbers; ++i) {
        const std::size_t length = stops[i] - start;
        if (length < 6 || length > 8 || !ReadIntervalReal(base + start, length, values[i]))
            values[i] = ParseFileNumberBytes(std::string_view(base + start, length));
        start = stops[i] + 1;
    }
    SetNumbers(h, values, numbers);
    if (fields > 18)
        h.Flags = flags.Take(std::string_view(base + start, stops[fields - 1] - start));
}

// Records made in one allocation, each constructed when its line is read; the block lives as long as any of
// its records is held.
class RecordBlock {
public:
    explicit RecordBlock(std::size_t capacity) : records_(std::allocator<clsA8TimeHistory>().allocate(capacity)), capacity_(capacity) {}
    ~RecordBlock()
    {
        std::destroy_n(records_, made_);
        std::allocator<clsA8TimeHistory>().deallocate(records_, capacity_);
    }
    RecordBlock(const RecordBlock&) = delete;
    RecordBlock& operator=(const RecordBlock&) = delete;

    clsA8TimeHistory& MakeNext() { return *std::construct_at(records_ + made_++); }
    clsA8TimeHistory* Records() const { return records_; }

private:
    clsA8TimeHistory* records_;
    std::size_t capacity_;
    std::size_t made_ = 0;
};

// A record line as written has the 18 numbers of a record, so at least 17 separators: a line like that after
// the counted records is a record the count left out.
constexpr std::ptrdiff_t LeastRecordSeparators = 17;

bool IsRecordLine(std::string_view line)
{
    return std::count(line.begin(), line.end(), '/') >= LeastRecordSeparators;
}

// Among the counted records the reader takes short lines as well (the missing fields stay as they are), but a
// line without any separator is one of the fields after the records (a number, or a name): the record count
// says more records than there are.
bool MayBeRecordLine(std::string_view line)
{
    return line.empty() || line.find('/') != std::string_view::npos;
}

// The first interval record count found to disagree with its record lines (the earliest in the file), from
// whichever core read them.
class RecordFault {
public:
    void Found(std::int64_t countAt, std::int64_t expected, std::int64_t found)
    {
        const std::lock_guard lock(mutex_);
        if (!fault_ || countAt < fault_->Offset)
            fault_ = DatafileError::CountMismatch(countAt, QT_TRANSLATE_NOOP("DatafileError", "interval records"),
                                                  expected, QString::number(found));
    }
    void ThrowIfFound()
    {
        const std::lock_guard lock(mutex_);
        if (fault_)
            throw *fault_;
    }

private:
    std::mutex mutex_;
    std::optional<DatafileError> fault_;
};

// A run of record lines of one log, copied out of the file so it can be read on another core.
struct RecordLines {
    std::shared_ptr<clsA8MeasurementData> Measurement;  // keeps the places below alive
    Collection<clsA8TimeHistory>::Ptr* Places = nullptr;
    std::string Bytes;
    std::vector<std::size_t> Ends;  // where each line's end stands in Bytes
    // Where the record count stands, the count, and the number of the run's first line among the log's records.
    RecordFault* Fault = nullptr;
    std::int64_t CountAt = 0;
    std::int64_t Expected = 0;
    std::int64_t First = 0;

    // Reads the lines into records made in one allocation and puts them in their places.
    void Read() const
    {
        const std::size_t count = Ends.size();
        const auto block = std::make_shared<RecordBlock>(count);
        FlagReuse flags;
        std::size_t start = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t stop = Ends[i];
            const std::string_view line(Bytes.data() + start, stop - start);
            if (!MayBeRecordLine(line)) {
                // The records stop here; the places of this run are left empty, and the file is not opened.
                Fault->Found(CountAt, Expected, First + static_cast<std::int64_t>(i));
                return;
            }
            ReadRecordLine(line, block->MakeNext(), flags);
            start = stop + (Bytes[stop] == '\r' && Bytes[stop + 1] == '\n' ? 2 : 1);
        }
        clsA8TimeHistory* const records = block->Records();
        for (std::size_t i = 0; i < count; ++i)
            Places[i] = Collection<clsA8TimeHistory>::Ptr(block, records + i);
    }
};

// Record lines handed to another core at a time: large enough to make handing over cheap, small enough to
// share one long log between the cores.
constexpr std::size_t LinesPerRun = 4096;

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
    for (std::size_t i = 0; i < 6; ++i) {
        if (i > 0)
            line.push_back('/');
        if (h.Flags)
            AppendCp1252(line, (*h.Flags)[i]);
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

// The number of whole record lines (beginning with a number) at the start of the bytes.
std::int64_t LeadingRecordLines(std::string_view ahead)
{
    std::int64_t lines = 0;
    for (std::size_t start = 0; start < ahead.size();) {
        const std::size_t stop = ahead.find_first_of("\r\n", start);
        if (stop == std::string_view::npos)
            break;
        const std::string_view line = ahead.substr(start, stop - start);
        const std::size_t slash = line.find('/');
        if (!IsRecordLine(line) || slash == 0 || !IsNumberText(line.substr(0, slash)))
            break;
        ++lines;
        start = stop + (ahead[stop] == '\r' && stop + 1 < ahead.size() && ahead[stop + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

// Throws the mismatch when record lines follow the counted ones: the count is lower than the records.
void NoMoreRecordLines(DatafileInput& in, std::int64_t recordsAt, std::int64_t records)
{
    // The next line is looked at first; only when it is a record line are the lines after it counted.
    const std::string_view next = in.Peek(4096);
    const std::size_t nextEnd = next.find_first_of("\r\n");
    if (nextEnd == std::string_view::npos || !IsRecordLine(next.substr(0, nextEnd)))
        return;
    std::int64_t more = LeadingRecordLines(in.Peek(1 << 20));
    // Without records the placeholder line is not written either.
    if (records < 1 && more > 0)
        --more;
    if (more > 0)
        throw DatafileError::CountMismatch(recordsAt, QT_TRANSLATE_NOOP("DatafileError", "interval records"), records,
                                           QString::number(records + more));
}

// Fields 98 to 116 and the interval records.
void ReadLabels(DatafileInput& in, const std::shared_ptr<clsA8MeasurementData>& measurement, std::int64_t records,
                std::int64_t recordsAt, WorkerPool& pool, RecordFault& fault)
{
    clsA8MeasurementData& m = *measurement;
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
    if (records < 1) {
        NoMoreRecordLines(in, recordsAt, 0);
        return;
    }
    in.ReadLineBytes();  // the placeholder line
    if (records > in.Remaining() / LeastBytesPerRecord || records > std::numeric_limits<int>::max())
        throw DatafileError::PastEnd();
    // The record lines are copied out here, in file order, and read into records on the other cores while
    // this one goes on with the file.
    const auto total = static_cast<std::size_t>(records);
    Collection<clsA8TimeHistory>::Ptr* const places = m.TimeHistory.AppendPlaces(total);
    std::size_t lineBytes = 150;  // a guess at first, then the longest average so far
    for (std::size_t first = 0; first < total; first += LinesPerRun) {
        auto run = std::make_shared<RecordLines>();
        run->Measurement = measurement;
        run->Places = places + first;
        run->Fault = &fault;
        run->CountAt = recordsAt;
        run->Expected = records;
        run->First = static_cast<std::int64_t>(first);
        const std::size_t count = std::min(LinesPerRun, total - first);
        run->Ends.reserve(count);
        run->Bytes.reserve(count * lineBytes + lineBytes + LinePadding);
        in.AppendLines(count, run->Bytes, run->Ends);
        run->Bytes.append(LinePadding, '\0');
        lineBytes = std::max<std::size_t>(lineBytes, (run->Bytes.size() - LinePadding) / count + 1);
        pool.Run([run] { run->Read(); });
    }
    NoMoreRecordLines(in, recordsAt, records);
}

// Where a count of groups or measurements ends, the records that follow are looked at in their written form
// (see DatafileProbe.h), to tell a count that disagrees with them from a record that is merely read leniently:
// a measurement begins with twenty numbers (its settings and the first of its results); a group header has a
// number, a type code, integration and units as numbers, a measurement count and two empty lines, and a
// measurement in that form after it unless it is empty; the end of a folder is the end of the file, or its
// snapshot count and snapshots, then the end of the file or a folder record in that form, whose fifth and
// seventh lines are "True" or "False". A group header has empty lines among its first ten, a folder's end at
// most seventeen numbers before a text, and a folder record a boolean as its fifth line: neither has the form of
// a measurement.
using DatafileProbe::LookAhead;
using DatafileProbe::MostProbeDepth;
using DatafileProbe::Probe;

constexpr int MeasurementHeadNumbers = 20;

bool MeasurementInForm(Probe& p)
{
    return p.Numbers(MeasurementHeadNumbers);
}

bool IsBoolean(std::string_view item)
{
    return item == "True" || item == "False";
}

bool FolderEndInForm(Probe& p, int depth);

bool GroupInForm(Probe& p, int depth)
{
    p.In.ReadLineBytes();  // name
    if (!p.Number())
        return false;
    p.In.ReadLineBytes();  // note
    if (!p.Numbers(3))  // type code, integration, units
        return false;
    p.In.ReadItemBytes();  // deletion mark
    const auto count = p.Count();
    if (!count || !p.In.ReadItemBytes().empty() || !p.In.ReadItemBytes().empty())
        return false;
    if (*count > 0)
        return MeasurementInForm(p);
    if (depth == 0)
        return false;
    // An empty group: what follows it is in form.
    Probe group = p.Copy();
    try {
        if (GroupInForm(group, depth - 1))
            return true;
    } catch (const DatafileError&) {
        if (!p.Whole)
            throw;
    }
    return FolderEndInForm(p, depth - 1);
}

// From the group count on: the count, and the first group or (none) the folder's end.
bool GroupsInForm(Probe& p, int depth)
{
    const auto groups = p.Count();
    if (!groups)
        return false;
    if (*groups > 0)
        return GroupInForm(p, depth);
    return depth > 0 && FolderEndInForm(p, depth - 1);
}

bool FolderInForm(Probe& p, int depth)
{
    p.Lines(4);  // name, instrument name and serial number, grouping key
    if (!IsBoolean(p.In.ReadItemBytes()))
        return false;
    p.In.ReadLineBytes();  // file name
    if (!IsBoolean(p.In.ReadItemBytes()))
        return false;
    if (!p.Numbers(1 + 3 + 2))  // instrument type, date, time
        return false;
    return DatafileProbe::LocationsInForm(p) && GroupsInForm(p, depth);
}

bool FolderEndInForm(Probe& p, int depth)
{
    // Older files end after the last group record, without a snapshot count.
    if (p.AtEnd())
        return true;
    if (!DatafileProbe::SnapshotsInForm(p))
        return false;
    if (p.AtEnd())
        return true;
    return depth > 0 && FolderInForm(p, depth - 1);
}

bool MeasurementNext(DatafileInput& in)
{
    return LookAhead(in, [](Probe& p) { return MeasurementInForm(p); });
}

bool GroupNext(DatafileInput& in)
{
    return LookAhead(in, [](Probe& p) { return GroupInForm(p, MostProbeDepth); });
}

bool FolderEndNext(DatafileInput& in)
{
    return LookAhead(in, [](Probe& p) { return FolderEndInForm(p, MostProbeDepth); });
}

// The looks the shared records (locations, snapshots) check their counts with.
FollowingRecords Following()
{
    return {[](DatafileInput& in) { return LookAhead(in, [](Probe& p) { return GroupsInForm(p, MostProbeDepth); }); },
            [](DatafileInput& in) {
                return LookAhead(in, [](Probe& p) { return p.AtEnd() || FolderInForm(p, MostProbeDepth); });
            }};
}

// What the reading of a folder's groups shares: the grouping key, the numbering offset of measurements merged
// into a group read before, and the other cores reading interval records.
struct GroupReading {
    const QString& GroupBy;
    std::int32_t& Offset;
    WorkerPool& Pool;
    RecordFault& Fault;
};

// Reads one measurement record with its interval records (Number as the file has it).
std::shared_ptr<clsA8MeasurementData> ReadMeasurement(DatafileInput& in, GroupReading& r)
{
    auto m = std::make_shared<clsA8MeasurementData>();
    // The layout holds no inclusion mark. A log counts in the totals as it did when it was downloaded; left
    // empty it would silently drop out of them after reopening.
    m->Include = QStringLiteral("Y");
    ReadSettings(in, *m);
    ReadResults(in, *m);
    m->Number = in.ReadInteger<std::int32_t>();
    const std::int64_t recordsAt = in.Offset();
    const std::int64_t records = in.ReadCount();
    ReadLabels(in, m, records, recordsAt, r.Pool, r.Fault);
    return m;
}

// Reads one group record into the folder: its measurements go to a group of the same name and type read
// before, if any, numbered after that group's.
void ReadGroup(DatafileInput& in, clsFolder& folder, GroupReading& r)
{
    auto group = std::make_shared<clsGroup>();
    group->Name = LabelFromFile(in.ReadLine(), r.GroupBy);
    group->IsTrevan = true;
    group->Number = in.ReadInteger<std::int32_t>();
    group->Note = in.ReadLine();
    in.ReadItemBytes();  // the group's type code; the measurements' own codes decide
    group->iIntegration = in.ReadInteger<std::int16_t>();
    group->Units = in.ReadInteger<std::int16_t>();
    group->Delete = in.ReadItem();
    const std::int64_t measurementsAt = in.Offset();
    const std::int64_t measurements = in.ReadCount();
    in.ReadItemBytes();
    in.ReadItemBytes();
    bool allInExisting = true;
    for (std::int64_t i = 0; i < measurements; ++i) {
        ExpectRecord(in, measurementsAt, QT_TRANSLATE_NOOP("DatafileError", "measurement count"), measurements, i);
        // Counted too many: where this measurement should begin, the next group or the folder's end is.
        if (!MeasurementNext(in) && (GroupNext(in) || FolderEndNext(in)))
            throw DatafileError::CountMismatch(measurementsAt, QT_TRANSLATE_NOOP("DatafileError", "measurement count"),
                                               measurements, QString::number(i));
        auto m = ReadMeasurement(in, r);
        std::shared_ptr<clsGroup> target;
        for (const auto& existing : folder.Groups)
            if (existing->Name == group->Name && existing->iMeasurementType == m->iMeasurementType) {
                target = existing;
                break;
            }
        if (target) {
            for (const auto& other : target->Measurements)
                r.Offset = std::max(r.Offset, other->Number);
            m->Number = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{m->Number} + r.Offset,
                                                                           std::numeric_limits<std::int32_t>::min(),
                                                                           std::numeric_limits<std::int32_t>::max()));
        } else {
            target = group;
            group->iMeasurementType = m->iMeasurementType;
            allInExisting = false;
        }
        target->Measurements.Add(std::move(m));
    }
    // Counted too few: another measurement follows.
    if (MeasurementNext(in)) {
        std::int64_t found = measurements;
        do {
            ReadMeasurement(in, r);
            ++found;
        } while (MeasurementNext(in));
        throw DatafileError::CountMismatch(measurementsAt, QT_TRANSLATE_NOOP("DatafileError", "measurement count"),
                                           measurements, QString::number(found));
    }
    if (!(measurements >= 1 && allInExisting))
        folder.Groups.Add(std::move(group));
}

void ReadGroups(DatafileInput& in, clsFolder& folder, GroupReading& r)
{
    const std::int64_t groupsAt = in.Offset();
    const std::int64_t groups = in.ReadCount();
    for (std::int64_t g = 0; g < groups; ++g) {
        ExpectRecord(in, groupsAt, QT_TRANSLATE_NOOP("DatafileError", "group count"), groups, g);
        // Counted too many: the folder's end stands where this group should begin.
        if (!GroupNext(in) && FolderEndNext(in))
            throw DatafileError::CountMismatch(groupsAt, QT_TRANSLATE_NOOP("DatafileError", "group count"), groups,
                                               QString::number(g));
        ReadGroup(in, folder, r);
    }
    // Counted too few: another group stands where the folder's end should.
    if (GroupNext(in) && !FolderEndNext(in)) {
        std::int64_t found = groups;
        QString more;
        try {
            clsFolder extra;
            do {
                ReadGroup(in, extra, r);
                ++found;
            } while (GroupNext(in) && !FolderEndNext(in));
            more = QString::number(found);
        } catch (const DatafileError&) {
            more = DatafileError::MoreRecordsAfter(found);
        }
        throw DatafileError::CountMismatch(groupsAt, QT_TRANSLATE_NOOP("DatafileError", "group count"), groups, more);
    }
}

void ReadFolders(Workspace&, const std::shared_ptr<clsFile>& file, DatafileInput& in,
                 std::vector<std::shared_ptr<clsFolder>>& read)
{
    const Header header = ReadHeader(in);
    std::int32_t offset = 0;
    RecordFault fault;
    WorkerPool pool(WorkerPool::OtherCores(7), 8);
    GroupReading groups{header.GroupBy, offset, pool, fault};
    const FollowingRecords following = Following();
    auto readFolder = [&]() {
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
        ReadLocations(in, *folder, following);
        ReadGroups(in, *folder, groups);
        // Older files end after the last group record without a snapshot count.
        if (!in.OnlyBlanksLeft())
            ReadOctaves(in, *folder, false, following);
        return folder;
    };
    try {
        for (std::int64_t f = 0; f < header.Folders; ++f) {
            ExpectRecord(in, 0, QT_TRANSLATE_NOOP("DatafileError", "folder count"), header.Folders, f);
            auto folder = readFolder();
            pool.Wait();
            fault.ThrowIfFound();
            for (const auto& group : folder->Groups)
                SortMeasurements(group->Measurements);
            read.push_back(std::move(folder));
        }
        if (!in.OnlyBlanksLeft())
            throw FolderCountMismatch(in, header.Folders, readFolder);
    } catch (const DatafileError&) {
        // Interval records counted too many read the lines after them, and whatever failed after that is only
        // a consequence: the count is what is wrong.
        pool.Wait();
        fault.ThrowIfFound();
        throw;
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
