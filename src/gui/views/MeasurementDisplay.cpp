#include "views/MeasurementDisplay.h"
#include "model/GroupEditing.h"
#include "views/ToolPicture.h"

#include "app/NameTables.h"
#include "app/PreferencesStore.h"
#include "app/Workspace.h"
#include "assessment/ExposureCalculations.h"
#include "assessment/FieldCatalogue.h"
#include "assessment/InstrumentNames.h"
#include "assessment/MachineAlarms.h"
#include "assessment/TimeHistoryValues.h"
#include "assessment/ValueFormat.h"
#include "model/clsA8MeasurementData.h"
#include "model/clsMeasurementData.h"
#include "views/BandColours.h"
#include "views/CalcGrid.h"
#include "views/ChartSpacing.h"
#include "views/ShownNumber.h"
#include "views/SummaryText.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTime>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <exception>

namespace {

const QColor GridLineColour(190, 190, 190);
const QColor VectorSumColour(234, 117, 0);
// Rows of the first history page above the table (the calculator table, the selector) in scroll steps.
constexpr int HistoryScrollOffset = 9;
constexpr int HistoryPageSize = 600;
constexpr int HistoryPageSpan = 725;

QString Header(const QString& name)
{
    return name;
}

// A label whose caption is its own literal text: the window's text pass leaves labels with a non-numeric Tag
// as they are (and clears labels without one).
QLabel* LiteralLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setProperty("Tag", text.isEmpty() ? QStringLiteral("-") : text);
    return label;
}

Qt::Alignment AlignmentOf(QChar code)
{
    if (code == QLatin1Char('<'))
        return Qt::AlignLeft | Qt::AlignVCenter;
    if (code == QLatin1Char('>'))
        return Qt::AlignRight | Qt::AlignVCenter;
    return Qt::AlignCenter;
}

// A grid that lists one measurement: high enough for its header, the row and a totals row.
void FitOneMeasurementGrid(CalcGrid* grid)
{
    const int h = grid->horizontalHeader()->sizeHint().height() + 2 * grid->RowHeight() + 2 * grid->frameWidth() + 4;
    grid->setFixedHeight(h + grid->horizontalScrollBar()->sizeHint().height());
}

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

