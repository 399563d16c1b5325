#include "app/Main.h"

#include "app/Application.h"
#include "app/ApplyFormTexts.h"
#include "app/BuildInfo.h"
#include "app/Clock.h"
#include "app/EditionResources.h"
#include "app/QtPrompter.h"
#include "app/Workspace.h"
#include "app/frmSplash.h"
#include "navigation/LocationMenus.h"
#include "navigation/frmMain.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>

namespace {
// Where a screenshot of the main window goes once it is up (set by the run script under a virtual display).
// For the pictures of the documentation, TREMORA_SCREENSHOT_OPEN names a datafile to show first, and
// TREMORA_SCREENSHOT_VIEW a view of its legacy records ("location-chart" or "comparison") instead of its
// first group.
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
        const QString view = qEnvironmentVariable("TREMORA_SCREENSHOT_VIEW");
        if (!datafile.isEmpty() && window.OpenPath(datafile) &&
            (view.isEmpty() || !window.LocationEditMenus().ShowExample(view)))
            window.SelectFirstGroup();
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
    return QApplication::exec();
}
