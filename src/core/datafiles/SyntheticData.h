#pragma once
#include "model/clsFolder.h"

#include <cstdint>
#include <memory>

// Realistic, repeatable folders made from a seed, with no meter: for the sample datafiles, the tests and
// the benchmarks. Values are held to a few decimals, as a meter reports them.
namespace SyntheticData {

// A working day of hand-arm measurements: several employees and tools, some with interval records,
// grouped by employee.
std::shared_ptr<clsFolder> HandArmDay(std::uint32_t seed, int measurements = 24, int intervalRecords = 12);

// A folder of second-family whole-body logs, grouped by employee, each log with intervalRecords records.
std::shared_ptr<clsFolder> WholeBodyLogs(std::uint32_t seed, int logs = 6, int intervalRecords = 60);

// A legacy machine-condition survey: locations with readings, octave snapshots and a few measurements.
std::shared_ptr<clsFolder> LocationSurvey(std::uint32_t seed, int locations = 5, int snapshots = 6);

}  // namespace SyntheticData
