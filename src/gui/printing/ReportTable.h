#pragma once
#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class ReportPage;

// A table as a report prints it: an optional title line, the column headings and rows of cell texts. The
// printed reports of the views and of the register all print their tables through PrintReportTable.
struct ReportTable {
    enum class Align { Left, Right, Centre };

    QString Title;                  // the line above the headings; empty for none
    QStringList Captions;           // the column headings, bold; a "\n" starts a heading's next line (its unit)
    std::vector<QStringList> Rows;  // the cells row by row; a missing cell prints nothing
    std::vector<Align> Alignments;  // per column; Left where not given
    bool FirstColumnBold = false;   // column 0 holds the rows' labels
    // A column whose texts may take several lines (a note), cut by Wrap, or at blanks to the column's width
    // when Wrap is not set or gives a line wider than the column can be.
    int WrapColumn = -1;
    std::function<QStringList(const QString&)> Wrap;
    // Cells drawn in another font family (band symbols); none when not set.
    std::function<bool(int row, int column)> SymbolCell;
    QString SymbolFamily;
    // Rows (counted from 0) printed in MutedColour, as the screen mutes them: measurements left out of the totals.
    std::vector<int> MutedRows;
    QColor MutedColour;
};

// Where a table may be drawn on a page, in centimetres.
struct TableArea {
    double Left = 0.0;
    double Right = 0.0;
    double Top = 0.0;     // the title line (or the headings) starts here
    double Bottom = 0.0;  // no row reaches below this
};

// How a table is laid out across its area: the font size every page uses, and each column's left edge and
// width. The columns are as wide as their widest text (heading or cell) in the page font; the room left over is
// shared out, so a short table spreads over the page's width; a table that would be wider than its area is set
// in a smaller font, down to minPoints, and past that its wrap column (or, lacking one, its widest column) is
// narrowed and its texts cut into lines or shortened, so no text crosses the area's right edge.
struct TableLayout {
    double Points = 10.0;
    double Gap = 0.0;  // the blank between two columns
    std::vector<double> X;
    std::vector<double> Width;
    bool Cut = false;  // texts of the narrowed column are cut or shortened
    int NarrowedColumn = -1;
};

TableLayout LayOutReportTable(ReportPage& page, const ReportTable& table, double width, double points = 10.0,
                              double minPoints = 7.0);

// Prints a table from area.Top: the title line and the headings on the first page and again at the top of every
// page the table continues on, the rows below them; a row (with all its lines) never splits over two pages.
// nextPage begins the next page (its frame) and returns the area the table continues in. Returns the y below
// the last row, on the page the table ended on, with the page's font left at the table's size, not bold.
double PrintReportTable(ReportPage& page, const ReportTable& table, const TableArea& area,
                        const std::function<TableArea()>& nextPage, double points = 10.0, double minPoints = 7.0);

// The most characters of the text's start that, followed by `suffix` (an ellipsis, say), fit width
// (centimetres) in the page's current font; 0 when not even one does. Found by doubling and halving, so a long
// text costs a few measurements of about the length that fits, never one per character.
int FittingLength(const ReportPage& page, const QString& text, double width, const QString& suffix = QString());
// The text shortened to fit width, ending in an ellipsis when it was shortened (at least one character is kept
// when `keepOne`); the text itself when it fits.
QString ShortenedToWidth(const ReportPage& page, const QString& text, double width, bool ellipsis = true,
                         bool keepOne = false);

// The height the table takes when printed whole in an area width wide: its title line, headings and every row.
// A report that has room for the table on a page of its own moves it there whole rather than split it.
double ReportTableHeight(ReportPage& page, const ReportTable& table, double width, double points = 10.0,
                         double minPoints = 7.0);

// Cuts a text into lines no wider than width (centimetres) in the page's current font: at blanks, and inside a
// word that alone is wider.
QStringList WrapToWidth(const ReportPage& page, const QString& text, double width);

// The largest font size from points down to minPoints, in steps of half a point, at which the text fits width
// in the page's current font family and weight; minPoints when none does.
double FittingPointSize(ReportPage& page, const QString& text, double width, double points, double minPoints);
