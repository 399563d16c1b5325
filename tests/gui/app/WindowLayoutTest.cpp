// Nothing of the main window is cut or overlapped at the sizes a user's screen has (800 by 600, 1280 by 800 and 1920 by
// 1080) and at a scale of 1 and 2: every visible label, button and check box has room for its whole text, no two
// visible controls of one parent lie over each other, no control reaches out of its parent unless that parent scrolls,
// and whatever is larger than its scrolled area can be scrolled to. Judged from the widgets' geometry and fonts, not
// from pixels: the home page, each tab of a group's display, each tab of the register page and of the Settings
// dialog; and the calculator of each sample fits 1280 pixels. The scale comes from QT_SCALE_FACTOR, which Qt reads
// once at start: the runs at scale 2 are this test program run again with it set.
#include "../register/RegisterWaits.h"
#include "../navigation/NavigationFixture.h"
#include "EveryTab.h"
#include "gui/navigation/HomePage.h"
#include "gui/register/RegisterCommands.h"
#include "gui/register/RegisterPage.h"
#include "core/app/NodeKeys.h"
#include "core/app/ViewKinds.h"
#include "gui/views/CalcGrid.h"
#include "gui/views/MeasurementDisplay.h"
#include "gui/views/frmOptions.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocument>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

namespace {

QString Describe(const QWidget* w)
{
    QString text = QStringLiteral("%1 '%2'").arg(QLatin1String(w->metaObject()->className()), w->objectName());
    if (const auto* label = qobject_cast<const QLabel*>(w); label && !label->text().isEmpty())
        text += QStringLiteral(" \"%1\"").arg(label->text().left(40));
    if (const auto* button = qobject_cast<const QAbstractButton*>(w); button && !button->text().isEmpty())
        text += QStringLiteral(" \"%1\"").arg(button->text());
    if (w->objectName().isEmpty() && w->parentWidget())
        text += QStringLiteral(" in ") + Describe(w->parentWidget());
    return text;
}

// Whether the widget is shown inside the scrolled viewport of a scroll area (of which it may show only a part).
const QAbstractScrollArea* ScrolledBy(const QWidget* w)
{
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget());
            area && area->viewport() == p)
            return area;
    return nullptr;
}

// Parts Qt lays over one another by design: a tab widget's bar over its frame, a scroll area's bars and corner, a
// splitter's handles, a tool bar's extension button, the home page's highlight over its tile.
bool MayOverlap(const QWidget* a, const QWidget* b)
{
    for (const QWidget* w : {a, b}) {
        const QWidget* parent = w->parentWidget();
        if (qobject_cast<const QTabWidget*>(parent) || qobject_cast<const QSplitter*>(parent) ||
            qobject_cast<const QToolBar*>(parent) || qobject_cast<const QTabBar*>(parent))
            return true;
        // A scroll area's own parts: its viewport, scroll bars and their containers.
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(parent); area && w != area->viewport())
            return true;
    }
    // The home page draws a tile's highlight over the tile.
    return a->geometry() == b->geometry();
}

