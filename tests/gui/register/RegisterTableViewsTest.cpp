// The register page's tables as a user works them: a click on a heading sorts by that column (numbers as numbers,
// dates as dates), the filter boxes above the employee and tool tables keep the rows whose name holds the text, and
// what a button does to the selected row follows the row however the table is sorted.
#include "../navigation/NavigationFixture.h"
#include "gui/register/RegisterCommands.h"
#include "gui/register/RegisterPage.h"
#include "RegisterWaits.h"

#include <QAction>
#include <QHeaderView>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>

namespace {

struct RegisterTableViewsTest : NavigationFixture, ::testing::Test {
    QTemporaryDir home;
    std::unique_ptr<frmMain> window;

    RegisterTableViewsTest()
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.filePath("config"));
        qputenv("TREMORA_REGISTER", home.filePath("register.sqlite").toUtf8());
        window = std::make_unique<frmMain>(ws);
        window->UpdateMenus();
        window->resize(1200, 800);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    ~RegisterTableViewsTest() override { qunsetenv("TREMORA_REGISTER"); }

    // All on 1 March, each for 2 h: Adams 4.0 m/s² with the drill and 3.0 with the grinder, Brown 6.0 with the
    // drill, Clark 12.0 with the sander. Tools' medians: drill (4.0 + 6.0) / 2 = 5.00, grinder 3.00, sander 12.00
    // (as text "12.00" would come before "3.00"). Highest points, points = 100 · (A(8) / 2.5)², A(8) = a · √(2/8):
    // Adams A(8) = √(2.0² + 1.5²) = 2.50, 100; Brown 3.00, 144; Clark 6.00, 576.
    RegisterPage& PageWithFolder()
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
        f->Groups.Add(Group("Clark", 1, {m("Clark", "Sander", 9, 12.0)}));
        ws.OpenFolders.Add(f);
        ws.RequestTree(f, false);
        ws.CurrentFolder = f;
        window->findChild<QAction*>(QStringLiteral("mnuFileAddToRegister"))->trigger();
        window->ShowRegisterPage();
        RegisterPage& page = window->Register().Page();
        page.Refresh();
        Settle(page);
        return page;
    }

    static int Column(QTableWidget* view, const QString& heading)
    {
        for (int c = 0; c < view->columnCount(); ++c)
            if (view->horizontalHeaderItem(c) &&
                view->horizontalHeaderItem(c)->text().replace(QLatin1Char('\n'), QLatin1Char(' ')) == heading)
                return c;
        return -1;
    }
    static void ClickHeading(QTableWidget* view, int column)
    {
        QHeaderView* header = view->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }
    // The first column's texts of the rows shown, top to bottom.
    static QStringList ShownNames(QTableWidget* view)
    {
        QStringList names;
        for (int r = 0; r < view->rowCount(); ++r)
            if (!view->isRowHidden(r))
                names << view->item(r, 0)->text();
        return names;
    }
};

TEST_F(RegisterTableViewsTest, AClickOnAHeadingSortsByItsValuesAndASecondTheOtherWay)
{
    RegisterPage& page = PageWithFolder();
    const struct {
        RegisterPage::Tab tab;
        const char* heading;
        int clicks;
        QStringList expected;
    } cases[] = {
        {RegisterPage::ToolsTab, "Median (m/s²)", 1, {"Grinder", "Drill", "Sander"}},
        {RegisterPage::ToolsTab, "Median (m/s²)", 2, {"Sander", "Drill", "Grinder"}},
        {RegisterPage::ToolsTab, "Tool", 1, {"Drill", "Grinder", "Sander"}},
        {RegisterPage::ToolsTab, "Measurements", 2, {"Drill", "Grinder", "Sander"}},  // 2, 1, 1: the 1s keep order
        {RegisterPage::EmployeesTab, "Highest points", 2, {"Clark", "Brown", "Adams"}},
        {RegisterPage::EmployeesTab, "Employee", 2, {"Clark", "Brown", "Adams"}},
        {RegisterPage::EmployeesTab, "Employee", 1, {"Adams", "Brown", "Clark"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.heading) + " x" + std::to_string(c.clicks));
        page.Tabs()->setCurrentIndex(c.tab);
        QTableWidget* view = page.View(c.tab);
        page.Refresh();  // the register's own order again
        Settle(page);
        const int column = Column(view, QString::fromUtf8(c.heading));
        ASSERT_GE(column, 0);
        for (int i = 0; i < c.clicks; ++i)
            ClickHeading(view, column);
        EXPECT_EQ(ShownNames(view), c.expected);
        EXPECT_EQ(view->horizontalHeader()->sortIndicatorSection(), column);
    }
}

