#pragma once
#include "core/views/MeasurementView.h"

#include <QWidget>
#include <array>
#include <vector>

class AlarmsTab;
class CalcGrid;
class CalculatorTab;
class CumulativeTab;
class HistoryGraphTab;
class HistoryTableTab;
class QChartView;
class QComboBox;
class QLabel;
class QScrollBar;
class QSplitter;
class QTabWidget;
class QTextEdit;
class TrendTab;
struct Workspace;
struct clsMeasurementBase;

// The measurement display: the tabbed area with the calculator tables, the VDV calculator, the cumulative
// data, the time history as table and chart, the trend chart and the machine alarms, the summary text below
// and the tool picture. It shows the workspace's current group and current measurement as core builds them
// (MeasurementView); each tab draws its part, the display keeps the layout and the events.
class MeasurementDisplay : public QWidget {
    Q_OBJECT
public:
    enum Tab { TabCalculator = 0, TabVdv, TabCumulative, TabHistoryTable, TabHistoryGraph, TabTrend, TabAlarms };

    explicit MeasurementDisplay(Workspace& ws, QWidget* parent = nullptr);

    // Builds every view of the current group and measurement and shows `tab`. With keepLists (a row was
    // picked in a calculator table) the tables of the Calculator and Alarms tabs are kept as they are.
    void SetupMeasurementDisplay(int tab, bool keepLists);
    // Writes the summary of the current measurement into the rich-text box.
    void DisplaySummaryText();
    // Fills the time-history table with the page of records that starts at record a (0 or a multiple of 600).
    void ShowHistoryTable(int a);
    void ShowHistoryChart();
    void ShowTrendChart();
    // The vertical scroll value of the History (Table) tab changed: page the table when needed.
    void HistoryScrolled(int v);

    // The controls, by their names.
    QTabWidget* listViewTab() const { return tabs; }
    CalcGrid* gridCalculator(int t) const { return calculator[static_cast<size_t>(t)]; }
    CalcGrid* gridCumulative(int t) const;
    CalcGrid* gridAlarms() const;
    CalcGrid* gridTimeHistory() const;
    QComboBox* comboChartData(int i) const { return chartData[static_cast<size_t>(i)]; }
    QChartView* chartHistory() const;
    QChartView* chartLocation() const;
    QLabel* lblAlarms() const;
    QTextEdit* rtfSummary() const { return summary; }
    QLabel* toolPic() const { return toolPicture; }
    QScrollBar* historyScroll() const;
    // The tooltip of a column of the Calculator (0), VDV Calculator (1) or Alarms (6) table: the unit name
    // over the X, Y and Z columns, empty elsewhere.
    QString ColumnToolTip(int t, int column) const;
    // The first record of the page the time-history table shows.
    int HistoryPageStart() const;
    // The item chosen in the "Display" selectors (0 when none is chosen).
    int ChartItem() const;
    // The view last shown, with the open tab, the chosen parameter and the history page: what the Copy
    // command and the printed report read.
    const MeasurementView& View() const { return view; }
    // Empties every tab, the summary and the tool picture.
    void Clear();
    // The number of points each history series draws (thinned for long histories).
    int HistoryDrawnPoints() const { return historyDrawnPoints; }

    // At most this many points per chart series are drawn; longer histories are thinned for drawing only.
    static constexpr int MaxDrawnPoints = 4000;

signals:
    // Left button pressed on the Calculator table: the selected rows may be dragged onto a group.
    void RowDragStarted();
    // Right button released on a calculator table: the group's (kind "E") or location's (kind "R") menu.
    void ContextMenuRequested(const QString& nodeKind, const QPoint& globalPos);
    // Left button pressed on the tool picture: add a picture, or show it full size.
    void ToolPictureClicked();
    // A column of the Calculator or VDV Calculator table was resized by the user and its width stored.
    void ColumnWidthsStored();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Gives the summary pane the height its text needs, within limits, unless the user chose one.
    void FitSummaryPane();
    void BuildTabs();
    void SetupChartSelectors();
    void SelectCurrentRow(int tab);
    void ShowToolPicture();
    void ShowDefaultToolPicture();
    void CalculatorSelectionChanged(int t);
    void ChartSelectorChosen(int which, int item);
    void StoreColumnWidths(int t);
    void FillPendingViews();
    void NoteShownState();
    clsMeasurementBase* CurrentMeasurement() const;

    Workspace& ws;
    MeasurementView view;
    QSplitter* splitter = nullptr;
    bool summaryHeightChosen = false;  // the user moved the splitter: the summary pane keeps that height
    QTabWidget* tabs = nullptr;
    CalculatorTab* calculatorTab = nullptr;
    CalculatorTab* vdvTab = nullptr;
    CumulativeTab* cumulativeTab = nullptr;
    HistoryTableTab* historyTableTab = nullptr;
    HistoryGraphTab* historyGraphTab = nullptr;
    TrendTab* trendTab = nullptr;
    AlarmsTab* alarmsTab = nullptr;
    std::array<CalcGrid*, 7> calculator{};
    std::array<QComboBox*, 2> chartData{};
    QTextEdit* summary = nullptr;
    QLabel* toolPicture = nullptr;
    bool historyTablePending = false;  // filled when its tab is shown
    bool historyChartPending = false;
    bool trendPending = false;
    int historyDrawnPoints = 0;
    bool settingUp = false;            // the chart selectors are being filled
    bool suppressSelection = false;    // the display moves a grid's selection itself
    std::array<bool, 2> columnPressed{};  // a button went down on a calculator header (tabs 0 and 1)
};
