/*
 * Builds and runs the main window: a tree of open folders on the left, one page at a time on the
 * right, and the menus, toolbar and status bar around them. A click in the tree goes through
 * NodeClick, which decodes the node's key into the workspace's current folder, item and node kind.
 * SizeControls then reads that state, places the widgets and decides which page lies in front, so
 * the selection has to be set before it is called. The Edit menus follow the same node kind. The
 * measurement display, the location views and the register page are built on first use. Sizes are
 * stored in twips and turned into pixels by Px, and closing the window writes them back.
 */
#include "gui/window/frmMain.h"
#include "core/app/ViewKinds.h"
#include "gui/printing/PrintCommands.h"
#include "gui/views/MeasurementDisplay.h"

#include "gui/app/ApplyFormTexts.h"
#include "gui/app/EditionResources.h"
#include "gui/app/HelpFiles.h"
#include "core/app/NameTables.h"
#include "core/app/NodeKeys.h"
#include "core/app/PreferencesStore.h"
#include "gui/app/SvgIcon.h"
#include "core/app/Workspace.h"
#include "gui/app/frmAbout.h"
#include "gui/app/frmHelp.h"
#include "gui/instrument/InstrumentConnection.h"
#include "core/folders/Regrouping.h"
#include "gui/editing/EditHistory.h"
#include "gui/editing/EditViews.h"
#include "core/editing/FolderHistory.h"
#include "core/editing/RegroupCommand.h"
#include "gui/editing/GroupMenus.h"
#include "gui/editing/TreeDrop.h"
#include "gui/navigation/CopyCommand.h"
#include "gui/navigation/HomePage.h"
#include "gui/navigation/LocationMenus.h"
#include "gui/navigation/LocationViews.h"
#include "gui/navigation/SaveState.h"
#include "gui/navigation/SettingsCommand.h"
#include "gui/register/RegisterCommands.h"
#include "gui/register/RegisterPage.h"
#include "gui/navigation/TreeManager.h"
#include "gui/navigation/TreeWidth.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>

// Q_INIT_RESOURCE declares a function by name, so it has to be used outside any namespace. That is
// why this helper is a static function here and not part of the unnamed namespace below.
static void InitMainResources() { Q_INIT_RESOURCE(gui); }

namespace {
// These words are data as well as menu texts: they are compared with a folder's GroupBy, handed to
// RegroupCommand and made part of the items' object names. Translating or rewording one here would
// break the check mark and the grouping.
const QStringList GroupByChoices{QStringLiteral("Date"), QStringLiteral("Location"), QStringLiteral("Tool"),
                                 QStringLiteral("Record"), QStringLiteral("Employee")};
// Keeps the numbers in the Recent Files menu to one digit, &1 to &6, so that one key picks an
// entry.
constexpr int MaxRecentFiles = 6;

// The selection state of "nothing selected".
void ClearSelection(Workspace& ws)
{
    // CurrentNodeKey is left as it was. The tree's itemClicked handler therefore tests for
    // NodeKind::None before it compares keys; otherwise a click on the node shown last would do
    // nothing.
    ws.CurrentFolderIndex = 0;
    ws.CurrentFolder.reset();
    ws.CurrentItemIndex = 0;
    ws.CurrentGroup.reset();
    ws.CurrentRow = 0;
    ws.CurrentOctave.reset();
    ws.CurrentNodeKind = NodeKind::None;
}

// The kinds whose selection brings up a view of their own. For the other kinds SizeControls shows
// the register, a type summary or the home page.
bool IsViewKind(NodeKind kind)
{
    return kind == NodeKind::Group || kind == NodeKind::Location || kind == NodeKind::Snapshot;
}

// "1 group", "3 groups".
QString Counted(int n, const QString& one, const QString& many)
{
    // The caller hands in both word forms, already translated. Anything but 1 takes the plural, so
    // 0 gives "0 groups".
    return QStringLiteral("%1 %2").arg(n).arg(n == 1 ? one : many);
}

// The recent-files list lives in the preferences' store, under a key of its own.
std::unique_ptr<QSettings> OpenStore(const Application& app) { return OpenSettingsStore(app.AppName); }
}  // namespace

// The order of the steps matters. The client area makes registerCommands, whose actions the menus
// take; the menus make history and groupMenus, which TreeDrop and EditViews need; the stored
// placement is applied once the widgets exist.
frmMain::frmMain(Workspace& workspace, QWidget* parent)
    : QMainWindow(parent), ws(workspace), help(std::make_unique<HelpFiles>(workspace.App)),
      comm(std::make_unique<InstrumentConnection>(workspace))
{
    InitMainResources();
    setObjectName(QStringLiteral("frmMain"));
    // F1 in the program's dialogs (see eventFilter).
    qApp->installEventFilter(this);
    setProperty("Tag", QStringLiteral("1030"));
    setAcceptDrops(true);

    // The client area comes first because the File and View menus insert actions of
    // registerCommands, which is made there.
    CreateClientArea();
    CreateMenus();
    CreateToolbar();
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatusText"));
    lblStatus->setProperty("Tag", QStringLiteral("0"));
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    // An ordinary status bar widget: a menu item's hint covers it for as long as the hint shows,
    // and the selection text then comes back by itself.
    statusBar()->addWidget(lblStatus, 1);
    statusBar()->setSizeGripEnabled(true);

    // TreeManager works on the tree widget made in CreateClientArea. The widget's signal handlers
    // use this pointer, so no node may be added before it is set.
    tree = std::make_unique<TreeManager>(ws, *tvTreeView);
    tree->TreeChanged = [this] { UpdateMenus(); };
    treeDrop = new TreeDrop(ws, *this, *groupMenus, *history);
    // An edit made, undone or redone: the views show it; the caption and Save follow the saved state.
    auto* editViews = new EditViews(ws, *this, *groupMenus);
    connect(&history->Folders(), &FolderHistory::Edited, editViews, &EditViews::Show);
    connect(&history->Folders(), &FolderHistory::StateChanged, this, [this] { DoCaption(); });

    // Load: texts, the edition's icon, placement, toolbar.
    ApplyFormTexts(*this, ws.App, false);
    // Cleared after the form texts are applied, so that the status bar starts empty whatever text
    // the label was given.
    lblStatus->setText(QString());
    setWindowIcon(EditionIcon(ws.App.Edition));
    // 3000 twips are 200 pixels at 96 dpi. resizeEvent holds the same lower bound.
    setMinimumWidth(Px(3000));
    // Placement, toolbar and stored version, then the preferences. A window closed maximised (and the first
    // start) comes up maximised; its stored size and place are the ones a restore goes back to.
    const WindowPlacement placement = LoadSettings(ws);
    // The resize has to come before the test of the stored place, because the rectangle tested
    // below is built from the window's size().
    resize(Px(placement.MainWidth), Px(placement.MainHeight));
    // A place on no screen of this desktop (a screen since removed) is left to the window manager.
    const QRect stored(QPoint(Px(placement.MainLeft), Px(placement.MainTop)), size());
    // Any overlap with a screen's available area is enough, so a window stored partly off the edge
    // still returns to its place. With no overlap, move is not called.
    for (const QScreen* s : QGuiApplication::screens())
        if (s->availableGeometry().intersects(stored)) {
            move(stored.topLeft());
            break;
        }
    // From here on the position is in pixels. When a position was stored, splitterChosen keeps
    // SizeControls from widening the tree to fit its names.
    splitterLeft = Px(placement.SplitterPosition);
    splitterChosen = placement.SplitterStored;
    tbToolbar->setVisible(ws.Prefs.Toolbar);
    LoadRecentFiles();
    ws.MergeFolders = true;
    ws.CombineLogs = true;
    // An empty notice adds no label. A permanent widget is used because, unlike lblStatus, it is
    // not covered by the hints of the menus.
    if (const QString note = SimulatedMeterNotice(); !note.isEmpty()) {
        auto* simulated = new QLabel(note, this);
        simulated->setObjectName(QStringLiteral("lblSimulatedMeter"));
        statusBar()->addPermanentWidget(simulated);
    }
    if (placement.Maximised)
        setWindowState(windowState() | Qt::WindowMaximized);
}

// Defined here, where the headers of HelpFiles, InstrumentConnection and TreeManager are included:
// unique_ptr can delete only a complete type.
frmMain::~frmMain() = default;

