/*
 * Keeps a table's cells, column widths and row notes in step while a filler writes them, and joins
 * the cells into clipboard text. A filler calls Reset first and then writes through the non-const
 * At, which grows the table when needed.
 */
#include "core/views/GridModel.h"

#include <QStringList>
#include <algorithm>

void GridModel::Reset(int rows, int cols, bool fixedRow)
{
    Cells.assign(static_cast<size_t>(std::max(0, rows)), std::vector<GridCell>(static_cast<size_t>(std::max(0, cols))));
    WidthsTwips.assign(static_cast<size_t>(std::max(0, cols)), 0);
    FixedRow = fixedRow;
    FreeTextColumns.clear();
    RowRemarks.clear();
    HeadingTips.clear();
    MutedRows.clear();
    TotalsFrom = -1;
}

const GridCell& GridModel::At(int r, int c) const
{
    // One shared empty cell stands in for positions outside the table, so a reference can be
    // returned without changing the table.
    static const GridCell empty;
    if (r < 0 || r >= Rows() || c < 0 || c >= static_cast<int>(Cells[static_cast<size_t>(r)].size()))
        return empty;
    return Cells[static_cast<size_t>(r)][static_cast<size_t>(c)];
}

GridCell& GridModel::At(int r, int c)
{
    // Writing outside the table widens it, so a filler never writes past its rows.
    r = std::max(0, r);
    c = std::max(0, c);
    if (c >= Cols()) {
        WidthsTwips.resize(static_cast<size_t>(c + 1), 0);
        for (auto& row : Cells)
            row.resize(static_cast<size_t>(c + 1));
    }
    // Columns grow before rows because AppendRow sizes a row by Cols(), which reads WidthsTwips
    // while there are no rows. After Reset(0, 0), At(2, 3) gives four widths and three rows of
    // four cells.
    while (r >= Rows())
        AppendRow();
    return Cells[static_cast<size_t>(r)][static_cast<size_t>(c)];
}

void GridModel::AppendRow()
{
    Cells.emplace_back(static_cast<size_t>(Cols()));
}

QString GridModel::ClipboardText() const
{
    QString text;
    for (const auto& row : Cells) {
        QStringList cells;
        for (const GridCell& cell : row)
            cells << (cell.Level == BandLevel::None ? cell.Text : BandCaption(cell.Level));
        text += cells.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
    }
    return text;
}

void GridModel::SetRowRemark(int r, const QString& remark)
{
    if (r < 0)
        return;
    if (RowRemarks.size() <= static_cast<size_t>(r))
        RowRemarks.resize(static_cast<size_t>(r) + 1);
    RowRemarks[static_cast<size_t>(r)] = remark;
}
