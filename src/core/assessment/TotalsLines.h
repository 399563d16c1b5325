#pragma once
#include "core/assessment/ExposureCalculations.h"
#include "core/assessment/FieldText.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <vector>

// The totals under a measurement table. A(8) and exposure points are daily figures: a group whose included
// measurements started on several dates (grouped by tool, a grinder one day and a breaker the next) gets one
// totals line per date, never one sum that reads as a day's exposure; a group of one date keeps its one line.
struct TotalsLine {
    QString Date;  // the date's text when the table has a line per date; empty for its one line
    ExposureAccumulator Exposure;
    ExposureTotalsText Text;  // formatted in the table's unit
};

// The totals lines of a fill whose values are in unit code `units`: none when no total is above 0.
std::vector<TotalsLine> TotalsLinesOf(const TableFill& fill, int units, bool bLogGroup, const QLocale& locale);

// A totals line across the columns of a table with these field names: the daily A(8) under "Ai(8)", the total
// VDV under "Shift VDV", the points under "Exposure Points" and, for a line per date, the date under "Date" (or
// in the first column that holds no total); empty texts elsewhere.
QStringList TotalsRow(const TotalsLine& line, const QStringList& fieldNames);

// The lines the printed report sets under a table: "Total A(8): 2.41 m/s²" and "Tot Exposure Points: 116", or
// for the VDV table "Total VDV: 9.30 m/s^1.75"; with " on 05/03/21" after the name for a line per date.
QStringList TotalsTextLines(const std::vector<TotalsLine>& lines, bool vdvTable, int units, bool bLogGroup);

// The note under a table with a totals line per date: "Measured on 2 dates (05/03/21 to 06/03/21): the totals
// are given for each date, as daily exposures."; empty for one date.
QString DatesNote(const std::vector<TotalsLine>& lines);
