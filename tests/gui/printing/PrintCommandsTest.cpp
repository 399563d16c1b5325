/*
 * Drives the print and PDF export commands through a real main window and checks what comes out.
 * Each test normally clicks a tree node, which sets the workspace's current view, and then
 * triggers an action or calls the print function directly. The results are read back from the
 * PDF's text, from the returned error or from the prompter's log of dialogs and messages. Answers
 * must be set up before an action is triggered, because its dialogs run inside that call: file
 * names are queued on the prompter, and the modal printer dialog is answered by a timer.
 */
#include "../navigation/NavigationFixture.h"
#include "PdfTools.h"
#include "core/app/NodeKeys.h"
#include "core/model/clsLocation.h"
#include "core/model/clsOctave.h"
#include "gui/navigation/LocationMenus.h"
#include "gui/navigation/TreeManager.h"
#include "gui/window/frmMain.h"
#include "gui/printing/PrintCommands.h"
#include "gui/printing/PrintManager.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTimer>
#include <QSettings>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// NavigationFixture is the first base, so the workspace and prompter it supplies exist before the
// window is built on them and outlive it. Members are destroyed in reverse order, so the window
// also goes before the two temporary directories.
struct PrintCommandsTest : NavigationFixture, ::testing::Test {
    QTemporaryDir config;
    QTemporaryDir out;
    std::unique_ptr<frmMain> window;
    std::shared_ptr<clsFolder> folder;

    PrintCommandsTest()
    {
        // Has to come before the window is built: the path applies only to QSettings objects
        // created afterwards, and it keeps user-scope INI settings inside the temporary directory.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
        window = std::make_unique<frmMain>(ws);
        folder = ReadFolder();
        auto location = std::make_shared<clsLocation>();
        location->Name = QStringLiteral("Gearbox");
        auto reading = std::make_shared<clsLocationData>();
        reading->SampleDate = clsDate{9, 9, 99};
        reading->SampleTime = clsTime{7, 30, 0, 0};
        // Together with the type ACC this is the reading that the export test looks for in the
        // printed table as "3.25ms-2".
        reading->Value = 3.25f;
        reading->xType = QStringLiteral("ACC");
        reading->Include = QStringLiteral("Y");
        location->LocationDatas.Add(reading);
        folder->Locations->Add(location);
        auto snapshot = std::make_shared<clsOctave>();
        snapshot->Name = QStringLiteral("Baseline");
        snapshot->xType = QStringLiteral("ACC");
        snapshot->Oct1k = 2.5f;
        folder->Octaves->Add(snapshot);
        ws.OpenFolders.Add(folder);
        ws.RequestTree(folder, false);
        window->UpdateMenus();
        window->show();
    }

    // Searches all the window's descendants by object name and gives null when no action has it.
    QAction* Action(const char* name) const { return window->findChild<QAction*>(QLatin1String(name)); }

    void Click(const QString& key)
    {
        ClickTreeNode(*window, key);
    }

    // Looks only at the menu's own entries, not into submenus, and compares the full text, so the
    // mnemonic's ampersand has to be part of it.
    static bool HasItem(const QMenu* menu, const QString& text)
    {
        for (const QAction* a : menu->actions())
            if (a->text() == text)
                return true;
        return false;
    }
};

}  // namespace

