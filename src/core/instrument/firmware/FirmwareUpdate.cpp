#include "core/instrument/firmware/FirmwareUpdate.h"

#include "core/app/Workspace.h"
#include "core/instrument/transport/ByteCodecs.h"
#include "core/instrument/firmware/FirmwareServer.h"
#include "core/instrument/firmware/HttpClient.h"
#include "core/instrument/transport/InstrumentLink.h"
#include "core/model/FileNumber.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {

const QString ImageFileName = QStringLiteral("firmware_update");
const QString OutputFileName = QStringLiteral("NewFile.txt");
const QString FirmwareLineSettings = QStringLiteral("115200,N,8,1");
constexpr int kBlockSize = 136;

// A failure that ends the transfer: a timeout is not one, since a block the meter does not answer waits out its
// limit and the transfer goes on; a cancel is seen through AbortRequested.
bool EndsTransfer(const InstrumentResult& reply)
{
    return reply.Failed() && reply.Status != InstrumentStatus::Timeout;
}

// The prefix of this program's temporary firmware folders; the process id and a random part follow.
const QString TempFolderPrefix = QStringLiteral("tremora-firmware-");

QString TempParent()
{
    QString parent = qEnvironmentVariable("TEMP");
    if (parent.isEmpty() || !QDir(parent).exists())
        parent = QDir::tempPath();
    return parent;
}

}  // namespace

std::vector<FirmwareBlock> FirmwareBlocks(int length)
{
    std::vector<FirmwareBlock> blocks;
    for (int offset = 0; offset < length;) {
        const int remaining = length - offset;
        const bool last = remaining < kBlockSize + 1;
        const int size = last ? remaining : kBlockSize;
        const int percent = last ? 100 : RoundToInteger<int>(double(offset + size) / double(length) * 100.0);
        blocks.push_back({offset, size, percent});
        offset += size;
    }
    return blocks;
}

FirmwareUpdate::FirmwareUpdate(Workspace& workspace, InstrumentLink& instrumentLink)
    : Server(FirmwareServerAddress(workspace.App, StoredFirmwareServer(workspace.App.AppName))),
      TrustedHosts(StoredTrustedFirmwareHosts(workspace.App.AppName)), ws(workspace), link(instrumentLink)
{
    RemoveStaleFolders();
}

bool FirmwareUpdate::ImageAddressAllowed(const QUrl& url, const QUrl& listUrl) const
{
    return FirmwareAddressAllowed(url, listUrl, TrustedHosts);
}

