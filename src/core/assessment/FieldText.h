#pragma once
#include "core/assessment/ExposureCalculations.h"

#include <QString>
#include <array>
#include <vector>

struct Workspace;
struct clsGroup;
struct clsA8MeasurementData;
struct clsMeasurementBase;

// The state of one table fill: the exposure totals, the same totals date by date, the unit every value is shown
// in and, for log measurements, which channel slot is read for the X, Y and Z columns. The filler resets it
// before the first row and reads Exposure and Days after the last.
struct TableFill {
    ExposureAccumulator Exposure;
    std::vector<DayExposure> Days;  // in date order
    std::array<int, 3> AxisSlot{0, 0, 0};
    int Units = -1;  // the unit code of every value (GroupUnits); -1 shows each measurement in its own

    // Zeroes the totals (the axis mapping and the unit carry on, as the meter's axis settings do).
    void Reset()
    {
        Exposure.Reset();
        Days.clear();
    }
};

// The totals of the date a measurement started on, made when it is the first of its date.
ExposureAccumulator& DayTotals(TableFill& fill, const clsMeasurementBase& m);

// The unit a field's values are shown in, for its column heading: "m/s²" for an acceleration in a table of
// metric `metric` and unit code `units`, "m/s^1.75" for a dose value, "hh:mm" and "hh:mm:ss" for durations;
// empty for a field without one (names, dates, exposure points, which are points).
QString FieldUnit(int mode, int fieldNumber, int metric, int units, bool bLogGroup);
// The heading of a field's column: its name and, in brackets, its unit ("Ai(8) (m/s²)").
QString FieldHeading(int mode, int fieldNumber, int metric, int units, bool bLogGroup);

// Sets the slots read for X, Y and Z from the log measurement's Axis codes (0 X, 1 Y, 2 Z): the slot carrying
// a code is used for that axis. Codes that do not name each axis exactly once read slots 0, 1, 2 as X, Y, Z.
void SetLogAxisMapping(TableFill& fill, const clsA8MeasurementData& m);

// The text of one field for one measurement:
//   target           0 Screen, 1 Clipboard, 2 Print;
//   fieldIndex       the field number minus 1 in the catalogue of `mode`;
//   measurementIndex 1-based position of the measurement in the group;
//   mode             the catalogue used (1 to 5); the measurement's own mode decides the calculations.
// The exposure fields write the measurement's sHarm and sShiftVDV and add to fill.Exposure; a log
// measurement's fields follow its own axis mapping, which is set from it first. Values are shown in fill.Units
// where it is set. A field whose computation
// fails shows "Error. Error Occured displaying field <name>" and gives an empty text; an unknown field
// gives an empty text. Values are formatted in the workspace's locale with the workspace's preferences.
QString GetFieldText(Workspace& ws, TableFill& fill, const clsGroup& group, int target, int fieldIndex,
                     int measurementIndex, int mode);
// The same for the workspace's current group.
QString GetFieldText(Workspace& ws, TableFill& fill, int target, int fieldIndex, int measurementIndex, int mode);