TEST_F(PrintCommandsTest, FileMenuToolbarAndViewMenusOfferPrinting)
{
    EXPECT_EQ(Action("mnuFilePrint")->text(), "&Print");
    EXPECT_EQ(Action("mnuFilePrintPreview")->text(), "Print Pre&view...");
    EXPECT_EQ(Action("mnuFileExportPdf")->text(), "&Export as PDF...");
    ASSERT_NE(Action("tbPrint"), nullptr);
    EXPECT_EQ(Action("tbPrint")->data().toString(), "Print");
    QAction* groupPrint = Action("mnuPopupGroupPrint");
    ASSERT_NE(groupPrint, nullptr);
    EXPECT_EQ(groupPrint->text(), "&Print Current View");
    // Ctrl+P is File, Print's (it prints the same view in front), shown in the File menu.
    EXPECT_TRUE(groupPrint->shortcut().isEmpty());
    // Only one of the two actions may carry the key: Qt treats a shortcut shared by two active
    // actions as ambiguous and triggers neither.
    EXPECT_EQ(Action("mnuFilePrint")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    EXPECT_TRUE(HasItem(window->LocationEditMenus().mnuPopupLocation(), QStringLiteral("&Print Current View")));
    EXPECT_TRUE(HasItem(window->LocationEditMenus().mnuPopupOctave(), QStringLiteral("&Print Current View")));
}

TEST_F(PrintCommandsTest, ExportAsPdfWritesTheViewInFront)
{
    // The last argument picks the group: 1 prints the report naming Adams, and 2, used in the
    // printer test below, the one naming Brown.
    Click(NodeKeys::GroupKey(folder->iTreeID, 1, 1));
    ASSERT_EQ(ws.CurrentView, ViewKind::Measurement);
    const QString groupPdf = out.filePath(QStringLiteral("adams"));  // the extension is added
    prompter.FileNames.push_back(groupPdf);
    Action("mnuFileExportPdf")->trigger();
    ASSERT_TRUE(QFile::exists(groupPdf + QStringLiteral(".pdf")));
    const QStringList pages = PdfPages(groupPdf + QStringLiteral(".pdf"));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_THAT(pages[0], ContainsText(QStringLiteral("Hand-arm vibration - Calculator")));
    EXPECT_THAT(pages[0], ContainsText(QStringLiteral("Adams")));

    Click(NodeKeys::LocationKey(folder->iTreeID, 1));
    ASSERT_EQ(ws.CurrentView, ViewKind::LocationTable);
    // This name already ends in .pdf and is read back unchanged, so the extension is not added
    // twice.
    const QString tablePdf = out.filePath(QStringLiteral("gearbox.pdf"));
    prompter.FileNames.push_back(tablePdf);
    Action("mnuFileExportPdf")->trigger();
    const QStringList table = PdfPages(tablePdf);
    ASSERT_EQ(table.size(), 1);
    EXPECT_THAT(table[0], ContainsText(QStringLiteral("Location Data Table")));
    EXPECT_THAT(table[0], ContainsText(QStringLiteral("3.25ms-2")));
    // Two save prompts and nothing else: a successful export shows no message.
    EXPECT_TRUE(prompter.Log.size() == 2 && prompter.Log[0].Kind == "save" && prompter.Log[1].Kind == "save");
}

TEST_F(PrintCommandsTest, ExportToAFolderThatCannotBeWrittenSaysSo)
{
    Click(NodeKeys::GroupKey(folder->iTreeID, 1, 1));
    // The folder "gone" is never created, so the export fails after the file name has been
    // accepted.
    const QString target = out.filePath(QStringLiteral("gone/report.pdf"));
    prompter.FileNames.push_back(target);
    Action("mnuFileExportPdf")->trigger();
    EXPECT_FALSE(QFile::exists(target));
    ASSERT_EQ(prompter.Log.size(), 2u);
    EXPECT_EQ(prompter.Log[1].Kind, "message");
    EXPECT_TRUE(prompter.Log[1].Text.startsWith(QStringLiteral("The report was not saved.")));
    EXPECT_EQ(prompter.Log[1].IconShown, Prompter::Icon::Critical);

    // Cancelling the save dialog writes nothing and says nothing.
    prompter.FileNames.push_back(std::nullopt);
    Action("mnuFileExportPdf")->trigger();
    // The log grows from 2 to 3 by the cancelled save prompt itself; a message after it would make
    // 4.
    EXPECT_EQ(prompter.Log.size(), 3u);
    // Hidden files are listed too, so a temporary file left behind by either attempt would be
    // noticed.
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(PrintCommandsTest, PrintAndPreviewDrawTheViewInFrontOnThePrinterGiven)
{
    // The printer the dialog returns, here a PDF printer in the orientation chosen there.
    const QString pdf = out.filePath(QStringLiteral("printed.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageOrientation(QPageLayout::Portrait);

    ws.CurrentView = ViewKind::Home;  // the home page has no report
    // The refusal leaves the printer usable: the same object prints the group report below.
    EXPECT_FALSE(PrintToPrinter(ws, WindowReportViews(*window), printer));

    Click(NodeKeys::GroupKey(folder->iTreeID, 1, 2));
    ASSERT_EQ(ws.CurrentView, ViewKind::Measurement);
    ASSERT_TRUE(PrintToPrinter(ws, WindowReportViews(*window), printer));
    const QStringList pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_THAT(pages[0], ContainsText(QStringLiteral("Hand-arm vibration - Calculator")));
    EXPECT_THAT(pages[0], ContainsText(QStringLiteral("Brown")));
    EXPECT_TRUE(prompter.Log.empty());
}

TEST_F(PrintCommandsTest, EveryPrintItemOpensThePrinterDialogWithLandscapePreselected)
{
    const int id = folder->iTreeID;
    const struct {
        QString node;
        const char* item;
    } cases[] = {
        {NodeKeys::GroupKey(id, 1, 1), "mnuFilePrint"},
        {NodeKeys::GroupKey(id, 1, 1), "tbPrint"},
        {NodeKeys::GroupKey(id, 1, 1), "mnuPopupGroupPrint"},
        {NodeKeys::LocationKey(id, 1), "mnuPopupLocationPrint"},
        {NodeKeys::SnapshotKey(id, 1), "mnuPopupOctavePrint"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        Click(c.node);
        bool shown = false;
        // Starts as the opposite of what is expected, so Landscape can only have been read from
        // the dialog.
        QPageLayout::Orientation orientation = QPageLayout::Portrait;
        // Queued before the trigger, which blocks while the dialog is open; the timer then fires
        // in the dialog's own event loop. If no printer dialog is active, shown stays false and
        // the check fails.
        QTimer::singleShot(0, [&] {
            if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
                shown = true;
                orientation = dialog->printer()->pageLayout().orientation();
                dialog->reject();  // Cancel ends the command
            }
        });
        Action(c.item)->trigger();
        EXPECT_TRUE(shown);
        EXPECT_EQ(orientation, QPageLayout::Landscape);
    }
    EXPECT_TRUE(prompter.Log.empty());
}

TEST_F(PrintCommandsTest, PrintingWithNoPrinterOrOneThatRefusesSaysSo)
{
    // A printer that does not take the report: here a PDF file in a folder that does not exist.
    Click(NodeKeys::GroupKey(folder->iTreeID, 1, 1));
    QPrinter refusing(QPrinter::HighResolution);
    refusing.setOutputFormat(QPrinter::PdfFormat);
    refusing.setOutputFileName(out.filePath(QStringLiteral("gone/printed.pdf")));
    QString error;
    // The reason comes back through the error argument, not the prompter, so the log is still
    // empty when the dialog part below expects exactly one entry.
    EXPECT_FALSE(PrintToPrinter(ws, WindowReportViews(*window), refusing, &error));
    EXPECT_THAT(error, ContainsText(QStringLiteral("did not accept the report"))) << error.toStdString();

    // The printer dialog accepted with no printer to choose from: a message instead of silence.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "this machine has printers; accepting the dialog would print";
    // Accepts the dialog from within its event loop, as the trigger below does not return until it
    // closes.
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    Action("mnuFilePrint")->trigger();
    ASSERT_EQ(prompter.Log.size(), 1u);
    EXPECT_EQ(prompter.Log[0].Kind, "message");
    EXPECT_TRUE(prompter.Log[0].Text.startsWith(QStringLiteral("No printer is set up on this computer.")))
        << prompter.Log[0].Text.toStdString();
    // A missing printer is shown as a warning, whereas a failed PDF export is shown as critical.
    EXPECT_EQ(prompter.Log[0].IconShown, Prompter::Icon::Warning);
}
