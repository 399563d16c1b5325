#pragma once
#include <QWidget>

class CalcGrid;
class QLabel;
struct MeasurementView;

// One tab of the measurement display: it draws its part of a view built in core and can be emptied.
class ViewTab : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // Draws the tab's part of the view.
    virtual void ShowModel(const MeasurementView& view) = 0;
    // Empties the tab.
    virtual void Clear() = 0;

protected:
    // A calculator table of one measurement, as high as its header, the row and the totals row when there is
    // one: no scroll bar of its own unless its columns are wider than the tab.
    static CalcGrid* OneMeasurementGrid(int tab);
    // A label whose caption is its own literal text: the window's text pass leaves labels with a non-numeric
    // Tag as they are (and clears labels without one).
    static QLabel* LiteralLabel(const QString& text);
};
