#include "gui/navigation/LocationViews.h"
#include "core/app/ViewKinds.h"

#include "core/editing/MarkLocationDeletedCommand.h"

#include "core/app/Application.h"
#include "core/app/Workspace.h"
#include "core/assessment/ClipboardHtml.h"
#include "core/folders/LocationEditing.h"
#include "core/model/clsFolder.h"
#include "core/model/clsLocation.h"
#include "gui/navigation/TreeManager.h"
#include "gui/printing/LegacyChartDrawing.h"
#include "gui/app/Shell.h"
#include "gui/views/CalcGrid.h"
#include "core/views/LocationView.h"

#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

LocationViews::LocationViews(Workspace& workspace, Shell& mainWindow, QWidget* parent)
    : QWidget(parent), ws(workspace), main(mainWindow)
{
    setObjectName(QStringLiteral("LocationViews"));
    stack = new QStackedWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stack);

    table = new CalcGrid(stack);
    table->setObjectName(QStringLiteral("gridLocation"));
    table->viewport()->installEventFilter(this);
    stack->addWidget(table);

    chartBox = new QWidget(stack);
    chartBox->setObjectName(QStringLiteral("ChartBox"));
    chartBox->setAutoFillBackground(true);
    QPalette white = chartBox->palette();
    white.setColor(QPalette::Window, Qt::white);
    chartBox->setPalette(white);
    auto* boxLayout = new QVBoxLayout(chartBox);
    boxLayout->setContentsMargins(0, 0, 0, 6);
    chart1 = new QChartView(chartBox);
    chart1->setObjectName(QStringLiteral("Chart1"));
    chart1->setAccessibleName(QStringLiteral("Location chart"));
    chart1->setRenderHint(QPainter::Antialiasing);
    // The drawing inside takes no focus of its own: a screen reader finds one named chart, not an unnamed part.
    chart1->viewport()->setFocusPolicy(Qt::NoFocus);
    chart1->viewport()->installEventFilter(this);
    boxLayout->addWidget(chart1, 1);
    footnote = new QLabel(chartBox);
    footnote->setObjectName(QStringLiteral("lblFootnote"));
    // The footnote's band cells are padded with blanks to line up: a fixed-pitch font keeps them in columns.
    footnote->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    footnote->setTextFormat(Qt::PlainText);
    footnote->setContentsMargins(12, 0, 12, 0);
    footnote->installEventFilter(this);
    boxLayout->addWidget(footnote, 0);
    stack->addWidget(chartBox);
}

QString LocationViews::NodeText(const QString& key, const QString& fallback) const
{
    const QTreeWidgetItem* node = main.Tree().GetNodeFromKey(key);
    return node ? node->text(0) : fallback;
}

void LocationViews::BringToFront(QWidget* control)
{
    stack->setCurrentWidget(control);
    main.Relayout();
    main.UpdateStatusText(QStringLiteral(" "));
}

// Both answers end in true: Yes pushes the deletion step, No leaves the empty table on screen. A
// caller that gets true must return without drawing, or it would cover that result.
bool LocationViews::OfferEmptyLocationDeletion(const clsLocation& location)
{
    if (!location.LocationDatas.IsEmpty())
        return false;
    const auto answer = ws.Prompt().Ask(
        QStringLiteral("This location contains no measurements. Would you like to delete it?"), ws.App.AppTitle,
        Prompter::Buttons::YesNo, Prompter::Icon::Question);
    if (answer == Prompter::Answer::Yes) {
        // The location stays in the collection marked deleted, so the rebuilt nodes keep its position free;
        // the history's step shows the home page.
        main.PushEdit(
            new MarkLocationDeletedCommand(main.Folders(), ws.CurrentFolder, ws.CurrentItemIndex));
        return true;
    }
    // Kept: the table shows its headings alone rather than the view of whatever was selected before.
    FillTable(LocationTableGrid(clsLocation{}, ws.App.Locale));
    stack->setCurrentWidget(table);
    main.Relayout();
    return true;
}

void LocationViews::FillTable(const GridModel& grid)
{
    table->ShowModel(grid);
}

void LocationViews::ShowLocationTable()
{
    // Set before the location is looked up, so the view kind changes even when there is nothing to
    // draw.
    ws.CurrentView = ViewKind::LocationTable;
    const clsLocation* location = CurrentLocation(ws);
    if (!location || OfferEmptyLocationDeletion(*location))
        return;
    FillTable(LocationTableGrid(*location, ws.App.Locale));
    // Row 1 is selected over its full width; with 5 columns that is columns 0 to 4. The location
    // has at least one reading here, as an empty one has returned above.
    table->SelectRow(1, 0, table->Cols() - 1);
    BringToFront(table);
}

