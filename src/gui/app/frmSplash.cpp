#include "app/frmSplash.h"

#include "app/Application.h"
#include "app/ApplyFormTexts.h"
#include "app/EditionResources.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

frmSplash::frmSplash(const Application& app, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    // 6750 by 5025 twips.
    setFixedSize(450, 335);
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("imgSplash"));
    picture->setPixmap(EditionSplash(app.Edition));
    picture->move(0, 0);
    picture->resize(size());
    setWindowIcon(EditionIcon(app.Edition));
    ApplyFormTexts(*this, app, false);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}
