/*
 * Shows the register in four tabs and prints or exports what they show. Refresh reads the store
 * and keeps the results as members; the table views, reports and single-table exports are all
 * filled from these, so they agree with each other. ShowDays does the same for the employee chosen
 * in the list. The Tab values index the tables and views and also equal the tab positions, and an
 * employee has the same index in the employees vector, the table rows and the list.
 */
#include "register/RegisterPage.h"

#include "app/Workspace.h"
#include "register/DailyExposureChart.h"
#include "register/PointsTrend.h"
#include "register/RegisterReport.h"
#include "register/RegisterSession.h"

#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The table is read-only and selects whole rows one at a time. It is made without a parent and
// gets one when placed in a tab or splitter.
QTableWidget* MakeTable(const QString& name)
{
    auto* t = new QTableWidget;
    t->setObjectName(name);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->hide();
    t->setAlternatingRowColors(true);
    return t;
}

}  // namespace

// Builds the widgets and fills in the stored options but reads nothing from the register; the
// tables stay empty until Refresh is called.
RegisterPage::RegisterPage(Workspace& workspace, RegisterSession& s, QWidget* parent)
    : QWidget(parent), ws(workspace), session(s)
{
    setObjectName(QStringLiteral("RegisterPage"));
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    lblRegister = new QLabel;
    lblRegister->setObjectName(QStringLiteral("lblRegister"));
    lblRegister->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* change = new QPushButton(QStringLiteral("Change &Database..."));
    change->setObjectName(QStringLiteral("cmdChangeDatabase"));
    auto* refresh = new QPushButton(QStringLiteral("&Refresh"));
    refresh->setObjectName(QStringLiteral("cmdRefresh"));
    auto* whole = new QPushButton(QStringLiteral("Export &Workbook..."));
    whole->setObjectName(QStringLiteral("cmdExportRegister"));
    top->addWidget(lblRegister, 1);
    top->addWidget(change);
    top->addWidget(refresh);
    top->addWidget(whole);
    layout->addLayout(top);

    auto* options = new QHBoxLayout;
    chkAddDownloads = new QCheckBox(QStringLiteral("Add downloaded folders to the register when they are saved"));
    chkAddDownloads->setObjectName(QStringLiteral("chkAddDownloads"));
    // The stored options are set before the signals are connected further down, so loading them
    // neither writes them back nor starts a Refresh.
    chkAddDownloads->setChecked(StoredAddDownloadsToRegister(ws.App.AppName));
    options->addWidget(chkAddDownloads);
    options->addStretch(1);
    options->addWidget(new QLabel(QStringLiteral("Health surveillance from")));
    spnMinDays = new QSpinBox;
    spnMinDays->setObjectName(QStringLiteral("spnMinDays"));
    // The range comes before the value, since a spin box goes up to 99 by default and would cut a
    // stored 120.
    spnMinDays->setRange(1, 366);
    spnMinDays->setValue(StoredSurveillanceDays(ws.App.AppName));
    spnMinDays->setSuffix(QStringLiteral(" days above EAV in 12 months"));
    options->addWidget(spnMinDays);
    layout->addLayout(options);

    tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("tabRegister"));
    // The order must follow the Tab values, which index this array.
    views = {MakeTable(QStringLiteral("tblEmployees")), MakeTable(QStringLiteral("tblDays")),
             MakeTable(QStringLiteral("tblTools")), MakeTable(QStringLiteral("tblSurveillance"))};
    // Tabs have to be added in the order of the Tab values too, because the current tab index is
    // cast to Tab or used directly as an index into tables.
    tabs->addTab(views[EmployeesTab], QStringLiteral("Employees"));
    auto* daysPage = new QWidget;
    auto* daysLayout = new QVBoxLayout(daysPage);
    cboEmployee = new QComboBox;
    cboEmployee->setObjectName(QStringLiteral("cboEmployee"));
    daysLayout->addWidget(cboEmployee);
    auto* split = new QSplitter(Qt::Vertical);
    // The days table sits in a splitter with the chart, so the tab holds a page around both, not
    // the table itself.
    split->addWidget(views[DaysTab]);
    chart = new QChartView;
    chart->setObjectName(QStringLiteral("chtDailyExposure"));
    chart->setRenderHint(QPainter::Antialiasing);
    chart->setMinimumHeight(180);
    split->addWidget(chart);
    daysLayout->addWidget(split, 1);
    tabs->addTab(daysPage, QStringLiteral("Days"));
    tabs->addTab(views[ToolsTab], QStringLiteral("Tools"));
    tabs->addTab(views[SurveillanceTab], QStringLiteral("Health Surveillance"));
    layout->addWidget(tabs, 1);

    auto* bottom = new QHBoxLayout;
    auto* csv = new QPushButton(QStringLiteral("Export Table as &CSV..."));
    csv->setObjectName(QStringLiteral("cmdExportCsv"));
    auto* xlsx = new QPushButton(QStringLiteral("Export Table as Wor&kbook..."));
    xlsx->setObjectName(QStringLiteral("cmdExportXlsx"));
    auto* preview = new QPushButton(QStringLiteral("Print Pre&view..."));
    preview->setObjectName(QStringLiteral("cmdPrintPreview"));
    auto* pdf = new QPushButton(QStringLiteral("Save as &PDF..."));
    pdf->setObjectName(QStringLiteral("cmdSavePdf"));
    bottom->addStretch(1);
    bottom->addWidget(preview);
    bottom->addWidget(pdf);
    bottom->addWidget(csv);
    bottom->addWidget(xlsx);
    layout->addLayout(bottom);

    connect(change, &QPushButton::clicked, this, &RegisterPage::ChangeDatabase);
    connect(refresh, &QPushButton::clicked, this, &RegisterPage::Refresh);
    // True exports the whole register; the button below the tabs passes false for the current
    // table.
    connect(whole, &QPushButton::clicked, this, [this] { ExportWorkbook(true); });
    connect(csv, &QPushButton::clicked, this, &RegisterPage::ExportCsv);
    connect(xlsx, &QPushButton::clicked, this, [this] { ExportWorkbook(false); });
    connect(preview, &QPushButton::clicked, this,
            [this] { PreviewRegisterReport(ws, this, Report(static_cast<Tab>(tabs->currentIndex()))); });
    connect(pdf, &QPushButton::clicked, this,
            [this] { SaveRegisterReportPdf(ws, Report(static_cast<Tab>(tabs->currentIndex()))); });
    connect(chkAddDownloads, &QCheckBox::toggled, this,
            [this](bool on) { StoreAddDownloadsToRegister(ws.App.AppName, on); });
    // A new threshold changes who is listed for surveillance, so it is stored and the tables are
    // read again.
    connect(spnMinDays, &QSpinBox::valueChanged, this, [this](int days) {
        StoreSurveillanceDays(ws.App.AppName, days);
        Refresh();
    });
    // Choosing an employee reloads the days. Refresh blocks this signal while it rebuilds the
    // list.
    connect(cboEmployee, &QComboBox::currentIndexChanged, this, [this] { ShowDays(); });
    // The row serves directly as the list index, which holds as long as the view is not sorted
    // apart from employees. Changing the index loads the days through the signal above.
    connect(views[EmployeesTab], &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (row >= 0 && row < static_cast<int>(employees.size())) {
            cboEmployee->setCurrentIndex(row);
            tabs->setCurrentIndex(DaysTab);
        }
    });
}

