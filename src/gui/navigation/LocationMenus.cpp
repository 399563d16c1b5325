/*
 * Runs the context menus of the location and snapshot views. The views' ContextMenuRequested
 * signal leads to Popup, which picks a menu by the workspace's CurrentView, and the chosen item
 * calls a handler. The editing handlers take their target from the workspace and, for a single
 * reading, from the table's selected row; they check it, ask the user, and then push a command
 * through the Shell instead of changing the data themselves. Comparing only stores a first
 * snapshot in the workspace and leaves the second to a later choice in the tree. ShowExample goes
 * the same way without a user.
 */
#include "gui/navigation/LocationMenus.h"
#include "core/app/ViewKinds.h"
#include "gui/printing/PrintCommands.h"

#include "core/app/Application.h"
#include "core/app/NodeKeys.h"
#include "core/app/Workspace.h"
#include "core/assessment/ClipboardHtml.h"
#include "core/assessment/ClipboardText.h"
#include "core/assessment/LocationCharts.h"
#include "core/datafiles/DatafileText.h"
#include "core/editing/DeleteLocationCommand.h"
#include "core/editing/DeleteReadingCommand.h"
#include "core/editing/DeleteSnapshotCommand.h"
#include "core/editing/LegacyNoteCommand.h"
#include "core/editing/ReadingIncludeCommand.h"
#include "core/folders/LocationEditing.h"
#include "core/model/clsFolder.h"
#include "gui/navigation/LocationViews.h"
#include "gui/navigation/TreeManager.h"
#include "gui/app/Shell.h"
#include "gui/views/CalcGrid.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QTreeWidget>

