#include "gui/views/AxisLabelFitter.h"

#include <QCategoryAxis>
#include <QChart>
#include <QFontMetricsF>

namespace {
// Room a label keeps free on either side: Qt's label padding and a little air between neighbours.
constexpr double LabelGap = 6.0;
}  // namespace

AxisLabelFitter::AxisLabelFitter(QChart* owner, QCategoryAxis* categoryAxis, std::vector<std::pair<int, QString>> labels,
                                 QStringList rows)
    : QObject(owner), chart(owner), axis(categoryAxis), wanted(std::move(labels)), rowLabels(std::move(rows))
{
    // Until the chart is laid out, every wanted label stands on the axis, half a row of room at either end.
    AxisLabelFit all;
    all.Labels = wanted;
    all.Min = rowLabels.size() > 1 ? -0.5 : -1.0;
    all.Max = rowLabels.size() > 1 ? rowLabels.size() - 0.5 : 1.0;
    Apply(std::move(all));
    connect(chart, &QChart::plotAreaChanged, this, [this] { Fit(); });
    Fit();
}

void AxisLabelFitter::Fit()
{
    if (fitting)
        return;
    const double width = chart->plotArea().width();
    if (width <= 0)
        return;
    const QFontMetricsF metrics(axis->labelsFont());
    AxisLabelFit fit =
        FitAxisLabels(wanted, rowLabels, width, [&metrics](const QString& text) { return metrics.horizontalAdvance(text); },
                      LabelGap);
    if (applied && fit == shown)
        return;
    applied = true;
    Apply(std::move(fit));
}

void AxisLabelFitter::Apply(AxisLabelFit fit)
{
    fitting = true;
    shown = std::move(fit);
    for (const QString& label : axis->categoriesLabels())
        axis->remove(label);
    axis->setStartValue(shown.Min);
    // The axis wants distinct category names: zero-width marks tell repeated texts and ticks apart without
    // taking room.
    QStringList used;
    for (const auto& [row, text] : shown.Labels) {
        QString label = text.trimmed().isEmpty() ? QString() : text;
        while (label.isEmpty() || used.contains(label))
            label += QChar(0x200B);
        used << label;
        axis->append(label, row);
    }
    axis->setRange(shown.Min, shown.Max);
    fitting = false;
}

AxisLabelFitter* FitCategoryLabels(QChart* chart, QCategoryAxis* axis, std::vector<std::pair<int, QString>> wanted,
                                   const QStringList& rowLabels)
{
    return new AxisLabelFitter(chart, axis, std::move(wanted), rowLabels);
}