// Setting the column count from the headings also removes the trend column Refresh appended last
// time, so it does not pile up.
void RegisterPage::FillTable(QTableWidget* view, const RegisterTable& table)
{
    view->clear();
    view->setColumnCount(static_cast<int>(table.Headings.size()));
    view->setHorizontalHeaderLabels(table.Headings);
    view->setRowCount(static_cast<int>(table.Rows.size()));
    for (std::size_t r = 0; r < table.Rows.size(); ++r)
        for (std::size_t c = 0; c < table.Columns.size(); ++c) {
            auto* item = new QTableWidgetItem(table.CellText(r, c));
            // Columns other than text are right-aligned so that their digits line up.
            if (table.Columns[c] != RegisterTable::Column::Text)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            view->setItem(static_cast<int>(r), static_cast<int>(c), item);
        }
    view->resizeColumnsToContents();
}

QString RegisterPage::ShownAddress() const
{
    return ShownRegisterAddress(session.AddressText());
}

// Works from the tables, days and date kept by the last load and does not query the store, so a
// report matches the screen.
RegisterReport RegisterPage::Report(Tab tab) const
{
    const RegisterTable& table = tables[tab];
    const RegisterCriteria criteria = session.Criteria();
    switch (tab) {
    case EmployeesTab:
        return EmployeesReport(table, ShownAddress(), criteria);
    case DaysTab: {
        const int i = cboEmployee->currentIndex();
        // With no employee chosen the report gets an empty name, kind 1 and no days.
        if (i < 0 || i >= static_cast<int>(employees.size()))
            return DaysReport(table, QString(), 1, {}, ShownAddress(), criteria);
        const EmployeeSummary& e = employees[static_cast<std::size_t>(i)];
        return DaysReport(table, e.Employee, e.Kind, shownDays, ShownAddress(), criteria);
    }
    case ToolsTab:
        return ToolsReport(table, ShownAddress());
    // Leaves the switch for the return at the end, so the function returns a report whatever the
    // value.
    case SurveillanceTab:
        break;
    }
    return SurveillanceReport(table, ShownAddress(), spnMinDays->value(), surveillanceAsOf);
}

