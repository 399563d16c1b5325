#include "core/register/RegisterEntries.h"

#include "core/app/Preferences.h"
#include "core/assessment/ExposureCalculations.h"
#include "core/datafiles/DatafileText.h"
#include "core/model/clsA8MeasurementData.h"
#include "core/model/clsFolder.h"
#include "core/model/clsGroup.h"
#include "core/model/clsMeasurementData.h"

#include <QCryptographicHash>
#include <cmath>

namespace {

// Beyond what any meter reports: larger values come from a damaged or hostile datafile.
constexpr double MaxAcceleration = 1.0e5;  // m/s²
constexpr double MaxHours = 24.0 * 366;

bool Plausible(double v, double max)
{
    return std::isfinite(v) && v >= 0 && v <= max;
}

// The calendar day of a record's date, or an invalid date for fields no calendar has (no rolling over).
QDate CalendarDay(const clsDate& d)
{
    int year = d.Year;
    if (year >= 0 && year <= 29)
        year += 2000;
    else if (year >= 30 && year <= 99)
        year += 1900;
    // A year before any meter or beyond four digits (a damaged field) is no calendar day the register can hold.
    if (year < 1900 || year > 9999)
        return {};
    return QDate(year, d.Month, d.Day);
}

QString Number(double v)
{
    return QString::number(v, 'g', 10);
}

std::array<double, 3> AxisValues(const clsMeasurementBase& m)
{
    if (m.IsLog())
        return static_cast<const clsA8MeasurementData&>(m).AEq;
    const auto& d = static_cast<const clsMeasurementData&>(m);
    return {d.ValueX, d.ValueY, d.ValueZ};
}

std::array<double, 3> AxisDoseValues(const clsMeasurementBase& m)
{
    if (m.IsLog())
        return static_cast<const clsA8MeasurementData&>(m).VDV;
    const auto& d = static_cast<const clsMeasurementData&>(m);
    return {d.ValueX175, d.ValueY175, d.ValueZ175};
}

// The whole-body axis factors: a second-family log carries the ones its meter applied (x and y 1.4); a
// first-family measurement holds its axis values as the meter gave them and is taken as it stands.
std::array<double, 3> AxisFactors(const clsMeasurementBase& m)
{
    std::array<double, 3> k{1, 1, 1};
    if (m.iMeasurementType != 2 || !m.IsLog())
        return k;
    const auto& log = static_cast<const clsA8MeasurementData&>(m);
    for (int i = 0; i < 3; ++i)
        if (std::isfinite(log.Scaling[i]) && log.Scaling[i] > 0 && log.Scaling[i] <= 10)
            k[i] = log.Scaling[i];
    return k;
}

QString SerialText(const clsMeasurementBase& m)
{
    if (m.IsLog())
        return QString::number(static_cast<const clsA8MeasurementData&>(m).SerialNumber);
    return static_cast<const clsMeasurementData&>(m).SerialNumber.trimmed();
}

QString TimeText(const clsTime& t)
{
    return QStringLiteral("%1:%2:%3")
        .arg(t.Hour, 2, 10, QLatin1Char('0'))
        .arg(t.Minute, 2, 10, QLatin1Char('0'))
        .arg(t.Second, 2, 10, QLatin1Char('0'));
}

}  // namespace

QString MeasurementFingerprint(const clsMeasurementBase& m)
{
    const auto axis = AxisValues(m);
    const auto dose = AxisDoseValues(m);
    const auto time = [](const clsTime& t) {
        return QStringLiteral("%1:%2:%3.%4").arg(t.Hour).arg(t.Minute).arg(t.Second).arg(t.Hundredths);
    };
    const auto date = [](const clsDate& d) { return QStringLiteral("%1-%2-%3").arg(d.Year).arg(d.Month).arg(d.Day); };
    QStringList parts{m.IsLog() ? QStringLiteral("log") : QStringLiteral("measurement"),
                      m.Instrument.trimmed(),
                      SerialText(m),
                      QString::number(m.iMeasurementType),
                      date(m.StartDate),
                      time(m.StartTime),
                      date(m.EndDate),
                      time(m.EndTime),
                      Number(MeasuredHours(m))};
    for (int i = 0; i < 3; ++i)
        parts << Number(axis[i]) << Number(dose[i]);
    const QByteArray text = parts.join(QLatin1Char('|')).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex());
}

