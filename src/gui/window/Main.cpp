#include "gui/window/Main.h"
#include "gui/app/DesktopIntegration.h"

#include "core/app/ViewKinds.h"

#include "core/app/Application.h"
#include "gui/app/ApplyFormTexts.h"
#include "core/app/BuildInfo.h"
#include "core/app/Translations.h"
#include "core/model/Clock.h"
#include "gui/app/EditionResources.h"
#include "gui/app/PictureFile.h"
#include "gui/app/ProgramStyle.h"
#include "gui/app/QtPrompter.h"
#include "core/app/Workspace.h"
#include "gui/app/frmSplash.h"
#include "core/app/NodeKeys.h"
#include "core/app/PreferencesStore.h"
#include "gui/navigation/TreeManager.h"
#include "gui/navigation/LocationMenus.h"
#include "gui/window/frmMain.h"
#include "gui/register/RegisterCommands.h"
#include "gui/register/RegisterPage.h"
#include "gui/views/MeasurementDisplay.h"
#include "gui/views/frmOptions.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>

namespace {
// A picture of a dialog as the user sees it: with the window manager's frame and title bar when there is one
// (X11), otherwise its contents.
QPixmap Picture(QWidget& window)
{
    const QRect frame = window.frameGeometry();
    if (QGuiApplication::platformName() == QLatin1String("xcb") && frame != window.geometry() && window.screen())
        return window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    return window.grab();
}

// Where a screenshot of the main window goes once it is up (set by the run script under a virtual display).
// For the pictures of the documentation, TREMORA_SCREENSHOT_OPEN names a datafile to show first,
// TREMORA_SCREENSHOT_TAB the tab of the measurement display to show (counted from 0), and
// TREMORA_SCREENSHOT_VIEW a view of its legacy records ("location-chart" or "comparison") instead of its
// first group, or "register" for the exposure register's page, and TREMORA_SCREENSHOT_DIALOG a dialog of the
// group's Edit menu to picture instead of the window ("edit-log" or "rename").
void ScheduleScreenshot(frmMain& window)
{
    const QString path = qEnvironmentVariable("TREMORA_SCREENSHOT");
    if (path.isEmpty())
        return;
    const QString datafile = qEnvironmentVariable("TREMORA_SCREENSHOT_OPEN");
    bool tabGiven = false;
    const int tab = qEnvironmentVariableIntValue("TREMORA_SCREENSHOT_TAB", &tabGiven);
    QTimer::singleShot(1500, &window, [&window, path, datafile, tab, tabGiven] {
        // A virtual display has no window manager to maximise the window; fill the screen by hand.
        if (const QScreen* screen = window.screen(); screen && window.frameGeometry().size() != screen->availableSize())
            window.setGeometry(screen->availableGeometry());
        // Timed first, so that the picture is taken even while a message of the view waits for an answer. The
        // program then ends (leaving any such message too): the picture is all that was asked for.
        QTimer::singleShot(datafile.isEmpty() ? 500 : 3000, &window, [&window, path] {
            // A dialog with its title bar; the main window's contents (its caption is the datafile's path).
            QWidget* dialog = QApplication::activeModalWidget();
            QString error;
            const bool saved = WritePictureFile((dialog ? Picture(*dialog) : window.grab()).toImage(), path, error);
            if (saved && path != QLatin1String("-"))
                std::fprintf(stdout, "Screenshot saved to %s\n", qPrintable(path));
            else if (!saved)
                std::fprintf(stderr, "The screenshot could not be saved: %s\n", qPrintable(error));
            std::fflush(stdout);
            QApplication::exit(saved ? 0 : 1);
        });
        const QString view = qEnvironmentVariable("TREMORA_SCREENSHOT_VIEW");
        if (view == QLatin1String("register")) {  // the exposure register's page, of the register in use
            window.ShowRegisterPage();
            if (tabGiven)
                window.Register().Page().Tabs()->setCurrentIndex(tab);
            return;
        }
        if (!datafile.isEmpty() && window.OpenPath(datafile) &&
            (view.isEmpty() || !window.LocationEditMenus().ShowExample(view))) {
            window.SelectFirstGroup();
            if (tabGiven)
                window.Display().listViewTab()->setCurrentIndex(tab);
            const QString dialog = qEnvironmentVariable("TREMORA_SCREENSHOT_DIALOG");
            const char* item = dialog == QLatin1String("edit-log") ? "mnuPopupGroupEditLogInfo"
                               : dialog == QLatin1String("rename") ? "mnuPopupGroupRename"
                                                                   : nullptr;
            if (item)  // after this turn: the dialog waits modally until the picture is taken
                QTimer::singleShot(500, &window, [&window, item] {
                    if (auto* menu = window.findChild<QMenu*>(QStringLiteral("mnuPopupGroup")))
                        emit menu->aboutToShow();  // enables the items as opening the menu would
                    if (auto* action = window.findChild<QAction*>(QLatin1String(item)))
                        action->trigger();
                });
        }
    });
}
QTreeWidgetItem* FirstGroupNode(QTreeWidgetItem* node)
{
    if (NodeKindOf(NodeKeys::KindOf(TreeManager::KeyOf(node))) == NodeKind::Group)
        return node;
    for (int i = 0; i < node->childCount(); ++i)
        if (QTreeWidgetItem* group = FirstGroupNode(node->child(i)))
            return group;
    return nullptr;
}

// For the documentation: TREMORA_SCREENSHOT_SETTINGS names a folder that receives a picture of each tab of the
// Settings dialog ("settings-general.png", ...); the program ends when they are saved.
void ScheduleSettingsPictures(Workspace& ws, frmMain& window)
{
    const QString folder = qEnvironmentVariable("TREMORA_SCREENSHOT_SETTINGS");
    if (folder.isEmpty())
        return;
    QTimer::singleShot(2000, &window, [&ws, &window, folder] {
        auto* options = new frmOptions(ws, &window);
        options->setAttribute(Qt::WA_DeleteOnClose);
        options->show();
        QTabWidget* tabs = options->TabControl();
        for (int t = 0; t < tabs->count(); ++t) {
            tabs->setCurrentIndex(t);
            QApplication::processEvents();
            const QString name = tabs->tabText(t).toLower().remove(QLatin1Char('&'));
            QString error;
            if (!WritePictureFile(options->grab().toImage(),
                                  QDir(folder).filePath(QStringLiteral("settings-%1.png").arg(name)), error))
                std::fprintf(stderr, "%s\n", qPrintable(error));
        }
        options->reject();
        QApplication::quit();
    });
}
}  // namespace