// Reads the employees, tools and surveillance list before replacing anything, so a failed query
// leaves the former contents standing. The days follow at the end through ShowDays.
void RegisterPage::Refresh()
{
    RegisterStore* store = session.Store();
    // Set before the store is checked, so the address is shown even when the register could not be
    // opened.
    lblRegister->setText(QStringLiteral("Register: ") + ShownAddress());
    if (!store)
        return;
    const RegisterCriteria criteria = session.Criteria();
    const QDate today = ws.Now().Now().date();
    const auto list = store->Employees(criteria);
    const auto tools = store->Tools();
    const auto surveillance = store->Surveillance(criteria, spnMinDays->value(), today);
    if (!list || !tools || !surveillance) {
        ws.Prompt().ShowMessage(store->LastError(), ws.App.AppTitle, Prompter::Icon::Critical);
        return;
    }
    employees = *list;
    // Kept with the table so a report printed after midnight still names the day the list was made
    // for.
    surveillanceAsOf = today;
    tables[EmployeesTab] = EmployeesTable(employees, true);
    tables[ToolsTab] = ToolsTable(*tools);
    tables[SurveillanceTab] = SurveillanceTable(*surveillance, true);
    FillTable(views[EmployeesTab], tables[EmployeesTab]);
    FillTable(views[ToolsTab], tables[ToolsTab]);
    FillTable(views[SurveillanceTab], tables[SurveillanceTab]);

    // A small trend of each employee's last days' points.
    QTableWidget* view = views[EmployeesTab];
    // FillTable has just reset the count to the headings, so this is the index after the last one.
    // The trend lives in the view alone and is not part of the table that is exported or printed.
    const int trendColumn = view->columnCount();
    view->setColumnCount(trendColumn + 1);
    view->setHorizontalHeaderItem(trendColumn, new QTableWidgetItem(QStringLiteral("Last 10 days' points")));
    // If an employee's points cannot be read, that cell stays empty and the rest go on.
    for (std::size_t i = 0; i < employees.size(); ++i)
        if (const auto points = store->RecentPoints(employees[i].Employee, employees[i].Kind, 10))
            view->setCellWidget(static_cast<int>(i), trendColumn, new PointsTrend(*points));
    // Given by hand, since FillTable sized the columns before this one existed.
    view->setColumnWidth(trendColumn, 130);

    // The choice is remembered by its text because indexes may shift when employees are added. The
    // whole-body suffix tells apart two entries of the same person.
    const QString shown = cboEmployee->currentText();
    // Clearing and refilling would otherwise run ShowDays for passing selections. The block lasts
    // to the end of the function, which is why ShowDays is called directly below.
    const QSignalBlocker block(cboEmployee);
    cboEmployee->clear();
    for (const auto& e : employees)
        cboEmployee->addItem(e.Kind == 2 ? e.Employee + QStringLiteral(" (whole-body)") : e.Employee);
    // A text no longer in the list gives -1, which becomes 0, the first employee.
    cboEmployee->setCurrentIndex(std::max(0, cboEmployee->findText(shown)));
    ShowDays();
}

// Name and kind must both match, as one person may be listed once for each kind. It searches the
// employees loaded by the last Refresh and does nothing when none matches.
void RegisterPage::ShowEmployee(const QString& name, int kind)
{
    for (std::size_t i = 0; i < employees.size(); ++i)
        if (employees[i].Employee == name && employees[i].Kind == kind) {
            cboEmployee->setCurrentIndex(static_cast<int>(i));
            tabs->setCurrentIndex(DaysTab);
            return;
        }
}

