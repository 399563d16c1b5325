#pragma once
#include "gui/app/Shell.h"
#include "gui/navigation/HomeLayout.h"

#include <QMainWindow>
#include <QStringList>
#include <memory>

struct clsFolder;
class EditHistory;
class GroupMenus;
class HelpFiles;
class frmHelp;
class TreeDrop;
class InstrumentLink;
class LocationMenus;
class LocationViews;
struct InstrumentConnection;
class DownloadJournal;
class HomePage;
class MeasurementDisplay;
struct MeasurementView;
class QAction;
class QFrame;
class QLabel;
class QMenu;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class RegisterCommands;
class TreeManager;
struct Workspace;

// The main window: menu bar, toolbar, the data tree on the left, a vertical splitter, the view area on the
// right (the home page or the view of the selected node) and a status bar.
class frmMain : public QMainWindow, public Shell {
    Q_OBJECT
public:
    explicit frmMain(Workspace& ws, QWidget* parent = nullptr);
    ~frmMain() override;

    // File commands.
    // Downloads logs from the connected meter into a new folder or the current one. While it runs, the window's
    // commands, tree and home page are disabled and closing the window is refused.
    void DownloadFromInstrument();
    bool InstrumentBusy() const { return instrumentBusy; }
    // The serial port (`Comm`) with its exchanges.
    InstrumentLink& Comm() const;
    // The recovery journal of downloads; its journals follow their folders until they are saved or closed.
    DownloadJournal& Journal() const;
    // At start: offers back the logs of downloads that were never saved.
    void OfferDownloadRecovery();
    void NewCommand();
    void OpenCommand();
    // Opens one datafile (the open dialog, a dropped file or a recent file); false when nothing was opened.
    bool OpenPath(const QString& path);
    // The File menu's commands on folders; the numbers are those of the program's older command codes.
    enum class FileAction { Save = 1, SaveAs = 2, Close = 3, CloseAll = 4 };
    // Runs one; true when it was carried out completely.
    bool FileCommand(FileAction action);
    void DoCaption() override;

    // Menus, layout and status.
    void UpdateMenus();
    void UpdateEditMenus();
    // Opens the menu bar's first menu from the keyboard (F10).
    void OpenFirstMenu();
    void UpdateStatusText(const QString& text) override;
    void ShowHomePage() override;
    // The exposure register's page in the view area.
    void ShowRegisterPage();
    RegisterCommands& Register() const { return *registerCommands; }
    // Lays the window out with the vertical splitter's left edge at sVertical (pixels of the window's client
    // area); iPreviousTab is the tab shown before (-1 for no tab change).
    void SizeControls(int sVertical, int sHorizontal, int iPreviousTab);
    int SplitterPosition() const { return splitterLeft; }
    void Relayout() override { SizeControls(splitterLeft, 0, -1); }
    QWidget& Window() override { return *this; }

    // The data tree.
    TreeManager& Tree() const override { return *tree; }
    QTreeWidget& TreeView() const override { return *tvTreeView; }
    void NodeClick(QTreeWidgetItem* node, int row) override;
    // Compares the snapshot of the second node with the first's (Ctrl and a click on a second snapshot); false,
    // doing nothing, unless both are snapshot nodes.
    bool CompareSnapshotNodes(QTreeWidgetItem* first, QTreeWidgetItem* second);
    // Selects the first group node of the tree, as a click would.
    void SelectFirstGroup();
    void GroupFolderBy(const QString& groupBy);
    void ToggleViewAllModes();

    // Help.
    // Help, Contents and F1: the manual at the section about the view in front, in the desktop's browser or, when
    // there is none, in the program's own help window.
    void ShowHelpContents();
    // The manual's section about the view in front ("start", "calculator", "register").
    QString HelpSection() const;
    // The manual's section about a dialog (by its object name); empty for a dialog it has none for.
    static QString DialogHelpSection(const QString& dialogName);
    // The program's own help window (made on first use); null before then.
    frmHelp* HelpWindow() const { return helpWindow; }
    void ShowManual();
    void ShowAbout();
    void OpenHomepage();
    // Help, Update Instrument: the firmware update of the connected meter (disables the window as Download does).
    void UpdateFirmware();

    // The recent-files list of the File menu, newest first.
    QStringList RecentFiles() const { return recentFiles; }

