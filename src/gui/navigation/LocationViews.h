#pragma once
#include "core/assessment/LocationCharts.h"

#include <QWidget>

struct GridModel;

class CalcGrid;
class QChartView;
class QLabel;
class QStackedWidget;
class Shell;
struct Workspace;
struct clsLocation;
struct clsOctave;

// The views of a legacy folder's locations and snapshots: the location table (view 10), the location chart
// (view 1), the snapshot chart (view 2) and the comparison of two snapshots (view 3). The table and the chart
// box share the area; each view brings its own control to the front and sets CurrentView.
class LocationViews : public QWidget {
    Q_OBJECT
public:
    LocationViews(Workspace& ws, Shell& main, QWidget* parent);

    // The location at CurrentItemIndex of CurrentFolder.
    void ShowLocationTable();
    void ShowLocationChart();
    // CurrentOctave.
    void ShowOctaveSnapshot();
    // CurrentOctave against the first snapshot of the comparison.
    void ShowOctaveComparison();
    // The location chart when the table is shown, otherwise the table; then the window is laid out again.
    void ShowLocationAs();

    // The chart's picture with its data and footnote as text on one clipboard entry.
    void CopyChart();

    // The text of the node with this key; fallback when there is no such node.
    QString NodeText(const QString& key, const QString& fallback) const;

    CalcGrid* Table() const { return table; }
    QWidget* ChartBox() const { return chartBox; }
    QChartView* Chart1() const { return chart1; }
    QLabel* Footnote() const { return footnote; }
    // The data and texts of the chart last drawn.
    const LegacyChart& ShownChart() const { return shown; }

signals:
    // Right button on the table (location table) or the chart (the menu of CurrentView).
    void ContextMenuRequested(const QPoint& globalPos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Offers to delete an empty location; true when the location has no readings (no view is drawn then).
    bool OfferEmptyLocationDeletion(const clsLocation& location);
    // The headings and one row per tab-separated text.
    void FillTable(const GridModel& grid);
    void DrawChart(const LegacyChart& data);
    void BringToFront(QWidget* control);

    Workspace& ws;
    Shell& main;
    QStackedWidget* stack = nullptr;
    CalcGrid* table = nullptr;
    QWidget* chartBox = nullptr;
    QChartView* chart1 = nullptr;
    QLabel* footnote = nullptr;
    LegacyChart shown;
};
