/*
 * Checks the tables that MachineAlarmTable builds from an alarm kind and a measured value. A table
 * mixes label cells with level cells, where levels run from 0 to 3, and its rows and columns count
 * from 1. The tests check the size first, then the labels, and compare the levels as one flat list
 * from Levels.
 */
#include "core/assessment/MachineAlarms.h"

#include <gtest/gtest.h>

namespace {

// Collects row by row and skips label cells, so a 3 by 3 table with a heading row and column
// yields four levels.
std::vector<int> Levels(const AlarmTable& t)
{
    std::vector<int> levels;
    for (int r = 1; r <= t.Rows; ++r)
        for (int c = 1; c <= t.Columns; ++c)
            if (t.Cell(r, c).IsLevel())
                levels.push_back(t.Cell(r, c).Level);
    return levels;
}

TEST(MachineAlarmTable, MachineGroupsAndMountings)
{
    const AlarmTable t = MachineAlarmTable(AlarmKind::Machine, 4.5);
    ASSERT_EQ(t.Rows, 3);
    ASSERT_EQ(t.Columns, 3);
    EXPECT_EQ(t.Cell(1, 1).Label, "");
    EXPECT_FALSE(t.Cell(1, 1).IsLevel());
    EXPECT_EQ(t.Cell(1, 2).Label, "Mounting = Rigid");
    EXPECT_EQ(t.Cell(1, 3).Label, "Mounting = Flexible");
    EXPECT_EQ(t.Cell(2, 1).Label, "Group 1");
    EXPECT_EQ(t.Cell(3, 1).Label, "Group 2");
    // Group 1 rigid, flexible; group 2 rigid, flexible.
    EXPECT_EQ(Levels(t), (std::vector<int>{2, 1, 3, 2}));
    // The two ends of the scale: zero is level 0 in every cell, and 11.0 has reached level 3 even
    // for group 2 on a flexible mounting.
    EXPECT_EQ(Levels(MachineAlarmTable(AlarmKind::Machine, 0.0)), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(Levels(MachineAlarmTable(AlarmKind::Machine, 11.0)), (std::vector<int>{3, 3, 3, 3}));
}

TEST(MachineAlarmTable, PumpVelocity)
{
    const AlarmTable t = MachineAlarmTable(AlarmKind::PumpVelocity, 5.0);
    ASSERT_EQ(t.Rows, 3);
    EXPECT_EQ(t.Cell(1, 2).Label, "Power < 200kW");
    EXPECT_EQ(t.Cell(1, 3).Label, "Power > 200kW");
    EXPECT_EQ(t.Cell(2, 1).Label, "Category 1");
    EXPECT_EQ(t.Cell(3, 1).Label, "Category 2");
    // Read by row: category 1 has level 2 in both power columns, category 2 level 1.
    EXPECT_EQ(Levels(t), (std::vector<int>{2, 2, 1, 1}));
}

struct SingleCase {
    int kind;
    double v;
    int level;
};

class SingleCellAlarm : public ::testing::TestWithParam<SingleCase> {};

// Covers the kinds whose table is one row, a label followed by a single level.
TEST_P(SingleCellAlarm, BoundaryBelongsToTheHigherBand)
{
    const SingleCase& c = GetParam();
    const AlarmTable t = MachineAlarmTable(c.kind, c.v);
    ASSERT_EQ(t.Rows, 1);
    ASSERT_EQ(t.Columns, 2);
    EXPECT_EQ(t.Cell(1, 1).Label, "Alarm Status");
    EXPECT_EQ(t.Cell(1, 2).Level, c.level);
}

// For kind 3 the values 50, 80 and 130 each already count as the next level, while 49.99 is still
// 0. Kind 4 goes from 0 straight to 2 at 1.0 and reaches 3 at 2.0.
INSTANTIATE_TEST_SUITE_P(PumpDisplacementAndBearingVelocity, SingleCellAlarm,
                         ::testing::Values(SingleCase{3, 49.99, 0}, SingleCase{3, 50, 1}, SingleCase{3, 80, 2},
                                           SingleCase{3, 130, 3}, SingleCase{4, 0.99, 0}, SingleCase{4, 1.0, 2},
                                           SingleCase{4, 1.5, 2}, SingleCase{4, 2.0, 3}));

TEST(MachineAlarmTable, BearingAccelerationBySpeed)
{
    const AlarmTable t = MachineAlarmTable(AlarmKind::BearingAcceleration, 1.0);
    ASSERT_EQ(t.Rows, 6);
    ASSERT_EQ(t.Columns, 2);
    EXPECT_EQ(t.Cell(1, 1).Label, "rpm");
    EXPECT_EQ(t.Cell(1, 2).Label, "Alarm Status");
    const char* bands[] = {"<500", "500-1000", "1000-2000", "2000-5000", "5000-10000"};
    // Row 1 holds the headings, so row r belongs to bands[r - 2].
    for (int r = 2; r <= 6; ++r)
        EXPECT_EQ(t.Cell(r, 1).Label, bands[r - 2]);
    // The same acceleration rates lower as the speed rises: level 2 below 1000 rpm, 0 from 2000
    // rpm.
    EXPECT_EQ(Levels(t), (std::vector<int>{2, 2, 1, 0, 0}));
    EXPECT_EQ(Levels(MachineAlarmTable(AlarmKind::BearingAcceleration, 30)), (std::vector<int>{3, 3, 3, 3, 3}));
}

// A kind that is not known gives a table without rows or cells, not an error.
TEST(MachineAlarmTable, UnknownKindIsEmpty)
{
    const AlarmTable t = MachineAlarmTable(0, 5.0);
    EXPECT_EQ(t.Rows, 0);
    EXPECT_TRUE(t.Cells.empty());
}

}  // namespace