void FirmwareUpdate::RemoveStaleFolders()
{
    const QDir parent(TempParent());
    const QFileInfoList folders =
        parent.entryInfoList({TempFolderPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo& info : folders) {
        // "tremora-firmware-PID-XXXXXX" of this user, whose process is gone.
        const QStringList parts = info.fileName().mid(TempFolderPrefix.size()).split(QLatin1Char('-'));
        bool isNumber = false;
        const qint64 pid = parts.value(0).toLongLong(&isNumber);
        if (parts.size() != 2 || !isNumber || pid <= 0 || pid == ::getpid() || info.isSymLink() ||
            info.ownerId() != ::getuid())
            continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue;
        QDir(info.filePath()).removeRecursively();
    }
}

FirmwareUpdate::~FirmwareUpdate()
{
    Cancel();
}

QString FirmwareUpdate::CurrentVersion() const { return link.FirmwareVersion; }

QString FirmwareUpdate::KindName() const { return MeterKindName(link.DeviceProduct); }

void FirmwareUpdate::Cancel()
{
    if (http)
        http->Abort();
}

QString FirmwareUpdate::TempFolder()
{
    if (!temp) {
        // Made afresh for this update, readable by this user only: nobody else can plant a file or link in it.
        temp = std::make_unique<QTemporaryDir>(QDir(TempParent()).filePath(
            TempFolderPrefix + QString::number(::getpid()) + QStringLiteral("-XXXXXX")));
        if (!temp->isValid()) {
            temp.reset();
            return {};
        }
    }
    return temp->path();
}

void FirmwareUpdate::RemoveTemporaryFiles()
{
    temp.reset();
}

void FirmwareUpdate::ShowFailure(const QString& message)
{
    LastMessage = message;
    ws.Prompt().ShowMessage(message, ws.App.AppTitle, Prompter::Icon::Warning);
}

HttpFetchResult FirmwareUpdate::Fetch(HttpFetchRequest request)
{
    HttpFetchResult fetched;
    if (ws.AbortRequested) {
        fetched.Aborted = true;
        return fetched;
    }
    const QString scheme = request.Url.scheme().toLower();
    if (!request.Url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        fetched.Unreachable = true;
        fetched.Error = QStringLiteral("not a web address: %1").arg(request.Url.toString());
        return fetched;
    }
    if (!http) {
        http = MakeHttpClient(fetched.Error);
        if (!http)
            return fetched;
    }
    request.IdleTimeoutMs = IdleTimeoutMs;
    request.DeadlineMs = DeadlineMs;
    request.Cancelled = [this] { return ws.AbortRequested; };
    return http->Fetch(request);
}

VersionCheckResult FirmwareUpdate::CheckVersion()
{
    Chosen.reset();
    QByteArray document;
    const QUrl listUrl = VersionListUrl(Server);
    HttpFetchRequest request;
    request.Url = listUrl;
    request.Limit = MostListBytes;
    request.RedirectAllowed = [&](const QUrl& target) { return ImageAddressAllowed(target, listUrl); };
    request.OnPiece = [&](qint64, const QByteArray& piece) { document += piece; };
    const HttpFetchResult fetched = Fetch(request);
    VersionCheckResult result;
    if (!fetched.Complete) {
        result.Failed = true;
        // Only a server that cannot be reached is a matter of the connection; anything else is named.
        result.Outcome = fetched.Unreachable || fetched.Aborted
                             ? FirmwareTexts::NotConnected
                             : QStringLiteral("The firmware version list could not be read: %1.").arg(fetched.Error);
        LastMessage = fetched.Error;
        return result;
    }
    result = CheckVersionList(document, KindName(), CurrentVersion(), ws.App.Locale);
    if (result.UpdateOffered)
        Chosen = result.Chosen;
    return result;
}

bool FirmwareUpdate::DownloadFirmwareFile()
{
    LastMessage.clear();
    if (!Chosen) {
        ShowFailure(QStringLiteral("No firmware update was chosen."));
        return false;
    }
    const QString folder = TempFolder();
    if (folder.isEmpty()) {
        ShowFailure(QStringLiteral("Could not make a temporary folder for the firmware update."));
        return false;
    }
    QFile file(QDir(folder).filePath(ImageFileName));
    file.remove();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ShowFailure(QStringLiteral("Could not write the firmware file: %1").arg(file.errorString()));
        return false;
    }

    // A location relative to the list is read from the same server.
    const QUrl listUrl = VersionListUrl(Server);
    const QUrl url = listUrl.resolved(QUrl(Chosen->Location));
    HttpFetchResult fetched;
    const bool plainHttpRefused = url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 &&
                                  Server.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    if (plainHttpRefused) {
        // The server is reached over HTTPS; an image from a plain-HTTP address could be swapped on the way.
        fetched.Error = QStringLiteral("the image's address %1 is not a secure (https) address").arg(url.toString());
    } else if (!ImageAddressAllowed(url, listUrl)) {
        // The list names the image; only the list's own server (or a host the site trusts) may serve it.
        fetched.Error = QStringLiteral("the image's address %1 is not on the firmware server %2 (a host can be "
                                       "trusted with the preference TrustedFirmwareHosts)")
                            .arg(url.toString(), listUrl.adjusted(QUrl::RemovePath).toString());
    } else {
        HttpFetchRequest request;
        request.Url = url;
        request.Headers = {{"Range", "bytes=0-"}};
        request.Limit = MostImageBytes;
        // An image is given the time its stated length takes at the slowest rate accepted, besides the deadline.
        request.DeadlineBytesPerSecond = SlowestBytesPerSecond;
        request.RedirectAllowed = [&](const QUrl& target) { return ImageAddressAllowed(target, listUrl); };
        bool writeFailed = false;
        if (ShowDownloadProgress)
            ShowDownloadProgress(0);
        request.OnPiece = [&](qint64 total, const QByteArray& piece) {
            if (file.write(piece) != piece.size())
                writeFailed = true;
            const int percent = total > 0 ? RoundToInteger<int>(double(file.pos()) / double(total) * 100.0) : 0;
            if (ShowDownloadProgress)
                ShowDownloadProgress(percent);
        };
        fetched = Fetch(request);
        if (fetched.Complete && writeFailed) {
            fetched.Complete = false;
            fetched.Error = file.errorString();
        }
    }
    file.close();
    if (fetched.Complete) {
        // Whole, however small (an empty image has no piece to move the bar).
        if (ShowDownloadProgress)
            ShowDownloadProgress(100);
        return true;
    }
    file.remove();
    // The bar shows what was downloaded, and nothing was.
    if (ShowDownloadProgress)
        ShowDownloadProgress(0);
    if (fetched.Aborted)
        return false;
    ShowFailure(QStringLiteral("The firmware download failed (%1). Nothing was sent to the instrument.")
                    .arg(fetched.Error));
    return false;
}

