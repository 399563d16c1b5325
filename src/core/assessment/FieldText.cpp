/*
 * Produces the text of one table cell: a field of one measurement, chosen by its position in a
 * mode's catalogue. GetFieldText turns the position into a Field, asks CommonField first and then
 * LogField or DownloadedField, depending on the record family. Asking has side effects: A(8),
 * exposure points and shift VDV of an included measurement are added to the totals in TableFill,
 * overall and per day. A fill must therefore start from cleared totals and ask for each of these
 * fields once per measurement. A result without a value means failure and is reported to the user,
 * while an empty string is an ordinary blank cell.
 */
#include "core/assessment/FieldText.h"

#include "core/app/NameTables.h"
#include "core/app/Workspace.h"
#include "core/app/FieldCatalogue.h"
#include "core/assessment/ValueFormat.h"
#include "core/model/clsA8MeasurementData.h"
#include "core/model/clsGroup.h"
#include "core/model/clsMeasurementData.h"
#include "core/model/DigitText.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

// Inverts the meter's setting: Axis tells which axis each channel measured, AxisSlot which channel
// holds each axis. Axis {2, 0, 1} gives AxisSlot {1, 2, 0}, so X is read from index 1.
void SetLogAxisMapping(TableFill& fill, const clsA8MeasurementData& m)
{
    // Settings that do not name each of X, Y and Z exactly once (a meter that left them at 0) would show one
    // channel under two or three axes: channels 1, 2 and 3 are then X, Y and Z.
    std::array<int, 3> named{0, 0, 0};
    // A code outside 0 to 2 is not counted, which keeps the index in range and leaves some axis at
    // 0, so the default order is used.
    for (const std::int32_t code : m.Axis)
        if (code >= 0 && code <= 2)
            ++named[static_cast<size_t>(code)];
    if (named != std::array<int, 3>{1, 1, 1}) {
        fill.AxisSlot = {0, 1, 2};
        return;
    }
    for (int axis = 0; axis < 3; ++axis) {
        for (int slot = 0; slot < 3; ++slot) {
            // After the check above each axis has exactly one matching slot, so all three entries
            // are overwritten and none is left over from another measurement.
            if (m.Axis[static_cast<size_t>(slot)] == axis) {
                fill.AxisSlot[static_cast<size_t>(axis)] = slot;
                break;
            }
        }
    }
}

// Finds the totals of the measurement's start date and creates them for the first measurement of
// that date. The reference points into fill.Days, and a later call that inserts a day may
// invalidate it, so use it at once and do not keep it.
ExposureAccumulator& DayTotals(TableFill& fill, const clsMeasurementBase& m)
{
    const QDate date = m.StartDate.ToDate();
    // The binary search needs Days sorted by date. Inserting at the position it finds keeps that
    // order even when measurements do not come in date order.
    auto at = std::lower_bound(fill.Days.begin(), fill.Days.end(), date,
                               [](const DayExposure& day, const QDate& d) { return day.Date < d; });
    if (at == fill.Days.end() || at->Date != date)
        at = fill.Days.insert(at, DayExposure{date, m.StartDate.FormDate(), {}});
    return at->Exposure;
}

