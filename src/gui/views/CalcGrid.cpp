#include "gui/views/CalcGrid.h"
#include "gui/views/BandColours.h"
#include "core/views/CalibrationCheck.h"

#include <QAbstractItemDelegate>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPalette>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <algorithm>

namespace {
const QColor FixedCellColour(224, 224, 224);
}

void CalcGridModel::BeginFill(int rows, int cols, bool fixedRow)
{
    if (!filling_)
        beginResetModel();
    filling_ = true;
    rows_ = rows < 0 ? 0 : rows;
    cols_ = cols < 0 ? 0 : cols;
    fixedRow_ = fixedRow;
    fixedCol_ = false;
    freeText_.clear();
    headingTips_.clear();
    muted_.clear();
    totalsFrom_ = -1;
    cells_.assign(static_cast<size_t>(rows_) * static_cast<size_t>(cols_), Cell{});
}

void CalcGridModel::EndFill()
{
    if (!filling_)
        return;
    filling_ = false;
    endResetModel();
}

void CalcGridModel::AppendRow()
{
    if (!filling_)
        return;
    cells_.resize(cells_.size() + static_cast<size_t>(cols_));
    ++rows_;
}

CalcGridModel::Cell* CalcGridModel::At(int r, int c)
{
    if (r < 0 || r >= rows_ || c < 0 || c >= cols_)
        return nullptr;
    return &cells_[static_cast<size_t>(r) * static_cast<size_t>(cols_) + static_cast<size_t>(c)];
}

const CalcGridModel::Cell* CalcGridModel::At(int r, int c) const
{
    return const_cast<CalcGridModel*>(this)->At(r, c);
}

// Changes made while the model is being filled are announced by the caller's reset; single changes later
// are announced here.
void CalcGridModel::SetText(int r, int c, const QString& text)
{
    if (Cell* cell = At(r, c)) {
        cell->text = text;
        if (filling_)
            return;
        if (r == 0 && fixedRow_)
            emit headerDataChanged(Qt::Horizontal, c, c);
        else {
            const QModelIndex i = index(fixedRow_ ? r - 1 : r, c);
            emit dataChanged(i, i, {Qt::DisplayRole});
        }
    }
}

QString CalcGridModel::Text(int r, int c) const { return TextRef(r, c); }

const QString& CalcGridModel::TextRef(int r, int c) const
{
    static const QString empty;
    const Cell* cell = At(r, c);
    return cell ? cell->text : empty;
}

std::vector<QString> CalcGridModel::TakeTexts()
{
    std::vector<QString> texts;
    texts.reserve(cells_.size());
    for (Cell& cell : cells_)
        texts.push_back(std::move(cell.text));
    return texts;
}

void CalcGridModel::SetAlignment(int r, int c, Qt::Alignment alignment)
{
    if (Cell* cell = At(r, c))
        cell->alignment = alignment;
}

Qt::Alignment CalcGridModel::Alignment(int r, int c) const
{
    const Cell* cell = At(r, c);
    return cell ? cell->alignment : Qt::AlignCenter;
}

void CalcGridModel::SetBackground(int r, int c, const QColor& colour)
{
    if (Cell* cell = At(r, c)) {
        cell->background = colour;
        if (!filling_ && !(r == 0 && fixedRow_)) {
            const QModelIndex i = index(fixedRow_ ? r - 1 : r, c);
            emit dataChanged(i, i, {Qt::BackgroundRole});
        }
    }
}

QColor CalcGridModel::Background(int r, int c) const
{
    const Cell* cell = At(r, c);
    return cell ? cell->background : QColor();
}

void CalcGridModel::SetAlarmLevel(int r, int c, int level)
{
    if (Cell* cell = At(r, c))
        cell->level = level;
}

void CalcGridModel::SetRemark(int r, int c, const QString& remark)
{
    if (Cell* cell = At(r, c))
        cell->remark = remark;
}

int CalcGridModel::AlarmLevel(int r, int c) const
{
    const Cell* cell = At(r, c);
    return cell ? cell->level : -1;
}

bool CalcGridModel::IsFreeTextColumn(int c) const
{
    return std::find(freeText_.begin(), freeText_.end(), c) != freeText_.end();
}

Qt::ItemFlags CalcGridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (draggable_ && index.isValid())
        f |= Qt::ItemIsDragEnabled;
    return f;
}

int CalcGridModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return fixedRow_ ? (rows_ > 0 ? rows_ - 1 : 0) : rows_;
}

int CalcGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : cols_;
}

void CalcGridModel::SetMutedRows(const std::vector<int>& rows)
{
    muted_.assign(static_cast<size_t>(rows_), false);
    for (int r : rows)
        if (r >= 0 && r < rows_)
            muted_[static_cast<size_t>(r)] = true;
}

bool CalcGridModel::IsMutedRow(int r) const
{
    return r >= 0 && r < static_cast<int>(muted_.size()) && muted_[static_cast<size_t>(r)];
}

QColor CalcGridModel::MutedTextColour() { return BandColours::MutedText(); }

QColor CalcGridModel::MutedBackground(const QColor& colour)
{
    // A third of the colour over white: the band still shows, but no longer as strongly as a counted row's.
    const auto pale = [](int v) { return (v + 2 * 255) / 3; };
    return QColor(pale(colour.red()), pale(colour.green()), pale(colour.blue()));
}

QVariant CalcGridModel::data(const QModelIndex& index, int role) const
{
    const int r = fixedRow_ ? index.row() + 1 : index.row();
    const Cell* cell = At(r, index.column());
    if (!cell)
        return {};
    const bool muted = IsMutedRow(r);
    const bool totals = totalsFrom_ >= 0 && r >= totalsFrom_;
    switch (role) {
    case Qt::DisplayRole:
        return cell->text;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(cell->alignment);
    case Qt::BackgroundRole:
        if (cell->background.isValid())
            return muted ? MutedBackground(cell->background) : cell->background;
        if (fixedCol_ && index.column() == 0)
            return FixedCellColour;
        return {};
    case AlarmLevelRole:
        return cell->level;
    case Qt::ForegroundRole:
        if (muted)
            return MutedTextColour();
        // A cell with a colour of its own sets the text colour that reads on it, whatever the theme's text is.
        if (cell->background.isValid())
            return BandColours::TextColourOn(cell->background);
        if (fixedCol_ && index.column() == 0)
            return BandColours::TextColourOn(FixedCellColour);
        return {};
    case Qt::AccessibleTextRole: {
        // The totals lines' first cell says what the line is: the screen shows it by its place below the rows.
        QStringList parts;
        if (totals && index.column() == 0)
            parts << QStringLiteral("Totals");
        if (!cell->text.trimmed().isEmpty())
            parts << cell->text.trimmed();
        if (const QString band = BandCaption(AlarmBand(cell->level)); !band.isEmpty())
            parts << band;
        if (parts.isEmpty() || (parts.size() == 1 && parts.front() == cell->text.trimmed()))
            return {};
        return parts.join(QStringLiteral(", "));
    }
    case Qt::AccessibleDescriptionRole: {
        QStringList parts;
        if (const QString band = BandCaption(AlarmBand(cell->level)); !band.isEmpty())
            parts << band;
        if (!cell->remark.isEmpty())
            parts << cell->remark;
        if (muted && index.column() == 0)
            parts << QStringLiteral("Left out of the totals");
        return parts.isEmpty() ? QVariant() : QVariant(parts.join(QStringLiteral("; ")));
    }
    case Qt::ToolTipRole: {
        QStringList tips;
        if (IsFreeTextColumn(index.column()) && !cell->text.isEmpty())
            tips << cell->text;
        if (const QString band = BandCaption(AlarmBand(cell->level)); !band.isEmpty())
            tips << band;
        if (!cell->remark.isEmpty())
            tips << cell->remark;
        return tips.isEmpty() ? QVariant() : QVariant(tips.join(QLatin1Char('\n')));
    }
    default:
        return {};
    }
}

QString CalcGridModel::ShownHeading(const QString& heading)
{
    // The name line of a long heading takes two lines, so that its column is no wider than its figures need:
    // between two bracketed parts ("Max Dur(AV)" over "(rms)"), or else at its middle blank ("Exposure" over
    // "Points"). The unit stays on its own line below.
    QStringList lines = heading.split(QLatin1Char('\n'));
    QString& name = lines.front();
    constexpr int LongName = 12;
    if (name.size() > LongName) {
        if (const qsizetype brackets = name.indexOf(QLatin1String(")(")); brackets > 0) {
            name.insert(brackets + 1, QLatin1Char('\n'));
        } else {
            qsizetype best = -1;
            // Not beside a sign that belongs to the word after it ("/ um", "(rms)").
            for (qsizetype i = name.indexOf(QLatin1Char(' ')); i > 0; i = name.indexOf(QLatin1Char(' '), i + 1))
                if (i + 1 < name.size() && name[i + 1].isLetterOrNumber() && name[i - 1].isLetterOrNumber() &&
                    (best < 0 || std::abs(name.size() / 2 - i) < std::abs(name.size() / 2 - best)))
                    best = i;
            if (best > 0)
                name[best] = QLatin1Char('\n');
        }
    }
    return lines.join(QLatin1Char('\n'));
}

