/*
 * Keeps the measurement tabs, the summary box and the tool picture in step with the workspace's
 * current group and row. SetupMeasurementDisplay builds a MeasurementView, hands it to the tabs
 * that are shown and marks the history and trend views as pending; FillPendingViews draws those
 * once their tab is open. A row chosen in the Calculator or Vdv grid goes into ws.CurrentRow and
 * starts another setup after the signal has ended. The suppressSelection flag and the signal
 * blockers keep changes made by code from being taken for the user's. eventFilter turns mouse
 * events on the child widgets into menu requests, drag state and stored column widths.
 */
#include "gui/views/MeasurementDisplay.h"
#include "core/app/ViewKinds.h"

#include "core/app/NameTables.h"
#include "core/app/Workspace.h"
#include "core/app/FieldCatalogue.h"
#include "core/model/clsGroup.h"
#include "core/model/clsMeasurementBase.h"
#include "gui/views/AlarmsTab.h"
#include "gui/views/CalcGrid.h"
#include "gui/views/CalculatorTab.h"
#include "gui/views/CumulativeTab.h"
#include "gui/views/HistoryGraphTab.h"
#include "gui/views/HistoryTableTab.h"
#include "gui/views/TrendTab.h"

#include <QChartView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QtMath>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

namespace {

// Drawn at 160 by 120, the fixed size of the picture label, so the label's scaling does not
// distort it.
QPixmap DefaultToolPicture()
{
    QPixmap pix(160, 120);
    pix.fill(QColor(236, 236, 236));
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 120, 120), 3));
    p.setBrush(QColor(200, 200, 200));
    p.drawRoundedRect(QRectF(30, 35, 80, 34), 6, 6);         // body
    p.drawRect(QRectF(110, 46, 30, 12));                      // chuck
    p.drawLine(QPointF(140, 52), QPointF(152, 52));           // bit
    p.drawRoundedRect(QRectF(48, 69, 26, 40), 5, 5);          // handle
    return pix;
}

}  // namespace

MeasurementDisplay::MeasurementDisplay(Workspace& workspace, QWidget* parent) : QWidget(parent), ws(workspace)
{
    setObjectName(QStringLiteral("MeasurementDisplay"));
    BuildTabs();
}