namespace {

// What the field computations need to know about the table being filled.
struct FieldRun {
    // The references are borrowed from the caller, so a FieldRun must not outlive the call that
    // builds it.
    const Preferences& prefs;
    const QLocale& locale;
    TableFill& fill;
    bool logGroup;
    int target;
    // Kept apart from the measurement's iMeasurementType: this one chooses between r.m.s. and VDV
    // in the "Dominant" column, the other one drives the formulas.
    int mode;  // the catalogue's mode
};

// Only "Y" counts; a blank or any other mark keeps the measurement out of the totals and shows as
// "No".
bool Included(const clsMeasurementBase& m) { return m.Include == QLatin1String("Y"); }

QString Formatted(const FieldRun& r, const clsMeasurementBase& m, double value, int decimals, int metric,
                  const QString& instrument)
{
    // A fill unit of 0 or more applies to the whole table; a negative one leaves each measurement
    // in its own units.
    const int units = r.fill.Units >= 0 ? r.fill.Units : m.Units;
    return FormatMeasurementValue(value, decimals, metric, units, instrument, r.logGroup, r.locale);
}

// No value: the computation failed and the field reports it.
using FieldResult = std::optional<QString>;

FieldResult PartialExposureField(const FieldRun& r, clsMeasurementBase& m)
{
    const double a8 = PartialExposureA8(m);
    // Tested before anything is stored, since one infinite or NaN value would spoil the sums for
    // the rest of the fill.
    if (!std::isfinite(a8))
        return std::nullopt;
    // The record keeps a float, but the sums below take the double, so neither that loss nor the
    // two decimals shown add up in the totals.
    m.sHarm = static_cast<float>(a8);
    if (Included(m)) {
        r.fill.Exposure.SumHarmSquared += a8 * a8;
        DayTotals(r.fill, m).SumHarmSquared += a8 * a8;
    }
    return Formatted(r, m, a8, 2, 2, m.Instrument);
}

// `hours` is the exposure to score. Only the column for the measurement's own exposure time sets
// addToTotal; the 15-minute and 1-hour columns score a fixed time and would count the measurement
// again.
FieldResult PointsField(const FieldRun& r, clsMeasurementBase& m, double hours, bool addToTotal)
{
    const std::optional<double> exact = ExposurePointsExact(r.prefs, m, hours);
    // A mode without exposure points gives a blank cell, not an error.
    if (!exact)
        return QString();
    const std::optional<std::int32_t> points = WholeExposurePoints(*exact);
    if (!points)
        return std::nullopt;
    if (addToTotal && Included(m)) {
        const auto add = [&](std::int32_t& to) {
            // The sum is made in 64 bits, so an overflow is seen before it is stored and `to`
            // keeps its old value. The field then fails and does not show points that the total
            // lacks.
            const std::int64_t total = std::int64_t{to} + *points;
            if (total > std::numeric_limits<std::int32_t>::max() || total < std::numeric_limits<std::int32_t>::min())
                return false;
            to = static_cast<std::int32_t>(total);
            return true;
        };
        if (!add(r.fill.Exposure.TotalPoints) || !add(DayTotals(r.fill, m).TotalPoints))
            return std::nullopt;
    }
    // Print gets bare digits, other targets the locale's grouping: 1250 against "1,250" in
    // English.
    if (r.target == FieldTarget::Print)
        return QString::number(*points);
    return FormatFixed(*points, 0, r.locale, true);
}

FieldResult ShiftVdvField(const FieldRun& r, clsMeasurementBase& m)
{
    const std::optional<double> vdv = ShiftVdv(m);
    // Without a measured time there is nothing to scale, so the cell stays blank.
    if (!vdv)
        return QString();
    if (!std::isfinite(*vdv))
        return std::nullopt;
    m.sShiftVDV = static_cast<float>(*vdv);
    // An excluded measurement counts in no total; a log measurement's VDV counts only when its meter had
    // VDV enabled.
    const auto* log = m.IsLog() ? static_cast<const clsA8MeasurementData*>(&m) : nullptr;
    if (Included(m) && (!log || log->EnableVDV == 1)) {
        // TotalVdv takes a fourth root, so fourth powers are summed: two shift VDVs of 2 give 32
        // and a total of about 2.38, not 4.
        const double vdv4 = (*vdv) * (*vdv) * (*vdv) * (*vdv);
        r.fill.Exposure.SumShiftVdv4 += vdv4;
        DayTotals(r.fill, m).SumShiftVdv4 += vdv4;
    }
    return Formatted(r, m, *vdv, 2, 2, m.Instrument);
}

// The fields by what they show. The table fills ask for a field of every cell, so each catalogue's names
// are turned into these once.
enum class Field : std::uint8_t {
    Other,  // a name no computation knows: an empty text
    Number, Date, Time, Note, PartialExposure, ExposurePoints, Points15m, Points1h, NoPoints,
    MaxDurationActionRms, MaxDurationActionVdv, MaxDurationLimitRms, MaxDurationLimitVdv, ShiftVdv,
    Employee, Location, Record, Tool, Instrument, Units, Mode, Integration, Included,
    Duration, X, Y, Z, XVdv, YVdv, ZVdv, Dominant, VectorSum, Overload, ExposureTime, SerialNumber,
    Version, CalibrationDue, Range, Sensitivity,
};

// Names must match the catalogue's spelling exactly, case and spaces included. A catalogue name
// changed without changing it here becomes Other, and its column goes blank.
Field FieldOfName(const QString& name)
{
    static const QHash<QString, Field> named = {
        {QStringLiteral("No"), Field::Number},
        {QStringLiteral("Date"), Field::Date},
        {QStringLiteral("Time"), Field::Time},
        {QStringLiteral("Note"), Field::Note},
        {QStringLiteral("Ai(8)"), Field::PartialExposure},
        {QStringLiteral("Exposure Points"), Field::ExposurePoints},
        {QStringLiteral("Points [15m]"), Field::Points15m},
        {QStringLiteral("Points [1h]"), Field::Points1h},
        {QStringLiteral("Points [30m]"), Field::NoPoints},
        {QStringLiteral("Points [8h]"), Field::NoPoints},
        {QStringLiteral("Shift VDV"), Field::ShiftVdv},
        {QStringLiteral("Employee"), Field::Employee},
        {QStringLiteral("Location"), Field::Location},
        {QStringLiteral("Record"), Field::Record},
        {QStringLiteral("Tool"), Field::Tool},
        {QStringLiteral("Instrument"), Field::Instrument},
        {QStringLiteral("Units"), Field::Units},
        {QStringLiteral("Mode"), Field::Mode},
        {QStringLiteral("Integration"), Field::Integration},
        {QStringLiteral("Inc"), Field::Included},
        {QStringLiteral("Duration"), Field::Duration},
        {QStringLiteral("X"), Field::X},
        {QStringLiteral("Y"), Field::Y},
        {QStringLiteral("Z"), Field::Z},
        {QStringLiteral("X (vdv)"), Field::XVdv},
        {QStringLiteral("Y (vdv)"), Field::YVdv},
        {QStringLiteral("Z (vdv)"), Field::ZVdv},
        {QStringLiteral("Dominant"), Field::Dominant},
        {QStringLiteral("Vector Sum"), Field::VectorSum},
        {QStringLiteral("OL"), Field::Overload},
        {QStringLiteral("Exp"), Field::ExposureTime},
        {QStringLiteral("Serial No."), Field::SerialNumber},
        {QStringLiteral("Version"), Field::Version},
        {QStringLiteral("Fac Cal Due"), Field::CalibrationDue},
        {QStringLiteral("Range"), Field::Range},
        {QStringLiteral("Sensitivity"), Field::Sensitivity},
    };
    if (name.startsWith(QLatin1String("Max Dur("))) {
        // "Max Dur(" is 8 characters long, so position 8 is the first one after the bracket: "L"
        // selects the limit value, anything else the action value.
        const bool limit = name.mid(8, 1) == QLatin1String("L");
        const bool vdv = name.contains(QLatin1String("(vdv)"));
        return limit ? (vdv ? Field::MaxDurationLimitVdv : Field::MaxDurationLimitRms)
                     : (vdv ? Field::MaxDurationActionVdv : Field::MaxDurationActionRms);
    }
    return named.value(name, Field::Other);
}

// The field of a catalogue position; none outside the catalogue.
std::optional<Field> FieldAt(int mode, int fieldIndex)
{
    // Built on the first call and kept for the rest of the run. Slot 0 stays empty so that a mode
    // is its own index. FieldCount and FieldName count fields from 1, the vectors and fieldIndex
    // from 0.
    static const std::array<std::vector<Field>, 6> catalogues = [] {
        std::array<std::vector<Field>, 6> made;
        for (int m = 1; m <= 5; ++m)
            for (int n = 1; n <= FieldCount(m); ++n)
                made[static_cast<size_t>(m)].push_back(FieldOfName(FieldName(m, n)));
        return made;
    }();
    if (mode < 1 || mode > 5 || fieldIndex < 0)
        return std::nullopt;
    const std::vector<Field>& fields = catalogues[static_cast<size_t>(mode)];
    if (static_cast<size_t>(fieldIndex) >= fields.size())
        return std::nullopt;
    return fields[static_cast<size_t>(fieldIndex)];
}

}  // namespace