QVariant CalcGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || !fixedRow_)
        return {};
    if (role == Qt::DisplayRole)
        return ShownHeading(Text(0, section));
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Alignment(0, section));
    if (role == Qt::ToolTipRole && section >= 0 && section < static_cast<int>(headingTips_.size()) &&
        !headingTips_[static_cast<size_t>(section)].isEmpty())
        return headingTips_[static_cast<size_t>(section)];
    return {};
}

CalcGrid::CalcGrid(QWidget* parent) : QTableView(parent), model_(this), sorted_(model_, this)
{
    setModel(&sorted_);
    // Band cells carry their band's symbol beside their colour.
    setItemDelegate(new BandCellDelegate(this));
    // The column widths are given in twips for a small table font; a smaller font keeps the texts inside them.
    QFont small = font();
    if (small.pointSizeF() > 8.0)
        small.setPointSizeF(8.0);
    setFont(small);
    horizontalHeader()->setFont(small);
    verticalHeader()->hide();
    // Fixed row heights keep large tables cheap: no row is measured.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    // A column dragged wider or narrower may bring the horizontal scroll bar of a grid sized to its rows.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int c, int, int size) {
        // A note column the user sized keeps that width while there is room for it.
        if (!fittingFreeText_)
            for (auto& [column, wanted] : freeTextWidths_)
                if (column == c)
                    wanted = size;
        FitHeight();
    });
    // A text changed after the grid was filled is measured again.
    connect(&model_, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
        const int offset = model_.HasFixedRow() ? 1 : 0;
        const size_t cols = static_cast<size_t>(model_.Cols());
        for (int r = from.row() + offset; r <= to.row() + offset; ++r)
            for (int c = from.column(); c <= to.column(); ++c) {
                const size_t i = static_cast<size_t>(r) * cols + static_cast<size_t>(c);
                if (i < textWidths_.size())
                    textWidths_[i] = -1;
            }
    });
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // The selection stays highlighted when the grid loses the focus.
    QPalette p = palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(p);
}

void CalcGrid::SetSortable(bool sortable)
{
    // No column is sorted at first (the header would otherwise sort by its first column at once).
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    setSortingEnabled(sortable);
    // The sorted column is widened to show its arrow beside its whole heading.
    if (sortable)
        connect(horizontalHeader(), &QHeaderView::sortIndicatorChanged, this, [this](int c, Qt::SortOrder) {
            if (c >= 0 && c < model_.Cols() && model_.HasFixedRow() && !model_.Text(0, c).isEmpty())
                setColumnWidth(c, std::max(columnWidth(c), HeadingHint(c)));
        });
}

QModelIndex CalcGrid::ViewIndex(int r, int c) const
{
    return sorted_.mapFromSource(model_.index(model_.HasFixedRow() ? r - 1 : r, c));
}

int CalcGrid::GridRowOf(const QModelIndex& viewIndex) const
{
    const QModelIndex i = sorted_.mapToSource(viewIndex);
    if (!i.isValid())
        return 0;
    return model_.HasFixedRow() ? i.row() + 1 : i.row();
}

int CalcGrid::GridRowAt(int shown) const
{
    const int offset = model_.HasFixedRow() ? 1 : 0;
    return GridRowOf(sorted_.index(shown - offset, 0));
}

int CalcGrid::ShownPlaceOf(int r) const
{
    const QModelIndex i = ViewIndex(r, 0);
    return i.isValid() ? i.row() + (model_.HasFixedRow() ? 1 : 0) : -1;
}

