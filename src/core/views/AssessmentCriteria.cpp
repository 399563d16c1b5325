#include "core/views/AssessmentCriteria.h"

#include "core/app/Preferences.h"
#include "core/model/clsMeasurementBase.h"

#include <cmath>

namespace {
constexpr double StandardGravity = 9.80665;  // m/s² in one g
constexpr double FeetPerMetre = 1.0 / 0.3048;

// The unit a value is shown in, as the value formatting shows it: a log's values and a VDV measurement's
// accelerations as held (m/s²), a downloaded acceleration in its unit (0 m/s², 1 ft/s², 2 g, 3 dB re 1e-6 m/s²,
// 4 dB re 1e-5 m/s²); displacements and velocities have no acceleration unit.
enum class Shown { None, Metric, Feet, Gravity, Decibel6, Decibel5 };

Shown ShownUnit(int metric, int units, bool logGroup)
{
    if (logGroup || metric == 3)
        return Shown::Metric;
    if (metric != 2)
        return Shown::None;
    switch (units) {
    case 0: return Shown::Metric;
    case 1: return Shown::Feet;
    case 2: return Shown::Gravity;
    case 3: return Shown::Decibel6;
    case 4: return Shown::Decibel5;
    default: return Shown::None;
    }
}

Shown ShownUnit(const clsMeasurementBase& m, bool logGroup) { return ShownUnit(m.Metric, m.Units, logGroup); }

QString UnitText(Shown shown)
{
    switch (shown) {
    case Shown::Metric: return QString::fromUtf8("m/s²");
    case Shown::Feet: return QString::fromUtf8("ft/s²");
    case Shown::Gravity: return QStringLiteral("g");
    case Shown::Decibel6:
    case Shown::Decibel5: return QStringLiteral("dB");
    case Shown::None: break;
    }
    return {};
}

double InUnit(double value, Shown shown)
{
    switch (shown) {
    case Shown::Feet: return value * FeetPerMetre;
    case Shown::Gravity: return value / StandardGravity;
    case Shown::Decibel6: return value > 0 ? 20.0 * std::log10(value / 1e-6) : 0.0;
    case Shown::Decibel5: return value > 0 ? 20.0 * std::log10(value / 1e-5) : 0.0;
    case Shown::Metric:
    case Shown::None: break;
    }
    return value;
}

QString Squared(const char* unit) { return QString::fromUtf8(unit); }

}  // namespace

std::optional<CriterionPair> RmsCriteria(const Preferences& prefs, int mode)
{
    int slot = -1;
    if (mode == 1)
        slot = 0;
    else if (mode == 2)
        slot = 1;
    else if (mode == 4)
        slot = 3;
    if (slot < 0)
        return std::nullopt;
    return CriterionPair{prefs.ActionValue[static_cast<size_t>(slot)], prefs.LimitValue[static_cast<size_t>(slot)]};
}

std::optional<CriterionPair> VdvCriteria(const Preferences& prefs, int mode)
{
    const int slot = mode == 2 ? 2 : (mode == 4 ? 4 : -1);
    if (slot < 0)
        return std::nullopt;
    return CriterionPair{prefs.ActionValue[static_cast<size_t>(slot)], prefs.LimitValue[static_cast<size_t>(slot)]};
}

QString ShownAccelerationUnit(const clsMeasurementBase& m, bool logGroup)
{
    return UnitText(ShownUnit(m, logGroup));
}

double AccelerationInShownUnit(double value, const clsMeasurementBase& m, bool logGroup)
{
    return InUnit(value, ShownUnit(m, logGroup));
}

QString CriterionText(double value, const QLocale& locale)
{
    const double rounded = std::round(value * 100.0) / 100.0;
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return plain.toString(rounded, 'f', QLocale::FloatingPointShortest);
}

QString CriteriaInForceText(const Preferences& prefs, const clsMeasurementBase& m, bool logGroup,
                            const QLocale& locale)
{
    const std::optional<CriterionPair> rms = RmsCriteria(prefs, m.iMeasurementType);
    if (!rms)
        return QStringLiteral("Judged against: no action or limit values apply to this kind of measurement");
    const QString metric = Squared("m/s²");
    const QString unit = ShownAccelerationUnit(m, logGroup);
    auto value = [&](double v) {
        QString text = CriterionText(v, locale) + QLatin1Char(' ') + metric;
        if (!unit.isEmpty() && unit != metric)
            text += QStringLiteral(" (") + CriterionText(AccelerationInShownUnit(v, m, logGroup), locale) +
                    QLatin1Char(' ') + unit + QLatin1Char(')');
        return text;
    };
    QString text = QStringLiteral("Judged against: action value ") + value(rms->Action) +
                   QStringLiteral(", limit value ") + value(rms->Limit) + QStringLiteral(" (A(8))");
    if (const std::optional<CriterionPair> vdv = VdvCriteria(prefs, m.iMeasurementType))
        text += QStringLiteral("; action value ") + CriterionText(vdv->Action, locale) +
                QStringLiteral(" m/s^1.75, limit value ") + CriterionText(vdv->Limit, locale) +
                QStringLiteral(" m/s^1.75 (VDV)");
    return text;
}

std::vector<ReferenceLine> RmsReferenceLines(const Preferences& prefs, int mode, int metric, int units, bool logGroup,
                                             const QLocale& locale)
{
    const std::optional<CriterionPair> rms = RmsCriteria(prefs, mode);
    const Shown shown = ShownUnit(metric, units, logGroup);
    const QString unit = UnitText(shown);
    if (!rms || unit.isEmpty())
        return {};
    auto line = [&](const char* name, double v, bool limit) {
        const double value = InUnit(v, shown);
        return ReferenceLine{QLatin1String(name) + CriterionText(value, locale) + QLatin1Char(' ') + unit, value, limit};
    };
    return {line("Action value ", rms->Action, false), line("Limit value ", rms->Limit, true)};
}

std::vector<ReferenceLine> RmsReferenceLines(const Preferences& prefs, const clsMeasurementBase& m, bool logGroup,
                                             const QLocale& locale)
{
    return RmsReferenceLines(prefs, m.iMeasurementType, m.Metric, m.Units, logGroup, locale);
}
