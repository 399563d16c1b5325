/*
 * Shows a long time history one page at a time while an outer scroll bar runs over the whole of
 * it. Scrolled turns the bar's value into a record number, calls ShowPage when that record lies
 * outside the loaded page, then moves the table within the page. ShowPage and Clear set pageStart
 * before they call Layout, which reads it. The bar's range is set only with page 0, so that page
 * has to be shown first.
 */
#include "gui/views/HistoryTableTab.h"

#include "core/model/clsMeasurementBase.h"
#include "gui/views/CalcGrid.h"
#include "core/views/MeasurementView.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// Rows of the first history page above the table (the calculator table, the selector) in scroll steps.
constexpr int HistoryScrollOffset = 9;
}  // namespace

HistoryTableTab::HistoryTableTab(const Workspace& workspace, QWidget* parent)
    : ViewTab(parent), ws(workspace), calculator(OneMeasurementGrid(static_cast<int>(MeasurementTab::HistoryTable))),
      selectorLabel(LiteralLabel(QStringLiteral("Display"))), selector(new QComboBox), table(new CalcGrid),
      scrollBar(new QScrollBar(Qt::Vertical))
{
    auto* outer = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    outer->addLayout(left, 1);
    scrollBar->setObjectName(QStringLiteral("VScroll1"));
    scrollBar->setSingleStep(1);
    // Dragging the thumb pages the table only when it is released.
    scrollBar->setTracking(false);
    outer->addWidget(scrollBar);
    left->addWidget(calculator);
    auto* selectorRow = new QHBoxLayout;
    selector->setObjectName(QStringLiteral("comboChartData0"));
    selector->setAccessibleName(QStringLiteral("Display"));
    selector->setAccessibleDescription(QStringLiteral("The values the time history table shows"));
    selectorLabel->setBuddy(selector);
    selectorRow->addWidget(selectorLabel);
    selectorRow->addWidget(selector);
    selectorRow->addStretch(1);
    left->addLayout(selectorRow);
    table->setObjectName(QStringLiteral("gridTimeHistory"));
    table->setAccessibleName(QStringLiteral("Time history table"));
    scrollBar->setAccessibleName(QStringLiteral("Scroll through the time history"));
    // The table's own bar is hidden because it covers one page only; Scrolled still positions the
    // table through it.
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    left->addWidget(table, 1);
}

void HistoryTableTab::ShowModel(const MeasurementView& view)
{
    calculator->ShowModel(view.Table(MeasurementTab::HistoryTable).Grid);
}

void HistoryTableTab::Clear()
{
    calculator->ShowModel(GridModel{});
    table->ShowModel(GridModel{});
    pageStart = 0;
    Layout();
}

void HistoryTableTab::ShowPage(const clsMeasurementBase& m, int item, int a)
{
    table->ShowModel(HistoryTablePage(ws, m, item, a));
    // Later pages hide the header row, as the table then continues the first page's columns.
    table->horizontalHeader()->setVisible(a == 0);
    pageStart = a;
    if (a == 0) {
        // A shrinking range can clamp the bar's value, and the valueChanged that follows would
        // page again from inside this call, so signals are blocked.
        const QSignalBlocker block(scrollBar);
        scrollBar->setRange(0, std::max(0, m.TimeHistoryCount() + HistoryScrollOffset));
        scrollBar->setPageStep(std::max(1, table->height() / std::max(1, table->RowHeight())));
    }
    Layout();
}

void HistoryTableTab::Layout()
{
    const bool firstPage = pageStart == 0;
    calculator->setVisible(firstPage);
    selector->setVisible(firstPage);
    selectorLabel->setVisible(firstPage);
}

void HistoryTableTab::Scrolled(const clsMeasurementBase& m, int item, int v)
{
    // Values 0 to 9 all give 0, as those steps pass the rows above the table. With pages of 600, v
    // = 1300 gives b = 1291, page start 1200 and table position 91; on the first page v = 59 gives
    // b = 50 and position 48.
    const int b = v > HistoryScrollOffset - 1 ? v - HistoryScrollOffset : 0;
    if (b < pageStart || b >= pageStart + HistoryPageSize)
        ShowPage(m, item, (b / HistoryPageSize) * HistoryPageSize);
    // Bring the scrolled-to record to the top of the table.
    const int firstRecordOnPage = std::max(2, pageStart);
    table->verticalScrollBar()->setValue(std::max(0, b - firstRecordOnPage));
}
