/*
 * Shows the exposure register in seven tabbed tables with a chart, and starts corrections, exports
 * and reports from them. Refresh asks the register's worker for the general figures; ShowFigures
 * queues the filling of the tables in short steps, and the last of these chooses an employee,
 * whose days and measurements are read by a query of their own. A reply is compared with what is
 * wanted when it arrives, so outdated ones are dropped. Each view has a RegisterTable in the
 * register's order, and shown rows are traced back to it by a number on their first cell.
 */
#include "gui/register/RegisterPage.h"
#include "core/app/SuggestedNames.h"

#include "core/app/Workspace.h"
#include "core/datafiles/OutputFile.h"
#include "gui/register/DailyExposureChart.h"
#include "gui/register/PointsTrend.h"
#include "gui/register/RegisterCorrectionDialog.h"
#include "gui/register/RegisterPageSettings.h"
#include "core/register/RegisterReport.h"
#include "gui/register/RegisterSession.h"
#include "gui/register/RegisterWorker.h"
#include "core/register/RegisterWorkbook.h"

#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QAction>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QElapsedTimer>
#include <algorithm>
#include <QVBoxLayout>
#include <set>

namespace {

// The cell's value as the register gave it (a number or a date; null when empty), which its column sorts by.
constexpr int SortValueRole = Qt::UserRole + 1;
// The row of the register's table a shown row came from, on its first cell: sorting moves the shown rows.
constexpr int TableRowRole = Qt::UserRole + 2;

// A cell that sorts by its value: numbers as numbers, dates as dates, texts alphabetically; empty cells first.
class RegisterCell : public QTableWidgetItem {
public:
    using QTableWidgetItem::QTableWidgetItem;
    // Text cells are given no sort value by FillTable, so two of them pass the tests below and are
    // compared by what they show. Numbers and dates are compared by value, which puts 9 before 10
    // where their texts would not.
    bool operator<(const QTableWidgetItem& other) const override
    {
        const QVariant a = data(SortValueRole), b = other.data(SortValueRole);
        // If just one of the two is empty, that one comes first. When both are empty the
        // comparison goes on to the texts.
        if (a.isNull() != b.isNull())
            return a.isNull();
        if (a.typeId() == QMetaType::QDate && b.typeId() == QMetaType::QDate)
            return a.toDate() < b.toDate();
        // A text such as 12 converts to a number as well, so the types are tested too and texts
        // keep their alphabetical order.
        bool aNumber = false, bNumber = false;
        const double x = a.toDouble(&aNumber), y = b.toDouble(&bNumber);
        if (aNumber && bNumber && a.typeId() != QMetaType::QString && b.typeId() != QMetaType::QString)
            return x < y;
        return QString::localeAwareCompare(text(), other.text()) < 0;
    }
};

// The row of the register's table shown at a view's row (-1 when none).
int TableRow(const QTableWidget* view, int shown)
{
    // The way from a shown row to the vectors behind the table. Code that looks up an employee, a
    // day or a measurement from a row of the view has to come through here, because after a sort
    // the two row numbers differ.
    const QTableWidgetItem* first = shown >= 0 ? view->item(shown, 0) : nullptr;
    return first ? first->data(TableRowRole).toInt() : -1;
}

// Makes the common part of the page's tables: read-only, whole rows selected, one at a time. The
// constructor widens the selection for the two tables whose measurements can be corrected in
// groups.
QTableWidget* MakeTable(const QString& name, const QString& accessible)
{
    auto* t = new QTableWidget;
    t->setObjectName(name);
    t->setAccessibleName(accessible);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->hide();
    // Columns as wide as the widest of the rows shown and the first few dozen (not of every row: measuring the
    // texts of a long table would hold the window up).
    t->verticalHeader()->setResizeContentsPrecision(50);
    t->setAlternatingRowColors(true);
    // A click on a heading sorts by that column, a second click the other way round. The header sorts on its
    // own signal rather than through setSortingEnabled, which would sort every refill by the first column.
    QHeaderView* header = t->horizontalHeader();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    // Column -1 stands for no sorting: the rows are in the register's own order.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    QObject::connect(header, &QHeaderView::sortIndicatorChanged, t, [t](int column, Qt::SortOrder order) {
        if (column >= 0)
            t->sortItems(column, order);
    });
    return t;
}

// Hides the rows whose name (the column headed `heading`) does not hold the text, in any case.
void FilterRows(QTableWidget* view, const QString& heading, const QString& text)
{
    // The comparison is with the heading as shown, after TwoLineHeading. The names used here,
    // Employee and Tool, are short enough to come through it unbroken; a longer one might not be
    // found, and then the first column is searched.
    int column = 0;
    for (int c = 0; c < view->columnCount(); ++c)
        if (view->horizontalHeaderItem(c) && view->horizontalHeaderItem(c)->text() == heading)
            column = c;
    const QString wanted = text.trimmed();
    for (int r = 0; r < view->rowCount(); ++r) {
        const QTableWidgetItem* name = view->item(r, column);
        // Rows are hidden, not taken out, so the row numbers stored in the cells stay right and
        // clearing the filter brings the rows back. While a filter is typed, a row without a name
        // cell is hidden too.
        view->setRowHidden(r, !wanted.isEmpty() && !(name && name->text().contains(wanted, Qt::CaseInsensitive)));
    }
}

// A "Filter" box above a table that keeps only the rows whose name holds what is typed; a refill keeps it applied.
QWidget* FilterRow(QTableWidget* view, const QString& heading, const QString& what)
{
    // Besides the box itself, this leaves two properties on the view: the heading to filter by and
    // the box. FillTable reads them to filter new rows, and Find uses the box to put the cursor
    // there. A view without these properties simply has no filter.
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QStringLiteral("F&ilter:"));
    auto* box = new QLineEdit;
    // Drops the three-letter prefix of the view's name: tblTools gives txtFilterTools.
    box->setObjectName(QStringLiteral("txtFilter") + view->objectName().mid(3));
    box->setPlaceholderText(QStringLiteral("Filter"));
    box->setClearButtonEnabled(true);
    box->setAccessibleName(QStringLiteral("Filter ") + what);
    box->setAccessibleDescription(QStringLiteral("Shows only the rows whose name holds the text typed"));
    box->setToolTip(QStringLiteral("Shows only the rows whose name holds the text typed (%1)")
                        .arg(QKeySequence(QKeySequence::Find).toString(QKeySequence::NativeText)));
    label->setBuddy(box);
    layout->addWidget(label);
    layout->addWidget(box, 1);
    view->setProperty("FilterHeading", heading);
    view->setProperty("FilterBox", QVariant::fromValue<QObject*>(box));
    QObject::connect(box, &QLineEdit::textChanged, view,
                     [view, heading](const QString& text) { FilterRows(view, heading, text); });
    return row;
}

QPushButton* MakeButton(const QString& text, const QString& name)
{
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    // The spoken name leaves out the shortcut mark and the dots: Re&name Employee... becomes
    // Rename Employee.
    b->setAccessibleName(QString(text).remove(QLatin1Char('&')).remove(QStringLiteral("...")));
    return b;
}

// A long heading over two lines, so that a column of small numbers is not as wide as its heading ("Days above
// VDV EAV"); the tables' own headings (CSV, reports) stay as they are.
QString TwoLineHeading(const QString& heading)
{
    // Breaks at the space nearest the middle. Days above VDV EAV has 18 characters and a middle of
    // 9, with spaces at 4, 10 and 14; the one at 10 is nearest and gives Days above over VDV EAV.
    // Headings of up to 12 characters, or without a space, stay on one line.
    if (heading.size() <= 12)
        return heading;
    const int middle = static_cast<int>(heading.size() / 2);
    int best = -1;
    // A later space has to be strictly nearer to win, so of two equally near the earlier one is
    // taken.
    for (int i = 0; i < heading.size(); ++i)
        if (heading[i] == QLatin1Char(' ') && (best < 0 || std::abs(i - middle) < std::abs(best - middle)))
            best = i;
    if (best < 0)
        return heading;
    return heading.left(best) + QLatin1Char('\n') + heading.mid(best + 1);
}

// The cells of the days above the action value in orange, above the limit value in red, as the register judged
// them: the A(8) and the points by the A(8), the VDV by the VDV.
void MarkDaysAbove(QTableWidget* view, const RegisterTable& table, const std::vector<RegisterDay>& days)
{
    // The days must be the vector the table was made from, in the same order, since a cell finds
    // its day by the table row number. The view has to be filled already: the marks are set on its
    // cells.
    const QColor action(255, 224, 178), limit(255, 190, 190);
    // The function passed in gives 0 for no mark, 1 for above the action value and 2 for above the
    // limit. The heading is looked up in the table's own headings, which have no line break in
    // them; a table without that column is left unmarked.
    const auto mark = [&](const QString& heading, auto above) {
        const auto column = table.Headings.indexOf(heading);
        if (column < 0)
            return;
        for (int shown = 0; shown < view->rowCount(); ++shown)
            if (QTableWidgetItem* item = view->item(shown, static_cast<int>(column))) {
                // The cells may stand in another order than the days, so the day is taken by the
                // stored row and not by the shown one.
                const int r = TableRow(view, shown);
                if (r < 0 || r >= static_cast<int>(days.size()))
                    continue;
                const int level = above(days[static_cast<std::size_t>(r)]);
                if (level == 0)
                    continue;
                item->setBackground(level == 2 ? limit : action);
                item->setToolTip(level == 2 ? QStringLiteral("Above the limit value")
                                            : QStringLiteral("Above the action value"));
            }
    };
    // The limit is tested first, because a day above it is to be shown in red even when it is
    // above the action value as well.
    const auto byA8 = [](const RegisterDay& d) { return d.AboveLimit ? 2 : d.AboveAction ? 1 : 0; };
    mark(QStringLiteral("A(8)"), byA8);
    mark(QStringLiteral("Points"), byA8);
    // The VDV is judged by itself, so on one day its cell can be marked while the A(8) beside it
    // is not, or the other way round.
    mark(QStringLiteral("VDV"), [](const RegisterDay& d) { return d.VdvAboveLimit ? 2 : d.VdvAboveAction ? 1 : 0; });
}

