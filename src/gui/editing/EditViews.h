#pragma once
#include <QObject>
#include <memory>

class GroupMenus;
class Shell;
struct EditFocus;
struct Workspace;
struct clsFolder;

// Shows an edit that the history made, undid or redid: builds the folder's nodes again when they changed,
// selects the node of the focus and draws its view (the measurement display at the focus row).
class EditViews : public QObject {
    Q_OBJECT
public:
    EditViews(Workspace& ws, Shell& main, GroupMenus& menus);

    void Show(const std::shared_ptr<clsFolder>& folder, const EditFocus& focus);

private:
    Workspace& ws;
    Shell& main;
    GroupMenus& menus;
};