void LocationViews::ShowLocationChart()
{
    ws.CurrentView = ViewKind::LocationChart;
    const clsLocation* location = CurrentLocation(ws);
    if (!location || OfferEmptyLocationDeletion(*location))
        return;
    // Qt Charts draws in two dimensions only, so the 3-D choice gives the 2-D chart and nothing is asked
    // about the drawing time of a long 3-D chart.
    DrawChart(LocationChart(*location, NodeText(ws.CurrentNodeKey, location->Name)));
    BringToFront(chartBox);
}

void LocationViews::ShowOctaveSnapshot()
{
    if (!ws.CurrentOctave)
        return;
    ws.CurrentView = ViewKind::Snapshot;
    const clsOctave& s = *ws.CurrentOctave;
    // The chart is titled by the snapshot's name (its footnote says when it was recorded), as the command line's
    // report titles it; the tree's node adds the date and time.
    DrawChart(SnapshotChart(s, s.Name, ws.App.Locale, shown.ValueAxisTitle));
    BringToFront(chartBox);
}

void LocationViews::ShowOctaveComparison()
{
    if (!ws.CurrentOctave)
        return;
    const clsOctave& c = *ws.CurrentOctave;
    const int folderIndex = ws.CompareFirstFolderIndex;
    const int k = ws.CompareFirstSnapshotIndex;
    const clsOctave* first = nullptr;
    if (folderIndex >= 1 && folderIndex <= ws.OpenFolders.Count()) {
        const auto& octaves = *ws.OpenFolders.Item(folderIndex)->Octaves;
        if (k >= 1 && k <= octaves.Count())
            first = octaves.Item(k).get();
    }
    // When the comparison does not go ahead, the selected snapshot is shown on its own, so the view matches
    // the selected node.
    if (!first) {
        ShowOctaveSnapshot();
        return;
    }
    if (first->xType != c.xType) {
        ws.Prompt().ShowMessage(LookupText(ws.App, 2120), ws.App.AppTitle, Prompter::Icon::Warning);
        ShowOctaveSnapshot();
        return;
    }
    // The question names each snapshot's filter, so the user can judge whether the comparison still means
    // something.
    const auto filterLine = [this](const QString& key, const clsOctave& o) {
        return NodeText(key, o.Name) + QStringLiteral(": ") + (o.Filter.isEmpty() ? QStringLiteral("none") : o.Filter);
    };
    if (first->Filter != c.Filter &&
        ws.Prompt().Ask(LookupText(ws.App, 2122) + QStringLiteral("\n\n") + filterLine(ws.CompareFirstKey, *first) +
                            QLatin1Char('\n') + filterLine(ws.CurrentNodeKey, c),
                        ws.App.AppTitle, Prompter::Buttons::YesNo, Prompter::Icon::Warning) != Prompter::Answer::Yes) {
        ShowOctaveSnapshot();
        return;
    }
    ws.CurrentView = ViewKind::Comparison;
    DrawChart(ComparisonChart(c, c.Name, *first, first->Name, shown.ValueAxisTitle));
    BringToFront(chartBox);
}

void LocationViews::ShowLocationAs()
{
    if (ws.CurrentView == ViewKind::LocationTable)
        ShowLocationChart();
    else
        ShowLocationTable();
    // Needed for the case where the Show method returned early for want of a location and did no
    // layout itself.
    main.Relayout();
}

void LocationViews::DrawChart(const LegacyChart& data)
{
    shown = data;
    QChart* chart = BuildLegacyChart(data, ws.Prefs.LineWidth);

    // setChart gives the new chart to the view but hands the old one back to the caller. It must
    // be fetched before the exchange and deleted after it, or each drawing would leak a chart.
    QChart* old = chart1->chart();
    chart1->setChart(chart);
    delete old;
    QString note = data.Footnote;
    // Only this copy gets plain line feeds for the label; `shown` keeps the footnote as it came.
    note.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    footnote->setText(note);
    footnote->setVisible(true);
}

void LocationViews::CopyChart()
{
    auto* mime = new QMimeData;
    mime->setImageData(chartBox->grab().toImage());
    const QString text = LegacyChartCopyText(shown, ws.App.Locale);
    mime->setText(text);
    mime->setHtml(ClipboardHtml(text, ws.App.Locale));
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setMimeData(mime);
}

bool LocationViews::eventFilter(QObject* watched, QEvent* event)
{
    // Events arrive while the controls are still being made.
    const bool onTable = table && watched == table->viewport();
    const bool onChart = chart1 && footnote && (watched == chart1->viewport() || watched == footnote);
    // On the table the press still reaches the grid and the menu waits for the release; on the
    // chart and the footnote the press itself opens it.
    if ((onTable && event->type() == QEvent::MouseButtonRelease) ||
        (onChart && event->type() == QEvent::MouseButtonPress)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            emit ContextMenuRequested(mouse->globalPosition().toPoint());
            // True ends the event here, so the control does not handle the right click as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
