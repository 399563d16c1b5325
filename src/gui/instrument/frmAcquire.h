#pragma once
#include "core/instrument/download/DriverWindows.h"

#include <QDialog>
#include <QStringList>
#include <array>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
struct Workspace;

// The log selection window: one row per log with a check box, the "Merge Folders" and "Combine Logs" boxes,
// OK and Cancel, the "Select All" and "Clear All" buttons and the "By Type" button's menu that ticks or clears the
// rows of one mode. Each row shows the log's start, duration, main values and the meter's serial number. Column titles may
// carry a leading ">" that marks the sort or grouping column; every lookup of a column by its title ignores it.
// Rows of logs that the current folder already holds (the same fingerprint) are shown greyed and in italics with
// the tool tip "Already downloaded"; Select All leaves them unticked, a click on the row still ticks one.
class frmAcquire : public QDialog, public LogSelectionWindow {
    Q_OBJECT
public:
    explicit frmAcquire(Workspace& ws, QWidget* parent = nullptr);

    // LogSelectionWindow
    void SetMeterLabel(const QString& text) override;
    QString MeterLabel() const override;
    void HideMenuItems(const std::vector<int>& indexes) override;
    void SetColumns(const QStringList& titles, const std::vector<double>& widths) override;
    void MarkLogHeader(const QString& key) override;
    void SortAscending(const QString& columnTitle) override;
    void AddRow(const LogRow& row) override;
    void SetCaption(const QString& text) override;
    LogSelection RunModal(bool mergeFolders, bool combineLogs, bool haveCurrentFolder) override;
    void Unload() override;

    // Ticks (value true) or clears rows by mode; menuIndex 0 is every row.
    void CheckByMode(bool value, int menuIndex);
    // A click on the column header at 0-based position column.
    void ColumnClick(int column);

    // What the window shows, for the window's users and tests.
    static constexpr int KeyRole = Qt::UserRole;
    static constexpr int TagRole = Qt::UserRole + 1;
    static constexpr int AlreadyDownloadedRole = Qt::UserRole + 2;
    QTreeWidget& List() const { return *listHeaders; }
    QStringList ColumnTitles() const;
    // The keys of the ticked rows in the list's order.
    QStringList TickedKeys() const;
    bool IsLoaded() const { return loaded; }
    void SetTick(QTreeWidgetItem* item, bool ticked);

public slots:
    // Cancel, Escape and the close box: sets AbortRequested and unloads the window.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OkClick();
    void Load();
    int ColumnIndex(const QString& title) const;
    void ApplySort();
    void ApplyWidths();
    void TickByMenu(QTreeWidgetItem* item, bool value);

    Workspace& ws;
    bool loaded = false;
    bool accepted = false;
    std::vector<double> widths;
    bool sortingOn = false;
    int sortColumn = -1;
    Qt::SortOrder sortOrder = Qt::AscendingOrder;

    QLabel* lblKelpa = nullptr;
    QLabel* lblCaption = nullptr;
    QTreeWidget* listHeaders = nullptr;
    QCheckBox* chkMergeFolders = nullptr;
    QCheckBox* chkCombineLogs = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdSelectAll = nullptr;
    QPushButton* cmdClearAll = nullptr;
    QToolButton* cmdByType = nullptr;
    QMenu* mnuByType = nullptr;
    std::array<QAction*, 5> mnuSelect{};
    std::array<QAction*, 5> mnuClear{};
};
