/*
 * Builds the grid of a location's readings from a heading list split at '|' and row texts split at
 * tabs.
 */
#include "core/views/LocationView.h"

#include "core/assessment/LocationCharts.h"
#include "core/model/clsLocation.h"

GridModel LocationTableGrid(const clsLocation& location, const QLocale& locale)
{
    const QStringList headings = QString::fromLatin1(LocationTableFormat).split(QLatin1Char('|'));
    const QStringList rows = LocationTableRows(location, locale);
    const int cols = static_cast<int>(headings.size());
    GridModel grid;
    grid.Reset(1 + static_cast<int>(rows.size()), cols, true);
    for (int c = 0; c < cols; ++c) {
        // The first character of a heading is its alignment code and the rest its caption, so a
        // heading must not be empty.
        const QChar align = headings.at(c).front();
        grid.At(0, c) = GridCell{headings.at(c).mid(1), align, BandLevel::None};
        grid.WidthsTwips[static_cast<size_t>(c)] = LocationTableWidths[c];
        for (int r = 1; r <= rows.size(); ++r)
            grid.At(r, c).Align = align;
    }
    for (int r = 1; r <= rows.size(); ++r) {
        const QStringList fields = rows.at(r - 1).split(QLatin1Char('\t'));
        // A row with too few fields leaves its last cells empty; fields beyond the headings are
        // dropped.
        for (int c = 0; c < cols && c < fields.size(); ++c)
            grid.SetText(r, c, fields.at(c));
    }
    return grid;
}
