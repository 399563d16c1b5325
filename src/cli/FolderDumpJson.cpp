/*
 * Writes folders as an indented JSON document in one walk: each folder's groups with their
 * measurements and time histories, then its locations and its snapshots. One JsonWriter travels
 * through the functions and keeps the commas, the indentation and the pending key, so every Begin
 * needs its End and every key exactly one value after it. Small helpers turn the records' codes,
 * dates and marks into the names and forms of the output. Finished text collects in the writer and
 * goes to the caller's function between records, and the last Pass sends the rest. Records marked
 * deleted are written too, with a flag, so readers must filter them themselves.
 */
#include "FolderDumpJson.h"

// The keys, the values' forms and the numbers' text are the published interchange form that scripts read:
// none of it is translated, and numbers and dates do not follow the locale.

#include "core/datafiles/JsonText.h"
#include "core/model/clsA8MeasurementData.h"
#include "core/model/clsFolder.h"
#include "core/model/clsMeasurementData.h"

#include <QDate>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using Writer = std::function<void(const QByteArray&)>;

// The units the figures are held in (values are kept in SI units, as the meters give them).
const char* const Seconds = "s";
// Not plain ASCII, so units are read as UTF-8 in UnitOf; the quantity and type names are ASCII and
// can go through QLatin1String.
const char* const Acceleration = "m/s²";
const char* const Dose = "m/s^1.75";
const char* const Ratio = "1";

// Indented JSON, two spaces a level; short number lists on one line. The text is passed on in pieces.
class JsonWriter {
public:
    explicit JsonWriter(const Writer& write) : write_(write) { }

    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }
    // The key is copied without escaping, so it must hold no quote, backslash or control
    // character. The value has to follow at once, since keyWritten_ is what keeps it on this line.
    void Key(const char* key)
    {
        Separate();
        text_ += '"';
        text_ += key;
        text_ += "\": ";
        keyWritten_ = true;
    }
    void String(const QString& value)
    {
        BeforeValue();
        AppendJsonString(text_, value);
    }
    // The text goes in raw, for words such as true and null; a string passed here must bring its
    // own quotes.
    void Literal(const char* value)
    {
        BeforeValue();
        text_ += value;
    }
    void Integer(qint64 value)
    {
        BeforeValue();
        AppendJsonInteger(text_, value);
    }
    void Bool(bool value) { Literal(value ? "true" : "false"); }
    void Null() { Literal("null"); }
    void Number(double value)
    {
        BeforeValue();
        AppendNumber(value);
    }
    // A value kept as a float is written in the shortest form that reads back as that float ("0.3", not
    // "0.30000001192092896"), so the text shows the figure the file holds.
    void Number(float value)
    {
        BeforeValue();
        AppendNumber(value);
    }
    template <typename T, std::size_t N> void Numbers(const std::array<T, N>& values)
    {
        // The brackets are written directly rather than through Open, which would give the list a
        // level of its own and put each element on a new line. Three values come out as [0.1, 0.2,
        // 0.3].
        BeforeValue();
        text_ += '[';
        for (std::size_t i = 0; i < N; ++i) {
            if (i > 0)
                text_ += ", ";
            AppendNumber(values[i]);
        }
        text_ += ']';
    }

    // A figure and its unit: "key": value, "key_unit": "unit".
    template <typename T> void Figure(const char* key, T value, const char* unit)
    {
        Key(key);
        // Decided at compile time because an int fits both Number overloads equally well, and the
        // call would be ambiguous.
        if constexpr (std::is_integral_v<T>)
            Integer(value);
        else
            Number(value);
        UnitOf(key, unit);
    }
    template <typename T, std::size_t N> void Figures(const char* key, const std::array<T, N>& values, const char* unit)
    {
        Key(key);
        Numbers(values);
        UnitOf(key, unit);
    }

    // Passes the text on once a piece is full, or at the end.
    void Pass(bool last)
    {
        // The size is tested only when a caller asks, so a piece can exceed 64 KiB by the record
        // just finished. Callers ask between whole records, which also means that no UTF-8
        // character is split between two pieces; a receiver may decode each piece by itself.
        if (text_.size() >= 64 * 1024 || (last && !text_.empty())) {
            write_(QByteArray(text_.data(), static_cast<qsizetype>(text_.size())));
            text_.clear();
        }
    }

