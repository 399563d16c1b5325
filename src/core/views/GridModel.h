#pragma once
#include "core/assessment/BandLevel.h"

#include <QChar>
#include <QString>
#include <vector>

// One cell of a table as every output shows it: its text, its alignment code ('<' left, '>' right, '^'
// centred) and its band level.
struct GridCell {
    QString Text;
    QChar Align = QLatin1Char('^');
    BandLevel Level = BandLevel::None;
};

// The cells of one table, row 0 the header row when FixedRow, with the column widths in twips.
struct GridModel {
    std::vector<std::vector<GridCell>> Cells;
    std::vector<int> WidthsTwips;
    bool FixedRow = true;
    bool FixedColumn = false;  // column 0 holds labels
    // Columns of free text (notes): on screen they keep their laid-out width and a longer text is cut short with
    // "..." (whole in its tool tip), so that one long note does not push the columns after it out of sight.
    std::vector<int> FreeTextColumns;
    // Remarks on rows (an overdue calibration), by row: the screen and the page mark the row's first cell and
    // give the remark in words. Empty for a row without one.
    std::vector<QString> RowRemarks;
    // The words of each column's heading where it is abbreviated (its tool tip on screen), by column; empty when
    // the heading says it in full.
    std::vector<QString> HeadingTips;
    // Rows left out of the totals (an excluded measurement): the screen shows them muted.
    std::vector<int> MutedRows;
    // The first totals row (every row from it to the end is a totals line); -1 when the table has none.
    int TotalsFrom = -1;

    // An empty table of rows by cols, every width 0.
    void Reset(int rows, int cols, bool fixedRow = true);
    int Rows() const { return static_cast<int>(Cells.size()); }
    int Cols() const { return Cells.empty() ? static_cast<int>(WidthsTwips.size()) : static_cast<int>(Cells.front().size()); }
    // A cell outside the table reads as an empty one; writing one there widens the table.
    const GridCell& At(int r, int c) const;
    GridCell& At(int r, int c);
    QString Text(int r, int c) const { return At(r, c).Text; }
    BandLevel Level(int r, int c) const { return At(r, c).Level; }
    void SetText(int r, int c, const QString& text) { At(r, c).Text = text; }
    void AppendRow();
    QString RowRemark(int r) const
    {
        return r >= 0 && r < static_cast<int>(RowRemarks.size()) ? RowRemarks[static_cast<size_t>(r)] : QString();
    }
    void SetRowRemark(int r, const QString& remark);

    // The table as the clipboard takes it: every cell row by row, joined by tabs, each row followed by CR LF;
    // a cell with a band gives the band's name.
    QString ClipboardText() const;
};
