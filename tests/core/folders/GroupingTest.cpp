/*
 * Exercises the ordering and naming rules of groups and measurements against small folders built
 * in memory. The sort tests shuffle groups or measurements and read back the order, with positions
 * counted from 1. Measurement sorting is checked a second time against a slow reference routine on
 * random data, and once on a large reversed list. The remaining tests look up the group of a
 * measurement, parse dates out of group names, and copy values between a group's name and its
 * measurements through a shared fixture whose prompter records the messages shown.
 */
#include "RecordBuilders.h"
#include "ScriptedPrompter.h"
#include "core/app/Workspace.h"
#include "core/folders/Grouping.h"
#include "core/model/Timestamp.h"
#include "core/model/clsA8MeasurementData.h"
#include "core/model/clsFolder.h"
#include "core/model/clsMeasurementData.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// Joins name and type because groups may share a name: two Drill groups of types 2 and 1 come out
// as "Drill/2" and "Drill/1", so a wrong tie-break shows up in the list.
QStringList Names(const clsFolder& folder)
{
    QStringList names;
    for (const auto& g : folder.Groups)
        names << g->Name + "/" + QString::number(g->iMeasurementType);
    return names;
}

TEST(SortGroups, ByNameCodeOrderThenLargerTypeIntegrationAndUnits)
{
    struct Case {
        QString groupBy;
        std::vector<std::shared_ptr<clsGroup>> groups;
        QStringList expected;
    };
    // Each row isolates one rule. Names compare by character code, so capital S precedes small a.
    // Under "Date" the names compare as dates: 28/02/22 comes before 05/03/22 although its text is
    // larger. With equal names the larger type goes first.
    const Case cases[] = {
        {"Employee",
         {Make::Group("Smith", 1), Make::Group("adams", 1), Make::Group("Brown", 1)},
         {"Brown/1", "Smith/1", "adams/1"}},
        {"Date", {Make::Group("05/03/22", 1), Make::Group("28/02/22", 1), Make::Group("01/01/23", 1)},
         {"28/02/22/1", "05/03/22/1", "01/01/23/1"}},
        {"Tool", {Make::Group("Drill", 1), Make::Group("Drill", 2), Make::Group("Angle grinder", 5)},
         {"Angle grinder/5", "Drill/2", "Drill/1"}},
    };
    for (const Case& c : cases) {
        clsFolder folder;
        folder.GroupBy = c.groupBy;
        for (const auto& g : c.groups)
            folder.Groups.Add(g);
        SortGroups(folder);
        EXPECT_EQ(Names(folder), c.expected) << c.groupBy.toStdString();
    }

    // Name and type tie here, so the later keys decide, larger first. As integration/units, the
    // input 2/0, 2/3, 3/0 must become 3/0, 2/3, 2/0.
    clsFolder folder;
    folder.GroupBy = "Tool";
    folder.Groups.Add(Make::Group("Saw", 1).Integration(2).Units(0));
    folder.Groups.Add(Make::Group("Saw", 1).Integration(2).Units(3));
    folder.Groups.Add(Make::Group("Saw", 1).Integration(3).Units(0));
    SortGroups(folder);
    EXPECT_EQ(folder.Groups.Item(1)->iIntegration, 3);
    EXPECT_EQ(folder.Groups.Item(2)->Units, 3);
    EXPECT_EQ(folder.Groups.Item(3)->Units, 0);
}

// Keeps the given number a second time as text in Note. SortMeasurements may overwrite Number, so
// Note is what still identifies a measurement afterwards.
std::shared_ptr<clsMeasurementData> Starting(int hour, int minute, int number)
{
    return Make::Measurement().StartedOn(1, 6, 24).StartedAt(hour, minute).Number(number).Note(QString::number(number));
}

TEST(SortMeasurements, StableByStartInstantRenumberingWhatMoves)
{
    Collection<clsMeasurementBase> ms;
    ms.Add(Starting(10, 0, 1));
    ms.Add(Starting(9, 0, 2));
    ms.Add(Starting(9, 0, 3));
    // The two 9:00 starts move ahead of 10:00 and keep their order between themselves, giving
    // notes 2, 3, 1, while Number is rewritten to the new positions 1, 2, 3.
    SortMeasurements(ms);
    EXPECT_EQ(ms.Item(1)->Note, "2");
    EXPECT_EQ(ms.Item(2)->Note, "3");
    EXPECT_EQ(ms.Item(3)->Note, "1");
    EXPECT_EQ(ms.Item(1)->Number, 1);
    EXPECT_EQ(ms.Item(2)->Number, 2);
    EXPECT_EQ(ms.Item(3)->Number, 3);

    // A measurement that never moves keeps its number; a later day beats an earlier hour.
    Collection<clsMeasurementBase> days;
    days.Add(Starting(8, 0, 7));
    auto nextDay = Starting(6, 0, 9);
    nextDay->StartDate.Day = 2;
    days.Add(nextDay);
    SortMeasurements(days);
    EXPECT_EQ(days.Item(1)->Number, 7);
    EXPECT_EQ(days.Item(2)->Number, 9);
}