QString Days(qint64 n)
{
    return CountText(n, QStringLiteral("day"), QStringLiteral("days"));
}

QString Measurements(qint64 n)
{
    return CountText(n, QStringLiteral("measurement"), QStringLiteral("measurements"));
}

// Whether any employee has a day from first to last (both included).
bool AnyDayBetween(RegisterStore& store, const std::vector<EmployeeSummary>& employees, const RegisterCriteria& criteria,
                   const QDate& first, const QDate& last)
{
    // The last day in each summary settles most cases without a query. A last day before the
    // window rules the employee out, and one inside it answers the question. Just an employee
    // whose last day lies after the window needs the days read, since an earlier one may fall
    // inside.
    for (const auto& e : employees) {
        if (!e.LastDay.isValid() || e.LastDay < first)
            continue;
        if (e.LastDay <= last)
            return true;  // its last day is in the window
        // Days later than the window: only the employee's days tell whether one falls in it.
        if (const auto days = store.Days(e.Employee, e.Kind, criteria))
            for (const auto& d : *days)
                if (d.Day >= first && d.Day <= last)
                    return true;
    }
    return false;
}

bool SameCriteria(const RegisterCriteria& a, const RegisterCriteria& b)
{
    return a.Action == b.Action && a.Limit == b.Limit && a.VdvAction == b.VdvAction && a.VdvLimit == b.VdvLimit;
}

// The reply of a correction: how many measurements it changed.
struct CorrectionReply : RegisterReply {
    int Changed = 0;
};

// The reply of an export.
struct ExportReply : RegisterReply {
    // Filled when the export succeeded but there is still something to tell the user;
    // ExportWorkbook shows it in that case.
    QString Warning;
};

}  // namespace

// Everything the page shows but one employee's days and measurements, read in the register's thread.
struct RegisterPage::FiguresReply : RegisterReply {
    std::vector<EmployeeSummary> Employees;
    std::vector<ToolFigures> Tools;
    std::vector<SurveillanceLine> Surveillance;
    // The figures stand without these two: a failure to read them is said in Warning, and the rest is shown.
    std::optional<std::vector<HeldMeasurement>> Unassigned;
    // Read after the unassigned measurements, and just when those could be read, so that a warning
    // tells of the first failure.
    std::optional<std::vector<RegisterChange>> History;
    QString Warning;
    // Runs parallel to Employees, one entry for each line at the same index. An entry without a
    // value leaves that line's trend cell empty.
    std::vector<std::optional<std::vector<std::int64_t>>> RecentPoints;  // of each employee line
    bool AnyDayInWindow = false;
};

// One employee's days of one kind and their measurements.
struct RegisterPage::EmployeeReply : RegisterReply {
    // The same days serve the table, its colouring, the chart and the report, so their order must
    // not be changed between them.
    std::vector<RegisterDay> Days;
    std::vector<HeldMeasurement> Measurements;
};

// Two requests are the same when they would give the same figures. The version is part of it: once
// the session's version has moved on, a reading asked for earlier no longer answers the present
// question, even with the criteria and dates unchanged.
bool RegisterPage::Same(const FiguresAsked& a, const FiguresAsked& b)
{
    return SameCriteria(a.Criteria, b.Criteria) && a.MinDays == b.MinDays && a.AsOf == b.AsOf &&
           a.Version == b.Version;
}

// The choice to show removed measurements counts as well, since it changes which rows the reply
// holds.
bool RegisterPage::Same(const EmployeeAsked& a, const EmployeeAsked& b)
{
    return a.Name == b.Name && a.Kind == b.Kind && a.WithRemoved == b.WithRemoved &&
           SameCriteria(a.Criteria, b.Criteria) && a.Version == b.Version;
}

// Builds the controls and then connects them. The stored settings are put into the boxes before
// their signals are connected, so setting them neither stores them again nor starts a reading. The
// register is not read here: the first figures come with the first call of Refresh. UpdateButtons
// at the end needs the buttons of all the tab pages, so it has to stay behind them.
RegisterPage::RegisterPage(Workspace& workspace, RegisterSession& s, QWidget* parent)
    : QWidget(parent), ws(workspace), session(s)
{
    setObjectName(QStringLiteral("RegisterPage"));
    setAutoFillBackground(true);
    // The page scrolls when the window is smaller than its controls need (a small screen, a large scale).
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroller = new QScrollArea;
    scroller->setObjectName(QStringLiteral("scrRegister"));
    scroller->setAccessibleName(QStringLiteral("Exposure register"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("RegisterContent"));
    scroller->setWidget(content);
    outer->addWidget(scroller);
    auto* layout = new QVBoxLayout(content);

    auto* top = new QHBoxLayout;
    lblRegister = new QLabel;
    lblRegister->setObjectName(QStringLiteral("lblRegister"));
    lblRegister->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblRegister->setMinimumWidth(120);
    // A long address is shortened in its middle to the room the buttons leave it, whole in the tool tip.
    lblRegister->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The filter tells of the label's new widths, upon which the address is shortened afresh.
    lblRegister->installEventFilter(this);
    auto* change = MakeButton(QStringLiteral("Change &Database..."), QStringLiteral("cmdChangeDatabase"));
    auto* refresh = MakeButton(QStringLiteral("&Refresh"), QStringLiteral("cmdRefresh"));
    auto* whole = MakeButton(QStringLiteral("Export &Workbook..."), QStringLiteral("cmdExportRegister"));
    barBusy = new QProgressBar;
    barBusy->setObjectName(QStringLiteral("barRegisterBusy"));
    barBusy->setAccessibleName(QStringLiteral("Reading the register"));
    barBusy->setRange(0, 0);  // no steps to count: it runs to and fro
    barBusy->setTextVisible(false);
    barBusy->setMaximumWidth(120);
    barBusy->hide();
    lblBusy = new QLabel(QStringLiteral("Reading the register…"));
    lblBusy->setObjectName(QStringLiteral("lblRegisterBusy"));
    lblBusy->hide();
    top->addWidget(lblRegister, 1);
    top->addWidget(change);
    top->addWidget(refresh);
    top->addWidget(whole);
    layout->addLayout(top);

    // Over the tables while the register's server cannot be reached: the figures below are the last ones read.
    lblStale = new QLabel;
    lblStale->setObjectName(QStringLiteral("lblRegisterStale"));
    lblStale->setAccessibleName(QStringLiteral("The register cannot be reached"));
    lblStale->setWordWrap(true);
    lblStale->setStyleSheet(
        QStringLiteral("QLabel { background: #fff3cd; color: #5c4400; border: 1px solid #d9b54a; padding: 6px; }"));
    lblStale->hide();
    layout->addWidget(lblStale);
    // An interval of 0 lets the timer fire as soon as the event loop has dealt with what is
    // waiting, which is how the queued steps give way to drawing and input. It is started by Later
    // and stopped by RunSteps when the queue is empty.
    stepper = new QTimer(this);
    stepper->setInterval(0);
    connect(stepper, &QTimer::timeout, this, &RegisterPage::RunSteps);
    reconnect = new QTimer(this);
    reconnect->setObjectName(QStringLiteral("tmrRegisterReconnect"));
    reconnect->setInterval(ReconnectSeconds * 1000);
    connect(reconnect, &QTimer::timeout, this, [this] {
        // Tries again while the figures are out of date. A successful reading ends it, because
        // ShowFigures calls MarkStale(false), which stops the timer.
        if (stale && isVisible())
            Refresh();
    });

    // The option on its own line: beside the surveillance controls it did not fit a narrow window.
    chkAddDownloads = new QCheckBox(QStringLiteral("Add downloaded folders to the register when they are saved"));
    chkAddDownloads->setObjectName(QStringLiteral("chkAddDownloads"));
    chkAddDownloads->setAccessibleName(chkAddDownloads->text());
    chkAddDownloads->setChecked(StoredAddDownloadsToRegister(ws.App.AppName));
    layout->addWidget(chkAddDownloads);

    tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("tabRegister"));
    tabs->setAccessibleName(QStringLiteral("Register"));
    // Beside the tabs, where it takes no room from the register's address.
    auto* busy = new QWidget;
    auto* busyLayout = new QHBoxLayout(busy);
    busyLayout->setContentsMargins(0, 0, 4, 2);
    busyLayout->addWidget(lblBusy);
    busyLayout->addWidget(barBusy);
    tabs->setCornerWidget(busy, Qt::TopRightCorner);
    // The order matters: views and tables are indexed by the Tab values and also by the number of
    // the current tab. The addTab calls below have to keep the same order, or exports and reports
    // would take another tab's table.
    views = {MakeTable(QStringLiteral("tblEmployees"), QStringLiteral("Employees")),
             MakeTable(QStringLiteral("tblDays"), QStringLiteral("Days")),
             MakeTable(QStringLiteral("tblMeasurements"), QStringLiteral("Measurements")),
             MakeTable(QStringLiteral("tblTools"), QStringLiteral("Tools")),
             MakeTable(QStringLiteral("tblSurveillance"), QStringLiteral("Health surveillance")),
             MakeTable(QStringLiteral("tblUnassigned"), QStringLiteral("Unassigned measurements")),
             MakeTable(QStringLiteral("tblHistory"), QStringLiteral("History"))};
    // Several measurements can be corrected at once, so these two tables allow ranges and single
    // additions to the selection.
    for (const Tab t : {MeasurementsTab, UnassignedTab})
        views[t]->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tabs->addTab(MakeEmployeesPage(), QStringLiteral("Employees"));
    tabs->addTab(MakeDaysPage(), QStringLiteral("Days"));
    tabs->addTab(MakeMeasurementsPage(), QStringLiteral("Measurements"));
    auto* toolsPage = new QWidget;
    auto* toolsLayout = new QVBoxLayout(toolsPage);
    toolsLayout->setContentsMargins(0, 0, 0, 0);
    toolsLayout->addWidget(FilterRow(views[ToolsTab], QStringLiteral("Tool"), QStringLiteral("tools")));
    toolsLayout->addWidget(views[ToolsTab], 1);
    tabs->addTab(toolsPage, QStringLiteral("Tools"));
    tabs->addTab(MakeSurveillancePage(), QStringLiteral("Health Surveillance"));
    tabs->addTab(MakeUnassignedPage(), QStringLiteral("Unassigned"));
    tabs->addTab(views[HistoryTab], QStringLiteral("History"));
    layout->addWidget(tabs, 1);

    auto* bottom = new QHBoxLayout;
    auto* csv = MakeButton(QStringLiteral("Export Table as &CSV..."), QStringLiteral("cmdExportCsv"));
    auto* xlsx = MakeButton(QStringLiteral("Export Table as Wor&kbook..."), QStringLiteral("cmdExportXlsx"));
    auto* preview = MakeButton(QStringLiteral("Print Pre&view..."), QStringLiteral("cmdPrintPreview"));
    auto* pdf = MakeButton(QStringLiteral("Save as &PDF..."), QStringLiteral("cmdSavePdf"));
    bottom->addStretch(1);
    bottom->addWidget(preview);
    bottom->addWidget(pdf);
    bottom->addWidget(csv);
    bottom->addWidget(xlsx);
    layout->addLayout(bottom);

    // Exports and reports look up the current tab when the button is clicked, not now.
    connect(change, &QPushButton::clicked, this, &RegisterPage::ChangeDatabase);
    connect(refresh, &QPushButton::clicked, this, &RegisterPage::Refresh);
    connect(whole, &QPushButton::clicked, this, [this] { ExportWorkbook(true); });
    connect(csv, &QPushButton::clicked, this, &RegisterPage::ExportCsv);
    connect(xlsx, &QPushButton::clicked, this, [this] { ExportWorkbook(false); });
    connect(preview, &QPushButton::clicked, this,
            [this] { PreviewRegisterReport(ws, this, Report(static_cast<Tab>(tabs->currentIndex()))); });
    connect(pdf, &QPushButton::clicked, this,
            [this] { SaveRegisterReportPdf(ws, Report(static_cast<Tab>(tabs->currentIndex()))); });
    connect(chkAddDownloads, &QCheckBox::toggled, this,
            [this](bool on) { StoreAddDownloadsToRegister(ws.App.AppName, on); });
    connect(spnMinDays, &QSpinBox::valueChanged, this, [this](int days) {
        // The box's changes are stored at once, and the surveillance list depends on the number,
        // so it has to be read again. Quick changes do not pile up: Refresh keeps just the latest
        // request waiting.
        StoreSurveillanceDays(ws.App.AppName, days);
        spnMinDays->setSuffix(days == 1 ? QStringLiteral(" day") : QStringLiteral(" days"));
        Refresh();
    });
    connect(dteAsOf, &QDateEdit::dateChanged, this, [this](const QDate& day) {
        StoreSurveillanceAsOf(ws.App.AppName, day, ws.Now().Now().date());
        Refresh();
    });
    // The two tabs of one employee choose together.
    for (auto [who, kind] :
         {std::pair{cboEmployee, cboKind}, std::pair{cboMeasurementsEmployee, cboMeasurementsKind}}) {
        // A kind of 0 asks for no particular one, so a newly chosen employee starts with their
        // first kind. The boxes are filled with their signals blocked, which keeps the two tabs
        // from setting each other off in turn.
        connect(who, &QComboBox::currentIndexChanged, this, [this, who] { Choose(who->currentText(), 0); });
        connect(kind, &QComboBox::currentIndexChanged, this,
                [this, kind] { Choose(shownName, kind->currentData().toInt()); });
    }
    // Whether removed measurements are shown is part of the request, so the measurements are read
    // anew rather than filtered from those at hand.
    connect(chkShowRemoved, &QCheckBox::toggled, this, [this] { ShowEmployeeFigures(); });
    // Catches up on the column widths that FillTable put off for a table that was not in front.
    connect(tabs, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab >= 0 && tab < TabCount && views[tab]->property("ResizePending").toBool())
            ResizeColumns(views[tab]);
    });
    connect(views[EmployeesTab], &QTableWidget::cellDoubleClicked, this, [this](int shown, int) {
        const int row = TableRow(views[EmployeesTab], shown);
        if (row >= 0 && row < static_cast<int>(employees.size()))
            ShowEmployee(employees[static_cast<std::size_t>(row)].Employee,
                         employees[static_cast<std::size_t>(row)].Kind);
    });
    // The three tables whose selection decides which of the correction buttons are enabled.
    for (const Tab t : {EmployeesTab, MeasurementsTab, UnassignedTab})
        connect(views[t], &QTableWidget::itemSelectionChanged, this, &RegisterPage::UpdateButtons);
    UpdateButtons();
}