QString FieldUnit(int mode, int fieldNumber, int metric, int units, bool bLogGroup)
{
    // fieldNumber counts from 1 and FieldAt from 0; a fieldNumber of 0 becomes -1 and gives no
    // unit.
    const std::optional<Field> field = FieldAt(mode, fieldNumber - 1);
    if (!field)
        return {};
    // The units follow the metric each field is formatted with below.
    switch (*field) {
    case Field::X:
    case Field::Y:
    case Field::Z: return ShownUnitText(metric, units, bLogGroup);
    // In mode 5 this column shows the dominant VDV, so its unit changes with it.
    case Field::Dominant:
        return mode == 5 ? ShownVdvUnitText(metric, units, bLogGroup) : ShownUnitText(metric, units, bLogGroup);
    // These values are formatted with metric 2 whatever the measurement's own metric is, so the
    // caller's `metric` is not used for them. Change both places together, or the heading will
    // name a unit the cells do not have.
    case Field::VectorSum:
    case Field::PartialExposure: return ShownUnitText(2, units, bLogGroup);
    case Field::XVdv:
    case Field::YVdv:
    case Field::ZVdv:
    case Field::ShiftVdv: return ShownVdvUnitText(2, units, bLogGroup);
    case Field::ExposureTime:
    case Field::MaxDurationActionRms:
    case Field::MaxDurationActionVdv:
    case Field::MaxDurationLimitRms:
    case Field::MaxDurationLimitVdv: return QStringLiteral("hh:mm");
    case Field::Duration: return QStringLiteral("hh:mm:ss");
    default: return {};
    }
}

