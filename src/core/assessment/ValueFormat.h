#pragma once
#include <QLocale>
#include <QString>
#include <cstdint>

struct Workspace;
struct clsGroup;
struct clsMeasurementData;
struct clsA8MeasurementData;
struct clsDate;
class Prompter;

// Units, ranges and the formatting of measured values. Values are held in SI units (m, m/s, m/s²) and
// converted only for display.

// A number with exactly `decimals` decimals (halves away from zero) in the locale's decimal separator,
// with the locale's digit grouping when `grouping` is true.
QString FormatFixed(double value, int decimals, const QLocale& locale, bool grouping);
// The pattern "#0.00": two decimals, no grouping.
QString FormatTwoDecimals(double value, const QLocale& locale);

// The display text of a measured value: converted from SI into the unit code (0 m/s², 1 ft/s², 2 g,
// 3 dB re 1e-6, 4 dB re 1e-5) for the metric (0 displacement, 1 velocity, 2 acceleration, 3 not converted),
// displacement and velocity in mm and mm/s unless the instrument is a first-family meter.
// In a group of log measurements every value prints as "#0.00" without conversion.
QString FormatMeasurementValue(double value, int decimals, int metric, int units, const QString& instrument,
                               bool bLogGroup, const QLocale& locale);
// The number FormatMeasurementValue shows for an acceleration held in m/s², before rounding: converted into the
// unit code for metric 2, as held for metric 3 and in a log group.
double AccelerationInUnits(double value, int metric, int units, bool bLogGroup);
// The same for the current group of the workspace, in the workspace's locale.
QString FormatMeasurementValue(const Workspace& ws, double value, int decimals, int metric, int units,
                               const QString& instrument);

// The unit FormatMeasurementValue shows a value in, for a heading or a totals line: "m/s²", "ft/s²", "g", "dB",
// "mm", "mm/s". Metric 3 and every value of a log group are shown as held, in m/s². Empty for a code the
// formatter does not know.
QString ShownUnitText(int metric, int units, bool bLogGroup);
// The unit of a vibration dose value formatted so: "m/s^1.75", "ft/s^1.75", "g·s^0.25", "dB".
QString ShownVdvUnitText(int metric, int units, bool bLogGroup);
// "Name (unit)", or the name alone when there is no unit.
QString WithUnit(const QString& name, const QString& unit);
// The unit code of the criteria's display units in the Settings ("Metric", "Imperial", "g", "dB" with its
// reference); -1 when the text names none of them.
int DisplayUnitsCode(const QString& displayUnits, const QString& referenceText);

// Base-10 logarithm; 0 for 0 and for values that have no logarithm.
double SafeLog10(double x);

// "Metric", "Imperial", "g", "dB Reference 10-6", "dB Reference 10-5"; empty for any other code.
QString UnitText(int units);

// The measuring-range text of a downloaded measurement (RangeNames row by unit block and range,
// column by accelerometer); empty when there is none.
QString RangeText(const clsMeasurementData& m);

// The transducer sensitivity text of a downloaded measurement (SensitivityNames at Accelerometer).
QString SensitivityText(const clsMeasurementData& m);
// The sensitivity text of a log measurement by its mode and Sensitivity setting; empty when unknown.
QString SensitivityText(const clsA8MeasurementData& m);

// A calibration due date as the summary and the tables show it; "Not set" when the meter left it at zero
// (a day or month of 0, as in "00/00/2000"). The first family keeps it as "dd/mm/yyyy" text, shown as
// dd/mm/yy with the locale's date separator; a log holds it field by field.
inline constexpr const char* CalibrationNotSet = "Not set";
bool CalibrationDueUnset(const QString& stored);
QString CalibrationDueText(const QString& stored, const QLocale& locale);
QString CalibrationDueText(const clsDate& date);

// The range text of a log measurement by mode, Sensitivity, Units (0 m/s², 1 g, 2 ft/s²) and Range
// (0 low, otherwise high). Sets the measurement's AccelerometerStr and RangeStr.
QString LogRangeText(clsA8MeasurementData& m);
// The same for the measurement at a 1-based position of the current group; empty when there is none.
QString LogRangeText(Workspace& ws, int index);

// A criterion value (m/s² or m/s^1.75) in the options dialog's display units ("Metric ", "Imperial", "dB",
// "g") with the dB reference text ("e*10 -6" or "e*10 -5").
double CriterionToDisplay(double value, const QString& displayUnits, const QString& referenceText);
// The text the options dialog shows for a criterion: the display value rounded to 2 decimals, shortest form,
// no digit grouping ("0.25", "8.2", "127.96").
QString CriterionDisplayText(double value, const QString& displayUnits, const QString& referenceText,
                             const QLocale& locale);
// The criterion value in m/s² of a text typed in display units. A text that is not a number shows
// "Error. Invalid character entered" and gives 0.
double CriterionFromDisplay(Prompter& prompter, const QString& title, const QString& text,
                            const QString& displayUnits, const QString& referenceText, const QLocale& locale);
double CriterionFromDisplay(Workspace& ws, const QString& text, const QString& displayUnits,
                            const QString& referenceText);
