#pragma once
#include "core/views/GridModel.h"
#include "gui/views/CalcGridSort.h"
#include "gui/views/TextWidths.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QString>
#include <QTableView>
#include <functional>
#include <optional>
#include <vector>

// The cells of one grid: text, alignment and background per cell. Row 0 is the fixed header row when the grid
// has one (shown in the view's horizontal header); data rows follow from 1, as the display counts them.
class CalcGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The band level of an alarm cell (0 to 3), -1 for any other cell.
    static constexpr int AlarmLevelRole = Qt::UserRole + 1;

    using QAbstractTableModel::QAbstractTableModel;

    // Empties the grid and gives it rows (including the fixed row when fixedRow) and cols columns. Views
    // are told of the new contents by EndFill; cells set in between cost no notification.
    void BeginFill(int rows, int cols, bool fixedRow);
    void EndFill();
    // Adds one empty row at the end (only between BeginFill and EndFill).
    void AppendRow();

    int Rows() const { return rows_; }
    int Cols() const { return cols_; }
    bool HasFixedRow() const { return fixedRow_; }

    void SetText(int r, int c, const QString& text);
    QString Text(int r, int c) const;
    // The text of a cell without a copy (an empty text outside the grid).
    const QString& TextRef(int r, int c) const;
    // The texts of every cell, row by row (Rows() x Cols()), moved out of the model: the grid keeps them to
    // compare its next contents with. The cells are left empty.
    std::vector<QString> TakeTexts();
    void SetAlignment(int r, int c, Qt::Alignment alignment);
    Qt::Alignment Alignment(int r, int c) const;
    void SetBackground(int r, int c, const QColor& colour);
    // Invalid when the cell has no colour of its own.
    QColor Background(int r, int c) const;
    // The band level of a cell (0 to 3, -1 for none). A banded cell gives the text colour that reads on its band
    // (Qt::ForegroundRole), the band's name as its accessible description and tool tip, and its text with the
    // band's name as its accessible text.
    void SetAlarmLevel(int r, int c, int level);
    int AlarmLevel(int r, int c) const;
    // A remark on a cell (an overdue calibration): its tool tip, and part of its accessible description.
    void SetRemark(int r, int c, const QString& remark);
    // Grey label cells of a fixed column.
    void SetFixedColumn(bool fixedCol) { fixedCol_ = fixedCol; }
    // Cells that can be dragged (the measurement rows that are dropped onto a group).
    void SetDraggable(bool draggable) { draggable_ = draggable; }
    // Columns of free text: their cells give their whole text as a tool tip (the view cuts it short).
    void SetFreeTextColumns(std::vector<int> columns) { freeText_ = std::move(columns); }
    bool IsFreeTextColumn(int c) const;
    // The words of each abbreviated heading, by column: the heading's tool tip.
    void SetHeadingTips(std::vector<QString> tips) { headingTips_ = std::move(tips); }
    // Grid rows left out of the totals: grey text, band colours paled, said to be left out.
    void SetMutedRows(const std::vector<int>& rows);
    bool IsMutedRow(int r) const;
    // The first grid row of the totals lines (-1: none); a screen reader hears "Totals" at their first cell.
    void SetTotalsFrom(int r) { totalsFrom_ = r; }
    int TotalsFrom() const { return totalsFrom_; }
    // The colours a muted row shows: its text, and a band's colour paled.
    static QColor MutedTextColour();
    static QColor MutedBackground(const QColor& colour);
    // A heading as the header shows it: a long name on two lines, the unit below.
    static QString ShownHeading(const QString& heading);
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Cell {
        QString text;
        QColor background;
        Qt::Alignment alignment = Qt::AlignCenter;
        int level = -1;
        QString remark;
    };
    Cell* At(int r, int c);
    const Cell* At(int r, int c) const;

    bool filling_ = false;
    int rows_ = 0;
    int cols_ = 0;
    bool fixedRow_ = true;
    bool fixedCol_ = false;
    bool draggable_ = false;
    std::vector<int> freeText_;
    std::vector<QString> headingTips_;
    std::vector<bool> muted_;  // by grid row
    int totalsFrom_ = -1;
    std::vector<Cell> cells_;  // rows_ x cols_, row 0 first
};

// A grid control over CalcGridModel: per-cell text, alignment and background, column widths in twips,
// a current row and a selected range that stays highlighted.
class CalcGrid : public QTableView {
    Q_OBJECT
public:
    explicit CalcGrid(QWidget* parent = nullptr);

