/*
 * Stacks the measurement's calculator row, two grids, a caption and a colour legend in one column
 * and fills them from a MeasurementView. ShowModel fills the calculator row and leaves the rest to
 * ShowKeepingRow, which a caller uses directly when that row must stay as it is. The legend is
 * built once in the constructor and depends on no measurement, so Clear leaves it standing.
 */
#include "gui/views/AlarmsTab.h"

#include "gui/views/BandColours.h"
#include "gui/views/CalcGrid.h"
#include "core/views/MeasurementView.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

AlarmsTab::AlarmsTab(QWidget* parent)
    : ViewTab(parent), calculator(OneMeasurementGrid(static_cast<int>(MeasurementTab::Alarms))), cumulative(new CalcGrid),
      caption(LiteralLabel(QString())), alarms(new CalcGrid)
{
    cumulative->setObjectName(QStringLiteral("gridCumulative6"));
    cumulative->setAccessibleName(QStringLiteral("Cumulative data table"));
    caption->setObjectName(QStringLiteral("lblAlarms"));
    QFont captionFont = caption->font();
    captionFont.setBold(true);
    caption->setFont(captionFont);
    alarms->setObjectName(QStringLiteral("gridAlarms"));
    alarms->setAccessibleName(QStringLiteral("Alarms table"));
    alarms->setSelectionMode(QAbstractItemView::NoSelection);
    // Replaces the delegate CalcGrid installs for itself: a cell with a band shows only its colour
    // and symbol, not its text. The grid is the delegate's parent because setItemDelegate takes no
    // ownership.
    alarms->setItemDelegate(new AlarmCellDelegate(alarms));
    // The delegate sizes its symbol from the cell's height, so taller rows give larger symbols.
    alarms->verticalHeader()->setDefaultSectionSize(alarms->fontMetrics().height() * 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(calculator);
    layout->addWidget(cumulative, 1);
    layout->addWidget(caption);
    layout->addWidget(alarms, 1);
    layout->addWidget(BuildLegend());
}

QWidget* AlarmsTab::BuildLegend()
{
    auto* legend = new QWidget;
    auto* row = new QHBoxLayout(legend);
    row->setContentsMargins(0, 0, 0, 0);
    const char* const boxes[] = {"rtbGreen", "rtbYellow", "rtbOrange", "rtbRed"};
    const char* const labels[] = {"lblGreen", "lblYellow", "lblOrange", "lblRed"};
    QFont symbolFont(BandColours::SymbolFontFamily());
    symbolFont.setPointSize(12);
    // The loop counter is both the alarm level and the index into the two name arrays, so they
    // must stay in level order.
    for (int level = 0; level <= 3; ++level) {
        const BandLevel band = AlarmBand(level);
        auto* box = LiteralLabel(BandColours::SymbolForLevel(band));
        box->setObjectName(QString::fromLatin1(boxes[level]));
        box->setFont(symbolFont);
        box->setAlignment(Qt::AlignCenter);
        box->setFixedSize(28, 24);
        // Without this the label would not paint the Window colour set below.
        box->setAutoFillBackground(true);
        QPalette p = box->palette();
        p.setColor(QPalette::Window, BandColours::ForLevel(band));
        p.setColor(QPalette::WindowText, Qt::black);
        box->setPalette(p);
        // The captions are the band names the clipboard and the printed legend use.
        auto* text = LiteralLabel(BandCaption(band));
        text->setObjectName(QString::fromLatin1(labels[level]));
        row->addWidget(box);
        row->addWidget(text);
        row->addSpacing(12);
    }
    row->addStretch(1);
    return legend;
}

void AlarmsTab::ShowModel(const MeasurementView& view)
{
    calculator->ShowModel(view.Table(MeasurementTab::Alarms).Grid);
    ShowKeepingRow(view);
}

void AlarmsTab::ShowKeepingRow(const MeasurementView& view)
{
    cumulative->ShowModel(view.Cumulative);
    caption->setText(view.AlarmCaption);
    alarms->ShowModel(view.Alarms);
}

void AlarmsTab::Clear()
{
    calculator->ShowModel(GridModel{});
    cumulative->ShowModel(GridModel{});
    caption->clear();
    alarms->ShowModel(GridModel{});
}