// Creates the widgets once and connects them; the contents come later from
// SetupMeasurementDisplay. The grids and selectors are collected in arrays indexed by tab or
// selector number, so the loops and handlers need not know the tab classes.
void MeasurementDisplay::BuildTabs()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The display scrolls when the window is smaller than its tables and charts need (a small screen, a large
    // scale), rather than laying them over one another.
    auto* scroller = new QScrollArea(this);
    scroller->setObjectName(QStringLiteral("scrDisplay"));
    scroller->setAccessibleName(QStringLiteral("Measurement display"));
    scroller->setFrameShape(QFrame::NoFrame);
    // The splitter grows with the scroll area, and scroll bars appear only when the area gets
    // smaller than the splitter's minimum size.
    scroller->setWidgetResizable(true);
    outer->addWidget(scroller);
    splitter = new QSplitter(Qt::Vertical);
    splitter->setObjectName(QStringLiteral("imgSplitterHorizontal"));
    scroller->setWidget(splitter);

    tabs = new QTabWidget(splitter);
    tabs->setObjectName(QStringLiteral("listViewTab"));
    tabs->setTabPosition(QTabWidget::South);
    tabs->setAccessibleName(QStringLiteral("Measurement views"));

    calculatorTab = new CalculatorTab(MeasurementTab::Calculator);
    vdvTab = new CalculatorTab(MeasurementTab::Vdv);
    cumulativeTab = new CumulativeTab;
    historyTableTab = new HistoryTableTab(ws);
    historyGraphTab = new HistoryGraphTab;
    trendTab = new TrendTab;
    alarmsTab = new AlarmsTab;
    // The position in this array becomes the tab index, and the same number indexes calculator,
    // view.Tables and view.TabShown. A page added or moved here has to move in all of them.
    const std::array<ViewTab*, 7> pages{calculatorTab, vdvTab,   cumulativeTab, historyTableTab,
                                        historyGraphTab, trendTab, alarmsTab};
    for (int t = 0; t < MeasurementTabCount; ++t)
        tabs->addTab(pages[static_cast<size_t>(t)], MeasurementTabCaption(t));
    // Same order as pages. The trend tab has no row grid, so its entry at index 5 is null and
    // users of this array that can meet it have to test for that.
    calculator = {calculatorTab->Grid(),         vdvTab->Grid(), cumulativeTab->Calculator(),
                  historyTableTab->Calculator(), historyGraphTab->Calculator(), nullptr,
                  alarmsTab->Calculator()};
    // Index 0 is the table's selector and 1 the graph's; ChartSelectorChosen relies on this when
    // it takes 1 - which as the other box.
    chartData = {historyTableTab->Selector(), historyGraphTab->Selector()};

    for (int t = 0; t < MeasurementTabCount; ++t) {
        CalcGrid* grid = calculator[static_cast<size_t>(t)];
        if (!grid)
            continue;
        // The connection belongs to the selection model the grid has now. Setting another model on
        // the grid would bring a new selection model, and row changes would no longer arrive here.
        connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this, t](const QModelIndex&, const QModelIndex&) { CalculatorSelectionChanged(t); });
        // Item views receive their mouse events on the viewport, so the filter goes there. Mouse
        // tracking delivers moves without a pressed button too, which is how eventFilter notices
        // that a drag has ended outside the table.
        if (t == TabCalculator || t == TabVdv || t == TabAlarms) {
            grid->viewport()->installEventFilter(this);
            grid->viewport()->setMouseTracking(true);
        }
        if (t == TabCalculator || t == TabVdv)
            grid->horizontalHeader()->viewport()->installEventFilter(this);
        // Several rows of the calculator can be chosen (shift, ctrl, shift+arrows, dragging the pointer) for
        // Delete, Copy and the drag onto the tree.
        if (t == TabCalculator)
            grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    }
    connect(historyTableTab->ScrollBar(), &QScrollBar::valueChanged, this, &MeasurementDisplay::HistoryScrolled);
    // The activated signal comes only from a choice by the user, not from setCurrentIndex, so
    // filling the boxes by code draws nothing.
    for (int i = 0; i < 2; ++i)
        connect(chartData[static_cast<size_t>(i)], &QComboBox::activated, this,
                [this, i](int item) { ChartSelectorChosen(i, item); });
    connect(tabs, &QTabWidget::currentChanged, this, [this](int) { FillPendingViews(); });

    // Summary and tool picture below the tabs.
    auto* frame = new QWidget(splitter);
    frame->setObjectName(QStringLiteral("frameRTB"));
    auto* frameLayout = new QHBoxLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    summary = new QTextEdit;
    summary->setObjectName(QStringLiteral("rtfSummary"));
    summary->setReadOnly(true);
    summary->setAccessibleName(QStringLiteral("Summary"));
    summary->setAccessibleDescription(QStringLiteral("The group's results in words"));
    summary->setLineWrapMode(QTextEdit::NoWrap);
    frameLayout->addWidget(summary, 1);
    toolPicture = new QLabel;
    toolPicture->setObjectName(QStringLiteral("toolPic"));
    toolPicture->setAccessibleName(QStringLiteral("Tool picture"));
    toolPicture->setScaledContents(true);
    toolPicture->setFixedSize(160, 120);
    frameLayout->addWidget(toolPicture, 0, Qt::AlignTop);
    // Adding a widget the splitter already holds moves it to the end. The two calls thus leave the
    // tabs at index 0 and the frame at index 1, the order that the stretch factors and
    // FitSummaryPane count on.
    splitter->addWidget(tabs);
    splitter->addWidget(frame);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    // The pane fits the summary until the user moves the splitter.
    connect(splitter, &QSplitter::splitterMoved, this, [this] { summaryHeightChosen = true; });
    // Resize events of the splitter reach eventFilter, which fits the summary pane again.
    splitter->installEventFilter(this);
    ShowDefaultToolPicture();

    // The rows of the Calculator table can be dragged onto a group of the tree.
    CalcGrid* main = calculator[TabCalculator];
    main->Cells().SetDraggable(true);
    main->setDragEnabled(true);
    main->setDragDropMode(QAbstractItemView::DragOnly);
    // The group menu also opens from the summary, the tool picture, the time-history grid and the charts.
    summary->setContextMenuPolicy(Qt::NoContextMenu);
    // Scroll areas get the mouse on their viewport, the plain label gets it itself. The cast only
    // gives the list one common element type.
    for (QWidget* w : {summary->viewport(), static_cast<QWidget*>(toolPicture), gridTimeHistory()->viewport(),
                       chartHistory()->viewport(), chartLocation()->viewport()})
        w->installEventFilter(this);
}