QWidget* RegisterPage::MakeEmployeesPage()
{
    // Lays out the employees' table with its filter and buttons. The buttons and the context menu
    // lead to the same functions, and these work on the current or selected row rather than on a
    // row passed to them.
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FilterRow(views[EmployeesTab], QStringLiteral("Employee"), QStringLiteral("employees")));
    layout->addWidget(views[EmployeesTab], 1);
    auto* row = new QHBoxLayout;
    auto* days = MakeButton(QStringLiteral("Show &Days"), QStringLiteral("cmdShowDays"));
    cmdRename = MakeButton(QStringLiteral("Re&name Employee..."), QStringLiteral("cmdRenameEmployee"));
    cmdMerge = MakeButton(QStringLiteral("&Merge Employees..."), QStringLiteral("cmdMergeEmployees"));
    row->addWidget(days);
    row->addWidget(cmdRename);
    row->addWidget(cmdMerge);
    row->addStretch(1);
    layout->addLayout(row);
    const auto showDays = [this] {
        const int row = TableRow(views[EmployeesTab], views[EmployeesTab]->currentRow());
        if (row >= 0 && row < static_cast<int>(employees.size()))
            ShowEmployee(employees[static_cast<std::size_t>(row)].Employee,
                         employees[static_cast<std::size_t>(row)].Kind);
    };
    connect(days, &QPushButton::clicked, this, showDays);
    connect(cmdRename, &QPushButton::clicked, this, &RegisterPage::RenameEmployee);
    connect(cmdMerge, &QPushButton::clicked, this, &RegisterPage::MergeEmployees);

    QTableWidget* view = views[EmployeesTab];
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, [this, view, showDays](const QPoint& at) {
        const int row = view->rowAt(at.y());
        if (row < 0)
            return;
        // The row under the pointer is selected first, because the menu's functions act on the
        // selection; without this they would take whichever employee was selected before.
        view->selectRow(row);
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("mnuRegisterEmployee"));
        menu.addAction(QStringLiteral("Show &Days"), this, showDays);
        menu.addAction(QStringLiteral("Re&name Employee..."), this, &RegisterPage::RenameEmployee);
        menu.addAction(QStringLiteral("&Merge Into Another Employee..."), this, &RegisterPage::MergeEmployees);
        // The position comes in the coordinates of the table's viewport, so that is what
        // translates it to the screen.
        menu.exec(view->viewport()->mapToGlobal(at));
    });
    return page;
}

// Makes the pair of boxes that the Days and the Measurements tab both have. The two pointers are
// set through references to the page's members, and the suffix keeps the object names of the two
// pairs apart.
QWidget* RegisterPage::MakeChooser(QComboBox*& employee, QComboBox*& kind, const QString& suffix)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    employee = new QComboBox;
    employee->setObjectName(QStringLiteral("cboEmployee") + suffix);
    employee->setAccessibleName(QStringLiteral("Employee"));
    employee->setMinimumContentsLength(20);
    kind = new QComboBox;
    kind->setObjectName(QStringLiteral("cboKind") + suffix);
    kind->setAccessibleName(QStringLiteral("Kind of exposure"));
    kind->setMinimumContentsLength(18);
    auto* who = new QLabel(QStringLiteral("&Employee:"));
    who->setBuddy(employee);
    auto* what = new QLabel(QStringLiteral("&Kind:"));
    what->setBuddy(kind);
    layout->addWidget(who);
    layout->addWidget(employee, 1);
    layout->addWidget(what);
    layout->addWidget(kind);
    return row;
}

QWidget* RegisterPage::MakeDaysPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(MakeChooser(cboEmployee, cboKind, QString()));
    lblDaysSummary = new QLabel;
    lblDaysSummary->setObjectName(QStringLiteral("lblDaysSummary"));
    lblDaysSummary->setWordWrap(true);
    layout->addWidget(lblDaysSummary);
    auto* split = new QSplitter(Qt::Vertical);
    // The table and the chart share the height by a splitter, so the user can give either more
    // room.
    split->addWidget(views[DaysTab]);
    chart = new QChartView;
    chart->setObjectName(QStringLiteral("chtDailyExposure"));
    chart->setAccessibleName(QStringLiteral("Daily A(8) chart"));
    // The drawing inside takes no focus of its own: a screen reader finds one named chart, not an unnamed part.
    chart->viewport()->setFocusPolicy(Qt::NoFocus);
    chart->setRenderHint(QPainter::Antialiasing);
    chart->setMinimumHeight(160);
    split->addWidget(chart);
    layout->addWidget(split, 1);
    return page;
}

QWidget* RegisterPage::MakeMeasurementsPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(MakeChooser(cboMeasurementsEmployee, cboMeasurementsKind, QStringLiteral("Measurements")));
    layout->addWidget(views[MeasurementsTab], 1);
    auto* row = new QHBoxLayout;
    cmdReassign = MakeButton(QStringLiteral("Re&assign..."), QStringLiteral("cmdReassign"));
    cmdReassign->setToolTip(QStringLiteral("Puts the selected measurements under another employee"));
    cmdRemove = MakeButton(QStringLiteral("Remo&ve..."), QStringLiteral("cmdRemove"));
    cmdRemove->setToolTip(QStringLiteral("Leaves the selected measurements out of the figures, with a reason"));
    chkShowRemoved = new QCheckBox(QStringLiteral("Show removed and reassigned measurements"));
    chkShowRemoved->setObjectName(QStringLiteral("chkShowRemoved"));
    chkShowRemoved->setAccessibleName(chkShowRemoved->text());
    row->addWidget(cmdReassign);
    row->addWidget(cmdRemove);
    row->addStretch(1);
    row->addWidget(chkShowRemoved);
    layout->addLayout(row);
    // The same two functions serve the Unassigned tab; the tab passed in tells them which table to
    // take the selection from.
    connect(cmdReassign, &QPushButton::clicked, this, [this] { ReassignSelected(MeasurementsTab); });
    connect(cmdRemove, &QPushButton::clicked, this, [this] { RemoveSelected(MeasurementsTab); });
    return page;
}

