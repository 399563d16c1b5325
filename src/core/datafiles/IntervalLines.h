#pragma once
#include "core/datafiles/DatafileInput.h"
#include "core/datafiles/DatafileOutput.h"

#include <string_view>
#include <vector>

struct clsMeasurementData;

// The interval records of a measurement datafile: a count, then nine lines, one per field, each holding
// that field of every record.

// Reads the count and the nine lines. A line may hold the values from its first position (as written here)
// or begin with a separator or a label (older files); "," separates where no "/" does.
void ReadIntervalLines(DatafileInput& in, clsMeasurementData& m);
void WriteIntervalLines(DatafileOutput& out, const clsMeasurementData& m);

// The values of one interval line, split as the reader does, with a leading separator or label dropped.
std::vector<std::string_view> SplitIntervalLine(std::string& line);
