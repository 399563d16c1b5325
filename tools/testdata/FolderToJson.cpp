/*
 * Turns a tree of folders into Qt JSON values by walking it from the top: folder, then groups,
 * locations and snapshots, then measurements and readings, with a small helper for each level that
 * returns a finished object to its caller. Dates, times and fixed arrays go through shared
 * helpers, so they have the same shape wherever they occur. A measurement's own answer to IsLog()
 * selects which of two record layouts is read. The records are only read, and nothing is filtered,
 * sorted or checked on the way. Child arrays keep the order of their collections, so two trees
 * with the same items in another order give different JSON.
 */
#include "testdata/FolderToJson.h"

#include "core/datafiles/JsonText.h"
#include "core/model/clsA8MeasurementData.h"
#include "core/model/clsFolder.h"
#include "core/model/clsMeasurementData.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace {

// The parts are copied as they are held, with no calendar check and no century added: a date
// stored as 14, 3, 24 gives a Year of 24, not 2024.
QJsonObject DateJson(const clsDate& d)
{
    return {{"Day", d.Day}, {"Month", d.Month}, {"Year", d.Year}};
}

QJsonObject TimeJson(const clsTime& t)
{
    return {{"Hour", t.Hour}, {"Minute", t.Minute}, {"Second", t.Second}, {"Hundredths", t.Hundredths}};
}

// The length comes from the array's type, so unset elements are written too. Numbers of whatever
// type are widened to double, while texts stay texts.
template <typename T, std::size_t N>
QJsonArray ArrayJson(const std::array<T, N>& values)
{
    QJsonArray array;
    for (const auto& v : values) {
        // The choice must be made at compile time: with a plain if, the cast to double would also
        // be compiled for QString and fail.
        if constexpr (std::is_same_v<T, QString>)
            array.append(v);
        else
            array.append(static_cast<double>(v));
    }
    return array;
}

// Adds the fields common to both measurement classes to the caller's object. Assigning to a key
// that exists replaces its value, so a key added by MeasurementJson or LogJson must not repeat one
// from here.
void BaseJson(QJsonObject& o, const clsMeasurementBase& m)
{
    o["Instrument"] = m.Instrument;
    o["Record"] = m.Record;
    o["UserRecord"] = m.UserRecord;
    o["Employee"] = m.Employee;
    o["Tool"] = m.Tool;
    o["Location"] = m.Location;
    o["Image"] = m.Image;
    o["Metric"] = m.Metric;
    o["Units"] = m.Units;
    o["OverX"] = m.OverX;
    o["OverY"] = m.OverY;
    o["OverZ"] = m.OverZ;
    o["StartTime"] = TimeJson(m.StartTime);
    o["StartDate"] = DateJson(m.StartDate);
    o["EndTime"] = TimeJson(m.EndTime);
    o["EndDate"] = DateJson(m.EndDate);
    o["HistoryLength"] = m.HistoryLength;
    o["sHarm"] = static_cast<double>(m.sHarm);
    o["sShiftVDV"] = static_cast<double>(m.sShiftVDV);
    o["iMeasurementType"] = m.iMeasurementType;
    o["Number"] = m.Number;
    o["Note"] = m.Note;
    o["Delete"] = m.Delete;
    o["Include"] = m.Include;
}