    CalcGridModel& Cells() { return model_; }
    const CalcGridModel& Cells() const { return model_; }
    QString Text(int r, int c) const { return model_.Text(r, c); }
    QColor Background(int r, int c) const { return model_.Background(r, c); }
    int Rows() const { return model_.Rows(); }
    int Cols() const { return model_.Cols(); }

    // Empties the grid: rows (including the fixed row) by cols, no selection, current row 0. Fill the cells,
    // then call Done, which gives each column its laid-out width, or more where a text would not fit.
    void Reset(int rows, int cols, bool fixedRow = true);
    void Done();
    // Shows a table built in core: its texts, alignments, band colours and column widths.
    void ShowModel(const GridModel& model);
    // Qt's alignment of an alignment code ('<' left, '>' right, anything else centred).
    static Qt::Alignment AlignmentOf(QChar code);
    void SetColumnWidthTwips(int c, int twips);
    int ColumnWidthTwips(int c) const;

    // Makes grid row r current and selects columns c0 to c1 of it (nothing when r is 0 or beyond the rows).
    void SelectRow(int r, int c0, int c1);
    // The current grid row (0 when none).
    int CurrentGridRow() const;
    // Every grid row with a selected cell, in order (the current row when nothing is selected).
    std::vector<int> SelectedRows() const;
    // Called instead of Qt's own drag when the user drags selected cells (set on a grid made draggable).
    std::function<void()> StartRowDrag;

    // The first and last selected columns of the current row; (-1, -1) when none.
    std::pair<int, int> SelectedColumns() const;
    // Height of one data row in pixels.
    int RowHeight() const;
    // A grid of a few rows that is as high as its header and rows: no vertical scroll bar, no part of an
    // empty row, and the height of a horizontal scroll bar added only while the columns are wider than the grid.
    void SetHeightFitsRows(bool fit);
    // The height that shows the header and every row whole (and the horizontal scroll bar when it is needed).
    int RowsHeight() const;

    // A click on a heading sorts the rows by that column (again: the other way round); the totals lines stay
    // last. The grid's rows above keep counting as the model does (the row a measurement was given), so an
    // edit of a selected row acts on that measurement whatever the order shown. A sorted grid keeps its order
    // when it is filled again with the same headings.
    void SetSortable(bool sortable);
    // The column the rows are sorted by (-1: the model's order) and the direction.
    int SortColumn() const { return sorted_.sortColumn(); }
    Qt::SortOrder SortOrder() const { return sorted_.sortOrder(); }
    // The grid row shown at place `shown` (1 for the first data row below the header), and back.
    int GridRowAt(int shown) const;
    int ShownPlaceOf(int r) const;

    static int TwipsToPixels(int twips, const QWidget* w);
    static int PixelsToTwips(int pixels, const QWidget* w);

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The room a band symbol and its blank take before a banded cell's text (pixels).
    int BandSymbolRoom() const;
    // The narrowest width (pixels) at which no text of column c, heading included, is cut.
    int ContentWidth(int c);
    // Takes the widths of the texts shown before over for the cells that show the same text again, found at
    // the same row or, for rows that moved (rows deleted or added above them), a few rows up or down.
    void ReuseWidths();
    // The width column c's heading needs (0 without a heading).
    int HeadingWidth(int c) const;
    // The width the header asks for column c's heading, with the sort arrow's room only where it shows.
    int HeadingHint(int c) const;

    void FitHeight();
    // Narrows the free-text columns, down to their headings, while the columns are wider than the grid.
    void FitFreeText();
    // The view's index of grid row r, column c, and the grid row of a view's index.
    QModelIndex ViewIndex(int r, int c) const;
    int GridRowOf(const QModelIndex& viewIndex) const;

    CalcGridModel model_;
    CalcGridSort sorted_;
    QString sortHeading_;
    // The width each free-text column would have with room enough (its laid-out or user-chosen width).
    std::vector<std::pair<int, int>> freeTextWidths_;
    bool fittingFreeText_ = false;  // the heading of the sort column when it was last filled
    std::vector<int> widthsTwips_;
    bool heightFitsRows_ = false;
    // The measured width of each cell's text (pixels, -1 when not measured), row by row as the model's cells:
    // a grid filled again after an edit of one row measures only the texts it did not show before.
    std::vector<int> textWidths_;
    // The contents shown before the grid was last emptied, with their widths in the font they were measured in.
    struct Shown {
        int rows = 0;
        int cols = 0;
        bool fixedRow = true;
        std::vector<QString> texts;
        std::vector<int> widths;
    };
    Shown before_;
    // The widths of the texts measured in earlier fills, in the font they were measured in.
    std::optional<TextWidths> measured_;
};
