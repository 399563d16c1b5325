/*
 * Streams folders as indented JSON to a callback, without building the whole text in memory.
 * WriteFoldersJson walks folders, groups, measurements and history rows; each object is an Obj
 * that collects its member values in a scratch string for its nesting level and, in End, copies
 * them out in name order. Long arrays skip the scratch and go directly to the final text in
 * JsonOut, which Pass hands on piece by piece. The name orders are kept in static Shapes shared by
 * all calls, so a mutex lets one call write at a time.
 */
#include "core/datafiles/FolderJson.h"

#include "core/datafiles/JsonText.h"
#include "core/model/clsA8MeasurementData.h"
#include "core/model/clsFolder.h"
#include "core/model/clsMeasurementData.h"

#include <QJsonObject>
#include <array>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// The text is written by hand, for speed, in exactly the form QJsonDocument gives the objects of FolderToJson
// (tools/testdata, against which the tests compare it): an object's members in the order of their names (as
// QJsonObject keeps them), four blanks a level, Qt's number and string forms (datafiles/JsonText.h). The
// members are listed here in the order of FolderToJson's functions; each kind of object learns the order of
// its names from a QJsonObject the first time it is written.
namespace {
using Writer = std::function<void(const QByteArray&)>;

// Sizes the fixed arrays of Obj. The longest list is that of LogText with 77 members: "Class", 24
// from BaseText and 52 of its own. Raise this before a list outgrows it.
constexpr int kMaxMembers = 96;
// Bounds both the scratch strings and the blanks of Indent. The deepest text is an array within a
// log's history row: folder 1, group 3, measurement 5, row 7, the array 8 and its elements 9.
constexpr int kMaxLevel = 12;
constexpr std::size_t kPiece = 32 * 1024;  // text handed on at a time (and a measurement)

void Indent(std::string& out, int level)
{
    static const std::string blanks(4 * kMaxLevel, ' ');
    out.append(blanks.data(), static_cast<std::size_t>(4 * level));
}

// The names of one kind of object: as listed, and the order in which the text gives them.
struct Shape {
    std::vector<std::string> names;  // "\"Name\": "
    // order[k] is the listed position of the member that comes k-th in the text. For Hour, Minute,
    // Second, Hundredths it is 0, 3, 1, 2. Names are taken only from the first object written, so
    // every later object using the same Shape must list the same names in the same sequence; a
    // member left out under some condition would put values under wrong names.
    std::vector<int> order;
    bool known = false;
};

class JsonOut {
public:
    // Only a reference to the writer is kept, so the writer must outlive this object.
    explicit JsonOut(const Writer& write) : write_(write) { text.reserve(2 * kPiece); }
    std::string text;  // not yet handed on
    std::array<std::string, kMaxLevel> scratch;  // the members of the object being written at each level

    // With `everything` the threshold is one byte, so an empty text causes no call. The QByteArray
    // points into `text` without copying it, and `text` is cleared straight afterwards: a writer
    // that keeps the bytes must make its own copy.
    void Pass(bool everything)
    {
        if (text.size() >= (everything ? 1 : kPiece)) {
            write_(QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size())));
            text.clear();
        }
    }

private:
    const Writer& write_;
};

using Streamed = std::function<void(std::string&, int)>;

// One object at `level`: its members are written to the level's scratch text in the order given, then
// handed on in the order of their names. A streamed member (a long array) is written straight to the final
// text instead, so an object with one is written only to the final text.
class Obj {
public:
    // The scratch string belongs to the level, not to the object, so only one Obj may be in
    // progress at a level. Nested objects sit at deeper levels and leave this one's values alone.
    Obj(JsonOut& out, Shape& shape, int level) : shape_(shape), level_(level), s_(out.scratch[level])
    {
        // Leaves room for the members at level + 1 and for the elements of an array member at
        // level + 2.
        Q_ASSERT(level + 2 < kMaxLevel);
        s_.clear();
    }

