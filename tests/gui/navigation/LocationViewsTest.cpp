/*
 * Drives the location and snapshot views through the main window: tree clicks and menu actions go
 * in, and the table, chart, footnote, tree, status text and prompts are checked afterwards. Each
 * test first calls OpenSurvey, which writes a small legacy datafile, opens it and sets the tree ID
 * that all node keys are built from. Questions are answered by a scripted prompter, so its Answers
 * or Inputs have to be filled before the action that asks, and its Log is read after it. Edits
 * that must survive are checked by saving the folder and reading the file into a second workspace.
 */
#include "NavigationFixture.h"
#include "core/app/NodeKeys.h"
#include "core/datafiles/FileManager.h"
#include "gui/navigation/HomePage.h"
#include "gui/navigation/LocationMenus.h"
#include "gui/navigation/LocationViews.h"
#include "gui/navigation/TreeManager.h"
#include "gui/window/frmMain.h"
#include "gui/views/CalcGrid.h"

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using Answer = Prompter::Answer;

// The number doubles as the day in June 1998, so a row can be recognised by its date alone:
// Reading(3, 9, 15, ...) shows as 03/06/98 09:15:00. The type decides the unit and axis title the
// views show, and include is "Y" or "N".
std::shared_ptr<clsLocationData> Reading(int number, int hour, int minute, float value, const char* type,
                                         const char* include)
{
    auto d = std::make_shared<clsLocationData>();
    d->Number = static_cast<std::int16_t>(number);
    d->SampleTime.Hour = hour;
    d->SampleTime.Minute = static_cast<std::int16_t>(minute);
    d->SampleDate.Day = static_cast<std::int16_t>(number);
    d->SampleDate.Month = 6;
    d->SampleDate.Year = 98;
    d->Value = value;
    d->Detector = QStringLiteral("RMS");
    d->Filter = QStringLiteral("10Hz-1kHz");
    d->xType = QLatin1String(type);
    d->Overload = QStringLiteral("N");
    d->ValueType = QStringLiteral("Overall");
    d->Include = QLatin1String(include);
    return d;
}

// Each location gets Number 1, whatever its place in the survey. The tests address locations by
// the order in which OpenSurvey adds them, so that order is what the keys 1, 2, 3 stand for.
std::shared_ptr<clsLocation> Location(const char* name, const char* note,
                                      std::initializer_list<std::shared_ptr<clsLocationData>> readings)
{
    auto l = std::make_shared<clsLocation>();
    l->Name = QLatin1String(name);
    l->Note = QLatin1String(note);
    for (const auto& r : readings)
        l->LocationDatas.Add(r);
    l->Number = 1;
    return l;
}

// All snapshots share the date 21/10/98 and the hour 10 and differ in the minute, which also tells
// them apart in the tree: minute 35 and name 12 give the node text "21/10/98 10:35  12".
std::shared_ptr<clsOctave> Snapshot(const char* name, const char* type, const char* filter, const char* range,
                                    int minute, const char* note)
{
    auto s = std::make_shared<clsOctave>();
    s->Name = QLatin1String(name);
    s->xType = QLatin1String(type);
    s->Filter = QLatin1String(filter);
    s->Range = QLatin1String(range);
    s->Note = QLatin1String(note);
    s->xDate.Day = 21;
    s->xDate.Month = 10;
    s->xDate.Year = 98;
    s->Time.Hour = 10;
    s->Time.Minute = static_cast<std::int16_t>(minute);
    // v is raised before it is stored, so the bands run from 2.25 at 16 Hz to 1 + 10 * 1.25 = 13.5
    // at 8 kHz. Steps of 1.25 are exact in a float, which lets the tests compare the values
    // exactly.
    float v = 1.0f;
    for (float* band : {&s->Oct16, &s->Oct31, &s->Oct63, &s->Oct125, &s->Oct250, &s->Oct500, &s->Oct1k, &s->Oct2k,
                        &s->Oct4k, &s->Oct8k})
        *band = (v += 1.25f);
    return s;
}

// The views and menus of a small legacy survey, opened from a datafile through the main window.
struct LocationViewsTest : NavigationFixture, ::testing::Test {
    // Members are destroyed in reverse order, so the window, declared after both directories, is
    // gone before they are removed.
    QTemporaryDir config;
    QTemporaryDir data;
    std::unique_ptr<frmMain> window;
    // The file OpenSurvey writes; saving goes back to it, and SavedAndReadBack reads it again.
    QString path;
    // The tree ID the folder received when it was opened. It stays 0 until OpenSurvey has run, so
    // node keys can only be built after that.
    int id = 0;

    LocationViewsTest()
    {
        // Has to come before the window is created, because QSettings objects that already exist
        // keep their old path. INI settings of the user scope then land in the temporary
        // directory.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
        window = std::make_unique<frmMain>(ws);
        window->UpdateMenus();
        // A widget counts as visible only when its window is shown, and many tests ask isVisible()
        // of the table, the chart box or the home page.
        window->show();
    }

