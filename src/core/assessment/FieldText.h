#pragma once
#include "assessment/ExposureCalculations.h"

#include <QString>
#include <array>

struct Workspace;
struct clsGroup;
struct clsA8MeasurementData;

// The state of one table fill: the exposure totals and, for log measurements, which channel slot is read
// for the X, Y and Z columns. The filler resets it before the first row and reads Exposure after the last.
struct TableFill {
    ExposureAccumulator Exposure;
    std::array<int, 3> AxisSlot{0, 0, 0};

    // Zeroes the totals (the axis mapping carries on, as the meter's axis settings do).
    void Reset() { Exposure.Reset(); }
};

// Sets the slots read for X, Y and Z from the log measurement's Axis codes (0 X, 1 Y, 2 Z): the slot carrying
// a code is used for that axis. Codes that do not name each axis exactly once read slots 0, 1, 2 as X, Y, Z.
void SetLogAxisMapping(TableFill& fill, const clsA8MeasurementData& m);

// The text of one field for one measurement:
//   target           0 Screen, 1 Clipboard, 2 Print;
//   fieldIndex       the field number minus 1 in the catalogue of `mode`;
//   measurementIndex 1-based position of the measurement in the group;
//   mode             the catalogue used (1 to 5); the measurement's own mode decides the calculations.
// The exposure fields write the measurement's sHarm and sShiftVDV and add to fill.Exposure; a log
// measurement's fields follow its own axis mapping, which is set from it first. A field whose computation
// fails shows "Error. Error Occured displaying field <name>" and gives an empty text; an unknown field
// gives an empty text. Values are formatted in the workspace's locale with the workspace's preferences.
QString GetFieldText(Workspace& ws, TableFill& fill, const clsGroup& group, int target, int fieldIndex,
                     int measurementIndex, int mode);
// The same for the workspace's current group.
QString GetFieldText(Workspace& ws, TableFill& fill, int target, int fieldIndex, int measurementIndex, int mode);