// Twips to pixels at 1440 twips to the inch. At 96 dpi a pixel is 15 twips: 3000 gives 200, 140
// gives 9 (9.33 rounded) and 40 gives 3 (2.67 rounded). SaveWindowSettings holds the way back.
int frmMain::Px(double twips) const { return qRound(twips * logicalDpiX() / 1440.0); }

// ---------------------------------------------------------------------------------------------------------
// Construction

void frmMain::CreateClientArea()
{
    client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(client);
    // The client area can change size while the window does not, for example when the toolbar is
    // hidden. Its resize events reach eventFilter, which lays the window out again.
    client->installEventFilter(this);

    tvTreeView = new QTreeWidget(client);
    tvTreeView->setObjectName(QStringLiteral("tvTreeView"));
    tvTreeView->setHeaderHidden(true);
    tvTreeView->setColumnCount(1);
    // The heading is hidden on screen but is what a screen reader reads as the column's name.
    tvTreeView->setHeaderLabel(QStringLiteral("Datafiles"));
    tvTreeView->setAccessibleName(QStringLiteral("Datafiles"));
    tvTreeView->setAccessibleDescription(QStringLiteral("Open datafiles with their groups of measurements"));
    tvTreeView->setIconSize(QSize(16, 16));
    tvTreeView->setContextMenuPolicy(Qt::CustomContextMenu);
    tvTreeView->setSelectionMode(QAbstractItemView::SingleSelection);
    // Long names scroll sideways rather than being cut short.
    tvTreeView->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Stretching the last section would override ResizeToContents for this single column and hold
    // it to the width of the tree, and long names could not be scrolled to.
    tvTreeView->header()->setStretchLastSection(false);
    // Expanding a node can bring longer names into sight. SizeControls measures again and widens
    // the tree, unless the user has chosen the splitter's place.
    connect(tvTreeView, &QTreeWidget::itemExpanded, this, [this] { SizeControls(splitterLeft, 0, -1); });
    connect(tvTreeView, &QTreeWidget::customContextMenuRequested, this, &frmMain::ShowTreeContextMenu);
    connect(tvTreeView, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem* previous) {
                // An emptied tree reports a null current item. A change that comes while the tree
                // manager is busy is ignored too, so no view is built for it.
                if (!current || tree->Busy())
                    return;
                // Ctrl and a click on a second snapshot compares it with the one selected before.
                if (previous && (QGuiApplication::keyboardModifiers() & Qt::ControlModifier) &&
                    CompareSnapshotNodes(previous, current))
                    return;
                NodeClick(current, 1);
            });
    // Completes currentItemChanged, which stays silent when the current node is clicked again. For
    // a click that did change the node, NodeClick has already stored the new key, so the test
    // fails here and the view is not built twice.
    connect(tvTreeView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        // A click on the node that is already current (after the home page cleared the selection, or the
        // snapshot compared with itself).
        if (ws.CurrentNodeKind == NodeKind::None || ws.CurrentNodeKey != TreeManager::KeyOf(item) || ws.CompareMode)
            NodeClick(item, 1);
    });

    // The splitter is made of two widgets. This strip shows the cursor and receives the mouse; the
    // grey bar below it is shown during a drag to mark the new place. The layout itself changes
    // only on release.
    imgSplitterVertical = new QWidget(client);
    imgSplitterVertical->setObjectName(QStringLiteral("imgSplitterVertical"));
    imgSplitterVertical->setCursor(Qt::SplitHCursor);
    imgSplitterVertical->installEventFilter(this);

    picSplitterVertical = new QFrame(client);
    picSplitterVertical->setObjectName(QStringLiteral("picSplitterVertical"));
    picSplitterVertical->setAutoFillBackground(true);
    QPalette grey = picSplitterVertical->palette();
    grey.setColor(QPalette::Window, QColor(128, 128, 128));
    picSplitterVertical->setPalette(grey);
    picSplitterVertical->hide();

    // The home page, the text panel, the register page, the measurement display and the location
    // views all lie in this widget, one over another. SizeControls gives the chosen one the full
    // area and raises it.
    viewArea = new QWidget(client);
    viewArea->setObjectName(QStringLiteral("ViewArea"));
    LogoBox = new HomePage(ws.App.Edition, viewArea);
    LogoBox->SetTileAction(HomeTile::Download, [this] { DownloadFromInstrument(); });
    LogoBox->SetTileAction(HomeTile::OpenFile, [this] { OpenCommand(); });
    LogoBox->SetTileAction(HomeTile::Settings, [this] { ShowSettingsDialog(ws, *this); });
    LogoBox->SetTileAction(HomeTile::Manual, [this] { ShowManual(); });
    if (LogoBox->HasProductsTile())
        LogoBox->SetTileAction(HomeTile::Products, [this] {
            const EditionId e = ws.App.Edition;
            // The maker's and the first partner's tile lead to the homepage; the others to the brand's site.
            if (e == EditionId::Fenwold || e == EditionId::Halmere)
                OpenWebAddress(ws, QString());
            else
                OpenWebAddress(ws, QStringLiteral("https://products.%1.example.com/")
                                         .arg(ws.App.Info().Name.toLower()));
        });

    // Made before the menus, which take its AddAction and ShowAction. Code that merely lays out
    // the window asks PageMade first, so that the register's page is not built before it is
    // wanted.
    registerCommands = new RegisterCommands(ws, viewArea, [this] { ShowRegisterPage(); });
    LogoBox->SetRegisterAction([this] { ShowRegisterPage(); });

    // The text panel. It shows the counts of a type node, or the name of a group that has no
    // measurements to display.
    picBox0 = new QLabel(viewArea);
    picBox0->setObjectName(QStringLiteral("picBox0"));
    picBox0->setProperty("Tag", QStringLiteral("0"));
    picBox0->setAlignment(Qt::AlignCenter);
    picBox0->setWordWrap(true);
    picBox0->setAutoFillBackground(true);
    picBox0->hide();

}

// Asking for the chart data makes the location views when they do not exist yet. The pointer
// returned is the address of an object inside them, so it is not null.
const LegacyChart* frmMain::LocationChartData() const { return &Locations().ShownChart(); }

// The callback runs when Display() builds the display, which happens once. Register before that
// first use: a callback added afterwards is not called. The connection ends when context is
// destroyed.
void frmMain::WhenDisplayMade(QObject* context, std::function<void(MeasurementDisplay&)> made)
{
    connect(this, &frmMain::DisplayMade, context, std::move(made));
}

// Works as WhenDisplayMade does, for the views that Locations() builds: a callback registered
// after they exist is not called.
void frmMain::WhenLocationViewsMade(QObject* context, std::function<void(LocationViews&)> made)
{
    connect(this, &frmMain::LocationViewsMade, context, std::move(made));
}

bool frmMain::PushEdit(EditCommand* command) { return history->Push(command); }

FolderHistory& frmMain::Folders() const { return history->Folders(); }

LocationViews& frmMain::Locations() const
{
    // Made when first needed, as the measurement display is.
    if (!locationViews) {
        // The accessor is const for its callers, but the first call creates a child widget and
        // sends a signal, and both need the window as non-const.
        auto* self = const_cast<frmMain*>(this);
        locationViews = new LocationViews(self->ws, *self, viewArea);
        locationViews->hide();
        // Sent after the pointer is set, so that a listener calling Locations() gets these views
        // and does not start making a second set.
        emit self->LocationViewsMade(*locationViews);
    }
    return *locationViews;
}

// Looks without making: null until something has called Display(). Callers have to test the
// result.
const MeasurementView* frmMain::CurrentMeasurementView() const
{
    return measurementDisplay ? &measurementDisplay->View() : nullptr;
}

MeasurementDisplay& frmMain::Display() const
{
    // Made when first needed: its ten tables are the larger part of the window, and the program starts on the
    // home page.
    if (!measurementDisplay) {
        auto* self = const_cast<frmMain*>(this);
        measurementDisplay = new MeasurementDisplay(self->ws, viewArea);
        measurementDisplay->hide();
        // New column widths can change the room the view needs, so the window is laid out again
        // with the splitter where it is.
        connect(measurementDisplay, &MeasurementDisplay::ColumnWidthsStored, self,
                [self] { self->SizeControls(self->splitterLeft, 0, -1); });
        // The member already points to the display here, so a listener may call Display() itself
        // without building another one.
        emit self->DisplayMade(*measurementDisplay);
    }
    return *measurementDisplay;
}

