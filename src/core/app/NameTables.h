#pragma once
#include <QString>

// The fixed name tables shared by every edition. Out-of-range indexes give an empty text.
namespace NameTables {
// 1 to 5, the measurement type code; each exactly 21 characters.
QString ModeNames(int index);
// parameter 0 to 3 by metric 0 to 3.
QString ParameterNames(int parameter, int metric);
// by metric 0 to 3.
QString IntegrationNames(int metric);
// metric 0 to 3 by units 0 to 4.
QString UnitNames(int metric, int units);
// 0 to 16, a measurement's filter or weighting index.
QString FilterNames(int index);
// 0 to 10, a measurement's accelerometer index.
QString SensitivityNames(int index);
// row 0 to 23 by column 0 to 4.
QString RangeNames(int row, int column);
}  // namespace NameTables