    // The type of the value picks the JSON form. Text has to come as a QString: a plain string
    // literal would convert to bool and be written as true.
    Obj& operator()(const char* name, const QString& v) { Name(name); AppendJsonString(s_, v); return *this; }
    Obj& operator()(const char* name, bool v) { Name(name); s_ += v ? "true" : "false"; return *this; }
    Obj& operator()(const char* name, double v) { Name(name); AppendJsonDouble(s_, v); return *this; }
    Obj& operator()(const char* name, float v) { return (*this)(name, static_cast<double>(v)); }
    Obj& operator()(const char* name, std::int32_t v) { Name(name); AppendJsonInteger(s_, v); return *this; }
    Obj& operator()(const char* name, std::int16_t v) { return (*this)(name, static_cast<std::int32_t>(v)); }
    // A value written by `write(text, level)` at the member's level.
    template <typename F>
    Obj& Value(const char* name, F&& write)
    {
        // Name must come first, as it records where the value starts in the scratch text. The
        // value itself is written at once, unlike that of Stream.
        Name(name);
        write(s_, level_ + 1);
        return *this;
    }
    // Only stores the callback, which runs later in End, so whatever it captures by reference must
    // live until then. The member still takes a place in the list, with an empty stretch of
    // scratch text. There is room for two streamed members in an object.
    Obj& Stream(const char* name, Streamed write)
    {
        Name(name);
        streamed_[streamedCount_++] = {count_ - 1, std::move(write)};
        return *this;
    }

    void End(std::string& out)
    {
        // The closing mark lets member i be read as starts_[i] to starts_[i + 1], the last one
        // included. A time 9:05:30 with 7 hundredths gives the scratch text "95307" and the starts
        // 0, 1, 2, 4, 5; in the order 0, 3, 1, 2 it comes out as Hour 9, Hundredths 7, Minute 5,
        // Second 30.
        starts_[count_] = s_.size();
        if (!shape_.known)
            Learn();
        Q_ASSERT(static_cast<std::size_t>(count_) == shape_.names.size());
        out += "{\n";
        for (int k = 0; k < count_; ++k) {
            const int i = shape_.order[static_cast<std::size_t>(k)];
            Indent(out, level_ + 1);
            out += shape_.names[static_cast<std::size_t>(i)];
            const Streamed* streamed = nullptr;
            for (int j = 0; j < streamedCount_; ++j)
                if (streamed_[j].first == i)
                    streamed = &streamed_[j].second;
            // By now all members that sort before this one are in `out`, so the array lands in its
            // proper place even if part of the text is handed on while it is being written.
            if (streamed)
                (*streamed)(out, level_ + 1);
            else
                out.append(s_, starts_[i], starts_[i + 1] - starts_[i]);
            out += k + 1 < count_ ? ",\n" : "\n";
        }
        Indent(out, level_);
        out += '}';
    }

private:
    void Name(const char* name)
    {
        Q_ASSERT(count_ < kMaxMembers);
        // Just the pointer is stored and it is read again in Learn, so names are to be string
        // literals.
        if (!shape_.known)
            learning_[count_] = name;
        starts_[count_++] = s_.size();
    }

    void Learn()
    {
        // QJsonObject keeps its keys sorted. Each name carries its listed position as the value,
        // so walking the object yields the order directly.
        QJsonObject sorted;
        for (int i = 0; i < count_; ++i)
            sorted.insert(QLatin1String(learning_[i]), i);
        // A repeated name would replace the earlier entry and leave `order` shorter than the
        // member count, and End would then index past its end.
        Q_ASSERT(sorted.size() == count_);  // no name twice
        for (int i = 0; i < count_; ++i)
            shape_.names.push_back(std::string("\"") + learning_[i] + "\": ");
        for (auto it = sorted.begin(); it != sorted.end(); ++it)
            shape_.order.push_back(it.value().toInt());
        shape_.known = true;
    }

    Shape& shape_;
    int level_;
    std::string& s_;
    int count_ = 0;
    // Left uninitialized: the entries up to count_ are valid, and the one at count_ only once End
    // has set it.
    std::array<std::size_t, kMaxMembers + 1> starts_;
    std::array<const char*, kMaxMembers> learning_;
    std::array<std::pair<int, Streamed>, 2> streamed_;
    int streamedCount_ = 0;
};