void MeasurementDisplay::BuildTabs()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("imgSplitterHorizontal"));
    outer->addWidget(splitter);

    tabs = new QTabWidget(splitter);
    tabs->setObjectName(QStringLiteral("listViewTab"));
    tabs->setTabPosition(QTabWidget::South);

    for (int t = 0; t < 7; ++t) {
        if (t == TabTrend)
            continue;
        auto* grid = new CalcGrid;
        grid->setObjectName(QStringLiteral("gridCalculator%1").arg(t));
        calculator[static_cast<size_t>(t)] = grid;
        connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this, t](const QModelIndex&, const QModelIndex&) { CalculatorSelectionChanged(t); });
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
        if (t != TabCalculator && t != TabVdv)
            FitOneMeasurementGrid(grid);
    }

    // Calculator and VDV Calculator.
    tabs->addTab(calculator[TabCalculator], QStringLiteral("Calculator"));
    tabs->addTab(calculator[TabVdv], QStringLiteral("VDV Calculator"));

    // Cumulative Data.
    auto* cumulativePage = new QWidget;
    auto* cumulativeLayout = new QVBoxLayout(cumulativePage);
    cumulative = new CalcGrid;
    cumulative->setObjectName(QStringLiteral("gridCumulative2"));
    cumulativeLayout->addWidget(calculator[TabCumulative]);
    cumulativeLayout->addWidget(cumulative, 1);
    tabs->addTab(cumulativePage, QStringLiteral("Cumulative Data"));

    // History (Table): the table pages through the records by the scroll bar beside it.
    auto* historyPage = new QWidget;
    auto* historyOuter = new QHBoxLayout(historyPage);
    auto* historyLeft = new QVBoxLayout;
    historyOuter->addLayout(historyLeft, 1);
    historyScrollBar = new QScrollBar(Qt::Vertical);
    historyScrollBar->setObjectName(QStringLiteral("VScroll1"));
    historyScrollBar->setSingleStep(1);
    // Dragging the thumb pages the table only when it is released.
    historyScrollBar->setTracking(false);
    historyOuter->addWidget(historyScrollBar);
    historyLeft->addWidget(calculator[TabHistoryTable]);
    auto* selectorRow0 = new QHBoxLayout;
    chartDataLabel[0] = LiteralLabel(QStringLiteral("Display"));
    chartData[0] = new QComboBox;
    chartData[0]->setObjectName(QStringLiteral("comboChartData0"));
    selectorRow0->addWidget(chartDataLabel[0]);
    selectorRow0->addWidget(chartData[0]);
    selectorRow0->addStretch(1);
    historyLeft->addLayout(selectorRow0);
    history = new CalcGrid;
    history->setObjectName(QStringLiteral("gridTimeHistory"));
    history->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    history->setSelectionMode(QAbstractItemView::NoSelection);
    historyLeft->addWidget(history, 1);
    connect(historyScrollBar, &QScrollBar::valueChanged, this, &MeasurementDisplay::HistoryScrolled);
    tabs->addTab(historyPage, QStringLiteral("History (Table)"));

    // History (Graph).
    auto* graphPage = new QWidget;
    auto* graphLayout = new QVBoxLayout(graphPage);
    graphLayout->addWidget(calculator[TabHistoryGraph]);
    auto* selectorRow1 = new QHBoxLayout;
    chartDataLabel[1] = LiteralLabel(QStringLiteral("Display"));
    chartData[1] = new QComboBox;
    chartData[1]->setObjectName(QStringLiteral("comboChartData1"));
    selectorRow1->addWidget(chartDataLabel[1]);
    selectorRow1->addWidget(chartData[1]);
    selectorRow1->addStretch(1);
    graphLayout->addLayout(selectorRow1);
    historyChart = new QChartView;
    historyChart->setObjectName(QStringLiteral("chartHistory"));
    historyChart->setRenderHint(QPainter::Antialiasing, false);
    graphLayout->addWidget(historyChart, 1);
    tabs->addTab(graphPage, QStringLiteral("History (Graph)"));
    for (int i = 0; i < 2; ++i)
        connect(chartData[static_cast<size_t>(i)], &QComboBox::activated, this,
                [this, i](int item) { ChartSelectorChosen(i, item); });

    // Trend Analysis.
    trendChart = new QChartView;
    trendChart->setObjectName(QStringLiteral("chartLocation"));
    tabs->addTab(trendChart, QStringLiteral("Trend Analysis"));

    // Alarms.
    auto* alarmPage = new QWidget;
    auto* alarmLayout = new QVBoxLayout(alarmPage);
    cumulativeAlarms = new CalcGrid;
    cumulativeAlarms->setObjectName(QStringLiteral("gridCumulative6"));
    alarmCaption = LiteralLabel(QString());
    alarmCaption->setObjectName(QStringLiteral("lblAlarms"));
    QFont captionFont = alarmCaption->font();
    captionFont.setBold(true);
    alarmCaption->setFont(captionFont);
    alarms = new CalcGrid;
    alarms->setObjectName(QStringLiteral("gridAlarms"));
    alarms->setSelectionMode(QAbstractItemView::NoSelection);
    alarms->setItemDelegate(new AlarmCellDelegate(alarms));
    alarms->verticalHeader()->setDefaultSectionSize(alarms->fontMetrics().height() * 2);
    alarmLayout->addWidget(calculator[TabAlarms]);
    alarmLayout->addWidget(cumulativeAlarms, 1);
    alarmLayout->addWidget(alarmCaption);
    alarmLayout->addWidget(alarms, 1);
    alarmLayout->addWidget(BuildAlarmLegend());
    tabs->addTab(alarmPage, QStringLiteral("Alarms"));

    connect(tabs, &QTabWidget::currentChanged, this, [this](int) { FillPendingViews(); });

    // Summary and tool picture below the tabs.
    auto* frame = new QWidget(splitter);
    frame->setObjectName(QStringLiteral("frameRTB"));
    auto* frameLayout = new QHBoxLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    summary = new QTextEdit;
    summary->setObjectName(QStringLiteral("rtfSummary"));
    summary->setReadOnly(true);
    summary->setLineWrapMode(QTextEdit::NoWrap);
    frameLayout->addWidget(summary, 1);
    toolPicture = new QLabel;
    toolPicture->setObjectName(QStringLiteral("toolPic"));
    toolPicture->setScaledContents(true);
    toolPicture->setFixedSize(160, 120);
    frameLayout->addWidget(toolPicture, 0, Qt::AlignTop);
    splitter->addWidget(tabs);
    splitter->addWidget(frame);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    ShowDefaultToolPicture();

    // The rows of the Calculator table can be dragged onto a group of the tree.
    CalcGrid* main = calculator[TabCalculator];
    main->Cells().SetDraggable(true);
    main->setDragEnabled(true);
    main->setDragDropMode(QAbstractItemView::DragOnly);
    // The group menu also opens from the summary, the tool picture, the time-history grid and the charts.
    summary->setContextMenuPolicy(Qt::NoContextMenu);
    for (QWidget* w : {summary->viewport(), static_cast<QWidget*>(toolPicture), history->viewport(),
                       historyChart->viewport(), trendChart->viewport()})
        w->installEventFilter(this);
}

QWidget* MeasurementDisplay::BuildAlarmLegend()
{
    auto* legend = new QWidget;
    auto* row = new QHBoxLayout(legend);
    row->setContentsMargins(0, 0, 0, 0);
    struct Entry {
        const char* box;
        const char* label;
        const char* caption;
        int level;
    };
    const Entry entries[] = {{"rtbGreen", "lblGreen", "OK", 0},
                             {"rtbYellow", "lblYellow", "OK", 1},
                             {"rtbOrange", "lblOrange", "Warning", 2},
                             {"rtbRed", "lblRed", "Danger", 3}};
    QFont symbolFont(BandColours::SymbolFontFamily());
    symbolFont.setPointSize(12);
    for (const Entry& e : entries) {
        auto* box = LiteralLabel(BandColours::SymbolForLevel(e.level));
        box->setObjectName(QString::fromLatin1(e.box));
        box->setFont(symbolFont);
        box->setAlignment(Qt::AlignCenter);
        box->setFixedSize(28, 24);
        box->setAutoFillBackground(true);
        QPalette p = box->palette();
        p.setColor(QPalette::Window, BandColours::ForLevel(e.level));
        p.setColor(QPalette::WindowText, Qt::black);
        box->setPalette(p);
        auto* caption = LiteralLabel(QString::fromLatin1(e.caption));
        caption->setObjectName(QString::fromLatin1(e.label));
        row->addWidget(box);
        row->addWidget(caption);
        row->addSpacing(12);
    }
    row->addStretch(1);
    return legend;
}

clsMeasurementBase* MeasurementDisplay::CurrentMeasurement() const
{
    if (!ws.CurrentGroup)
        return nullptr;
    const auto& list = ws.CurrentGroup->Measurements;
    if (ws.CurrentRow < 1 || ws.CurrentRow > list.Count())
        return nullptr;
    return list.Item(ws.CurrentRow).get();
}