// Two tabs have a cumulative grid; a tab number other than TabAlarms gives the one on the
// cumulative tab.
CalcGrid* MeasurementDisplay::gridCumulative(int t) const
{
    return t == TabAlarms ? alarmsTab->Cumulative() : cumulativeTab->Cumulative();
}
CalcGrid* MeasurementDisplay::gridAlarms() const { return alarmsTab->Alarms(); }
CalcGrid* MeasurementDisplay::gridTimeHistory() const { return historyTableTab->Table(); }
QChartView* MeasurementDisplay::chartHistory() const { return historyGraphTab->Chart(); }
QChartView* MeasurementDisplay::chartLocation() const { return trendTab->Chart(); }
QLabel* MeasurementDisplay::lblAlarms() const { return alarmsTab->Caption(); }
QScrollBar* MeasurementDisplay::historyScroll() const { return historyTableTab->ScrollBar(); }
int MeasurementDisplay::HistoryPageStart() const { return historyTableTab->PageStart(); }

// Rows count from 1, as in the grids: with three measurements, rows 1 to 3 give one, while 0 and 4
// give null. The group's list keeps ownership, so the pointer should not be held across a change
// to the group.
clsMeasurementBase* MeasurementDisplay::CurrentMeasurement() const
{
    if (!ws.CurrentGroup)
        return nullptr;
    const auto& list = ws.CurrentGroup->Measurements;
    if (ws.CurrentRow < 1 || ws.CurrentRow > list.Count())
        return nullptr;
    return list.Item(ws.CurrentRow).get();
}

// Empties the tabs whether they are shown or not, and resets the view last, so tooltips and column
// widths no longer find fields of the earlier group.
void MeasurementDisplay::Clear()
{
    for (ViewTab* tab : std::initializer_list<ViewTab*>{calculatorTab, vdvTab, cumulativeTab, historyTableTab,
                                                        historyGraphTab, trendTab, alarmsTab})
        tab->Clear();
    summary->clear();
    ShowDefaultToolPicture();
    view = MeasurementView{};
}

// Rebuilds the whole display for ws.CurrentRow and opens the given tab. With keepLists the
// Calculator grid is not filled again and the Alarms tab keeps its row, which is what a mere
// change of row needs. Without a group, or with an empty one, it returns and leaves the display as
// it is; emptying it is the work of Clear.
void MeasurementDisplay::SetupMeasurementDisplay(int tab, bool keepLists)
{
    // The shared pointer keeps the group alive through the setup, even if ws.CurrentGroup is
    // changed meanwhile.
    const std::shared_ptr<clsGroup> group = ws.CurrentGroup;
    if (!group || group->Measurements.IsEmpty())
        return;
    const int n = group->Measurements.Count();
    // A row beyond the group (after a measurement was removed) shows the nearest measurement.
    if (ws.CurrentRow < 1)
        ws.CurrentRow = 1;
    if (ws.CurrentRow > n)
        ws.CurrentRow = n;

    try {
        // Built into a separate object, so a failure while building leaves the old view in place,
        // still matching the grids on screen.
        MeasurementView next = BuildMeasurementView(ws, keepLists);
        if (keepLists) {
            // The Calculator and Alarms rows stay as they are drawn.
            next.Tables[TabCalculator] = std::move(view.Tables[TabCalculator]);
            next.Tables[TabAlarms] = std::move(view.Tables[TabAlarms]);
        }
        // Has to come before the steps below, which all read the member view.
        view = std::move(next);
        for (int t = 0; t < MeasurementTabCount; ++t)
            tabs->setTabVisible(t, view.TabShown[static_cast<size_t>(t)]);
        ws.CurrentView = ViewKind::Measurement;

        // Filling a grid can move its current cell. Without this flag CalculatorSelectionChanged
        // would take that for a choice by the user, overwrite ws.CurrentRow and schedule another
        // setup. The catch block resets it as well, or a failure here would leave the grids deaf
        // to the user.
        suppressSelection = true;
        if (!keepLists)
            calculatorTab->ShowModel(view);
        if (view.Shown(MeasurementTab::Vdv))
            vdvTab->ShowModel(view);
        if (view.Shown(MeasurementTab::Cumulative))
            cumulativeTab->ShowModel(view);
        if (view.Shown(MeasurementTab::HistoryTable)) {
            historyTableTab->ShowModel(view);
            historyGraphTab->ShowModel(view);
        }
        if (view.Shown(MeasurementTab::Alarms)) {
            if (keepLists)
                alarmsTab->ShowKeepingRow(view);
            else
                alarmsTab->ShowModel(view);
        }
        suppressSelection = false;

        // The selectors are filled before the pending views are drawn, because ShowHistoryTable
        // and ShowHistoryChart ask ChartItem for the chosen item. The drawing itself waits until
        // the tab is open, so a change of row does not pay for views nobody sees.
        if (view.Shown(MeasurementTab::HistoryTable)) {
            SetupChartSelectors();
            historyTablePending = true;
            historyChartPending = true;
        }
        trendPending = view.Shown(MeasurementTab::Trend);

        // A tab number outside 0 to 6, or a tab this group does not show, falls back to the
        // Calculator. For example, tab 3 in a view without a time history becomes TabCalculator.
        if (tab < 0 || tab > 6 || !view.TabShown[static_cast<size_t>(tab)])
            tab = TabCalculator;
        {
            // The signal is blocked because currentChanged comes only when the index really
            // changes. The direct call to FillPendingViews below covers both cases and runs once.
            const QSignalBlocker block(tabs);
            tabs->setCurrentIndex(tab);
        }
        FillPendingViews();
        DisplaySummaryText();
        SelectCurrentRow(tab);
        ShowToolPicture();
        NoteShownState();
    } catch (const std::exception& e) {
        suppressSelection = false;
        ws.Prompt().ShowMessage(QStringLiteral("Error - ") + QString::fromLocal8Bit(e.what()) +
                                    QStringLiteral(" occured in Routine SetupMeasurementDisplay.\r\n"
                                                   "Calculations abandoned"),
                                ws.App.AppTitle, Prompter::Icon::None);
    }
}

