/*
 * Wraps the current style in a proxy that replaces two icons.
 */
#include "gui/app/ProgramStyle.h"

#include "gui/app/SvgIcon.h"

#include <QApplication>
#include <QStyleFactory>

QIcon ProgramStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    if (icon == SP_ToolBarHorizontalExtensionButton)
        return SvgIcon(QStringLiteral(":/toolbar/more.svg"));
    if (icon == SP_ToolBarVerticalExtensionButton)
        return SvgIcon(QStringLiteral(":/toolbar/more-down.svg"));
    return QProxyStyle::standardIcon(icon, option, widget);
}

void UseProgramStyle()
{
    // The base is a new instance because QProxyStyle takes ownership of it; if none can be
    // created, the present style stays.
    if (QStyle* base = QStyleFactory::create(QApplication::style()->name()))
        QApplication::setStyle(new ProgramStyle(base));
}
