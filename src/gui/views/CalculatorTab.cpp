/*
 * Builds a page with a sortable grid and a notes label below it, then fills both from the table
 * that the view holds for this page's tab. The tab number fixed at construction picks that table
 * and also goes into the object names.
 */
#include "gui/views/CalculatorTab.h"

#include "gui/views/CalcGrid.h"

#include <QLabel>
#include <QVBoxLayout>

CalculatorTab::CalculatorTab(MeasurementTab shownTab, QWidget* parent)
    : ViewTab(parent), tab(shownTab), grid(new CalcGrid), notes(new QLabel)
{
    grid->setObjectName(QStringLiteral("gridCalculator%1").arg(static_cast<int>(tab)));
    grid->setAccessibleName(MeasurementTabCaption(static_cast<int>(tab)) + QStringLiteral(" table"));
    grid->setAccessibleDescription(QStringLiteral("One row for each measurement, then the totals"));
    // A click on a heading sorts the measurements by that column; the totals stay below them.
    grid->SetSortable(true);
    notes->setObjectName(QStringLiteral("lblTableNotes%1").arg(static_cast<int>(tab)));
    notes->setAccessibleName(QStringLiteral("Notes on the table"));
    notes->setTextFormat(Qt::PlainText);
    notes->setWordWrap(true);
    notes->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Hidden until a table brings notes, so that an empty label takes no room under the grid.
    notes->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Adding the widgets to the layout makes this page their parent, which then deletes them.
    layout->addWidget(grid);
    layout->addWidget(notes);
}

void CalculatorTab::ShowModel(const MeasurementView& view)
{
    const CalculatorTable& table = view.Table(tab);
    grid->ShowModel(table.Grid);
    notes->setText(table.Notes.join(QLatin1Char('\n')));
    notes->setVisible(!table.Notes.isEmpty());
}

void CalculatorTab::Clear()
{
    grid->ShowModel(GridModel{});
    notes->clear();
    notes->hide();
}