    // Three locations (the first with an excluded reading, the second with every reading excluded, the third
    // with one reading) and three snapshots (two of one type with different filters, one of another type),
    // written as a legacy datafile and opened. withEmpty adds a fourth location without readings.
    void OpenSurvey(bool withEmpty = false)
    {
        // The folder is built in memory only to be written out. The tests work on the copy that is
        // read from the file, so they also cover what the legacy format keeps.
        auto folder = std::make_shared<clsFolder>();
        folder->Name = QStringLiteral("Test survey");
        folder->GroupBy = QStringLiteral("Employee");
        folder->Locations->Add(Location("Inlet", "Near the valve",
                                        {Reading(1, 9, 5, 1.5f, "ACC", "Y"), Reading(2, 9, 10, 2.25f, "ACC", "N"),
                                         Reading(3, 9, 15, 3.125f, "ACC", "Y"), Reading(4, 9, 20, 12.5f, "ACC", "Y")}));
        folder->Locations->Add(Location("Middle", "",
                                        {Reading(1, 10, 0, 4.0f, "VEL", "N"), Reading(2, 10, 30, 5.0f, "VEL", "N")}));
        folder->Locations->Add(Location("Outlet", "", {Reading(1, 11, 0, 7.75f, "DIS", "Y")}));
        if (withEmpty)
            folder->Locations->Add(Location("Spare", "", {}));
        auto fan = Snapshot("11", "ACC", "LIN", "HI", 5, "Baseline");
        // Replaces the 2.25 of the 16 Hz band with a value too long for its footnote cell, which
        // the footnote test needs.
        fan->Oct16 = 1234.5f;
        folder->Octaves->Add(fan);
        folder->Octaves->Add(Snapshot("12", "ACC", "A", "LO", 35, ""));
        folder->Octaves->Add(Snapshot("13", "VEL", "LIN", "HI", 50, ""));

        path = data.filePath("survey.cd3");
        folder->File->File_Name = path;
        folder->File->IsOldStyle = true;
        folder->File->FileId = QStringLiteral("writer");
        ScriptedPrompter quiet;
        // A workspace of its own does the writing, so that ws holds no folder until the window
        // opens the file, and the count below must be exactly 1.
        Workspace writer{Application{}, quiet, clock};
        writer.OpenFolders.Add(folder);
        ASSERT_TRUE(SaveDatafile(writer, 1));

        ASSERT_TRUE(window->OpenPath(path));
        ASSERT_EQ(ws.OpenFolders.Count(), 1);
        id = ws.OpenFolders.Item(1)->iTreeID;
    }

    // Item counts from 1, and the survey is the only open folder. It is fetched anew on each call
    // instead of being kept in a member.
    std::shared_ptr<clsFolder> Folder() const { return ws.OpenFolders.Item(1); }

    // The folder as saved and read back into a workspace of its own.
    std::shared_ptr<clsFolder> SavedAndReadBack()
    {
        // EXPECT is used here because the ASSERT macros need a function that returns void. If the
        // file does not give exactly one folder, the caller gets an empty one instead of a null
        // pointer.
        EXPECT_TRUE(SaveDatafile(ws, 1));
        EXPECT_TRUE(Folder()->File->DataSaved);
        ScriptedPrompter quiet;
        Workspace reader{Application{}, quiet, clock};
        EXPECT_TRUE(OpenDatafile(reader, path));
        return reader.OpenFolders.Count() == 1 ? reader.OpenFolders.Item(1) : std::make_shared<clsFolder>();
    }

    void Click(const QString& key)
    {
        ClickTreeNode(*window, key);
    }

    // Items and menus are looked up by object name; an unknown name gives a null pointer, so a
    // renamed action has to be renamed here too.
    QAction* Item(const char* name) const { return window->findChild<QAction*>(QLatin1String(name)); }
    QMenu* Menu(const char* name) const { return window->findChild<QMenu*>(QLatin1String(name)); }
    // Opens the menu as its menu-bar entry would (refreshing captions), then triggers the item.
    void Run(const char* menu, const char* item)
    {
        QMenu* m = Menu(menu);
        emit m->aboutToShow();
        // A disabled action ignores trigger(), and the test would then fail later on a missing
        // effect. Checking here names the item that was not available.
        ASSERT_TRUE(Item(item)->isEnabled()) << item;
        Item(item)->trigger();
    }

    LocationViews& Views() const { return window->Locations(); }
    CalcGrid& Table() const { return *Views().Table(); }
    // The chart as data: title, labels, values and footnote. The tests read these directly and
    // turn to the Qt chart only where the drawing itself matters, as with the legend.
    const LegacyChart& Chart() const { return Views().ShownChart(); }

    QStringList TableRow(int r) const
    {
        QStringList cells;
        for (int c = 0; c < Table().Cols(); ++c)
            cells << Table().Text(r, c);
        return cells;
    }
    // Starts at row 1 because row 0 holds the headings. The column shows the readings' numbers, so
    // it reveals both a gap left by a deleted reading and a renumbering.
    QStringList FirstColumn() const
    {
        QStringList numbers;
        for (int r = 1; r < Table().Rows(); ++r)
            numbers << Table().Text(r, 0);
        return numbers;
    }
    // Lists direct children only, in tree order. An unknown key gives an empty list, so a
    // comparison with the expected texts fails instead of crashing.
    QStringList ChildTexts(const QString& key) const
    {
        QStringList texts;
        if (QTreeWidgetItem* node = window->Tree().GetNodeFromKey(key))
            for (int i = 0; i < node->childCount(); ++i)
                texts << node->child(i)->text(0);
        return texts;
    }
    QString StatusText() const { return window->findChild<QLabel*>(QStringLiteral("lblStatusText"))->text(); }
    // The menu-bar entries shown, by the object names of their menus.
    QStringList MenuBarMenus() const
    {
        // Each entry reads like "mnuPopupLocation=&Edit". The object name is needed because the
        // location and snapshot menus both carry the caption "&Edit".
        QStringList names;
        for (QAction* a : window->menuBar()->actions())
            if (a->isVisible() && a->menu())
                names << a->menu()->objectName() + QLatin1Char('=') + a->text();
        return names;
    }
};