// The room a label gives its text, and the width its widest line takes.
QString LabelFault(const QLabel* label)
{
    if (label->text().isEmpty() || label->wordWrap() || !label->pixmap().isNull() ||
        label->textFormat() == Qt::RichText ||
        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
        return {};
    QString text = label->text();
    if (label->buddy())
        text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
    const int indent = label->indent() > 0 ? label->indent() : 0;
    const int room = label->contentsRect().width() - 2 * label->margin() - indent;
    if (widest > room)
        return QStringLiteral("text %1 px wide in %2 px").arg(widest).arg(room);
    return {};
}

QString ButtonFault(const QAbstractButton* button)
{
    if (button->text().isEmpty() || qobject_cast<const QTabBar*>(button->parentWidget()))
        return {};
    // What the style needs to draw the whole text (and the check box's box, the button's frame) beside it.
    if (qobject_cast<const QPushButton*>(button) || qobject_cast<const QCheckBox*>(button) ||
        qobject_cast<const QRadioButton*>(button)) {
        const int needed = button->sizeHint().width();
        if (button->width() < needed)
            return QStringLiteral("needs %1 px, has %2").arg(needed).arg(button->width());
    }
    return {};
}

// What is cut, overlapped or cannot be scrolled to in the window as it stands.
QStringList LayoutFaults(QWidget* window)
{
    QStringList faults;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    const auto shown = [window](const QWidget* w) {
        return w->isVisible() && w->window() == window && !w->geometry().isEmpty();
    };
    for (QWidget* w : widgets) {
        if (!shown(w))
            continue;
        QString fault;
        if (const auto* label = qobject_cast<const QLabel*>(w))
            fault = LabelFault(label);
        else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            fault = ButtonFault(button);
        if (!fault.isEmpty())
            faults << Describe(w) + QStringLiteral(": cut, ") + fault;

        // Within its parent, unless the parent is scrolled content or a view's own machinery.
        QWidget* parent = w->parentWidget();
        if (parent && parent != window && !ScrolledBy(w) && !qobject_cast<QAbstractScrollArea*>(parent) &&
            !qobject_cast<QTabBar*>(parent) && !qobject_cast<QToolBar*>(parent) &&
            !parent->rect().contains(w->geometry()))
            faults << Describe(w) + QStringLiteral(": reaches out of its parent (%1,%2 %3x%4 in %5x%6)")
                                        .arg(w->x())
                                        .arg(w->y())
                                        .arg(w->width())
                                        .arg(w->height())
                                        .arg(parent->width())
                                        .arg(parent->height());

        // What a scroll area holds can be scrolled to.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
            QSize content;
            if (auto* scroll = qobject_cast<QScrollArea*>(area); scroll && scroll->widget())
                content = scroll->widget()->size();
            else if (auto* table = qobject_cast<QTableView*>(area))
                content = QSize(table->horizontalHeader()->length(), table->verticalHeader()->length());
            const QSize room = area->viewport()->size();
            if (content.width() > room.width() + 1 &&
                (!area->horizontalScrollBar()->isVisible() || area->horizontalScrollBar()->maximum() <= 0))
                faults << Describe(w) + QStringLiteral(": %1 px wide content in %2 px and no scroll bar")
                                            .arg(content.width())
                                            .arg(room.width());
            if (content.height() > room.height() + 1 && qobject_cast<QScrollArea*>(area) &&
                (!area->verticalScrollBar()->isVisible() || area->verticalScrollBar()->maximum() <= 0))
                faults << Describe(w) + QStringLiteral(": %1 px high content in %2 px and no scroll bar")
                                            .arg(content.height())
                                            .arg(room.height());
        }
    }
    // Siblings over one another.
    for (QWidget* parent : widgets) {
        if (!shown(parent) || qobject_cast<QStackedWidget*>(parent))
            continue;
        QList<QWidget*> children;
        for (QObject* o : parent->children())
            if (auto* c = qobject_cast<QWidget*>(o); c && !c->isWindow() && shown(c))
                children << c;
        for (int i = 0; i < children.size(); ++i)
            for (int j = i + 1; j < children.size(); ++j)
                if (children[i]->geometry().intersects(children[j]->geometry()) &&
                    !MayOverlap(children[i], children[j]))
                    faults << Describe(children[i]) + QStringLiteral(" and ") + Describe(children[j]) +
                                  QStringLiteral(": overlap");
    }
    return faults;
}

// The layout faults of the window with each tab in front.
QStringList LayoutFaultsOnEveryTab(QWidget* window, const QString& where)
{
    return FaultsOnEveryTab(window, where, LayoutFaults);
}

struct WindowLayoutTest : NavigationFixture, ::testing::Test {
    QTemporaryDir home;
    std::unique_ptr<frmMain> window;

    WindowLayoutTest()
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.filePath("config"));
        qputenv("TREMORA_REGISTER", home.filePath("register.sqlite").toUtf8());
        window = std::make_unique<frmMain>(ws);
        window->setWindowTitle(ws.App.AppTitle);
        window->UpdateMenus();
    }
    ~WindowLayoutTest() override { qunsetenv("TREMORA_REGISTER"); }

    // The window at a screen's size in device pixels (the size in Qt's pixels is that divided by the scale).
    void ShowAt(QSize devicePixels)
    {
        const double scale = window->devicePixelRatioF();
        window->showNormal();
        window->setMinimumWidth(0);
        window->resize(qRound(devicePixels.width() / scale), qRound(devicePixels.height() / scale));
        QApplication::processEvents();
    }
};