namespace {
// One item of a menu's table: its object name, text (or the number of its text in the text table), shortcut,
// status-bar hint and command; an item without a name is a separator. store, when given, keeps the action.
struct MenuItem {
    const char* name = nullptr;
    const char* text = nullptr;
    QKeySequence key;
    const char* tip = nullptr;
    std::function<void()> command;
    QAction** store = nullptr;
};

// Adds the items in the order of the table. The context object bounds the connections: when it is
// destroyed, the commands are no longer called.
void AddMenuItems(QMenu* menu, QObject* context, std::initializer_list<MenuItem> items)
{
    for (const MenuItem& item : items) {
        // An item written as {} has a null name and ends here, before its text, hint and command,
        // which are empty as well, are used.
        if (!item.name) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QLatin1String(item.text));
        action->setObjectName(QLatin1String(item.name));
        // An item given {} as its key gets an empty key sequence, which means no shortcut.
        action->setShortcut(item.key);
        action->setStatusTip(QObject::tr(item.tip));
        QObject::connect(action, &QAction::triggered, context, item.command);
        if (item.store)
            *item.store = action;
    }
}
}  // namespace

// The View menu has to exist before PlaceEditMenus runs, because the Edit menus are inserted in
// front of it. That last call also takes the Edit menus, all hidden at this point, out of the bar
// again.
void frmMain::CreateMenus()
{
    CreateFileMenu();
    CreateEditMenus();
    CreateViewMenu();
    CreateHelpMenu();
    // F10 opens the first menu, as on other desktops; Alt and a menu's underlined letter open that menu.
    auto* menuKey = new QAction(this);
    menuKey->setObjectName(QStringLiteral("mnuKeyMenuBar"));
    menuKey->setShortcut(QKeySequence(Qt::Key_F10));
    connect(menuKey, &QAction::triggered, this, &frmMain::OpenFirstMenu);
    // The action stands in no menu, so its shortcut works only because it is added to the window
    // itself.
    addAction(menuKey);
    PlaceEditMenus();
}

void frmMain::CreateFileMenu()
{
    mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    AddMenuItems(mnuFile, this,
                 {{"mnuFileAcquire", "&Download", QKeySequence(Qt::CTRL | Qt::Key_D),
                   "Read the logs of the connected meter into a folder", [this] { DownloadFromInstrument(); },
                   &mnuFileAcquire},
                  {"mnuFileNew", "&New", QKeySequence(Qt::CTRL | Qt::Key_N), "Start an empty measurement folder",
                   [this] { NewCommand(); }, &mnuFileNew},
                  {"mnuFileOpen", "&Open", QKeySequence(Qt::CTRL | Qt::Key_O), "Open a datafile",
                   [this] { OpenCommand(); }, &mnuFileOpen}});
    // The File menu is filled in several steps because this submenu and the register's action,
    // which do not come from a table, have to stand between the items that do.
    mnuFileRecent = mnuFile->addMenu(QStringLiteral("Recen&t Files"));
    mnuFileRecent->setObjectName(QStringLiteral("mnuFileRecent"));
    mnuFileRecent->menuAction()->setStatusTip(tr("Open one of the datafiles opened last"));
    AddMenuItems(mnuFile, this,
                 {{},
                  {"mnuFileSave", "&Save", QKeySequence(Qt::CTRL | Qt::Key_S), "Save the selected folder's datafile",
                   [this] { FileCommand(FileAction::Save); }, &mnuFileSave},
                  {"mnuFileSaveAs", "Save &As", {}, "Save the selected folder under a new name",
                   [this] { FileCommand(FileAction::SaveAs); }, &mnuFileSaveAs},
                  {"mnuFileClose", "&Close", {}, "Close the selected folder", [this] { FileCommand(FileAction::Close); },
                   &mnuFileClose},
                  {"mnuFileCloseAll", "C&lose All", {}, "Close every open folder", [this] { FileCommand(FileAction::CloseAll); },
                   &mnuFileCloseAll},
                  {}});
    mnuFile->addAction(registerCommands->AddAction());
    registerCommands->AddAction()->setStatusTip(tr("Add the measurements of the folder shown to the exposure register"));
    // Ctrl+P prints the view in front, whatever it is (a group's, a location's or a snapshot's).
    AddMenuItems(mnuFile, this,
                 {{},
                  {"mnuFilePrint", "1008", QKeySequence::Print, "Print the view in front",
                   [this] { PrintData(ws, *this); }},
                  {"mnuFilePrintPreview", "Print Pre&view...", {}, "Show the printed pages of the view in front",
                   [this] { PrintPreview(ws, *this); }},
                  {"mnuFileExportPdf", "&Export as PDF...", {}, "Write the printed pages of the view in front to a PDF file",
                   [this] { ExportPdf(ws, *this); }},
                  {},
                  {"mnuFileExit", "1009", {}, "Close the program", [this] { close(); }, &mnuFileExit}});
}

void frmMain::CreateEditMenus()
{
    // The "&Edit" menus of the folder node and of the grouping heading; at most one shows in the menu bar.
    mnuPopupTreeTop = new QMenu(QStringLiteral("&Edit"), this);
    mnuPopupTreeTop->setObjectName(QStringLiteral("mnuPopupTreeTop"));
    mnuGroupFolderBy = mnuPopupTreeTop->addMenu(QStringLiteral("&Group Folder By"));
    mnuGroupFolderBy->setObjectName(QStringLiteral("mnuGroupFolderBy"));
    mnuGroupFolderBy->menuAction()->setStatusTip(tr("Group the folder's measurements another way"));
    auto* groupChoices = new QActionGroup(this);
    groupChoices->setExclusive(true);
    // Each handler keeps its own copy of the word. The action group lets one choice at a time
    // carry the check mark.
    for (const QString& choice : GroupByChoices) {
        QAction* item = mnuGroupFolderBy->addAction(choice);
        item->setCheckable(true);
        item->setObjectName(QStringLiteral("mnuGroupBy") + choice);
        item->setStatusTip(tr("Group the folder's measurements by %1").arg(choice.toLower()));
        groupChoices->addAction(item);
        connect(item, &QAction::triggered, this, [this, choice] { GroupFolderBy(choice); });
    }
    // The mark is set from the folder whenever the menu opens. A click checks the clicked item by
    // itself, even if the regrouping is not carried out or is undone later, so the mark left from
    // last time cannot be relied on. Without a folder the word is empty and no item is checked.
    connect(mnuPopupTreeTop, &QMenu::aboutToShow, this, [this] {
        const int position = FolderIndexFromKey(ws.OpenFolders, ws.CurrentNodeKey);
        const QString groupBy = position > 0 ? ws.OpenFolders.Item(position)->GroupBy : QString();
        for (QAction* item : mnuGroupFolderBy->actions())
            item->setChecked(item->text() == groupBy);
    });

    mnuPopupGroupTop = new QMenu(QStringLiteral("&Edit"), this);
    mnuPopupGroupTop->setObjectName(QStringLiteral("mnuPopupGroupTop"));
    AddMenuItems(mnuPopupGroupTop, this,
                 {{"mnuViewAllModes", "&View All Modes", {}, "Show a node for every measurement type",
                   [this] { ToggleViewAllModes(); }, &mnuViewAllModes}});
    mnuViewAllModes->setCheckable(true);
    connect(mnuPopupGroupTop, &QMenu::aboutToShow, this,
            [this] { mnuViewAllModes->setChecked(ws.CurrentFolder && ws.CurrentFolder->bViewAllModes); });

    locationMenus = new LocationMenus(ws, *this);
    // Made before the group menus, which take it by reference, and before TreeDrop in the
    // constructor, which does the same.
    history = new EditHistory(ws, this);
    groupMenus = new GroupMenus(ws, *this, *history);
    mnuPopupGroup = groupMenus->mnuPopupGroup();
    // Puts Rename in front of Group Folder By. Undo, Redo and a separator are then placed above it
    // in the loop below.
    mnuPopupTreeTop->insertAction(mnuGroupFolderBy->menuAction(), groupMenus->mnuRenameFolder());
    // Undo and Redo head every Edit menu that can stand in the menu bar, and work from the keyboard whichever
    // shows.
    addAction(history->UndoAction());
    addAction(history->RedoAction());
    const std::initializer_list<QMenu*> editMenus{mnuPopupTreeTop, mnuPopupGroupTop, mnuPopupGroup,
                                                  locationMenus->mnuPopupLocation(), locationMenus->mnuPopupOctave()};
    // Undo, Redo and the separator are each inserted before the same first item and so end up in
    // that order. The five menus share the two action objects, so enabling or renaming one shows
    // in all of them. For an empty menu value(0) is null, and the insertions append.
    for (QMenu* menu : editMenus) {
        QAction* firstItem = menu->actions().value(0);
        menu->insertAction(firstItem, history->UndoAction());
        menu->insertAction(firstItem, history->RedoAction());
        menu->insertSeparator(firstItem);
    }
    // A menu is hidden as soon as it is added. UpdateEditMenus later shows the one that fits the
    // selected node.
    for (QMenu* menu : editMenus) {
        menuBar()->addMenu(menu);
        menu->menuAction()->setVisible(false);
    }
    GiveEditHints();
}

