#pragma once
#include "gui/views/ViewTab.h"

class QComboBox;
class QScrollBar;
struct Workspace;
struct clsMeasurementBase;

// The "History (Table)" tab: the current measurement's row, the "Display" selector and the time-history table,
// paged by the scroll bar beside it (600 records a page).
class HistoryTableTab : public ViewTab {
    Q_OBJECT
public:
    explicit HistoryTableTab(const Workspace& ws, QWidget* parent = nullptr);
    void ShowModel(const MeasurementView& view) override;
    void Clear() override;
    // Fills the table with the page of m's records that starts at record a (0 or a multiple of 600) for the
    // chosen parameter item.
    void ShowPage(const clsMeasurementBase& m, int item, int a);
    // The scroll value changed: the page that holds the scrolled-to record (m's, for item).
    void Scrolled(const clsMeasurementBase& m, int item, int v);
    int PageStart() const { return pageStart; }

    CalcGrid* Calculator() const { return calculator; }
    CalcGrid* Table() const { return table; }
    QComboBox* Selector() const { return selector; }
    QScrollBar* ScrollBar() const { return scrollBar; }

private:
    void Layout();

    const Workspace& ws;
    CalcGrid* calculator;
    QLabel* selectorLabel;
    QComboBox* selector;
    CalcGrid* table;
    QScrollBar* scrollBar;
    int pageStart = 0;
};