void MeasurementDisplay::SetupMeasurementDisplay(int tab, bool keepLists)
{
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
        clsMeasurementBase& m = *group->Measurements.Item(ws.CurrentRow);
        const int metric = m.Metric;
        const int mode = m.iMeasurementType;
        const QString instrument = m.Instrument;
        const int groupMode = ws.CurrentMeasurementType > 0 ? ws.CurrentMeasurementType : group->iMeasurementType;
        const bool singleAxis = IsKelpaSInstrument(instrument);
        int enableVdv = 0;
        QString measurementMode;
        if (m.IsLog())
            enableVdv = static_cast<const clsA8MeasurementData&>(m).EnableVDV;
        else {
            enableVdv = static_cast<const clsMeasurementData&>(m).EnableVDV;
            measurementMode = static_cast<const clsMeasurementData&>(m).Mode;
        }
        const QString fileName =
            ws.CurrentFolder && ws.CurrentFolder->File ? ws.CurrentFolder->File->File_Name : QString();
        const QString folderName = ws.CurrentFolder ? ws.CurrentFolder->Name : QString();

        const bool show1 = (metric == 2 || metric == 3) && enableVdv == 1 && (mode == 2 || mode == 4);
        const bool show2 = !fileName.contains(QStringLiteral("cd3")) && !folderName.contains(QStringLiteral("KT310"));
        const bool show34 = m.HistoryLength > 0;
        const bool show5 = n > 1 && (mode == 3 || mode == 1);
        const bool show6 = singleAxis && (measurementMode == QStringLiteral("Bearing") ||
                                          measurementMode == QStringLiteral("Machine") ||
                                          measurementMode == QStringLiteral("Pump"));
        const std::array<bool, 7> shown{true, show1, show2, show34, show34, show5, show6};
        for (int t = 0; t < 7; ++t)
            tabs->setTabVisible(t, shown[static_cast<size_t>(t)]);
        ws.CurrentView = 20;

        suppressSelection = true;
        if (!keepLists)
            FillCalculatorGrid(TabCalculator, groupMode);
        if (show1)
            FillCalculatorGrid(TabVdv, 5);
        if (show2) {
            FillCalculatorGrid(TabCumulative, groupMode);
            FillCumulativeGrid(cumulative);
        }
        if (show34) {
            FillCalculatorGrid(TabHistoryTable, groupMode);
            FillCalculatorGrid(TabHistoryGraph, groupMode);
        }
        if (show6) {
            if (!keepLists)
                FillCalculatorGrid(TabAlarms, groupMode);
            FillCumulativeGrid(cumulativeAlarms);
            FillAlarmGrid();
        }
        suppressSelection = false;

        if (show34) {
            SetupChartSelectors();
            historyTablePending = true;
            historyChartPending = true;
        }
        trendPending = show5;

        if (tab < 0 || tab > 6 || !shown[static_cast<size_t>(tab)])
            tab = TabCalculator;
        {
            const QSignalBlocker block(tabs);
            tabs->setCurrentIndex(tab);
        }
        FillPendingViews();
        DisplaySummaryText();
        SelectCurrentRow(tab);
        ShowToolPicture();
    } catch (const std::exception& e) {
        suppressSelection = false;
        ws.Prompt().ShowMessage(QStringLiteral("Error - ") + QString::fromLocal8Bit(e.what()) +
                                    QStringLiteral(" occured in Routine SetupMeasurementDisplay.\r\n"
                                                   "Calculations abandoned"),
                                ws.App.AppTitle, Prompter::Icon::None);
    }
}