QWidget* RegisterPage::MakeSurveillancePage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* row = new QHBoxLayout;
    auto* from = new QLabel(QStringLiteral("Health surveillance &from"));
    spnMinDays = new QSpinBox;
    spnMinDays->setObjectName(QStringLiteral("spnMinDays"));
    spnMinDays->setAccessibleName(QStringLiteral("Days above the action value for health surveillance"));
    spnMinDays->setRange(1, 366);
    // The stored number is set after the range, since a box starts with a range of its own and
    // would cut a larger number to it. The suffix is set here as well, because the handler that
    // keeps it up to date is connected later.
    spnMinDays->setValue(StoredSurveillanceDays(ws.App.AppName));
    spnMinDays->setSuffix(spnMinDays->value() == 1 ? QStringLiteral(" day") : QStringLiteral(" days"));
    from->setBuddy(spnMinDays);
    auto* upTo = new QLabel(QStringLiteral("above the action value in the twelve months &up to"));
    dteAsOf = new QDateEdit;
    dteAsOf->setObjectName(QStringLiteral("dteSurveillanceAsOf"));
    dteAsOf->setAccessibleName(QStringLiteral("Health surveillance as of"));
    dteAsOf->setCalendarPopup(true);
    dteAsOf->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dteAsOf->setMinimumWidth(dteAsOf->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) + 48);
    dteAsOf->setDate(StoredSurveillanceAsOf(ws.App.AppName, ws.Now().Now().date()));
    upTo->setBuddy(dteAsOf);
    // In a narrow window the words wrap rather than the boxes shrinking or the texts being cut.
    upTo->setWordWrap(true);
    // Caps the label at the width of its text on one line, so that in a wide window it does not
    // push the date away from the words it belongs to.
    upTo->setMaximumWidth(upTo->fontMetrics().horizontalAdvance(upTo->text()) + 8);
    spnMinDays->setMinimumWidth(spnMinDays->sizeHint().width());
    row->addWidget(from);
    row->addWidget(spnMinDays);
    row->addWidget(upTo, 10);
    row->addWidget(dteAsOf);
    row->addStretch(1);
    layout->addLayout(row);
    lblSurveillance = new QLabel;
    lblSurveillance->setObjectName(QStringLiteral("lblSurveillance"));
    lblSurveillance->setWordWrap(true);
    layout->addWidget(lblSurveillance);
    layout->addWidget(views[SurveillanceTab], 1);
    return page;
}

QWidget* RegisterPage::MakeUnassignedPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    lblUnassigned = new QLabel;
    lblUnassigned->setObjectName(QStringLiteral("lblUnassigned"));
    lblUnassigned->setWordWrap(true);
    layout->addWidget(lblUnassigned);
    layout->addWidget(views[UnassignedTab], 1);
    auto* row = new QHBoxLayout;
    cmdAssign = MakeButton(QStringLiteral("A&ssign to Employee..."), QStringLiteral("cmdAssign"));
    cmdRemoveUnassigned = MakeButton(QStringLiteral("Remo&ve..."), QStringLiteral("cmdRemoveUnassigned"));
    row->addWidget(cmdAssign);
    row->addWidget(cmdRemoveUnassigned);
    row->addStretch(1);
    layout->addLayout(row);
    connect(cmdAssign, &QPushButton::clicked, this, [this] { ReassignSelected(UnassignedTab); });
    connect(cmdRemoveUnassigned, &QPushButton::clicked, this, [this] { RemoveSelected(UnassignedTab); });
    return page;
}

// Words the line over the surveillance list. With employees listed it gives their number; with
// none it tells three cases apart: a register without days, no day within the twelve months, and
// days there but not enough of them above the action value. The date is the one the list was read
// for, which may differ from the date box while a new reading is under way.
QString RegisterPage::SurveillanceText(std::size_t listed) const
{
    const QString asOf = surveillanceAsOf.toString(Qt::ISODate);
    const QString days = Days(spnMinDays->value());
    if (listed > 0)
        return QStringLiteral("%1 with %2 or more above the action value in the twelve months up to %3.")
            .arg(CountText(static_cast<qint64>(listed), QStringLiteral("employee"), QStringLiteral("employees")), days,
                 asOf);
    QDate latest;
    // The newest day over all employees and kinds, passing over lines without a valid last day. It
    // stays invalid when there is none.
    for (const auto& e : employees)
        if (e.LastDay.isValid() && (!latest.isValid() || e.LastDay > latest))
            latest = e.LastDay;
    if (!latest.isValid())
        return QStringLiteral("The list is empty: the register holds no days yet.");
    // The twelve months up to the date: from the day after the same date a year before to the date itself.
    const QDate first = surveillanceAsOf.addYears(-1).addDays(1);
    // For a list up to 30 June the window starts on 1 July of the year before, so the date itself
    // counts and its counterpart a year earlier does not. StartFigures works out the same window
    // for this flag.
    if (!anyDayInWindow)
        return QStringLiteral(
                   "The list is empty: no day in the register falls in the twelve months from %1 to %2. "
                   "The latest day in the register is %3.")
            .arg(first.toString(Qt::ISODate), asOf, latest.toString(Qt::ISODate));
    return QStringLiteral("No employee has %1 or more above the action value in the twelve months up to %2.")
        .arg(days, asOf);
}

// Replaces the whole content of a view by a table. The cells are new, so marks, cell widgets, the
// selection and extra columns are gone afterwards: callers add colours and the trend column after
// this call, not before it.
void RegisterPage::FillTable(QTableWidget* view, const RegisterTable& table)
{
    // A refill shows the register's own order until a heading is clicked again.
    {
        // The signal is blocked so that resetting the arrow is not taken for a click on a heading.
        const QSignalBlocker quiet(view->horizontalHeader());
        view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    }
    // Not drawn while it is filled, and the old rows gone at once rather than cell by cell.
    view->setUpdatesEnabled(false);
    view->setRowCount(0);
    view->clear();
    view->setColumnCount(static_cast<int>(table.Headings.size()));
    QStringList headings;
    for (const QString& h : table.Headings)
        headings << TwoLineHeading(h);
    // Just the shown headings are broken over two lines; the table keeps its own for lookups,
    // exports and reports.
    view->setHorizontalHeaderLabels(headings);
    view->setRowCount(static_cast<int>(table.Rows.size()));
    for (std::size_t r = 0; r < table.Rows.size(); ++r)
        for (std::size_t c = 0; c < table.Columns.size(); ++c) {
            auto* item = new RegisterCell(table.CellText(r, c));
            // A row may hold fewer values than there are columns; what is missing counts as empty.
            const QVariant& value = c < table.Rows[r].size() ? table.Rows[r][c] : QVariant();
            // The value is stored by the column's type, so that dates sort as dates and the rest
            // as numbers. Empty cells get none and so sort first, and text columns get none and so
            // sort by their text.
            if (table.Columns[c] != RegisterTable::Column::Text && !value.isNull())
                item->setData(SortValueRole, table.Columns[c] == RegisterTable::Column::Date
                                                 ? QVariant(value.toDate())
                                                 : QVariant(value.toDouble()));
            // The number travels with the cell when the rows are sorted, and TableRow reads it
            // back from the first column.
            if (c == 0)
                item->setData(TableRowRole, static_cast<int>(r));
            if (table.Columns[c] != RegisterTable::Column::Text)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The view takes over the cell and deletes it when the rows are removed.
            view->setItem(static_cast<int>(r), static_cast<int>(c), item);
        }
    // Measuring every cell's text takes a while: a table not in front is measured when its tab is chosen.
    if (view->isVisible())
        ResizeColumns(view);
    else
        view->setProperty("ResizePending", true);
    view->setUpdatesEnabled(true);
    // The new rows all start out visible, so a filter still standing in the box has to be applied
    // to them again.
    if (auto* box = qobject_cast<QLineEdit*>(view->property("FilterBox").value<QObject*>()))
        FilterRows(view, view->property("FilterHeading").toString(), box->text());
}

// Fits the columns to their texts and clears the mark for a pending fit, so that a tab is not
// measured again each time it is chosen. The trend column is told by the view having more columns
// than the employees' table has headings.
void RegisterPage::ResizeColumns(QTableWidget* view)
{
    view->setProperty("ResizePending", false);
    view->resizeColumnsToContents();
    // The employees' trends are pictures: their column keeps room for ten bars.
    if (view == views[EmployeesTab] && view->columnCount() > static_cast<int>(tables[EmployeesTab].Headings.size())) {
        const int trendColumn = view->columnCount() - 1;
        // Contents hold no text to measure here, so the width comes from the heading, with 130 as
        // the least: a heading that needs 110 gives 130, one that needs 140 gives 148.
        view->setColumnWidth(trendColumn, std::max(130, view->horizontalHeader()->sectionSizeHint(trendColumn) + 8));
    }
}

QString RegisterPage::ShownAddress() const
{
    return ShownRegisterAddress(session.AddressText());
}

QString RegisterPage::ShownEmployee() const
{
    return shownName;
}

int RegisterPage::ShownKind() const
{
    return shownKind;
}

