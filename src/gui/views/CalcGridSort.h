#pragma once
#include <QSortFilterProxyModel>

class CalcGridModel;

// The order a calculator grid shows its rows in when the user sorts it by a column: the measurement rows by the
// column's values (numbers, times and dates by their value, other texts alphabetically), the totals lines always
// last and in their own order, whichever way the column is sorted. Without a sort column the rows keep the model's
// order.
class CalcGridSort : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit CalcGridSort(CalcGridModel& cells, QObject* parent = nullptr);

    // What a cell's text sorts by: a number (times in seconds, dates as yyyymmdd) when it reads as one.
    struct Key {
        bool numeric = false;
        double number = 0;
        QString text;
    };
    static Key KeyOf(const QString& text);
    // Whether a sorts before b (ascending): empty cells first, then numbers, then other texts.
    static bool Before(const Key& a, const Key& b);

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    CalcGridModel& cells_;
};
