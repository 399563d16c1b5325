#include "assessment/FieldText.h"

#include "app/NameTables.h"
#include "app/Workspace.h"
#include "assessment/FieldCatalogue.h"
#include "assessment/ValueFormat.h"
#include "model/clsA8MeasurementData.h"
#include "model/clsGroup.h"
#include "model/clsMeasurementData.h"

#include <cmath>
#include <limits>
#include <optional>

void SetLogAxisMapping(TableFill& fill, const clsA8MeasurementData& m)
{
    for (int axis = 0; axis < 3; ++axis) {
        for (int slot = 0; slot < 3; ++slot) {
            if (m.Axis[static_cast<size_t>(slot)] == axis) {
                fill.AxisSlot[static_cast<size_t>(axis)] = slot;
                break;
            }
        }
    }
}

namespace {

// What the field computations need to know about the table being filled.
struct FieldRun {
    const Preferences& prefs;
    const QLocale& locale;
    TableFill& fill;
    bool logGroup;
    int target;
    int mode;  // the catalogue's mode
};

QString TwoDigits(std::int64_t v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

bool Included(const clsMeasurementBase& m) { return m.Include == QLatin1String("Y"); }

QString Formatted(const FieldRun& r, const clsMeasurementBase& m, double value, int decimals, int metric,
                  const QString& instrument)
{
    return FormatMeasurementValue(value, decimals, metric, m.Units, instrument, r.logGroup, r.locale);
}

// No value: the computation failed and the field reports it.
using FieldResult = std::optional<QString>;

FieldResult PartialExposureField(const FieldRun& r, clsMeasurementBase& m)
{
    const double a8 = PartialExposureA8(m);
    if (!std::isfinite(a8))
        return std::nullopt;
    m.sHarm = static_cast<float>(a8);
    if (Included(m))
        r.fill.Exposure.SumHarmSquared += a8 * a8;
    return Formatted(r, m, a8, 2, 2, m.Instrument);
}

FieldResult PointsField(const FieldRun& r, clsMeasurementBase& m, double hours, bool addToTotal)
{
    const std::optional<double> exact = ExposurePointsExact(r.prefs, m, hours);
    if (!exact)
        return QString();
    const std::optional<std::int32_t> points = WholeExposurePoints(*exact);
    if (!points)
        return std::nullopt;
    if (addToTotal && Included(m)) {
        const std::int64_t total = std::int64_t{r.fill.Exposure.TotalPoints} + *points;
        if (total > std::numeric_limits<std::int32_t>::max() || total < std::numeric_limits<std::int32_t>::min())
            return std::nullopt;
        r.fill.Exposure.TotalPoints = static_cast<std::int32_t>(total);
    }
    if (r.target == FieldTarget::Print)
        return QString::number(*points);
    return FormatFixed(*points, 0, r.locale, true);
}

FieldResult ShiftVdvField(const FieldRun& r, clsMeasurementBase& m)
{
    const std::optional<double> vdv = ShiftVdv(m);
    if (!vdv)
        return QString();
    if (!std::isfinite(*vdv))
        return std::nullopt;
    m.sShiftVDV = static_cast<float>(*vdv);
    // An excluded measurement counts in no total; a log measurement's VDV counts only when its meter had
    // VDV enabled.
    const auto* log = dynamic_cast<const clsA8MeasurementData*>(&m);
    if (Included(m) && (!log || log->EnableVDV == 1))
        r.fill.Exposure.SumShiftVdv4 += (*vdv) * (*vdv) * (*vdv) * (*vdv);
    return Formatted(r, m, *vdv, 2, 2, m.Instrument);
}

// Fields computed the same way for both families; no value when `name` is not one of them.
// A field that was recognised, with its result (which may be a failure).
std::optional<FieldResult> Found(FieldResult result) { return std::optional<FieldResult>(std::in_place, std::move(result)); }

std::optional<FieldResult> CommonField(const FieldRun& r, clsMeasurementBase& m, const QString& name)
{
    if (name == QLatin1String("No"))
        return Found(QString::number(m.Number));
    if (name == QLatin1String("Date"))
        return Found(m.StartDate.FormDate());
    if (name == QLatin1String("Time"))
        return Found(m.StartTime.FormTime(false));
    if (name == QLatin1String("Note"))
        return Found(m.Note);
    if (name == QLatin1String("Ai(8)"))
        return Found(PartialExposureField(r, m));
    if (name == QLatin1String("Exposure Points"))
        return Found(PointsField(r, m, ExposureHours(m), true));
    if (name == QLatin1String("Points [15m]"))
        return Found(PointsField(r, m, 0.25, false));
    if (name == QLatin1String("Points [1h]"))
        return Found(PointsField(r, m, 1.0, false));
    if (name == QLatin1String("Points [30m]") || name == QLatin1String("Points [8h]"))
        return Found(QString());
    if (name.startsWith(QLatin1String("Max Dur("))) {
        const QString criterion = name.mid(8, 1) == QLatin1String("L") ? QStringLiteral("L") : QStringLiteral("A");
        const QString basis = name.contains(QLatin1String("(vdv)")) ? QStringLiteral("vdv") : QStringLiteral("rms");
        return Found(MaxDurationText(r.prefs, m, criterion, basis));
    }
    if (name == QLatin1String("Shift VDV"))
        return Found(ShiftVdvField(r, m));
    if (name == QLatin1String("Employee"))
        return Found(m.Employee);
    if (name == QLatin1String("Location"))
        return Found(m.Location);
    if (name == QLatin1String("Record"))
        return Found(m.UserRecord);
    if (name == QLatin1String("Tool"))
        return Found(m.Tool);
    if (name == QLatin1String("Instrument"))
        return Found(m.Instrument);
    if (name == QLatin1String("Units"))
        return Found(UnitText(m.Units));
    if (name == QLatin1String("Mode"))
        return Found(NameTables::ModeNames(m.iMeasurementType).trimmed());
    if (name == QLatin1String("Integration"))
        return Found(NameTables::IntegrationNames(m.Metric));
    if (name == QLatin1String("Inc"))
        return Found(Included(m) ? QStringLiteral("Yes") : QStringLiteral("No"));
    return std::nullopt;
}

FieldResult DownloadedField(const FieldRun& r, clsMeasurementData& m, const QString& name)
{
    if (name == QLatin1String("Duration"))
        return m.MeasurePeriod.FormTime(true);
    if (name == QLatin1String("X"))
        return Formatted(r, m, m.ValueX, 2, m.Metric, m.Instrument);
    if (name == QLatin1String("Y"))
        return Formatted(r, m, m.ValueY, 2, m.Metric, m.Instrument);
    if (name == QLatin1String("Z"))
        return Formatted(r, m, m.ValueZ, 2, m.Metric, m.Instrument);
    if (name == QLatin1String("X (vdv)"))
        return Formatted(r, m, m.ValueX175, 2, 2, QString());
    if (name == QLatin1String("Y (vdv)"))
        return Formatted(r, m, m.ValueY175, 2, 2, QString());
    if (name == QLatin1String("Z (vdv)"))
        return Formatted(r, m, m.ValueZ175, 2, 2, QString());
    if (name == QLatin1String("Dominant")) {
        const double v = r.mode == 5 ? MaxOfThree(m.ValueX175, m.ValueY175, m.ValueZ175)
                                     : MaxOfThree(m.ValueX, m.ValueY, m.ValueZ);
        return Formatted(r, m, v, 2, m.Metric, m.Instrument);
    }
    if (name == QLatin1String("Vector Sum"))
        return Formatted(r, m, RmsVectorSum(m), m.iMeasurementType == 1 ? 2 : 1, 2, QString());
    if (name == QLatin1String("OL")) {
        const auto over = [](const QString& f) { return f == QLatin1String("Y"); };
        return over(m.OverX) || over(m.OverY) || over(m.OverZ) ? QStringLiteral("Yes") : QStringLiteral("  ");
    }
    if (name == QLatin1String("Exp"))
        return m.ExpTime.FormTime(false);
    if (name == QLatin1String("Serial No."))
        return m.SerialNumber;
    if (name == QLatin1String("Version"))
        return m.VersionNumber;
    if (name == QLatin1String("Fac Cal Due"))
        return m.CalibrationDue;
    if (name == QLatin1String("Range"))
        return RangeText(m);
    if (name == QLatin1String("Sensitivity"))
        return SensitivityText(m);
    return QString();
}

FieldResult LogField(const FieldRun& r, clsA8MeasurementData& m, const QString& name)
{
    const auto slot = [&](int axis) { return static_cast<size_t>(r.fill.AxisSlot[static_cast<size_t>(axis)]); };
    const auto twoDecimals = [&](double v) { return FormatTwoDecimals(v, r.locale); };
    if (name == QLatin1String("Duration")) {
        clsTime t;
        t.Hour = m.ElapsedTime / 3600;
        t.Minute = static_cast<std::int16_t>((m.ElapsedTime % 3600) / 60);
        t.Second = static_cast<std::int16_t>(m.ElapsedTime % 60);
        return t.FormTime(true);
    }
    if (name == QLatin1String("X"))
        return twoDecimals(m.AEq[slot(0)]);
    if (name == QLatin1String("Y"))
        return twoDecimals(m.AEq[slot(1)]);
    if (name == QLatin1String("Z"))
        return twoDecimals(m.AEq[slot(2)]);
    if (name == QLatin1String("X (vdv)"))
        return twoDecimals(m.VDV[slot(0)]);
    if (name == QLatin1String("Y (vdv)"))
        return twoDecimals(m.VDV[slot(1)]);
    if (name == QLatin1String("Z (vdv)"))
        return twoDecimals(m.VDV[slot(2)]);
    if (name == QLatin1String("Dominant")) {
        const double v = r.mode == 5 ? m.VDVDominantAxis : m.DominantAxis;
        return r.target == FieldTarget::Print ? twoDecimals(v) : Formatted(r, m, v, 2, m.Metric, m.Instrument);
    }
    if (name == QLatin1String("Vector Sum")) {
        if (m.iMeasurementType == 1) {
            if (!std::isfinite(m.VectorSum))
                return QStringLiteral("0");
            return r.target == FieldTarget::Print ? twoDecimals(m.VectorSum)
                                                  : Formatted(r, m, m.VectorSum, 2, 2, m.Instrument);
        }
        return Formatted(r, m, m.VDVVectorSum, 1, 2, m.Instrument);
    }
    if (name == QLatin1String("OL"))
        return m.Overload[0] + m.Overload[1] + m.Overload[2] > 0 ? QStringLiteral("Yes") : QString();
    if (name == QLatin1String("Exp"))
        return TwoDigits(m.ExposureTime / 3600) + QLatin1Char(':') + TwoDigits((m.ExposureTime % 3600) / 60);
    if (name == QLatin1String("Serial No."))
        return QStringLiteral("%1").arg(m.SerialNumber, 6, 10, QLatin1Char('0'));
    if (name == QLatin1String("Version"))
        return FormatFixed(m.VersionNumber / 100.0, 2, r.locale, false);
    if (name == QLatin1String("Fac Cal Due"))
        return m.FactoryCalDate.FormDate();
    if (name == QLatin1String("Range"))
        return LogRangeText(m);
    if (name == QLatin1String("Sensitivity"))
        return SensitivityText(m);
    return QString();
}

}  // namespace

QString GetFieldText(Workspace& ws, TableFill& fill, const clsGroup& group, int target, int fieldIndex,
                     int measurementIndex, int mode)
{
    const QString name = FieldName(mode, fieldIndex + 1);
    if (name.isEmpty())
        return {};

    FieldResult result;
    if (measurementIndex >= 1 && measurementIndex <= group.Measurements.Count()) {
        clsMeasurementBase& m = *group.Measurements.Item(measurementIndex);
        auto* log = dynamic_cast<clsA8MeasurementData*>(&m);
        if (log)
            SetLogAxisMapping(fill, *log);
        const FieldRun run{ws.Prefs, ws.App.Locale, fill, group.IsTrevan, target, mode};
        if (std::optional<FieldResult> common = CommonField(run, m, name))
            result = *common;
        else if (log)
            result = LogField(run, *log, name);
        else if (auto* downloaded = dynamic_cast<clsMeasurementData*>(&m))
            result = DownloadedField(run, *downloaded, name);
        else
            result = QString();
    }
    if (!result) {
        ws.Prompt().ShowMessage(QStringLiteral("Error. Error Occured displaying field ") + name, ws.App.AppTitle,
                                Prompter::Icon::None);
        return {};
    }
    return *result;
}

QString GetFieldText(Workspace& ws, TableFill& fill, int target, int fieldIndex, int measurementIndex, int mode)
{
    if (!ws.CurrentGroup) {
        clsGroup empty;
        return GetFieldText(ws, fill, empty, target, fieldIndex, measurementIndex, mode);
    }
    return GetFieldText(ws, fill, *ws.CurrentGroup, target, fieldIndex, measurementIndex, mode);
}
