/*
 * Builds the bare main window: a File menu whose Exit action closes it, the edition's logo as the
 * central widget, and a status bar. The widgets get object names and placeholder number texts
 * first, and ApplyFormTexts runs over the finished window last, so anything it should reach must
 * be created before that call.
 */
#include "navigation/frmMain.h"

#include "app/ApplyFormTexts.h"
#include "app/EditionResources.h"
#include "app/Workspace.h"

#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>

frmMain::frmMain(Workspace& workspace, QWidget* parent) : QMainWindow(parent), ws(workspace)
{
    setObjectName(QStringLiteral("frmMain"));
    setProperty("Tag", QStringLiteral("1030"));
    setWindowIcon(EditionIcon(ws.App.Edition));
    resize(1000, 700);

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    QAction* exit = file->addAction(QStringLiteral("1009"));
    exit->setObjectName(QStringLiteral("mnuFileExit"));
    // Exit goes through QWidget::close, so it takes the same path as the window's own close
    // button, close event included.
    connect(exit, &QAction::triggered, this, &QWidget::close);

    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("LogoBox"));
    logo->setAlignment(Qt::AlignCenter);
    logo->setPixmap(EditionLogo(ws.App.Edition));
    logo->setStyleSheet(QStringLiteral("background: white;"));
    setCentralWidget(logo);
    statusBar()->setObjectName(QStringLiteral("sbStatusBar"));

    ApplyFormTexts(*this, ws.App, false);
}