// Gathers what a printed report of one tab needs. It works from the stored table, so a report has
// the rows in the register's order and includes those a filter hides, whatever the view shows at
// the moment. Some tabs have a report of their own; the others use the plain one prepared first.
RegisterReport RegisterPage::Report(Tab tab) const
{
    const RegisterTable& table = tables[tab];
    const RegisterCriteria criteria = session.Criteria();
    RegisterReport plain;
    plain.Table = table;
    plain.Notes = {QStringLiteral("Register: ") + ShownAddress()};
    switch (tab) {
        case EmployeesTab:
            return EmployeesReport(table, ShownAddress(), criteria);
        case DaysTab:
            // With no employee chosen the kind is 0, and the report is given 1 in its place, so it
            // has a kind to work with.
            return DaysReport(table, shownName, shownKind == 0 ? 1 : shownKind, shownDays, ShownAddress(), criteria);
        case MeasurementsTab:
            plain.Heading =
                shownName + QStringLiteral(": ") + KindName(shownKind).toLower() + QStringLiteral(" measurements");
            return plain;
        case ToolsTab:
            return ToolsReport(table, ShownAddress());
        case SurveillanceTab:
            return SurveillanceReport(table, ShownAddress(), spnMinDays->value(), surveillanceAsOf);
        case UnassignedTab:
            plain.Heading = QStringLiteral("Unassigned measurements");
            plain.Notes << QStringLiteral("Measurements under a meter's placeholder name, not counted as anyone's");
            return plain;
        // The history leaves the switch and gets its heading below it. TabCount is a number of
        // tabs and not a tab; it is listed so that the switch covers it.
        case HistoryTab:
        case TabCount:
            break;
    }
    plain.Heading = QStringLiteral("History of the register's corrections");
    return plain;
}

// Cuts the address in its middle, so both its beginning and its end stay readable, while the tool
// tip and the spoken name have it whole. The room is at least 1, since the label can be asked
// before it has a width.
void RegisterPage::ShowRegisterText()
{
    const int room = lblRegister->contentsRect().width();
    lblRegister->setText(lblRegister->fontMetrics().elidedText(registerText, Qt::ElideMiddle, std::max(room, 1)));
    lblRegister->setToolTip(registerText);
    lblRegister->setAccessibleName(registerText);
}

// Goes to the filter box of the tools when that tab is in front, else to that of the employees:
// these are the two tabs with a filter. The text is selected, so typing replaces the last search.
void RegisterPage::Find()
{
    if (tabs->currentIndex() != ToolsTab)
        tabs->setCurrentIndex(EmployeesTab);
    if (auto* box = qobject_cast<QLineEdit*>(
            views[static_cast<std::size_t>(tabs->currentIndex())]->property("FilterBox").value<QObject*>())) {
        box->setFocus(Qt::ShortcutFocusReason);
        box->selectAll();
    }
}

bool RegisterPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lblRegister && event->type() == QEvent::Resize)
        ShowRegisterText();
    // The event is passed on, so the label still handles its resize itself.
    return QWidget::eventFilter(watched, event);
}

// Asks for the general figures anew with the criteria, days and date as they stand now. It returns
// before they are read; the tables change when the reply comes. The address line is brought up to
// date first, so it is right even when no worker can be had.
void RegisterPage::Refresh()
{
    RegisterWorker* worker = session.Worker();
    registerText = QStringLiteral("Register: ") + ShownAddress();
    ShowRegisterText();
    if (!worker)
        return;
    const FiguresAsked asked{session.Criteria(), spnMinDays->value(), dteAsOf->date(), session.Version()};
    // One reading runs at a time and at most one waits. If the days box goes from 5 to 6 to 7
    // while the figures for 5 are being read, 7 replaces 6 as the next and 6 is not read. Back at
    // 5, the waiting request is dropped and the running reply is used.
    if (figuresRunning) {
        // The figures on their way are the ones asked for: not asked twice. Else these are read next, and the
        // running query's figures are not shown.
        if (Same(*figuresRunning, asked))
            figuresNext.reset();
        else
            figuresNext = asked;
        return;
    }
    StartFigures(asked);
}

// Counts queued steps too, so the bar keeps running after the reply has come, until the tables are
// filled.
bool RegisterPage::Busy() const
{
    return figuresRunning || employeeRunning || !steps.empty();
}

void RegisterPage::ShowBusy()
{
    barBusy->setVisible(Busy());
    lblBusy->setVisible(Busy());
}

// Runs one reading of the general figures. The first function works in the register's thread and
// so captures just the request, not the page; the second gets its reply and may touch the widgets.
// Callers make sure that no other such reading is running.
void RegisterPage::StartFigures(const FiguresAsked& asked)
{
    RegisterWorker* worker = session.Worker();
    if (!worker)
        return;
    figuresRunning = asked;
    ShowBusy();
    worker->Run<FiguresReply>(
        this,
        [asked](RegisterStore* store, const RegisterWorker::Progress&) {
            // Each query is made if the one before it succeeded. LastError then still tells of the
            // query that failed and has not been overtaken by a later one.
            FiguresReply r;
            const auto list = store->Employees(asked.Criteria);
            const auto tools = list ? store->Tools() : std::nullopt;
            const auto surveillance = tools ? store->Surveillance(asked.Criteria, asked.MinDays, asked.AsOf)
                                            : std::nullopt;
            if (!list || !tools || !surveillance) {
                r.Error = store->LastError();
                return r;
            }
            // A failure from here on does not spoil the figures already read: it becomes a
            // warning, and Ok is still set.
            r.Unassigned = store->Unassigned();
            r.History = r.Unassigned ? store->History() : std::nullopt;
            if (!r.Unassigned || !r.History)
                r.Warning = store->LastError();
            r.Employees = *list;
            r.Tools = *tools;
            r.Surveillance = *surveillance;
            // One query for each line, made here in the register's thread so that a long list does
            // not hold the window up. The order has to follow Employees, since the trends are
            // matched to the lines by index.
            for (const auto& e : r.Employees)
                r.RecentPoints.push_back(store->RecentPoints(e.Employee, e.Kind, 10, asked.Criteria));
            // The twelve months up to the date: from the day after the same date a year before to the date itself.
            r.AnyDayInWindow =
                AnyDayBetween(*store, r.Employees, asked.Criteria, asked.AsOf.addYears(-1).addDays(1), asked.AsOf);
            r.Ok = true;
            return r;
        },
        [this, asked](FiguresReply r) {
            // Cleared first: the page then counts as free, whether the next reading starts or this
            // one is shown.
            figuresRunning.reset();
            // A newer request makes this reply outdated, so it is dropped without a look, and so
            // is an error in it. The request is copied out before it is cleared, because
            // StartFigures needs it afterwards.
            if (figuresNext) {
                const FiguresAsked next = *figuresNext;
                figuresNext.reset();
                StartFigures(next);
                return;
            }
            ShowBusy();
            if (!r.Ok) {
                Failed(r);
                return;
            }
            ShowFigures(asked, r);
        },
        RegisterJob{true});
}

// Deals with a reading that failed: a password asked for leads to the question and a new reading,
// a lost connection to the bar over the tables, and anything else to a message. A lost connection
// gets no message box, as the repeated attempts would bring one up each time.
void RegisterPage::Failed(const RegisterReply& reply, bool critical)
{
    if (reply.NeedsPassword) {
        // The general figures and an employee's figures are read separately, so a second reply can
        // ask for the password while the first question is open. It is let go without a second
        // question, because a password given leads to a full Refresh.
        if (askingPassword)
            return;
        askingPassword = true;
        const bool given = session.AskPassword(this, PasswordQuestion(reply.Error));
        askingPassword = false;
        if (given)
            Refresh();
        else
            ws.Prompt().ShowMessage(
                QStringLiteral("The register %1 asks for a password: without it its figures cannot be shown.")
                    .arg(ShownAddress()),
                ws.App.AppTitle, Prompter::Icon::Warning);
        return;
    }
    if (reply.Disconnected) {
        MarkStale(true);
        return;
    }
    ws.Prompt().ShowMessage(reply.Error, ws.App.AppTitle, critical ? Prompter::Icon::Critical : Prompter::Icon::Warning);
}

// Switches the page between up to date and last known. Setting it again while it is on renews the
// text and leaves the timer running anew; turning it off takes away the bar and the grey and stops
// the attempts.
void RegisterPage::MarkStale(bool on)
{
    stale = on;
    if (on)
        lblStale->setText(
            figuresAt.isValid()
                ? QStringLiteral("The register's server cannot be reached; the figures shown are from %1. "
                                 "Reconnecting every %2 seconds…")
                      .arg(figuresAt.toString(QStringLiteral("HH:mm")))
                      .arg(ReconnectSeconds)
                : QStringLiteral("The register's server cannot be reached. Reconnecting every %1 seconds…")
                      .arg(ReconnectSeconds));
    lblStale->setVisible(on);
    // Greyed: still there to read, but plainly not the register as it is now.
    for (QTableWidget* view : views) {
        view->setProperty("Stale", on);
        view->setStyleSheet(on ? QStringLiteral("QTableWidget { color: #8c8c8c; }") : QString());
    }
    // Out of sight the timer is not started; showEvent does that when the page comes back.
    if (on && isVisible())
        reconnect->start();
    else if (!on)
        reconnect->stop();
}

void RegisterPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Makes up for a connection lost, or a timer stopped, while the page was hidden.
    if (stale && !reconnect->isActive())
        reconnect->start();
}

void RegisterPage::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // The stale mark stays as it is, so showEvent knows to resume the attempts.
    reconnect->stop();
}

// Queues a piece of work on the widgets. The kind says which set of figures it belongs to, so
// Forget can drop one set and leave the other. The steps run in the order they are queued, and
// those of the general figures depend on that.
void RegisterPage::Later(int kind, std::function<void()> step)
{
    steps.push_back({kind, std::move(step)});
    if (!stepper->isActive())
        stepper->start();
}

void RegisterPage::Forget(int kind)
{
    // Drops the steps of this kind that have not run yet, so that older figures are not shown
    // after newer ones. What has already been filled in stays until new steps replace it.
    steps.erase(std::remove_if(steps.begin(), steps.end(), [kind](const Step& s) { return s.Kind == kind; }),
                steps.end());
}