// Has to run after the group and location menus are made, since it finds their actions by object
// name below this window. A name that is not found is skipped without a message, so an item
// renamed in its own class loses its hint unnoticed.
void frmMain::GiveEditHints()
{
    // The status-bar hints of the Edit menus' items, which their own classes make.
    static const struct {
        const char* name;
        const char* tip;
    } hints[] = {
        {"mnuEditUndo", "Take the last change back"},
        {"mnuEditRedo", "Make the change taken back again"},
        {"mnuRenameFolder", "Give the folder another name"},
        {"mnuPopupTreeNewGroup", "Add an empty group of this type"},
        {"mnuPopupGroupNewGroup", "Add an empty group"},
        {"mnupopupAddPicture", "Add or delete the picture of the selected measurement's tool"},
        {"mnupopupGroupCopy", "Copy the table in front to the clipboard"},
        {"mnuPopupGroupRename", "Give the group another name"},
        {"mnuPopupGroupDelete", "Delete the group and its measurements"},
        {"mnuPopupGroupPrint", "Print the view in front"},
        {"mnuPopupGroupDelMeasure", "Delete the selected measurements"},
        {"mnupopupGroupCopyMeasure", "Mark the selected measurements to paste into another group"},
        {"mnupopupGroupPasteMeasure", "Paste the measurements copied last into this group"},
        {"mnuPopupGroupIncExc", "Count the selected measurement in the totals, or leave it out"},
        {"mnuPopupGroupEditExposure", "Change the daily exposure time of the selected measurement"},
        {"mnuPopupGroupEditLogInfo", "Change the employee, tool, location and record of the measurement"},
        {"mnuPopupGroupClipboardLogInfo", "Copy the measurement's information to the clipboard"},
        {"mnuPopupGroupEditNote", "Change the note of the selected measurement"},
        {"mnuPopupLocationCopy", "Copy the location's table or chart to the clipboard"},
        {"mnuPopupLocationPrint", "Print the view in front"},
        {"mnuPopupLocationDelete", "Delete the location and its readings"},
        {"mnuPopupLocationDelMeasure", "Delete the selected reading"},
        {"mnuPopupLocationEditNote", "Change the location's note"},
        {"mnuPopupLocationIncExc", "Count the selected reading, or leave it out"},
        {"mnuPopupLocationShowAs", "Show the location as a chart or as a table"},
        {"mnuPopupOctaveCopy", "Copy the snapshot's chart to the clipboard"},
        {"mnuPopupOctavePrint", "Print the view in front"},
        {"mnuPopupOctaveDelete", "Delete the snapshot"},
        {"mnuPopupOctaveCompare", "Compare this snapshot with another (or Ctrl and a click on the other)"},
        {"mnuPopupOctaveEditNote", "Change the snapshot's note"},
    };
    for (const auto& hint : hints)
        if (auto* action = findChild<QAction*>(QLatin1String(hint.name)))
            action->setStatusTip(tr(hint.tip));
    // This entry is a submenu. Its hint belongs to the action that stands for it in the parent
    // menu, so the search is for a QMenu.
    if (auto* logInfo = findChild<QMenu*>(QStringLiteral("mnuPopupGroupLogInfo")))
        logInfo->menuAction()->setStatusTip(tr("The measurement's employee, tool, location and record"));
}

void frmMain::CreateViewMenu()
{
    mnuView = menuBar()->addMenu(QStringLiteral("&View"));
    mnuView->setObjectName(QStringLiteral("mnuView"));
    AddMenuItems(mnuView, this,
                 {{"mnuViewToolbar", "&Toolbar", {}, "Show or hide the toolbar",
                   [this] {
                       // The toolbar does not exist yet when this menu is built. The handler may
                       // use it because it runs only after the window is complete.
                       tbToolbar->setVisible(!tbToolbar->isVisible());
                       mnuViewToolbar->setChecked(tbToolbar->isVisible());
                       SizeControls(splitterLeft, 0, -1);
                   },
                   &mnuViewToolbar}});
    mnuViewToolbar->setCheckable(true);
    // The toolbar's state also comes from the stored preferences, without passing through this
    // item, so the check mark is read from the toolbar each time the menu opens.
    connect(mnuView, &QMenu::aboutToShow, this, [this] { mnuViewToolbar->setChecked(tbToolbar->isVisible()); });
    mnuView->addAction(registerCommands->ShowAction());
    registerCommands->ShowAction()->setStatusTip(tr("Show the exposure register's employees, days and surveillance"));
    AddMenuItems(mnuView, this,
                 {{"mnuViewFindInRegister", "&Find in Register", QKeySequence::Find,
                   "Go to the filter of the register's employees or tools",
                   [this] {
                       // The page is shown first: that makes it if need be and brings it to the
                       // front, so the search goes to a page the user can see.
                       ShowRegisterPage();
                       registerCommands->Page().Find();
                   }},
                  {},
                  {"mnuViewOptions", "&Settings", {}, "Set the criteria, units, fields and report details",
                   [this] { ShowSettingsDialog(ws, *this); }}});
}