private:
    void UnitOf(const char* key, const char* unit)
    {
        // The unit is a separate member after the figure: "interval": 5 is followed by
        // "interval_unit": "s". Key copies the name into the text, so the local string may end
        // here.
        const std::string name = std::string(key) + "_unit";
        Key(name.c_str());
        BeforeValue();
        AppendJsonString(text_, QString::fromUtf8(unit));
    }
    template <typename T> void AppendNumber(T value)
    {
        // JSON has no form for NaN or infinity. The unit is still written beside the null.
        if (!std::isfinite(value)) {
            text_ += "null";
            return;
        }
        // The shortest form of a double needs at most 24 characters, as in
        // "-2.2250738585072014e-308", so the conversion always fits and its error code is not
        // read. to_chars writes a decimal point in every locale.
        char digits[40];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        text_.append(digits, end);
    }
    void Open(char c)
    {
        BeforeValue();
        text_ += c;
        // The separator above belongs to the enclosing level, so the new level is pushed only
        // after the bracket is written.
        first_.push_back(true);
    }
    void Close(char c)
    {
        // The level is popped before the line break so that the closing bracket lines up with the
        // line that opened it. An empty object or array gets no break and stays {} or [].
        const bool empty = first_.back();
        first_.pop_back();
        if (!empty)
            NewLine();
        text_ += c;
    }
    // A value after its key goes on the key's line; an element of an array on a line of its own.
    void BeforeValue()
    {
        // Key has already written the comma and the indentation, so a second Separate here would
        // put a comma between the key and its value.
        if (keyWritten_)
            keyWritten_ = false;
        else
            Separate();
    }
    void Separate()
    {
        // Outside all brackets nothing is separated: the document starts directly with its brace,
        // and the closing line end follows without a comma.
        if (first_.empty())
            return;
        if (!first_.back())
            text_ += ',';
        first_.back() = false;
        NewLine();
    }
    void NewLine()
    {
        text_ += '\n';
        text_.append(2 * first_.size(), ' ');
    }

    // Held by reference: the function must outlive the writer. Nothing is sent on destruction, so
    // text left without a final Pass is lost.
    const Writer& write_;
    std::string text_;
    // One entry for each open object or array, true until its first member is written. Its size is
    // also the depth of the indentation.
    std::vector<bool> first_;
    bool keyWritten_ = false;
};

// A calendar date, or no date when the fields name none (a meter leaves an unset date at zero).
QDate CalendarDate(const clsDate& date)
{
    // Stops zero fields before the conversion; the invalid QDate returned becomes null in the
    // output.
    if (date.Day < 1 || date.Month < 1)
        return {};
    return date.ToDate();
}

// "2024-05-02"; null when there is no date.
void IsoDate(JsonWriter& j, const QDate& date)
{
    if (!date.isValid())
        return j.Null();
    j.String(date.toString(Qt::ISODate));
}

// "2024-05-02T08:15:00" in the meter's own clock (the datafiles name no time zone); a time past midnight
// goes on to the next day; hundredths of a second when there are any. Null without a date.
void IsoDateTime(JsonWriter& j, const clsDate& day, const clsTime& time)
{
    const QDate date = CalendarDate(day);
    if (!date.isValid())
        return j.Null();
    // Seconds since midnight, possibly more than a day's worth: 90000 gives one day to add and
    // 3600 seconds left, so the time reads 01:00:00 on the following date.
    const qint64 seconds = time.ToDateTime();
    const QDate on = date.addDays(seconds / 86400);
    const qint64 ofDay = seconds % 86400;
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", on.year(), on.month(), on.day(),
                  static_cast<int>(ofDay / 3600), static_cast<int>(ofDay / 60 % 60), static_cast<int>(ofDay % 60));
    // Hundredths are padded to two digits, so 5 becomes ".05" and not ".5". Zero or a value
    // outside 1 to 99 adds nothing, and the text ends with the seconds.
    QString iso = QString::fromLatin1(text);
    if (time.Hundredths > 0 && time.Hundredths < 100)
        iso += QStringLiteral(".%1").arg(time.Hundredths, 2, 10, QLatin1Char('0'));
    j.String(iso);
}