void RegisterPage::RunSteps()
{
    // A few steps a turn, so that the window draws and answers between them.
    QElapsedTimer turn;
    turn.start();
    // The time is looked at between steps, not within one: a step that takes 40 ms runs to its end
    // and the turn stops after it. With steps of 4 ms about four of them fit in a turn.
    while (!steps.empty() && turn.elapsed() < 15) {
        // The step is taken out of the queue before it runs, because it may queue or forget steps
        // itself. The last step of the general figures does so, by way of Choose.
        const std::function<void()> step = std::move(steps.front().Run);
        steps.pop_front();
        step();
    }
    // The timer would otherwise go on firing with nothing to do. The bar is looked at again too,
    // since the queue was part of what kept it showing.
    if (steps.empty()) {
        stepper->stop();
        ShowBusy();
    }
}

// Takes over a successful reply, which is emptied by it. The time and the end of the stale state
// are set at once; the tables follow in steps, so for a moment new and old tables can stand side
// by side.
void RegisterPage::ShowFigures(const FiguresAsked& asked, FiguresReply& reply)
{
    if (!reply.Warning.isEmpty())
        ws.Prompt().ShowMessage(reply.Warning, ws.App.AppTitle, Prompter::Icon::Warning);
    figuresAt = ws.Now().Now();
    MarkStale(false);
    // Shown a table at a time, the employees first, each step with the figures it shows: filling every table and
    // drawing a trend for each of a thousand employees at once would hold the window up.
    Forget(FiguresStep);
    // The steps run after this function has returned, so the reply moves to shared storage that
    // lives until the last of them has been run or forgotten.
    const auto r = std::make_shared<FiguresReply>(std::move(reply));
    Later(FiguresStep, [this, r] {
        // Moved out of the reply, so the later steps have to use the page's own list of employees
        // and not the one in the reply.
        employees = std::move(r->Employees);
        tables[EmployeesTab] = EmployeesTable(employees, true);
        FillTable(views[EmployeesTab], tables[EmployeesTab]);
        // A small trend of each employee's last days' points, coloured by the kind's own action and limit values.
        QTableWidget* view = views[EmployeesTab];
        // FillTable has set the column count to that of the table, so the trend column is added
        // behind it anew each time. It is not part of the stored table and so does not appear in
        // exports and reports.
        const int trendColumn = view->columnCount();
        view->setColumnCount(trendColumn + 1);
        view->setHorizontalHeaderItem(trendColumn, new QTableWidgetItem(QStringLiteral("Last 10 days' points")));
        view->setColumnWidth(trendColumn, std::max(130, view->horizontalHeader()->sectionSizeHint(trendColumn) + 8));
    });
    constexpr std::size_t TrendsAStep = 100;
    // For 250 employees this makes three steps, starting at 0, 100 and 200, and the last covers
    // 200 to 249. Each step holds on to the reply for its share of the points.
    for (std::size_t first = 0; first < r->RecentPoints.size(); first += TrendsAStep)
        Later(FiguresStep, [this, r, first, criteria = asked.Criteria] {
            QTableWidget* view = views[EmployeesTab];
            const int trendColumn = view->columnCount() - 1;
            for (std::size_t i = first; i < std::min(first + TrendsAStep, employees.size()); ++i) {
                const EmployeeSummary& e = employees[i];
                // A line whose points could not be read is passed over. The view takes over the
                // widget and deletes it when the rows are removed.
                if (const auto& points = r->RecentPoints[i])
                    view->setCellWidget(static_cast<int>(i), trendColumn,
                                        new PointsTrend(*points, PointsTrend::LimitPoints(criteria.Action[e.Kind],
                                                                                         criteria.Limit[e.Kind])));
            }
        });
    Later(FiguresStep, [this, r] {
        tables[ToolsTab] = ToolsTable(r->Tools);
        FillTable(views[ToolsTab], tables[ToolsTab]);
    });
    Later(FiguresStep, [this, r, asOf = asked.AsOf] {
        // Kept with the list, so that the text over it and the report name the date it was read
        // for, even after the date box has moved on.
        surveillanceAsOf = asOf;
        anyDayInWindow = r->AnyDayInWindow;
        tables[SurveillanceTab] = SurveillanceTable(r->Surveillance, true);
        FillTable(views[SurveillanceTab], tables[SurveillanceTab]);
        lblSurveillance->setText(SurveillanceText(r->Surveillance.size()));
    });
    Later(FiguresStep, [this, r] {
        // Kept apart from the table, because SelectedIds needs the measurements themselves. If
        // they could not be read the table is emptied; the warning was shown at the start.
        unassigned = r->Unassigned ? std::move(*r->Unassigned) : std::vector<HeldMeasurement>{};
        tables[UnassignedTab] = UnassignedTable(unassigned);
        FillTable(views[UnassignedTab], tables[UnassignedTab]);
        lblUnassigned->setText(
            unassigned.empty()
                ? QStringLiteral("No measurement is held under a meter's placeholder name (Employee, Tool, Location).")
                : QStringLiteral("%1 under a meter's placeholder name, not counted as anyone's: select them and "
                                 "assign them to the employee who was measured.")
                      .arg(Measurements(static_cast<qint64>(unassigned.size()))));
    });
    Later(FiguresStep, [this, r] {
        tables[HistoryTab] = HistoryTable(r->History ? *r->History : std::vector<RegisterChange>{});
        FillTable(views[HistoryTab], tables[HistoryTab]);
    });
    Later(FiguresStep, [this] {
        // An employee with two kinds has two lines but is one person, so the name is taken once,
        // in the order of the lines.
        people.clear();
        for (const auto& e : employees)
            if (!people.contains(e.Employee))
                people << e.Employee;
        // Has to come after the step that sets the employees. The employee shown stays if the
        // register still has them, else the first one is taken. Choosing also starts the reading
        // of their days and measurements, so a refresh brings those up to date as well.
        Choose(people.contains(shownName) ? shownName : people.value(0), shownKind);
        UpdateButtons();
    });
}

// Opens the Days tab for one line of the employees' table. A name and kind without a line are
// ignored, so the tab does not change to an empty page.
void RegisterPage::ShowEmployee(const QString& name, int kind)
{
    if (!Summary(name, kind))
        return;
    Choose(name, kind);
    tabs->setCurrentIndex(DaysTab);
}

// The pointer leads into the page's list and holds until the next reading replaces that list, so
// it is looked up afresh and not kept.
const EmployeeSummary* RegisterPage::Summary(const QString& name, int kind) const
{
    for (const auto& e : employees)
        if (e.Employee == name && e.Kind == kind)
            return &e;
    return nullptr;
}

// Brings one pair of boxes into line with the employee and kind shown. The signals of both are
// blocked, as a change made here would otherwise call Choose again, which calls this function.
void RegisterPage::FillChooser(QComboBox* employee, QComboBox* kind, const QString& name, int kindShown)
{
    const QSignalBlocker blockEmployee(employee);
    const QSignalBlocker blockKind(kind);
    // The names are put in anew just when they differ from the list; with the same names the box
    // is left as it is and merely its choice is set.
    if (employee->count() != people.size() || [&] {
            for (int i = 0; i < employee->count(); ++i)
                if (employee->itemText(i) != people[i])
                    return true;
            return false;
        }()) {
        employee->clear();
        employee->addItems(people);
    }
    // A name that is not in the list gives -1, which leaves the box without a choice.
    employee->setCurrentIndex(employee->findText(name));
    kind->clear();
    // Lists the kinds this employee has days of, with the kind's number stored behind the text;
    // the handler of the box reads that number, not the text.
    for (const auto& e : employees)
        if (e.Employee == name)
            kind->addItem(QStringLiteral("%1 (%2)").arg(KindName(e.Kind), Days(e.Days)), e.Kind);
    kind->setCurrentIndex(kind->findData(kindShown));
}

void RegisterPage::Choose(const QString& name, int kind)
{
    // The kind shown stays when the employee has it; else their first.
    int chosen = 0;
    // The first line of the employee is taken for the time being and gives way to a line with the
    // kind asked for. With lines of kinds 1 and 2, asking for 2 ends at 2 and asking for 0 stays
    // at 1. If there is no line at all, chosen stays 0.
    for (const auto& e : employees)
        if (e.Employee == name && (chosen == 0 || e.Kind == kind))
            chosen = e.Kind;
    // The name is cleared with the kind, so the two are either both set or both empty, and code
    // that finds no kind finds no name.
    shownName = chosen == 0 ? QString() : name;
    shownKind = chosen;
    FillChooser(cboEmployee, cboKind, shownName, shownKind);
    FillChooser(cboMeasurementsEmployee, cboMeasurementsKind, shownName, shownKind);
    ShowEmployeeFigures();
}

QString RegisterPage::DaysSummaryText(const EmployeeSummary& e) const
{
    QString text = QStringLiteral("%1: %2 measured, %3 above the action value, %4 above the limit value")
                       .arg(KindName(e.Kind), Days(e.Days))
                       .arg(e.DaysAboveAction)
                       .arg(e.DaysAboveLimit);
    // The VDV counts are given for kind 2 alone; the other lines end after the A(8) counts.
    if (e.Kind == 2)
        text += QStringLiteral("; by the VDV %1 above the action value, %2 above the limit value")
                    .arg(e.DaysAboveVdvAction)
                    .arg(e.DaysAboveVdvLimit);
    return text + QStringLiteral(". Hours of use: %1.").arg(e.Hours, 0, 'f', 1);
}

// Takes down what the page wants to show at this moment. It is called once when asking and once
// when the reply comes, and the comparison of the two decides whether the reply is still of use.
RegisterPage::EmployeeAsked RegisterPage::EmployeeWanted() const
{
    return EmployeeAsked{shownName, shownKind, chkShowRemoved->isChecked(), session.Criteria(), session.Version()};
}

void RegisterPage::ShowEmployeeFigures()
{
    // With nobody to show, the tab is emptied at once and without a query. Waiting steps are
    // dropped first, or they would fill in the previous employee again.
    if (!Summary(shownName, shownKind)) {
        Forget(EmployeeStep);
        ShowDays(nullptr, {});
        ShowMeasurements({});
        return;
    }
    const EmployeeAsked asked = EmployeeWanted();
    // The reply on its way is compared with what is wanted when it comes: the one wanted then is read next.
    if (!employeeRunning)
        StartEmployee(asked);
}

