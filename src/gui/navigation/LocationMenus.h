#pragma once
#include <QObject>
#include <QPoint>
#include <memory>

class LocationViews;
class QAction;
class QMenu;
class Shell;
struct Workspace;
struct clsLocation;

// The "&Edit" menus of a location (`mnuPopupLocation`) and of an octave snapshot (`mnuPopupOctave`), with
// their commands. They open from the location table and the charts, and stand in the menu bar while such a
// node is selected.
class LocationMenus : public QObject {
    Q_OBJECT
public:
    LocationMenus(Workspace& ws, Shell& main);

    QMenu* mnuPopupLocation() const { return locationMenu; }
    QMenu* mnuPopupOctave() const { return octaveMenu; }

    // Captions and enabling of the location menu, by the view shown and the table's selected row.
    void RefreshLocationMenu();
    // The menu of CurrentView at a point of the screen: the location menu for the location chart and table,
    // the snapshot menu for a snapshot and a comparison.
    void Popup(const QPoint& globalPos);

    // Copy to Clipboard of both menus: the chart with its data for the location chart, a snapshot and a
    // comparison, the table's text for the location table.
    void CopyView();
    void DeleteLocation();
    // Removes the current location, rebuilds its folder's nodes and selects the locations heading.
    void DeleteCurrentLocation();
    void DeleteLocationMeasurement();
    void IncludeExcludeLocationMeasurement();
    void EditLocationNote();
    void DeleteSnapshot();
    void CompareWithSnapshot();
    void EditSnapshotNote();

    // For the pictures of the documentation: shows the first location of the open folders as a chart
    // ("location-chart"), or compares the first two snapshots of one type ("comparison"), accepting every
    // question on the way. False when the open folders have nothing to show.
    bool ShowExample(const QString& view);

private:
    void CreateLocationMenu();
    void CreateOctaveMenu();
    // The number in the first column of the table's selected row, and that row; 0 when none.
    int SelectedRow() const;
    // The location selected in the tree, shared so that an edit's step can keep it; nullptr when none.
    std::shared_ptr<clsLocation> CurrentLocationShared() const;

    Workspace& ws;
    Shell& main;
    QMenu* locationMenu = nullptr;
    QMenu* octaveMenu = nullptr;
    QAction* locationDelMeasure = nullptr;
    QAction* locationIncExc = nullptr;
    QAction* locationShowAs = nullptr;
};