// A duration held as hours, minutes, seconds and hundredths, in seconds.
double DurationSeconds(const clsTime& t)
{
    // Hours are not wrapped at a day. 1 h 2 min 3 s and 50 hundredths give 3600 + 120 + 3 + 0.5 =
    // 3723.5.
    return t.Hour * 3600.0 + t.Minute * 60.0 + t.Second + t.Hundredths / 100.0;
}

// These names are part of the published form, for groups and measurements alike; changing one
// breaks the scripts that compare it. A code outside 1 to 5 still gives a string, never null.
const char* MeasurementTypeName(int type)
{
    switch (type) {
    case 1: return "hand-arm";
    case 2: return "whole-body";
    case 3: return "single-axis";
    case 4: return "custom";
    case 5: return "vdv";
    default: return "unknown";
    }
}

// Only the exact mark "D" counts; an empty or other mark means the record is not deleted.
bool Deleted(const QString& mark)
{
    return mark == QLatin1String("D");
}

// The quantity and the SI unit of a first-family measurement's values, by its integration.
const char* QuantityName(int metric)
{
    // Must choose the same cases as QuantityUnit, or figures would carry the unit of another
    // quantity. Every code but 0 and 1 is acceleration.
    switch (metric) {
    case 0: return "displacement";
    case 1: return "velocity";
    default: return "acceleration";
    }
}
const char* QuantityUnit(int metric)
{
    switch (metric) {
    case 0: return "m";
    case 1: return "m/s";
    default: return Acceleration;
    }
}

// The quantity and the unit of a location reading or a snapshot's bands ("ACC", "VEL", "DIS"), which the
// legacy datafiles hold in the meter's display units.
const char* SurveyQuantity(const QString& type)
{
    if (type == QLatin1String("ACC"))
        return "acceleration";
    if (type == QLatin1String("DIS"))
        return "displacement";
    if (type == QLatin1String("VEL"))
        return "velocity";
    return "unknown";
}
const char* SurveyUnit(const QString& type)
{
    // Display units, unlike QuantityUnit: displacement is in µm here and in m there, velocity in
    // mm/s here and in m/s there. The values are not converted, so the unit key alone tells a
    // reader which scale applies.
    if (type == QLatin1String("ACC"))
        return Acceleration;
    if (type == QLatin1String("DIS"))
        return "µm";
    if (type == QLatin1String("VEL"))
        return "mm/s";
    // Goes with the quantity "unknown": the unit key is still written, as an empty string.
    return "";
}

// The first family keeps its calibration due date as "dd/mm/yyyy" text; "00/00/2000" is none.
QDate DueDate(const QString& text)
{
    // The day comes first in both patterns. The second takes text without leading zeros, so
    // "5/3/2024" is 5 March 2024. Day and month zero fit neither, which leaves an invalid date and
    // a null in the output.
    QDate date = QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!date.isValid())
        date = QDate::fromString(text.trimmed(), QStringLiteral("d/M/yyyy"));
    return date;
}

