#pragma once
#include "core/model/clsFolder.h"

#include <cstdint>
#include <memory>

// Realistic, repeatable folders made from a seed, with no meter: for the sample datafiles, the tests and
// the benchmarks. Values are held to a few decimals, as a meter reports them.
namespace SyntheticData {

// A working day of hand-arm measurements: five employees with typical tools and trigger times whose daily
// totals fall below, between and above the action and limit values; every third measurement with interval
// records. More measurements than the day holds repeat it on the following days. Grouped by employee.
std::shared_ptr<clsFolder> HandArmDay(std::uint32_t seed, int measurements = 24, int intervalRecords = 12);

// A folder of second-family whole-body logs of a forklift and a dumper, grouped by employee, each log with
// intervalRecords records (two minutes each for a few hours of a shift); the drivers start at firstMinute of the day.
std::shared_ptr<clsFolder> WholeBodyLogs(std::uint32_t seed, int logs = 6, int intervalRecords = 60,
                                         int firstMinute = 6 * 60 + 45);

// A legacy machine-condition survey: locations with readings, octave snapshots and a few measurements.
std::shared_ptr<clsFolder> LocationSurvey(std::uint32_t seed, int locations = 5, int snapshots = 6);

}  // namespace SyntheticData
