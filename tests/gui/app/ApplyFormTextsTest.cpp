/*
 * Builds a small dialog whose controls carry text numbers in the various places ApplyFormTexts
 * looks, runs it over the window and checks what each control then shows. The window's own number
 * is passed to the SmallWindow constructor, because one case depends on which window it is.
 * Controls start with placeholder texts such as "design", so a text left alone can be told from
 * one that was replaced. The last test covers TagNumber, which tells numbers from ordinary
 * captions.
 */
#include "core/app/Application.h"
#include "gui/app/ApplyFormTexts.h"

#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

struct SmallWindow {
    // Owns every control below through Qt's parent links, so the plain pointers stay valid just as
    // long as this dialog.
    QDialog window;
    QLabel* tagged;
    QLabel* untagged;
    QLabel* junkTag;
    QPushButton* button;
    QPushButton* tipButton;
    QAction* menuPrint;
    QAction* menuDownload;
    QAction* toolPrint;
    QTabWidget* tabs;
    QTreeWidget* list;

    explicit SmallWindow(const QString& windowTag)
    {
        window.setProperty("Tag", windowTag);
        window.setWindowTitle("design caption");
        auto* layout = new QVBoxLayout(&window);
        auto* bar = new QMenuBar(&window);
        QMenu* file = bar->addMenu("&File");
        menuPrint = file->addAction("1008");
        // An ordinary caption where the item above has a number; it must come through unchanged.
        menuDownload = file->addAction("&Download");
        layout->setMenuBar(bar);
        auto* tools = new QToolBar(&window);
        toolPrint = tools->addAction("Print");
        toolPrint->setToolTip("1008");
        layout->addWidget(tools);
        tagged = new QLabel("design", &window);
        tagged->setProperty("Tag", "3003");
        untagged = new QLabel("design", &window);
        junkTag = new QLabel("design", &window);
        junkTag->setProperty("Tag", "abc");
        button = new QPushButton("design", &window);
        button->setProperty("Tag", "1065");
        tipButton = new QPushButton("keep", &window);
        tipButton->setToolTip("1066");
        tabs = new QTabWidget(&window);
        tabs->addTab(new QWidget, "first");
        // A tab's caption number sits in its tab data, while the number for its tip is the tool
        // tip text itself.
        tabs->tabBar()->setTabData(0, "1061");
        tabs->setTabToolTip(0, "1062");
        list = new QTreeWidget(&window);
        list->setHeaderLabels({"a", "b"});
        // Only column 1 gets a number, so column 0 must keep its "a".
        list->headerItem()->setData(1, Qt::UserRole, "1034");
        for (QWidget* w : std::initializer_list<QWidget*>{tagged, untagged, junkTag, button, tipButton, tabs, list})
            layout->addWidget(w);
    }
};

TEST(ApplyFormTexts, GivesEveryKindOfControlItsText)
{
    const Application app = InitApplication("Tremora");
    SmallWindow w("3001");
    ApplyFormTexts(w.window, app, true);
    EXPECT_EQ(w.window.windowTitle(), "Download Progress");
    EXPECT_FALSE(w.window.windowIcon().isNull());
    EXPECT_EQ(w.tagged->text(), "Initialising...");
    // A label with no tag is emptied, whereas one whose tag is not a number keeps its text.
    EXPECT_EQ(w.untagged->text(), "");
    EXPECT_EQ(w.junkTag->text(), "design");
    EXPECT_EQ(w.button->text(), "Cancel");
    EXPECT_EQ(w.tipButton->text(), "keep");
    EXPECT_EQ(w.tipButton->toolTip(), "OK");
    EXPECT_EQ(w.menuPrint->text(), "&Print");
    EXPECT_EQ(w.menuDownload->text(), "&Download");
    // The tool tip and the menu item both hold 1008, so both get the same text, ampersand
    // included.
    EXPECT_EQ(w.toolPrint->toolTip(), "&Print");
    EXPECT_EQ(w.tabs->tabText(0), "Sample 2");
    EXPECT_EQ(w.tabs->tabToolTip(0), "Sample 3");
    EXPECT_EQ(w.list->headerItem()->text(1), "Open Datafile");
    EXPECT_EQ(w.list->headerItem()->text(0), "a");
}

TEST(ApplyFormTexts, SettingsWindowKeepsItsLabelsAndFontsFollowTheWindow)
{
    const Application app = InitApplication("Tremora");
    SmallWindow w("1059");
    QFont font("DejaVu Serif");
    font.setBold(true);
    w.window.setFont(font);
    ApplyFormTexts(w.window, app, false);
    EXPECT_EQ(w.window.windowTitle(), "Settings");
    // With window number 1059 labels keep their text, tagged or not, though the button still gets
    // its own.
    EXPECT_EQ(w.tagged->text(), "design");
    EXPECT_EQ(w.untagged->text(), "design");
    EXPECT_EQ(w.button->text(), "Cancel");
    EXPECT_TRUE(w.button->font().bold());
    EXPECT_EQ(w.button->font().family(), "DejaVu Serif");
}

TEST(ApplyFormTexts, EditionTextsReachTheWindow)
{
    const Application app = InitApplication("Gravlo 100");
    SmallWindow w("1067");
    ApplyFormTexts(w.window, app, false);
    EXPECT_EQ(w.window.windowTitle(), "About Gravlo 100");
}

TEST(TagNumber, ReadsNumbersOnly)
{
    EXPECT_EQ(TagNumber("1008"), 1008);
    // Neither the leading space nor the fraction prevents a reading; the whole part, 3001, is the
    // result.
    EXPECT_EQ(TagNumber(" 3001.4"), 3001);
    // The &H prefix marks hexadecimal: 1 * 16 + 0 = 16.
    EXPECT_EQ(TagNumber("&H10"), 16);
    EXPECT_FALSE(TagNumber("&Download"));
    EXPECT_FALSE(TagNumber("&Help"));  // "&He" must not read as the hexadecimal number 14
    EXPECT_FALSE(TagNumber(""));
    EXPECT_FALSE(TagNumber("-"));
}

}  // namespace