// Writes members into the object the caller has opened. Serial number and mode are parameters
// because the two families keep them in different fields, one serial number as text and the other
// as a number.
void CommonFields(JsonWriter& j, const clsMeasurementBase& m, const QString& serial, const QString& mode)
{
    j.Key("number");
    j.Integer(m.Number);
    j.Key("meter_family");
    j.String(m.IsLog() ? QStringLiteral("B") : QStringLiteral("A"));
    j.Key("measurement_type");
    j.String(QLatin1String(MeasurementTypeName(m.iMeasurementType)));
    j.Key("mode");
    j.String(mode.trimmed());
    j.Key("instrument");
    j.BeginObject();
    j.Key("name");
    j.String(m.Instrument);
    j.Key("serial_number");
    j.String(serial);
    j.Key("firmware_version");
    j.String(m.VersionText());
    j.EndObject();
    j.Key("record");
    j.String(m.Record);
    j.Key("user_record");
    j.String(m.UserRecord);
    j.Key("employee");
    j.String(m.Employee);
    j.Key("tool");
    j.String(m.Tool);
    j.Key("location");
    j.String(m.Location);
    j.Key("note");
    j.String(m.Note);
    j.Key("tool_picture");
    j.String(m.Image);
    j.Key("included");
    // Only "Y" counts as included here, whereas a location reading counts as included unless it is
    // marked "N".
    j.Bool(m.Include == QLatin1String("Y"));
    j.Key("deleted");
    j.Bool(Deleted(m.Delete));
    j.Key("start");
    IsoDateTime(j, m.StartDate, m.StartTime);
    j.Key("end");
    IsoDateTime(j, m.EndDate, m.EndTime);
}

// The unit chosen from Metric applies to rms, averages, maxima, peaks and the whole history. For
// velocity and displacement the "vdv" key is absent rather than null, so readers must treat it as
// optional.
void FirstFamilyMeasurement(JsonWriter& j, const clsMeasurementData& m)
{
    const char* unit = QuantityUnit(m.Metric);
    CommonFields(j, m, m.SerialNumber, m.Mode);
    j.Key("calibration_due");
    IsoDate(j, DueDate(m.CalibrationDue));
    j.Key("quantity");
    j.String(QLatin1String(QuantityName(m.Metric)));
    j.Figure("measure_period", DurationSeconds(m.MeasurePeriod), Seconds);
    j.Figure("exposure_time", DurationSeconds(m.ExpTime), Seconds);
    j.Figures("rms", std::array<double, 3>{m.ValueX, m.ValueY, m.ValueZ}, unit);
    j.Figures("aeq_average", m.AEQAverage, unit);
    j.Figures("max", m.Amax, unit);
    j.Figures("peak", m.Pmax, unit);
    // A vibration dose value is a figure of acceleration only.
    if (m.Metric >= 2)
        j.Figures("vdv", std::array<double, 3>{m.ValueX175, m.ValueY175, m.ValueZ175}, Dose);
    j.Figure("crest_factor", m.CrestFactor, Ratio);
    j.Key("time_history");
    j.BeginObject();
    // The cast selects the integer form of Figure, whatever type the field has.
    j.Figure("interval", static_cast<int>(m.HistoryInterval), Seconds);
    j.Key("records");
    j.BeginArray();
    for (const auto& r : m.TimeHistory) {
        j.BeginObject();
        j.Figures("aeq", std::array<float, 3>{r->AEqAverageX, r->AEqAverageY, r->AEqAverageZ}, unit);
        j.Figures("max", std::array<float, 3>{r->AmaxX, r->AmaxY, r->AmaxZ}, unit);
        j.Figures("peak", std::array<float, 3>{r->PmaxX, r->PmaxY, r->PmaxZ}, unit);
        j.EndObject();
        j.Pass(false);
    }
    j.EndArray();
    j.EndObject();
}