void SetApplicationIdentity(const Application& app)
{
    QApplication::setApplicationName(app.AppName);
    QApplication::setApplicationVersion(BuildInfo::VersionDisplayText());
    QApplication::setWindowIcon(EditionIcon(app.Edition));
    // Ties the windows to the installed desktop entry (its icon in task bars and docks).
    QGuiApplication::setDesktopFileName(QLatin1String(DesktopIntegration::BaseName));
}

void OpenStartupFiles(frmMain& window, const QStringList& files, Workspace& ws)
{
    std::shared_ptr<clsFolder> first;
    for (const QString& file : files) {
        if (file.isEmpty())
            continue;
        const int before = ws.OpenFolders.Count();
        if (window.OpenPath(QFileInfo(file).absoluteFilePath()) && !first && ws.OpenFolders.Count() > before)
            first = ws.OpenFolders.Item(before + 1);
    }
    if (!first)
        return;
    // The first group node below the first file's folder, in the order the tree shows them.
    if (QTreeWidgetItem* folderNode = window.Tree().GetNodeFromKey(NodeKeys::FolderKey(first->iTreeID)))
        if (QTreeWidgetItem* group = FirstGroupNode(folderNode))
            window.TreeView().setCurrentItem(group);  // selecting it runs the node click
}

int Main(const QString& productName)
{
    StartupRequest request;
    request.Files = QApplication::arguments().mid(1);
    request.Download = request.Files.removeAll(QStringLiteral("--download")) > 0;
    return Main(productName, request);
}

int Main(const QString& productName, const StartupRequest& request)
{
    InstallProgramTranslations(*qApp, productName);
    Application app = InitApplication(productName);
    SetApplicationIdentity(app);
    UseProgramStyle();

    frmSplash splash(app);
    splash.show();
    splash.repaint();
    QApplication::processEvents();

    QtPrompter prompter;
    prompter.SetDefaultTitle(app.AppTitle);
    SystemClock clock;
    Workspace ws(std::move(app), prompter, clock);

    // Loading the main window applies its texts, icon, placement and toolbar, and maximises it when it was
    // closed maximised (or has never been closed).
    frmMain main(ws);
    prompter.SetParent(&main);
    main.setWindowTitle(ws.App.AppTitle);
    main.UpdateMenus();
    splash.close();
    main.show();
    const QStringList files = request.Files;
    // --download: File, Download as soon as the window is up (a station that reads a meter at every start).
    const bool download = request.Download;
    if (!files.isEmpty())
        QTimer::singleShot(0, &main, [&main, &ws, files] { OpenStartupFiles(main, files, ws); });
    // Downloads a crash or power cut kept from being saved are offered back once the window is up, before
    // anything new is read.
    QTimer::singleShot(0, &main, [&main, &ws, download] {
        // Criteria the settings held that could not be used were replaced at load; said once, now the window
        // is up to carry the message.
        ReportReplacedCriteria(ws);
        main.OfferDownloadRecovery();
        if (download)
            main.DownloadFromInstrument();
    });
    ScheduleScreenshot(main);
    ScheduleSettingsPictures(ws, main);
    return QApplication::exec();
}
