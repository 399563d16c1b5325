// The register in the window: File, Add to Register, the Register page reached from the home page, and the days of
// an employee with their chart, over a real SQLite register in a temporary folder.
#include "../navigation/NavigationFixture.h"
#include "../printing/PdfTools.h"
#include "gui/navigation/HomePage.h"
#include "gui/register/PointsTrend.h"
#include "gui/register/RegisterCommands.h"
#include "gui/register/RegisterCorrectionDialog.h"
#include "gui/register/RegisterPage.h"
#include "gui/register/RegisterPageSettings.h"
#include "RegisterWaits.h"

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QRegularExpression>
#include <QScatterSeries>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <sys/stat.h>

namespace {

struct RegisterPageTest : NavigationFixture, ::testing::Test {
    QTemporaryDir home;
    std::unique_ptr<frmMain> window;

    RegisterPageTest()
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.filePath("config"));
        qputenv("TREMORA_REGISTER", home.filePath("register.sqlite").toUtf8());
        window = std::make_unique<frmMain>(ws);
        window->UpdateMenus();
    }
    ~RegisterPageTest() override { qunsetenv("TREMORA_REGISTER"); }

    // Adams: 4.0 m/s² for 2 h with the drill and 3.0 m/s² for 2 h with the grinder on 1 March; Brown: 6.0 m/s² for
    // 2 h on 1 March.
    std::shared_ptr<clsFolder> Folder()
    {
        auto f = std::make_shared<clsFolder>();
        f->Name = QStringLiteral("Site A");
        f->iTreeID = static_cast<std::int16_t>(ws.TakeNextTreeId());
        f->File->FileId = QStringLiteral("file-a");
        const auto m = [](const char* who, const char* tool, int hour, double rms) {
            auto x = Measurement(1, who, tool, 1, hour);
            x->Instrument = QStringLiteral("Test meter 1");
            x->SerialNumber = QStringLiteral("40123");
            x->ValueX = rms;
            x->ExpTime.Hour = 2;
            x->MeasurePeriod.Minute = 10;
            x->Include = QStringLiteral("Y");
            return x;
        };
        f->Groups.Add(Group("Adams", 1, {m("Adams", "Drill", 8, 4.0), m("Adams", "Grinder", 13, 3.0)}));
        f->Groups.Add(Group("Brown", 1, {m("Brown", "Drill", 9, 6.0)}));
        ws.OpenFolders.Add(f);
        ws.RequestTree(f, false);
        return f;
    }

    QTableWidget* Table(const char* name) const { return window->findChild<QTableWidget*>(QLatin1String(name)); }

    // Brown's whole-body day on 1 March: 0.9 m/s² on z for 3 h, measured for 10 min with a VDV of 5.0 m/s^1.75.
    std::shared_ptr<clsGroup> WholeBodyGroup(const char* who = "Brown")
    {
        auto x = Measurement(2, who, "Dumper", 1, 13);
        x->Instrument = QStringLiteral("Test meter 1");
        x->SerialNumber = QStringLiteral("40123");
        x->ValueZ = 0.9;
        x->ValueZ175 = 5.0;
        x->ExpTime.Hour = 3;
        x->MeasurePeriod.Minute = 10;
        x->Include = QStringLiteral("Y");
        return Group(who, 2, {x});
    }

    void AddShownFolder() { window->findChild<QAction*>(QStringLiteral("mnuFileAddToRegister"))->trigger(); }

    // The cell of a row under a heading (the window shows a long heading over two lines), "" when there is no such
    // column.
    static QString Cell(QTableWidget* view, int row, const QString& heading)
    {
        for (int c = 0; c < view->columnCount(); ++c)
            if (view->horizontalHeaderItem(c) &&
                view->horizontalHeaderItem(c)->text().replace(QLatin1Char('\n'), QLatin1Char(' ')) == heading)
                return view->item(row, c) ? view->item(row, c)->text() : QString();
        return QString();
    }
    // The row whose cell under the heading reads text, -1 when none.
    static int RowOf(QTableWidget* view, const QString& heading, const QString& text)
    {
        for (int r = 0; r < view->rowCount(); ++r)
            if (Cell(view, r, heading) == text)
                return r;
        return -1;
    }

    // Answers the correction dialog the next click opens: `fill` sees it open, sets its fields and presses OK (or
    // Cancel when it returns false).
    void OnCorrectionDialog(std::function<bool(RegisterCorrectionDialog&)> fill)
    {
        QTimer::singleShot(0, window.get(), [fill = std::move(fill)] {
            auto* dialog = qobject_cast<RegisterCorrectionDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "no correction dialog";
                return;
            }
            if (!fill(*dialog) || !dialog->OkButton()->isEnabled())
                dialog->reject();
            else
                dialog->OkButton()->click();
            if (dialog->isVisible()) {  // refused: the register's reason is shown;
                                        // leave it
                ADD_FAILURE() << "refused: " << dialog->Error()->text().toStdString();
                dialog->reject();
            }
        });
    }
};