// Log measurements are always acceleration, so their units are fixed and "vdv" is always present,
// in the history records too.
void LogMeasurement(JsonWriter& j, const clsA8MeasurementData& m)
{
    CommonFields(j, m, QString::number(m.SerialNumber), m.ModeStr);
    j.Key("calibration_due");
    IsoDate(j, CalendarDate(m.FactoryCalDate));
    j.Key("user_calibration");
    IsoDateTime(j, m.UserCalDate, m.UserCalTime);
    j.Key("quantity");
    j.Literal("\"acceleration\"");
    j.Figure("elapsed_time", m.ElapsedTime, Seconds);
    j.Figure("exposure_time", m.ExposureTime, Seconds);
    j.Figures("axis_factors", m.Scaling, Ratio);
    j.Figures("aeq", m.AEq, Acceleration);
    j.Figures("peak", m.Peak, Acceleration);
    j.Figures("vdv", m.VDV, Dose);
    j.Figures("crest_factor", m.CrestFactor, Ratio);
    j.Figure("vector_sum", m.VectorSum, Acceleration);
    // Despite its key this is a figure in m/s², not the name or number of an axis.
    j.Figure("dominant_axis", m.DominantAxis, Acceleration);
    j.Figure("vdv_vector_sum", m.VDVVectorSum, Dose);
    j.Figure("vdv_dominant_axis", m.VDVDominantAxis, Dose);
    j.Figure("exposure_points", m.ExposurePoints, "points");
    j.Figure("action_value", m.ActionValue, Acceleration);
    j.Figure("limit_value", m.LimitValue, Acceleration);
    j.Figure("vdv_action_value", m.VDVActionValue, Dose);
    j.Figure("vdv_limit_value", m.VDVlimitValue, Dose);
    j.Key("time_history");
    j.BeginObject();
    j.Figure("interval", m.Interval, Seconds);
    j.Key("records");
    j.BeginArray();
    for (const auto& r : m.TimeHistory) {
        j.BeginObject();
        j.Figures("aeq", r->AEq, Acceleration);
        j.Figures("peak", r->Peak, Acceleration);
        j.Figures("vdv", r->VDV, Dose);
        j.Figures("crest_factor", r->CrestFactor, Ratio);
        j.Figure("vector_sum", r->VectorSum, Acceleration);
        j.Figure("dominant_axis", r->DominantAxis, Acceleration);
        j.Figure("vdv_vector_sum", r->VDVVectorSum, Dose);
        j.Figure("vdv_dominant_axis", r->VDVDominantAxis, Dose);
        j.EndObject();
        // A long history is passed on while it is being walked; without this the whole measurement
        // would gather in memory.
        j.Pass(false);
    }
    j.EndArray();
    j.EndObject();
}

void Group(JsonWriter& j, const clsGroup& g)
{
    j.BeginObject();
    j.Key("number");
    j.Integer(g.Number);
    j.Key("name");
    j.String(g.Name);
    j.Key("note");
    j.String(g.Note);
    j.Key("measurement_type");
    j.String(QLatin1String(MeasurementTypeName(g.iMeasurementType)));
    j.Key("deleted");
    j.Bool(Deleted(g.Delete));
    j.Key("measurements");
    j.BeginArray();
    for (const auto& m : g.Measurements) {
        j.BeginObject();
        // IsLog decides the type, and the casts are not checked at run time: a record answering
        // true must be a clsA8MeasurementData, any other a clsMeasurementData.
        if (m->IsLog())
            LogMeasurement(j, static_cast<const clsA8MeasurementData&>(*m));
        else
            FirstFamilyMeasurement(j, static_cast<const clsMeasurementData&>(*m));
        j.EndObject();
        j.Pass(false);
    }
    j.EndArray();
    j.EndObject();
}

void Location(JsonWriter& j, const clsLocation& l)
{
    j.BeginObject();
    j.Key("number");
    j.Integer(l.Number);
    j.Key("name");
    j.String(l.Name);
    j.Key("note");
    j.String(l.Note);
    j.Key("deleted");
    j.Bool(Deleted(l.Delete));
    j.Key("readings");
    j.BeginArray();
    // No Pass in this loop: locations and snapshots collect in the writer until their folder is
    // finished.
    for (const auto& d : l.LocationDatas) {
        j.BeginObject();
        j.Key("number");
        j.Integer(d->Number);
        j.Key("taken");
        IsoDateTime(j, d->SampleDate, d->SampleTime);
        j.Key("quantity");
        j.String(QLatin1String(SurveyQuantity(d->xType)));
        // Each reading has its own type, so units can differ within one location.
        j.Figure("value", d->Value, SurveyUnit(d->xType));
        j.Key("detector");
        j.String(d->Detector);
        j.Key("filter");
        j.String(d->Filter);
        j.Key("value_type");
        j.String(d->ValueType);
        j.Key("overload");
        j.String(d->Overload);
        j.Key("included");
        j.Bool(d->Include != QLatin1String("N"));
        j.Key("deleted");
        j.Bool(Deleted(d->Delete));
        j.EndObject();
    }
    j.EndArray();
    j.EndObject();
}