void MeasurementDisplay::FillPendingViews()
{
    const int t = tabs->currentIndex();
    if (t == TabHistoryTable && historyTablePending) {
        historyTablePending = false;
        {
            const QSignalBlocker block(historyScrollBar);
            historyScrollBar->setValue(0);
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
}

void MeasurementDisplay::FillCalculatorGrid(int t, int modeList)
{
    CalcGrid* grid = calculator[static_cast<size_t>(t)];
    const std::shared_ptr<clsGroup> group = ws.CurrentGroup;
    const int n = group->Measurements.Count();
    const bool allRows = t == TabCalculator || t == TabVdv;
    const int listed = allRows ? n : 1;
    const std::vector<int> fields =
        (modeList >= 1 && modeList <= 5) ? SelectedFields(ws.Prefs.FieldLists[static_cast<size_t>(modeList)][0])
                                          : std::vector<int>{};
    const int cols = static_cast<int>(fields.size());
    gridFields[static_cast<size_t>(t)] = fields;
    gridMode[static_cast<size_t>(t)] = modeList;

    grid->Reset(listed + 1, cols, true);
    CalcGridModel& cells = grid->Cells();
    const auto& widths = modeList >= 1 && modeList <= 5 ? ws.Prefs.FieldWidths[static_cast<size_t>(modeList)]
                                                         : std::vector<int>{};
    int pointsCol = -1, a8Col = -1, vdvCol = -1;
    for (int c = 0; c < cols; ++c) {
        const int field = fields[static_cast<size_t>(c)];
        const QString name = FieldName(modeList, field);
        cells.SetText(0, c, Header(name));
        cells.SetAlignment(0, c, AlignmentOf(FieldAlignment(modeList, field)));
        const int width = field - 1 < static_cast<int>(widths.size()) ? widths[static_cast<size_t>(field - 1)]
                                                                      : DefaultFieldWidth(modeList, field);
        grid->SetColumnWidthTwips(c, width);
        if (name == QStringLiteral("Exposure Points") && pointsCol < 0)
            pointsCol = c;
        if (name == QStringLiteral("Ai(8)") && a8Col < 0)
            a8Col = c;
        if (name == QStringLiteral("Shift VDV") && vdvCol < 0)
            vdvCol = c;
    }

    fill.Reset();
    for (int row = 1; row <= listed; ++row) {
        const int index = allRows ? row : ws.CurrentRow;
        for (int c = 0; c < cols; ++c)
            cells.SetText(row, c,
                          GetFieldText(ws, fill, FieldTarget::Screen, fields[static_cast<size_t>(c)] - 1, index,
                                       modeList));
    }

    const bool totals = t == TabCalculator || t == TabVdv || t == TabCumulative || t == TabAlarms;
    if (totals && fill.Exposure.HasTotals()) {
        const clsMeasurementBase* current = CurrentMeasurement();
        const int units = current ? current->Units : 0;
        const ExposureTotalsText texts = FormatExposureTotals(fill.Exposure, units, group->IsTrevan, ws.App.Locale);
        cells.AppendRow();
        const int r = cells.Rows() - 1;
        if (a8Col >= 0)
            cells.SetText(r, a8Col, texts.DailyA8);
        if (vdvCol >= 0)
            cells.SetText(r, vdvCol, texts.TotalVdv);
        if (pointsCol >= 0)
            cells.SetText(r, pointsCol, texts.TotalPoints);
    }

    if (totals && pointsCol >= 0) {
        const ShownNumberReader reader(ws.App.Locale);
        const int groupMode = ws.CurrentMeasurementType > 0 ? ws.CurrentMeasurementType : group->iMeasurementType;
        for (int r = 1; r < cells.Rows(); ++r) {
            if (r > n && fill.Exposure.TotalPoints == 0)
                continue;
            const QString text = cells.Text(r, pointsCol).trimmed();
            if (text.isEmpty())
                continue;
            bool ok = false;
            const double p = reader.Read(text, &ok);
            if (!ok)
                continue;
            cells.SetBackground(r, pointsCol, BandColours::ForPoints(groupMode, static_cast<long long>(p)));
        }
    }
    grid->Done();
    grid->setProperty("pointsColumn", pointsCol);
}

void MeasurementDisplay::FillCumulativeGrid(CalcGrid* grid)
{
    clsMeasurementBase* current = CurrentMeasurement();
    if (!current)
        return;
    const bool logGroup = ws.CurrentGroup->IsTrevan;
    const int mode = current->iMeasurementType;
    const int metric = current->Metric;
    const bool singleAxis = IsKelpaSInstrument(current->Instrument);
    auto param = [metric](int k) { return NameTables::ParameterNames(k, metric); };
    auto value = [&](double v) { return FormatMeasurementValue(ws, v, 2, metric, current->Units, current->Instrument); };

    const clsA8MeasurementData* log = current->IsLog() ? static_cast<const clsA8MeasurementData*>(current) : nullptr;
    const clsMeasurementData* dl = current->IsLog() ? nullptr : static_cast<const clsMeasurementData*>(current);
    const int enableVdv = log ? log->EnableVDV : (dl ? dl->EnableVDV : 0);

    int rows = 0;
    if (mode == 3)
        rows = logGroup ? 1 : (singleAxis ? 6 : 5);
    else {
        rows = logGroup ? 4 + ((mode == 2 && enableVdv == 1) ? 1 : 0) : 5;
        if (singleAxis)
            ++rows;
    }

    if (mode == 3) {
        grid->Reset(rows, 2, true);
        CalcGridModel& cells = grid->Cells();
        cells.SetText(0, 0, QStringLiteral("Parameter"));
        cells.SetText(0, 1, QStringLiteral("X"));
        grid->SetColumnWidthTwips(0, 2500);
        grid->SetColumnWidthTwips(1, 1500);
        if (!logGroup && dl) {
            cells.SetText(1, 0, QStringLiteral("Filter"));
            cells.SetText(1, 1, NameTables::FilterNames(dl->Filter[0]));
            cells.SetText(2, 0, param(0));
            cells.SetText(2, 1, value(dl->AEQAverage[0]));
            cells.SetText(3, 0, param(1));
            cells.SetText(3, 1, value(dl->Amax[0]));
            cells.SetText(4, 0, dl->gStrDataPmaxPeak(static_cast<std::int16_t>(metric)));
            cells.SetText(4, 1, value(dl->Pmax[0]));
            if (singleAxis) {
                cells.SetText(5, 0, param(3));
                cells.SetText(5, 1, value(dl->CrestFactor));
            }
        }
        grid->Done();
        return;
    }

    grid->Reset(rows, 4, true);
    CalcGridModel& cells = grid->Cells();
    const QString headers[] = {QStringLiteral("Parameter"), QStringLiteral("X"), QStringLiteral("Y"),
                               QStringLiteral("Z")};
    for (int c = 0; c < 4; ++c) {
        cells.SetText(0, c, headers[c]);
        grid->SetColumnWidthTwips(c, c == 0 ? 2500 : 1500);
    }
    if (log) {
        SetLogAxisMapping(fill, *log);
        const QString bandPass = log->BandPass != 0 ? QStringLiteral("/b") : QString();
        cells.SetText(1, 0, QStringLiteral("Filter"));
        for (int a = 0; a < 3; ++a) {
            QString weighting;
            if (mode == 1)
                weighting = QStringLiteral("Wh");
            else if (mode == 2)
                weighting = a == 2 ? QStringLiteral("Wk") : QStringLiteral("Wd");
            cells.SetText(1, a + 1, weighting.isEmpty() ? QString() : weighting + bandPass);
        }
        cells.SetText(2, 0, param(0));
        cells.SetText(3, 0, param(1));
        for (int a = 0; a < 3; ++a) {
            const auto slot = static_cast<size_t>(fill.AxisSlot[static_cast<size_t>(a)]);
            cells.SetText(2, a + 1, value(log->AEq[slot]));
            cells.SetText(3, a + 1, value(log->Peak[slot]));
        }
        int r = 4;
        if (mode == 2 && log->EnableVDV == 1) {
            cells.SetText(r, 0, param(2));
            for (int a = 0; a < 3; ++a)
                cells.SetText(r, a + 1, value(log->VDV[static_cast<size_t>(fill.AxisSlot[static_cast<size_t>(a)])]));
            ++r;
        }
        if (singleAxis) {
            cells.SetText(r, 0, param(3));
            cells.SetText(r, 1, value(log->CrestFactor[static_cast<size_t>(fill.AxisSlot[0])]));
        }
    } else if (dl) {
        cells.SetText(1, 0, QStringLiteral("Filter"));
        cells.SetText(2, 0, param(0));
        cells.SetText(3, 0, param(1));
        cells.SetText(4, 0, dl->gStrDataPmaxPeak(static_cast<std::int16_t>(metric)));
        for (int a = 0; a < 3; ++a) {
            const auto i = static_cast<size_t>(a);
            cells.SetText(1, a + 1, NameTables::FilterNames(dl->Filter[i]));
            cells.SetText(2, a + 1, value(dl->AEQAverage[i]));
            cells.SetText(3, a + 1, value(dl->Amax[i]));
            cells.SetText(4, a + 1, value(dl->Pmax[i]));
        }
        if (singleAxis) {
            cells.SetText(5, 0, param(3));
            cells.SetText(5, 1, value(dl->CrestFactor));
        }
    }
    grid->Done();
}

void MeasurementDisplay::FillAlarmGrid()
{
    clsMeasurementBase* current = CurrentMeasurement();
    QString caption;
    int kind = 0;
    if (ws.CurrentGroup->IsTrevan) {
        if (current->iMeasurementType == 1)
            caption = QStringLiteral("Hand/Arm Alarm");
        else if (current->iMeasurementType == 2)
            caption = QStringLiteral("Whole Body Alarm");
    } else {
        const auto& m = static_cast<const clsMeasurementData&>(*current);
        if (m.Mode == QStringLiteral("Machine")) {
            kind = AlarmKind::Machine;
            caption = QStringLiteral("Machine Alarm");
        } else if (m.Mode == QStringLiteral("Pump") && m.Metric == 1) {
            kind = AlarmKind::PumpVelocity;
            caption = QStringLiteral("Pump Velocity Alarm");
        } else if (m.Mode == QStringLiteral("Pump") && m.Metric == 0) {
            kind = AlarmKind::PumpDisplacement;
            caption = QStringLiteral("Pump Displacement Alarm");
        } else if (m.Mode == QStringLiteral("Bearing") && m.Metric == 1) {
            kind = AlarmKind::BearingVelocity;
            caption = QStringLiteral("Bearings Velocity Alarm");
        } else if (m.Mode == QStringLiteral("Bearing") && m.Metric == 2) {
            kind = AlarmKind::BearingAcceleration;
            caption = QStringLiteral("Bearings Acceleration Alarm");
        }
    }
    alarmCaption->setText(caption);

    if (kind == 0) {
        alarms->Reset(0, 0, false);
        alarms->Done();
        return;
    }
    const AlarmTable table = MachineAlarmTable(kind, static_cast<const clsMeasurementData&>(*current).Amax[0]);
    const bool fixedRow = !(kind == AlarmKind::PumpDisplacement || kind == AlarmKind::BearingVelocity);
    alarms->Reset(table.Rows, table.Columns, fixedRow);
    CalcGridModel& cells = alarms->Cells();
    cells.SetFixedColumn(true);
    for (int c = 0; c < table.Columns; ++c)
        alarms->SetColumnWidthTwips(c, 2500);
    for (int r = 0; r < table.Rows; ++r) {
        for (int c = 0; c < table.Columns; ++c) {
            const AlarmCell& cell = table.Cell(r + 1, c + 1);
            const bool label = c == 0 || (r == 0 && fixedRow);
            if (label || !cell.IsLevel()) {
                cells.SetText(r, c, cell.Label);
                cells.SetAlignment(r, c, Qt::AlignCenter);
                continue;
            }
            cells.SetBackground(r, c, BandColours::ForLevel(cell.Level));
            cells.SetAlarmLevel(r, c, cell.Level);
        }
    }
    alarms->Done();
}

void MeasurementDisplay::SelectCurrentRow(int tab)
{
    CalcGrid* grid = tab >= 0 && tab < 7 ? calculator[static_cast<size_t>(tab)] : nullptr;
    if (!grid)
        return;
    const int row = (tab == TabCalculator || tab == TabVdv) ? ws.CurrentRow : 1;
    // A choice of several rows that holds the current one stays as the user made it.
    const std::vector<int> chosen = grid->SelectedRows();
    if (chosen.size() > 1 && std::find(chosen.begin(), chosen.end(), row) != chosen.end())
        return;
    const int pointsCol = grid->property("pointsColumn").toInt();
    const int lastCol = pointsCol > 0 ? pointsCol - 1 : grid->Cols() - 1;
    suppressSelection = true;
    grid->SelectRow(row, 0, lastCol);
    suppressSelection = false;
}

void MeasurementDisplay::CalculatorSelectionChanged(int t)
{
    if (suppressSelection || ws.CurrentView != 20)
        return;
    if (t != TabCalculator && t != TabVdv)
        return;
    if (!ws.CurrentGroup)
        return;
    CalcGrid* grid = calculator[static_cast<size_t>(t)];
    int row = grid->CurrentGridRow();
    if (row < 1)
        return;
    const int n = ws.CurrentGroup->Measurements.Count();
    if (row > n) {
        // The totals row stands for no measurement: move to the last one.
        row = n;
        const int pointsCol = grid->property("pointsColumn").toInt();
        suppressSelection = true;
        grid->SelectRow(row, 0, pointsCol > 0 ? pointsCol - 1 : grid->Cols() - 1);
        suppressSelection = false;
    }
    ws.CurrentRow = row;
    // Rebuilt after the selection signal has finished, so the grid is never reset from inside its own signal.
    QTimer::singleShot(0, this, [this, t]() { SetupMeasurementDisplay(t, true); });
}

QString MeasurementDisplay::ColumnToolTip(int t, int column) const
{
    if (t != TabCalculator && t != TabVdv && t != TabAlarms)
        return {};
    const CalcGrid* grid = calculator[static_cast<size_t>(t)];
    if (column <= 0 || column >= grid->Cols() || !ws.CurrentGroup || ws.CurrentGroup->Measurements.IsEmpty())
        return {};
    const bool logFolder = ws.CurrentFolder && ws.CurrentFolder->IsTrevan;
    const clsMeasurementBase* m =
        logFolder ? CurrentMeasurement() : ws.CurrentGroup->Measurements.Item(1).get();
    if (!m)
        return {};
    const int mode = t == TabVdv ? 5 : m->iMeasurementType;
    const auto& fields = gridFields[static_cast<size_t>(t)];
    if (column >= static_cast<int>(fields.size()))
        return {};
    const QString name = FieldName(mode, fields[static_cast<size_t>(column)]);
    if (name == QStringLiteral("X") || name == QStringLiteral("Y") || name == QStringLiteral("Z"))
        return NameTables::UnitNames(m->Metric, m->Units);
    return {};
}

bool MeasurementDisplay::eventFilter(QObject* watched, QEvent* event)
{
    const bool pressed = event->type() == QEvent::MouseButtonPress;
    const bool released = event->type() == QEvent::MouseButtonRelease;
    if ((pressed || released) && (watched == summary->viewport() || watched == toolPicture)) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (pressed && me->button() == Qt::RightButton && ws.CurrentNodeKind == QLatin1String("E")) {
            emit ContextMenuRequested(QStringLiteral("E"), me->globalPosition().toPoint());
            return true;
        }
        if (pressed && me->button() == Qt::LeftButton && watched == toolPicture) {
            emit ToolPictureClicked();
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    if (released && (watched == history->viewport() || watched == historyChart->viewport() ||
                     watched == trendChart->viewport())) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::RightButton && ws.CurrentNodeKind == QLatin1String("E"))
            emit ContextMenuRequested(QStringLiteral("E"), me->globalPosition().toPoint());
        return QWidget::eventFilter(watched, event);
    }
    for (int t : {static_cast<int>(TabCalculator), static_cast<int>(TabVdv), static_cast<int>(TabAlarms)}) {
        CalcGrid* grid = calculator[static_cast<size_t>(t)];
        if (watched == grid->viewport()) {
            switch (event->type()) {
            case QEvent::MouseButtonPress: {
                if (t == TabAlarms)
                    break;
                auto* me = static_cast<QMouseEvent*>(event);
                ws.CurrentView = 20;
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
                    if (ws.CurrentNodeKind == QStringLiteral("E"))
                        emit ContextMenuRequested(QStringLiteral("E"), me->globalPosition().toPoint());
                    else if (ws.CurrentNodeKind == QStringLiteral("R") && t == TabCalculator)
                        emit ContextMenuRequested(QStringLiteral("R"), me->globalPosition().toPoint());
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
            auto& pressed = columnPressed[t == TabCalculator ? 0 : 1];
            if (event->type() == QEvent::MouseButtonPress &&
                static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                pressed = true;
            else if (event->type() == QEvent::MouseButtonRelease &&
                     static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && pressed) {
                pressed = false;
                QTimer::singleShot(0, this, [this, t]() { StoreColumnWidths(t); });
            }
            return QWidget::eventFilter(watched, event);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MeasurementDisplay::StoreColumnWidths(int t)
{
    if (!ws.CurrentFolder || !ws.CurrentGroup || ws.CurrentGroup->Measurements.IsEmpty())
        return;
    const int mode = t == TabCalculator ? ws.CurrentGroup->Measurements.Item(1)->iMeasurementType : 5;
    if (mode < 1 || mode > 5)
        return;
    auto& widths = ws.Prefs.FieldWidths[static_cast<size_t>(mode)];
    const CalcGrid* grid = calculator[static_cast<size_t>(t)];
    const auto& fields = gridFields[static_cast<size_t>(t)];
    for (int c = 0; c < grid->Cols() && c < static_cast<int>(fields.size()); ++c) {
        const int index = fields[static_cast<size_t>(c)] - 1;
        if (index >= 0 && index < static_cast<int>(widths.size()))
            widths[static_cast<size_t>(index)] = grid->ColumnWidthTwips(c);
    }
    emit ColumnWidthsStored();
}

void MeasurementDisplay::DisplaySummaryText()
{
    if (ws.CurrentFolder && SummaryLeftUntouched(*ws.CurrentFolder))
        return;
    clsMeasurementBase* m = CurrentMeasurement();
    if (!m) {
        summary->clear();
        return;
    }
    summary->setVisible(false);
    const SummaryText s = BuildSummaryText(*m, ws.App.Locale);
    // The box keeps one paragraph per line: CR LF becomes one line break, so positions after each line
    // end move back by one.
    auto boxPosition = [&s](int p) {
        return p - static_cast<int>(s.Text.left(p).count(QLatin1Char('\r')));
    };
    QString shown = s.Text;
    shown.remove(QLatin1Char('\r'));
    summary->setPlainText(shown);

    QTextCursor cursor(summary->document());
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

    QTextOption option = summary->document()->defaultTextOption();
    if (option.tabs().size() != 4) {
        QList<QTextOption::Tab> stops;
        for (int twips : {500, 3500, 6500, 9500})
            stops.append(QTextOption::Tab(CalcGrid::TwipsToPixels(twips, summary), QTextOption::LeftTab));
        option.setTabs(stops);
        summary->document()->setDefaultTextOption(option);
    }
    summary->setVisible(true);
}

void MeasurementDisplay::SetupChartSelectors()
{
    const clsMeasurementBase* m = CurrentMeasurement();
    if (!m)
        return;
    settingUp = true;
    QStringList items{NameTables::ParameterNames(0, m->Metric), NameTables::ParameterNames(1, m->Metric)};
    if (m->IsLog() && static_cast<const clsA8MeasurementData*>(m)->EnableCrestFactor)
        items.append(NameTables::ParameterNames(3, m->Metric));
    for (QComboBox* combo : chartData) {
        const QSignalBlocker block(combo);
        combo->clear();
        combo->addItems(items);
        combo->setCurrentIndex(0);
    }
    settingUp = false;
}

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
            const QSignalBlocker block(historyScrollBar);
            historyScrollBar->setValue(0);
        }
        ShowHistoryTable(0);
    }
}

int MeasurementDisplay::ChartItem() const
{
    const int item = chartData[0]->currentIndex();
    return item < 0 ? 0 : item;
}

void MeasurementDisplay::ShowHistoryTable(int a)
{
    const clsMeasurementBase* m = CurrentMeasurement();
    if (!m)
        return;
    const int count = m->TimeHistoryCount();
    const int first = std::max(2, a);
    const int last = std::min(count, a + HistoryPageSpan);
    const int j = last >= first ? last - first + 1 : 0;
    const int mode = m->iMeasurementType;
    const bool vectorSum = HistoryShowsVectorSum(*m, ChartItem());

    QStringList headers;
    int width = 1500;
    if (mode == 3)
        headers = {QStringLiteral("Time"), QStringLiteral("X")};
    else if (vectorSum) {
        headers = {QStringLiteral("Time"), QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z"),
                   QStringLiteral("Vector Sum")};
        width = 1200;
    } else
        headers = {QStringLiteral("Time"), QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")};

    history->Reset(j > 0 ? j + 1 : 2, static_cast<int>(headers.size()), true);
    CalcGridModel& cells = history->Cells();
    for (int c = 0; c < headers.size(); ++c) {
        cells.SetText(0, c, headers[c]);
        history->SetColumnWidthTwips(c, width);
    }
    try {
        const int item = ChartItem();
        int r = 1;
        for (int i = first; i <= last; ++i, ++r) {
            cells.SetText(r, 0, HistoryRecordTimeText(*m, i, ws.App.Locale));
            cells.SetText(r, 1, HistoryValueText(ws, *m, HistoryValue(*m, i, 0, item)));
            if (mode == 1 || mode == 2 || mode == 4) {
                cells.SetText(r, 2, HistoryValueText(ws, *m, HistoryValue(*m, i, 1, item)));
                cells.SetText(r, 3, HistoryValueText(ws, *m, HistoryValue(*m, i, 2, item)));
            }
            if (vectorSum)
                cells.SetText(r, 4, HistoryValueText(ws, *m, HistoryVectorSum(*m, i)));
        }
    } catch (const std::exception& e) {
        history->Done();
        ws.Prompt().ShowMessage(QString::fromLocal8Bit(e.what()) + QStringLiteral(": 0"), ws.App.AppTitle,
                                Prompter::Icon::Warning);
        return;
    }
    history->Done();
    // Later pages hide the header row, as the table then continues the first page's columns.
    history->horizontalHeader()->setVisible(a == 0);
    historyPageStart = a;
    if (a == 0) {
        const QSignalBlocker block(historyScrollBar);
        historyScrollBar->setRange(0, std::max(0, count + HistoryScrollOffset));
        historyScrollBar->setPageStep(std::max(1, history->height() / std::max(1, history->RowHeight())));
    }
    LayoutHistoryTab();
}

void MeasurementDisplay::LayoutHistoryTab()
{
    const bool firstPage = historyPageStart == 0;
    calculator[TabHistoryTable]->setVisible(firstPage);
    chartData[0]->setVisible(firstPage);
    chartDataLabel[0]->setVisible(firstPage);
}

void MeasurementDisplay::HistoryScrolled(int v)
{
    const int b = v > HistoryScrollOffset - 1 ? v - HistoryScrollOffset : 0;
    if (b < historyPageStart || b >= historyPageStart + HistoryPageSize)
        ShowHistoryTable((b / HistoryPageSize) * HistoryPageSize);
    // Bring the scrolled-to record to the top of the table.
    const int firstRecordOnPage = std::max(2, historyPageStart);
    history->verticalScrollBar()->setValue(std::max(0, b - firstRecordOnPage));
}

void MeasurementDisplay::ShowHistoryChart()
{
    const clsMeasurementBase* m = CurrentMeasurement();
    if (!m)
        return;
    const int count = m->TimeHistoryCount();
    const int mode = m->iMeasurementType;
    const int item = ChartItem();
    const bool vectorSum = HistoryShowsVectorSum(*m, item);
    const int seriesCount = mode == 3 ? 1 : (vectorSum ? 4 : 3);
    // The chart shows the values as they are printed in the table.
    const ShownNumberReader reader(ws.App.Locale);
    auto toNumber = [&reader](const QString& text) { return reader.Read(text); };
    std::vector<std::vector<double>> values(static_cast<size_t>(seriesCount));
    for (auto& v : values)
        v.reserve(static_cast<size_t>(count));
    for (int i = 1; i <= count; ++i) {
        for (int s = 0; s < seriesCount; ++s) {
            const double raw = s == 3 ? HistoryVectorSum(*m, i) : HistoryValue(*m, i, s, item);
            values[static_cast<size_t>(s)].push_back(toNumber(HistoryValueText(ws, *m, raw)));
        }
    }

    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    const QString names[] = {QStringLiteral("x-axis"), QStringLiteral("y-axis"), QStringLiteral("z-axis"),
                             QStringLiteral("vector sum")};
    auto* xAxis = new QCategoryAxis;
    xAxis->setTitleText(QStringLiteral("Time"));
    xAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    xAxis->setGridLineColor(GridLineColour);
    xAxis->setGridLineVisible(true);
    const LabelSpacing spacing = HistoryLabelSpacing(count);
    for (int i = 1; i <= count; i += spacing.Label)
        xAxis->append(HistoryRecordTimeText(*m, i, ws.App.Locale), i - 1);
    xAxis->setRange(count > 1 ? 0 : -1, count > 1 ? count - 1 : 1);
    auto* yAxis = new QValueAxis;
    yAxis->setTitleText(NameTables::UnitNames(m->Metric, m->Units));
    yAxis->setGridLineColor(GridLineColour);
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);

    double lo = 0.0, hi = 0.0;
    bool any = false;
    historyDrawnPoints = 0;
    for (int s = 0; s < seriesCount; ++s) {
        auto* series = new QLineSeries;
        series->setName(names[s]);
        const std::vector<QPointF> points = ThinForDrawing(values[static_cast<size_t>(s)], MaxDrawnPoints);
        historyDrawnPoints = std::max(historyDrawnPoints, static_cast<int>(points.size()));
        series->replace(QList<QPointF>(points.begin(), points.end()));
        for (const QPointF& p : points) {
            lo = any ? std::min(lo, p.y()) : p.y();
            hi = any ? std::max(hi, p.y()) : p.y();
            any = true;
        }
        chart->addSeries(series);
        series->attachAxis(xAxis);
        series->attachAxis(yAxis);
        // The pen is set once the chart has given the series its theme colour.
        QPen pen = series->pen();
        pen.setWidth(std::max(1, ws.Prefs.LineWidth));
        if (s == 3)
            pen.setColor(VectorSumColour);
        series->setPen(pen);
    }
    if (!any || hi <= lo) {
        lo = any ? lo - 1 : 0;
        hi = any ? hi + 1 : 1;
    }
    yAxis->setRange(std::min(0.0, lo), hi);
    yAxis->applyNiceNumbers();
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignRight);

    QChart* old = historyChart->chart();
    historyChart->setChart(chart);
    delete old;
}

void MeasurementDisplay::ShowTrendChart()
{
    const std::shared_ptr<clsGroup> group = ws.CurrentGroup;
    const clsMeasurementBase* current = CurrentMeasurement();
    if (!group || !current)
        return;
    const ShownNumberReader reader(ws.App.Locale);
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    auto* series = new QLineSeries;
    auto* xAxis = new QCategoryAxis;
    xAxis->setTitleText(QStringLiteral("Time and Date"));
    xAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    xAxis->setGridLineColor(GridLineColour);
    const LabelSpacing spacing = TrendLabelSpacing(group->Measurements.Count());

    QList<QPointF> points;
    int row = 0;
    int blanks = 0;
    for (const auto& ptr : group->Measurements) {
        const clsMeasurementBase& m = *ptr;
        if (m.Include != QStringLiteral("Y"))
            continue;
        points.append(QPointF(row, reader.Read(HistoryValueText(ws, m, TrendValue(m)))));
        if (row % spacing.Label == 0) {
            xAxis->append(TrendLabel(m), row);
        } else if (row % spacing.Tick == 0) {
            // A tick without a label: the axis wants distinct category names.
            xAxis->append(QString(++blanks, QLatin1Char(' ')), row);
        }
        ++row;
    }
    series->replace(points);
    xAxis->setRange(row > 1 ? 0 : -1, row > 1 ? row - 1 : 1);
    auto* yAxis = new QValueAxis;
    yAxis->setTitleText(NameTables::UnitNames(current->Metric, current->Units));
    yAxis->setGridLineColor(GridLineColour);
    double lo = 0.0, hi = 1.0;
    for (const QPointF& p : points)
        hi = std::max(hi, p.y()), lo = std::min(lo, p.y());
    yAxis->setRange(lo, hi);
    yAxis->applyNiceNumbers();
    chart->addSeries(series);
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);
    series->attachAxis(xAxis);
    series->attachAxis(yAxis);
    QPen pen = series->pen();
    pen.setWidth(std::max(1, ws.Prefs.LineWidth));
    series->setPen(pen);
    chart->legend()->setVisible(false);

    QChart* old = trendChart->chart();
    trendChart->setChart(chart);
    delete old;
}

void MeasurementDisplay::ShowDefaultToolPicture()
{
    toolPicture->setToolTip(QString());
    toolPicture->setPixmap(DefaultToolPicture());
}

void MeasurementDisplay::ShowToolPicture()
{
    clsMeasurementBase* m = CurrentMeasurement();
    if (!m || m->Image.isEmpty()) {
        ShowDefaultToolPicture();
        return;
    }
    // The name comes from a datafile: only its last part is used, so it can never point outside the picture
    // folder (folder parts in either slash style are dropped). The tool pictures that come with the program
    // stay in its own Images folder, whatever the user's picture folder is.
    QString name = m->Image;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = QFileInfo(name).fileName();
    QString fullPath = QDir(PictureFolder(ws.Prefs)).filePath(name);
    QPixmap picture;
    if (const QString found = ToolPicturePath(ws, m->Image); !found.isEmpty() && picture.load(found))
        fullPath = found;
    if (picture.isNull()) {
        ws.Prompt().ShowMessage(QStringLiteral("An Error Occurred Locating the Image: -\r\n\r\n") + fullPath +
                                    QStringLiteral("\r\n\r\nReplacing measurement with the default image."),
                                QStringLiteral("Image File not found"), Prompter::Icon::None);
        m->Image.clear();
        ShowDefaultToolPicture();
        return;
    }
    toolPicture->setPixmap(picture);
    toolPicture->setToolTip(fullPath);
}
