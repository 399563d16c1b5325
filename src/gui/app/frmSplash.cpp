#include "gui/app/frmSplash.h"

#include "core/app/Application.h"
#include "gui/app/ApplyFormTexts.h"
#include "gui/app/EditionResources.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

frmSplash::frmSplash(const Application& app, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    // 6750 by 5025 twips.
    setFixedSize(450, 335);
    // The picture is drawn straight from where it is held: a copy would cost more than the rest of the window.
    picture = EditionSplash(app.Edition);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setWindowIcon(EditionIcon(app.Edition));
    ApplyFormTexts(*this, app, false);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmSplash::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.drawImage(0, 0, picture);
}
