#pragma once
// A window's faults of one kind (unnamed controls, cut text, ...) as it stands and with each tab of each of its
// visible tab widgets in front, each line naming where it was seen ("WHERE, tab NAME: fault").
#include <QApplication>
#include <QStringList>
#include <QTabWidget>
#include <QWidget>
#include <functional>

inline QStringList FaultsOnEveryTab(QWidget* window, const QString& where,
                                    const std::function<QStringList(QWidget*)>& faultsOf)
{
    QApplication::processEvents();
    QStringList faults;
    for (const QString& f : faultsOf(window))
        faults << where + QStringLiteral(": ") + f;
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        if (!tabs->isVisible())
            continue;
        const int was = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabEnabled(i) || !tabs->isTabVisible(i))
                continue;
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
            for (const QString& f : faultsOf(window)) {
                const QString line = where + QStringLiteral(", tab ") + tabs->tabText(i).remove(QLatin1Char('&')) +
                                     QStringLiteral(": ") + f;
                if (!faults.contains(line))
                    faults << line;
            }
        }
        tabs->setCurrentIndex(was);
    }
    return faults;
}
