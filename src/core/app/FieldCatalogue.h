#pragma once
#include <QChar>
#include <QString>
#include <array>
#include <vector>

// The catalogue of the measurement tables: for each mode (1 HAV, 2 WBV, 3 Single, 4 Custom, 5 VDV) the
// field names numbered from 1 (the number is how a field is stored), a default column width in twips and an
// alignment code; and for each output target (0 Screen, 1 Clipboard, 2 Print) a list of signed field numbers:
// positive entries are the shown columns in order, negative entries the hidden fields, 0 after the last.

namespace FieldTarget {
constexpr int Screen = 0;
constexpr int Clipboard = 1;
constexpr int Print = 2;
}  // namespace FieldTarget

// Field lists per mode (index 1 to 5; 0 unused) and target (0 to 2).
using FieldListTable = std::array<std::array<std::vector<int>, 3>, 6>;
// Column widths in twips per mode (index 1 to 5; 0 unused), by field number minus 1.
using FieldWidthTable = std::array<std::vector<int>, 6>;

// Number of fields of a mode (0 for a mode outside 1 to 5).
int FieldCount(int mode);
// The name of field number `fieldNumber` (from 1) of a mode; empty when there is no such field.
QString FieldName(int mode, int fieldNumber);
// The field number of a name in a mode's catalogue (exact comparison); 0 when none.
int FieldNumberOf(int mode, const QString& name);
// The default column width in twips; 0 when there is no such field.
int DefaultFieldWidth(int mode, int fieldNumber);
// The alignment code of a field ('^' centred for every field).
QChar FieldAlignment(int mode, int fieldNumber);
// The default list of a mode and target: the shown fields in order, then the hidden ones, as many entries as
// the mode has fields.
std::vector<int> DefaultFieldList(int mode, int target);
// Every mode's and target's default list.
FieldListTable DefaultFieldLists();
// Every mode's default widths.
FieldWidthTable DefaultFieldWidths();
// The settings key of a mode's and target's list ("HARM_Screen", ..., "VDV_Print"); empty when out of range.
QString FieldListKey(int mode, int target);
// The shown field numbers of a list: its entries up to the first that is not positive.
std::vector<int> SelectedFields(const std::vector<int>& list);
