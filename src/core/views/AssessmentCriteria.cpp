/*
 * Picks the action and limit values that apply to a measurement's mode and turns them into report
 * text and chart lines. The values are looked up in the preferences in their held units, and only
 * the r.m.s. pair is converted, at the point of display, through the same value formatting calls
 * for text and chart. The report sentence and the reference lines both start from the r.m.s.
 * lookup, so a mode without that pair gets a plain statement in the report and no lines in the
 * chart.
 */
#include "core/views/AssessmentCriteria.h"

#include "core/app/Preferences.h"
#include "core/assessment/ValueFormat.h"
#include "core/model/clsMeasurementBase.h"

#include <cmath>

namespace {

// The unit an acceleration is shown in, as the value formatting shows it (a log's values and a VDV measurement's
// as held, in m/s²); empty for values that are no accelerations (displacements, velocities).
QString AccelerationUnit(int metric, int units, bool logGroup)
{
    // A log group passes whatever its metric; otherwise only metrics 2 and 3 count as
    // accelerations. The empty result is what later suppresses the bracketed conversion and the
    // chart lines.
    if (!logGroup && metric != 2 && metric != 3)
        return {};
    return ShownUnitText(metric, units, logGroup);
}

}  // namespace

std::optional<CriterionPair> RmsCriteria(const Preferences& prefs, int mode)
{
    // ActionValue and LimitValue share one slot order in which r.m.s. and VDV entries are
    // interleaved: r.m.s. uses 0, 1 and 3, VDV uses 2 and 4. The slot is therefore not the mode
    // minus one: mode 4 reads slot 3.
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
    return AccelerationUnit(m.Metric, m.Units, logGroup);
}

double AccelerationInShownUnit(double value, const clsMeasurementBase& m, bool logGroup)
{
    return AccelerationInUnits(value, m.Metric, m.Units, logGroup);
}

QString CriterionText(double value, const QLocale& locale)
{
    // Rounding comes first because the shortest form alone would print every digit of a converted
    // value: 2.5 / 9.807 = 0.2549... becomes 0.25, while 5 stays "5" without padded zeros.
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
    const QString metric = QString::fromUtf8("m/s²");
    const QString unit = ShownAccelerationUnit(m, logGroup);
    // Converts the unrounded criterion, so the bracketed figure carries no error from the rounding
    // of the first one.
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
    const QString unit = AccelerationUnit(metric, units, logGroup);
    if (!rms || unit.isEmpty())
        return {};
    auto line = [&](const char* name, double v, bool limit) {
        // The line is drawn at the unrounded value and only its label is rounded: in g, an action
        // value of 2.5 m/s² lies at about 0.2549 under the label 0.25.
        const double value = AccelerationInUnits(v, metric, units, logGroup);
        return ReferenceLine{QLatin1String(name) + CriterionText(value, locale) + QLatin1Char(' ') + unit, value, limit};
    };
    return {line("Action value ", rms->Action, false), line("Limit value ", rms->Limit, true)};
}

std::vector<ReferenceLine> RmsReferenceLines(const Preferences& prefs, const clsMeasurementBase& m, bool logGroup,
                                             const QLocale& locale)
{
    return RmsReferenceLines(prefs, m.iMeasurementType, m.Metric, m.Units, logGroup, locale);
}
