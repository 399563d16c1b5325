#pragma once
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// What the meter drivers need of the download windows. The desktop program implements these with its progress
// window (frmProgress) and log selection window (frmAcquire); tests script them.

// The progress window: a centred label, a bar hidden until asked for, and Cancel (which sets AbortRequested).
class ProgressWindow {
public:
    virtual ~ProgressWindow() = default;
    virtual void SetLabel(const QString& text) = 0;  // repainted at once
    virtual void ShowWindow() = 0;                   // not modal
    virtual void HideWindow() = 0;
    virtual void Unload() = 0;
    // Shows the bar at 0 and keeps total; UpdateProgress sets it to value / total * 100 rounded down.
    virtual void ShowBar(std::int32_t total) = 0;
    virtual void UpdateProgress(std::int32_t value) = 0;
    virtual void HideBar() = 0;
    // The driver starts reading log logNumber (from 1) of logCount. The desktop window shows nothing of it;
    // a console shows one line per log.
    virtual void ReadingLog(int /*logNumber*/, int /*logCount*/) {}
};

// One row of the log list: its key ("k" and the log number), its text (the "Date" column) and sub-items
// 1 to 11 for the columns after it ("Time", "File Name", "Mode", "Employee", "Record", "Tool", "Location",
// "TimeOrder", "Duration", "Values", "Serial No."); Tag holds the log number for second-family lists (0 otherwise).
struct LogRow {
    QString Key;
    QString Text;
    std::array<QString, 12> SubItems;  // [0] unused
    std::int32_t Tag = 0;
    // The current folder already holds this log (same fingerprint): the row is marked and starts unticked.
    bool AlreadyDownloaded = false;
};

// What the user chose in the selection window.
struct LogSelection {
    bool Accepted = false;          // OK with at least one ticked row; false for Cancel or the close box
    std::vector<QString> TickedKeys;  // keys of the ticked rows, in the list's current (sorted) order
    bool MergeFolders = false;      // the "Merge Folders" box
    bool CombineLogs = false;       // the "Combine Logs" box
};

// The log selection window (frmAcquire). Menu item indexes 0-4 are "Measurements", "Hand-Arm Vibration",
// "Whole Body Vibration", "Single", "Custom", in both the Select All and Clear All menus.
class LogSelectionWindow {
public:
    virtual ~LogSelectionWindow() = default;
    virtual void SetMeterLabel(const QString& text) = 0;  // lblKelpa, shown
    virtual QString MeterLabel() const = 0;
    virtual void HideMenuItems(const std::vector<int>& indexes) = 0;  // in both menus
    // Check boxes, several rows selectable, selection kept visible, report view; widths are fractions of the
    // list's width.
    virtual void SetColumns(const QStringList& titles, const std::vector<double>& widths) = 0;
    virtual void MarkLogHeader(const QString& key) = 0;
    virtual void SortAscending(const QString& columnTitle) = 0;
    virtual void AddRow(const LogRow& row) = 0;
    virtual void SetCaption(const QString& text) = 0;
    // Shows the window modally (its boxes start from the current MergeFolders and CombineLogs flags, and
    // Merge Folders is disabled without a current folder) and returns what the user chose.
    virtual LogSelection RunModal(bool mergeFolders, bool combineLogs, bool haveCurrentFolder) = 0;
    virtual void Unload() = 0;
};

class InstrumentLink;
class DownloadJournal;
struct DownloadReport;

// The windows a driver uses during one download, and the main window's status text.
struct DriverWindows {
    ProgressWindow& Progress;
    LogSelectionWindow& Selection;
    // The main window's UpdateStatusText; may be empty.
    std::function<void(const QString&)> UpdateStatusText;
    // Told the identification once the meter is found, before its driver starts; may be empty.
    std::function<void(const InstrumentLink&)> MeterIdentified = {};
    // The recovery journal every log read is written to before it enters a folder; none: no journal.
    DownloadJournal* Journal = nullptr;
    // Told what became of the logs (rejected, already held, a lost connection); may be none.
    DownloadReport* Report = nullptr;
};
