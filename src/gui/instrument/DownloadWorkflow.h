#pragma once
#include <QString>
#include <functional>

class DownloadJournal;
class InstrumentLink;
class QWidget;
struct Workspace;

// The Download command: shows the progress window, identifies the meter, runs the driver of its family (which
// lists the logs in the selection window and builds the folder of the ticked ones) and reports a failed
// identification. The windows are parented to `parent`. updateStatusText is the main window's status text.
// Every log read goes to the journal (when given) before it enters a folder.
// True when the driver ran to the end without a message.
bool RunDownload(Workspace& ws, InstrumentLink& link, QWidget* parent,
                 const std::function<void(const QString&)>& updateStatusText, DownloadJournal* journal = nullptr);