// The health-surveillance list as of a chosen date: the date box starts at today and keeps the date chosen; the
// line above the list says how many are on it or why it is empty, with counts in the singular or the plural.
TEST_F(RegisterPageTest, SurveillanceAsOfAChosenDateSaysWhyTheListIsEmpty)
{
    ws.CurrentFolder = Folder();
    AddShownFolder();
    RegisterPage& page = window->Register().Page();
    page.Refresh();
    Settle(page);
    auto* asOf = page.findChild<QDateEdit*>(QStringLiteral("dteSurveillanceAsOf"));
    auto* minDays = page.findChild<QSpinBox*>(QStringLiteral("spnMinDays"));
    auto* line = page.findChild<QLabel*>(QStringLiteral("lblSurveillance"));
    ASSERT_TRUE(asOf && minDays && line);
    EXPECT_TRUE(asOf->calendarPopup());
    EXPECT_FALSE(asOf->accessibleName().isEmpty());
    EXPECT_EQ(asOf->date(), QDate(2024, 5, 6));  // today, by the test's clock
    EXPECT_EQ(minDays->text(), "2 days");

    // The register holds one day, 2024-03-01: Brown 6 · √(2/8) = 3.00 m/s², above 2.5; Adams √(2² + 1.5²) = 2.50,
    // not above it. The twelve months up to a date D run from the day after D a year before to D.
    struct Case {
        QDate AsOf;
        int MinDays;
        int Rows;
        QString Text;
    };
    const Case cases[] = {
        {QDate(2024, 5, 6), 2, 0,
         "No employee has 2 days or more above the action value in the twelve months up to 2024-05-06."},
        {QDate(2024, 5, 6), 1, 1,
         "1 employee with 1 day or more above the action value in the twelve months up to 2024-05-06."},
        // From 2024-03-01: the day is in the window.
        {QDate(2025, 2, 28), 1, 1,
         "1 employee with 1 day or more above the action value in the twelve months up to 2025-02-28."},
        // From 2024-03-02: it is not, and no other day is.
        {QDate(2025, 3, 1), 1, 0,
         "The list is empty: no day in the register falls in the twelve months from 2024-03-02 to "
         "2025-03-01. The latest day in the register is 2024-03-01."},
        // Before the register's only day: the latest day is after the date, and still none falls in the window
        // (2024-02-29 a year before is 2023-02-28).
        {QDate(2024, 2, 29), 1, 0,
         "The list is empty: no day in the register falls in the twelve months from 2023-03-01 to "
         "2024-02-29. The latest day in the register is 2024-03-01."},
    };
    for (const Case& c : cases) {
        minDays->setValue(c.MinDays);
        asOf->setDate(c.AsOf);
        Settle(page);
        SCOPED_TRACE(c.AsOf.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(line->text(), c.Text);
        EXPECT_EQ(Table("tblSurveillance")->rowCount(), c.Rows);
        EXPECT_EQ(minDays->text(), c.MinDays == 1 ? "1 day" : "2 days");
        if (c.Rows == 1) {
            EXPECT_EQ(Cell(Table("tblSurveillance"), 0, "Employee"), "Brown");
        }
    }
    // The printed list names the date it was made for.
    const QString pdf = home.filePath("surveillance.pdf");
    page.Tabs()->setCurrentIndex(RegisterPage::SurveillanceTab);
    prompter.FileNames.push_back(pdf);
    page.findChild<QPushButton*>(QStringLiteral("cmdSavePdf"))->click();
    EXPECT_THAT(PdfPages(pdf).join('\n'), ContainsText("months up to 2024-02-29")) << PdfPages(pdf).join('\n').toStdString();

    // Kept between runs: a new window shows the date chosen; choosing today again follows the calendar.
    asOf->setDate(QDate(2025, 2, 28));
    window.reset();
    window = std::make_unique<frmMain>(ws);
    window->UpdateMenus();
    RegisterPage& again = window->Register().Page();
    auto* kept = again.findChild<QDateEdit*>(QStringLiteral("dteSurveillanceAsOf"));
    EXPECT_EQ(kept->date(), QDate(2025, 2, 28));
    EXPECT_EQ(again.findChild<QSpinBox*>(QStringLiteral("spnMinDays"))->text(), "1 day");
    kept->setDate(QDate(2024, 5, 6));
    EXPECT_EQ(StoredSurveillanceAsOf(ws.App.AppName, QDate(2024, 5, 7)), QDate(2024, 5, 7));
}

// The bars of the employees' trend and the markers of the daily chart go by each kind's own action and limit
// values: a day's points are 100 · (A(8) / EAV)², so the limit value is at 100 · (ELV / EAV)² points, 400 for
// hand-arm (5.0 / 2.5) and 529 for whole-body (1.15 / 0.5 = 2.3, squared 5.29).
TEST(RegisterPointsTrend, BarsColourByTheKindsOwnLimit)
{
    const QColor green(60, 160, 60), orange(255, 128, 0), red(220, 0, 0);
    const double handArm = PointsTrend::LimitPoints(2.5, 5.0), wholeBody = PointsTrend::LimitPoints(0.5, 1.15);
    EXPECT_NEAR(handArm, 400, 1e-9);
    EXPECT_NEAR(wholeBody, 529, 1e-9);
    struct Case {
        std::int64_t Points;
        double Limit;
        QColor Colour;
    };
    const Case cases[] = {
        {100, handArm, green},                               // exactly at the action value: A(8) 2.50
        {101, handArm, orange},   {400, handArm, orange},    // exactly at the limit value: 5.00
        {401, handArm, red},      {456, wholeBody, orange},  // A(8) 0.5 · √4.56 = 1.07, below 1.15
        {529, wholeBody, orange},                            // 1.15 itself
        {530, wholeBody, red},    {456, handArm, red},       // the same points are above the hand-arm limit
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointsTrend::BarColour(c.Points, c.Limit), c.Colour) << c.Points << " " << c.Limit;
}

// A person measured for both kinds is two lines of the employees list told apart by their type, and the Days tab
// chooses between their hand-arm and whole-body days; the whole-body days show their VDV and the days above the
// VDV action value.
TEST_F(RegisterPageTest, BothKindsOfAPersonAreShown)
{
    auto folder = Folder();
    folder->Groups.Add(WholeBodyGroup());
    ws.CurrentFolder = folder;
    AddShownFolder();
    RegisterPage& page = window->Register().Page();
    page.Refresh();
    Settle(page);
    QTableWidget* employees = Table("tblEmployees");
    ASSERT_EQ(employees->rowCount(), 3);
    std::vector<std::pair<QString, QString>> lines;
    for (int r = 0; r < 3; ++r)
        lines.emplace_back(Cell(employees, r, "Employee"), Cell(employees, r, "Type"));
    EXPECT_EQ(lines, (std::vector<std::pair<QString, QString>>{
                         {"Adams", "Hand-arm"}, {"Brown", "Hand-arm"}, {"Brown", "Whole-body"}}));

    page.ShowEmployee("Brown", 2);

    Settle(page);
    auto* kind = page.findChild<QComboBox*>(QStringLiteral("cboKind"));
    ASSERT_NE(kind, nullptr);
    ASSERT_EQ(kind->count(), 2);
    EXPECT_EQ(kind->itemText(0), "Hand-arm (1 day)");
    EXPECT_EQ(kind->itemText(1), "Whole-body (1 day)");
    EXPECT_EQ(kind->currentIndex(), 1);
    QTableWidget* days = Table("tblDays");
    ASSERT_EQ(days->rowCount(), 1);
    // A(8) = 0.9 · √(3/8) = 0.551; points = 100 · 0.30375 / 0.25 = 121.5, up to 122; the shift VDV 5.0 · (180 min
    // / 10 min)^¼ = 5.0 · 2.0598 = 10.30, above 9.1.
    EXPECT_EQ(Cell(days, 0, "A(8)"), "0.55");
    EXPECT_EQ(Cell(days, 0, "Points"), "122");
    EXPECT_EQ(Cell(days, 0, "VDV"), "10.30");
    // Both above their action values (0.55 > 0.5, 10.30 > 9.1), neither above a limit value (1.15, 21): marked so.
    for (const int column : {2, 3, 5})
        EXPECT_EQ(days->item(0, column)->toolTip(), "Above the action value") << column;
    EXPECT_EQ(days->item(0, 0)->toolTip(), "");

    EXPECT_EQ(page.findChild<QLabel*>(QStringLiteral("lblDaysSummary"))->text(),
              "Whole-body: 1 day measured, 1 above the action value, 0 above the limit value; by the VDV 1 above "
              "the action value, 0 above the limit value. Hours of use: 3.0.");
    // 0.55 is above the whole-body 0.5: an orange marker (it would be below the hand-arm 2.5).
    auto* chart = page.findChild<QChartView*>(QStringLiteral("chtDailyExposure"));
    int orange = -1;
    for (QAbstractSeries* s : chart->chart()->series())
        if (s->name() == "Above the action value")
            orange = static_cast<int>(qobject_cast<QScatterSeries*>(s)->count());
    EXPECT_EQ(orange, 1);

    // The other kind of the same person, from the kind box.
    kind->setCurrentIndex(0);
    Settle(page);
    EXPECT_EQ(page.ShownKind(), 1);
    ASSERT_EQ(days->rowCount(), 1);
    EXPECT_EQ(Cell(days, 0, "A(8)"), "3.00");  // 6 · √(2/8)
    EXPECT_EQ(Cell(days, 0, "VDV"), "");
}

// Corrections through the page's dialogs: a measurement reassigned to a co-worker and another removed with a
// reason; the figures follow at once and the History tab lists both changes, newest first.
TEST_F(RegisterPageTest, ReassignAndRemoveThroughTheDialogsEndInTheHistory)
{
    ws.CurrentFolder = Folder();
    AddShownFolder();
    RegisterPage& page = window->Register().Page();
    page.Refresh();
    Settle(page);
    page.ShowEmployee("Adams", 1);
    Settle(page);
    page.Tabs()->setCurrentIndex(RegisterPage::MeasurementsTab);
    QTableWidget* held = Table("tblMeasurements");
    ASSERT_EQ(held->rowCount(), 2);
    auto* reassign = page.findChild<QPushButton*>(QStringLiteral("cmdReassign"));
    auto* remove = page.findChild<QPushButton*>(QStringLiteral("cmdRemove"));
    EXPECT_FALSE(reassign->isEnabled());  // nothing selected
    const int grinder = RowOf(held, "Tool", "Grinder");
    ASSERT_GE(grinder, 0);
    held->selectRow(grinder);
    ASSERT_TRUE(reassign->isEnabled());

    OnCorrectionDialog([](RegisterCorrectionDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Reassign Measurements");
        EXPECT_FALSE(d.accessibleName().isEmpty());
        EXPECT_FALSE(d.OkButton()->isEnabled());  // no employee yet
        EXPECT_EQ(d.Hint()->text(), "Give the employee's name.");
        d.ToBox()->setEditText("Adams");
        EXPECT_FALSE(d.OkButton()->isEnabled());
        EXPECT_EQ(d.Hint()->text(), "Give a name other than Adams.");
        d.ToBox()->setEditText("Brown");
        d.Reason()->setText("Measured on Brown's grinder; copied to the wrong name");
        return true;
    });
    reassign->click();
    Settle(page);
    // Adams keeps the drill: 4 · √(2/8) = 2.00 m/s², 100 · 4 / 6.25 = 64 points. Brown gains the grinder: √(3.00²
    // + 1.50²) = √11.25 = 3.35 m/s², 100 · 11.25 / 6.25 = 180 points.
    QTableWidget* employees = Table("tblEmployees");
    EXPECT_EQ(Cell(employees, RowOf(employees, "Employee", "Adams"), "Highest points"), "64");
    EXPECT_EQ(Cell(employees, RowOf(employees, "Employee", "Brown"), "Highest points"), "180");
    ASSERT_EQ(held->rowCount(), 1);
    EXPECT_EQ(Cell(held, 0, "Tool"), "Drill");

    page.ShowEmployee("Brown", 1);

    Settle(page);
    ASSERT_EQ(held->rowCount(), 2);
    held->selectRow(RowOf(held, "Tool", "Drill"));
    OnCorrectionDialog([](RegisterCorrectionDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Remove Measurements");
        EXPECT_EQ(d.ToBox(), nullptr);
        EXPECT_FALSE(d.OkButton()->isEnabled());
        EXPECT_EQ(d.Hint()->text(), "A reason is required: it is kept in the register's history.");
        d.Reason()->setText("   ");
        EXPECT_FALSE(d.OkButton()->isEnabled());
        d.Reason()->setText("Meter not on the tool");
        EXPECT_TRUE(d.OkButton()->isEnabled());
        return true;
    });
    remove->click();
    Settle(page);
    // Brown's grinder alone: 3 · √(2/8) = 1.50 m/s², 100 · 2.25 / 6.25 = 36 points; no day above the EAV.
    EXPECT_EQ(Cell(employees, RowOf(employees, "Employee", "Brown"), "Highest points"), "36");
    EXPECT_EQ(Cell(employees, RowOf(employees, "Employee", "Brown"), "Days above EAV"), "0");
    ASSERT_EQ(held->rowCount(), 1);
    page.findChild<QCheckBox*>(QStringLiteral("chkShowRemoved"))->setChecked(true);
    Settle(page);
    EXPECT_EQ(held->rowCount(), 2);  // kept, marked
    held->selectRow(RowOf(held, "Tool", "Drill"));
    EXPECT_FALSE(remove->isEnabled());  // removed already

    page.Tabs()->setCurrentIndex(RegisterPage::HistoryTab);
    QTableWidget* history = Table("tblHistory");
    ASSERT_EQ(history->rowCount(), 2);
    EXPECT_EQ(Cell(history, 0, "Action"), "remove");
    EXPECT_EQ(Cell(history, 0, "Reason"), "Meter not on the tool");
    EXPECT_EQ(Cell(history, 1, "Action"), "reassign");
    EXPECT_EQ(Cell(history, 1, "Old value"), "Adams");
    EXPECT_EQ(Cell(history, 1, "New value"), "Brown");
    EXPECT_EQ(Cell(history, 1, "Reason"), "Measured on Brown's grinder; copied to the wrong name");
    EXPECT_FALSE(Cell(history, 1, "User").isEmpty());
    // The desktop program with its version as people read it ("tremora 1.0.0"), not as the settings store it.
    EXPECT_TRUE(QRegularExpression("^tremora \\d+\\.\\d+\\.\\d+$").match(Cell(history, 1, "Program")).hasMatch())
        << Cell(history, 1, "Program").toStdString();
}

// Rename and merge from the employees list; a rename onto a name the register holds is a merge, and the dialog
// says so before OK can be pressed.
TEST_F(RegisterPageTest, RenameAndMergeEmployeesFromTheList)
{
    ws.CurrentFolder = Folder();
    AddShownFolder();
    RegisterPage& page = window->Register().Page();
    page.Refresh();
    Settle(page);
    QTableWidget* employees = Table("tblEmployees");
    auto* rename = page.findChild<QPushButton*>(QStringLiteral("cmdRenameEmployee"));
    auto* merge = page.findChild<QPushButton*>(QStringLiteral("cmdMergeEmployees"));
    EXPECT_FALSE(rename->isEnabled());
    employees->selectRow(RowOf(employees, "Employee", "Brown"));
    ASSERT_TRUE(rename->isEnabled());
    OnCorrectionDialog([](RegisterCorrectionDialog& d) {
        EXPECT_EQ(d.ToBox()->currentText(), "Brown");
        d.ToBox()->setEditText("Adams");
        EXPECT_FALSE(d.OkButton()->isEnabled());
        EXPECT_TRUE(d.Hint()->text().contains("use Merge Employees")) << d.Hint()->text().toStdString();
        d.ToBox()->setEditText("Browne");
        d.Reason()->setText("Spelling on the badge");
        return true;
    });
    rename->click();
    Settle(page);
    ASSERT_EQ(employees->rowCount(), 2);
    EXPECT_EQ(RowOf(employees, "Employee", "Brown"), -1);
    ASSERT_GE(RowOf(employees, "Employee", "Browne"), 0);

    employees->selectRow(RowOf(employees, "Employee", "Browne"));
    OnCorrectionDialog([](RegisterCorrectionDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Merge Employees");
        EXPECT_EQ(d.ToBox()->count(), 1);  // the others: Adams
        EXPECT_EQ(d.ToBox()->currentText(), "Adams");
        d.Reason()->setText("One person");
        return true;
    });
    merge->click();
    Settle(page);
    // One person, one day: √(2.00² + 1.50² + 3.00²) = √15.25 = 3.91 m/s², 100 · 15.25 / 6.25 = 244 points.
    ASSERT_EQ(employees->rowCount(), 1);
    EXPECT_EQ(Cell(employees, 0, "Employee"), "Adams");
    EXPECT_EQ(Cell(employees, 0, "Days"), "1");
    EXPECT_EQ(Cell(employees, 0, "Highest points"), "244");
    QTableWidget* history = Table("tblHistory");
    ASSERT_EQ(history->rowCount(), 2);
    EXPECT_EQ(Cell(history, 0, "Action"), "merge");
    EXPECT_EQ(Cell(history, 1, "Action"), "rename");
    EXPECT_EQ(Cell(history, 1, "Old value"), "Brown");
    EXPECT_EQ(Cell(history, 1, "New value"), "Browne");
}

// A datafile added again after a name in it was put right: the window asks whether to reassign, naming both
// employees and the count; No leaves the register as it was, Yes reassigns. A meter's placeholder name is listed
// apart, not as a person.
TEST_F(RegisterPageTest, ReAddingACorrectedDatafileAsksWhetherToReassign)
{
    for (const Prompter::Answer answer : {Prompter::Answer::No, Prompter::Answer::Yes}) {
        SCOPED_TRACE(answer == Prompter::Answer::Yes ? "Yes" : "No");
        window.reset();
        QFile::remove(home.filePath("register.sqlite"));
        window = std::make_unique<frmMain>(ws);
        window->UpdateMenus();
        prompter.Log.clear();
        auto folder = Folder();
        // Adams' two measurements first added under "Adam"; Brown's under the meter's placeholder.
        for (const auto& m : folder->Groups.Item(1)->Measurements)
            m->Employee = QStringLiteral("Adam");
        folder->Groups.Item(2)->Measurements.Item(1)->Employee = QStringLiteral("Employee");
        ws.CurrentFolder = folder;
        AddShownFolder();
        ASSERT_EQ(prompter.Log.size(), 1u);
        EXPECT_EQ(prompter.Log[0].Text,
                  "3 added to the register, 0 already held; 1 under a meter's placeholder name, listed as unassigned.");
        RegisterPage& page = window->Register().Page();
        page.Refresh();
        Settle(page);
    Settle(page);
        QTableWidget* employees = Table("tblEmployees");
        ASSERT_EQ(employees->rowCount(), 1);  // "Employee" is no one
        EXPECT_EQ(Cell(employees, 0, "Employee"), "Adam");
        EXPECT_EQ(Table("tblUnassigned")->rowCount(), 1);

        for (const auto& m : folder->Groups.Item(1)->Measurements)
            m->Employee = QStringLiteral("Adams");
        prompter.Answers.push_back(answer);
        AddShownFolder();
        ASSERT_EQ(prompter.Log.size(), 3u);
        EXPECT_EQ(prompter.Log[1].Kind, "ask");
        EXPECT_EQ(prompter.Log[1].ButtonsShown, Prompter::Buttons::YesNo);
        EXPECT_EQ(
            prompter.Log[1].Text,
            "This datafile was added before. It now names Adams for 2 measurements that the register holds from it "
            "under Adam.\n\nReassign them from Adam to Adams?");
        page.Refresh();
        Settle(page);
    Settle(page);
        if (answer == Prompter::Answer::No) {
            // The placeholder's measurement is held already; the two under Adam are neither added nor held.
            EXPECT_EQ(prompter.Log[2].Text.toStdString(),
                      "0 added to the register, 1 already held; 2 held under other names left as they are.");
            ASSERT_EQ(employees->rowCount(), 1);
            EXPECT_EQ(Cell(employees, 0, "Employee"), "Adam");
            EXPECT_EQ(Table("tblHistory")->rowCount(), 0);
        } else {
            EXPECT_EQ(prompter.Log[2].Text.toStdString(), "0 added to the register, 1 already held, 2 reassigned.");
            ASSERT_EQ(employees->rowCount(), 1);
            EXPECT_EQ(Cell(employees, 0, "Employee"), "Adams");
            EXPECT_EQ(Cell(employees, 0, "Highest points"),
                      "100");  // √(2² + 1.5²) = 2.50: 100 · 6.25 / 6.25
            EXPECT_GE(Table("tblHistory")->rowCount(), 1);
            EXPECT_EQ(Cell(Table("tblHistory"), 0, "Action"), "reassign");
        }
    }

    // The placeholder's measurement assigned to the person measured, from the Unassigned tab.
    RegisterPage& page = window->Register().Page();
    QTableWidget* unassigned = Table("tblUnassigned");
    unassigned->selectRow(0);
    OnCorrectionDialog([](RegisterCorrectionDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Assign Measurements");
        d.ToBox()->setEditText("Brown");
        d.Reason()->setText("Brown's badge");
        return true;
    });
    page.findChild<QPushButton*>(QStringLiteral("cmdAssign"))->click();
    Settle(page);
    EXPECT_EQ(unassigned->rowCount(), 0);
    QTableWidget* employees = Table("tblEmployees");
    ASSERT_EQ(employees->rowCount(), 2);
    EXPECT_EQ(Cell(employees, RowOf(employees, "Employee", "Brown"), "Days above EAV"),
              "1");  // 3.00 > 2.5
}

// A tool name beyond the register's bound is cut with the mark, and the message says how many were cut.
TEST_F(RegisterPageTest, AddingSaysHowManyLongNamesWereCut)
{
    auto folder = Folder();
    folder->Groups.Item(1)->Measurements.Item(1)->Tool = QStringLiteral("Grinder ") + QString(250, QLatin1Char('g'));
    ws.CurrentFolder = folder;
    AddShownFolder();
    ASSERT_EQ(prompter.Log.size(), 1u);
    EXPECT_EQ(prompter.Log[0].Text, "3 added to the register, 0 already held; 1 with a name, tool or location longer "
                                    "than 200 characters, cut to 200 and marked ….");
    RegisterPage& page = window->Register().Page();
    page.Refresh();
    Settle(page);
    page.ShowEmployee("Adams", 1);
    Settle(page);
    page.Tabs()->setCurrentIndex(RegisterPage::MeasurementsTab);
    QTableWidget* held = Table("tblMeasurements");
    // "Grinder " and 191 of the g's, then the mark: 200 characters.
    EXPECT_GE(RowOf(held, "Tool", QStringLiteral("Grinder ") + QString(191, QLatin1Char('g')) + QStringLiteral("…")), 0);
}

TEST_F(RegisterPageTest, AddToRegisterThenThePageShowsTheDaysWithTheirChart)
{
    QAction* add = window->findChild<QAction*>(QStringLiteral("mnuFileAddToRegister"));
    ASSERT_NE(add, nullptr);
    add->trigger();  // nothing shown: asks for a folder
    ASSERT_EQ(prompter.Log.size(), 1u);
    EXPECT_EQ(prompter.Log[0].Text, "Please select a folder to add to the register");

    ws.CurrentFolder = Folder();
    add->trigger();
    add->trigger();
    ASSERT_EQ(prompter.Log.size(), 3u);
    EXPECT_EQ(prompter.Log[1].Text, "3 added to the register, 0 already held.");
    EXPECT_EQ(prompter.Log[2].Text, "0 added to the register, 3 already held.");

    // From the home page's button.
    window->ShowHomePage();
    auto* button = window->Home().findChild<QPushButton*>(QStringLiteral("cmdRegister"));
    ASSERT_NE(button, nullptr);
    button->click();
    RegisterPage& page = window->Register().Page();
    EXPECT_TRUE(page.isVisibleTo(window.get()));
    Settle(page);
    QTableWidget* employees = Table("tblEmployees");
    ASSERT_NE(employees, nullptr);
    ASSERT_EQ(employees->rowCount(), 2);
    EXPECT_EQ(employees->item(0, 0)->text(), "Adams");
    EXPECT_EQ(Cell(employees, 0, "Type"), "Hand-arm");
    EXPECT_EQ(Cell(employees, 0, "Days"), "1");
    EXPECT_EQ(Cell(employees, 0, "Days above EAV"),
              "0");                                           // √(2² + 1.5²) = 2.50 is not above 2.5
    EXPECT_EQ(Cell(employees, 0, "Highest points"), "100");   // 100 · 6.25 / 6.25
    EXPECT_EQ(Cell(employees, 1, "Days above EAV"), "1");     // 6 · √(2/8) = 3.00
    EXPECT_EQ(Cell(employees, 1, "Days above VDV EAV"), "");  // hand-arm

    page.ShowEmployee("Adams", 1);

    Settle(page);
    EXPECT_EQ(page.Tabs()->currentIndex(), RegisterPage::DaysTab);
    QTableWidget* days = Table("tblDays");
    ASSERT_EQ(days->rowCount(), 1);
    EXPECT_EQ(days->item(0, 0)->text(), "2024-03-01");
    EXPECT_EQ(days->item(0, 2)->text(), "2.50");
    EXPECT_EQ(days->item(0, 4)->text(), "Drill; Grinder");
    auto* chart = window->findChild<QChartView*>(QStringLiteral("chtDailyExposure"));
    ASSERT_NE(chart, nullptr);
    const auto series = chart->chart()->series();
    ASSERT_GE(series.size(), 3);
    QStringList names;
    for (QAbstractSeries* s : series)
        names << s->name();
    EXPECT_THAT(names, ContainsText("Action value"));
    EXPECT_THAT(names, ContainsText("Limit value"));
    const auto* a8 = qobject_cast<QLineSeries*>(series[0]);
    ASSERT_NE(a8, nullptr);
    ASSERT_EQ(a8->count(), 1);
    EXPECT_NEAR(a8->at(0).y(), 2.5, 1e-6);

    // The home page takes its place again.
    window->ShowHomePage();
    EXPECT_FALSE(page.isVisibleTo(window.get()));
}

// Save as PDF prints the table of the tab in front as the page shows it; the Days tab's report begins with the
// daily A(8) chart, drawn on the page. A target that cannot be written is reported and nothing is left.
TEST_F(RegisterPageTest, SaveAsPdfPrintsTheTableInFront)
{
    ws.CurrentFolder = Folder();
    window->findChild<QAction*>(QStringLiteral("mnuFileAddToRegister"))->trigger();
    RegisterPage& page = window->Register().Page();
    page.Refresh();
    Settle(page);
    auto* save = page.findChild<QPushButton*>(QStringLiteral("cmdSavePdf"));
    ASSERT_NE(save, nullptr);
    ASSERT_NE(page.findChild<QPushButton*>(QStringLiteral("cmdPrintPreview")), nullptr);

    const QString employees = home.filePath("employees.pdf");
    page.Tabs()->setCurrentIndex(RegisterPage::EmployeesTab);
    prompter.FileNames.push_back(employees);
    save->click();
    QStringList lines = PageLines(PdfPages(employees).join(QLatin1Char('\n')));
    EXPECT_THAT(lines, ContainsText("Employees"));
    // The criteria of both kinds are longer than the page is wide: the note goes on to the next line instead of
    // off the page.
    EXPECT_TRUE(
        PdfPages(employees).join(' ').simplified().contains("Whole-body: action value (EAV) 0.50 m/s², limit "
                                                            "value (ELV) 1.15 m/s²"))
        << PdfPages(employees).join('\n').toStdString();
    // Adams: hand-arm, 1 day, none above EAV or ELV, 100 points, last day 2024-03-01; Brown: 1 day above EAV.
    EXPECT_TRUE(lines.filter(QRegularExpression("^Adams\\s+Hand-arm\\s+1\\s+0\\s+0\\s+100\\s+2024-03-01")).size() == 1)
        << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.filter(QRegularExpression("^Brown\\s+Hand-arm\\s+1\\s+1\\s+0\\s+\\d+\\s+2024-03-01")).size() == 1)
        << lines.join('\n').toStdString();

    const QString days = home.filePath("days.pdf");
    page.ShowEmployee("Adams", 1);
    Settle(page);
    prompter.FileNames.push_back(days);
    save->click();
    const QStringList pages = PdfPages(days);
    ASSERT_EQ(pages.size(), 1);
    lines = PageLines(pages.first());
    EXPECT_THAT(lines, ContainsText("Adams: hand-arm days"));
    EXPECT_TRUE(lines.filter(QRegularExpression("^2024-03-01\\s+2\\s+2\\.50\\s+100\\s+Drill; Grinder$")).size() == 1)
        << pages.first().toStdString();
    // The chart is drawn on the page, not pasted in as a picture: its dashed action (orange) and limit (red) lines
    // are there when the page is rendered.
    EXPECT_EQ(PdfPictureCount(days), 0);
    // Pixels of the first page near the orange and the red of the chart's lines.
    const auto colours = [&](const QString& pdf) {
        const QString rendered = pdf.chopped(4);
        RunPdfTool("pdftoppm", {"-png", "-r", "100", "-singlefile", pdf, rendered});
        const QImage image(rendered + ".png");
        EXPECT_FALSE(image.isNull());
        std::pair<int, int> counts{0, 0};
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                counts.first += c.red() > 200 && c.green() > 90 && c.green() < 200 && c.blue() < 110 ? 1 : 0;
                counts.second += c.red() > 150 && c.green() < 80 && c.blue() < 80 ? 1 : 0;
            }
        return counts;
    };
    const auto [orange, red] = colours(days);
    const auto [orangeWithout, redWithout] = colours(employees);
    // The page frame (logo) is the same on both pages; the chart's lines are the difference.
    EXPECT_GT(orange - orangeWithout, 100);
    EXPECT_GT(red - redWithout, 100);

    const std::size_t messages = prompter.Log.size();
    prompter.FileNames.push_back(home.filePath("missing/days.pdf"));
    save->click();
    // The save dialog, then one message.
    ASSERT_EQ(prompter.Log.size(), messages + 2);
    EXPECT_EQ(prompter.Log[messages].Kind, "save");
    EXPECT_EQ(prompter.Log.back().Kind, "message");
    EXPECT_TRUE(prompter.Log.back().Text.startsWith("The report was not saved."))
        << prompter.Log.back().Text.toStdString();
    EXPECT_EQ(prompter.Log.back().IconShown, Prompter::Icon::Critical);
    EXPECT_FALSE(QFile::exists(home.filePath("missing/days.pdf")));
}

}  // namespace