QString FieldHeading(int mode, int fieldNumber, int metric, int units, bool bLogGroup)
{
    return WithUnit(FieldName(mode, fieldNumber), FieldUnit(mode, fieldNumber, metric, units, bLogGroup));
}

namespace {

// A field that was recognised, with its result (which may be a failure).
std::optional<FieldResult> Found(FieldResult result)
{
    // The outer optional says the field was recognised, the inner one whether it could be
    // computed. A failed computation is thus not taken for a field that CommonField leaves to the
    // family functions.
    return std::optional<FieldResult>(std::in_place, std::move(result));
}

// Fields computed the same way for both families; no value for the others.
std::optional<FieldResult> CommonField(const FieldRun& r, clsMeasurementBase& m, Field field)
{
    switch (field) {
    case Field::Number: return Found(QString::number(m.Number));
    case Field::Date: return Found(m.StartDate.FormDate());
    case Field::Time: return Found(m.StartTime.FormTime(false));
    case Field::Note: return Found(m.Note);
    case Field::PartialExposure: return Found(PartialExposureField(r, m));
    case Field::ExposurePoints: return Found(PointsField(r, m, ExposureHours(m), true));
    case Field::Points15m: return Found(PointsField(r, m, 0.25, false));
    case Field::Points1h: return Found(PointsField(r, m, 1.0, false));
    case Field::NoPoints: return Found(QString());
    case Field::MaxDurationActionRms: return Found(MaxDurationText(r.prefs, m, false, false));
    case Field::MaxDurationActionVdv: return Found(MaxDurationText(r.prefs, m, false, true));
    case Field::MaxDurationLimitRms: return Found(MaxDurationText(r.prefs, m, true, false));
    case Field::MaxDurationLimitVdv: return Found(MaxDurationText(r.prefs, m, true, true));
    case Field::ShiftVdv: return Found(ShiftVdvField(r, m));
    case Field::Employee: return Found(m.Employee);
    case Field::Location: return Found(m.Location);
    case Field::Record: return Found(m.UserRecord);
    case Field::Tool: return Found(m.Tool);
    case Field::Instrument: return Found(m.Instrument);
    case Field::Units: return Found(UnitText(m.Units));
    case Field::Mode: return Found(NameTables::ModeNames(m.iMeasurementType).trimmed());
    case Field::Integration: return Found(NameTables::IntegrationNames(m.Metric));
    case Field::Included: return Found(Included(m) ? QStringLiteral("Yes") : QStringLiteral("No"));
    // Leaves the field to LogField or DownloadedField, which give an empty text for what they do
    // not know either.
    default: return std::nullopt;
    }
}

FieldResult DownloadedField(const FieldRun& r, clsMeasurementData& m, Field field)
{
    // These records hold their values by axis, so AxisSlot plays no part here.
    switch (field) {
    case Field::Duration: return m.MeasurePeriod.FormTime(true);
    case Field::X: return Formatted(r, m, m.ValueX, 2, m.Metric, m.Instrument);
    case Field::Y: return Formatted(r, m, m.ValueY, 2, m.Metric, m.Instrument);
    case Field::Z: return Formatted(r, m, m.ValueZ, 2, m.Metric, m.Instrument);
    case Field::XVdv: return Formatted(r, m, m.ValueX175, 2, 2, QString());
    case Field::YVdv: return Formatted(r, m, m.ValueY175, 2, 2, QString());
    case Field::ZVdv: return Formatted(r, m, m.ValueZ175, 2, 2, QString());
    case Field::Dominant: {
        // The catalogue's mode decides, so the same record can show its dominant VDV in one table
        // and its dominant r.m.s. value in another.
        const double v = r.mode == 5 ? MaxOfThree(m.ValueX175, m.ValueY175, m.ValueZ175)
                                     : MaxOfThree(m.ValueX, m.ValueY, m.ValueZ);
        return Formatted(r, m, v, 2, m.Metric, m.Instrument);
    }
    // The sum is worked out from the three axes, with two decimals for hand-arm and one for the
    // other modes.
    case Field::VectorSum: return Formatted(r, m, RmsVectorSum(m), m.iMeasurementType == 1 ? 2 : 1, 2, QString());
    case Field::Overload: {
        const auto over = [](const QString& f) { return f == QLatin1String("Y"); };
        return over(m.OverX) || over(m.OverY) || over(m.OverZ) ? QStringLiteral("Yes") : QStringLiteral("  ");
    }
    case Field::ExposureTime: return m.ExpTime.FormTime(false);
    case Field::SerialNumber: return m.SerialNumber;
    case Field::Version: return m.VersionNumber;
    case Field::CalibrationDue:
        // An unset date shows the fixed placeholder text in place of the stored one.
        return CalibrationDueUnset(m.CalibrationDue) ? QString::fromLatin1(CalibrationNotSet) : m.CalibrationDue;
    case Field::Range: return RangeText(m);
    case Field::Sensitivity: return SensitivityText(m);
    default: return QString();
    }
}

FieldResult LogField(const FieldRun& r, clsA8MeasurementData& m, Field field)
{
    // Turns an axis (0 X, 1 Y, 2 Z) into the channel index holding it. AxisSlot must have been set
    // for this same measurement, which GetFieldText does just before.
    const auto slot = [&](int axis) { return static_cast<size_t>(r.fill.AxisSlot[static_cast<size_t>(axis)]); };
    const auto twoDecimals = [&](double v) { return FormatTwoDecimals(v, r.locale); };
    switch (field) {
    case Field::Duration:
        // Splits whole seconds: 3725 gives 1, 2 and 5.
        return DigitText::Joined(u':', m.ElapsedTime / 3600, (m.ElapsedTime % 3600) / 60, m.ElapsedTime % 60);
    case Field::X: return twoDecimals(m.AEq[slot(0)]);
    case Field::Y: return twoDecimals(m.AEq[slot(1)]);
    case Field::Z: return twoDecimals(m.AEq[slot(2)]);
    case Field::XVdv: return twoDecimals(m.VDV[slot(0)]);
    case Field::YVdv: return twoDecimals(m.VDV[slot(1)]);
    case Field::ZVdv: return twoDecimals(m.VDV[slot(2)]);
    case Field::Dominant: {
        const double v = r.mode == 5 ? m.VDVDominantAxis : m.DominantAxis;
        // Print shows the stored number with two decimals; other targets go through Formatted,
        // which brings in the table's units.
        return r.target == FieldTarget::Print ? twoDecimals(v) : Formatted(r, m, v, 2, m.Metric, m.Instrument);
    }
    case Field::VectorSum:
        // Shows the sum stored by the meter, while A(8) and points use RmsVectorSum, so this
        // column need not agree with them to the last digit.
        if (m.iMeasurementType == 1) {
            if (!std::isfinite(m.VectorSum))
                return QStringLiteral("0");
            return r.target == FieldTarget::Print ? twoDecimals(m.VectorSum)
                                                  : Formatted(r, m, m.VectorSum, 2, 2, m.Instrument);
        }
        return Formatted(r, m, m.VDVVectorSum, 1, 2, m.Instrument);
    case Field::Overload:
        // One overloaded channel is enough for "Yes".
        return m.Overload[0] + m.Overload[1] + m.Overload[2] > 0 ? QStringLiteral("Yes") : QString();
    // Leftover seconds are dropped, not rounded: 5399 s gives 1 and 29.
    case Field::ExposureTime: return DigitText::Joined(u':', m.ExposureTime / 3600, (m.ExposureTime % 3600) / 60);
    // Padded with zeros to six digits, so 1234 shows as "001234"; a longer number is not cut.
    case Field::SerialNumber: return QStringLiteral("%1").arg(m.SerialNumber, 6, 10, QLatin1Char('0'));
    // The version is stored in hundredths: 105 stands for 1.05.
    case Field::Version: return FormatFixed(m.VersionNumber / 100.0, 2, r.locale, false);
    case Field::CalibrationDue: return CalibrationDueText(m.FactoryCalDate);
    case Field::Range: return LogRangeText(m);
    case Field::Sensitivity: return SensitivityText(m);
    default: return QString();
    }
}

}  // namespace