// Copies what is on screen into the view. Each setup replaces the view, so these values have to be
// written again after it, and after a change of tab, item or page.
void MeasurementDisplay::NoteShownState()
{
    view.OpenTab = tabs->currentIndex();
    view.ChartItem = ChartItem();
    view.HistoryPageStart = HistoryPageStart();
}

// Draws the view of the open tab if it is still pending. Each flag is cleared before its drawing
// starts, so coming back to the tab does not draw it again until the next setup sets the flag.
void MeasurementDisplay::FillPendingViews()
{
    const int t = tabs->currentIndex();
    if (t == TabHistoryTable && historyTablePending) {
        historyTablePending = false;
        {
            // Puts the bar at the start silently; valueChanged would otherwise page through
            // HistoryScrolled, still based on the page of the earlier measurement.
            const QSignalBlocker block(historyScroll());
            historyScroll()->setValue(0);
        }
        ShowHistoryTable(0);
    }
    if (t == TabHistoryGraph && historyChartPending) {
        historyChartPending = false;
        ShowHistoryChart();
    }
    if (t == TabTrend && trendPending) {
        trendPending = false;
        ShowTrendChart();
    }
    NoteShownState();
}

// Marks the current measurement in the row grid of the given tab. It does nothing for a tab
// without such a grid or a number outside the range.
void MeasurementDisplay::SelectCurrentRow(int tab)
{
    CalcGrid* grid = tab >= 0 && tab < 7 ? calculator[static_cast<size_t>(tab)] : nullptr;
    if (!grid)
        return;
    // The Calculator and Vdv grids are addressed by the measurement's own row; on the other tabs
    // the measurement stands in row 1.
    const int row = (tab == TabCalculator || tab == TabVdv) ? ws.CurrentRow : 1;
    // A choice of several rows that holds the current one stays as the user made it.
    const std::vector<int> chosen = grid->SelectedRows();
    if (chosen.size() > 1 && std::find(chosen.begin(), chosen.end(), row) != chosen.end())
        return;
    // The selection stops before the points column where there is one: PointsColumn 6 selects
    // columns 0 to 5. With 0 or less it runs to the last column, so a grid of 8 columns selects 0
    // to 7.
    const int pointsCol = view.Tables[static_cast<size_t>(tab)].PointsColumn;
    const int lastCol = pointsCol > 0 ? pointsCol - 1 : grid->Cols() - 1;
    suppressSelection = true;
    grid->SelectRow(row, 0, lastCol);
    suppressSelection = false;
}

// Answers a change of the current cell made by the user. Only the Calculator and Vdv grids choose
// a measurement; on the other tabs the row stands for the one already current. The row is stored
// at once, the rebuild follows from the event loop with keepLists set, so the user's selection in
// the Calculator stays.
void MeasurementDisplay::CalculatorSelectionChanged(int t)
{
    if (suppressSelection || ws.CurrentView != ViewKind::Measurement)
        return;
    if (t != TabCalculator && t != TabVdv)
        return;
    if (!ws.CurrentGroup)
        return;
    CalcGrid* grid = calculator[static_cast<size_t>(t)];
    int row = grid->CurrentGridRow();
    if (row < 1)
        return;
    // Grid row 0 is the header, so grid rows and measurement numbers agree. In a group of three,
    // row 4 is beyond the measurements and becomes row 3.
    const int n = ws.CurrentGroup->Measurements.Count();
    if (row > n) {
        // The totals row stands for no measurement: move to the last one.
        row = n;
        const int pointsCol = view.Tables[static_cast<size_t>(t)].PointsColumn;
        suppressSelection = true;
        grid->SelectRow(row, 0, pointsCol > 0 ? pointsCol - 1 : grid->Cols() - 1);
        suppressSelection = false;
    }
    ws.CurrentRow = row;
    // Rebuilt after the selection signal has finished, so the grid is never reset from inside its own signal.
    QTimer::singleShot(0, this, [this, t]() { SetupMeasurementDisplay(t, true); });
}