void RegisterPage::ShowDays()
{
    const int i = cboEmployee->currentIndex();
    RegisterStore* store = session.Store();
    // Without a store or a chosen employee the table and the kept days are emptied too, so a
    // report cannot carry over the previous employee's days.
    if (!store || i < 0 || i >= static_cast<int>(employees.size())) {
        tables[DaysTab] = RegisterTable{};
        shownDays.clear();
        FillTable(views[DaysTab], tables[DaysTab]);
        chart->setChart(new QChart);
        return;
    }
    const EmployeeSummary& e = employees[static_cast<std::size_t>(i)];
    const auto days = store->Days(e.Employee, e.Kind);
    if (!days) {
        ws.Prompt().ShowMessage(store->LastError(), ws.App.AppTitle, Prompter::Icon::Critical);
        return;
    }
    tables[DaysTab] = DaysTable(e.Employee, e.Kind, *days);
    // Kept for the printed report, which takes the days themselves beside the table.
    shownDays = *days;
    FillTable(views[DaysTab], tables[DaysTab]);
    const RegisterCriteria c = session.Criteria();
    // The view gives up ownership of the former chart when a new one is set, so it is held here
    // and deleted after the exchange.
    QChart* old = chart->chart();
    // The kind selects the action and limit values, so the lines suit the exposure being shown.
    chart->setChart(MakeDailyExposureChart(*days, c.Action[e.Kind], c.Limit[e.Kind]));
    chart->chart()->setTitle(e.Employee + QStringLiteral(": daily A(8)"));
    delete old;
}

// Cancelling or entering blanks leaves the register as it is, and so does cancelling the password
// question.
void RegisterPage::ChangeDatabase()
{
    const auto text = ws.Prompt().InputText(
        QStringLiteral("The register: an SQLite file, or postgresql://USER@HOST[:PORT]/DBNAME for a team's server"),
        ws.App.AppTitle, session.AddressText());
    if (!text || text->trimmed().isEmpty())
        return;
    QString password;
    // The password is asked for only when the text parses as a PostgreSQL address without one. An
    // SQLite file goes straight on with an empty password.
    if (const auto a = ParseRegisterAddress(*text); a && a->Postgres && a->Password.isEmpty()) {
        bool ok = false;
        password = QInputDialog::getText(this, ws.App.AppTitle,
                                         QStringLiteral("Password (leave empty to use PGPASSWORD or ~/.pgpass):"),
                                         QLineEdit::Password, QString(), &ok);
        if (!ok)
            return;
    }
    // The page is reloaded only if the session accepted the new address.
    if (session.Change(*text, password))
        Refresh();
}

void RegisterPage::ExportCsv()
{
    // Exports the table kept for the current tab, not the cells of the view, so the trend column
    // is left out.
    const RegisterTable& table = tables[static_cast<std::size_t>(tabs->currentIndex())];
    const auto path = ws.Prompt().SaveFileName(QStringLiteral("Export Table as CSV"), ws.Prefs.DataPath,
                                               QStringLiteral("CSV files (*.csv);;All files (*)"),
                                               table.Title + QStringLiteral(".csv"));
    if (!path)
        return;
    // The data goes to a temporary file that replaces the target on commit, so a failed export
    // keeps an existing file intact. The conditions run in order and stop at the first failure.
    QSaveFile file(*path);
    if (!file.open(QIODevice::WriteOnly) || file.write(CsvText(table).toUtf8()) < 0 || !file.commit())
        ws.Prompt().ShowMessage(QStringLiteral("Cannot write %1: %2").arg(*path, file.errorString()), ws.App.AppTitle,
                                Prompter::Icon::Critical);
}

void RegisterPage::ExportWorkbook(bool whole)
{
    std::vector<RegisterTable> book;
    if (whole) {
        RegisterStore* store = session.Store();
        if (!store)
            return;
        // The whole register is read afresh with the current threshold and today's date, and
        // before a file name is asked for, so a store error comes up first.
        const auto all = RegisterWorkbookTables(*store, session.Criteria(), spnMinDays->value(), ws.Now().Now().date());
        if (!all) {
            ws.Prompt().ShowMessage(store->LastError(), ws.App.AppTitle, Prompter::Icon::Critical);
            return;
        }
        book = *all;
    } else {
        book.push_back(tables[static_cast<std::size_t>(tabs->currentIndex())]);
    }
    // The first table's title is read only for a single-table export, where the book holds exactly
    // one.
    const auto path = ws.Prompt().SaveFileName(QStringLiteral("Export as Workbook"), ws.Prefs.DataPath,
                                               QStringLiteral("Workbooks (*.xlsx);;All files (*)"),
                                               (whole ? QStringLiteral("Register") : book.front().Title) +
                                                   QStringLiteral(".xlsx"));
    if (!path)
        return;
    QString error;
    if (!WriteRegisterWorkbook(*path, book, &error))
        ws.Prompt().ShowMessage(error, ws.App.AppTitle, Prompter::Icon::Critical);
}