TEST(FindGroupForMeasurement, MatchesNameAndType)
{
    clsFolder folder;
    folder.GroupBy = "Tool";
    folder.Groups.Add(Make::Group("Breaker", 1));
    folder.Groups.Add(Make::Group("Drill", 1));
    clsA8MeasurementData wbv;
    wbv.Tool = "Drill";
    wbv.iMeasurementType = 2;
    // The name matches the second group but the type does not, and both are required; -1 means no
    // group was found.
    EXPECT_EQ(FindGroupForMeasurement(folder, wbv), -1);
    wbv.iMeasurementType = 1;
    EXPECT_EQ(FindGroupForMeasurement(folder, wbv), 2);
    // The name comparison respects case, so "drill" does not find "Drill".
    wbv.Tool = "drill";
    EXPECT_EQ(FindGroupForMeasurement(folder, wbv), -1);

    // Changing GroupBy changes which field supplies the name. Day 5, month 3, year 22 is compared
    // as the zero-padded "05/03/22", and the type is still 1, so the third group matches whatever
    // Tool holds.
    folder.GroupBy = "Date";
    folder.Groups.Add(Make::Group("05/03/22", 1));
    wbv.StartDate.Day = 5;
    wbv.StartDate.Month = 3;
    wbv.StartDate.Year = 22;
    EXPECT_EQ(FindGroupForMeasurement(folder, wbv), 3);
}

TEST(DateFromGroupName, ReadsDatesInTheLocale)
{
    const QLocale uk(QLocale::English, QLocale::UnitedKingdom);
    struct Case {
        const char* name;
        int day, month, year;
    };
    // Text that is no date, and a date the calendar lacks such as 31 February, both give -1 in all
    // three fields. Years are reduced to two digits: 1999 gives 99 and 2000 gives 0.
    const Case cases[] = {
        {"Drill", -1, -1, -1},
        {"31/12/1999", 31, 12, 99},
        {"01/01/2000", 1, 1, 0},
        {"05/03/22", 5, 3, 22},
        {"31/02/2022", -1, -1, -1},
    };
    for (const Case& c : cases) {
        const clsDate d = DateFromGroupName(c.name, uk);
        EXPECT_EQ(d.Day, c.day) << c.name;
        EXPECT_EQ(d.Month, c.month) << c.name;
        EXPECT_EQ(d.Year, c.year) << c.name;
    }
    // The US locale puts the month first. Read in the UK order, this text would have month 31 and
    // be no date.
    const clsDate us = DateFromGroupName("12/31/1999", QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(us.Day, 31);
    EXPECT_EQ(us.Month, 12);
}

// One folder holding one group with one measurement, so that both directions of copying can be
// checked on single fields. The measurement starts on 1 June 2024, and its Location and Tool
// differ from the group's name, which makes an overwrite visible.
class GroupNameTest : public ::testing::Test {
protected:
    GroupNameTest() : ws(InitApplication("Tremora"), prompter, clock)
    {
        folder = std::make_shared<clsFolder>();
        group = Make::Group("Site A", 1);
        measurement = Starting(9, 0, 1);
        measurement->Location = "Yard";
        measurement->Tool = "Drill";
        group->Measurements.Add(measurement);
        folder->Groups.Add(group);
        ws.CurrentFolder = folder;
        ws.TargetGroupIndex = 1;
    }
    // The prompter and the clock must stay declared before ws: members are initialised in
    // declaration order, and ws is constructed with both.
    ScriptedPrompter prompter;
    FixedClock clock{QDateTime()};
    Workspace ws;
    std::shared_ptr<clsFolder> folder;
    std::shared_ptr<clsGroup> group;
    std::shared_ptr<clsMeasurementData> measurement;
};

TEST_F(GroupNameTest, RenameGroupValueSetsTheKeyField)
{
    folder->GroupBy = "Location";
    RenameGroupValue(ws, 1);
    EXPECT_EQ(measurement->Location, "Site A");

    // Grouping by date writes nothing back: "Site A" goes into neither Tool nor the start date,
    // and no message is shown.
    folder->GroupBy = "Date";
    measurement->Tool = "Drill";
    RenameGroupValue(ws, 1);
    EXPECT_EQ(measurement->Tool, "Drill");
    EXPECT_EQ(measurement->StartDate.Day, 1);
    EXPECT_TRUE(prompter.Log.empty());

    folder->GroupBy = "Colour";
    RenameGroupValue(ws, 1);
    // An assertion rather than an expectation, because the next line reads the first entry and
    // must not run on an empty log.
    ASSERT_EQ(prompter.Log.size(), 1u);
    EXPECT_EQ(prompter.Log[0].Text, "Invalid GroupBy value found in RenameGroupValue routine");
}

// Here the value travels from the measurement to the group's name; a date is written zero-padded,
// so 1 June 2024 gives "01/06/24". The single log entry at the end shows that the first two steps
// were silent.
TEST_F(GroupNameTest, TakeGroupNameIsTheReverse)
{
    folder->GroupBy = "Tool";
    TakeGroupName(ws, 1);
    EXPECT_EQ(group->Name, "Drill");
    folder->GroupBy = "Date";
    TakeGroupName(ws, 1);
    EXPECT_EQ(group->Name, "01/06/24");
    folder->GroupBy = "";
    TakeGroupName(ws, 1);
    EXPECT_EQ(group->Name, "01/06/24");
    ASSERT_EQ(prompter.Log.size(), 1u);
    EXPECT_EQ(prompter.Log[0].Text, "Invalid folder group in RenameGroup - Continuing");
}

}  // namespace