// Gives the unit for a column named X, Y or Z and an empty text for other columns, which the
// caller takes as "show no tip". Column 0 and positions beside the columns, where columnAt gives
// -1, are ruled out first.
QString MeasurementDisplay::ColumnToolTip(int t, int column) const
{
    if (t != TabCalculator && t != TabVdv && t != TabAlarms)
        return {};
    const CalcGrid* grid = calculator[static_cast<size_t>(t)];
    if (column <= 0 || column >= grid->Cols() || !ws.CurrentGroup || ws.CurrentGroup->Measurements.IsEmpty())
        return {};
    // The measurement is needed for its type, which decides how field numbers turn into names. In
    // a folder with IsTrevan set it is the current one, otherwise the first of the group.
    const bool logFolder = ws.CurrentFolder && ws.CurrentFolder->IsTrevan;
    const clsMeasurementBase* m =
        logFolder ? CurrentMeasurement() : ws.CurrentGroup->Measurements.Item(1).get();
    if (!m)
        return {};
    // The Vdv table uses field list 5 whatever the type of the measurement; StoreColumnWidths
    // follows the same rule.
    const int mode = t == TabVdv ? 5 : m->iMeasurementType;
    const auto& fields = view.Tables[static_cast<size_t>(t)].Fields;
    if (column >= static_cast<int>(fields.size()))
        return {};
    const QString name = FieldName(mode, fields[static_cast<size_t>(column)]);
    // The unit the model shows the column in (a group of mixed units is converted to one).
    if (name == QStringLiteral("X") || name == QStringLiteral("Y") || name == QStringLiteral("Z"))
        return view.Tables[static_cast<size_t>(t)].ColumnUnits.value(column);
    return {};
}


// Sees the events of the watched widgets before they do. Returning true ends an event here; most
// branches only note something and pass it on, so the grids still select, drag and resize as
// usual.
bool MeasurementDisplay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == splitter && event->type() == QEvent::Resize) {
        // After the splitter has shared out its new height.
        QTimer::singleShot(0, this, [this] { FitSummaryPane(); });
        return false;
    }
    const bool pressed = event->type() == QEvent::MouseButtonPress;
    const bool released = event->type() == QEvent::MouseButtonRelease;
    // Here the menu opens when the right button is pressed, and the press is consumed. Both
    // widgets are handled completely in this block, so the grid loop below never meets their
    // presses and releases.
    if ((pressed || released) && (watched == summary->viewport() || watched == toolPicture)) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (pressed && me->button() == Qt::RightButton && ws.CurrentNodeKind == NodeKind::Group) {
            emit ContextMenuRequested(NodeKindLetter(NodeKind::Group), me->globalPosition().toPoint());
            return true;
        }
        if (pressed && me->button() == Qt::LeftButton && watched == toolPicture) {
            emit ToolPictureClicked();
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    // The history grid and the charts open the menu on release instead, and the event still goes
    // on to the widget.
    if (released && (watched == gridTimeHistory()->viewport() || watched == chartHistory()->viewport() ||
                     watched == chartLocation()->viewport())) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::RightButton && ws.CurrentNodeKind == NodeKind::Group)
            emit ContextMenuRequested(NodeKindLetter(NodeKind::Group), me->globalPosition().toPoint());
        return QWidget::eventFilter(watched, event);
    }
    for (int t : {static_cast<int>(TabCalculator), static_cast<int>(TabVdv), static_cast<int>(TabAlarms)}) {
        CalcGrid* grid = calculator[static_cast<size_t>(t)];
        if (watched == grid->viewport()) {
            switch (event->type()) {
            // DragActive is cleared on each press and set again only for the left button on the
            // Calculator, the one table whose rows can be dragged. The event then goes on, so the
            // grid makes its own selection.
            case QEvent::MouseButtonPress: {
                if (t == TabAlarms)
                    break;
                auto* me = static_cast<QMouseEvent*>(event);
                ws.CurrentView = ViewKind::Measurement;
                ws.DragActive = false;
                if (me->button() == Qt::LeftButton && t == TabCalculator) {
                    ws.DragActive = true;
                    emit RowDragStarted();
                }
                break;
            }
            case QEvent::MouseButtonRelease: {
                auto* me = static_cast<QMouseEvent*>(event);
                if (me->button() == Qt::LeftButton && t == TabCalculator && ws.DragActive)
                    ws.DragActive = false;
                else if (me->button() == Qt::RightButton) {
                    // A group's menu opens from all three grids, a location's menu only from the
                    // Calculator.
                    if (ws.CurrentNodeKind == NodeKind::Group)
                        emit ContextMenuRequested(NodeKindLetter(NodeKind::Group), me->globalPosition().toPoint());
                    else if (ws.CurrentNodeKind == NodeKind::Location && t == TabCalculator)
                        emit ContextMenuRequested(NodeKindLetter(NodeKind::Location), me->globalPosition().toPoint());
                }
                break;
            }
            case QEvent::MouseMove: {
                // A drag whose button was let go outside the table ends here.
                auto* me = static_cast<QMouseEvent*>(event);
                if (t == TabCalculator && ws.DragActive && !(me->buttons() & Qt::LeftButton))
                    ws.DragActive = false;
                break;
            }
            // The position is relative to the viewport, as columnAt expects. The event ends here
            // with or without a tip, so the grid shows none of its own.
            case QEvent::ToolTip: {
                auto* he = static_cast<QHelpEvent*>(event);
                const QString tip = ColumnToolTip(t, grid->columnAt(he->pos().x()));
                if (tip.isEmpty())
                    QToolTip::hideText();
                else
                    QToolTip::showText(he->globalPos(), tip, grid);
                return true;
            }
            default:
                break;
            }
            return QWidget::eventFilter(watched, event);
        }
        if ((t == TabCalculator || t == TabVdv) && watched == grid->horizontalHeader()->viewport()) {
            // One flag for each header, 0 for the Calculator and 1 for Vdv; inside this block it
            // hides the local of the same name above. A release counts only after a press on the
            // same header.
            auto& pressed = columnPressed[t == TabCalculator ? 0 : 1];
            if (event->type() == QEvent::MouseButtonPress &&
                static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                pressed = true;
            else if (event->type() == QEvent::MouseButtonRelease &&
                     static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && pressed) {
                pressed = false;
                // This filter runs before the header has handled the release, so the widths are
                // read later from the event loop, when they are final.
                QTimer::singleShot(0, this, [this, t]() { StoreColumnWidths(t); });
            }
            return QWidget::eventFilter(watched, event);
        }
    }
    return QWidget::eventFilter(watched, event);
}