QString GetFieldText(Workspace& ws, TableFill& fill, const clsGroup& group, int target, int fieldIndex,
                     int measurementIndex, int mode)
{
    // A position outside the catalogue returns an empty text here, before the message below can
    // appear.
    const std::optional<Field> field = FieldAt(mode, fieldIndex);
    if (!field)
        return {};

    // Starts without a value, so a measurement index outside the group ends in the message below,
    // as a failed computation does.
    FieldResult result;
    if (measurementIndex >= 1 && measurementIndex <= group.Measurements.Count()) {
        clsMeasurementBase& m = *group.Measurements.Item(measurementIndex);
        auto* log = m.IsLog() ? static_cast<clsA8MeasurementData*>(&m) : nullptr;
        // Repeated for every cell because `fill` is shared by all rows and another log may have
        // its channels on other axes.
        if (log)
            SetLogAxisMapping(fill, *log);
        const FieldRun run{ws.Prefs, ws.App.Locale, fill, group.IsTrevan, target, mode};
        // The common fields come first; only when this returns nothing is the family's own
        // function asked, so a field is computed, and added to the totals, once per call.
        if (std::optional<FieldResult> common = CommonField(run, m, *field))
            result = std::move(*common);
        else if (log)
            result = LogField(run, *log, *field);
        else
            result = DownloadedField(run, static_cast<clsMeasurementData&>(m), *field);
    }
    if (!result) {
        // FieldName counts from 1, hence the + 1. After the message the cell is empty and the
        // caller can go on with the next one.
        const QString text = QStringLiteral("Error. Error Occured displaying field ") + FieldName(mode, fieldIndex + 1);
        ws.Prompt().ShowMessage(text, ws.App.AppTitle, Prompter::Icon::None);
        return {};
    }
    return std::move(*result);
}

QString GetFieldText(Workspace& ws, TableFill& fill, int target, int fieldIndex, int measurementIndex, int mode)
{
    if (!ws.CurrentGroup) {
        // An empty group stands in for the missing one, so both cases take the same path; it has
        // no measurements, so no record is read.
        clsGroup empty;
        return GetFieldText(ws, fill, empty, target, fieldIndex, measurementIndex, mode);
    }
    return GetFieldText(ws, fill, *ws.CurrentGroup, target, fieldIndex, measurementIndex, mode);
}
