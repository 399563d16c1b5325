#include "views/ViewTab.h"

#include "views/CalcGrid.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>

CalcGrid* ViewTab::OneMeasurementGrid(int tab)
{
    auto* grid = new CalcGrid;
    grid->setObjectName(QStringLiteral("gridCalculator%1").arg(tab));
    const int h = grid->horizontalHeader()->sizeHint().height() + 2 * grid->RowHeight() + 2 * grid->frameWidth() + 4;
    grid->setFixedHeight(h + grid->horizontalScrollBar()->sizeHint().height());
    return grid;
}

QLabel* ViewTab::LiteralLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setProperty("Tag", text.isEmpty() ? QStringLiteral("-") : text);
    return label;
}
