#include "gui/views/CalcGridSort.h"

#include "gui/views/CalcGrid.h"

#include <QRegularExpression>

namespace {
// Texts compared by their runs of digits as numbers and the rest letter by letter, whatever the case ("Breaker 2"
// before "breaker 10"), in any locale.
int NaturalCompare(const QString& a, const QString& b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype ei = i, ej = j;
            while (ei < a.size() && a[ei].isDigit())
                ++ei;
            while (ej < b.size() && b[ej].isDigit())
                ++ej;
            const QString da = a.mid(i, ei - i), db = b.mid(j, ej - j);
            const double na = da.toDouble(), nb = db.toDouble();
            if (na != nb)
                return na < nb ? -1 : 1;
            i = ei;
            j = ej;
            continue;
        }
        const int c = QString::compare(QString(a[i]), QString(b[j]), Qt::CaseInsensitive);
        if (c != 0)
            return c;
        ++i;
        ++j;
    }
    return (i < a.size()) - (j < b.size());
}
}  // namespace

CalcGridSort::CalcGridSort(CalcGridModel& cells, QObject* parent) : QSortFilterProxyModel(parent), cells_(cells)
{
    setSourceModel(&cells_);
}

CalcGridSort::Key CalcGridSort::KeyOf(const QString& text)
{
    Key key;
    // A mark after the value (an overdue calibration's "†") or before it (">24 hrs") does not change its place.
    QString t = text.trimmed();
    key.text = t;
    bool above = false;
    if (t.startsWith(QLatin1Char('>'))) {
        above = true;
        t = t.mid(1).trimmed();
    }
    static const QRegularExpression time(QStringLiteral("^(\\d+):(\\d\\d)(?::(\\d\\d))?"));
    static const QRegularExpression date(QStringLiteral("^(\\d\\d?)/(\\d\\d?)/(\\d\\d(?:\\d\\d)?)"));
    static const QRegularExpression number(QStringLiteral("^[-+]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][-+]?\\d+)?"));
    static const QRegularExpression hours(QStringLiteral("^(\\d+)\\s*hrs?\\b"));
    if (const auto m = time.match(t); m.hasMatch()) {
        key.numeric = true;
        key.number = m.captured(1).toDouble() * 3600 + m.captured(2).toDouble() * 60 + m.captured(3).toDouble();
    } else if (const auto d = date.match(t); d.hasMatch()) {
        int year = d.captured(3).toInt();
        if (d.captured(3).size() == 2)
            year += 2000;
        key.numeric = true;
        key.number = year * 10000.0 + d.captured(2).toInt() * 100 + d.captured(1).toInt();
    } else if (const auto h = hours.match(t); h.hasMatch()) {
        key.numeric = true;
        key.number = h.captured(1).toDouble() * 3600;
    } else if (const auto n = number.match(t); n.hasMatch()) {
        key.numeric = true;
        key.number = n.captured(0).toDouble();
    }
    // ">24 hrs" comes after every time up to 24:00.
    if (key.numeric && above)
        key.number += 0.5;
    return key;
}

bool CalcGridSort::Before(const Key& a, const Key& b)
{
    if (a.text.isEmpty() || b.text.isEmpty())
        return a.text.isEmpty() && !b.text.isEmpty();
    if (a.numeric != b.numeric)
        return a.numeric;
    if (a.numeric)
        return a.number < b.number;
    return NaturalCompare(a.text, b.text) < 0;
}

bool CalcGridSort::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const int offset = cells_.HasFixedRow() ? 1 : 0;
    const int l = left.row() + offset;
    const int r = right.row() + offset;
    const int totals = cells_.TotalsFrom();
    const bool lTotals = totals >= 0 && l >= totals;
    const bool rTotals = totals >= 0 && r >= totals;
    // Qt puts a descending sort in order by asking lessThan(right, left): the answers for the totals lines are turned
    // round with it, so that they stay last and in their own order both ways.
    const bool ascending = sortOrder() == Qt::AscendingOrder;
    if (lTotals || rTotals) {
        if (lTotals && rTotals)
            return ascending ? l < r : l > r;
        return lTotals ? !ascending : ascending;
    }
    const Key a = KeyOf(cells_.TextRef(l, left.column()));
    const Key b = KeyOf(cells_.TextRef(r, right.column()));
    if (Before(a, b))
        return true;
    if (Before(b, a))
        return false;
    // Equal values keep the rows' order (the measurement numbers) both ways.
    return ascending ? l < r : l > r;
}