void CalcGrid::Reset(int rows, int cols, bool fixedRow)
{
    selectionModel()->clear();
    if (isSortingEnabled() && sorted_.sortColumn() >= 0)
        sortHeading_ = model_.Text(0, sorted_.sortColumn());
    // What is shown now is kept, with its measured widths, for the next Done to compare with.
    if (textWidths_.size() == static_cast<size_t>(model_.Rows()) * static_cast<size_t>(model_.Cols()) &&
        measured_ && measured_->Font() == font()) {
        before_.rows = model_.Rows();
        before_.cols = model_.Cols();
        before_.fixedRow = model_.HasFixedRow();
        before_.texts = model_.TakeTexts();
        before_.widths = std::move(textWidths_);
    } else {
        before_ = {};
    }
    model_.BeginFill(rows, cols, fixedRow);
    widthsTwips_.assign(static_cast<size_t>(model_.Cols()), 0);
    textWidths_.clear();
}

void CalcGrid::Done()
{
    model_.EndFill();
    // A sort by a column that is no longer there, or now holds another field, is dropped (the header's
    // indicator sorts the view).
    if (isSortingEnabled() && sorted_.sortColumn() >= 0 &&
        (sorted_.sortColumn() >= model_.Cols() || model_.Text(0, sorted_.sortColumn()) != sortHeading_))
        horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    horizontalHeader()->setVisible(model_.HasFixedRow());
    // Rows added between Reset and Done (AppendRow) are counted now.
    textWidths_.assign(static_cast<size_t>(model_.Rows()) * static_cast<size_t>(model_.Cols()), -1);
    ReuseWidths();
    before_ = {};
    // The laid-out width, widened where a text of the column (heading included) would be cut in the font in use;
    // a free-text column only as far as its heading needs (its long texts are cut short, whole in the tool tip).
    for (int c = 0; c < model_.Cols(); ++c) {
        const int twips = widthsTwips_[static_cast<size_t>(c)];
        const int laidOut = twips > 0 ? TwipsToPixels(twips, this) : columnWidth(c);
        const bool freeText = model_.IsFreeTextColumn(c);
        const int needed = freeText ? HeadingWidth(c) : ContentWidth(c);
        // A free-text column with no text at all (no measurement has a note) is only as wide as its heading.
        bool empty = freeText;
        for (int r = model_.HasFixedRow() ? 1 : 0; r < model_.Rows() && empty; ++r)
            empty = model_.TextRef(r, c).trimmed().isEmpty();
        setColumnWidth(c, empty ? needed : std::max(laidOut, needed));
    }
    freeTextWidths_.clear();
    for (int c = 0; c < model_.Cols(); ++c)
        if (model_.IsFreeTextColumn(c))
            freeTextWidths_.emplace_back(c, columnWidth(c));
    FitFreeText();
    FitHeight();
}

void CalcGrid::SetHeightFitsRows(bool fit)
{
    heightFitsRows_ = fit;
    setVerticalScrollBarPolicy(fit ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    FitHeight();
}

int CalcGrid::RowsHeight() const
{
    const int header = model_.HasFixedRow() ? horizontalHeader()->sizeHint().height() : 0;
    const int rows = std::max(1, model_.rowCount());
    int height = 2 * frameWidth() + header + rows * RowHeight();
    // The columns wider than the grid's inside: the horizontal scroll bar takes its place below the rows.
    if (horizontalHeader()->length() > width() - 2 * frameWidth())
        height += horizontalScrollBar()->sizeHint().height();
    return height;
}

void CalcGrid::FitHeight()
{
    if (!heightFitsRows_)
        return;
    const int height = RowsHeight();
    if (height != this->height() || minimumHeight() != height)
        setFixedHeight(height);
}

void CalcGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    FitFreeText();
    FitHeight();
}

void CalcGrid::FitFreeText()
{
    // A note column gives up its room, down to its heading's width, before the figures after it go out of sight;
    // its notes are cut short with "...", whole in their tool tips.
    const int room = viewport()->width();
    fittingFreeText_ = true;
    for (const auto& [c, wanted] : freeTextWidths_) {
        const int others = horizontalHeader()->length() - columnWidth(c);
        setColumnWidth(c, std::clamp(room - others, std::min(HeadingWidth(c), wanted), wanted));
    }
    fittingFreeText_ = false;
}

int CalcGrid::HeadingWidth(int c) const
{
    return model_.HasFixedRow() && !model_.Text(0, c).isEmpty() ? HeadingHint(c) : 0;
}

int CalcGrid::HeadingHint(int c) const
{
    // Qt leaves room for the sort arrow in every heading while the arrow can be shown; only the sorted
    // column draws one, so the others are measured without it.
    QHeaderView* header = horizontalHeader();
    if (!header->isSortIndicatorShown() || header->sortIndicatorSection() == c)
        return header->sectionSizeHint(c);
    header->setSortIndicatorShown(false);
    const int hint = header->sectionSizeHint(c);
    header->setSortIndicatorShown(true);
    return hint;
}

