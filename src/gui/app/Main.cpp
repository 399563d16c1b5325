#include "app/Main.h"

#include "app/Application.h"
#include "app/ApplyFormTexts.h"
#include "app/BuildInfo.h"
#include "app/Clock.h"
#include "app/EditionResources.h"
#include "app/QtPrompter.h"
#include "app/Workspace.h"
#include "app/frmSplash.h"
#include "navigation/frmMain.h"
#include "views/frmOptions.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

namespace {
// Where a screenshot of the main window goes once it is up (set by the run script under a virtual display).
// For the pictures of the documentation, TREMORA_SCREENSHOT_OPEN names a datafile to show first.
void ScheduleScreenshot(frmMain& window)
{
    const QString path = qEnvironmentVariable("TREMORA_SCREENSHOT");
    if (path.isEmpty())
        return;
    const QString datafile = qEnvironmentVariable("TREMORA_SCREENSHOT_OPEN");
    QTimer::singleShot(1500, &window, [&window, path, datafile] {
        // A virtual display has no window manager to maximise the window; fill the screen by hand.
        if (const QScreen* screen = window.screen(); screen && window.frameGeometry().size() != screen->availableSize())
            window.setGeometry(screen->availableGeometry());
        // Timed first, so that the picture is taken even while a message of the view waits for an answer.
        QTimer::singleShot(datafile.isEmpty() ? 500 : 3000, &window, [&window, path] { window.grab().save(path); });
        if (!datafile.isEmpty() && window.OpenPath(datafile))
            window.SelectFirstGroup();
    });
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
            options->grab().save(QDir(folder).filePath(QStringLiteral("settings-%1.png").arg(name)));
        }
        options->reject();
        QApplication::quit();
    });
}
}  // namespace

int Main(const QString& productName)
{
    Application app = InitApplication(productName);
    QApplication::setApplicationName(app.AppName);
    QApplication::setApplicationDisplayName(app.AppTitle);
    QApplication::setApplicationVersion(BuildInfo::VersionDisplayText());
    QApplication::setWindowIcon(EditionIcon(app.Edition));

    frmSplash splash(app);
    splash.show();
    splash.repaint();
    QApplication::processEvents();

    QtPrompter prompter;
    SystemClock clock;
    Workspace ws(std::move(app), prompter, clock);

    // Loading the main window applies its texts, icon, placement and toolbar and maximises it.
    frmMain main(ws);
    prompter.SetParent(&main);
    main.setWindowTitle(ws.App.AppTitle);
    main.UpdateMenus();
    splash.close();
    main.showMaximized();
    ScheduleScreenshot(main);
    ScheduleSettingsPictures(ws, main);
    return QApplication::exec();
}