// An array of `count` elements at `level`, each written by `element(i, text, level + 1)`.
template <typename F>
void WriteArray(std::string& out, int level, int count, F&& element)
{
    // With a count of 0 this gives the opening bracket, a line break and the indented closing
    // bracket, the form Qt uses for an empty array.
    out += "[\n";
    for (int i = 0; i < count; ++i) {
        Indent(out, level + 1);
        element(i, out, level + 1);
        out += i + 1 < count ? ",\n" : "\n";
    }
    Indent(out, level);
    out += ']';
}

template <typename T, std::size_t N>
auto ArrayText(const std::array<T, N>& values)
{
    // The closure refers to the array and does not copy it. It is meant to be passed directly to
    // Obj::Value, which runs it before returning.
    return [&values](std::string& out, int level) {
        WriteArray(out, level, static_cast<int>(N), [&](int i, std::string& o, int) {
            // Element types other than QString all go through double, whole numbers included.
            if constexpr (std::is_same_v<T, QString>)
                AppendJsonString(o, values[static_cast<std::size_t>(i)]);
            else
                AppendJsonDouble(o, static_cast<double>(values[static_cast<std::size_t>(i)]));
        });
    };
}

auto DateText(JsonOut& j, const clsDate& d)
{
    return [&j, &d](std::string& out, int level) {
        // One Shape serves every date written, whichever member it belongs to, since all of them
        // list the same three names.
        static Shape shape;
        Obj(j, shape, level)("Day", d.Day)("Month", d.Month)("Year", d.Year).End(out);
    };
}

auto TimeText(JsonOut& j, const clsTime& t)
{
    return [&j, &t](std::string& out, int level) {
        static Shape shape;
        Obj(j, shape, level)("Hour", t.Hour)("Minute", t.Minute)("Second", t.Second)("Hundredths", t.Hundredths)
            .End(out);
    };
}

// Adds the common members to the caller's Obj, so they are sorted together with the caller's own
// and do not form an object of their own. A name listed here must not be listed again by
// MeasurementText or LogText.
void BaseText(JsonOut& j, Obj& o, const clsMeasurementBase& m)
{
    o("Instrument", m.Instrument)("Record", m.Record)("UserRecord", m.UserRecord)("Employee", m.Employee);
    o("Tool", m.Tool)("Location", m.Location)("Image", m.Image)("Metric", m.Metric)("Units", m.Units);
    o("OverX", m.OverX)("OverY", m.OverY)("OverZ", m.OverZ);
    o.Value("StartTime", TimeText(j, m.StartTime)).Value("StartDate", DateText(j, m.StartDate));
    o.Value("EndTime", TimeText(j, m.EndTime)).Value("EndDate", DateText(j, m.EndDate));
    o("HistoryLength", m.HistoryLength)("sHarm", static_cast<double>(m.sHarm));
    o("sShiftVDV", static_cast<double>(m.sShiftVDV))("iMeasurementType", m.iMeasurementType);
    o("Number", m.Number)("Note", m.Note)("Delete", m.Delete)("Include", m.Include);
}

void MeasurementText(JsonOut& j, std::string& out, int level, const clsMeasurementData& m)
{
    static Shape shape;
    Obj o(j, shape, level);
    o("Class", QStringLiteral("clsMeasurementData"));
    BaseText(j, o, m);
    o("Mode", m.Mode)("SerialNumber", m.SerialNumber)("CalibrationDue", m.CalibrationDue)("Range", m.Range);
    o("Accelerometer", m.Accelerometer).Value("MeasurePeriod", TimeText(j, m.MeasurePeriod));
    o("HistoryIntervalEnabled", m.HistoryIntervalEnabled)("HistoryInterval", m.HistoryInterval);
    o("HistoryTruncated", m.HistoryTruncated)("ValueX", m.ValueX)("ValueY", m.ValueY)("ValueZ", m.ValueZ);
    o("CrestFactor", m.CrestFactor).Value("ExpTime", TimeText(j, m.ExpTime));
    o("ValueX175", m.ValueX175)("ValueY175", m.ValueY175)("ValueZ175", m.ValueZ175);
    o("iSelectedMainTab", m.iSelectedMainTab)("VersionNumber", m.VersionNumber)("EnableVDV", m.EnableVDV);
    o.Value("Filter", ArrayText(m.Filter)).Value("Weighting", ArrayText(m.Weighting));
    o.Value("Pmax", ArrayText(m.Pmax)).Value("AEQAverage", ArrayText(m.AEQAverage)).Value("Amax", ArrayText(m.Amax));
    // The history can be long, so it is streamed. That requires `out` to be the final text, which
    // holds because GroupText streams its measurements there.
    o.Stream("TimeHistory", [&](std::string& text, int arrayLevel) {
        WriteArray(text, arrayLevel, m.TimeHistory.Count(), [&](int i, std::string& t, int l) {
            static Shape rowShape;
            const auto& h = *m.TimeHistory.Item(i + 1);
            // Passing before each row keeps a long history from piling up in memory. The text may
            // be cut at any point, here after the row's indentation, because the pieces are simply
            // joined. Item counts from 1, hence i + 1 above.
            j.Pass(false);
            Obj(j, rowShape, l)("AEqAverageX", h.AEqAverageX)("AmaxX", h.AmaxX)("PmaxX", h.PmaxX)(
                "AEqAverageY", h.AEqAverageY)("AmaxY", h.AmaxY)("PmaxY", h.PmaxY)("AEqAverageZ", h.AEqAverageZ)(
                "AmaxZ", h.AmaxZ)("PmaxZ", h.PmaxZ)
                .End(t);
        });
    });
    o.End(out);
}

