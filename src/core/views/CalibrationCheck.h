#pragma once
#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>

struct clsGroup;
struct clsMeasurementBase;

// Whether the meter that took a measurement was still within its calibration. A measurement from a meter whose
// calibration was due before the measurement's date is questionable evidence; every output says so, with the
// due date.

// The calibration due date the meter gave the measurement; none when it was left unset (zeros) or cannot be read.
std::optional<QDate> CalibrationDueDate(const clsMeasurementBase& m);
// True when the calibration was due before the day the measurement started.
bool CalibrationOverdue(const clsMeasurementBase& m);
// "Calibration overdue since 11/01/24" (the due date as the summary shows it); empty when not overdue.
QString CalibrationOverdueText(const clsMeasurementBase& m, const QLocale& locale);
// The mark an overdue measurement's row carries on screen and on paper.
inline constexpr char16_t CalibrationMark = u'\u2020';  // dagger
// One line per overdue measurement of the group, "Calibration overdue since 11/01/24: measurement 2 of 02/05/24"
// (prefixed with the group's name when named); empty when none is overdue.
QStringList CalibrationOverdueLines(const clsGroup& group, const QLocale& locale, bool named);