void CalcGrid::ShowModel(const GridModel& model)
{
    Reset(model.Rows(), model.Cols(), model.FixedRow);
    model_.SetFixedColumn(model.FixedColumn);
    model_.SetFreeTextColumns(model.FreeTextColumns);
    model_.SetHeadingTips(model.HeadingTips);
    model_.SetMutedRows(model.MutedRows);
    model_.SetTotalsFrom(model.TotalsFrom);
    for (int r = 0; r < model.Rows(); ++r)
        for (int c = 0; c < model.Cols(); ++c) {
            const GridCell& cell = model.At(r, c);
            // A row's remark marks its first cell; the tool tip gives it in words.
            const QString remark = c == 0 ? model.RowRemark(r) : QString();
            model_.SetText(r, c, remark.isEmpty() ? cell.Text : cell.Text + QChar(CalibrationMark));
            model_.SetRemark(r, c, remark);
            model_.SetAlignment(r, c, AlignmentOf(cell.Align));
            if (cell.Level != BandLevel::None) {
                model_.SetBackground(r, c, BandColours::ForLevel(cell.Level));
                model_.SetAlarmLevel(r, c, static_cast<int>(cell.Level));
            }
        }
    for (int c = 0; c < model.Cols() && c < static_cast<int>(model.WidthsTwips.size()); ++c)
        SetColumnWidthTwips(c, model.WidthsTwips[static_cast<size_t>(c)]);
    Done();
}

Qt::Alignment CalcGrid::AlignmentOf(QChar code)
{
    if (code == QLatin1Char('<'))
        return Qt::AlignLeft | Qt::AlignVCenter;
    if (code == QLatin1Char('>'))
        return Qt::AlignRight | Qt::AlignVCenter;
    return Qt::AlignCenter;
}

void CalcGrid::ReuseWidths()
{
    const int rows = model_.Rows();
    const int cols = model_.Cols();
    if (before_.widths.empty() || before_.cols != cols || before_.fixedRow != model_.HasFixedRow() || cols == 0)
        return;
    const int first = model_.HasFixedRow() ? 1 : 0;  // the header row is measured as a heading
    const auto at = [cols](int r, int c) { return static_cast<size_t>(r) * static_cast<size_t>(cols) + static_cast<size_t>(c); };
    // Whether row r shows what row o showed in most of its cells (a renumbered row differs in one or two).
    const auto mostlySame = [&](int r, int o) {
        if (o < first || o >= before_.rows)
            return false;
        int differ = 0;
        for (int c = 0; c < cols && 2 * differ <= cols; ++c)
            differ += before_.texts[at(o, c)] != model_.TextRef(r, c);
        return 2 * differ <= cols;
    };
    // Row r takes the widths of its cells that show what row o showed.
    const auto take = [&](int r, int o) {
        if (o < first || o >= before_.rows)
            return;
        for (int c = 0; c < cols; ++c)
            if (before_.texts[at(o, c)] == model_.TextRef(r, c))
                textWidths_[at(r, c)] = before_.widths[at(o, c)];
    };
    // Rows move together when rows are deleted or added above them: a row not found where the row before it
    // was found is looked for a few rows up and down, until several rows in a row are found nowhere.
    constexpr int FarthestMove = 32;
    constexpr int LookFor = 8;
    int shift = 0;  // the row shown before = this row + shift
    int notFound = 0;
    for (int r = first; r < rows; ++r) {
        if (!mostlySame(r, r + shift) && notFound < LookFor) {
            bool found = false;
            for (int k = 1; k <= FarthestMove && !found; ++k)
                for (const int o : {r + shift + k, r + shift - k})
                    if (!found && mostlySame(r, o)) {
                        shift = o - r;
                        found = true;
                    }
            notFound = found ? 0 : notFound + 1;
        }
        take(r, r + shift);
    }
}

int CalcGrid::BandSymbolRoom() const
{
    QFont symbols = font();
    symbols.setFamilies({font().family(), BandColours::SymbolFontFamily()});
    const QFontMetrics metrics(symbols);
    int room = 0;
    for (const BandLevel level : {BandLevel::Ok, BandLevel::Warning, BandLevel::Danger})
        room = std::max(room, metrics.horizontalAdvance(BandColours::SymbolForLevel(level) + QLatin1Char(' ')));
    return room;
}