void LogText(JsonOut& j, std::string& out, int level, const clsA8MeasurementData& m)
{
    static Shape shape;
    Obj o(j, shape, level);
    o("Class", QStringLiteral("clsA8MeasurementData"));
    BaseText(j, o, m);
    o("HeaderVersion", m.HeaderVersion)("Model", m.Model)("SerialNumber", m.SerialNumber)("Range", m.Range);
    o("Language", m.Language)("EnableTimeInterval", m.EnableTimeInterval)("Interval", m.Interval);
    o("Sensitivity", m.Sensitivity)("EnableVectorSum", m.EnableVectorSum);
    o("EnableDominantAxis", m.EnableDominantAxis)("EnableExposurePoints", m.EnableExposurePoints);
    o("EnableVDV", m.EnableVDV)("EnableCrestFactor", m.EnableCrestFactor)("ActionValue", m.ActionValue);
    o("LimitValue", m.LimitValue)("VDVActionValue", m.VDVActionValue)("VDVlimitValue", m.VDVlimitValue);
    o.Value("FactoryCalDate", DateText(j, m.FactoryCalDate)).Value("FactoryCalTime", TimeText(j, m.FactoryCalTime));
    o.Value("UserCalDate", DateText(j, m.UserCalDate)).Value("UserCalTime", TimeText(j, m.UserCalTime));
    o("BandPass", m.BandPass).Value("Padding", ArrayText(m.Padding));
    o("ElapsedTime", m.ElapsedTime)("ExposureTime", m.ExposureTime)("VectorSum", m.VectorSum);
    o("DominantAxis", m.DominantAxis)("DominantAxisDirection", m.DominantAxisDirection);
    o("ExposurePoints", m.ExposurePoints)("ExposurePoints15m", m.ExposurePoints15m);
    o("ExposurePoints30m", m.ExposurePoints30m)("ExposurePoints1hr", m.ExposurePoints1hr);
    o("ExposurePoints8hr", m.ExposurePoints8hr)("VDVVectorSum", m.VDVVectorSum);
    o("VDVDominantAxis", m.VDVDominantAxis)("VDVDominantAxisDirection", m.VDVDominantAxisDirection);
    o.Value("Axis", ArrayText(m.Axis)).Value("Scaling", ArrayText(m.Scaling)).Value("AEq", ArrayText(m.AEq));
    o.Value("Peak", ArrayText(m.Peak)).Value("VDV", ArrayText(m.VDV)).Value("CrestFactor", ArrayText(m.CrestFactor));
    o.Value("Overload", ArrayText(m.Overload)).Value("Underrange", ArrayText(m.Underrange));
    o("TransducerRemoved", m.TransducerRemoved)("OverloadPercentage", m.OverloadPercentage);
    o.Value("FileName", ArrayText(m.FileName))("ModeStr", m.ModeStr)("AccelerometerStr", m.AccelerometerStr);
    o("RangeStr", m.RangeStr)("VersionNumber", m.VersionNumber);
    o.Stream("TimeHistory", [&](std::string& text, int arrayLevel) {
        WriteArray(text, arrayLevel, m.TimeHistory.Count(), [&](int i, std::string& t, int l) {
            static Shape rowShape;
            const auto& h = *m.TimeHistory.Item(i + 1);
            j.Pass(false);
            // `first` merely selects: 0 gives the overload texts, anything else the underrange
            // texts. It is not added to the axis, which runs from 0 to 2 in both cases.
            const auto flags = [&h](int first) {
                return [&h, first](std::string& text, int level) {
                    WriteArray(text, level, 3, [&](int axis, std::string& o, int) {
                        AppendJsonString(o, first == 0 ? h.Overload(axis) : h.Underrange(axis));
                    });
                };
            };
            // The arrays of a row are buffered at its level, so a row reaches the final text in
            // one go at End, after the Pass above.
            Obj r(j, rowShape, l);
            r.Value("AEq", ArrayText(h.AEq)).Value("Peak", ArrayText(h.Peak)).Value("VDV", ArrayText(h.VDV));
            r.Value("CrestFactor", ArrayText(h.CrestFactor)).Value("Overload", flags(0)).Value("Underrange", flags(3));
            r("VectorSum", h.VectorSum)("DominantAxis", h.DominantAxis);
            r("DominantAxisDirection", h.DominantAxisDirection)("VDVVectorSum", h.VDVVectorSum);
            r("VDVDominantAxis", h.VDVDominantAxis)("VDVDominantAxisDirection", h.VDVDominantAxisDirection);
            r.End(t);
        });
    });
    o.End(out);
}

