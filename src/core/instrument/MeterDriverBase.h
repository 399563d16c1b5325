#pragma once
#include "instrument/DriverWindows.h"
#include "instrument/LogListEntry.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

class InstrumentLink;
class clsStringBuffer;
struct Workspace;
struct clsFolder;

// What the two meter-family drivers share: the exchanges of listing and fetching, the selection window's list,
// the folder choice and the download's closing message.
class MeterDriverBase {
public:
    virtual ~MeterDriverBase() = default;

    // Runs the whole download and reports to the user; true when it ended without a message.
    bool DownloadData();
    // "" on success (and after a cancel), "0" when the meter holds no logs, otherwise a text beginning "ERROR".
    QString CaptureLogs();

    // The folder the last run filled or made (empty before a run reached the building step).
    std::shared_ptr<clsFolder> Folder() const { return folder_; }

protected:
    // Shows the progress window with "Initialising...".
    MeterDriverBase(InstrumentLink& link, DriverWindows& windows);

    // The family's listing, selection and building; CaptureLogs wraps it.
    virtual QString Capture() = 0;
    // The message of an unexpected failure inside DownloadData.
    virtual QString UnexpectedErrorMessage(const QString& what) const = 0;

    enum class Step { Ok, Cancelled, Failed };
    // LOG_COUNT: the count as a 16-bit integer.
    Step FetchCount(int& count, QString& error);
    // LOG_HEADER for log index (0-based): headerSize bytes from the fourth byte of a reply of at least
    // headerSize + 4 bytes.
    Step FetchHeader(int index, int headerSize, QByteArray& header, QString& error);
    // LOG_DATA blocks of at most 255 bytes from offset on, `remaining` bytes in all, appended to buffer;
    // onBlock runs after each block.
    Step FetchBody(int index, int offset, int remaining, clsStringBuffer& buffer, const std::function<void()>& onBlock,
                   QString& error);

    // Sets up the list's columns, marks the grouping column and sorts on "TimeOrder".
    void PrepareList();
    LogRow MakeRow(int logNumber, const LogListEntry& entry, bool withTag) const;
    // Runs the selection window; false when the user cancelled. Sets MergeFolders and CombineLogs on OK.
    bool RunSelection(std::vector<int>& ticked, int logCount);
    // The current folder when the logs may merge into it (mergeableAsTrevan: the family of this driver), else a
    // new folder appended to OpenFolders.
    std::shared_ptr<clsFolder> ChooseFolder(bool isTrevan, const QString& newName, bool& merged);

    InstrumentLink& link_;
    Workspace& ws_;
    DriverWindows& windows_;
    std::shared_ptr<clsFolder> folder_;
    int logCount_ = 0;  // from the last LOG_COUNT reply
};
