/*
 * Builds the edit menus of a measurement group, a type node and a folder, and carries out their
 * commands. A command reads its target from the workspace (current node key, folder, group and
 * row), asks the user for what it needs, and hands an edit object to the history through Push.
 * Data commands do not redraw anything themselves after the push. Copy Measurement only records
 * positions in the workspace, which Paste Measurement reads later. Captions and enabling are
 * worked out again each time the group menu is about to open.
 */
#include "gui/editing/GroupMenus.h"
#include "core/app/ViewKinds.h"

#include "core/app/NodeKeys.h"
#include "core/app/PreferencesStore.h"
#include "core/app/Workspace.h"
#include "core/editing/DeleteGroupCommand.h"
#include "core/editing/DeleteRowsCommand.h"
#include "gui/editing/EditHistory.h"
#include "core/editing/ExposureTimeCommand.h"
#include "core/editing/IncludeCommand.h"
#include "core/editing/LogInformationCommand.h"
#include "core/editing/MeasurementTextCommand.h"
#include "core/editing/NewGroupCommand.h"
#include "core/editing/PasteCommand.h"
#include "core/editing/RenameFolderCommand.h"
#include "core/editing/RenameGroupCommand.h"
#include "core/datafiles/DatafileText.h"
#include "gui/editing/frmExposure.h"
#include "gui/editing/frmLogDetails.h"
#include "gui/editing/frmToolImage.h"
#include "core/folders/GroupEditing.h"
#include "core/folders/Grouping.h"
#include "core/folders/MeasurementPaste.h"
#include "core/model/clsFolder.h"
#include "gui/navigation/CopyCommand.h"
#include "gui/printing/PrintCommands.h"
#include "gui/navigation/TreeManager.h"
#include "gui/app/Shell.h"
#include "gui/views/CalcGrid.h"
#include "gui/views/MeasurementDisplay.h"
#include "core/views/ToolPicture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>