// Saves the widths under the field each column shows, not under its position, so they follow a
// field that is moved to another column.
void MeasurementDisplay::StoreColumnWidths(int t)
{
    if (!ws.CurrentFolder || !ws.CurrentGroup || ws.CurrentGroup->Measurements.IsEmpty())
        return;
    // The Calculator saves under the type of the group's first measurement, the Vdv table under 5.
    // A type outside 1 to 5 has no list of its own and saves nothing.
    const int mode = t == TabCalculator ? ws.CurrentGroup->Measurements.Item(1)->iMeasurementType : 5;
    if (mode < 1 || mode > 5)
        return;
    auto& widths = ws.Prefs.FieldWidths[static_cast<size_t>(mode)];
    const CalcGrid* grid = calculator[static_cast<size_t>(t)];
    const auto& fields = view.Tables[static_cast<size_t>(t)].Fields;
    for (int c = 0; c < grid->Cols() && c < static_cast<int>(fields.size()); ++c) {
        // Field numbers start at 1 and widths at 0: field 7 shown in column 2 stores its width in
        // entry 6. A field number of 0, or one beyond the list, is skipped.
        const int index = fields[static_cast<size_t>(c)] - 1;
        if (index >= 0 && index < static_cast<int>(widths.size()))
            widths[static_cast<size_t>(index)] = grid->ColumnWidthTwips(c);
    }
    emit ColumnWidthsStored();
}


