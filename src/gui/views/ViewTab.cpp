/*
 * Builds widgets the tabs share and returns them without a parent, so the caller must adopt them.
 */
#include "gui/views/ViewTab.h"

#include "gui/views/CalcGrid.h"
#include "core/views/MeasurementView.h"

#include <QLabel>

CalcGrid* ViewTab::OneMeasurementGrid(int tab)
{
    auto* grid = new CalcGrid;
    grid->setObjectName(QStringLiteral("gridCalculator%1").arg(tab));
    grid->setAccessibleName(QStringLiteral("Current measurement"));
    grid->setAccessibleDescription(MeasurementTabCaption(tab));
    grid->SetHeightFitsRows(true);
    return grid;
}

QLabel* ViewTab::LiteralLabel(const QString& text)
{
    auto* label = new QLabel(text);
    // An empty text gets "-", so that the Tag is neither empty nor numeric.
    label->setProperty("Tag", text.isEmpty() ? QStringLiteral("-") : text);
    return label;
}
