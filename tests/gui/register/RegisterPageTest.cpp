// The register in the window: File, Add to Register, the Register page reached from the home page, and the
// days of an employee with their chart, over a real SQLite register in a temporary folder.
#include "../navigation/NavigationFixture.h"
#include "../printing/PdfTools.h"
#include "navigation/HomePage.h"
#include "register/RegisterCommands.h"
#include "register/RegisterPage.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLineSeries>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>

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

    // Adams: 4.0 m/s² for 2 h with the drill and 3.0 m/s² for 2 h with the grinder on 1 March; Brown: 6.0 m/s²
    // for 2 h on 1 March.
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
};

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
    QTableWidget* employees = Table("tblEmployees");
    ASSERT_NE(employees, nullptr);
    ASSERT_EQ(employees->rowCount(), 2);
    EXPECT_EQ(employees->item(0, 0)->text(), "Adams");
    EXPECT_EQ(employees->item(0, 1)->text(), "Hand-arm");
    EXPECT_EQ(employees->item(0, 2)->text(), "1");  // days
    EXPECT_EQ(employees->item(0, 3)->text(), "0");  // √(2² + 1.5²) = 2.50 is not above 2.5
    EXPECT_EQ(employees->item(0, 5)->text(), "100");
    EXPECT_EQ(employees->item(1, 3)->text(), "1");  // 6 · √(2/8) = 3.00

    page.ShowEmployee("Adams", 1);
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
    EXPECT_TRUE(names.contains("Action value"));
    EXPECT_TRUE(names.contains("Limit value"));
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
    auto* save = page.findChild<QPushButton*>(QStringLiteral("cmdSavePdf"));
    ASSERT_NE(save, nullptr);
    ASSERT_NE(page.findChild<QPushButton*>(QStringLiteral("cmdPrintPreview")), nullptr);

    const QString employees = home.filePath("employees.pdf");
    page.Tabs()->setCurrentIndex(RegisterPage::EmployeesTab);
    prompter.FileNames.push_back(employees);
    save->click();
    QStringList lines = PageLines(PdfPages(employees).join(QLatin1Char('\n')));
    EXPECT_TRUE(lines.contains("Employees"));
    // Adams: 1 day, none above EAV or ELV, 100 points, last day 2024-03-01; Brown: 1 day above EAV.
    EXPECT_TRUE(lines.filter(QRegularExpression("^Adams\\s+Hand-arm\\s+1\\s+0\\s+0\\s+100\\s+2024-03-01")).size() == 1)
        << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.filter(QRegularExpression("^Brown\\s+Hand-arm\\s+1\\s+1\\s+0\\s+\\d+\\s+2024-03-01")).size() == 1)
        << lines.join('\n').toStdString();

    const QString days = home.filePath("days.pdf");
    page.ShowEmployee("Adams", 1);
    prompter.FileNames.push_back(days);
    save->click();
    const QStringList pages = PdfPages(days);
    ASSERT_EQ(pages.size(), 1);
    lines = PageLines(pages.first());
    EXPECT_TRUE(lines.contains("Adams: hand-arm days"));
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
    EXPECT_TRUE(prompter.Log.back().Text.startsWith("The report was not saved.")) << prompter.Log.back().Text.toStdString();
    EXPECT_EQ(prompter.Log.back().IconShown, Prompter::Icon::Critical);
    EXPECT_FALSE(QFile::exists(home.filePath("missing/days.pdf")));
}

}  // namespace