    HomePage& Home() const { return *LogoBox; }
    // The measurement display shown for a selected group (made on first use).
    MeasurementDisplay& Display() const override;
    // What the measurement display shows, as core built it (an empty view before the display is made).
    const MeasurementView* CurrentMeasurementView() const override;
    // The views of a selected location or snapshot, and their menus.
    LocationViews& Locations() const override;
    const LegacyChart* LocationChartData() const override;
    void WhenDisplayMade(QObject* context, std::function<void(MeasurementDisplay&)> made) override;
    void WhenLocationViewsMade(QObject* context, std::function<void(LocationViews&)> made) override;
    LocationMenus& LocationEditMenus() const { return *locationMenus; }
    EditHistory& History() const { return *history; }
    bool PushEdit(EditCommand* command) override;
    FolderHistory& Folders() const override;
    TreeDrop& RowDrop() const { return *treeDrop; }
    // The toolbar's Copy: puts the view on screen onto the clipboard.
    void CopyCurrentView();

signals:
    // The measurement display has just been made (on its first use); the parts that work on it connect to it.
    void DisplayMade(MeasurementDisplay& display);
    // The same for the location and snapshot views.
    void LocationViewsMade(LocationViews& views);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Puts the visible Edit menu in the menu bar and takes the hidden ones out of it.
    void PlaceEditMenus();
    void CreateMenus();
    void CreateFileMenu();
    void CreateEditMenus();
    void GiveEditHints();
    void CreateViewMenu();
    void CreateHelpMenu();
    void CreateToolbar();
    void CreateClientArea();
    void ShowTreeContextMenu(const QPoint& pos);
    void ShowNodeView();
    // A type node's view: the type and how many groups and measurements of it the folder holds.
    void ShowTypeSummary(int measurementType);
public:
    // The status bar's text about the selected node: what it is and how much it holds.
    QString SelectionStatusText() const;
private:
    bool SaveFolder(int position);
    bool AskFileName(int position);
    // The File commands FileCommand runs; each true when carried out completely.
    bool SaveCommand();
    bool SaveAsCommand();
    bool CloseCommand();
    bool CloseAllCommand();
    // The folder Save, Save As and Close act on: the selected node's, else the current one; 0 (after a message
    // saying so) when there is none.
    int CommandFolder(bool closing);
    // Before a folder closes: asks whether its unsaved data should be saved (title names the command) and saves
    // it; false when the user cancelled or saving failed.
    bool SaveBeforeClosing(int position, const QString& title);
    // Nothing selected below the folder level.
    void ClearCurrentNode();
    // Selects a folder's node in the tree, as a click would.
    void SelectFolderNode(const clsFolder& folder);
    void AddRecentFile(const QString& path);
    void LoadRecentFiles();
    void RebuildRecentMenu();
    int Px(double twips) const;
    // Stores the placement (unless minimised), version, toolbar and the preferences.
    void SaveWindowSettings();

    Workspace& ws;
    std::unique_ptr<TreeManager> tree;
    std::unique_ptr<HelpFiles> help;
    frmHelp* helpWindow = nullptr;
    // Opens the help page at a section in the program's own help window, with a note above it.
    void ShowHelpWindow(const QString& section, const QString& note);
    // F1 in a dialog: the section in the browser, else in a help window of the dialog's own.
    void ShowDialogHelp(QWidget& dialog, const QString& section);
    std::unique_ptr<InstrumentConnection> comm;
    bool instrumentBusy = false;
    int newFolderCount = 0;
    int splitterLeft = 0;
    bool splitterDragging = false;
    // False until a splitter position is stored or dragged: until then the tree widens to show its names whole.
    bool splitterChosen = false;
    QStringList recentFiles;

    QWidget* client = nullptr;
    QTreeWidget* tvTreeView = nullptr;
    QWidget* imgSplitterVertical = nullptr;
    QFrame* picSplitterVertical = nullptr;
    QWidget* viewArea = nullptr;
    HomePage* LogoBox = nullptr;
    QLabel* picBox0 = nullptr;  // says what is selected when no view shows it (a group without measurements)
    mutable MeasurementDisplay* measurementDisplay = nullptr;
    mutable LocationViews* locationViews = nullptr;
    LocationMenus* locationMenus = nullptr;
    EditHistory* history = nullptr;
    GroupMenus* groupMenus = nullptr;
    TreeDrop* treeDrop = nullptr;
    RegisterCommands* registerCommands = nullptr;
    bool registerShown = false;
    QToolBar* tbToolbar = nullptr;
    QLabel* lblStatus = nullptr;

    QMenu* mnuFile = nullptr;
    QMenu* mnuFileRecent = nullptr;
    QAction* mnuFileAcquire = nullptr;
    QAction* mnuFileNew = nullptr;
    QAction* mnuFileOpen = nullptr;
    QAction* mnuFileSave = nullptr;
    QAction* mnuFileSaveAs = nullptr;
    QAction* mnuFileClose = nullptr;
    QAction* mnuFileCloseAll = nullptr;
    QAction* mnuFileExit = nullptr;
    QMenu* mnuPopupTreeTop = nullptr;   // folder node
    QMenu* mnuPopupGroupTop = nullptr;  // grouping heading
    QMenu* mnuPopupGroup = nullptr;     // group node
    QMenu* mnuGroupFolderBy = nullptr;
    QAction* mnuViewAllModes = nullptr;
    QMenu* mnuView = nullptr;
    QAction* mnuViewToolbar = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* tbSave = nullptr;
};
