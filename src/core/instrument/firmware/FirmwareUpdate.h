#pragma once
#include "core/instrument/firmware/DorvaleLibrary.h"
#include "core/instrument/firmware/FirmwareVersionList.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class HttpClient;
class InstrumentLink;
struct HttpFetchRequest;
struct HttpFetchResult;
struct Workspace;

// One block of an image sent to the meter: its offset, length, and the upload bar's value before it is sent.
struct FirmwareBlock {
    int Offset = 0;
    int Length = 0;
    int Percent = 0;
};

// An image of `length` bytes cut into blocks: 136 bytes each, the last one the rest when fewer than 137 remain.
// The bar shows the share sent including the block (rounded, halves to even), 100 for the last block.
std::vector<FirmwareBlock> FirmwareBlocks(int length);

// The firmware update of the identified meter: the version check against the version list, the download of the
// chosen image, its conversion by the flasher library and the transfer to the meter. Every network wait runs
// the event loop, so windows stay live; setting ws.AbortRequested (or Cancel) ends a running fetch and stops a
// transfer between blocks. Messages go through the workspace's Prompter.
class FirmwareUpdate {
public:
    enum class Result { Completed, Failed, Aborted };

    // The link holds the identification and the open port.
    FirmwareUpdate(Workspace& ws, InstrumentLink& link);
    ~FirmwareUpdate();

    // The server whose "/fwversions/version.xml" is read; set from the configuration at construction.
    QUrl Server;
    // Hosts from which an image may come besides the version list's own server (scheme, host and port); set from
    // the preference TrustedFirmwareHosts at construction.
    QStringList TrustedHosts;
    // The flasher library to load; empty to look for libdorvale.so beside the program, then by name.
    QString FlasherPath;
    // A fetch that receives nothing for this long ends with a message.
    int IdleTimeoutMs = 30000;
    // However steadily a server trickles, the version list ends after this long, and the image after this long
    // and the time its stated length takes at the slowest rate accepted (bytes a second).
    int DeadlineMs = 120000;
    qint64 SlowestBytesPerSecond = 4096;
    // The largest version list and image taken; a larger one is refused as soon as its length is known or
    // exceeded.
    qint64 MostListBytes = 1 << 20;
    qint64 MostImageBytes = 16 << 20;
    // Called with the download's and the transfer's percentage.
    std::function<void(int)> ShowDownloadProgress;
    std::function<void(int)> ShowUploadProgress;
    // Called when the image was converted and accepted, before the first byte of it is sent to the meter.
    std::function<void()> FlashStarting;

    // The meter's installed version and kind name, from the identification.
    QString CurrentVersion() const;
    QString KindName() const;

    // Fetches the version list and chooses the image to offer (Chosen).
    VersionCheckResult CheckVersion();
    std::optional<clsVersion> Chosen;

    // Downloads the chosen image, converts it and sends it to the meter; the temporary files are gone afterwards
    // in every outcome. Failed after a message was shown; Aborted when ws.AbortRequested was set.
    Result Update();

    // The steps of Update, for callers that drive them one by one. DownloadFirmwareFile fetches the chosen image
    // into the temporary folder (made when needed) and shows a message when the download did not complete.
    bool DownloadFirmwareFile();
    // Converts the downloaded image and sends it; shows the message of a failure with a warning icon.
    // True when every block (and the closing block of a family-A meter) was sent.
    bool TransferFirmware();
    // Removes the temporary folder with the downloaded image and the converted output.
    void RemoveTemporaryFiles();

    // The private temporary folder of this update (made under TEMP when that is set, else the system's temporary
    // folder); "" when none could be made. Its name carries the process id, so that a folder left behind by a
    // process that was killed is removed by the next update (RemoveStaleFolders).
    QString TempFolder();
    // Removes this user's firmware folders of processes that are gone from the folder that TempFolder uses.
    static void RemoveStaleFolders();

    // Whether an image (or a redirection) at url may be fetched for a version list at listUrl: the same scheme,
    // host and port, or a trusted host (never plain HTTP when the list came over HTTPS).
    bool ImageAddressAllowed(const QUrl& url, const QUrl& listUrl) const;

    // Ends a running fetch at once.
    void Cancel();

    // The message of the last failure, as shown ("" when none).
    QString LastMessage;

private:
    // A GET through the network module (loaded on the first), which waits, running events, until the reply has
    // finished; a cancel (ws.AbortRequested) ends it.
    HttpFetchResult Fetch(HttpFetchRequest request);
    void ShowFailure(const QString& message);

    Workspace& ws;
    InstrumentLink& link;
    std::unique_ptr<HttpClient> http;
    std::unique_ptr<QTemporaryDir> temp;
    std::unique_ptr<DorvaleLibrary> flasher;
};