TEST_F(LocationViewsTest, TheTableLeavesOutDeletedReadingsAndShowsExcludedOnesAsNo)
{
    OpenSurvey();
    // A reading marked deleted stays in memory until the file is saved.
    Folder()->Locations->Item(1)->LocationDatas.Item(3)->Delete = QStringLiteral("D");
    // The click comes after the reading was marked, so the table is filled with the mark already
    // in place.
    Click(NodeKeys::LocationKey(id, 1));

    EXPECT_EQ(ws.CurrentView, ViewKind::LocationTable);
    EXPECT_TRUE(Table().isVisible());
    EXPECT_FALSE(Views().ChartBox()->isVisible());
    EXPECT_EQ(TableRow(0), QStringList({"No", "Date", "Time", "Value", "Detector", "Filter", "Type", "Include"}));
    // One heading row and the readings 1, 2 and 4. The excluded reading 2 still has its row and
    // differs only in the last column.
    ASSERT_EQ(Table().Rows(), 4);
    EXPECT_EQ(TableRow(1), QStringList({"1", "01/06/98", "09:05:00", "1.50ms-2", "RMS", "10Hz-1kHz", "ACC", "Yes"}));
    EXPECT_EQ(TableRow(2), QStringList({"2", "02/06/98", "09:10:00", "2.25ms-2", "RMS", "10Hz-1kHz", "ACC", "No"}));
    EXPECT_EQ(FirstColumn(), QStringList({"1", "2", "4"}));  // the gap of the deleted reading
    // The mask drops the vertical part of the alignment, so only left, centre or right is
    // compared: values stand right, Yes and No in the centre.
    EXPECT_EQ(Table().Cells().Alignment(1, 3) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(Table().Cells().Alignment(1, 7) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // Widths are given in twips and depend on the screen's resolution in pixels. The expected
    // width goes through the same conversion, so the check holds on any screen.
    EXPECT_EQ(Table().columnWidth(3), CalcGrid::TwipsToPixels(1500, &Table()));
    EXPECT_EQ(Table().columnWidth(0), CalcGrid::TwipsToPixels(500, &Table()));
    // Showing a location selects its first reading across all eight columns, so a reading command
    // has a row to act on even before the user picks one.
    EXPECT_EQ(Table().CurrentGridRow(), 1);
    EXPECT_EQ(Table().SelectedColumns(), std::make_pair(0, 7));
    EXPECT_EQ(StatusText(), "Location Inlet");  // the status bar says what is selected
    EXPECT_THAT(MenuBarMenus(), ContainsText("mnuPopupLocation=&Edit"));
    EXPECT_THAT(MenuBarMenus(), ::testing::Not(ContainsText("mnuPopupOctave=&Edit")));
}

TEST_F(LocationViewsTest, TheChartDrawsIncludedReadingsAlsoWhenDeletedWithTitleAxisAndFootnote)
{
    OpenSurvey();
    // The same mark as in the table test, with a different outcome: the chart goes by Include
    // alone, so it draws the deleted reading 3 and leaves out the excluded reading 2.
    Folder()->Locations->Item(1)->LocationDatas.Item(3)->Delete = QStringLiteral("D");
    Click(NodeKeys::LocationKey(id, 1));
    // The signal and the trigger are separate here, not done through Run, because the caption must
    // be read between them: it is refreshed by aboutToShow and names the view to switch to.
    emit Menu("mnuPopupLocation")->aboutToShow();
    EXPECT_EQ(Item("mnuPopupLocationShowAs")->text(), "Show as Chart");
    Item("mnuPopupLocationShowAs")->trigger();

    EXPECT_EQ(ws.CurrentView, ViewKind::LocationChart);
    EXPECT_TRUE(Views().ChartBox()->isVisible());
    EXPECT_FALSE(Chart().Bar);
    EXPECT_EQ(Chart().Title, "Inlet");
    EXPECT_EQ(Views().Chart1()->chart()->title(), "Inlet");
    EXPECT_EQ(Chart().RowLabels, QStringList({"01/06/98 09:05:00", "03/06/98 09:15:00", "04/06/98 09:20:00"}));
    ASSERT_EQ(Chart().Values.size(), 3u);
    // Values is indexed by row, then by series. Reading 2 is missing, so row 1 holds reading 3
    // with its 3.125.
    EXPECT_DOUBLE_EQ(Chart().Values[1][0], 3.125);
    // The one series carries the location's name: the legend says what the line is.
    EXPECT_EQ(Chart().ColumnLabels, QStringList({"Inlet"}));
    EXPECT_EQ(Chart().LabelSpacing, 1);  // fewer than ten readings: every category is labelled
    EXPECT_TRUE(Chart().LegendShown);
    EXPECT_TRUE(Views().Chart1()->chart()->legend()->isVisible());
    const QList<QLegendMarker*> markers = Views().Chart1()->chart()->legend()->markers();
    ASSERT_EQ(markers.size(), 1);
    EXPECT_EQ(markers[0]->label(), "Inlet");
    EXPECT_EQ(Chart().ValueAxisTitle, "Acceleration / ms-2");
    EXPECT_EQ(Chart().Footnote, "Type: ACC    Detector: RMS    Filter: 10Hz-1kHz\r\nNear the valve");
    // The label shows the same text with plain line feeds, while the chart's own footnote keeps
    // the carriage returns that the clipboard text uses.
    EXPECT_EQ(Views().Footnote()->text(), "Type: ACC    Detector: RMS    Filter: 10Hz-1kHz\nNear the valve");
    EXPECT_EQ(StatusText(), " ");

    // In the chart the reading commands are not offered; the item switches back to the table.
    emit Menu("mnuPopupLocation")->aboutToShow();
    // These two commands act on the current table row, and no row can be picked while the chart is
    // shown.
    EXPECT_FALSE(Item("mnuPopupLocationDelMeasure")->isEnabled());
    EXPECT_FALSE(Item("mnuPopupLocationIncExc")->isEnabled());
    EXPECT_EQ(Item("mnuPopupLocationShowAs")->text(), "Show as Table");
    Item("mnuPopupLocationShowAs")->trigger();
    EXPECT_EQ(ws.CurrentView, ViewKind::LocationTable);
    EXPECT_TRUE(Table().isVisible());
}

TEST_F(LocationViewsTest, ALocationWithEveryReadingExcludedDrawsNoRowsButKeepsTitleAndFootnote)
{
    OpenSurvey();
    Click(NodeKeys::LocationKey(id, 2));
    // Exclusion does not hide a reading in the table, so both rows are listed and can be included
    // again.
    EXPECT_EQ(FirstColumn(), QStringList({"1", "2"}));
    EXPECT_EQ(Table().Text(1, 7), "No");
    EXPECT_EQ(Table().Text(2, 7), "No");
    Run("mnuPopupLocation", "mnuPopupLocationShowAs");

    EXPECT_EQ(ws.CurrentView, ViewKind::LocationChart);
    EXPECT_TRUE(Chart().RowLabels.isEmpty());
    EXPECT_TRUE(Chart().Values.empty());
    EXPECT_EQ(Chart().Title, "Middle");
    EXPECT_EQ(Chart().ValueAxisTitle, "Velocity / mms-1");
    // The type, detector and filter still appear although no reading is drawn. The trailing line
    // break is where the note would follow; this location has none.
    EXPECT_EQ(Chart().Footnote, "Type: VEL    Detector: RMS    Filter: 10Hz-1kHz\r\n");
    EXPECT_TRUE(Views().Footnote()->isVisible());
}

TEST_F(LocationViewsTest, TheSnapshotFootnotePadsItsBandCellsAndLeavesALongValueUnpadded)
{
    OpenSurvey();
    Click(NodeKeys::SnapshotKey(id, 1));

    EXPECT_EQ(ws.CurrentView, ViewKind::Snapshot);
    EXPECT_TRUE(Chart().Bar);
    EXPECT_FALSE(Chart().LegendShown);
    EXPECT_FALSE(Views().Chart1()->chart()->legend()->isVisible());
    EXPECT_EQ(Chart().Title, "11");
    EXPECT_EQ(Chart().RowLabels, QStringList({"16Hz", "31Hz", "63Hz", "125Hz", "250Hz", "500Hz", "1kHz", "2kHz",
                                              "4kHz", "8kHz"}));
    EXPECT_DOUBLE_EQ(Chart().Values[0][0], 1234.5);
    // The tenth band, 8 kHz: 1 + 10 * 1.25. Each row has one value, as a single snapshot is one
    // series.
    EXPECT_DOUBLE_EQ(Chart().Values[9][0], 13.5);
    EXPECT_EQ(Chart().ValueAxisTitle, "Acceleration (ms-2)");
    EXPECT_EQ(Chart().CategoryAxisTitle, "");
    // Bands 31 Hz to 8 kHz are 3.5, 4.75, ... 13.5. "  16Hz: 1234.5" is longer than 13: no blanks.
    const QString expected = "Type: ACC\r\n"
                             "    Filter: LIN\r\n"
                             "   Range: HI\r\n"
                             " 16Hz: 1234.5 31Hz: 3.5   63Hz:  4.8   125Hz: 6.0   250Hz: 7.3     \r\n"
                             "500Hz: 8.5   1kHz:  9.8   2kHz:  11.0   4kHz:  12.3   8kHz:  13.5\r\n"
                             "Recorded on 21/10/98 at 10:05\r\n"
                             "Baseline";
    // Values are shown with one decimal and exact halves go up: 7.25 appears as 7.3 and 12.25 as
    // 12.3. The blanks are part of the expected text, so a change in padding shows up here.
    EXPECT_EQ(Chart().Footnote, expected);
    EXPECT_THAT(MenuBarMenus(), ContainsText("mnuPopupOctave=&Edit"));

    // A short 16 Hz value is padded to the width of its wider width label.
    Click(NodeKeys::SnapshotKey(id, 2));
    // Lines count from 0, so 3 is the first line of bands, after type, filter and range. Here 2.25
    // becomes 2.3, and three blanks fill the cell " 16Hz: 2.3   " up to 13 characters.
    EXPECT_EQ(Chart().Footnote.split("\r\n").value(3),
              " 16Hz: 2.3   31Hz: 3.5   63Hz:  4.8   125Hz: 6.0   250Hz: 7.3     ");

    // A velocity snapshot titles its axis for velocity.
    Click(NodeKeys::SnapshotKey(id, 3));
    EXPECT_EQ(Chart().ValueAxisTitle, "Velocity (mms-1)");
}

TEST_F(LocationViewsTest, ASnapshotComparedWithItselfGivesTwoEqualColumnsAndNoBracketedDifferences)
{
    OpenSurvey();
    Click(NodeKeys::SnapshotKey(id, 1));
    // Comparing takes two steps: the menu item remembers the shown snapshot and sets CompareMode,
    // and the next click on a snapshot completes the comparison and clears it.
    Run("mnuPopupOctave", "mnuPopupOctaveCompare");
    ASSERT_FALSE(prompter.Log.empty());
    EXPECT_EQ(prompter.Log.back().Text, "Click OK, then select the snapshot you wish to compare with.");
    EXPECT_EQ(prompter.Log.back().Title, "Compare Snapshots");
    EXPECT_TRUE(ws.CompareMode);

    // Other nodes are passed over while comparing.
    Click(NodeKeys::LocationKey(id, 1));
    EXPECT_TRUE(ws.CompareMode);
    EXPECT_EQ(ws.CurrentView, ViewKind::Snapshot);

    Click(NodeKeys::SnapshotKey(id, 1));
    EXPECT_FALSE(ws.CompareMode);
    EXPECT_EQ(ws.CurrentView, ViewKind::Comparison);
    // The snapshot clicked last comes first, and the one the comparison started from stands in
    // brackets. Here they are the same.
    EXPECT_EQ(Chart().Title, "Comparison  11 / (11)");
    // The same names: the legend adds when each was recorded.
    EXPECT_EQ(Chart().ColumnLabels, QStringList({"11 (21/10/98 10:05)", "11 (21/10/98 10:05)"}));
    for (const auto& row : Chart().Values) {
        ASSERT_EQ(row.size(), 2u);
        EXPECT_EQ(row[0], row[1]);
    }
    // Filter and range get a bracketed second value only when the two snapshots differ, so none
    // appears here. Date and note are given for both even when they are equal, and the bracketed
    // time includes seconds.
    EXPECT_EQ(Chart().Footnote, "Type: ACC   Filter: LIN   Range: HI\r\n"
                                "Recorded on 21/10/98 at 10:05  (21/10/98 at 10:05:00)\r\n"
                                "Baseline\r\n(Baseline)");
    EXPECT_EQ(StatusText(), " ");
}

TEST_F(LocationViewsTest, ComparingIsRefusedForAnotherTypeAndAskedForAnotherFilter)
{
    OpenSurvey();
    // Another type: refused, and the selected snapshot is shown on its own.
    Click(NodeKeys::SnapshotKey(id, 1));
    Run("mnuPopupOctave", "mnuPopupOctaveCompare");
    Click(NodeKeys::SnapshotKey(id, 3));
    // The type is checked without a choice: ACC against VEL gives a warning instead of a question,
    // and the snapshot clicked last is then shown alone.
    EXPECT_EQ(prompter.Log.back().Text, "These snapshots are not the same type and can not be compared.");
    EXPECT_EQ(prompter.Log.back().IconShown, Prompter::Icon::Warning);
    EXPECT_EQ(ws.CurrentView, ViewKind::Snapshot);
    EXPECT_EQ(Chart().Title, "13");

    // Another filter, declined.
    Click(NodeKeys::SnapshotKey(id, 1));
    Run("mnuPopupOctave", "mnuPopupOctaveCompare");
    // The question is asked by the second click, not by the menu item, so the answer is put in
    // place between the two.
    prompter.Answers = {Answer::No};
    Click(NodeKeys::SnapshotKey(id, 2));
    // The question names the two snapshots (as the tree shows them: recorded at 10:05 and 10:35) and their filters.
    EXPECT_EQ(prompter.Log.back().Text,
              "These snapshots do not use the same filter.  Do you wish to compare anyway?\n\n"
              "21/10/98 10:05  11: LIN\n"
              "21/10/98 10:35  12: A");
    EXPECT_EQ(prompter.Log.back().ButtonsShown, Prompter::Buttons::YesNo);
    // Declining ends in the same state as a refusal: the snapshot clicked last is shown alone, not
    // the one the comparison started from.
    EXPECT_EQ(ws.CurrentView, ViewKind::Snapshot);
    EXPECT_EQ(Chart().Title, "12");

    // Another filter, accepted: the differences stand in brackets.
    Click(NodeKeys::SnapshotKey(id, 1));
    Run("mnuPopupOctave", "mnuPopupOctaveCompare");
    prompter.Answers = {Answer::Yes};
    Click(NodeKeys::SnapshotKey(id, 2));
    EXPECT_EQ(ws.CurrentView, ViewKind::Comparison);
    EXPECT_EQ(Chart().Title, "Comparison  12 / (11)");
    // The names differ, so they stand alone; the recording time is added only when both names are
    // equal, as in the comparison of a snapshot with itself.
    EXPECT_EQ(Chart().ColumnLabels, QStringList({"12", "11"}));
    // The legend names both snapshots, in the colours of their bars.
    EXPECT_TRUE(Chart().LegendShown);
    // The legend is read from the drawn chart, so the check covers what the user sees and not only
    // the chart's data.
    const QChart* drawn = Views().Chart1()->chart();
    EXPECT_TRUE(drawn->legend()->isVisible());
    QStringList legend;
    for (const QLegendMarker* marker : drawn->legend()->markers())
        legend << marker->label();
    EXPECT_EQ(legend, QStringList({"12", "11"}));
    // Within a row, column 0 is the snapshot clicked last and column 1 the one compared with: 2.25
    // for 12 and 1234.5 for 11 at 16 Hz.
    EXPECT_DOUBLE_EQ(Chart().Values[0][0], 2.25);
    EXPECT_DOUBLE_EQ(Chart().Values[0][1], 1234.5);
    // Snapshot 12 has no note, so its line stays empty and the bracketed note of 11 follows on the
    // next one.
    EXPECT_EQ(Chart().Footnote, "Type: ACC   Filter: A (LIN)   Range: LO (HI)\r\n"
                                "Recorded on 21/10/98 at 10:35  (21/10/98 at 10:05:00)\r\n"
                                "\r\n(Baseline)");
}

TEST_F(LocationViewsTest, DeletingTheMiddleLocationRenumbersTheNodesSoTheLastOneIsStillActedOn)
{
    OpenSurvey();
    Click(NodeKeys::LocationKey(id, 2));
    prompter.Answers = {Answer::OK};
    Run("mnuPopupLocation", "mnuPopupLocationDelete");
    EXPECT_EQ(prompter.Log.back().Text, "Are you sure you wish to delete 'Middle'?");
    EXPECT_EQ(prompter.Log.back().Title, "Delete Location?");
    EXPECT_EQ(prompter.Log.back().ButtonsShown, Prompter::Buttons::OKCancel);

    EXPECT_EQ(ChildTexts(NodeKeys::LocationsKey(id)), QStringList({"Inlet", "Outlet"}));
    // Keys go by position, so after the deletion key 2 belongs to Outlet and key 3 must be gone. A
    // key left over from before would lead commands to the wrong location.
    EXPECT_EQ(window->Tree().GetNodeFromKey(NodeKeys::LocationKey(id, 2))->text(0), "Outlet");
    EXPECT_EQ(window->Tree().GetNodeFromKey(NodeKeys::LocationKey(id, 3)), nullptr);
    // The deleted node can no longer be selected, so the selection moves up to the node that holds
    // the locations, and the home page takes the place of the table.
    EXPECT_EQ(ws.CurrentNodeKey, NodeKeys::LocationsKey(id));
    EXPECT_EQ(ws.CurrentView, ViewKind::Home);
    EXPECT_TRUE(window->Home().isVisible());
    EXPECT_FALSE(Folder()->File->DataSaved);

    // The node of the last location shows it, and its commands change it.
    Click(NodeKeys::LocationKey(id, 2));
    EXPECT_EQ(FirstColumn(), QStringList({"1"}));
    // The value and unit occur only in Outlet's reading, which proves that the table shows the
    // right location and not just one with the right node text.
    EXPECT_EQ(Table().Text(1, 3), "7.75um");
    prompter.Inputs = {QStringLiteral("Checked twice")};
    Run("mnuPopupLocation", "mnuPopupLocationEditNote");
    EXPECT_EQ(prompter.Log.back().Text, "Please enter the note text for 'Outlet'.");

    // Reading the file back shows that the note went to Outlet and that Inlet kept its own, so the
    // command followed the new numbering.
    const auto back = SavedAndReadBack();
    ASSERT_EQ(back->Locations->Count(), 2);
    EXPECT_EQ(back->Locations->Item(1)->Name, "Inlet");
    EXPECT_EQ(back->Locations->Item(2)->Name, "Outlet");
    EXPECT_EQ(back->Locations->Item(2)->Note, "Checked twice");
    EXPECT_EQ(back->Locations->Item(1)->Note, "Near the valve");
}

TEST_F(LocationViewsTest, DeletingTheOnlyReadingOfALocationDeletesTheLocation)
{
    OpenSurvey();
    Click(NodeKeys::LocationKey(id, 3));
    prompter.Answers = {Answer::OK};
    // No row is selected first: showing the location has already selected its only reading.
    Run("mnuPopupLocation", "mnuPopupLocationDelMeasure");
    EXPECT_EQ(prompter.Log.back().Text, "Are you sure you wish to delete this measurement?");
    EXPECT_EQ(prompter.Log.back().Title, "Delete Measurement");
    EXPECT_EQ(prompter.Log.size(), 1u);  // no second question about the location

    // A location is not kept without readings once its last one is deleted, so its node disappears
    // along with the reading.
    EXPECT_EQ(ChildTexts(NodeKeys::LocationsKey(id)), QStringList({"Inlet", "Middle"}));
    EXPECT_EQ(ws.CurrentView, ViewKind::Home);
    const auto back = SavedAndReadBack();
    ASSERT_EQ(back->Locations->Count(), 2);
    EXPECT_EQ(back->Locations->Item(2)->Name, "Middle");
}

TEST_F(LocationViewsTest, DeletingAReadingRenumbersTheLaterOnesAndIncludeExcludeFollowsTheRow)
{
    OpenSurvey();
    Click(NodeKeys::LocationKey(id, 1));
    // Cancelled: nothing changes.
    Table().SelectRow(2, 0, 7);
    prompter.Answers = {Answer::Cancel};
    Run("mnuPopupLocation", "mnuPopupLocationDelMeasure");
    // Cancelling must leave both the rows and the saved state alone; a folder marked as changed
    // here would make the user save for nothing.
    EXPECT_EQ(FirstColumn(), QStringList({"1", "2", "3", "4"}));
    EXPECT_TRUE(Folder()->File->DataSaved);

    Table().SelectRow(2, 0, 7);
    prompter.Answers = {Answer::OK};
    Run("mnuPopupLocation", "mnuPopupLocationDelMeasure");
    EXPECT_EQ(FirstColumn(), QStringList({"1", "2", "3"}));
    // Readings 3 and 4 move up to numbers 2 and 3. Two decimals are shown and an exact half goes
    // up, so 3.125 appears as 3.13.
    EXPECT_EQ(Table().Text(2, 3), "3.13ms-2");  // the former third reading
    EXPECT_EQ(Table().Text(3, 3), "12.50ms-2");
    // The selection stays at the same row, which now holds the next reading, so deleting again
    // would take that one.
    EXPECT_EQ(Table().CurrentGridRow(), 2);
    EXPECT_EQ(Table().SelectedColumns(), std::make_pair(0, 7));

    // Row 3 reads "Yes": the item offers to exclude it.
    Table().SelectRow(3, 0, 7);
    // The caption depends on the selected row, so it is refreshed before each check; the same item
    // excludes a "Yes" row and includes a "No" row.
    emit Menu("mnuPopupLocation")->aboutToShow();
    EXPECT_EQ(Item("mnuPopupLocationIncExc")->text(), "Exclude Measurement");
    Item("mnuPopupLocationIncExc")->trigger();
    EXPECT_EQ(Table().Text(3, 7), "No");
    emit Menu("mnuPopupLocation")->aboutToShow();
    EXPECT_EQ(Item("mnuPopupLocationIncExc")->text(), "Include Measurement");

    const auto back = SavedAndReadBack();
    // This is a reference into the folder that back holds, so back has to stay alive as long as
    // readings is used.
    const auto& readings = back->Locations->Item(1)->LocationDatas;
    ASSERT_EQ(readings.Count(), 3);
    EXPECT_FLOAT_EQ(readings.Item(2)->Value, 3.125f);
    // Item 3 is the former reading 4, which was excluded after the renumbering; the flag must be
    // saved with the right reading.
    EXPECT_EQ(readings.Item(3)->Include, "N");
    EXPECT_EQ(readings.Item(1)->Include, "Y");
}

// Location and snapshot edits are steps of the folder's history: undone and redone from the Edit menu.
TEST_F(LocationViewsTest, LocationAndSnapshotEditsCanBeUndoneAndRedone)
{
    OpenSurvey();
    QAction* undo = Item("mnuEditUndo");
    QAction* redo = Item("mnuEditRedo");
    Click(NodeKeys::LocationKey(id, 1));
    // Opening a file is not a step that can be undone, so the history starts out empty.
    EXPECT_FALSE(undo->isEnabled());
    Table().SelectRow(2, 0, 7);
    prompter.Answers = {Answer::OK};
    Run("mnuPopupLocation", "mnuPopupLocationDelMeasure");
    EXPECT_EQ(FirstColumn(), QStringList({"1", "2", "3"}));
    ASSERT_TRUE(undo->isEnabled());
    undo->trigger();
    EXPECT_EQ(FirstColumn(), QStringList({"1", "2", "3", "4"}));
    // Undoing the only change brings the folder back to what the file holds, so it counts as saved
    // again; the redo below makes it unsaved once more.
    EXPECT_TRUE(Folder()->File->DataSaved);
    redo->trigger();
    EXPECT_EQ(FirstColumn(), QStringList({"1", "2", "3"}));
    EXPECT_FALSE(Folder()->File->DataSaved);
    // Leaves all four readings in place, so that row 3 below is reading 3 again.
    undo->trigger();

    Table().SelectRow(3, 0, 7);
    Item("mnuPopupLocationIncExc")->trigger();
    EXPECT_EQ(Table().Text(3, 7), "No");
    undo->trigger();
    EXPECT_EQ(Table().Text(3, 7), "Yes");

    prompter.Answers = {Answer::OK};
    Run("mnuPopupLocation", "mnuPopupLocationDelete");
    EXPECT_EQ(ChildTexts(NodeKeys::LocationsKey(id)), QStringList({"Middle", "Outlet"}));
    undo->trigger();
    // The location returns to its old first position, not to the end, so the keys of the other
    // locations are right again. It is also selected and shown as a table.
    EXPECT_EQ(ChildTexts(NodeKeys::LocationsKey(id)), QStringList({"Inlet", "Middle", "Outlet"}));
    EXPECT_EQ(ws.CurrentNodeKey, NodeKeys::LocationKey(id, 1));
    EXPECT_EQ(ws.CurrentView, ViewKind::LocationTable);

    Click(NodeKeys::SnapshotKey(id, 2));
    prompter.Inputs = {QStringLiteral("After balancing")};
    Run("mnuPopupOctave", "mnuPopupOctaveEditNote");
    prompter.Answers = {Answer::OK};
    Run("mnuPopupOctave", "mnuPopupOctaveDelete");
    EXPECT_EQ(ChildTexts(NodeKeys::OctavesKey(id)), QStringList({"21/10/98 10:05  11", "21/10/98 10:50  13"}));
    // Moves the selection away from the snapshots, so the check on CurrentNodeKey proves that undo
    // itself selects the restored snapshot.
    Click(NodeKeys::FolderKey(id));
    undo->trigger();
    EXPECT_EQ(ChildTexts(NodeKeys::OctavesKey(id)), QStringList({"21/10/98 10:05  11", "21/10/98 10:35  12", "21/10/98 10:50  13"}));
    EXPECT_EQ(ws.CurrentNodeKey, NodeKeys::SnapshotKey(id, 2));
    // The restored snapshot still has the note entered before the deletion, since each undo takes
    // back one step only.
    EXPECT_EQ(Folder()->Octaves->Item(2)->Note, "After balancing");
    undo->trigger();
    EXPECT_TRUE(Folder()->Octaves->Item(2)->Note.isEmpty());
    // Every step of this test has now been taken back, so the folder matches the file again.
    EXPECT_TRUE(Folder()->File->DataSaved);
}

TEST_F(LocationViewsTest, NotePromptsKeepTheOldNoteOnAnEmptyAnswer)
{
    OpenSurvey();
    Click(NodeKeys::LocationKey(id, 1));
    Run("mnuPopupLocation", "mnuPopupLocationShowAs");  // the chart shows the note in its footnote
    // An empty text as the answer. Further down std::nullopt stands for no answer at all, and both
    // must leave the note as it was; a note therefore cannot be cleared through this prompt.
    prompter.Inputs = {QString()};
    Run("mnuPopupLocation", "mnuPopupLocationEditNote");
    EXPECT_EQ(prompter.Log.back().Title, "Edit Note");
    EXPECT_EQ(Folder()->Locations->Item(1)->Note, "Near the valve");
    prompter.Inputs = {QStringLiteral("Valve replaced")};
    Run("mnuPopupLocation", "mnuPopupLocationEditNote");
    // The footnote changes without another click on the node, so the edit command has to refresh
    // the shown chart itself.
    EXPECT_TRUE(Chart().Footnote.endsWith("\r\nValve replaced"));

    Click(NodeKeys::SnapshotKey(id, 1));
    prompter.Inputs = {std::nullopt};
    Run("mnuPopupOctave", "mnuPopupOctaveEditNote");
    EXPECT_EQ(prompter.Log.back().Text, "Please enter the note text for '11'.");
    EXPECT_EQ(Folder()->Octaves->Item(1)->Note, "Baseline");
    prompter.Inputs = {QStringLiteral("After balancing")};
    Run("mnuPopupOctave", "mnuPopupOctaveEditNote");
    EXPECT_TRUE(Chart().Footnote.endsWith("\r\nAfter balancing"));

    const auto back = SavedAndReadBack();
    EXPECT_EQ(back->Locations->Item(1)->Note, "Valve replaced");
    EXPECT_EQ(back->Octaves->Item(1)->Note, "After balancing");
}

TEST_F(LocationViewsTest, DeletingASnapshotRebuildsTheNodesAndIsSaved)
{
    OpenSurvey();
    Click(NodeKeys::SnapshotKey(id, 2));
    prompter.Answers = {Answer::Cancel};
    Run("mnuPopupOctave", "mnuPopupOctaveDelete");
    // The question names the snapshot as the tree does, with date and time, because names alone
    // need not be unique.
    EXPECT_EQ(prompter.Log.back().Text, "Are you sure you wish to delete '21/10/98 10:35  12' ?");
    EXPECT_EQ(prompter.Log.back().Title, "Delete");
    EXPECT_EQ(Folder()->Octaves->Count(), 3);

    prompter.Answers = {Answer::OK};
    Run("mnuPopupOctave", "mnuPopupOctaveDelete");
    EXPECT_EQ(ChildTexts(NodeKeys::OctavesKey(id)), QStringList({"21/10/98 10:05  11", "21/10/98 10:50  13"}));
    EXPECT_EQ(ws.CurrentView, ViewKind::Home);
    EXPECT_TRUE(window->Home().isVisible());
    // Snapshot 13 has moved up from position 3 to 2, and its key with it.
    Click(NodeKeys::SnapshotKey(id, 2));
    EXPECT_EQ(Chart().Title, "13");

    const auto back = SavedAndReadBack();
    ASSERT_EQ(back->Octaves->Count(), 2);
    EXPECT_EQ(back->Octaves->Item(2)->Name, "13");
}

TEST_F(LocationViewsTest, AnEmptyLocationIsOfferedForDeletionAndLeavesTreeAndFile)
{
    OpenSurvey(true);
    // The click itself asks the question, so the answer has to be ready before it.
    prompter.Answers = {Answer::No};
    Click(NodeKeys::LocationKey(id, 4));
    EXPECT_EQ(prompter.Log.back().Text, "This location contains no measurements. Would you like to delete it?");
    EXPECT_EQ(prompter.Log.back().ButtonsShown, Prompter::Buttons::YesNo);
    EXPECT_EQ(ws.CurrentView, ViewKind::LocationTable);
    EXPECT_EQ(Table().Rows(), 1);  // headings only: nothing of another location stays on screen

    // Switching to the chart asks again, because the location is still empty. This time the
    // location goes.
    prompter.Answers = {Answer::Yes};
    Run("mnuPopupLocation", "mnuPopupLocationShowAs");
    EXPECT_EQ(ws.CurrentView, ViewKind::Home);
    // The location is only marked and keeps its place in memory, so Item(4) still finds it. The
    // tree leaves it out at once, and the file does so when it is saved.
    EXPECT_EQ(Folder()->Locations->Item(4)->Delete, "D");
    EXPECT_EQ(ChildTexts(NodeKeys::LocationsKey(id)), QStringList({"Inlet", "Middle", "Outlet"}));
    EXPECT_TRUE(window->Home().isVisible());
    EXPECT_FALSE(Folder()->File->DataSaved);

    const auto back = SavedAndReadBack();
    EXPECT_EQ(back->Locations->Count(), 3);
}

TEST_F(LocationViewsTest, CopiesPutTheChartPictureWithDataAndFootnoteOrTheTableText)
{
    OpenSurvey();
    QClipboard* clipboard = QGuiApplication::clipboard();
    Click(NodeKeys::LocationKey(id, 3));
    // Copies through the toolbar button; the menu item and CopyCurrentView are used further down,
    // so all three ways are covered.
    window->findChild<QAction*>(QStringLiteral("tbCopy"))->trigger();
    // The copied table has headings of its own, "Unit" and "Inc" where the grid shows "Value" and
    // "Include", and its times have no seconds.
    EXPECT_EQ(clipboard->text(), "Outlet\r\nNo\tDate\tTime\tUnit\tDetector\tFilter\tType\tInc\r\n\r\n"
                                 "1\t01/06/98\t11:00\t7.75um\tRMS\t10Hz-1kHz\tDIS\tYes\r\n");

    Run("mnuPopupLocation", "mnuPopupLocationShowAs");
    // Emptied before each copy from here on, so that text or a picture left by the previous copy
    // cannot satisfy the checks.
    clipboard->clear();
    Run("mnuPopupLocation", "mnuPopupLocationCopy");
    // The first line names the series after an empty cell above the row labels. Values are plain
    // numbers without the unit, so a spreadsheet can use them, and the footnote follows after a
    // blank line.
    EXPECT_EQ(clipboard->text(), "\tOutlet\r\n01/06/98 11:00:00\t7.75\r\n\r\nType: DIS    Detector: RMS    Filter: "
                                 "10Hz-1kHz\r\n");
    const QImage picture = clipboard->image();
    EXPECT_FALSE(picture.isNull());
    // The picture has the size of the whole box, so it includes the footnote below the chart and
    // not just the chart.
    EXPECT_EQ(picture.size(), Views().ChartBox()->grab().size());

    Click(NodeKeys::SnapshotKey(id, 2));
    clipboard->clear();
    window->CopyCurrentView();
    // The copied data names its series after the snapshot.
    EXPECT_TRUE(clipboard->text().startsWith("\t12\r\n16Hz\t2.25\r\n31Hz\t3.5\r\n"));
    EXPECT_TRUE(clipboard->text().endsWith("\r\n\r\n" + Chart().Footnote));
    EXPECT_FALSE(clipboard->image().isNull());
    clipboard->clear();
    Run("mnuPopupOctave", "mnuPopupOctaveCopy");
    EXPECT_TRUE(clipboard->text().startsWith("\t12\r\n16Hz\t2.25\r\n"));
}

TEST_F(LocationViewsTest, TheMenusOpenFromTheTableAndTheChartsAndOfferPrinting)
{
    OpenSurvey();
    for (const char* name : {"mnuPopupLocationPrint", "mnuPopupOctavePrint"}) {
        ASSERT_NE(Item(name), nullptr) << name;
        EXPECT_EQ(Item(name)->text(), "&Print Current View") << name;
    }
    QStringList captions;
    for (QAction* a : Menu("mnuPopupOctave")->actions())
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    // The order and the separators are part of the check. Nothing has been changed yet, so Undo
    // and Redo carry no step name.
    EXPECT_EQ(captions, QStringList({"&Undo", "&Redo", "-", "&Copy To Clipboard", "&Print Current View",
                                     "&Delete Octave Measurement", "-",
                                     "Compare with &Snapshot", "&Edit Note"}));

    Click(NodeKeys::LocationKey(id, 1));
    // The table opens its menu when the right button is released, the chart below when it is
    // pressed. Both events go to the viewport, which is where a scroll area receives its mouse
    // input.
    QTest::mouseRelease(Table().viewport(), Qt::RightButton, {}, QPoint(10, 10));
    QWidget* opened = QApplication::activePopupWidget();
    EXPECT_EQ(opened, Menu("mnuPopupLocation"));
    // An open popup would stay the active one, and the next check could find it instead of the
    // menu it is waiting for.
    if (opened)
        opened->close();

    Click(NodeKeys::SnapshotKey(id, 1));
    QTest::mousePress(Views().Chart1()->viewport(), Qt::RightButton, {}, QPoint(20, 20));
    opened = QApplication::activePopupWidget();
    EXPECT_EQ(opened, Menu("mnuPopupOctave"));
    if (opened)
        opened->close();
}

}  // namespace

// Ctrl and a click on a second snapshot compares the two, with no message in between: the first selected is the
// one compared with, as Compare with Snapshot's first snapshot is.
TEST_F(LocationViewsTest, CtrlClickOnASecondSnapshotComparesTheTwo)
{
    OpenSurvey();
    Click(NodeKeys::SnapshotKey(id, 1));
    EXPECT_EQ(Chart().Title, "11");
    // Drops earlier entries, so the size checked below counts only what the Ctrl click brings up.
    prompter.Log.clear();
    QTreeWidget& tv = window->TreeView();
    QTreeWidgetItem* second = window->Tree().GetNodeFromKey(NodeKeys::SnapshotKey(id, 2));
    ASSERT_NE(second, nullptr);
    prompter.Answers = {Answer::Yes};  // 11 and 12 use other filters: compare anyway
    // The position is in viewport coordinates, as visualItemRect returns them, so the event has to
    // be sent to the viewport and not to the tree widget.
    QTest::mouseClick(tv.viewport(), Qt::LeftButton, Qt::ControlModifier, tv.visualItemRect(second).center());
    EXPECT_EQ(ws.CurrentView, ViewKind::Comparison);
    EXPECT_EQ(Chart().Title, "Comparison  12 / (11)");
    // The comparison is finished within the one click; if the mode stayed on, the plain click
    // below would start another comparison instead of showing snapshot 11.
    EXPECT_FALSE(ws.CompareMode);
    ASSERT_EQ(prompter.Log.size(), 1u);  // only the filter question, no "Click OK, then select"
    EXPECT_EQ(prompter.Log[0].Kind, "ask");

    // A plain click afterwards shows the snapshot on its own again.
    Click(NodeKeys::SnapshotKey(id, 1));
    EXPECT_EQ(ws.CurrentView, ViewKind::Snapshot);
    EXPECT_EQ(Chart().Title, "11");
}