// Export Table as CSV writes where a link at the chosen name leads (the link stays a link) and refuses a FIFO, a
// device or a folder there with a message naming it, leaving it as it was and never waiting on the FIFO.
TEST_F(RegisterPageTest, CsvExportFollowsLinksAndRefusesWhatIsNotAFile)
{
    ws.CurrentFolder = Folder();
    AddShownFolder();
    RegisterPage& page = window->Register().Page();
    page.Refresh();
    Settle(page);
    page.Tabs()->setCurrentIndex(RegisterPage::EmployeesTab);
    auto* exportCsv = page.findChild<QPushButton*>(QStringLiteral("cmdExportCsv"));
    ASSERT_NE(exportCsv, nullptr);

    const QDir dir(home.path());
    const QString real = dir.filePath("real.csv");
    {
        QFile old(real);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old contents");
    }
    const QString link = dir.filePath("link.csv");
    ASSERT_TRUE(QFile::link("real.csv", link));
    prompter.FileNames.push_back(link);
    prompter.Log.clear();
    exportCsv->click();
    const auto messages = [&] {
        QStringList shown;
        for (const auto& entry : prompter.Log)
            if (entry.Kind == QLatin1String("message"))
                shown << entry.Text;
        return shown;
    };
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    QFile written(real);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray csv = written.readAll();
    EXPECT_TRUE(csv.contains("Adams") && csv.contains("Brown")) << csv.toStdString();

    // With the setting on, the user's decimal separator, and ";" between fields where that is a comma: the
    // heading line (no number in it) is the same with ";" for ",".
    const QLocale before = ws.App.Locale;
    ws.Prefs.CsvLocaleNumbers = true;
    ws.App.Locale = QLocale(QLocale::German, QLocale::Germany);
    const QString german = dir.filePath("german.csv");
    prompter.FileNames.push_back(german);
    exportCsv->click();
    ws.Prefs.CsvLocaleNumbers = false;
    ws.App.Locale = before;
    QFile germanFile(german);
    ASSERT_TRUE(germanFile.open(QIODevice::ReadOnly));
    const QByteArray germanCsv = germanFile.readAll();
    ASSERT_TRUE(germanCsv.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(germanCsv.mid(3, germanCsv.indexOf('\r') - 3), QByteArray(csv.mid(3, csv.indexOf('\r') - 3)).replace(',', ';'));
    // The hours of use, one place: "1,5" and never "1.5".
    const QString germanText = QString::fromUtf8(germanCsv);
    EXPECT_THAT(germanText, ContainsText(QRegularExpression(QStringLiteral(";\\d+,\\d;")))) << germanCsv.toStdString();
    EXPECT_THAT(germanText, ::testing::Not(ContainsText(QRegularExpression(QStringLiteral(";\\d+\\.\\d;"))))) << germanCsv.toStdString();

    const QString fifo = dir.filePath("fifo.csv");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString nullLink = dir.filePath("null.csv");
    ASSERT_TRUE(QFile::link("/dev/null", nullLink));
    const QString folder = dir.filePath("folder.csv");
    ASSERT_TRUE(dir.mkpath("folder.csv"));
    const struct {
        QString path;
        const char* kind;
    } refused[] = {{fifo, "a FIFO"}, {nullLink, "a character device"}, {folder, "a folder"}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.path.toStdString());
        prompter.FileNames.push_back(c.path);
        prompter.Log.clear();
        exportCsv->click();
        const QStringList shown = messages();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].contains(c.path) && shown[0].contains(QLatin1String(c.kind))) << shown[0].toStdString();
    }
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(QFileInfo(nullLink).isSymLink());
    EXPECT_TRUE(QDir(folder).isEmpty());
}