// Writes the current measurement's summary and marks its heading, rule and warning by the
// positions that come with the text. Without a measurement the box is emptied; when
// SummaryLeftUntouched says so, it keeps what it shows.
void MeasurementDisplay::DisplaySummaryText()
{
    if (ws.CurrentFolder && SummaryLeftUntouched(*ws.CurrentFolder))
        return;
    clsMeasurementBase* m = CurrentMeasurement();
    if (!m) {
        summary->clear();
        return;
    }
    // Hidden until text and formats are complete, so no half-formatted summary is painted. Both
    // ways out before this point leave the box visible.
    summary->setVisible(false);
    // Built afresh (a caller may have edited the measurement since the view was built); the view keeps it for
    // the printed summary.
    const SummaryText s = BuildSummaryText(*m, ws.App.Locale);
    // The view takes the text only if it was built for this same row; otherwise it would join one
    // measurement's tables with another's summary.
    if (view.Valid && view.Row == ws.CurrentRow)
        view.Summary = s;
    // The box keeps one paragraph per line: CR LF becomes one line break, so positions after each line
    // end move back by one.
    auto boxPosition = [&s](int p) {
        // Counts the CRs before p. In "AB\r\nCD" the C is at 4 with one CR before it, so it is at
        // 3 in the box.
        return p - static_cast<int>(s.Text.left(p).count(QLatin1Char('\r')));
    };
    QString shown = s.Text;
    shown.remove(QLatin1Char('\r'));
    summary->setPlainText(shown);

    QTextCursor cursor(summary->document());
    // The first call sets both ends of the selection, the second with KeepAnchor moves only its
    // end. Each end is converted by itself, because a line end inside the range shortens the range
    // too.
    cursor.setPosition(boxPosition(s.HeadingStart));
    cursor.setPosition(boxPosition(s.HeadingStart + s.HeadingLength), QTextCursor::KeepAnchor);
    QTextCharFormat heading;
    heading.setFontWeight(QFont::Bold);
    heading.setFontPointSize(summary->font().pointSizeF() + 2);
    cursor.mergeCharFormat(heading);

    cursor.setPosition(boxPosition(s.RuleStart));
    cursor.setPosition(boxPosition(s.RuleStart + s.RuleLength), QTextCursor::KeepAnchor);
    QTextCharFormat rule;
    rule.setForeground(QColor(0, 0, 255));
    cursor.mergeCharFormat(rule);

    // A negative start means that the text holds no warning to mark.
    if (s.WarningStart >= 0) {
        cursor.setPosition(boxPosition(s.WarningStart));
        cursor.setPosition(boxPosition(s.WarningStart + s.WarningLength), QTextCursor::KeepAnchor);
        QTextCharFormat warning;
        // Dark red on a light box, light red on a dark one.
        const bool darkBox = summary->palette().color(QPalette::Base).lightness() < 128;
        warning.setForeground(darkBox ? QColor(255, 140, 140) : QColor(192, 0, 0));
        warning.setFontWeight(QFont::Bold);
        cursor.mergeCharFormat(warning);
    }

    QTextOption option = summary->document()->defaultTextOption();
    // The stops are set only while the document does not have its four. A twip is 1/1440 inch, so
    // they lie at about 0.35, 2.4, 4.5 and 6.6 inches.
    if (option.tabs().size() != 4) {
        QList<QTextOption::Tab> stops;
        for (int twips : {500, 3500, 6500, 9500})
            stops.append(QTextOption::Tab(CalcGrid::TwipsToPixels(twips, summary), QTextOption::LeftTab));
        option.setTabs(stops);
        summary->document()->setDefaultTextOption(option);
    }
    // Shown before the pane is fitted, since FitSummaryPane asks whether the horizontal scroll bar
    // is visible, which is false as long as its box is hidden.
    summary->setVisible(true);
    FitSummaryPane();
}

// Shares the splitter's height between the tabs and the summary pane, until the user has moved the
// handle. From then on only the tool picture is shown or hidden to suit the space.
void MeasurementDisplay::FitSummaryPane()
{
    // A pane too small for the summary beside the whole picture shows the summary alone.
    QWidget* pane = splitter->widget(1);
    const auto showPicture = [this, pane] {
        // With the label's fixed 160 by 120 pixels, the picture needs a pane at least 320 wide and
        // 120 high, which leaves 160 for the text.
        toolPicture->setVisible(pane->width() >= toolPicture->width() + 160 && pane->height() >= toolPicture->height());
    };
    const int total = splitter->height() - splitter->handleWidth();
    // Not while the display is too low to give the tables room above the pane (being laid out, or tiny).
    if (summaryHeightChosen || total * 45 / 100 < toolPicture->height()) {
        showPicture();
        return;
    }
    // The whole summary where the display has room for it, taking at most 45% of the height from the tables.
    const int text = qCeil(summary->document()->size().height()) + 2 * summary->frameWidth() +
                     (summary->horizontalScrollBar()->isVisible() ? summary->horizontalScrollBar()->height() : 0);
    // At a total of 800 the limit is 360: a text of 200 gets 200, one of 500 gets 360, and one of
    // 50 still gets the picture's 120. Below a total of 267 the limit falls under 120 and the
    // return above is taken.
    const int height = std::max(toolPicture->height(), std::min(text, total * 45 / 100));
    // setSizes does not emit splitterMoved, so this does not count as the user's choice of height.
    // The picture is checked afterwards, against the new size of the pane.
    splitter->setSizes({total - height, height});
    showPicture();
}