bool FirmwareUpdate::TransferFirmware()
{
    LastMessage.clear();
    QString message;
    const bool familyB = link.DeviceProduct.startsWith(QLatin1Char('*'));

    // The image is converted before anything is said to the meter, so a missing library or a malformed image
    // never puts the meter into its update mode.
    if (!flasher)
        flasher = std::make_unique<DorvaleLibrary>(FlasherPath);
    QString error;
    if (!flasher->Load(error)) {
        link.ClosePort();
        ShowFailure(error);
        return false;
    }
    const QString folder = TempFolder();
    const QString input = QDir(folder).filePath(ImageFileName);
    const QString output = QDir(folder).filePath(OutputFileName);
    QFile::remove(output);
    const std::int32_t result =
        familyB ? flasher->WriteFileTrevan(input, output) : flasher->WriteFileFunction(input, output);
    QByteArray image;
    {
        QFile converted(output);
        if (!folder.isEmpty() && converted.open(QIODevice::ReadOnly))
            image = converted.readAll();
    }
    if (image.isEmpty()) {
        link.ClosePort();
        // The flasher makes nothing of an image that is junk, empty, cut short or for the other family: say what
        // that means for the user, with the flasher's own words.
        ShowFailure(QStringLiteral("The firmware image is damaged or incomplete: the flasher made nothing of it "
                                   "(File was created but not populated in Dorvale). Nothing was sent to the "
                                   "instrument."));
        return false;
    }

    if (ws.AbortRequested) {
        link.ClosePort();
        return false;
    }
    // Only now, with the image accepted, does the upload begin.
    if (FlashStarting)
        FlashStarting();
    SerialPort& port = link.Comm;
    link.ClosePort();
    port.ClearError();
    if (!port.SetLineSettings(FirmwareLineSettings) || !port.Open()) {
        const PortError e = port.LastError();
        link.ClosePort();
        ShowFailure(InstrumentFailureDetail(PortFailure(e)));
        return false;
    }
    const InstrumentResult started = link.SendCommand(MakeFrame(MeterCommand::FIRMWARE_START), 4, true);
    if (EndsTransfer(started))
        message = InstrumentFailureDetail(started);

    if (message.isEmpty() && !ws.AbortRequested) {
        for (const FirmwareBlock& block : FirmwareBlocks(static_cast<int>(image.size()))) {
            if (ShowUploadProgress)
                ShowUploadProgress(block.Percent);
            const QByteArray frame = MakeFrame(MeterCommand::FIRMWARE_DATA, image.mid(block.Offset, block.Length));
            const InstrumentResult reply = familyB ? link.SendBinaryCommand(frame, 5) : link.SendCommand(frame, 5, true);
            if (EndsTransfer(reply)) {
                message = InstrumentFailureDetail(reply);
                break;
            }
            if (ws.AbortRequested)
                break;
        }
    }
    if (!message.isEmpty() || ws.AbortRequested) {
        link.ClosePort();
    } else if (!familyB) {
        // The closing block: 4096, 4 and the flasher's result.
        const QByteArray summary = LongToBytes(4096) + LongToBytes(4) + LongToBytes(result);
        const InstrumentResult reply = link.SendCommand(MakeFrame(MeterCommand::FIRMWARE_DATA, summary), 5, true);
        if (EndsTransfer(reply))
            message = InstrumentFailureDetail(reply);
    }
    if (!message.isEmpty()) {
        ShowFailure(message);
        return false;
    }
    return !ws.AbortRequested;
}

FirmwareUpdate::Result FirmwareUpdate::Update()
{
    bool done = false;
    if (DownloadFirmwareFile())
        done = TransferFirmware();
    RemoveTemporaryFiles();
    if (ws.AbortRequested)
        return Result::Aborted;
    return done ? Result::Completed : Result::Failed;
}
