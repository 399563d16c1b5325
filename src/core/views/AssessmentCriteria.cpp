#include "views/AssessmentCriteria.h"

#include "app/Preferences.h"
#include "model/clsMeasurementBase.h"

#include <cmath>

namespace {
constexpr double StandardGravity = 9.80665;  // m/s² in one g
constexpr double FeetPerMetre = 1.0 / 0.3048;

// The unit codes of a log (0 m/s², 1 g, 2 ft/s²) and of a downloaded measurement (0 m/s², 1 ft/s², 2 g,
// 3 dB re 1e-6 m/s², 4 dB re 1e-5 m/s²) differ; both become one of these.
enum class Shown { None, Metric, Feet, Gravity, Decibel6, Decibel5 };

Shown ShownUnit(const clsMeasurementBase& m, bool logGroup)
{
    if (logGroup) {
        switch (m.Units) {
        case 1: return Shown::Gravity;
        case 2: return Shown::Feet;
        default: return Shown::Metric;
        }
    }
    if (m.Metric != 2)
        return Shown::None;
    switch (m.Units) {
    case 0: return Shown::Metric;
    case 1: return Shown::Feet;
    case 2: return Shown::Gravity;
    case 3: return Shown::Decibel6;
    case 4: return Shown::Decibel5;
    default: return Shown::None;
    }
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
    switch (ShownUnit(m, logGroup)) {
    case Shown::Metric: return Squared("m/s²");
    case Shown::Feet: return Squared("ft/s²");
    case Shown::Gravity: return QStringLiteral("g");
    case Shown::Decibel6:
    case Shown::Decibel5: return QStringLiteral("dB");
    case Shown::None: break;
    }
    return {};
}

double AccelerationInShownUnit(double value, const clsMeasurementBase& m, bool logGroup)
{
    switch (ShownUnit(m, logGroup)) {
    case Shown::Feet: return value * FeetPerMetre;
    case Shown::Gravity: return value / StandardGravity;
    case Shown::Decibel6: return value > 0 ? 20.0 * std::log10(value / 1e-6) : 0.0;
    case Shown::Decibel5: return value > 0 ? 20.0 * std::log10(value / 1e-5) : 0.0;
    case Shown::Metric:
    case Shown::None: break;
    }
    return value;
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

std::vector<ReferenceLine> RmsReferenceLines(const Preferences& prefs, const clsMeasurementBase& m, bool logGroup,
                                             const QLocale& locale)
{
    const std::optional<CriterionPair> rms = RmsCriteria(prefs, m.iMeasurementType);
    const QString unit = ShownAccelerationUnit(m, logGroup);
    if (!rms || unit.isEmpty())
        return {};
    auto line = [&](const char* name, double v, bool limit) {
        const double shown = AccelerationInShownUnit(v, m, logGroup);
        return ReferenceLine{QLatin1String(name) + CriterionText(shown, locale) + QLatin1Char(' ') + unit, shown, limit};
    };
    return {line("Action value ", rms->Action, false), line("Limit value ", rms->Limit, true)};
}
