#pragma once
#include "gui/register/RegisterSession.h"

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QWidget;
class RegisterPage;
class RegisterWorker;
struct RegisterEntry;
struct clsFolder;
struct Workspace;

// The main window's register commands: File, Add to Register (the shown folder), View, Register (the page),
// and the adding of downloaded folders when they are saved. The page is made on first use.
class RegisterCommands : public QObject {
    Q_OBJECT
public:
    // showPage puts the page in front in the window's view area.
    RegisterCommands(Workspace& ws, QWidget* viewArea, std::function<void()> showPage);
    ~RegisterCommands() override;

    QAction* AddAction() const { return add; }
    QAction* ShowAction() const { return show; }
    RegisterPage& Page();
    bool PageMade() const { return page != nullptr; }
    RegisterSession& Session() { return session; }

    // Adds the folder's measurements and says how many were added and how many were held already.
    void AddFolder(const clsFolder& folder);
    // After a folder's datafile was saved: with the option on, the file's folders that a download made are added.
    void FolderSaved(const clsFolder& folder);

private:
    struct AddReply;
    // Adds in the register's thread with a progress bar and Cancel over the window, waited for with the window
    // drawing.
    // The measurements are read into entries there too, unless `entries` were made by an add before.
    AddReply Add(RegisterWorker& worker, const clsFolder& folder,
                 std::shared_ptr<const std::vector<RegisterEntry>> entries, bool corrections);

    Workspace& ws;
    QWidget* viewArea;
    RegisterSession session;
    RegisterPage* page = nullptr;
    QAction* add = nullptr;
    QAction* show = nullptr;
    bool adding = false;  // an add runs: a second one is refused with a message until it ends
};
