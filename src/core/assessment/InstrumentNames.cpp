/*
 * Sorts instruments by the text of their names and derives the peak label from that. The record
 * methods at the end pass their own instrument to the free functions, so both routes agree.
 */
#include "core/assessment/InstrumentNames.h"

#include "core/app/NameTables.h"
#include "core/model/clsMeasurementBase.h"

bool IsKelpaInstrument(const QString& instrumentName)
{
    return instrumentName.startsWith(QLatin1String("Kelpa")) || instrumentName.startsWith(QLatin1String("Mirrel"));
}

bool IsKelpaSInstrument(const QString& instrumentName)
{
    return instrumentName == QLatin1String("Kelpa KT520S") || instrumentName == QLatin1String("Mirrel MR740S");
}

QString PmaxPeakName(std::int16_t metric, const clsMeasurementBase& measurement)
{
    const QString name = NameTables::ParameterNames(2, metric);
    // Upper case serves the comparison only; the label goes out as the table spells it.
    if (name.toUpper() != QLatin1String("PMAX"))
        return {};
    // The measurement's own Metric picks the wording; the parameter only found the row.
    if (IsKelpaInstrument(measurement.Instrument))
        return measurement.Metric == 0 ? QStringLiteral("Pk-Pk") : QStringLiteral("Peak");
    return name;
}

// The measurement records answer the same questions of their own instrument.
bool clsMeasurementBase::IsKelpa() const { return IsKelpaInstrument(Instrument); }
bool clsMeasurementBase::IsKelpaS() const { return IsKelpaSInstrument(Instrument); }
QString clsMeasurementBase::gStrDataPmaxPeak(std::int16_t iMetric) const { return PmaxPeakName(iMetric, *this); }
