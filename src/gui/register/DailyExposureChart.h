#pragma once
#include "core/register/DailyExposure.h"

#include <vector>

class QChart;

// A chart of an employee's daily A(8), day by day, with the action and limit values as lines across it; the days
// above them marked orange and red.
QChart* MakeDailyExposureChart(const std::vector<RegisterDay>& days, double action, double limit);
