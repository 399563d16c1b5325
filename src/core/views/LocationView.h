#pragma once
#include "core/views/GridModel.h"

#include <QLocale>

struct clsLocation;

// The table of a legacy location as the screen shows it and the printed table lists it: the headings of
// LocationTableFormat with their alignment and widths, then one row per reading not marked deleted (each value
// with its own quantity's unit).
GridModel LocationTableGrid(const clsLocation& location, const QLocale& locale);

// The columns of the location table's rows.
namespace LocationColumn {
constexpr int Number = 0, Date = 1, Time = 2, Value = 3, Detector = 4, Filter = 5, Type = 6, Include = 7;
}
