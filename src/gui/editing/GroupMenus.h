#pragma once
#include <QObject>
#include <QPoint>
#include <functional>
#include <memory>
#include <vector>

class EditCommand;
class EditHistory;
class QAction;
class QMenu;
class Shell;
struct Workspace;
struct clsFolder;
struct clsMeasurementBase;

// The "&Edit" menu of a measurement group (`mnuPopupGroup`), the type node's menu (`mnuPopupTreeGroup`) and
// the folder menu's "Rena&me Folder", with their commands. The group menu opens from the tree, the
// measurement table, the summary, the tool picture, the time-history grid and the charts, and stands in the
// menu bar while a group is selected. Every command that changes data goes through the edit history, so it
// can be undone: each is one command of the edit history.
class GroupMenus : public QObject {
    Q_OBJECT
public:
    GroupMenus(Workspace& ws, Shell& main, EditHistory& history);

    QMenu* mnuPopupGroup() const { return groupMenu; }
    QMenu* mnuPopupTreeGroup() const { return typeMenu; }
    QAction* mnuRenameFolder() const { return renameFolder; }

    // Captions first, then enabling, by the current measurement and the tab the display shows.
    void RefreshGroupMenu();
    // The group menu at a point of the screen, while a group is selected.
    void Popup(const QPoint& globalPos);

    // The commands.
    void NewGroup();
    void AddOrDeletePicture();
    void RenameGroup();
    void DeleteGroup();
    // Removes the group of CurrentNodeKey and shows the group that takes its place (the home page when the
    // folder has none left).
    void DeleteCurrentGroup();
    void DeleteMeasurements();
    void CopyMeasurements();
    void PasteMeasurements();
    void IncludeExclude();
    void EditExposureTime();
    void EditLogInformation();
    void CopyLogInformation();
    void EditNote();
    void RenameFolder();
    // A left click on the tool picture: adds a picture when the measurement has none, else shows it full size.
    void ToolPictureClicked();

    // Selects and opens the node with this key (false when there is none); a group shows its measurement `row`.
    bool SelectNode(const QString& key, int row = 1);
    // Sets the measurement display up again on its first tab and lays the window out.
    void Redisplay();
    // The measurement rows (from 1) selected in the Calculator table, in table order.
    std::vector<int> SelectedRows() const;

private:
    void CreateGroupMenu();
    std::shared_ptr<clsFolder> FolderOfNode() const;
    std::shared_ptr<clsMeasurementBase> CurrentMeasurement() const;
    bool ValidFolder() const;
    bool OnFirstTab() const;
    // The table's selected rows as the copy range.
    void MarkCopyRange();
    // Makes the command's edit as one undoable step; the window shows it when the history says so.
    bool Push(EditCommand* command);
    // Shows a message and returns true when another group of type m than g has the name.
    bool RefuseTakenName(const clsFolder& folder, const QString& name, int m, int g) const;

    Workspace& ws;
    Shell& main;
    EditHistory& history;
    QMenu* groupMenu = nullptr;
    QMenu* typeMenu = nullptr;
    QAction* renameFolder = nullptr;
    QAction* newGroup = nullptr;
    QAction* addPicture = nullptr;
    QAction* copyView = nullptr;
    QAction* rename = nullptr;
    QAction* deleteGroup = nullptr;
    QAction* delMeasure = nullptr;
    QAction* copyMeasure = nullptr;
    QAction* pasteMeasure = nullptr;
    QAction* incExc = nullptr;
    QAction* editExposure = nullptr;
    QMenu* logInfo = nullptr;
    QAction* editNote = nullptr;
    std::vector<int> copiedRows;  // the rows Copy Measurement marked
};