void frmMain::CreateHelpMenu()
{
    mnuHelp = menuBar()->addMenu(QStringLiteral("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    AddMenuItems(mnuHelp, this,
                 {{"mnuHelpContents", "1014", QKeySequence::HelpContents,
                   "Open the manual at the section about the view in front", [this] { ShowHelpContents(); }},
                  {},
                  {"mnuHelpConnect", "1016", {}, "Open the homepage in the web browser", [this] { OpenHomepage(); }},
                  {},
                  {"mnuHelpAbout", "1017", {}, "The program's version and the support contacts",
                   [this] { ShowAbout(); }},
                  {"mnuHelpUpdateFirmware", "&Update Instrument...", {}, "Update the connected meter's firmware",
                   [this] { UpdateFirmware(); }}});
}

void frmMain::CreateToolbar()
{
    tbToolbar = addToolBar(QStringLiteral("Toolbar"));
    tbToolbar->setObjectName(QStringLiteral("tbToolbar"));
    tbToolbar->setMovable(false);
    tbToolbar->setFloatable(false);
    tbToolbar->setIconSize(QSize(24, 24));
    // The main window's own context menu would offer this action as a second way to hide the
    // toolbar. Disabling it leaves the View menu's item, which also updates its check mark and
    // lays the window out.
    tbToolbar->toggleViewAction()->setEnabled(false);
    struct Button {
        const char* key;
        const char* text;  // what a screen reader announces for the picture
        const char* tip;
        std::function<void()> command;
    };
    const Button buttons[] = {
        {"Acquire", "Download", "Download Data", [this] { DownloadFromInstrument(); }},
        {"New", "New", "New Measurement Folder", [this] { NewCommand(); }},
        {"Open", "Open", "Open File", [this] { OpenCommand(); }},
        {"Save", "Save", "Save Data", [this] { FileCommand(FileAction::Save); }},
        {"Copy", "Copy", "Copy to Clipboard", [this] { CopyCurrentView(); }},
        {"Print", "Print", "Print", [this] { PrintData(ws, *this); }},
        {"Home", "Home", "Home", [this] { ShowHomePage(); }},
    };
    for (const Button& b : buttons) {
        // The key names three things: "Save" gives the picture :/toolbar/save.svg, the object name
        // tbSave and the action's data. A new button therefore needs a picture file with its key
        // in lower case.
        const QString key = QLatin1String(b.key);
        QAction* action = tbToolbar->addAction(SvgIcon(QStringLiteral(":/toolbar/%1.svg").arg(key.toLower())),
                                               QLatin1String(b.text));
        action->setObjectName(QStringLiteral("tb") + key);
        action->setData(key);
        action->setToolTip(QLatin1String(b.tip));
        action->setStatusTip(QLatin1String(b.tip));
        connect(action, &QAction::triggered, this, b.command);
        if (key == QLatin1String("Save"))
            tbSave = action;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Layout

void frmMain::SizeControls(int sVertical, int sHorizontal, int iPreviousTab)
{
    Q_UNUSED(sHorizontal);
    Q_UNUSED(iPreviousTab);
    // A minimised window has no size worth laying out, and before CreateClientArea there is
    // nothing to place. In both cases splitterLeft keeps its value for the next call.
    if (isMinimized() || !client)
        return;
    // Until the user picks a place, the tree grows to fit its names but does not shrink again.
    // With 200 passed in and 260 needed it becomes 260; that is kept in splitterLeft, so a later
    // need of 240 changes nothing.
    if (!splitterChosen)
        sVertical = std::max(sVertical, TreeWidthForNames(*tvTreeView, client->width()));
    splitterLeft = sVertical;
    const int height = client->height();
    // 40 twips are 3 pixels at 96 dpi, so the minimum of 4 applies there. At 192 dpi the strip is
    // 5 pixels wide.
    const int grabWidth = std::max(Px(40), 4);
    tvTreeView->setGeometry(0, 0, std::max(sVertical, 0), height);
    imgSplitterVertical->setGeometry(sVertical, 0, grabWidth, height);
    // The view starts right of the grab strip and stops short of the right edge. At 96 dpi, a
    // client 1000 wide and a splitter at 250 give a left edge of 254 and a width of 1000 - 250 - 9
    // = 741; the view ends at 995 and leaves a margin of 5.
    const int viewLeft = sVertical + grabWidth;
    const int viewWidth = std::max(client->width() - sVertical - Px(140), 0);
    viewArea->setGeometry(viewLeft, 0, viewWidth, height);
    // Takes the toolbar's size hint and not its height, so the status bar stays the same while the
    // toolbar is hidden.
    statusBar()->setFixedHeight(tbToolbar->sizeHint().height());

    UpdateEditMenus();

    // The display stays while its group is selected, also when the tree of another folder is built meanwhile
    // (refreshing the menus resets CurrentView but leaves the selected group's view in front).
    const bool showDisplay = ws.CurrentNodeKind == NodeKind::Group && ws.CurrentGroup &&
                             !ws.CurrentGroup->Measurements.IsEmpty();
    // Tests the pointer and does not call Display(), which would build the display just to hide
    // it. The same goes for the location views below.
    if (!showDisplay && measurementDisplay)
        measurementDisplay->hide();
    const bool showLocationViews = ws.CurrentNodeKind == NodeKind::Location || ws.CurrentNodeKind == NodeKind::Snapshot;
    if (!showLocationViews && locationViews)
        locationViews->hide();
    // registerShown stays set while a group, location or snapshot has its view in front. Going
    // from there to a folder node therefore brings the register back; ShowHomePage clears the
    // flag.
    const bool showRegister = registerShown && !IsViewKind(ws.CurrentNodeKind);
    if (registerCommands->PageMade())
        registerCommands->Page().setVisible(showRegister);
    if (showRegister) {
        LogoBox->hide();
        picBox0->hide();
        registerCommands->Page().setGeometry(0, 0, viewArea->width(), viewArea->height());
        registerCommands->Page().raise();
    } else if (ws.CurrentNodeKind == NodeKind::Type) {
        // A type node: what it holds, never the table of the group selected before it.
        LogoBox->hide();
        picBox0->setGeometry(0, 0, viewArea->width(), viewArea->height());
        picBox0->show();
        picBox0->raise();
    } else if (!IsViewKind(ws.CurrentNodeKind)) {
        // A folder, a heading or no selection at all: the home page fills the area.
        picBox0->hide();
        tvTreeView->raise();
        LogoBox->setGeometry(0, 0, viewArea->width(), viewArea->height());
        LogoBox->show();
        LogoBox->raise();
        // The tiles are placed after the page has been given its new size.
        LogoBox->PlaceTiles();
    } else if (showDisplay) {
        LogoBox->hide();
        picBox0->hide();
        Display().setGeometry(0, 0, viewArea->width(), viewArea->height());
        Display().show();
        Display().raise();
    } else if (showLocationViews) {
        LogoBox->hide();
        picBox0->hide();
        Locations().setGeometry(0, 0, viewArea->width(), viewArea->height());
        Locations().show();
        Locations().raise();
    } else {
        // What remains is a group without measurements, or a group key that matched no group. The
        // text panel carries what ShowNodeView wrote.
        LogoBox->hide();
        picBox0->setGeometry(0, 0, viewArea->width(), viewArea->height());
        picBox0->show();
        picBox0->raise();
    }
}

void frmMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // This resize can send another resize event from inside the first. It stops there, because the
    // width is then no longer below the minimum.
    if (width() < Px(3000))
        resize(Px(3000), height());
    SizeControls(splitterLeft, 0, -1);
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    // F1 in one of the program's dialogs: the manual's section about it (the main window's own F1 is its Help
    // menu's shortcut).
    const bool keyEvent = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    // The filter is installed on the application and so sees the events of objects in other
    // windows too. Key events also pass through objects that are not widgets, so the type is
    // tested before the cast to QWidget.
    if (keyEvent && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 && watched->isWidgetType()) {
        QWidget* top = static_cast<QWidget*>(watched)->window();
        // Empty for a window that is not in the table; F1 then goes on to that window as usual.
        const QString section = DialogHelpSection(top->objectName());
        if (top != this && !section.isEmpty()) {
            // The key is the dialog's: not the main window's Help shortcut.
            event->accept();
            // F1 arrives twice. Accepting the ShortcutOverride makes Qt deliver the key as an
            // ordinary KeyPress and not as a shortcut, and the help opens on that second event.
            // Opening it on both would show it twice.
            if (event->type() == QEvent::KeyPress)
                ShowDialogHelp(*top, section);
            return true;
        }
    }
    if (watched == client && event->type() == QEvent::Resize) {
        SizeControls(splitterLeft, 0, -1);
    } else if (watched == imgSplitterVertical && dynamic_cast<QMouseEvent*>(event)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (mouse->button() == Qt::LeftButton) {
                const QRect grab = imgSplitterVertical->geometry();
                // The bar is half as wide as the grab strip but at least 2 pixels, and slightly
                // shorter than the strip.
                picSplitterVertical->setGeometry(grab.x(), grab.y(), std::max(grab.width() / 2, 2),
                                                 std::max(grab.height() - Px(20), 0));
                picSplitterVertical->show();
                picSplitterVertical->raise();
                // Moves and releases count only while this is set, so a press of another button
                // does not start a drag.
                splitterDragging = true;
                return true;
            }
            break;
        case QEvent::MouseMove:
            if (splitterDragging) {
                // ClampSplitter works in twips, so the position goes there and back: at 96 dpi
                // perPx is 15, and 300 pixels are clamped as 4500 twips.
                const double perPx = 1440.0 / logicalDpiX();
                // The mouse position is relative to the strip, which stays put during the drag.
                // Adding its x gives the position in the client area.
                const double left = imgSplitterVertical->x() + mouse->position().x();
                const int clamped = qRound(ClampSplitter(left * perPx, width() * perPx) / perPx);
                picSplitterVertical->move(clamped, picSplitterVertical->y());
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            if (splitterDragging) {
                splitterDragging = false;
                // From now on SizeControls keeps the user's position and no longer widens the
                // tree.
                splitterChosen = true;
                picSplitterVertical->hide();
                // Uses the place of the grey bar, which has been clamped already. After a press
                // without a move the bar still stands at the strip's x, so the splitter stays
                // where it was.
                SizeControls(picSplitterVertical->x(), 0, -1);
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::UpdateMenus()
{
    // Runs whenever the tree reports a change, and once at start. Without nodes the caption goes
    // back to the program's title. Close and Save As depend on the node count alone; Save is
    // settled by EnableSave.
    const int n = tree->NodeCount();
    if (n == 0) {
        tree->Clear();
        setWindowTitle(ws.App.AppTitle);
    }
    for (QAction* a : {mnuFileClose, mnuFileSaveAs})
        a->setEnabled(n > 0);
    if (n == 0)
        setWindowModified(false);
    EnableSave(*this, ws);
    ws.CurrentView = ViewKind::Home;
    if (!IsViewKind(ws.CurrentNodeKind))
        LogoBox->raise();
    SizeControls(splitterLeft, 0, -1);
}

void frmMain::UpdateEditMenus()
{
    // Each of the five menus belongs to one node kind, so at most one is visible. With a type node
    // or no selection there is no Edit menu in the bar.
    const NodeKind kind = ws.CurrentNodeKind;
    mnuPopupTreeTop->menuAction()->setVisible(kind == NodeKind::Folder);
    mnuPopupGroupTop->menuAction()->setVisible(kind == NodeKind::Heading);
    mnuPopupGroup->menuAction()->setVisible(kind == NodeKind::Group);
    locationMenus->mnuPopupLocation()->menuAction()->setVisible(kind == NodeKind::Location);
    locationMenus->mnuPopupOctave()->menuAction()->setVisible(kind == NodeKind::Snapshot);
    // Comes after the visibility is set, because it decides from isVisible which menu enters the
    // bar and which leaves it.
    PlaceEditMenus();
    if (kind == NodeKind::Heading)
        mnuViewAllModes->setChecked(ws.CurrentFolder && ws.CurrentFolder->bViewAllModes);
    history->RefreshActions();
}

void frmMain::PlaceEditMenus()
{
    // Only the Edit menu in use stands in the menu bar. Hidden ones there would still hold Alt+E, and a
    // mnemonic held by several entries opens none of them from the keyboard.
    QAction* before = mnuView->menuAction();
    for (QMenu* menu : {mnuPopupTreeTop, mnuPopupGroupTop, mnuPopupGroup, locationMenus->mnuPopupLocation(),
                        locationMenus->mnuPopupOctave()}) {
        // Entries already in the right state are left alone. Inserting before the View menu keeps
        // Edit between File and View, and removing an entry from the bar does not delete its menu,
        // so it can be put back later.
        QAction* entry = menu->menuAction();
        const bool inBar = menuBar()->actions().contains(entry);
        if (entry->isVisible() && !inBar)
            menuBar()->insertAction(before, entry);
        else if (!entry->isVisible() && inBar)
            menuBar()->removeAction(entry);
    }
}

void frmMain::OpenFirstMenu()
{
    for (QAction* entry : menuBar()->actions())
        if (entry->isVisible() && entry->isEnabled() && entry->menu()) {
            // Making the entry active opens its menu. Entries that are hidden, disabled or have no
            // menu have been passed over.
            menuBar()->setActiveAction(entry);
            return;
        }
}

void frmMain::UpdateStatusText(const QString& text) { lblStatus->setText(text); }

void frmMain::ShowRegisterPage()
{
    // The selection has to go first: SizeControls shows the register only when the current node
    // kind has no view of its own.
    ClearSelection(ws);
    ws.CurrentView = ViewKind::Home;
    // This removes the highlight, but the tree keeps its current item. A click on that same node
    // sends no currentItemChanged, which is why the itemClicked handler exists.
    tvTreeView->clearSelection();
    // Has to be read before the call of Page() below, which makes the page.
    const bool first = !registerCommands->PageMade();
    registerShown = true;
    registerCommands->Page();
    SizeControls(splitterLeft, 0, -1);
    // The page just made is filled once it has its place. On later calls it is only brought to the
    // front.
    if (first)
        registerCommands->Page().Refresh();
}

void frmMain::ShowHomePage()
{
    // Cleared before SizeControls runs, or the register would come up in place of the home page.
    registerShown = false;
    ClearSelection(ws);
    ws.CurrentView = ViewKind::Home;
    LogoBox->raise();
    SizeControls(splitterLeft, 0, -1);
    tvTreeView->clearSelection();
}

// ---------------------------------------------------------------------------------------------------------
// The data tree

void frmMain::NodeClick(QTreeWidgetItem* node, int row)
{
    if (!node)
        return;
    // The key holds the node's kind and numbered fields. Field 1 is the folder's number. For a
    // group, field 2 is the measurement type and field 3 the group's position; for a type node
    // field 2 is the type; for a location or snapshot it is the item's position.
    const QString key = TreeManager::KeyOf(node);
    const NodeKind kind = NodeKindOf(NodeKeys::KindOf(key));
    ws.CurrentNodeKey = key;
    ws.CurrentNodeKind = kind;

    // Turns the folder number in the key into a position in OpenFolders, which counts from 1. A
    // key without a number is looked up as -1, and a result of 0 or less means that no folder
    // matches.
    const int position = FolderFromNode(ws.OpenFolders, NodeKeys::NumberField(key, 1).value_or(-1));
    // A first snapshot has been chosen and this click should name the second. On a node of another
    // kind nothing is shown and CompareMode stays set, so the next click can still complete the
    // pair.
    if (ws.CompareMode) {
        if (kind != NodeKind::Snapshot)
            return;
        if (position > 0) {
            ws.CurrentFolderIndex = position;
            ws.CurrentFolder = ws.OpenFolders.Item(position);
            const int k = NodeKeys::NumberField(key, 2).value_or(0);
            ws.CurrentItemIndex = k;
            const auto& octaves = *ws.CurrentFolder->Octaves;
            // Positions count from 1. One outside the list gives a null snapshot, not an access
            // past its end.
            ws.CurrentOctave = k >= 1 && k <= octaves.Count() ? octaves.Item(k) : nullptr;
            ws.CurrentRow = 1;
            // Ends the wait for a second snapshot, so that the next click is an ordinary one
            // again.
            ws.CompareMode = false;
            Locations().ShowOctaveComparison();
            DoCaption();
            UpdateEditMenus();
            return;
        }
        ws.Prompt().ShowMessage(QStringLiteral("System Error. Folder not associated with tree"), ws.App.AppTitle,
                                Prompter::Icon::None);
        return;
    }

    ws.CurrentFolderIndex = position;
    const bool isGroup = kind == NodeKind::Group;
    if (isGroup) {
        ws.SelectedTypeCode = ws.CurrentMeasurementType =
            static_cast<std::int16_t>(NodeKeys::NumberField(key, 2).value_or(0));
        ws.TargetGroupIndex = static_cast<std::int16_t>(NodeKeys::NumberField(key, 3).value_or(0));
        ws.TargetIsNotGroup = false;
    } else {
        // TargetGroupIndex keeps the number of the last group here. TargetIsNotGroup tells that it
        // does not describe the node now selected.
        ws.SelectedTypeCode = -1;
        ws.TargetIsNotGroup = true;
    }
    if (position <= 0) {
        ws.Prompt().ShowMessage(QStringLiteral("System Error. Folder not associated with tree"), ws.App.AppTitle,
                                Prompter::Icon::None);
        return;
    }
    ws.CurrentFolder = ws.OpenFolders.Item(position);
    const clsFolder& folder = *ws.CurrentFolder;
    if (isGroup) {
        const int g = NodeKeys::NumberField(key, 3).value_or(0);
        ws.CurrentItemIndex = g;
        // A group number outside 1 to Count gives null. ShowNodeView and SelectionStatusText both
        // test for that.
        ws.CurrentGroup = g >= 1 && g <= folder.Groups.Count() ? folder.Groups.Item(g) : nullptr;
        // Rows count from 1, so a smaller argument is raised to the first row.
        ws.CurrentRow = std::max(row, 1);
    } else if (kind == NodeKind::Location) {
        ws.CurrentItemIndex = NodeKeys::NumberField(key, 2).value_or(0);
    } else if (kind == NodeKind::Snapshot) {
        const int k = NodeKeys::NumberField(key, 2).value_or(0);
        ws.CurrentItemIndex = k;
        ws.CurrentOctave = k >= 1 && k <= folder.Octaves->Count() ? folder.Octaves->Item(k) : nullptr;
    }
    if (!isGroup) {
        // Only a group node has a current group: the commands of a group must not act on the one selected before.
        ws.CurrentGroup.reset();
        ws.CurrentRow = 0;
    }
    if (kind == NodeKind::Type)
        ShowTypeSummary(static_cast<int>(NodeKeys::NumberField(key, 2).value_or(0)));
    // A type node takes neither branch: ShowTypeSummary has already laid out the window.
    if (IsViewKind(kind))
        ShowNodeView();
    else if (kind != NodeKind::Type)
        SizeControls(splitterLeft, 0, -1);  // the view of the node before it goes
    UpdateStatusText(SelectionStatusText());
    DoCaption();
    UpdateEditMenus();
}

void frmMain::ShowTypeSummary(int measurementType)
{
    // Groups marked "D" are still in the folder's list but are not counted, and neither are their
    // measurements. With three groups of the type holding 4, 6 and 5 measurements and the last one
    // marked, the panel says "2 groups, 10 measurements".
    int groups = 0, measurements = 0;
    if (ws.CurrentFolder)
        for (const auto& g : ws.CurrentFolder->Groups)
            if (g->iMeasurementType == measurementType && g->Delete != QLatin1String("D")) {
                ++groups;
                measurements += g->Measurements.Count();
            }
    const QString title = NameTables::ModeNames(measurementType).trimmed();
    const QString detail = Counted(groups, tr("group"), tr("groups")) + QStringLiteral(", ") +
                           Counted(measurements, tr("measurement"), tr("measurements"));
    picBox0->setText(QStringLiteral("<p style='font-size:16pt'><b>%1</b></p><p>%2</p>")
                         .arg(title.toHtmlEscaped(), detail.toHtmlEscaped()));
    SizeControls(splitterLeft, 0, -1);
}

QString frmMain::SelectionStatusText() const
{
    // The name comes from the tree node, so the text matches what the tree shows. When no node has
    // the current key, the status text is empty.
    const QTreeWidgetItem* node = tree->GetNodeFromKey(ws.CurrentNodeKey);
    if (!node)
        return QString();
    const QString name = node->text(0);
    switch (ws.CurrentNodeKind) {
    case NodeKind::Folder:
        return ws.CurrentFolder
                   ? tr("Folder %1: %2").arg(name, Counted(ws.CurrentFolder->Groups.Count(), tr("group"), tr("groups")))
                   : QString();
    case NodeKind::Group:
        if (!ws.CurrentGroup)
            return QString();
        // The three values go in with one call of arg. Filled in one after another, a %2 or %3
        // inside a group's name would be taken for a place to fill.
        return tr("%1, %2: %3")
            .arg(name, NameTables::ModeNames(ws.CurrentGroup->iMeasurementType).trimmed(),
                 Counted(ws.CurrentGroup->Measurements.Count(), tr("measurement"), tr("measurements")));
    case NodeKind::Location:
        return tr("Location %1").arg(name);
    case NodeKind::Snapshot:
        return tr("Octave snapshot %1").arg(name);
    default:
        return name;
    }
}

bool frmMain::CompareSnapshotNodes(QTreeWidgetItem* first, QTreeWidgetItem* second)
{
    // Every return of false comes before the workspace is changed, so the caller can go on and
    // treat the click as an ordinary one.
    const QString firstKey = TreeManager::KeyOf(first);
    if (NodeKindOf(NodeKeys::KindOf(firstKey)) != NodeKind::Snapshot ||
        NodeKindOf(NodeKeys::KindOf(TreeManager::KeyOf(second))) != NodeKind::Snapshot)
        return false;
    const int position = FolderFromNode(ws.OpenFolders, NodeKeys::NumberField(firstKey, 1).value_or(-1));
    if (position <= 0)
        return false;
    // As Compare with Snapshot does, without its message: the first is the one selected before.
    ws.CompareFirstSnapshotIndex = static_cast<std::int16_t>(NodeKeys::NumberField(firstKey, 2).value_or(0));
    ws.CompareFirstKey = firstKey;
    ws.CompareFirstFolderIndex = static_cast<std::int16_t>(position);
    // Set once the first snapshot's index, key and folder are stored. NodeClick then takes its
    // compare branch for the second node and clears the flag after finding that node's folder.
    ws.CompareMode = true;
    NodeClick(second, 1);
    return true;
}

void frmMain::SelectFirstGroup()
{
    // The first group node in the order the tree shows its nodes.
    for (QTreeWidgetItemIterator it(tvTreeView); *it; ++it)
        if (NodeKindOf(NodeKeys::KindOf(TreeManager::KeyOf(*it))) == NodeKind::Group) {
            tvTreeView->setCurrentItem(*it);  // selecting it runs the node click
            return;
        }
}

void frmMain::ShowNodeView()
{
    // A group without measurements has no display: the view area says what is selected.
    const NodeKind kind = ws.CurrentNodeKind;
    QString title, detail;
    if (kind == NodeKind::Group && ws.CurrentGroup && !ws.CurrentGroup->Measurements.IsEmpty()) {
        // The display is set up for the group first and brought to the front afterwards by
        // SizeControls.
        Display().SetupMeasurementDisplay(MeasurementDisplay::TabCalculator, false);
        SizeControls(splitterLeft, 0, -1);
        return;
    }
    if (kind == NodeKind::Group && ws.CurrentGroup) {
        const int n = ws.CurrentGroup->Measurements.Count();
        ws.CurrentView = ViewKind::Measurement;
        title = ws.CurrentGroup->Name;
        detail = QStringLiteral("%1 — %2 measurement%3")
                     .arg(NameTables::ModeNames(ws.CurrentGroup->iMeasurementType).trimmed())
                     .arg(n)
                     .arg(n == 1 ? QString() : QStringLiteral("s"));
    } else if (kind == NodeKind::Location) {
        Locations().ShowLocationTable();
        return;
    } else if (kind == NodeKind::Snapshot) {
        Locations().ShowOctaveSnapshot();
        return;
    }
    // The panel shows rich text and the group's name can hold any characters. Without escaping, a
    // name with < or & in it would be read as markup. If the group was not found, both texts are
    // empty and the panel is blank.
    picBox0->setText(QStringLiteral("<p style='font-size:16pt'><b>%1</b></p><p>%2</p>")
                         .arg(title.toHtmlEscaped(), detail.toHtmlEscaped()));
    SizeControls(splitterLeft, 0, -1);
}

// The :: in the body picks the free function of the same name. Without it the compiler would find
// this method, which takes no arguments.
void frmMain::CopyCurrentView()
{
    ::CopyCurrentView(ws, *this, *locationMenus);
}

void frmMain::ShowTreeContextMenu(const QPoint& pos)
{
    QTreeWidgetItem* node = tvTreeView->itemAt(pos);
    if (!node)
        return;
    // The menus act on the workspace's current node, so the node under the pointer is made current
    // first. If the press has already done that, the keys are equal and the view is not built
    // again.
    if (ws.CurrentNodeKey != TreeManager::KeyOf(node))
        NodeClick(node, 1);
    // Stays null for kinds without a menu here, such as locations and snapshots, and nothing
    // opens. The position handed in is in the coordinates of the tree's viewport, so it is mapped
    // from there.
    QMenu* menu = nullptr;
    if (ws.CurrentNodeKind == NodeKind::Folder)
        menu = mnuPopupTreeTop;
    else if (ws.CurrentNodeKind == NodeKind::Heading)
        menu = mnuPopupGroupTop;
    else if (ws.CurrentNodeKind == NodeKind::Group)
        menu = mnuPopupGroup;
    else if (ws.CurrentNodeKind == NodeKind::Type)
        menu = groupMenus->mnuPopupTreeGroup();
    if (menu)
        menu->exec(tvTreeView->viewport()->mapToGlobal(pos));
}

void frmMain::GroupFolderBy(const QString& groupBy)
{
    const int position = FolderIndexFromKey(ws.OpenFolders, ws.CurrentNodeKey);
    // Choosing the grouping the folder already has does nothing, so it leaves no empty step in the
    // undo history.
    if (position <= 0 || ws.OpenFolders.Item(position)->GroupBy == groupBy)
        return;
    // The regrouping goes through the history as a command, so Undo can take it back.
    history->Push(new RegroupCommand(history->Folders(), ws, ws.OpenFolders.Item(position), groupBy));
}

void frmMain::ToggleViewAllModes()
{
    if (!ws.CurrentFolder)
        return;
    tree->ViewAllModes(!ws.CurrentFolder->bViewAllModes);
    // Read back from the folder after the change. The click has already flipped the mark by
    // itself, and this makes it agree with what the tree manager did.
    mnuViewAllModes->setChecked(ws.CurrentFolder->bViewAllModes);
}

// ---------------------------------------------------------------------------------------------------------
// Help

QString frmMain::HelpSection() const
{
    // The selected node is asked first, because registerShown can still be set while a group's,
    // location's or snapshot's view is in front.
    const NodeKind kind = ws.CurrentNodeKind;
    if (kind == NodeKind::Group || kind == NodeKind::Location || kind == NodeKind::Snapshot)
        return QStringLiteral("calculator");
    if (registerShown)
        return QStringLiteral("register");
    return QStringLiteral("start");
}

void frmMain::ShowHelpContents()
{
    // The program's own help window is the fallback for when the manual could not be opened
    // outside the program; it then carries a note about that.
    const QString section = HelpSection();
    if (!OpenHelpOutside(ws, *help, windowTitle(), section))
        ShowHelpWindow(section, NoBrowserHelpNote());
}

void frmMain::ShowManual()
{
    // Without a PDF viewer the message has said where the PDF is; the same manual is shown at once.
    if (!::ShowManual(ws, *help))
        ShowHelpWindow(QString(), QString());
}

// Looks up a window's object name. A new dialog gets F1 help by setting its object name and adding
// a row here; an empty result makes eventFilter leave the key alone.
QString frmMain::DialogHelpSection(const QString& dialogName)
{
    static const struct {
        const char* dialog;
        const char* section;
    } sections[] = {{"frmAcquire", "download"},        {"frmProgress", "download"}, {"frmOptions", "criteria"},
                    {"frmUpdateFirmware", "firmware"}, {"frmExposure", "calculator"}, {"frmLogDetails", "calculator"}};
    for (const auto& s : sections)
        if (dialogName == QLatin1String(s.dialog))
            return QLatin1String(s.section);
    return QString();
}

void frmMain::ShowDialogHelp(QWidget& dialog, const QString& section)
{
    if (OpenHelpOutside(ws, *help, windowTitle(), section))
        return;
    const QString page = help->HelpFilePath();
    if (page.isEmpty())
        return;
    // A window of the dialog's own: a modal dialog leaves no other window usable while it is up.
    auto* window = new frmHelp(ws.App.AppTitle + QStringLiteral(" Help"), &dialog);
    // This window is made anew for each request and deletes itself when closed, unlike the one
    // ShowHelpWindow keeps and uses again.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->ShowSection(page, section, NoBrowserHelpNote());
}

void frmMain::ShowHelpWindow(const QString& section, const QString& note)
{
    const QString page = help->HelpFilePath();
    if (page.isEmpty())
        return;
    // Made once and used again, so asking for help a second time changes the section shown and
    // does not open another window.
    if (!helpWindow)
        helpWindow = new frmHelp(ws.App.AppTitle + QStringLiteral(" Help"), this);
    helpWindow->ShowSection(page, section, note);
}

void frmMain::OpenHomepage() { OpenWebAddress(ws, QString()); }

void frmMain::ShowAbout()
{
    frmAbout about(ws.App, this);
    about.exec();
}

// ---------------------------------------------------------------------------------------------------------
// Window events

void frmMain::closeEvent(QCloseEvent* event)
{
    if (instrumentBusy) {  // a meter is being read into the open folders
        event->ignore();
        return;
    }
    bool unsaved = false;
    for (const auto& folder : ws.OpenFolders)
        unsaved = unsaved || !folder->File->DataSaved;
    // CloseAll runs only when some folder has unsaved data. If it returns false, the window and
    // the program stay open.
    if (unsaved && !FileCommand(FileAction::CloseAll)) {
        event->ignore();
        return;
    }
    event->accept();
    // Comes after the last point at which closing can be refused, and while the window still has
    // its geometry.
    SaveWindowSettings();
}

void frmMain::SaveWindowSettings()
{
    // The reverse of Px: at 96 dpi a pixel is 15 twips, so a width of 1200 is stored as 18000 and
    // read back as 1200. On a screen with another dpi the window keeps its measure in inches, not
    // in pixels.
    const double twips = 1440.0 / logicalDpiX();
    WindowPlacement placement;
    // The place of the frame and the size of the inside, as the next start's move and resize take them; a
    // maximised window's are those it goes back to when restored.
    placement.Maximised = isMaximized();
    // The thickness of the frame at the left and top. With the inside at (108, 130) and the frame
    // at (100, 100) it is (8, 30); taking it off the inside gives (100, 100) again, which is the
    // point move expects.
    const QPoint decoration = geometry().topLeft() - frameGeometry().topLeft();
    const QRect inside = placement.Maximised ? normalGeometry() : geometry();
    placement.MainLeft = (inside.x() - decoration.x()) * twips;
    placement.MainTop = (inside.y() - decoration.y()) * twips;
    placement.MainWidth = inside.width() * twips;
    placement.MainHeight = inside.height() * twips;
    placement.SplitterPosition = splitterLeft * twips;
    // isHidden tells whether the toolbar itself was switched off. isVisible would also be false
    // whenever the window around it is not showing.
    placement.Toolbar = !tbToolbar->isHidden();
    ws.Prefs.Toolbar = placement.Toolbar;
    SaveSettings(ws, placement, isMinimized());
}

void frmMain::dragEnterEvent(QDragEnterEvent* event)
{
    // One local file among the dragged items is enough to accept the drag. Without this acceptance
    // Qt sends no drop, and dropEvent sorts out the other items.
    if (event->mimeData()->hasUrls())
        for (const QUrl& url : event->mimeData()->urls())
            if (url.isLocalFile()) {
                event->acceptProposedAction();
                return;
            }
    QMainWindow::dragEnterEvent(event);
}

void frmMain::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasUrls())
        return;
    event->acceptProposedAction();
    // The files are opened in the order they were dragged. Links that do not point to a local file
    // are passed over, so a mixed drop still opens its files.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            OpenPath(url.toLocalFile());
}

// ---------------------------------------------------------------------------------------------------------
// Recent files

void frmMain::LoadRecentFiles()
{
    const auto store = OpenStore(ws.App);
    recentFiles = store->value(QStringLiteral("RecentFiles/Files")).toStringList();
    // The stored list may be longer than the menu allows; the entries at its end, the oldest, are
    // dropped.
    while (recentFiles.size() > MaxRecentFiles)
        recentFiles.removeLast();
    RebuildRecentMenu();
}

void frmMain::AddRecentFile(const QString& path)
{
    // Removing before prepending moves a known path to the front and keeps it from appearing
    // twice: A, B, C with B opened becomes B, A, C. Paths are compared as plain text, so two
    // spellings of one file count as two entries.
    recentFiles.removeAll(path);
    recentFiles.prepend(path);
    while (recentFiles.size() > MaxRecentFiles)
        recentFiles.removeLast();
    // Written at once and not when the window closes, so the list does not depend on a normal end
    // of the program. The settings object writes its changes out at the latest when it is
    // destroyed at the end of this method.
    const auto store = OpenStore(ws.App);
    store->setValue(QStringLiteral("RecentFiles/Files"), recentFiles);
    RebuildRecentMenu();
}

void frmMain::RebuildRecentMenu()
{
    // Clearing the menu deletes the items it owns, and their connections go with them. The numbers
    // are then given out afresh from the list.
    mnuFileRecent->clear();
    for (int i = 0; i < recentFiles.size(); ++i) {
        const QString path = recentFiles.at(i);
        QString label = path;
        // A single & marks the access key in a menu text, so "R&D" has to be written "R&&D" to be
        // shown as it is. Only the label is changed; the handler opens the path as stored.
        label.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The number goes in first and the path last, so a %1 or %2 inside a path is not taken for
        // a place to fill. The & before the number makes the digit the entry's key.
        QAction* item = mnuFileRecent->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(label));
        connect(item, &QAction::triggered, this, [this, path] { OpenPath(path); });
    }
    // With no recent files the submenu is greyed and does not open as an empty box.
    mnuFileRecent->setEnabled(!recentFiles.isEmpty());
}