// The exports' dialogs suggest the table's name and today's date (the fixture's clock: 6 May 2024), and a name
// typed without an extension gets the export's own, so the file opens in the program it is meant for.
TEST_F(RegisterPageTest, ExportsSuggestTheTableAndDateAndAddTheirExtension)
{
    ws.CurrentFolder = Folder();
    AddShownFolder();
    RegisterPage& page = window->Register().Page();
    page.Refresh();
    Settle(page);
    page.Tabs()->setCurrentIndex(RegisterPage::EmployeesTab);
    const struct {
        const char* button;
        const char* typed;
        const char* suggested;
        const char* written;
    } cases[] = {
        {"cmdExportCsv", "employees", "Employees 2024-05-06.csv", "employees.csv"},
        {"cmdExportXlsx", "employees", "Employees 2024-05-06.xlsx", "employees.xlsx"},
        {"cmdExportRegister", "whole", "Register 2024-05-06.xlsx", "whole.xlsx"},
        {"cmdExportCsv", "kept.txt", "Employees 2024-05-06.csv", "kept.txt"},  // an extension typed is kept
        {"cmdSavePdf", "report", "Employees 2024-05-06.pdf", "report.pdf"},
    };
    const QDir dir(home.path());
    for (const auto& c : cases) {
        prompter.Log.clear();
        prompter.FileNames.push_back(dir.filePath(QLatin1String(c.typed)));
        auto* button = page.findChild<QPushButton*>(QLatin1String(c.button));
        ASSERT_NE(button, nullptr) << c.button;
        button->click();
        ASSERT_FALSE(prompter.Log.empty()) << c.button;
        EXPECT_EQ(prompter.Log[0].Kind, "save") << c.button;
        EXPECT_EQ(prompter.Log[0].Suggested, QLatin1String(c.suggested)) << c.button;
        EXPECT_GT(QFileInfo(dir.filePath(QLatin1String(c.written))).size(), 0) << c.button << " " << c.written;
        if (QLatin1String(c.written) != QLatin1String(c.typed)) {
            EXPECT_FALSE(QFileInfo::exists(dir.filePath(QLatin1String(c.typed)))) << c.button;
        }
    }
}
