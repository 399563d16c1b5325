// Every control a keyboard can reach has a name a screen reader can say, and no
// two such controls of one window share name and role, so a listener can tell
// them apart. The walk goes through the real windows: the main window on the
// home page, with a group shown (each of its display's tabs) and with the
// register page (each of its tabs), and each dialog the program opens, with
// each of its tabs.
#include "../navigation/NavigationFixture.h"
#include "app/NodeKeys.h"
#include "app/frmAbout.h"
#include "editing/frmExposure.h"
#include "editing/frmLogDetails.h"
#include "navigation/HomePage.h"
#include "register/RegisterCommands.h"
#include "register/RegisterPage.h"
#include "views/frmOptions.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

namespace {

QString Describe(QWidget *w) {
  QString text = QStringLiteral("%1 '%2'").arg(
      QLatin1String(w->metaObject()->className()), w->objectName());
  if (w->objectName().isEmpty() && w->parentWidget())
    text += QStringLiteral(" in ") + Describe(w->parentWidget());
  return text;
}

// The focusable, visible controls of the window as it stands that have no
// accessible name, or share name and role with another of them.
QStringList NamingFaults(QWidget *window) {
  QStringList faults;
  std::map<std::pair<QString, int>, QWidget *> seen;
  QList<QWidget *> widgets = window->findChildren<QWidget *>();
  widgets.prepend(window);
  for (QWidget *w : widgets) {
    if (w->focusPolicy() == Qt::NoFocus || !w->isVisible() ||
        w->window() != window)
      continue;
    // A control's own editor (a spin box's line edit) speaks through the
    // control it belongs to.
    if (w->parentWidget() && (w->parentWidget()->focusProxy() == w ||
                              w->focusProxy() == w->parentWidget()))
      continue;
    QAccessibleInterface *ai = QAccessible::queryAccessibleInterface(w);
    if (!ai) {
      faults << Describe(w) + QStringLiteral(": no accessible interface");
      continue;
    }
    const QString name = ai->text(QAccessible::Name).trimmed();
    if (name.isEmpty()) {
      faults << Describe(w) + QStringLiteral(": no name");
      continue;
    }
    const auto key = std::make_pair(name, static_cast<int>(ai->role()));
    if (auto it = seen.find(key); it != seen.end())
      faults << Describe(w) + QStringLiteral(" and ") + Describe(it->second) +
                    QStringLiteral(": both \"") + name + QLatin1Char('"');
    else
      seen.emplace(key, w);
  }
  return faults;
}

// The faults of the window as it stands and with each tab of each of its tab
// widgets in front, each line naming where it was seen.
QStringList NamingFaultsOnEveryTab(QWidget *window, const QString &where) {
  QApplication::processEvents();
  QStringList faults;
  for (const QString &f : NamingFaults(window))
    faults << where + QStringLiteral(": ") + f;
  for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
    if (!tabs->isVisible())
      continue;
    const int was = tabs->currentIndex();
    for (int i = 0; i < tabs->count(); ++i) {
      if (!tabs->isTabEnabled(i) || !tabs->isTabVisible(i))
        continue;
      tabs->setCurrentIndex(i);
      QApplication::processEvents();
      for (const QString &f : NamingFaults(window)) {
        const QString line = where + QStringLiteral(", tab ") +
                             tabs->tabText(i) + QStringLiteral(": ") + f;
        if (!faults.contains(line))
          faults << line;
      }
    }
    tabs->setCurrentIndex(was);
  }
  return faults;
}

struct AccessibleNamesTest : NavigationFixture, ::testing::Test {
  QTemporaryDir home;
  std::unique_ptr<frmMain> window;

  AccessibleNamesTest() {
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       home.filePath("config"));
    qputenv("TREMORA_REGISTER", home.filePath("register.sqlite").toUtf8());
    window = std::make_unique<frmMain>(ws);
    window->setWindowTitle(ws.App.AppTitle);
    window->UpdateMenus();
    window->resize(1200, 800);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }
  ~AccessibleNamesTest() override { qunsetenv("TREMORA_REGISTER"); }

  QStringList DialogFaults(QDialog &dialog, const QString &where) {
    dialog.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QStringList faults = NamingFaultsOnEveryTab(&dialog, where);
    dialog.reject();
    return faults;
  }
};

TEST_F(AccessibleNamesTest, EveryReachableControlOfTheMainWindowHasItsOwnName) {
  QStringList faults =
      NamingFaultsOnEveryTab(window.get(), QStringLiteral("home page"));

  auto folder = ReadFolder();
  ws.OpenFolders.Add(folder);
  ws.RequestTree(folder, false);
  ClickTreeNode(*window, NodeKeys::GroupKey(folder->iTreeID, 1, 1));
  faults << NamingFaultsOnEveryTab(window.get(),
                                   QStringLiteral("a hand-arm group"));
  ClickTreeNode(*window, NodeKeys::GroupKey(folder->iTreeID, 2, 3));
  faults << NamingFaultsOnEveryTab(window.get(),
                                   QStringLiteral("a whole-body group"));

  ws.CurrentFolder = folder;
  window->findChild<QAction *>(QStringLiteral("mnuFileAddToRegister"))
      ->trigger();
  window->Register().Page().Refresh();
  window->ShowRegisterPage();
  faults << NamingFaultsOnEveryTab(window.get(),
                                   QStringLiteral("register page"));

  EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

TEST_F(AccessibleNamesTest, EveryReachableControlOfEachDialogHasItsOwnName) {
  QStringList faults;
  {
    frmOptions d(ws, window.get());
    faults << DialogFaults(d, QStringLiteral("Settings"));
  }
  {
    frmLogDetails d(prompter, window.get());
    faults << DialogFaults(d, QStringLiteral("Edit Log Information"));
  }
  {
    frmExposure d(window.get());
    faults << DialogFaults(d, QStringLiteral("Edit Exposure Time"));
  }
  {
    frmAbout d(ws.App, window.get());
    faults << DialogFaults(d, QStringLiteral("About"));
  }
  EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

} // namespace