QJsonObject MeasurementJson(const clsMeasurementData& m)
{
    QJsonObject o;
    // Names the layout for the reader, since some keys occur in both with different shapes:
    // CrestFactor is a single number here but an array by axis in LogJson.
    o["Class"] = QStringLiteral("clsMeasurementData");
    BaseJson(o, m);
    o["Mode"] = m.Mode;
    o["SerialNumber"] = m.SerialNumber;
    o["CalibrationDue"] = m.CalibrationDue;
    o["Range"] = m.Range;
    o["Accelerometer"] = m.Accelerometer;
    o["MeasurePeriod"] = TimeJson(m.MeasurePeriod);
    o["HistoryIntervalEnabled"] = m.HistoryIntervalEnabled;
    o["HistoryInterval"] = m.HistoryInterval;
    o["HistoryTruncated"] = m.HistoryTruncated;
    o["ValueX"] = m.ValueX;
    o["ValueY"] = m.ValueY;
    o["ValueZ"] = m.ValueZ;
    o["CrestFactor"] = m.CrestFactor;
    o["ExpTime"] = TimeJson(m.ExpTime);
    o["ValueX175"] = m.ValueX175;
    o["ValueY175"] = m.ValueY175;
    o["ValueZ175"] = m.ValueZ175;
    o["iSelectedMainTab"] = m.iSelectedMainTab;
    o["VersionNumber"] = m.VersionNumber;
    o["EnableVDV"] = m.EnableVDV;
    o["Filter"] = ArrayJson(m.Filter);
    o["Weighting"] = ArrayJson(m.Weighting);
    o["Pmax"] = ArrayJson(m.Pmax);
    o["AEQAverage"] = ArrayJson(m.AEQAverage);
    o["Amax"] = ArrayJson(m.Amax);
    QJsonArray history;
    // A record has no number of its own in the JSON; its place in the array is what identifies it.
    // A measurement without records still gets the key, with an empty array.
    for (const auto& h : m.TimeHistory)
        history.append(QJsonObject{{"AEqAverageX", h->AEqAverageX}, {"AmaxX", h->AmaxX}, {"PmaxX", h->PmaxX},
                                   {"AEqAverageY", h->AEqAverageY}, {"AmaxY", h->AmaxY}, {"PmaxY", h->PmaxY},
                                   {"AEqAverageZ", h->AEqAverageZ}, {"AmaxZ", h->AmaxZ}, {"PmaxZ", h->PmaxZ}});
    o["TimeHistory"] = history;
    return o;
}