std::optional<RegisterEntry> MakeRegisterEntry(const Preferences& prefs, const clsMeasurementBase& m,
                                               const QString& sourceFile)
{
    if (m.iMeasurementType != 1 && m.iMeasurementType != 2)
        return std::nullopt;
    if (m.Delete == QLatin1String("D") || m.Include != QLatin1String("Y"))
        return std::nullopt;
    RegisterEntry e;
    e.Kind = m.iMeasurementType;
    e.Day = CalendarDay(m.StartDate);
    if (!e.Day.isValid())
        return std::nullopt;
    e.Axis = AxisValues(m);
    e.K = AxisFactors(m);
    e.ExposureHours = ExposureHours(m);
    for (double v : e.Axis)
        if (!Plausible(v, MaxAcceleration))
            return std::nullopt;
    if (!Plausible(e.ExposureHours, MaxHours))
        return std::nullopt;
    e.Magnitude = e.Kind == 1 ? RmsVectorSum(m) : DominantRms(m);
    e.PartialA8 = PartialExposureA8(m);
    if (!Plausible(e.Magnitude, 2 * MaxAcceleration) || !Plausible(e.PartialA8, 1.0e7))
        return std::nullopt;
    const auto points = ExposurePointsExact(prefs, m, e.ExposureHours);
    const auto whole = points ? WholeExposurePoints(*points) : std::nullopt;
    e.Points = whole ? std::max(0, *whole) : 0;

    // Shift VDV, whole-body only: the dominant axis' as the program shows it, and each axis' for the daily
    // VDV per axis.
    const double measured = MeasuredHours(m);
    const auto dose = AxisDoseValues(m);
    const bool hasDose = std::any_of(dose.begin(), dose.end(), [](double v) { return v > 0; });
    if (e.Kind == 2 && hasDose && measured > 0) {
        for (double v : dose)
            if (!Plausible(v, MaxAcceleration))
                return std::nullopt;
        const double scale = std::pow(e.ExposureHours / measured, 0.25);
        std::array<double, 3> axisVdv{};
        for (int i = 0; i < 3; ++i)
            axisVdv[i] = e.K[i] * dose[i] * scale;
        e.AxisVdv = axisVdv;
        if (const auto shift = ShiftVdv(m); shift && std::isfinite(*shift))
            e.ShiftVdv = *shift;
    }

    // As the datafile will read them back: a name its character set cannot hold is saved with the nearest
    // letters, and the register must not hold a second spelling of the same person.
    // (An empty text stays an empty text, never a null one the database would take for no value.)
    const auto readBack = [](const QString& text) {
        const QString held = DatafileReadBack(text).trimmed();
        return held.isNull() ? QStringLiteral("") : held;
    };
    e.Employee = readBack(m.Employee);
    e.Tool = readBack(m.Tool);
    e.Location = readBack(m.Location);
    e.StartTime = TimeText(m.StartTime);
    e.Serial = SerialText(m);
    e.SourceFile = sourceFile;
    e.Fingerprint = MeasurementFingerprint(m);
    return e;
}

std::vector<std::shared_ptr<const clsMeasurementBase>> RegisterMeasurements(const clsFolder& folder)
{
    std::vector<std::shared_ptr<const clsMeasurementBase>> measurements;
    if (folder.Delete == QLatin1String("D"))
        return measurements;
    for (const auto& group : folder.Groups) {
        if (group->Delete == QLatin1String("D"))
            continue;
        for (const auto& m : group->Measurements)
            measurements.push_back(m);
    }
    return measurements;
}

void AddRegisterEntries(const Preferences& prefs,
                        const std::vector<std::shared_ptr<const clsMeasurementBase>>& measurements,
                        const QString& sourceFile, RegisterExtract& out)
{
    for (const auto& m : measurements) {
        // One measurement without a real date is skipped and said so; it never fails the whole add.
        const bool forRegister = (m->iMeasurementType == 1 || m->iMeasurementType == 2) &&
                                 m->Delete != QLatin1String("D") && m->Include == QLatin1String("Y");
        if (forRegister && !CalendarDay(m->StartDate).isValid()) {
            ++out.Skipped;
            ++out.NoDate;
            continue;
        }
        if (auto e = MakeRegisterEntry(prefs, *m, sourceFile))
            out.Entries.push_back(std::move(*e));
        else
            ++out.Skipped;
    }
}

void AddRegisterEntries(const Preferences& prefs, const clsFolder& folder, const QString& sourceFile,
                        RegisterExtract& out)
{
    AddRegisterEntries(prefs, RegisterMeasurements(folder), sourceFile, out);
}