// Reads the days and measurements of one employee and kind in a single job, so that they come
// together and can be shown together. Like StartFigures it hands the register's thread a copy of
// the request and nothing of the page.
void RegisterPage::StartEmployee(const EmployeeAsked& asked)
{
    RegisterWorker* worker = session.Worker();
    if (!worker)
        return;
    employeeRunning = asked;
    ShowBusy();
    worker->Run<EmployeeReply>(
        this,
        [asked](RegisterStore* store, const RegisterWorker::Progress&) {
            EmployeeReply r;
            const auto days = store->Days(asked.Name, asked.Kind, asked.Criteria);
            // Asked for just when the days were read, so the error below belongs to the query that
            // failed.
            const auto held = days ? store->Measurements(asked.Name, asked.Kind, asked.WithRemoved) : std::nullopt;
            if (!days || !held) {
                r.Error = store->LastError();
                return r;
            }
            r.Days = *days;
            r.Measurements = *held;
            r.Ok = true;
            return r;
        },
        [this, asked](EmployeeReply r) {
            // Has to be cleared before ShowEmployeeFigures is called below, which starts a new
            // reading just when none is running.
            employeeRunning.reset();
            // Another employee, kind or choice chosen meanwhile: those are read, these are not shown.
            const EmployeeAsked wanted = EmployeeWanted();
            // Stepping quickly through five employees starts a reading for the first; when it
            // comes back, the fifth is wanted and read next, and those between are left out. The
            // busy bar is set afterwards, because there may be nothing left to read.
            if (!Same(asked, wanted)) {
                ShowEmployeeFigures();
                ShowBusy();
                return;
            }
            ShowBusy();
            if (!r.Ok) {
                Failed(r);
                return;
            }
            Forget(EmployeeStep);
            // Shared by the two steps below, which run after this function has returned.
            const auto shown = std::make_shared<EmployeeReply>(std::move(r));
            // The summary is looked up when the step runs, since the list of employees may have
            // been replaced in between. If the line is gone by then, ShowDays gets null and
            // empties the tab.
            Later(EmployeeStep, [this, shown, asked] { ShowDays(Summary(asked.Name, asked.Kind), shown->Days); });
            Later(EmployeeStep, [this, shown] { ShowMeasurements(shown->Measurements); });
        },
        RegisterJob{true});
}

// Fills the Days tab: table, marks, summary line and chart. Null for the employee empties all
// four, so nothing of the person shown before is left.
void RegisterPage::ShowDays(const EmployeeSummary* e, const std::vector<RegisterDay>& days)
{
    if (!e) {
        tables[DaysTab] = RegisterTable{};
        shownDays.clear();
        FillTable(views[DaysTab], tables[DaysTab]);
        lblDaysSummary->clear();
        // The chart view hands the previous chart back to the caller when it is given a new one,
        // so it has to be deleted here. The new one is set first, which keeps the view from
        // pointing to a deleted chart.
        QChart* old = chart->chart();
        chart->setChart(new QChart);
        delete old;
        return;
    }
    const RegisterCriteria c = session.Criteria();
    tables[DaysTab] = DaysTable(e->Employee, e->Kind, days);
    // Kept for the report and for the marks, which find a day by its row in the table.
    shownDays = days;
    FillTable(views[DaysTab], tables[DaysTab]);
    MarkDaysAbove(views[DaysTab], tables[DaysTab], shownDays);
    lblDaysSummary->setText(DaysSummaryText(*e));
    // Replaced in the same order as above: fetch the old chart, set the new one, then delete the
    // old.
    QChart* old = chart->chart();
    chart->setChart(MakeDailyExposureChart(days, c.Action[e->Kind], c.Limit[e->Kind]));
    chart->chart()->setTitle(e->Employee + QStringLiteral(": daily A(8), ") + KindName(e->Kind).toLower());
    delete old;
}

void RegisterPage::ShowMeasurements(const std::vector<HeldMeasurement>& held)
{
    // Kept in the order of the table, as SelectedIds goes from a row to the measurement at the
    // same index.
    shownMeasurements = held;
    tables[MeasurementsTab] = MeasurementsTable(
        shownName.isEmpty()
            ? QStringLiteral("Measurements")
            : shownName + QStringLiteral(" ") + KindName(shownKind).toLower() + QStringLiteral(" measurements"),
        shownMeasurements);
    FillTable(views[MeasurementsTab], tables[MeasurementsTab]);
    // The refill has taken the selection with it, so the correction buttons have to be disabled
    // again.
    UpdateButtons();
}

// The name on the selected row, or an empty one. The current row alone is not enough, as a row can
// stay current after its selection was cleared; the row is also checked against the list before it
// is used.
QString RegisterPage::SelectedEmployee() const
{
    const int row = TableRow(views[EmployeesTab], views[EmployeesTab]->currentRow());
    const bool selected = !views[EmployeesTab]->selectedItems().isEmpty();
    return selected && row >= 0 && row < static_cast<int>(employees.size())
               ? employees[static_cast<std::size_t>(row)].Employee
               : QString();
}

// Gives the register's ids of the selected measurements, the form in which corrections name them.
// Measurements already removed can be on show but are left out, so a selection of nothing but
// these gives an empty list and keeps the buttons disabled.
std::vector<qint64> RegisterPage::SelectedIds(Tab from) const
{
    const std::vector<HeldMeasurement>& rows = from == UnassignedTab ? unassigned : shownMeasurements;
    // A set holds each table row once and in rising order, so the ids come in the register's order
    // however the view is sorted. A row that could not be traced is -1 and falls out in the range
    // check below.
    std::set<int> chosen;
    for (const QModelIndex& i : views[from]->selectionModel()->selectedRows())
        chosen.insert(TableRow(views[from], i.row()));
    std::vector<qint64> ids;
    for (const int r : chosen)
        if (r >= 0 && r < static_cast<int>(rows.size()) && !rows[static_cast<std::size_t>(r)].Removed)
            ids.push_back(rows[static_cast<std::size_t>(r)].Id);
    return ids;
}

// Enables the correction buttons to fit the selection. The pairs on one tab have the same
// condition, so the second takes over the state of the first. A merge also needs a second employee
// to merge with.
void RegisterPage::UpdateButtons()
{
    cmdReassign->setEnabled(!SelectedIds(MeasurementsTab).empty());
    cmdRemove->setEnabled(cmdReassign->isEnabled());
    cmdAssign->setEnabled(!SelectedIds(UnassignedTab).empty());
    cmdRemoveUnassigned->setEnabled(cmdAssign->isEnabled());
    const bool employee = !SelectedEmployee().isEmpty();
    cmdRename->setEnabled(employee);
    cmdMerge->setEnabled(employee && people.size() > 1);
}

// Runs one change in the register's thread and waits for it. It returns an empty text on success
// and the reason otherwise, which is what the correction dialog expects of its Apply function. The
// tables are not read again here: the callers do that after the dialog has closed.
QString RegisterPage::Correct(std::function<std::optional<int>(RegisterStore&)> change)
{
    RegisterWorker* worker = session.Worker();
    if (!worker)
        return QStringLiteral("The register cannot be opened.");
    // Waited for with the window drawing; the dialog stays open until the register has made the change.
    const CorrectionReply r = worker->Wait<CorrectionReply>(
        this, QString(), [change = std::move(change)](RegisterStore* store, const RegisterWorker::Progress&) {
            CorrectionReply reply;
            if (const auto changed = change(*store)) {
                reply.Ok = true;
                reply.Changed = *changed;
            } else {
                // Read in the register's thread directly after the change, before another job can
                // use the store.
                reply.Error = store->LastError();
            }
            return reply;
        });
    if (r.Ok) {
        session.Changed();
        return QString();
    }
    // The bar over the tables appears as well, while the dialog stays open with the error.
    if (r.Disconnected)
        MarkStale(true);
    return r.Error;
}

void RegisterPage::ReassignSelected(Tab from)
{
    // The ids are fixed before the dialog opens. The tables can be refilled behind it by a reading
    // still under way, and the correction must still hit the measurements that were selected.
    const std::vector<qint64> ids = SelectedIds(from);
    if (ids.empty() || !session.Worker())
        return;
    RegisterCorrectionDialog::Setup setup;
    setup.Title =
        from == UnassignedTab ? QStringLiteral("Assign Measurements") : QStringLiteral("Reassign Measurements");
    const QString count = Measurements(static_cast<qint64>(ids.size()));
    setup.Text =
        from == UnassignedTab
            ? QStringLiteral("Assign %1 held under a placeholder name to the employee who was measured.").arg(count)
            : QStringLiteral("Reassign %1 of %2 (%3) to another employee.")
                  .arg(count, shownName, KindName(shownKind).toLower());
    setup.To = RegisterCorrectionDialog::Target::AnyName;
    setup.ToLabel = QStringLiteral("&To employee:");
    setup.Names = people;
    setup.From = from == UnassignedTab ? QString() : shownName;
    setup.Apply = [this, ids](const QString& to, const QString& reason) {
        // The inner function copies the ids, name and reason, since it is run in the register's
        // thread and should not refer to anything of the dialog.
        return Correct([=](RegisterStore& store) { return store.Reassign(ids, to, reason); });
    };
    RegisterCorrectionDialog dialog(setup, this);
    if (dialog.exec() == QDialog::Accepted)
        Refresh();
}