void AnyMeasurementText(JsonOut& j, std::string& out, int level, const clsMeasurementBase& m)
{
    // The casts are unchecked: an object whose IsLog is true must really be a
    // clsA8MeasurementData, and any other a clsMeasurementData.
    if (m.IsLog())
        LogText(j, out, level, static_cast<const clsA8MeasurementData&>(m));
    else
        MeasurementText(j, out, level, static_cast<const clsMeasurementData&>(m));
}

// A group at `level`, written to the final text with its measurements, handed on as they are written.
void GroupText(JsonOut& j, int level, const clsGroup& g)
{
    static Shape shape;
    Obj o(j, shape, level);
    o("Name", g.Name)("Number", g.Number)("Note", g.Note)("iMeasurementType", g.iMeasurementType);
    o("iIntegration", g.iIntegration)("Units", g.Units)("Delete", g.Delete)("IsTrevan", g.IsTrevan);
    o.Stream("Measurements", [&](std::string& out, int arrayLevel) {
        WriteArray(out, arrayLevel, g.Measurements.Count(), [&](int i, std::string& text, int l) {
            AnyMeasurementText(j, text, l, *g.Measurements.Item(i + 1));
            // Covers measurements with little or no history, whose own rows would seldom or never
            // trigger a Pass.
            j.Pass(false);
        });
    });
    o.End(j.text);
}

// Returns a closure over the location, which FolderText calls at once. Its data go through Value
// rather than Stream because the text received is a scratch string and not the final one.
auto LocationText(JsonOut& j, const clsLocation& l)
{
    return [&j, &l](std::string& out, int level) {
        static Shape shape;
        Obj o(j, shape, level);
        o("Name", l.Name)("Number", l.Number)("Note", l.Note)("Delete", l.Delete);
        o.Value("LocationDatas", [&](std::string& text, int arrayLevel) {
            WriteArray(text, arrayLevel, l.LocationDatas.Count(), [&](int i, std::string& t, int dl) {
                static Shape dataShape;
                const auto& d = *l.LocationDatas.Item(i + 1);
                Obj r(j, dataShape, dl);
                r("Number", d.Number).Value("SampleTime", TimeText(j, d.SampleTime));
                r.Value("SampleDate", DateText(j, d.SampleDate))("Value", static_cast<double>(d.Value));
                r("Detector", d.Detector)("Filter", d.Filter)("xType", d.xType)("Overload", d.Overload);
                r("ValueType", d.ValueType)("Include", d.Include)("Delete", d.Delete);
                r.End(t);
            });
        });
        o.End(out);
    };
}

