#pragma once
#include <QString>
#include <vector>

// Machine-condition severity grids of the single-axis first-family meters ("Machine", "Pump", "Bearing").

// Alarm kinds: 1 machine, 2 pump velocity, 3 pump displacement, 4 bearing velocity, 5 bearing acceleration.
namespace AlarmKind {
constexpr int Machine = 1;
constexpr int PumpVelocity = 2;
constexpr int PumpDisplacement = 3;
constexpr int BearingVelocity = 4;
constexpr int BearingAcceleration = 5;
}  // namespace AlarmKind

// One cell: a label text, or a severity level 0 (OK) to 3 (danger).
struct AlarmCell {
    QString Label;
    int Level = -1;  // -1 for a label cell
    bool IsLevel() const { return Level >= 0; }
};

// A table of cells indexed (row, column) from 1.
struct AlarmTable {
    int Rows = 0;
    int Columns = 0;
    std::vector<AlarmCell> Cells;  // row by row

    const AlarmCell& Cell(int row, int column) const
    {
        return Cells[static_cast<size_t>((row - 1) * Columns + (column - 1))];
    }
    AlarmCell& Cell(int row, int column) { return Cells[static_cast<size_t>((row - 1) * Columns + (column - 1))]; }
};

// Severity of v against three band starts (a value on a boundary belongs to the higher band).
int AlarmLevel(double v, double level1From, double level2From, double level3From);

// The grid of an alarm kind for the graded value v (the measurement's Amax(0)); empty for an unknown kind.
AlarmTable MachineAlarmTable(int kind, double v);