QJsonObject LogJson(const clsA8MeasurementData& m)
{
    QJsonObject o;
    o["Class"] = QStringLiteral("clsA8MeasurementData");
    BaseJson(o, m);
    o["HeaderVersion"] = m.HeaderVersion;
    o["Model"] = m.Model;
    o["SerialNumber"] = m.SerialNumber;
    o["Range"] = m.Range;
    o["Language"] = m.Language;
    o["EnableTimeInterval"] = m.EnableTimeInterval;
    o["Interval"] = m.Interval;
    o["Sensitivity"] = m.Sensitivity;
    o["EnableVectorSum"] = m.EnableVectorSum;
    o["EnableDominantAxis"] = m.EnableDominantAxis;
    o["EnableExposurePoints"] = m.EnableExposurePoints;
    o["EnableVDV"] = m.EnableVDV;
    o["EnableCrestFactor"] = m.EnableCrestFactor;
    o["ActionValue"] = m.ActionValue;
    o["LimitValue"] = m.LimitValue;
    o["VDVActionValue"] = m.VDVActionValue;
    o["VDVlimitValue"] = m.VDVlimitValue;
    o["FactoryCalDate"] = DateJson(m.FactoryCalDate);
    o["FactoryCalTime"] = TimeJson(m.FactoryCalTime);
    o["UserCalDate"] = DateJson(m.UserCalDate);
    o["UserCalTime"] = TimeJson(m.UserCalTime);
    o["BandPass"] = m.BandPass;
    o["Padding"] = ArrayJson(m.Padding);
    // Elapsed and exposure times are plain counts of seconds in a log, where MeasurementJson
    // writes ExpTime in parts: a six-hour exposure is 21600 here.
    o["ElapsedTime"] = m.ElapsedTime;
    o["ExposureTime"] = m.ExposureTime;
    o["VectorSum"] = m.VectorSum;
    o["DominantAxis"] = m.DominantAxis;
    // The synthetic logs number directions from 1, while the arrays below count from 0. With AEq
    // 0.2, 0.2, 0.5 and scaling 1.4, 1.4, 1.0 the weighted values are 0.28, 0.28, 0.5, so
    // direction 3 belongs to index 2.
    o["DominantAxisDirection"] = m.DominantAxisDirection;
    o["ExposurePoints"] = m.ExposurePoints;
    o["ExposurePoints15m"] = m.ExposurePoints15m;
    o["ExposurePoints30m"] = m.ExposurePoints30m;
    o["ExposurePoints1hr"] = m.ExposurePoints1hr;
    o["ExposurePoints8hr"] = m.ExposurePoints8hr;
    o["VDVVectorSum"] = m.VDVVectorSum;
    o["VDVDominantAxis"] = m.VDVDominantAxis;
    o["VDVDominantAxisDirection"] = m.VDVDominantAxisDirection;
    o["Axis"] = ArrayJson(m.Axis);
    o["Scaling"] = ArrayJson(m.Scaling);
    o["AEq"] = ArrayJson(m.AEq);
    o["Peak"] = ArrayJson(m.Peak);
    o["VDV"] = ArrayJson(m.VDV);
    o["CrestFactor"] = ArrayJson(m.CrestFactor);
    o["Overload"] = ArrayJson(m.Overload);
    o["Underrange"] = ArrayJson(m.Underrange);
    o["TransducerRemoved"] = m.TransducerRemoved;
    o["OverloadPercentage"] = m.OverloadPercentage;
    // The name is held one character to an element and is not joined here: LOG0001.A8 in 16
    // elements gives ten one-character texts followed by six spaces.
    o["FileName"] = ArrayJson(m.FileName);
    o["ModeStr"] = m.ModeStr;
    o["AccelerometerStr"] = m.AccelerometerStr;
    o["RangeStr"] = m.RangeStr;
    o["VersionNumber"] = m.VersionNumber;
    QJsonArray history;
    // The flag texts can be shared between records through a common Flags object, so they are read
    // by axis through the accessors. Listing axes 0, 1, 2 keeps their indexes in step with AEq and
    // the other arrays.
    for (const auto& h : m.TimeHistory)
        history.append(QJsonObject{{"AEq", ArrayJson(h->AEq)},
                                   {"Peak", ArrayJson(h->Peak)},
                                   {"VDV", ArrayJson(h->VDV)},
                                   {"CrestFactor", ArrayJson(h->CrestFactor)},
                                   {"Overload", QJsonArray{h->Overload(0), h->Overload(1), h->Overload(2)}},
                                   {"Underrange", QJsonArray{h->Underrange(0), h->Underrange(1), h->Underrange(2)}},
                                   {"VectorSum", h->VectorSum},
                                   {"DominantAxis", h->DominantAxis},
                                   {"DominantAxisDirection", h->DominantAxisDirection},
                                   {"VDVVectorSum", h->VDVVectorSum},
                                   {"VDVDominantAxis", h->VDVDominantAxis},
                                   {"VDVDominantAxisDirection", h->VDVDominantAxisDirection}});
    o["TimeHistory"] = history;
    return o;
}

// The casts are unchecked, so IsLog() must be true exactly for clsA8MeasurementData objects; a
// wrong answer would read one class's memory as the other. The group's IsTrevan mark plays no part
// in the choice.
QJsonObject AnyMeasurementJson(const clsMeasurementBase& m)
{
    if (m.IsLog())
        return LogJson(static_cast<const clsA8MeasurementData&>(m));
    return MeasurementJson(static_cast<const clsMeasurementData&>(m));
}

// With withMeasurements false the Measurements key stays, holding an empty array, so the result
// looks like that of a group that has none.
QJsonObject GroupJson(const clsGroup& g, bool withMeasurements = true)
{
    QJsonArray measurements;
    if (withMeasurements)
        for (const auto& m : g.Measurements)
            measurements.append(AnyMeasurementJson(*m));
    return {{"Name", g.Name},
            {"Number", g.Number},
            {"Note", g.Note},
            {"iMeasurementType", g.iMeasurementType},
            {"iIntegration", g.iIntegration},
            {"Units", g.Units},
            {"Delete", g.Delete},
            {"IsTrevan", g.IsTrevan},
            {"Measurements", measurements}};
}

