#pragma once
#include <functional>

class EditCommand;
class FolderHistory;
class LocationViews;
class MeasurementDisplay;
class QObject;
class QString;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TreeManager;
struct LegacyChart;
struct MeasurementView;

// What the menus, commands and views of the main window ask of the window itself: select a node, show the home
// page, lay the window out again, the status and caption, the view shown and its parts, and the edit history.
// They hold a Shell, not the window's class, so that the window (src/gui/window) sits above every folder it
// assembles and no folder of src/gui includes another that includes it back.
class Shell {
public:
    virtual ~Shell() = default;

    // The window, as the parent of dialogs and for its screen's resolution.
    virtual QWidget& Window() = 0;

    // The data tree and its widget.
    virtual TreeManager& Tree() const = 0;
    virtual QTreeWidget& TreeView() const = 0;
    // Selects a node of the tree and shows its view, as a click on it does; a group's display shows its
    // measurement `row` (the first for a click).
    virtual void NodeClick(QTreeWidgetItem* node, int row) = 0;
    virtual void ShowHomePage() = 0;

    // Lays the view area out again at the splitter's present position, after a view changed what it shows.
    virtual void Relayout() = 0;
    virtual void UpdateStatusText(const QString& text) = 0;
    // The caption again: the shown folder's name and its unsaved-changes marker.
    virtual void DoCaption() = 0;

    // What the measurement display shows, as core built it (an empty view before the display is made).
    virtual const MeasurementView* CurrentMeasurementView() const = 0;
    // The measurement display and the location and snapshot views (each made on first use).
    virtual MeasurementDisplay& Display() const = 0;
    virtual LocationViews& Locations() const = 0;
    // The data of the chart the location or snapshot views show (the views are made on first use).
    virtual const LegacyChart* LocationChartData() const = 0;
    // Calls made with the display, and with the location views, when each is made; they end with context.
    virtual void WhenDisplayMade(QObject* context, std::function<void(MeasurementDisplay&)> made) = 0;
    virtual void WhenLocationViewsMade(QObject* context, std::function<void(LocationViews&)> made) = 0;

    // Makes an edit as the newest undo step of its folder; false when it could not be made.
    virtual bool PushEdit(EditCommand* command) = 0;
    // The open folders' edit histories, for the commands that are made against them.
    virtual FolderHistory& Folders() const = 0;

protected:
    Shell() = default;
    Shell(const Shell&) = default;
    Shell& operator=(const Shell&) = default;
};