// Gives both boxes the same items and starts them at the first, so each setup that shows a history
// begins with item 0.
void MeasurementDisplay::SetupChartSelectors()
{
    settingUp = true;
    for (QComboBox* combo : chartData) {
        const QSignalBlocker block(combo);
        combo->clear();
        combo->addItems(view.ChartItems);
        combo->setCurrentIndex(0);
    }
    settingUp = false;
}

// Carries the choice over to the other box, so the two always name the same item and ChartItem can
// read either. The blocker keeps that change silent.
void MeasurementDisplay::ChartSelectorChosen(int which, int item)
{
    QComboBox* other = chartData[static_cast<size_t>(1 - which)];
    {
        const QSignalBlocker block(other);
        other->setCurrentIndex(item);
    }
    if (settingUp)
        return;
    if (which == 1)
        ShowHistoryChart();
    else {
        {
            // Another item starts at the first page again, so the bar goes back to 0 without
            // paging by itself.
            const QSignalBlocker block(historyScroll());
            historyScroll()->setValue(0);
        }
        ShowHistoryTable(0);
    }
    NoteShownState();
}

// An empty box has index -1, which is passed on as item 0.
int MeasurementDisplay::ChartItem() const
{
    const int item = chartData[0]->currentIndex();
    return item < 0 ? 0 : item;
}

// Shows the page that starts at record a. A failure is reported here and not passed on, so a setup
// under way still goes on to the summary and the picture.
void MeasurementDisplay::ShowHistoryTable(int a)
{
    const clsMeasurementBase* m = CurrentMeasurement();
    if (!m)
        return;
    try {
        historyTableTab->ShowPage(*m, ChartItem(), a);
    } catch (const std::exception& e) {
        ws.Prompt().ShowMessage(QString::fromLocal8Bit(e.what()) + QStringLiteral(": 0"), ws.App.AppTitle,
                                Prompter::Icon::Warning);
    }
    NoteShownState();
}

// Runs for changes of the bar by the user; code that resets the bar blocks its signals. The page
// start may have changed, so the view is told again.
void MeasurementDisplay::HistoryScrolled(int v)
{
    if (const clsMeasurementBase* m = CurrentMeasurement())
        historyTableTab->Scrolled(*m, ChartItem(), v);
    NoteShownState();
}

void MeasurementDisplay::ShowHistoryChart()
{
    const clsMeasurementBase* m = CurrentMeasurement();
    if (!m)
        return;
    // MaxDrawnPoints limits how much is drawn; the result is the largest number of points that one
    // series draws.
    historyDrawnPoints = historyGraphTab->ShowChart(HistoryChart(ws, *m, ChartItem()), ws.Prefs.LineWidth, MaxDrawnPoints);
}

// The trend runs over the whole group, so it needs the group as well as the current measurement.
void MeasurementDisplay::ShowTrendChart()
{
    const clsMeasurementBase* current = CurrentMeasurement();
    if (!ws.CurrentGroup || !current)
        return;
    trendTab->ShowChart(TrendChart(ws, *ws.CurrentGroup, *current), ws.Prefs.LineWidth);
}

void MeasurementDisplay::ShowDefaultToolPicture()
{
    // Without this the tip would still give the path of the picture shown before.
    toolPicture->setToolTip(QString());
    toolPicture->setPixmap(DefaultToolPicture());
}

// Shows the measurement's own picture, or the default one when it names none. The path comes from
// the view, so the view has to be built for this measurement first.
void MeasurementDisplay::ShowToolPicture()
{
    clsMeasurementBase* m = CurrentMeasurement();
    if (!m || m->Image.isEmpty()) {
        ShowDefaultToolPicture();
        return;
    }
    QPixmap picture;
    if (!view.ToolPicture.isEmpty())
        picture.load(view.ToolPicture);
    // True both when the view has no path and when the file could not be read. The message names
    // the path that was tried, or MissingPicture if there was none.
    if (picture.isNull()) {
        const QString fullPath = view.ToolPicture.isEmpty() ? view.MissingPicture : view.ToolPicture;
        ws.Prompt().ShowMessage(QStringLiteral("An Error Occurred Locating the Image: -\r\n\r\n") + fullPath +
                                    QStringLiteral("\r\n\r\nReplacing measurement with the default image."),
                                QStringLiteral("Image File not found"), Prompter::Icon::None);
        // This changes the measurement itself: with its image name gone, the next setup goes
        // straight to the default picture and does not repeat the message.
        m->Image.clear();
        view.ToolPicture.clear();
        ShowDefaultToolPicture();
        return;
    }
    toolPicture->setPixmap(picture);
    toolPicture->setToolTip(view.ToolPicture);
}