// Takes the selected measurements out of the figures. It follows the course of ReassignSelected,
// but the setup keeps its default of no target, so the dialog has no name box and the first
// argument of Apply goes unused.
void RegisterPage::RemoveSelected(Tab from)
{
    const std::vector<qint64> ids = SelectedIds(from);
    if (ids.empty() || !session.Worker())
        return;
    RegisterCorrectionDialog::Setup setup;
    setup.Title = QStringLiteral("Remove Measurements");
    const QString count = Measurements(static_cast<qint64>(ids.size()));
    setup.Text =
        (from == UnassignedTab
             ? QStringLiteral("Remove %1 held under a placeholder name from the register's figures.").arg(count)
             : QStringLiteral("Remove %1 of %2 (%3) from the register's figures.")
                   .arg(count, shownName, KindName(shownKind).toLower())) +
        QStringLiteral(" Say why: the reason is kept with the change.");
    setup.ReasonRequired = true;
    setup.Apply = [this, ids](const QString&, const QString& reason) {
        return Correct([=](RegisterStore& store) { return store.Remove(ids, reason); });
    };
    RegisterCorrectionDialog dialog(setup, this);
    if (dialog.exec() == QDialog::Accepted)
        Refresh();
}

void RegisterPage::RenameEmployee()
{
    const QString from = SelectedEmployee();
    if (from.isEmpty() || !session.Worker())
        return;
    RegisterCorrectionDialog::Setup setup;
    setup.Title = QStringLiteral("Rename Employee");
    setup.Text =
        QStringLiteral("Rename %1: every measurement of theirs, of both kinds, is held under the new name.").arg(from);
    setup.To = RegisterCorrectionDialog::Target::NewName;
    setup.ToLabel = QStringLiteral("&New name:");
    setup.Names = people;
    setup.From = from;
    QString renamed;
    // The new name is noted when the change succeeded, as the dialog is gone by the time it is
    // needed. The reference to the local is valid, because the dialog that calls this function
    // ends within the same scope.
    setup.Apply = [this, from, &renamed](const QString& to, const QString& reason) {
        const QString failed =
            Correct([=](RegisterStore& store) { return store.RenameEmployee(from, to, reason); });
        if (failed.isEmpty())
            renamed = to;
        return failed;
    };
    RegisterCorrectionDialog dialog(setup, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The page follows the employee to the new name. Otherwise the refresh would not find the old
    // one and would go to the first employee in the list.
    if (shownName == from)
        shownName = renamed;
    Refresh();
}

// Works as RenameEmployee does, but the target has to be a name the register already holds, so the
// dialog offers the other employees and takes no typed name.
void RegisterPage::MergeEmployees()
{
    const QString from = SelectedEmployee();
    if (from.isEmpty() || !session.Worker())
        return;
    RegisterCorrectionDialog::Setup setup;
    setup.Title = QStringLiteral("Merge Employees");
    setup.Text = QStringLiteral(
                     "Merge %1 into another employee: two spellings of one person. Every measurement of %1 is "
                     "held under the other name, and their days are counted together.")
                     .arg(from);
    setup.To = RegisterCorrectionDialog::Target::Existing;
    setup.ToLabel = QStringLiteral("&Into employee:");
    setup.Names = people;
    setup.From = from;
    QString into;
    setup.Apply = [this, from, &into](const QString& to, const QString& reason) {
        const QString failed =
            Correct([=](RegisterStore& store) { return store.MergeEmployees(from, to, reason); });
        if (failed.isEmpty())
            into = to;
        return failed;
    };
    RegisterCorrectionDialog dialog(setup, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The days of the two now stand under the other name, so that employee is shown next if the
    // merged one was on show.
    if (shownName == from)
        shownName = into;
    Refresh();
}

void RegisterPage::ChangeDatabase()
{
    const auto text = ws.Prompt().InputText(
        QStringLiteral("The register: an SQLite file, or postgresql://USER@HOST[:PORT]/DBNAME for a team's server"),
        ws.App.AppTitle, session.AddressText());
    if (!text || text->trimmed().isEmpty())
        return;
    // The password is asked for separately just when the text is a PostgreSQL address without one
    // in it. It stays empty for an SQLite file. Cancel at this question leaves the register as it
    // was, while an empty answer goes on.
    QString password;
    if (const auto a = ParseRegisterAddress(*text); a && a->Postgres && a->Password.isEmpty()) {
        bool ok = false;
        password = QInputDialog::getText(this, ws.App.AppTitle,
                                         QStringLiteral("Password (leave empty to use PGPASSWORD or ~/.pgpass):"),
                                         QLineEdit::Password, QString(), &ok);
        if (!ok)
            return;
    }
    // The page reads from the new place once the session has accepted it; otherwise the figures
    // shown stay as they are.
    if (session.Change(*text, password))
        Refresh();
}

// Writes the table of the current tab as it was last filled, in the register's order and without
// regard to the filter. No query is made for it; the register's worker merely does the formatting
// and writing off the window's thread.
void RegisterPage::ExportCsv()
{
    const RegisterTable& table = tables[static_cast<std::size_t>(tabs->currentIndex())];
    const auto chosen = ws.Prompt().SaveFileName(
        QStringLiteral("Export Table as CSV"), ws.Prefs.DataPath, QStringLiteral("CSV files (*.csv);;All files (*)"),
        SuggestedNames::FileName(table.Title, ws.Now().Now().date(), QStringLiteral("csv")));
    if (!chosen || chosen->isEmpty())
        return;
    // A name typed without an extension gets ".csv", so the file opens in a spreadsheet.
    const std::optional<QString> path = SuggestedNames::WithExtension(*chosen, QStringLiteral("csv"));
    RegisterWorker* worker = session.Worker();
    if (!worker)
        return;
    // Settled here and handed over by value, as the table is, so the export does not depend on
    // settings or tables that change while it runs.
    const CsvFormat format = ws.Prefs.CsvLocaleNumbers ? CsvFormatOf(ws.App.Locale) : CsvFormat{};
    const ExportReply r = worker->Wait<ExportReply>(
        this, QStringLiteral("Exporting %1…").arg(table.Title),
        [worker, table, format, path = *path](RegisterStore*, const RegisterWorker::Progress&) {
            ExportReply reply;
            const QByteArray bytes = CsvBytes(table, true, format);
            // Asked after the formatting and before the first byte is written, so a cancel up to
            // here leaves a file of that name untouched.
            if (worker->CancelAsked()) {
                reply.Cancelled = true;
                return reply;
            }
            // Written where a link at the name leads, by way of a temporary file renamed into place; a FIFO,
            // device or folder there is refused.
            reply.Ok = WriteOutputFile(path, bytes, reply.Error, false);
            return reply;
        },
        RegisterJob{false, false});
    if (r.Cancelled)
        ws.Prompt().ShowMessage(WorkbookCancelled(), ws.App.AppTitle, Prompter::Icon::Information);
    else if (!r.Ok)
        ws.Prompt().ShowMessage(r.Error, ws.App.AppTitle, Prompter::Icon::Critical);
}

// Writes either the whole register, read afresh, or just the table of the current tab as it is
// shown in the page's stored data. The two share the file question, the worker job and the
// handling of the outcome.
void RegisterPage::ExportWorkbook(bool whole)
{
    // The file first: nothing is read from the register for a workbook the user then does not want.
    const auto chosen = ws.Prompt().SaveFileName(
        QStringLiteral("Export as Workbook"), ws.Prefs.DataPath, QStringLiteral("Workbooks (*.xlsx);;All files (*)"),
        SuggestedNames::FileName(
            whole ? QStringLiteral("Register") : tables[static_cast<std::size_t>(tabs->currentIndex())].Title,
            ws.Now().Now().date(), QStringLiteral("xlsx")));
    if (!chosen || chosen->isEmpty())
        return;
    const std::optional<QString> path = SuggestedNames::WithExtension(*chosen, QStringLiteral("xlsx"));
    RegisterWorker* worker = session.Worker();
    if (!worker)
        return;
    std::vector<RegisterTable> shown;
    RegisterWorkbookOptions options;
    options.Title = QStringLiteral("Exposure register");
    options.Program = RegisterSession::ProgramName();
    if (!whole) {
        // A copy, so that the page can be refilled while the file is written.
        shown.push_back(tables[static_cast<std::size_t>(tabs->currentIndex())]);
        options.Title += QStringLiteral(": ") + shown.front().Title;
    }
    // The criteria and the values of the boxes are taken here, because widgets must not be read
    // from the register's thread.
    const RegisterCriteria criteria = session.Criteria();
    const int minDays = spnMinDays->value();
    const QDate asOf = dteAsOf->date();
    // The whole register is read in the register's thread, then written there row after row; Cancel stops either.
    const ExportReply r = worker->Wait<ExportReply>(
        this, whole ? QStringLiteral("Exporting the register…") : QStringLiteral("Exporting %1…").arg(options.Title),
        [=, path = *path](RegisterStore* store, const RegisterWorker::Progress& progress) mutable {
            ExportReply reply;
            // The captured table is moved on rather than copied once more, and the options get
            // their progress function below; both change captured values, which is why the
            // function is marked mutable.
            std::vector<RegisterTable> book = std::move(shown);
            if (whole) {
                const auto all = RegisterWorkbookTables(*store, criteria, minDays, asOf, progress);
                if (!all) {
                    // A null result can be a cancel or an error, and the worker knows which. Both
                    // fields are filled; the message below looks at the cancel first.
                    reply.Cancelled = worker->CancelAsked();
                    reply.Error = store->LastError();
                    return reply;
                }
                book = *all;
            }
            options.Progress = progress;
            reply.Ok = WriteRegisterWorkbook(path, book, options, &reply.Error, &reply.Warning);
            // A cancel that came too late to stop the writing does not count: the workbook is
            // there, so the export is reported as done.
            reply.Cancelled = !reply.Ok && worker->CancelAsked();
            return reply;
        },
        RegisterJob{false, whole});
    if (r.Cancelled)
        ws.Prompt().ShowMessage(WorkbookCancelled(), ws.App.AppTitle, Prompter::Icon::Information);
    else if (!r.Ok && r.NeedsPassword)
        Failed(r);
    else if (!r.Ok) {
        // Unlike a reading in the background, an export was asked for by the user, so a lost
        // connection is told in a message as well as by the bar.
        if (r.Disconnected)
            MarkStale(true);
        ws.Prompt().ShowMessage(r.Error, ws.App.AppTitle, Prompter::Icon::Critical);
    } else if (!r.Warning.isEmpty())
        ws.Prompt().ShowMessage(r.Warning, ws.App.AppTitle, Prompter::Icon::Warning);
}