// Each page at each size; at the scale the program runs at (1, or 2 in the child runs below).
TEST_F(WindowLayoutTest, NothingIsCutOrOverlappedAtEachScreenSize)
{
    const QString sample = QStringLiteral(TREMORA_SOURCE_DIR "/resources/samples/hand-arm-day.cd5");
    const QString logs = QStringLiteral(TREMORA_SOURCE_DIR "/resources/samples/whole-body-logs.cd8");
    ASSERT_TRUE(window->OpenPath(sample));
    ASSERT_TRUE(window->OpenPath(logs));
    const double scale = window->devicePixelRatioF();
    QStringList faults;
    for (const QSize size : {QSize(800, 600), QSize(1280, 800), QSize(1920, 1080)}) {
        ShowAt(size);
        const QString at = QStringLiteral("%1x%2 at scale %3").arg(size.width()).arg(size.height()).arg(scale);
        window->ShowHomePage();
        faults << LayoutFaultsOnEveryTab(window.get(), at + QStringLiteral(", home page"));
        window->SelectFirstGroup();
        faults << LayoutFaultsOnEveryTab(window.get(), at + QStringLiteral(", a hand-arm group"));
        window->ShowRegisterPage();
        // The page's figures come from the register's own thread.
        Settle(window->Register().Page());
        faults << LayoutFaultsOnEveryTab(window.get(), at + QStringLiteral(", register page"));
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// The Settings dialog at the size it opens at: each tab whole, at scale 1 and (in the child run) 2.
TEST_F(WindowLayoutTest, NothingOfTheSettingsDialogIsCutOrOverlapped)
{
    ShowAt(QSize(1280, 800));
    frmOptions dialog(ws, window.get());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QStringList faults =
        LayoutFaultsOnEveryTab(&dialog, QStringLiteral("Settings at scale %1").arg(window->devicePixelRatioF()));
    dialog.reject();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// The register's address, longer than the room the buttons beside it leave at 800 by 600, is shortened in its
// middle to fit, and given whole in its tool tip and to a screen reader; on a full screen it is shown whole.
TEST_F(WindowLayoutTest, TheRegistersAddressIsShortenedToItsRoom)
{
    const QString address = home.filePath("register.sqlite");
    ShowAt(QSize(800, 600));
    window->ShowRegisterPage();
    QApplication::processEvents();
    RegisterPage& page = window->Register().Page();
    auto* label = page.findChild<QLabel*>(QStringLiteral("lblRegister"));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(page.RegisterText().endsWith(address)) << page.RegisterText().toStdString();
    EXPECT_EQ(label->toolTip(), page.RegisterText());
    EXPECT_EQ(label->accessibleName(), page.RegisterText());
    if (label->fontMetrics().horizontalAdvance(page.RegisterText()) > label->contentsRect().width()) {
        EXPECT_TRUE(label->text().contains(QChar(0x2026))) << label->text().toStdString();  // "…"
        EXPECT_TRUE(label->text().startsWith(QStringLiteral("Register: ")));
        EXPECT_TRUE(label->text().endsWith(QStringLiteral(".sqlite")));
    }
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width());
    ShowAt(QSize(1920, 1080));
    window->ShowRegisterPage();
    QApplication::processEvents();
    if (label->fontMetrics().horizontalAdvance(page.RegisterText()) <= label->contentsRect().width()) {
        EXPECT_EQ(label->text(), page.RegisterText());
    }
}

// A page smaller than the home tiles scrolls them: at 800 by 600 the three tiles of a row are wider than the page
// beside the tree.
TEST_F(WindowLayoutTest, TheHomePageScrollsTilesLargerThanItself)
{
    ShowAt(QSize(800, 600));
    window->ShowHomePage();
    QApplication::processEvents();
    HomePage& page = window->Home();
    QScrollArea* scroller = page.Scroller();
    const double perTwip = page.logicalDpiX() / 1440.0;
    // Three tiles of 3300 twips 330 apart: 10560 twips.
    ASSERT_LT(page.width(), qRound(10560 * perTwip));
    EXPECT_TRUE(scroller->horizontalScrollBar()->isVisible());
    EXPECT_GE(scroller->horizontalScrollBar()->maximum(), qRound(10560 * perTwip) - scroller->viewport()->width() - 1);
    // Scrolled to the end, the right edge of the Settings tile at the right end comes into sight (the whole tile where
    // the page is wider than a tile).
    QLabel* settings = page.Normal(HomeTile::Settings);
    scroller->horizontalScrollBar()->setValue(scroller->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    const QRect inView(settings->mapTo(scroller->viewport(), QPoint(0, 0)), settings->size());
    EXPECT_LE(inView.right(), scroller->viewport()->width() - 1);
    EXPECT_GE(inView.right(), 0);
    if (scroller->viewport()->width() >= settings->width()) {
        EXPECT_GE(inView.left(), 0);
    }
    // Tab from the first tile to the third scrolls it into sight as it takes the focus.
    scroller->horizontalScrollBar()->setValue(0);
    QLabel* download = page.Normal(HomeTile::Download);
    download->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(download->hasFocus());
    QTest::keyClick(download, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), settings);
    EXPECT_GT(scroller->horizontalScrollBar()->value(), 0);
    const QRect focused(settings->mapTo(scroller->viewport(), QPoint(0, 0)), settings->size());
    EXPECT_TRUE(focused.intersects(scroller->viewport()->rect()));
    // On a full screen the tiles stand centred with no scroll bar.
    ShowAt(QSize(1920, 1080));
    window->ShowHomePage();
    QApplication::processEvents();
    if (page.width() >= qRound(10560 * perTwip) + 2) {
        EXPECT_FALSE(scroller->horizontalScrollBar()->isVisible());
        const QRect download = page.Normal(HomeTile::Download)->geometry();
        const QRect settingsTile = settings->geometry();
        EXPECT_NEAR(download.left(), scroller->viewport()->width() - settingsTile.right() - 1, 2);
    }
}

// The same checks at scale 2, in a run of this program of its own (Qt takes the scale factor only at start).
TEST(WindowLayoutAtScaleTwo, NothingIsCutOrOverlappedAtEachScreenSize)
{
    if (qEnvironmentVariable("QT_SCALE_FACTOR") == QLatin1String("2"))
        GTEST_SKIP() << "this is the run at scale 2";
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=WindowLayoutTest.*")});
    ASSERT_TRUE(child.waitForFinished(240000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // The child ran the checks, at scale 2.
    EXPECT_THAT(output, ContainsText(QStringLiteral("[  PASSED  ] 5 tests"))) << output.toStdString();
}

// Qt's own measure of the scale in the child: a window of 400 by 300 of Qt's pixels takes 800 by 600 device pixels.
TEST_F(WindowLayoutTest, TheScaleIsTheOneAskedFor)
{
    const double asked =
        qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() : 1.0;
    ShowAt(QSize(800, 600));
    EXPECT_DOUBLE_EQ(window->devicePixelRatioF(), asked);
    EXPECT_EQ(qRound(window->width() * window->devicePixelRatioF()), 800);
}

// At 1280 pixels wide (a common laptop screen) the calculator of every group of the shipped samples shows all its
// columns, the exposure points last, without scrolling sideways.
TEST_F(WindowLayoutTest, TheCalculatorOfEachSampleFitsA1280PixelWindow)
{
    if (window->devicePixelRatioF() != 1.0)
        GTEST_SKIP() << "the fit is for a screen at scale 1";
    QStringList faults;
    for (const char* name : {"hand-arm-day.cd5", "whole-body-logs.cd8"}) {
        ASSERT_TRUE(window->OpenPath(QStringLiteral(TREMORA_SOURCE_DIR "/resources/samples/") + QLatin1String(name)));
        ShowAt(QSize(1280, 800));
        // Every group node of the file's tree in turn.
        QTreeWidget& tree = window->TreeView();
        QList<QTreeWidgetItem*> groups;
        for (QTreeWidgetItemIterator it(&tree); *it; ++it)
            if (NodeKindOf(NodeKeys::KindOf(TreeManager::KeyOf(*it))) == NodeKind::Group)
                groups << *it;
        ASSERT_FALSE(groups.isEmpty()) << name;
        for (QTreeWidgetItem* group : groups) {
            ClickTreeNode(*window, TreeManager::KeyOf(group));
            QApplication::processEvents();
            for (const int tab : {MeasurementDisplay::TabCalculator, MeasurementDisplay::TabVdv}) {
                CalcGrid* grid = window->Display().gridCalculator(tab);
                QTabWidget* tabs = window->Display().listViewTab();
                const int index = tabs->indexOf(grid->parentWidget());
                if (index < 0 || !tabs->isTabVisible(index))
                    continue;  // a group without that tab (the VDV calculator of a hand-arm group)
                tabs->setCurrentIndex(index);
                QApplication::processEvents();
                const int columns = grid->horizontalHeader()->length();
                const int room = grid->viewport()->width();
                if (columns > room)
                    faults << QStringLiteral("%1, %2, tab %3: columns %4 px wide in %5 px")
                                  .arg(QLatin1String(name), group->text(0))
                                  .arg(tab)
                                  .arg(columns)
                                  .arg(room);
            }
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