void Snapshot(JsonWriter& j, const clsOctave& s)
{
    j.BeginObject();
    j.Key("name");
    j.String(s.Name);
    j.Key("taken");
    IsoDateTime(j, s.xDate, s.Time);
    j.Key("quantity");
    j.String(QLatin1String(SurveyQuantity(s.xType)));
    j.Key("filter");
    j.String(s.Filter);
    j.Key("range");
    j.String(s.Range);
    j.Key("note");
    j.String(s.Note);
    j.Key("deleted");
    j.Bool(Deleted(s.Delete));
    // The octave bands by their nominal centre frequencies.
    const std::array<std::pair<double, float>, 10> bands{{{16, s.Oct16},
                                                          {31.5, s.Oct31},
                                                          {63, s.Oct63},
                                                          {125, s.Oct125},
                                                          {250, s.Oct250},
                                                          {500, s.Oct500},
                                                          {1000, s.Oct1k},
                                                          {2000, s.Oct2k},
                                                          {4000, s.Oct4k},
                                                          {8000, s.Oct8k}}};
    j.Key("bands");
    j.BeginArray();
    // Frequencies are doubles and levels floats, so each is written in its own shortest form, such
    // as 31.5 for the band in Oct31. All ten bands are written, including those at zero.
    for (const auto& [frequency, level] : bands) {
        j.BeginObject();
        j.Figure("frequency", frequency, "Hz");
        j.Figure("level", level, SurveyUnit(s.xType));
        j.EndObject();
    }
    j.EndArray();
    j.EndObject();
}

void Folder(JsonWriter& j, const clsFolder& f)
{
    j.BeginObject();
    j.Key("name");
    j.String(f.Name);
    j.Key("kind");
    // The order matters: a folder of logs is "logs" whatever its file says. The file may be null,
    // and such a folder counts as "measurements".
    j.Literal(f.IsTrevan ? "\"logs\"" : f.File && f.File->IsOldStyle ? "\"legacy-survey\"" : "\"measurements\"");
    j.Key("created");
    // Both pointers are dereferenced here, so a folder must come with its date and its time.
    IsoDateTime(j, *f.xDate, *f.Time);
    j.Key("instrument");
    j.BeginObject();
    j.Key("name");
    j.String(f.InsName);
    j.Key("serial_number");
    j.String(f.InsSerial);
    j.EndObject();
    j.Key("group_by");
    j.String(f.GroupBy);
    j.Key("deleted");
    j.Bool(Deleted(f.Delete));
    j.Key("groups");
    j.BeginArray();
    for (const auto& g : f.Groups)
        Group(j, *g);
    j.EndArray();
    j.Key("locations");
    j.BeginArray();
    // Folders without locations or snapshots have null here; the keys are still written, each with
    // an empty array.
    if (f.Locations)
        for (const auto& l : *f.Locations)
            Location(j, *l);
    j.EndArray();
    j.Key("snapshots");
    j.BeginArray();
    if (f.Octaves)
        for (const auto& s : *f.Octaves)
            Snapshot(j, *s);
    j.EndArray();
    j.EndObject();
}

}  // namespace

void WriteFolderDumpJson(const Collection<clsFolder>& folders, const Writer& write)
{
    JsonWriter j(write);
    j.BeginObject();
    j.Key("format");
    j.Literal("\"tremora-folder\"");
    j.Key("version");
    // The version of the form as a whole, which scripts can test before they read the folders.
    j.Integer(1);
    j.Key("folders");
    j.BeginArray();
    for (const auto& folder : folders) {
        Folder(j, *folder);
        j.Pass(false);
    }
    j.EndArray();
    j.EndObject();
    // Every bracket is closed by now, so this adds a bare line end, with no comma or indentation.
    j.Literal("\n");
    // Needed even for a short document: one below 64 KiB has not been passed on at all until now.
    j.Pass(true);
}
