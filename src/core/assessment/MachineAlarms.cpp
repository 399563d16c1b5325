/*
 * Grades one vibration value against fixed limits and lays the result out as a small grid of
 * labels and levels. MachineAlarmTable picks the grid by kind, sizes it with Table and fills it
 * through Label and Level, whose positions count from 1. The same value is graded in every level
 * cell, so one grid shows how a reading rates under each machine class or speed band.
 */
#include "core/assessment/MachineAlarms.h"

namespace {

AlarmTable Table(int rows, int columns)
{
    AlarmTable t;
    // Columns must be set before the first Cell call, which computes its offset from it: in a grid
    // of 3 columns, (2, 3) is index 1 * 3 + 2 = 5. Cells not written later stay blank labels at
    // level -1, as the corner (1, 1) does.
    t.Rows = rows;
    t.Columns = columns;
    t.Cells.resize(static_cast<size_t>(rows * columns));
    return t;
}

void Label(AlarmTable& t, int row, int column, const char* text) { t.Cell(row, column).Label = QString::fromLatin1(text); }

void Level(AlarmTable& t, int row, int column, int level) { t.Cell(row, column).Level = level; }

struct Bands {
    double b1, b2, b3;
};

}  // namespace

int AlarmLevel(double v, double level1From, double level2From, double level3From)
{
    // Tested from the highest band down, so the limits must ascend. With 2.3, 4.5 and 7.1, a value
    // of 4.5 gives 2 and 2.29 gives 0; NaN fails each test and gives 0.
    if (v >= level3From)
        return 3;
    if (v >= level2From)
        return 2;
    if (v >= level1From)
        return 1;
    return 0;
}

AlarmTable MachineAlarmTable(int kind, double v)
{
    const auto level = [v](const Bands& b) { return AlarmLevel(v, b.b1, b.b2, b.b3); };
    switch (kind) {
    case AlarmKind::Machine: {
        // Vibration severity zones for machines on rigid and flexible foundations.
        AlarmTable t = Table(3, 3);
        Label(t, 1, 2, "Mounting = Rigid");
        Label(t, 1, 3, "Mounting = Flexible");
        Label(t, 2, 1, "Group 1");
        Label(t, 3, 1, "Group 2");
        // A value of 5 gives 2 here, 1 in the next cell, then 3 and 2 for Group 2.
        Level(t, 2, 2, level({2.3, 4.5, 7.1}));
        Level(t, 2, 3, level({3.5, 7.1, 11}));
        Level(t, 3, 2, level({1.4, 2.8, 4.5}));
        Level(t, 3, 3, level({2.3, 4.5, 7.1}));
        return t;
    }
    case AlarmKind::PumpVelocity: {
        AlarmTable t = Table(3, 3);
        Label(t, 1, 2, "Power < 200kW");
        Label(t, 1, 3, "Power > 200kW");
        Label(t, 2, 1, "Category 1");
        Label(t, 3, 1, "Category 2");
        Level(t, 2, 2, level({2.5, 4, 6.6}));
        Level(t, 2, 3, level({3.5, 5, 7.6}));
        Level(t, 3, 2, level({3.2, 5.1, 8.5}));
        Level(t, 3, 3, level({4.2, 6.1, 9.5}));
        return t;
    }
    case AlarmKind::PumpDisplacement: {
        AlarmTable t = Table(1, 2);
        Label(t, 1, 1, "Alarm Status");
        Level(t, 1, 2, level({50, 80, 130}));
        return t;
    }
    case AlarmKind::BearingVelocity: {
        // This kind has no level 1.
        AlarmTable t = Table(1, 2);
        Label(t, 1, 1, "Alarm Status");
        // Same grading as AlarmLevel(v, 1, 1, 2): 1.5 gives 2.
        Level(t, 1, 2, v >= 2 ? 3 : (v >= 1 ? 2 : 0));
        return t;
    }
    case AlarmKind::BearingAcceleration: {
        struct SpeedBand {
            const char* label;
            Bands bands;
        };
        static const SpeedBand speeds[] = {
            {"<500", {0.2, 0.5, 1.5}},     {"500-1000", {0.4, 1, 3}},     {"1000-2000", {0.8, 2, 6}},
            {"2000-5000", {2, 5, 15}},     {"5000-10000", {4, 10, 30}},
        };
        // One heading row plus five bands; a longer speeds array needs more rows here, or Cell
        // would index past the end of the vector.
        AlarmTable t = Table(6, 2);
        Label(t, 1, 1, "rpm");
        Label(t, 1, 2, "Alarm Status");
        int row = 2;
        for (const SpeedBand& s : speeds) {
            Label(t, row, 1, s.label);
            Level(t, row, 2, level(s.bands));
            ++row;
        }
        return t;
    }
    default:
        // Zero rows and columns, so Cell must not be called on it.
        return {};
    }
}
