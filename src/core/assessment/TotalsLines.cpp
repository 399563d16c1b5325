/*
 * Turns the exposure sums of a table fill into totals lines, and these into table rows, report
 * lines and a note. TotalsLinesOf decides between one undated line and a line per date; the other
 * functions read that decision from whether Date is empty.
 */
#include "core/assessment/TotalsLines.h"

#include "core/assessment/ValueFormat.h"

std::vector<TotalsLine> TotalsLinesOf(const TableFill& fill, int units, bool bLogGroup, const QLocale& locale)
{
    std::vector<TotalsLine> lines;
    if (!fill.Exposure.HasTotals())
        return lines;
    // Dates whose sums are all 0 get no line and so do not count as a further date below.
    for (const DayExposure& day : fill.Days)
        if (day.Exposure.HasTotals())
            lines.push_back(
                TotalsLine{day.DateText, day.Exposure, FormatExposureTotals(day.Exposure, units, bLogGroup, locale)});
    // With at most one such date the overall sums are used and Date stays empty, which keeps the
    // date out of rows, report lines and note.
    if (lines.size() <= 1)
        return {TotalsLine{QString(), fill.Exposure, FormatExposureTotals(fill.Exposure, units, bLogGroup, locale)}};
    return lines;
}

QStringList TotalsRow(const TotalsLine& line, const QStringList& fieldNames)
{
    QStringList row;
    int dateColumn = -1, firstFree = -1;
    for (int c = 0; c < fieldNames.size(); ++c) {
        const QString& name = fieldNames[c];
        if (name == QLatin1String("Ai(8)")) {
            row << line.Text.DailyA8;
            continue;
        }
        if (name == QLatin1String("Shift VDV")) {
            row << line.Text.TotalVdv;
            continue;
        }
        if (name == QLatin1String("Exposure Points")) {
            row << line.Text.TotalPoints;
            continue;
        }
        // Each column adds exactly one text, so c is also the index into row when the date is
        // placed.
        row << QString();
        if (name == QLatin1String("Date") && dateColumn < 0)
            dateColumn = c;
        if (firstFree < 0)
            firstFree = c;
    }
    // For the names "Ai(8)", "Name", "Date" the date goes to column 2; without "Date" it would go
    // to column 1. If each column holds a total, the index stays -1 and the date is left out.
    const int labelColumn = dateColumn >= 0 ? dateColumn : firstFree;
    if (!line.Date.isEmpty() && labelColumn >= 0)
        row[labelColumn] = line.Date;
    return row;
}

QStringList TotalsTextLines(const std::vector<TotalsLine>& lines, bool vdvTable, int units, bool bLogGroup)
{
    QStringList texts;
    for (const TotalsLine& line : lines) {
        const QString on = line.Date.isEmpty() ? QString() : QStringLiteral(" on ") + line.Date;
        if (vdvTable) {
            if (line.Exposure.SumShiftVdv4 > 0)
                texts << QStringLiteral("Total VDV") + on + QStringLiteral(": ") + line.Text.TotalVdv +
                             QLatin1Char(' ') + ShownVdvUnitText(2, units, bLogGroup);
            continue;
        }
        // A(8) and points are tested separately, so a line can give one text, both or none.
        if (line.Exposure.SumHarmSquared > 0)
            texts << QStringLiteral("Total A(8)") + on + QStringLiteral(": ") + line.Text.DailyA8 + QLatin1Char(' ') +
                         ShownUnitText(2, units, bLogGroup);
        if (line.Exposure.TotalPoints > 0)
            texts << QStringLiteral("Tot Exposure Points") + on + QStringLiteral(": ") + line.Text.TotalPoints;
    }
    return texts;
}

QString DatesNote(const std::vector<TotalsLine>& lines)
{
    if (lines.size() <= 1 || lines.front().Date.isEmpty())
        return {};
    // The count replaces %1 first; the two dates then fill %2 and %3 in one call.
    return QStringLiteral("Measured on %1 dates (%2 to %3): the totals are given for each date, as daily exposures.")
        .arg(lines.size())
        .arg(lines.front().Date, lines.back().Date);
}