TEST_F(RegisterTableViewsTest, TheButtonsActOnTheSelectedRowOfASortedTable)
{
    RegisterPage& page = PageWithFolder();
    page.Tabs()->setCurrentIndex(RegisterPage::EmployeesTab);
    QTableWidget* view = page.View(RegisterPage::EmployeesTab);
    ClickHeading(view, Column(view, QStringLiteral("Employee")));
    ClickHeading(view, Column(view, QStringLiteral("Employee")));  // Clark, Brown, Adams
    const struct {
        int row;
        const char* employee;
    } cases[] = {{0, "Clark"}, {2, "Adams"}, {1, "Brown"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.employee);
        view->selectRow(c.row);
        page.findChild<QPushButton*>(QStringLiteral("cmdShowDays"))->click();
        EXPECT_EQ(page.ShownEmployee(), c.employee);
    }
}

TEST_F(RegisterTableViewsTest, TheFilterBoxesKeepTheRowsWhoseNameHoldsTheTextInAnyCase)
{
    RegisterPage& page = PageWithFolder();
    const struct {
        RegisterPage::Tab tab;
        const char* box;
        const char* text;
        QStringList expected;
    } cases[] = {
        {RegisterPage::EmployeesTab, "txtFilterEmployees", "", {"Adams", "Brown", "Clark"}},
        {RegisterPage::EmployeesTab, "txtFilterEmployees", "AD", {"Adams"}},
        {RegisterPage::EmployeesTab, "txtFilterEmployees", "r", {"Brown", "Clark"}},
        {RegisterPage::EmployeesTab, "txtFilterEmployees", "zz", {}},
        {RegisterPage::ToolsTab, "txtFilterTools", "DRI", {"Drill"}},
        {RegisterPage::ToolsTab, "txtFilterTools", "er", {"Grinder", "Sander"}},
        {RegisterPage::ToolsTab, "txtFilterTools", "", {"Drill", "Grinder", "Sander"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " '" + c.text + "'");
        page.Tabs()->setCurrentIndex(c.tab);
        auto* box = page.findChild<QLineEdit*>(QLatin1String(c.box));
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->accessibleName().isEmpty());
        box->clear();
        QTest::keyClicks(box, QLatin1String(c.text));
        EXPECT_EQ(ShownNames(page.View(c.tab)), c.expected);
        // A refill of the table keeps the filter.
        page.Refresh();
        Settle(page);
        EXPECT_EQ(ShownNames(page.View(c.tab)), c.expected);
    }
}

// View, Find in Register, Ctrl+F as the menu shows, goes to the filter of the table in front, or from a tab
// without one to the employees' filter, with what it holds selected so typing replaces it.
TEST_F(RegisterTableViewsTest, CtrlFGoesToTheFilterOfTheTableInFront)
{
    RegisterPage& page = PageWithFolder();
    auto* item = window->findChild<QAction*>(QStringLiteral("mnuViewFindInRegister"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->shortcut(), QKeySequence(QKeySequence::Find));
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const struct {
        RegisterPage::Tab from;
        RegisterPage::Tab to;
        const char* box;
    } cases[] = {
        {RegisterPage::EmployeesTab, RegisterPage::EmployeesTab, "txtFilterEmployees"},
        {RegisterPage::ToolsTab, RegisterPage::ToolsTab, "txtFilterTools"},
        {RegisterPage::HistoryTab, RegisterPage::EmployeesTab, "txtFilterEmployees"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        page.Tabs()->setCurrentIndex(c.from);
        auto* box = page.findChild<QLineEdit*>(QLatin1String(c.box));
        ASSERT_NE(box, nullptr);
        box->setText(QStringLiteral("old"));
        page.View(c.from)->setFocus();
        QTest::keyClick(page.View(c.from), Qt::Key_F, Qt::ControlModifier);
        EXPECT_EQ(page.Tabs()->currentIndex(), c.to);
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(box->selectedText(), QStringLiteral("old"));
        box->clear();
    }
}

}  // namespace