namespace {
// The menu owns the new action, so a caller may drop the returned pointer when it never changes
// the item's caption or state.
QAction* AddItem(QMenu* menu, const char* name, const QString& caption)
{
    QAction* item = menu->addAction(caption);
    item->setObjectName(QLatin1String(name));
    return item;
}

const QString FolderMissing = QStringLiteral("Error. Please click on a folder in the treeview on the left");

// "Image Files (*.bmp *.gif *.jpg ...)" from the picture formats this Qt reads.
QString PictureFilter()
{
    // Each format name becomes one pattern, so "bmp" and "jpg" give "*.bmp *.jpg" between the
    // brackets.
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    patterns.removeDuplicates();
    return QStringLiteral("Image Files (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}
}  // namespace

// The main window is the QObject parent and so deletes this object; the menus are children of the
// window too.
GroupMenus::GroupMenus(Workspace& workspace, Shell& mainWindow, EditHistory& editHistory)
    : QObject(&mainWindow.Window()), ws(workspace), main(mainWindow), history(editHistory)
{
    CreateGroupMenu();

    typeMenu = new QMenu(QStringLiteral("&Edit"), &main.Window());
    typeMenu->setObjectName(QStringLiteral("mnuPopupTreeGroup"));
    connect(AddItem(typeMenu, "mnuPopupTreeNewGroup", QStringLiteral("&New Group")), &QAction::triggered, this,
            &GroupMenus::NewGroup);

    // Belongs to this object and not to a menu built here; the folder menu gets it through
    // mnuRenameFolder().
    renameFolder = new QAction(QStringLiteral("Rena&me Folder"), this);
    renameFolder->setObjectName(QStringLiteral("mnuRenameFolder"));
    connect(renameFolder, &QAction::triggered, this, &GroupMenus::RenameFolder);

    // The display is made when a group is first shown.
    main.WhenDisplayMade(this, [this](MeasurementDisplay& display) {
        // The display asks for a menu with the kind of node it shows, and only a group's request
        // opens this one. Passing this as the context ends the connection when this object goes.
        connect(&display, &MeasurementDisplay::ContextMenuRequested, this,
                [this](const QString& kind, const QPoint& pos) {
                    if (NodeKindOf(kind) == NodeKind::Group)
                        Popup(pos);
                });
        connect(&display, &MeasurementDisplay::ToolPictureClicked, this, &GroupMenus::ToolPictureClicked);
    });
}

// Items kept in members are those RefreshGroupMenu changes later. Print and the two log entries
// keep a fixed caption and state of their own, so no pointer to them is held.
void GroupMenus::CreateGroupMenu()
{
    groupMenu = new QMenu(QStringLiteral("&Edit"), &main.Window());
    groupMenu->setObjectName(QStringLiteral("mnuPopupGroup"));
    newGroup = AddItem(groupMenu, "mnuPopupGroupNewGroup", QStringLiteral("&New Group"));
    connect(newGroup, &QAction::triggered, this, &GroupMenus::NewGroup);
    addPicture = AddItem(groupMenu, "mnupopupAddPicture", QStringLiteral("Add Pic&ture"));
    connect(addPicture, &QAction::triggered, this, &GroupMenus::AddOrDeletePicture);
    copyView = AddItem(groupMenu, "mnupopupGroupCopy", QStringLiteral("&Copy To Clipboard"));
    copyView->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    connect(copyView, &QAction::triggered, this, [this] { CopyGroupView(ws, main); });
    rename = AddItem(groupMenu, "mnuPopupGroupRename", QStringLiteral("Rena&me Group"));
    connect(rename, &QAction::triggered, this, &GroupMenus::RenameGroup);
    deleteGroup = AddItem(groupMenu, "mnuPopupGroupDelete", QStringLiteral("&Delete Group"));
    connect(deleteGroup, &QAction::triggered, this, &GroupMenus::DeleteGroup);
    // Ctrl+P is File, Print's, which prints the same view in front.
    QAction* print = AddItem(groupMenu, "mnuPopupGroupPrint", QStringLiteral("&Print Current View"));
    connect(print, &QAction::triggered, this, [this] { PrintData(ws, main); });
    delMeasure = AddItem(groupMenu, "mnuPopupGroupDelMeasure", QStringLiteral("De&lete Measurement"));
    // The Delete key deletes the chosen rows (after asking; the step can be undone). A text box with the focus
    // takes the key for itself first.
    delMeasure->setShortcut(QKeySequence::Delete);
    connect(delMeasure, &QAction::triggered, this, &GroupMenus::DeleteMeasurements);
    copyMeasure = AddItem(groupMenu, "mnupopupGroupCopyMeasure", QStringLiteral("Cop&y Measurement"));
    connect(copyMeasure, &QAction::triggered, this, &GroupMenus::CopyMeasurements);
    pasteMeasure = AddItem(groupMenu, "mnupopupGroupPasteMeasure", QStringLiteral("Pa&ste Measurement"));
    connect(pasteMeasure, &QAction::triggered, this, &GroupMenus::PasteMeasurements);
    incExc = AddItem(groupMenu, "mnuPopupGroupIncExc", QStringLiteral("&Include Measurement"));
    connect(incExc, &QAction::triggered, this, &GroupMenus::IncludeExclude);
    editExposure = AddItem(groupMenu, "mnuPopupGroupEditExposure", QStringLiteral("Edit E&xposure Time"));
    connect(editExposure, &QAction::triggered, this, &GroupMenus::EditExposureTime);
    logInfo = groupMenu->addMenu(QStringLiteral("Lo&g Information"));
    logInfo->setObjectName(QStringLiteral("mnuPopupGroupLogInfo"));
    connect(AddItem(logInfo, "mnuPopupGroupEditLogInfo", QStringLiteral("E&dit")), &QAction::triggered, this,
            &GroupMenus::EditLogInformation);
    connect(AddItem(logInfo, "mnuPopupGroupClipboardLogInfo", QStringLiteral("C&opy to Clipboard")),
            &QAction::triggered, this, &GroupMenus::CopyLogInformation);
    editNote = AddItem(groupMenu, "mnuPopupGroupEditNote", QStringLiteral("Edit N&ote"));
    connect(editNote, &QAction::triggered, this, &GroupMenus::EditNote);
    // Brings the items up to date on each opening. A shortcut does not open the menu and meets the
    // state left by the last refresh, which is why the commands check their own preconditions
    // again.
    connect(groupMenu, &QMenu::aboutToShow, this, &GroupMenus::RefreshGroupMenu);
}

// ---------------------------------------------------------------------------------------------------------
// State

bool GroupMenus::ValidFolder() const
{
    // Folder positions count from 1, so both the pointer and an index within the open folders are
    // required.
    return ws.CurrentFolder && ws.CurrentFolderIndex >= 1 && ws.CurrentFolderIndex <= ws.OpenFolders.Count();
}

// Gives nullptr unless a folder, a group and a row within the group are all current. With 3
// measurements, rows 1 to 3 give one, while 0 and 4 give nullptr. The commands for a single
// measurement start with this call and stop on nullptr.
std::shared_ptr<clsMeasurementBase> GroupMenus::CurrentMeasurement() const
{
    if (!ValidFolder() || !ws.CurrentGroup || ws.CurrentItemIndex < 1)
        return nullptr;
    const auto& list = ws.CurrentGroup->Measurements;
    return ws.CurrentRow >= 1 && ws.CurrentRow <= list.Count() ? list.Item(ws.CurrentRow) : nullptr;
}

bool GroupMenus::OnFirstTab() const
{
    return main.Display().listViewTab()->currentIndex() == MeasurementDisplay::TabCalculator;
}

// Goes by the selected node's key and not by CurrentFolder, so it serves type and folder nodes as
// well as groups. The position counts from 1, and anything lower means no open folder matches.
std::shared_ptr<clsFolder> GroupMenus::FolderOfNode() const
{
    const int position = FolderIndexFromKey(ws.OpenFolders, ws.CurrentNodeKey);
    return position > 0 ? ws.OpenFolders.Item(position) : nullptr;
}

void GroupMenus::RefreshGroupMenu()
{
    // Without a valid folder the captions and enabling stay as they were.
    if (!ValidFolder())
        return;
    const QString& by = ws.CurrentFolder->GroupBy;
    // An ampersand in the grouping key is doubled so that the menu shows it and does not make a
    // second mnemonic of it.
    const auto m = CurrentMeasurement();
    // The grouping key names the groups ("New Employee"); a folder without one has groups.
    const QString kind = by.isEmpty() ? QStringLiteral("Group") : QString(by).replace(QLatin1Char('&'), QStringLiteral("&&"));
    newGroup->setText(QStringLiteral("&New ") + kind);
    addPicture->setText(m && m->Image.isEmpty() ? QStringLiteral("Add Pic&ture") : QStringLiteral("Delete Pic&ture"));
    rename->setText(QStringLiteral("Rena&me ") + kind);
    deleteGroup->setText(QStringLiteral("&Delete ") + kind);
    // The caption names the change and not the state: a measurement with "Y" offers Exclude, any
    // other value offers Include.
    incExc->setText(m && m->Include == QLatin1String("Y") ? QStringLiteral("&Exclude Measurement")
                                                          : QStringLiteral("&Include Measurement"));
    const bool first = OnFirstTab();
    const int tab = main.Display().listViewTab()->currentIndex();
    // First the common rule, that these items work on the Calculator tab only. Paste is narrowed
    // further below, so its line must come after this loop.
    for (QAction* item : {newGroup, addPicture, deleteGroup, delMeasure, copyMeasure, pasteMeasure, incExc, editNote})
        item->setEnabled(first);
    // Paste only with rows copied from a group that is still open.
    pasteMeasure->setEnabled(first && ws.CopyFirstRow != 0 && ws.CopyLastRow != 0 && CopySourceGroup(ws) != nullptr);
    // Groups named by date cannot be renamed; RenameGroup makes the same test.
    rename->setEnabled(first && by != QLatin1String("Date"));
    // Also offered on the Vdv tab; EditExposureTime then moves to the Calculator tab itself.
    editExposure->setEnabled(first || tab == MeasurementDisplay::TabVdv);
    copyView->setEnabled(true);
    logInfo->setEnabled(true);
}

// Opens nothing unless a group node is current. popup() returns at once, and the chosen item runs
// its command later through its signal.
void GroupMenus::Popup(const QPoint& globalPos)
{
    if (ws.CurrentNodeKind == NodeKind::Group)
        groupMenu->popup(globalPos);
}

// ---------------------------------------------------------------------------------------------------------
// Refreshing

bool GroupMenus::SelectNode(const QString& key, int row)
{
    // The key is looked up afresh on each call, so node pointers need not survive a rebuild of the
    // tree.
    QTreeWidgetItem* node = main.Tree().GetNodeFromKey(key);
    if (!node)
        return false;
    QTreeWidget& tv = main.TreeView();
    {
        const QSignalBlocker quiet(&tv);  // the click below selects it once
        tv.setCurrentItem(node);
    }
    node->setExpanded(true);
    // Called directly because the tree's own signals were blocked above; this is the step that
    // draws the node's view, at the given row.
    main.NodeClick(node, row);
    return true;
}

void GroupMenus::Redisplay()
{
    // An empty group has no measurement to set the display up with, so only the layout is done.
    if (ws.CurrentGroup && !ws.CurrentGroup->Measurements.IsEmpty())
        main.Display().SetupMeasurementDisplay(MeasurementDisplay::TabCalculator, false);
    main.Relayout();
}

bool GroupMenus::Push(EditCommand* command) { return history.Push(command); }

// Reads the Calculator table whichever tab is in front. With 3 measurements and table rows 2, 3
// and 4 selected, the result is 2 and 3. Without a current group the limit is 0 and the result is
// empty.
std::vector<int> GroupMenus::SelectedRows() const
{
    const CalcGrid* table = main.Display().gridCalculator(MeasurementDisplay::TabCalculator);
    const int n = ws.CurrentGroup ? ws.CurrentGroup->Measurements.Count() : 0;
    std::vector<int> rows;
    for (int r : table->SelectedRows())
        if (r >= 1 && r <= n)  // the totals row stands for no measurement
            rows.push_back(r);
    return rows;
}

// The workspace holds just the first and last row, while copiedRows keeps the exact choice:
// selecting rows 2 and 5 marks the range 2 to 5 and keeps {2, 5}. With nothing selected the range
// becomes 0, 0, which leaves Paste disabled.
void GroupMenus::MarkCopyRange()
{
    copiedRows = SelectedRows();
    if (copiedRows.empty()) {
        ::MarkCopyRange(ws, 0, 0);
        return;
    }
    ::MarkCopyRange(ws, copiedRows.front(), copiedRows.back());
}

bool GroupMenus::RefuseTakenName(const clsFolder& folder, const QString& name, int m, int g) const
{
    // m is the measurement type and g the group to leave out of the comparison, so a group does
    // not clash with itself. A new group has no number yet and passes 0.
    if (!GroupNameTaken(folder, name, m, g))
        return false;
    ws.Prompt().ShowMessage(QStringLiteral("Another ") + folder.GroupBy +
                                QStringLiteral(" of this measurement type is already named '") + name +
                                QStringLiteral("'. Please choose another name."),
                            ws.App.AppTitle, Prompter::Icon::Warning);
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// Commands

void GroupMenus::NewGroup()
{
    // The command also runs from a type node, where no group need be current, so the folder comes
    // from the node key.
    const auto folder = FolderOfNode();
    if (!folder) {
        ws.Prompt().ShowMessage(FolderMissing, QStringLiteral("Error"), Prompter::Icon::Warning);
        return;
    }
    // Field 2 of the key is the measurement type, from 1 to 5. A key without that field gives 0
    // and ends the command here.
    const int m = NodeKeys::NumberField(ws.CurrentNodeKey, 2).value_or(0);
    if (m < 1 || m > 5)
        return;
    const QString& by = folder->GroupBy;
    // Stays without a value when the prompt is cancelled; an empty text is an answer too, but both
    // end the command below.
    std::optional<QString> answer;
    if (by != QLatin1String("Date")) {
        answer = ws.Prompt().InputText(QStringLiteral("Enter a name for the new ") + by, by + QStringLiteral(" Name"),
                                       QString());
        if (answer && !answer->isEmpty())
            answer = OfferNearestLetters(ws.Prompt(), *answer, by + QStringLiteral(" Name"));
    } else {
        // Today's date only serves as a sample in the prompt; the answer box starts empty.
        const QString today = ws.Now().Now().date().toString(QStringLiteral("dd/MM/yy"));
        answer = ws.Prompt().InputText(QStringLiteral("Enter the new date (e.g ") + today + QLatin1Char(')'),
                                       QStringLiteral("Date"), QString());
        if (answer && !answer->isEmpty()) {
            const auto date = ParseDateAnswer(*answer);
            if (!date) {
                ws.Prompt().ShowMessage(QStringLiteral("Error. Invalid date entered"), QStringLiteral("Error"),
                                        Prompter::Icon::Warning);
                return;
            }
            // The group is named with the text ParseDateAnswer returns, not with what was typed,
            // so the name check below compares that form.
            answer = *date;
        }
    }
    // Tested after the letters were offered, so an answer left empty by that step also ends the
    // command.
    if (!answer || answer->isEmpty())
        return;
    if (RefuseTakenName(*folder, *answer, m, 0))
        return;
    Push(new NewGroupCommand(history.Folders(), folder, *answer, m, ws.SelectedTypeCode,
                             DefaultIntegrationType(ws.Prefs)));
}

// One menu item does both jobs, decided by the current measurement: with a picture it is removed,
// without one a file is asked for. RefreshGroupMenu makes the same test for the caption.
void GroupMenus::AddOrDeletePicture()
{
    const auto m = CurrentMeasurement();
    if (!m)
        return;
    if (!m->Image.isEmpty()) {
        // Empty text in the Picture field is what marks a measurement as having none. This goes
        // through the history without asking, as it can be undone.
        Push(new MeasurementTextCommand(history.Folders(), ws.CurrentFolder, m, MeasurementTextCommand::Field::Picture,
                                        QString()));
        return;
    }
    const QString folder = PictureFolder(ws.Prefs);
    const auto chosen = ws.Prompt().OpenFileName(QStringLiteral("Add Picture"), folder, PictureFilter());
    // A cancelled file dialog leaves the measurement as it was and adds no step.
    if (!chosen || chosen->isEmpty())
        return;
    // Only the name is stored and the display looks for it in the picture folder, so a picture chosen
    // elsewhere is copied there.
    if (!PlacePictureInFolder(ws, *chosen))
        return;
    Push(new MeasurementTextCommand(history.Folders(), ws.CurrentFolder, m, MeasurementTextCommand::Field::Picture,
                                    *chosen));
}

void GroupMenus::RenameGroup()
{
    const auto folder = FolderOfNode();
    if (!folder) {
        ws.Prompt().ShowMessage(FolderMissing, QStringLiteral("Error"), Prompter::Icon::Warning);
        return;
    }
    // Field 3 of the key is the group's number within the folder, counted from 1. A missing field
    // gives 0, which the range test below turns away before Item is called.
    const int g = NodeKeys::NumberField(ws.CurrentNodeKey, 3).value_or(0);
    if (folder->GroupBy == QLatin1String("Date") || g < 1 || g > folder->Groups.Count())
        return;
    const auto group = folder->Groups.Item(g);
    const QString& by = folder->GroupBy;
    const auto answer = ws.Prompt().InputText(QStringLiteral("Enter the name of this ") + by + QStringLiteral(" group"),
                                              QStringLiteral("Rename ") + by, group->Name);
    if (!answer || answer->isEmpty())
        return;
    // The name is settled before the checks, so they compare the text that would be stored.
    const QString name = OfferNearestLetters(ws.Prompt(), *answer, QStringLiteral("Rename ") + by);
    // An unchanged name adds no step to the history. Passing g leaves this group out of the search
    // for a taken name.
    if (name == group->Name || RefuseTakenName(*folder, name, group->iMeasurementType, g))
        return;
    Push(new RenameGroupCommand(history.Folders(), folder, g, name));
}

void GroupMenus::DeleteGroup()
{
    // Only asks for confirmation; DeleteCurrentGroup does the work and can be called alone where
    // no question is wanted.
    if (!ValidFolder() || !ws.CurrentGroup)
        return;
    if (ws.Prompt().Ask(QStringLiteral("Are you sure you wish to delete '") + ws.CurrentGroup->Name +
                            QStringLiteral("'?"),
                        QStringLiteral("Delete Employee"), Prompter::Buttons::OKCancel,
                        Prompter::Icon::Question) != Prompter::Answer::OK)
        return;
    DeleteCurrentGroup();
}

void GroupMenus::DeleteCurrentGroup()
{
    // Folder and group number both come from the node key, so they describe the same node.
    const auto folder = FolderOfNode();
    const int g = NodeKeys::NumberField(ws.CurrentNodeKey, 3).value_or(0);
    if (folder)
        Push(new DeleteGroupCommand(history.Folders(), folder, g));
}

void GroupMenus::DeleteMeasurements()
{
    if (!ValidFolder() || !ws.CurrentGroup)
        return;
    // The rows are read before the question, so the wording and the deletion use the same list.
    const std::vector<int> rows = SelectedRows();
    if (rows.empty())
        return;
    if (ws.Prompt().Ask(rows.size() == 1 ? QStringLiteral("Are you sure you wish to delete this measurement?")
                                         : QStringLiteral("Are you sure you wish to delete these measurements?"),
                        QStringLiteral("Delete?"), Prompter::Buttons::OKCancel,
                        Prompter::Icon::Question) != Prompter::Answer::OK)
        return;
    // All chosen rows go into one command, so a single Undo brings them back together.
    Push(new DeleteRowsCommand(history.Folders(), ws.CurrentFolder, ws.CurrentItemIndex, rows));
}

// Records only where the rows are, not the measurements themselves. The source folder and group
// positions go with the range, and RefreshGroupMenu uses the workspace's record to see whether the
// source group is still open.
void GroupMenus::CopyMeasurements()
{
    if (!ValidFolder() || !ws.CurrentGroup)
        return;
    MarkCopyRange();
    ws.CopySourceFolderIndex = ws.CurrentFolderIndex;
    ws.CopySourceGroupIndex = ws.CurrentItemIndex;
    ws.CopySourceRow = ws.CurrentRow;
}

void GroupMenus::PasteMeasurements()
{
    if (!ValidFolder() || !ws.CurrentGroup)
        return;
    // The rows marked by Copy Measurement, when the copy range is still theirs.
    std::vector<int> rows = copiedRows;
    // The kept rows count only while their ends match the workspace's range. Rows {2, 5} fit a
    // range of 2 to 5 and are used as they are; if the range has since become 1 to 3, the rows
    // come from CopyRangeRows.
    if (rows.empty() || rows.front() != ws.CopyFirstRow || rows.back() != ws.CopyLastRow)
        rows = CopyRangeRows(ws);
    // Make can return nullptr; then nothing is pushed and the marked rows are kept.
    if (PasteCommand* command = PasteCommand::Make(history.Folders(), ws, rows)) {
        copiedRows.clear();
        Push(command);
    }
}

void GroupMenus::IncludeExclude()
{
    const auto m = CurrentMeasurement();
    if (!m)
        return;
    // The command takes a list, but only the current row is passed, whatever else is selected in
    // the table.
    Push(new IncludeCommand(history.Folders(), ws.CurrentFolder, {m}));
}

void GroupMenus::EditExposureTime()
{
    const auto m = CurrentMeasurement();
    if (!m)
        return;
    frmExposure dialog(&main.Window());
    const auto [hours, minutes] = ExposureHoursMinutes(*m);
    // The dialog holds hours and minutes in 16-bit fields, hence the explicit casts.
    dialog.iHours = static_cast<std::int16_t>(hours);
    dialog.iMins = static_cast<std::int16_t>(minutes);
    dialog.exec();
    // The dialog reports acceptance through bUpdated; exec()'s result is not used.
    if (!dialog.bUpdated)
        return;
    // The command can start from the Vdv tab, so the Calculator tab is brought to the front before
    // the edit is made.
    main.Display().listViewTab()->setCurrentIndex(MeasurementDisplay::TabCalculator);
    Push(new ExposureTimeCommand(history.Folders(), ws.CurrentFolder, m, dialog.iHours, dialog.iMins));
}

void GroupMenus::EditLogInformation()
{
    const auto m = CurrentMeasurement();
    if (!m)
        return;
    frmLogDetails dialog(ws.Prompt(), &main.Window());
    // The dialog starts from the present values, so fields the user leaves alone come back
    // unchanged.
    const LogDetails old = LogDetailsOf(*m);
    dialog.sRecord = old.Record;
    dialog.sEmployee = old.Employee;
    dialog.sTool = old.Tool;
    dialog.sLocation = old.Location;
    dialog.dDate = old.Date;
    dialog.exec();
    if (!dialog.bUpdated)
        return;
    // Filled by position, so the order must follow the members of LogDetails: record, employee,
    // tool, location, date.
    const LogDetails details{dialog.sRecord, dialog.sEmployee, dialog.sTool, dialog.sLocation, dialog.dDate};
    Push(new LogInformationCommand(history.Folders(), ws.CurrentFolder, ws.CurrentItemIndex, ws.CurrentRow, details));
}

// Takes what the display shows, not the measurement's fields, so the copied text matches the
// summary on the screen.
void GroupMenus::CopyLogInformation()
{
    MeasurementDisplay& display = main.Display();
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    // Text and picture go into one object, so the receiving program can take either. Without a
    // picture it carries the text alone.
    auto* data = new QMimeData;
    data->setText(display.rtfSummary()->toPlainText());
    const QPixmap picture = display.toolPic()->pixmap();
    if (!picture.isNull())
        data->setImageData(picture.toImage());
    // The clipboard takes ownership of the data, so it is not deleted here.
    clipboard->setMimeData(data);
}

void GroupMenus::EditNote()
{
    const auto m = CurrentMeasurement();
    if (!m)
        return;
    // The prompt starts with the present note, so it can be amended instead of typed again.
    const auto answer = ws.Prompt().InputText(QStringLiteral("Please enter the note text for this measurement."),
                                              QStringLiteral("Edit Note"), m->Note);
    // A cancelled prompt keeps the note; an empty answer clears it.
    if (!answer)
        return;
    Push(new MeasurementTextCommand(history.Folders(), ws.CurrentFolder, m, MeasurementTextCommand::Field::Note,
                                    OfferNearestLetters(ws.Prompt(), *answer, QStringLiteral("Edit Note"))));
}

void GroupMenus::RenameFolder()
{
    const auto folder = FolderOfNode();
    if (!folder) {
        ws.Prompt().ShowMessage(FolderMissing, QStringLiteral("Error"), Prompter::Icon::Warning);
        return;
    }
    const auto answer = ws.Prompt().InputText(QStringLiteral("Enter a new name for this folder."),
                                              QStringLiteral("Rename folder name"), folder->Name);
    // Unlike a note, a folder name may not be cleared: an empty answer ends the command just as a
    // cancelled one does.
    if (!answer || answer->isEmpty())
        return;
    Push(new RenameFolderCommand(history.Folders(), folder,
                                 OfferNearestLetters(ws.Prompt(), *answer, QStringLiteral("Rename folder name"))));
}

void GroupMenus::ToolPictureClicked()
{
    const auto m = CurrentMeasurement();
    if (!m)
        return;
    if (m->Image.isEmpty()) {
        AddOrDeletePicture();
        return;
    }
    // An empty path means there is no picture to open, and the click then does nothing.
    const QString path = ToolPicturePath(ws, m->Image);
    if (path.isEmpty())
        return;
    frmToolImage dialog(&main.Window());
    // The dialog opens only when it could take the picture, so no empty window appears.
    if (dialog.SetPicture(path))
        dialog.exec();
}