namespace {

// Exchanging out-of-order neighbours until none are left: the rule the sort must give the result of.
std::vector<std::pair<QString, int>> NeighbourExchange(std::vector<std::shared_ptr<clsMeasurementData>> ms)
{
    bool exchanged = true;
    while (exchanged) {
        exchanged = false;
        for (size_t i = 1; i < ms.size(); ++i) {
            // The strict comparison leaves equal instants in place. With "not later" instead, two
            // equal neighbours would be exchanged for ever and the loop would not end.
            if (StartInstant(ms[i]->StartDate, ms[i]->StartTime) < StartInstant(ms[i - 1]->StartDate, ms[i - 1]->StartTime)) {
                std::swap(ms[i - 1], ms[i]);
                // Only the exchanged pair is renumbered, to its positions counted from 1: for i =
                // 1 the two get 1 and 2. A measurement that is never exchanged keeps the number it
                // came with.
                ms[i - 1]->Number = static_cast<int>(i);
                ms[i]->Number = static_cast<int>(i + 1);
                exchanged = true;
            }
        }
    }
    std::vector<std::pair<QString, int>> result;
    for (const auto& m : ms)
        result.emplace_back(m->Note, m->Number);
    return result;
}

TEST(SortMeasurements, GivesTheNeighbourExchangeResultOnRandomGroups)
{
    // A fixed seed repeats the same sequence on a given C library, so the round number printed by
    // a failure can be reproduced.
    std::srand(7);
    for (int round = 0; round < 200; ++round) {
        const int n = 1 + std::rand() % 12;
        std::vector<std::shared_ptr<clsMeasurementData>> reference;
        Collection<clsMeasurementBase> sorted;
        for (int i = 0; i < n; ++i) {
            // Few distinct starts so equal instants are common; numbers not matching positions on purpose.
            auto a = Starting(8 + std::rand() % 3, (std::rand() % 2) * 30, 100 + i);
            if (std::rand() % 10 == 0)
                a->StartDate.Month = 0;  // rolls over into the previous year
            if (std::rand() % 3 == 0)
                a->StartDate.Day = static_cast<std::int16_t>(1 + std::rand() % 2);  // runs of equal and of other days
            if (std::rand() % 12 == 0) {
                a->StartDate.Year = -1;  // month 13 of year -1 is year 0, which has no calendar date
                a->StartDate.Month = 13;
            }
            if (std::rand() % 12 == 0)
                a->StartTime.Hour = -30;  // back into earlier days
            // The reference needs records of its own: both sorts write Number through shared
            // pointers, so sharing them would let one result overwrite the other.
            auto b = std::make_shared<clsMeasurementData>();
            b->Copy(*a);
            reference.push_back(a);
            sorted.Add(b);
        }
        const auto expected = NeighbourExchange(reference);
        SortMeasurements(sorted);
        std::vector<std::pair<QString, int>> actual;
        for (const auto& m : sorted)
            actual.emplace_back(m->Note, m->Number);
        ASSERT_EQ(actual, expected) << "round " << round;
    }
}

// Exchanging neighbours would take 30000 * 29999 / 2 = 449,985,000 swaps on this input, so the
// test also exercises the sort at a size where a quadratic method becomes slow.
TEST(SortMeasurements, LargeGroupInReverseOrder)
{
    Collection<clsMeasurementBase> ms;
    const int n = 30000;
    for (int i = 0; i < n; ++i) {
        auto m = Starting(0, 0, i + 1);
        // Seconds run from 30000 down to 1. The first is 08:20:00 on the same day, and all fit in
        // 16 bits; raising n above 32767 would overflow the field.
        m->StartTime.Second = static_cast<std::int16_t>(n - i);  // seconds roll over into minutes and hours
        ms.Add(m);
    }
    SortMeasurements(ms);
    for (int i = 1; i <= n; ++i) {
        // Reading back the raw second also shows that the sort leaves rolled-over values as they
        // were, without normalising them.
        ASSERT_EQ(ms.Item(i)->StartTime.Second, i);
        ASSERT_EQ(ms.Item(i)->Number, i);
    }
}

}  // namespace