namespace {
// The table column whose text "Yes" marks a reading as included. The menu caption and the include
// command both rely on it, so it must follow the table's layout.
constexpr int IncludeColumn = 7;

// Answers every question with its first choice and every prompt as cancelled.
class AcceptingPrompter : public Prompter {
public:
    void ShowMessage(const QString&, const QString&, Icon) override {}
    Answer Ask(const QString&, const QString&, Buttons buttons, Icon) override
    {
        return buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel ? Answer::Yes : Answer::OK;
    }
    std::optional<QString> InputText(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> OpenFileName(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> SaveFileName(const QString&, const QString&, const QString&, const QString&) override
    {
        return {};
    }
    std::optional<QString> FolderName(const QString&, const QString&) override { return {}; }
};

// The menu owns the new action; callers use the returned pointer only to connect it or to change
// its state later.
QAction* AddItem(QMenu* menu, const char* name, const QString& caption)
{
    QAction* item = menu->addAction(caption);
    item->setObjectName(QLatin1String(name));
    return item;
}
}  // namespace

// The main window is the QObject parent, so this object and its connections go when the window is
// destroyed.
LocationMenus::LocationMenus(Workspace& workspace, Shell& mainWindow)
    : QObject(&mainWindow.Window()), ws(workspace), main(mainWindow)
{
    CreateLocationMenu();
    CreateOctaveMenu();
    // The views are made when a location or snapshot is first shown.
    main.WhenLocationViewsMade(this, [this](LocationViews& views) {
        connect(&views, &LocationViews::ContextMenuRequested, this, &LocationMenus::Popup);
    });
}

// Only the items that change with the view are kept as members. RefreshLocationMenu sets them on
// aboutToShow, so the captions given here to the include and show-as items are just starting
// values.
void LocationMenus::CreateLocationMenu()
{
    locationMenu = new QMenu(QStringLiteral("&Edit"), &main.Window());
    locationMenu->setObjectName(QStringLiteral("mnuPopupLocation"));
    connect(AddItem(locationMenu, "mnuPopupLocationCopy", QStringLiteral("Copy to Clipboard")), &QAction::triggered,
            this, &LocationMenus::CopyView);
    connect(AddItem(locationMenu, "mnuPopupLocationPrint", QStringLiteral("&Print Current View")), &QAction::triggered,
            this, [this] { PrintData(ws, main); });
    connect(AddItem(locationMenu, "mnuPopupLocationDelete", QStringLiteral("Delete Location")), &QAction::triggered,
            this, &LocationMenus::DeleteLocation);
    locationDelMeasure = AddItem(locationMenu, "mnuPopupLocationDelMeasure", QStringLiteral("Delete Measurement"));
    connect(locationDelMeasure, &QAction::triggered, this, &LocationMenus::DeleteLocationMeasurement);
    connect(AddItem(locationMenu, "mnuPopupLocationEditNote", QStringLiteral("Edit Note")), &QAction::triggered, this,
            &LocationMenus::EditLocationNote);
    locationIncExc = AddItem(locationMenu, "mnuPopupLocationIncExc", QStringLiteral("Include Measurement"));
    connect(locationIncExc, &QAction::triggered, this, &LocationMenus::IncludeExcludeLocationMeasurement);
    locationShowAs = AddItem(locationMenu, "mnuPopupLocationShowAs", QStringLiteral("Show as Chart"));
    connect(locationShowAs, &QAction::triggered, this, [this] { main.Locations().ShowLocationAs(); });
    connect(locationMenu, &QMenu::aboutToShow, this, &LocationMenus::RefreshLocationMenu);
}

// Nothing refreshes this menu before it opens, so the delete, compare and note handlers check for
// a current snapshot themselves.
void LocationMenus::CreateOctaveMenu()
{
    octaveMenu = new QMenu(QStringLiteral("&Edit"), &main.Window());
    octaveMenu->setObjectName(QStringLiteral("mnuPopupOctave"));
    connect(AddItem(octaveMenu, "mnuPopupOctaveCopy", QStringLiteral("&Copy To Clipboard")), &QAction::triggered, this,
            &LocationMenus::CopyView);
    connect(AddItem(octaveMenu, "mnuPopupOctavePrint", QStringLiteral("&Print Current View")), &QAction::triggered,
            this, [this] { PrintData(ws, main); });
    connect(AddItem(octaveMenu, "mnuPopupOctaveDelete", QStringLiteral("&Delete Octave Measurement")),
            &QAction::triggered, this, &LocationMenus::DeleteSnapshot);
    octaveMenu->addSeparator();
    connect(AddItem(octaveMenu, "mnuPopupOctaveCompare", QStringLiteral("Compare with &Snapshot")),
            &QAction::triggered, this, &LocationMenus::CompareWithSnapshot);
    connect(AddItem(octaveMenu, "mnuPopupOctaveEditNote", QStringLiteral("&Edit Note")), &QAction::triggered, this,
            &LocationMenus::EditSnapshotNote);
}

// Gives the selected data row, or 0 for none, as row 0 is not a reading. With Rows() at 4, rows 1
// to 3 are returned as they are, while 0, 4 or a negative row gives 0.
int LocationMenus::SelectedRow() const
{
    const CalcGrid* table = main.Locations().Table();
    const int row = table->CurrentGridRow();
    return row >= 1 && row < table->Rows() ? row : 0;
}

void LocationMenus::RefreshLocationMenu()
{
    const bool tableShown = ws.CurrentView == ViewKind::LocationTable;
    locationDelMeasure->setEnabled(tableShown);
    locationIncExc->setEnabled(tableShown);
    const int row = SelectedRow();
    // The caption names what a click will do, so a row showing "Yes" offers Exclude. With no row
    // selected it falls back to Include, and the handler then returns without an edit.
    locationIncExc->setText(tableShown && row > 0 && main.Locations().Table()->Text(row, IncludeColumn) == QLatin1String("Yes")
                                ? QStringLiteral("Exclude Measurement")
                                : QStringLiteral("Include Measurement"));
    locationShowAs->setText(tableShown ? QStringLiteral("Show as Chart") : QStringLiteral("Show as Table"));
}

// Views other than these four get no menu. popup returns at once, and the chosen item runs later
// through its triggered signal.
void LocationMenus::Popup(const QPoint& globalPos)
{
    QMenu* menu = nullptr;
    if (ws.CurrentView == ViewKind::LocationChart || ws.CurrentView == ViewKind::LocationTable)
        menu = locationMenu;
    else if (ws.CurrentView == ViewKind::Snapshot || ws.CurrentView == ViewKind::Comparison)
        menu = octaveMenu;
    if (menu)
        menu->popup(globalPos);
}

// Both menus and the toolbar's Copy end here, so the view is checked again instead of being taken
// from the menu that was used.
void LocationMenus::CopyView()
{
    if (ws.CurrentView == ViewKind::LocationChart || ws.CurrentView == ViewKind::Snapshot || ws.CurrentView == ViewKind::Comparison) {
        main.Locations().CopyChart();
    } else if (ws.CurrentView == ViewKind::LocationTable) {
        const clsLocation* location = CurrentLocation(ws);
        if (!location)
            return;
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        // The text, and the table with typed cells for spreadsheets.
        auto* data = new QMimeData;
        data->setText(LocationTableText(ws, *location));
        data->setHtml(LocationTableHtml(ws, *location));
        // The clipboard takes ownership of the data object, so it is not deleted here. Both
        // formats travel in one object because a second setMimeData would replace the first.
        clipboard->setMimeData(data);
    }
}

void LocationMenus::DeleteLocation()
{
    const clsLocation* location = CurrentLocation(ws);
    if (!location)
        return;
    if (ws.Prompt().Ask(QStringLiteral("Are you sure you wish to delete '") + location->Name + QStringLiteral("'?"),
                        QStringLiteral("Delete Location?"), Prompter::Buttons::OKCancel,
                        Prompter::Icon::Question) == Prompter::Answer::OK)
        DeleteCurrentLocation();
}

// Asks nothing: both callers have already had the user's OK. The location is named by folder and
// item index, so CurrentItemIndex must still point at it.
void LocationMenus::DeleteCurrentLocation()
{
    if (ws.CurrentFolder)
        main.PushEdit(new DeleteLocationCommand(main.Folders(), ws.CurrentFolder, ws.CurrentItemIndex));
}

// CurrentLocation gives a plain pointer and serves here only as the test; the shared pointer that
// the edit commands take is fetched from the folder by the same index. Null when no location is
// current.
std::shared_ptr<clsLocation> LocationMenus::CurrentLocationShared() const
{
    const clsLocation* location = CurrentLocation(ws);
    return location ? ws.CurrentFolder->Locations->Item(ws.CurrentItemIndex) : nullptr;
}

// Needs the table in front and a data row selected, since the reading is found through the table.
void LocationMenus::DeleteLocationMeasurement()
{
    const auto location = CurrentLocationShared();
    const int row = SelectedRow();
    if (ws.CurrentView != ViewKind::LocationTable || !location || row == 0)
        return;
    // Column 0 holds the number by which the command finds the reading; the row itself only serves
    // to restore the selection afterwards.
    const int number = main.Locations().Table()->Text(row, 0).toInt();
    if (ws.Prompt().Ask(QStringLiteral("Are you sure you wish to delete this measurement?"),
                        QStringLiteral("Delete Measurement"), Prompter::Buttons::OKCancel,
                        Prompter::Icon::Question) != Prompter::Answer::OK)
        return;
    // Rows() counts row 0 too, so 2 rows mean a single reading. Deleting that one removes the
    // whole location, without a second question.
    if (main.Locations().Table()->Rows() < 3) {
        DeleteCurrentLocation();
        return;
    }
    if (!main.PushEdit(new DeleteReadingCommand(main.Folders(), ws.CurrentFolder, location, number)))
        return;
    CalcGrid* table = main.Locations().Table();
    // Rows() is read again after the edit, so the selection moves to the reading that took the
    // deleted one's place. If row 4 was deleted and 4 rows are left, min(4, 3) selects row 3, the
    // new last one.
    table->SelectRow(std::min(row, table->Rows() - 1), 0, table->Cols() - 1);
}

void LocationMenus::IncludeExcludeLocationMeasurement()
{
    const auto location = CurrentLocationShared();
    const int row = SelectedRow();
    if (ws.CurrentView != ViewKind::LocationTable || !location || row == 0)
        return;
    CalcGrid* table = main.Locations().Table();
    const int number = table->Text(row, 0).toInt();
    // The command is given the state as the table showed it before the edit, which is also what
    // the menu caption was based on.
    const bool shownIncluded = table->Text(row, IncludeColumn) == QLatin1String("Yes");
    if (!main.PushEdit(
            new ReadingIncludeCommand(main.Folders(), ws.CurrentFolder, location, number, shownIncluded)))
        return;
    // Selects the whole row again, but only after an accepted edit; a refused one returns above
    // and leaves the selection alone.
    table->SelectRow(row, 0, table->Cols() - 1);
}

void LocationMenus::EditLocationNote()
{
    const auto location = CurrentLocationShared();
    if (!location)
        return;
    // The present note is offered as the starting text. Cancelling gives no value, and then no
    // command is pushed.
    const auto answer =
        ws.Prompt().InputText(QStringLiteral("Please enter the note text for '") + location->Name + QStringLiteral("'."),
                              QStringLiteral("Edit Note"), location->Note);
    // An empty or cancelled answer keeps the note; the chart's footnote shows it, so the view is drawn again.
    if (answer)
        main.PushEdit(new LegacyNoteCommand(main.Folders(), ws.CurrentFolder, location,
                                            OfferNearestLetters(ws.Prompt(), *answer, QStringLiteral("Edit Note"))));
}

void LocationMenus::DeleteSnapshot()
{
    // This copy of the shared pointer keeps the folder alive through the question and the edit,
    // even if the workspace moves to another one.
    const std::shared_ptr<clsFolder> folder = ws.CurrentFolder;
    if (!folder || !ws.CurrentOctave)
        return;
    const QString text = LookupText(ws.App, 1109) + QStringLiteral(" '") +
                         main.Locations().NodeText(ws.CurrentNodeKey, ws.CurrentOctave->Name) + QStringLiteral("' ?");
    if (ws.Prompt().Ask(text, LookupText(ws.App, 1102), Prompter::Buttons::OKCancel, Prompter::Icon::Question) !=
        Prompter::Answer::OK)
        return;
    // A comparison begun in this folder would now point at another snapshot.
    const bool comparingHere = ws.CompareMode && ws.CompareFirstFolderIndex == ws.CurrentFolderIndex;
    // comparingHere was worked out before the push, so it does not depend on what the edit does to
    // the workspace's current folder. Compare mode ends only if the edit was accepted; otherwise
    // the stored snapshot index still holds.
    if (main.PushEdit(new DeleteSnapshotCommand(main.Folders(), folder, ws.CurrentItemIndex)) &&
        comparingHere)
        ws.CompareMode = false;
}

// Stores the current snapshot as the first of the pair and switches compare mode on; the snapshot
// chosen next in the tree completes the comparison.
void LocationMenus::CompareWithSnapshot()
{
    if (!ws.CurrentOctave)
        return;
    // The item and folder indices are stored in 16 bits, so they must not exceed 32767.
    ws.CompareFirstSnapshotIndex = static_cast<std::int16_t>(ws.CurrentItemIndex);
    ws.CompareFirstKey = ws.CurrentNodeKey;
    ws.CompareFirstFolderIndex = static_cast<std::int16_t>(ws.CurrentFolderIndex);
    ws.CompareMode = true;
    ws.Prompt().ShowMessage(LookupText(ws.App, 2100), LookupText(ws.App, 2101), Prompter::Icon::None);
}

void LocationMenus::EditSnapshotNote()
{
    if (!ws.CurrentFolder || !ws.CurrentOctave)
        return;
    // Taken once before the prompt, so the question, the starting text and the command all refer
    // to the same snapshot.
    const auto snapshot = ws.CurrentOctave;
    const auto answer =
        ws.Prompt().InputText(QStringLiteral("Please enter the note text for '") + snapshot->Name + QStringLiteral("'."),
                              QStringLiteral("Edit Note"), snapshot->Note);
    if (answer)
        main.PushEdit(new LegacyNoteCommand(main.Folders(), ws.CurrentFolder, snapshot,
                                            OfferNearestLetters(ws.Prompt(), *answer, QStringLiteral("Edit Note"))));
}

// Brings up an example of the view named, "location-chart" or "comparison", from the first open
// folder that can supply one. Any other name, or no suitable folder, gives false.
bool LocationMenus::ShowExample(const QString& view)
{
    // Returns whether the key has a node. Making the node current may already have shown it, so a
    // click is sent only if the workspace's key still differs, or in compare mode, where the node
    // has to be taken as the second snapshot.
    auto select = [this](const QString& key) {
        QTreeWidgetItem* node = main.Tree().GetNodeFromKey(key);
        if (node) {
            main.TreeView().setCurrentItem(node);
            if (ws.CurrentNodeKey != key || ws.CompareMode)
                main.NodeClick(node, 1);
        }
        return node != nullptr;
    };
    for (const auto& folder : ws.OpenFolders) {
        const int id = folder->iTreeID;
        // select changes the view, so it stands last and runs only when the name matches and the
        // folder has a location. Item numbers start at 1.
        if (view == QLatin1String("location-chart") && !folder->Locations->IsEmpty() &&
            select(NodeKeys::LocationKey(id, 1))) {
            main.Locations().ShowLocationAs();
            return true;
        }
        if (view != QLatin1String("comparison"))
            continue;
        const auto& octaves = *folder->Octaves;
        // Starting b after a tries each pair once and never a snapshot with itself: three
        // snapshots give (1,2), (1,3) and (2,3). Both must have the same xType.
        for (int a = 1; a <= octaves.Count(); ++a)
            for (int b = a + 1; b <= octaves.Count(); ++b) {
                if (octaves.Item(a)->xType != octaves.Item(b)->xType || !select(NodeKeys::SnapshotKey(id, a)))
                    continue;
                Prompter& user = ws.Prompt();
                AcceptingPrompter accepting;
                ws.SetPrompter(accepting);
                CompareWithSnapshot();
                select(NodeKeys::SnapshotKey(id, b));
                ws.SetPrompter(user);
                // The first pair that gets this far decides the result; no further pairs are
                // tried, even if the comparison did not appear.
                return ws.CurrentView == ViewKind::Comparison;
            }
    }
    return false;
}