int CalcGrid::ContentWidth(int c)
{
    // The widest text by the font's measure: a cell that shows what it showed before keeps its width, and any
    // other text is measured once (many cells repeat one, and numbers are measured by their shape)...
    if (!measured_ || measured_->Font() != font())
        measured_.emplace(font());
    int widest = 0;
    int widestRow = -1;
    const size_t cols = static_cast<size_t>(model_.Cols());
    for (int r = model_.HasFixedRow() ? 1 : 0; r < model_.Rows(); ++r) {
        const QString& text = model_.TextRef(r, c);
        if (text.isEmpty())
            continue;
        int& measuredWidth = textWidths_[static_cast<size_t>(r) * cols + static_cast<size_t>(c)];
        if (measuredWidth < 0)
            measuredWidth = measured_->Width(text);
        // A banded cell shows its band's symbol before the text.
        const int width = measuredWidth + (model_.AlarmLevel(r, c) >= 0 ? BandSymbolRoom() : 0);
        if (width > widest) {
            widest = width;
            widestRow = r;
        }
    }
    int width = 0;
    if (widestRow >= 0) {
        // ...then the width the item delegate asks for that cell, margins included, and the grid line.
        const QModelIndex index = ViewIndex(widestRow, c);
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        const int textMargin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
        width = std::max(widest + 2 * textMargin, itemDelegateForIndex(index)->sizeHint(option, index).width()) +
                (showGrid() ? 1 : 0);
    }
    if (model_.HasFixedRow() && !model_.Text(0, c).isEmpty())
        width = std::max(width, HeadingHint(c));
    return width;
}

int CalcGrid::TwipsToPixels(int twips, const QWidget* w)
{
    const int dpi = w ? w->logicalDpiX() : 96;
    return (twips * dpi + 720) / 1440;
}

int CalcGrid::PixelsToTwips(int pixels, const QWidget* w)
{
    const int dpi = w ? w->logicalDpiX() : 96;
    return dpi > 0 ? (pixels * 1440 + dpi / 2) / dpi : pixels * 15;
}

void CalcGrid::SetColumnWidthTwips(int c, int twips)
{
    if (c >= 0 && c < static_cast<int>(widthsTwips_.size()))
        widthsTwips_[static_cast<size_t>(c)] = twips;
    setColumnWidth(c, TwipsToPixels(twips, this));
}

int CalcGrid::ColumnWidthTwips(int c) const
{
    return PixelsToTwips(columnWidth(c), this);
}

void CalcGrid::SelectRow(int r, int c0, int c1)
{
    QItemSelectionModel* sel = selectionModel();
    const int modelRow = model_.HasFixedRow() ? r - 1 : r;
    if (modelRow < 0 || modelRow >= model_.rowCount() || model_.Cols() == 0) {
        sel->clear();
        return;
    }
    c0 = std::max(0, c0);
    c1 = std::clamp(c1, c0, model_.Cols() - 1);
    const QModelIndex first = ViewIndex(r, c0);
    const QModelIndex last = ViewIndex(r, c1);
    sel->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    sel->select(QItemSelection(first, last), QItemSelectionModel::ClearAndSelect);
    scrollTo(first);
}

int CalcGrid::CurrentGridRow() const
{
    return GridRowOf(selectionModel()->currentIndex());
}

std::vector<int> CalcGrid::SelectedRows() const
{
    std::vector<int> rows;
    for (const QModelIndex& i : selectionModel()->selectedIndexes())
        rows.push_back(GridRowOf(i));
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.empty() && CurrentGridRow() > 0)
        rows.push_back(CurrentGridRow());
    return rows;
}

void CalcGrid::startDrag(Qt::DropActions supportedActions)
{
    if (StartRowDrag)
        StartRowDrag();
    else
        QTableView::startDrag(supportedActions);
}

std::pair<int, int> CalcGrid::SelectedColumns() const
{
    const QModelIndex cur = selectionModel()->currentIndex();
    if (!cur.isValid())
        return {-1, -1};
    int lo = -1, hi = -1;
    for (const QModelIndex& i : selectionModel()->selectedIndexes()) {
        if (i.row() != cur.row())
            continue;
        lo = lo < 0 ? i.column() : std::min(lo, i.column());
        hi = std::max(hi, i.column());
    }
    return {lo, hi};
}

int CalcGrid::RowHeight() const
{
    return verticalHeader()->defaultSectionSize();
}