// Include is written as a value and does not act as a filter: a reading marked "N" is still
// listed.
QJsonObject LocationJson(const clsLocation& l)
{
    QJsonArray datas;
    for (const auto& d : l.LocationDatas)
        datas.append(QJsonObject{{"Number", d->Number},
                                 {"SampleTime", TimeJson(d->SampleTime)},
                                 {"SampleDate", DateJson(d->SampleDate)},
                                 {"Value", static_cast<double>(d->Value)},
                                 {"Detector", d->Detector},
                                 {"Filter", d->Filter},
                                 {"xType", d->xType},
                                 {"Overload", d->Overload},
                                 {"ValueType", d->ValueType},
                                 {"Include", d->Include},
                                 {"Delete", d->Delete}});
    return {{"Name", l.Name}, {"Number", l.Number}, {"Note", l.Note}, {"Delete", l.Delete}, {"LocationDatas", datas}};
}

// The bands are floats widened to double, so a stored 0.1 appears as about 0.100000001. Expected
// values must be widened from float in the same way to compare equal.
QJsonObject OctaveJson(const clsOctave& o)
{
    return {{"Name", o.Name},
            {"xDate", DateJson(o.xDate)},
            {"Time", TimeJson(o.Time)},
            {"Oct16", o.Oct16},
            {"Oct31", o.Oct31},
            {"Oct63", o.Oct63},
            {"Oct125", o.Oct125},
            {"Oct250", o.Oct250},
            {"Oct500", o.Oct500},
            {"Oct1k", o.Oct1k},
            {"Oct2k", o.Oct2k},
            {"Oct4k", o.Oct4k},
            {"Oct8k", o.Oct8k},
            {"xType", o.xType},
            {"Filter", o.Filter},
            {"Range", o.Range},
            {"Note", o.Note},
            {"Delete", o.Delete}};
}

}  // namespace

namespace {
// The folder's Locations, Octaves, xDate and Time are dereferenced without a test and must be set,
// as must the items in the collections; File alone may be null.
QJsonObject FolderJson(const clsFolder& f, bool withGroups)
{
    QJsonArray groups, locations, octaves;
    if (withGroups)
        for (const auto& g : f.Groups)
            groups.append(GroupJson(*g));
    for (const auto& l : *f.Locations)
        locations.append(LocationJson(*l));
    for (const auto& o : *f.Octaves)
        octaves.append(OctaveJson(*o));
    // Stays an empty object for a folder without a file, so the File key is always there. As the
    // file's name and DataSaved are included, folders with equal contents still differ when these
    // do.
    QJsonObject file;
    if (f.File)
        file = {{"FileId", f.File->FileId},
                {"File_Name", f.File->File_Name},
                {"DataSaved", f.File->DataSaved},
                {"IsTrevan", f.File->IsTrevan},
                {"IsOldStyle", f.File->IsOldStyle}};
    return {{"Name", f.Name},
            {"InsName", f.InsName},
            {"InsSerial", f.InsSerial},
            {"InsType", f.InsType},
            {"xDate", DateJson(*f.xDate)},
            {"Time", TimeJson(*f.Time)},
            {"GroupBy", f.GroupBy},
            {"IsTrevan", f.IsTrevan},
            {"bViewAllModes", f.bViewAllModes},
            {"Delete", f.Delete},
            {"File", file},
            {"Groups", groups},
            {"Locations", locations},
            {"Octaves", octaves}};
}
}  // namespace

QJsonObject FolderToJson(const clsFolder& f) { return FolderJson(f, true); }

// Folders that share one clsFile each carry a full copy of its fields, so the JSON does not show
// whether they point to the same object. An empty collection gives an empty array.
QJsonArray FoldersToJson(const Collection<clsFolder>& folders)
{
    QJsonArray array;
    for (const auto& f : folders)
        array.append(FolderToJson(*f));
    return array;
}