auto OctaveText(JsonOut& j, const clsOctave& c)
{
    return [&j, &c](std::string& out, int level) {
        static Shape shape;
        Obj o(j, shape, level);
        o("Name", c.Name).Value("xDate", DateText(j, c.xDate)).Value("Time", TimeText(j, c.Time));
        // Names sort as text, not by number: Oct125 comes out before Oct16, and Oct1k before
        // Oct250.
        o("Oct16", c.Oct16)("Oct31", c.Oct31)("Oct63", c.Oct63)("Oct125", c.Oct125)("Oct250", c.Oct250);
        o("Oct500", c.Oct500)("Oct1k", c.Oct1k)("Oct2k", c.Oct2k)("Oct4k", c.Oct4k)("Oct8k", c.Oct8k);
        o("xType", c.xType)("Filter", c.Filter)("Range", c.Range)("Note", c.Note)("Delete", c.Delete);
        o.End(out);
    };
}

void FolderText(JsonOut& j, int level, const clsFolder& f)
{
    static Shape shape;
    Obj o(j, shape, level);
    o("Name", f.Name)("InsName", f.InsName)("InsSerial", f.InsSerial)("InsType", f.InsType);
    // The date, the time, Locations and Octaves are dereferenced without a test, so a folder must
    // have all four. Only File may be null.
    o.Value("xDate", DateText(j, *f.xDate)).Value("Time", TimeText(j, *f.Time));
    o("GroupBy", f.GroupBy)("IsTrevan", f.IsTrevan)("bViewAllModes", f.bViewAllModes)("Delete", f.Delete);
    o.Value("File", [&](std::string& out, int fileLevel) {
        static Shape fileShape;
        // The empty object is written by hand. An Obj ended without members would mark fileShape
        // as known with no names, and the next folder that has a file would find no order to
        // follow.
        if (!f.File) {
            out += "{\n";
            Indent(out, fileLevel);
            out += '}';
            return;
        }
        Obj(j, fileShape, fileLevel)("FileId", f.File->FileId)("File_Name", f.File->File_Name)(
            "DataSaved", f.File->DataSaved)("IsTrevan", f.File->IsTrevan)("IsOldStyle", f.File->IsOldStyle)
            .End(out);
    });
    // Runs in End, after Locations and Octaves below have been put in the scratch text of this
    // level. The groups use deeper levels only, so the members that follow "Groups" in the order,
    // such as InsName, are still intact.
    o.Stream("Groups", [&](std::string& out, int arrayLevel) {
        // GroupText writes to j.text whatever string it is offered. Were `out` another string, the
        // brackets and commas would be parted from the groups.
        Q_ASSERT(&out == &j.text);
        WriteArray(out, arrayLevel, f.Groups.Count(),
                   [&](int i, std::string&, int l) { GroupText(j, l, *f.Groups.Item(i + 1)); });
    });
    // Buffered whole until End, so these locations and the octaves below take memory in proportion
    // to their number.
    o.Value("Locations", [&](std::string& out, int arrayLevel) {
        WriteArray(out, arrayLevel, f.Locations->Count(),
                   [&](int i, std::string& t, int l) { LocationText(j, *f.Locations->Item(i + 1))(t, l); });
    });
    o.Value("Octaves", [&](std::string& out, int arrayLevel) {
        WriteArray(out, arrayLevel, f.Octaves->Count(),
                   [&](int i, std::string& t, int l) { OctaveText(j, *f.Octaves->Item(i + 1))(t, l); });
    });
    o.End(j.text);
}
}  // namespace

void WriteFoldersJson(const Collection<clsFolder>& folders, const Writer& write)
{
    // The kinds of object learn their names' order on first use: one writing at a time.
    static std::mutex writing;
    // Held for the whole run, the calls to `write` included, so the writer must not call
    // WriteFoldersJson itself.
    const std::lock_guard<std::mutex> lock(writing);
    JsonOut j(write);
    WriteArray(j.text, 0, folders.Count(), [&](int i, std::string&, int level) {
        FolderText(j, level, *folders.Item(i + 1));
        j.Pass(false);
    });
    // QJsonDocument ends its indented text with a line break, so this does too; no folders at all
    // gives "[", "]" and that final break.
    j.text += '\n';
    // Hands on the remainder, however short; without it the end of the text would stay behind in
    // `j`.
    j.Pass(true);
}
