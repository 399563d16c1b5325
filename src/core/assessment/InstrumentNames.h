#pragma once
#include <QString>
#include <cstdint>

struct clsMeasurementBase;

// A first-family instrument name: it begins with "Kelpa" or "Mirrel".
bool IsKelpaInstrument(const QString& instrumentName);
// A first-family single-axis instrument: "Kelpa KT520S" or "Mirrel MR740S".
bool IsKelpaSInstrument(const QString& instrumentName);
// The label of the third parameter row for a metric: "Pk-Pk" or "Peak" for first-family instruments,
// "Pmax" for others, empty where the row is not a peak (metric 3 shows VDV there).
QString PmaxPeakName(std::int16_t metric, const clsMeasurementBase& measurement);
