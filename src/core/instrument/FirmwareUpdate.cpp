#include "instrument/FirmwareUpdate.h"

#include "app/Workspace.h"
#include "instrument/ByteCodecs.h"
#include "instrument/FirmwareServer.h"
#include "instrument/InstrumentLink.h"
#include "model/FileNumber.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {

const QString ImageFileName = QStringLiteral("firmware_update");
const QString OutputFileName = QStringLiteral("NewFile.txt");
const QString FirmwareLineSettings = QStringLiteral("115200,N,8,1");
constexpr int kBlockSize = 136;
constexpr int kChunkSize = 1024;

// A port failure reported by an exchange ("ERROR - n: description"); a timeout is not one: a block the meter
// does not answer waits out its limit and the transfer goes on.
bool IsPortFailure(const QByteArray& reply)
{
    return IsErrorReply(reply) && reply != QByteArrayLiteral("ERROR - TIMED OUT");
}

QString PortFailureText(const QByteArray& reply)
{
    // Drops the eight characters of "ERROR - ", so "ERROR - 5: Access denied" is shown as "5:
    // Access denied". Only meant for a reply that IsPortFailure accepted.
    return QString::fromLatin1(reply.mid(8));
}

QNetworkRequest RequestFor(const QUrl& url)
{
    QNetworkRequest request(url);
    // The body is counted against Content-Length, so it must arrive as sent.
    request.setRawHeader("Accept-Encoding", "identity");
    // Every redirection is looked at before it is followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(10);
    return request;
}

// The reply's HTTP status as a person reads it: "HTTP 500 Internal Server Error".
QString StatusText(const QNetworkReply& reply)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return QStringLiteral("no HTTP status");
    return QStringLiteral("HTTP %1 %2")
        .arg(status.toInt())
        .arg(reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString())
        .trimmed();
}

// A size as a person reads it: "1 MB", "16 MB", or bytes below a megabyte.
QString SizeText(qint64 bytes)
{
    if (bytes >= (1 << 20) && bytes % (1 << 20) == 0)
        return QStringLiteral("%1 MB").arg(bytes >> 20);
    return QStringLiteral("%1 bytes").arg(bytes);
}

// Failures that say the server could not be reached at all, where the hint about the internet connection is
// the right one.
bool IsUnreachable(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::UnknownNetworkError:
        return true;
    default:
        return false;
    }
}

// The prefix of this program's temporary firmware folders; the process id and a random part follow.
const QString TempFolderPrefix = QStringLiteral("tremora-firmware-");

QString TempParent()
{
    // TEMP counts only when it names an existing folder. TempFolder and RemoveStaleFolders both
    // ask here, so leftovers are looked for where new folders are made.
    QString parent = qEnvironmentVariable("TEMP");
    if (parent.isEmpty() || !QDir(parent).exists())
        parent = QDir::tempPath();
    return parent;
}

}  // namespace

struct FirmwareUpdate::Fetched {
    bool Complete = false;     // the whole body arrived with a success status
    bool Aborted = false;
    bool Unreachable = false;  // the server could not be reached at all
    QString Error;             // why not, for the message
    qint64 Received = 0;
};

std::vector<FirmwareBlock> FirmwareBlocks(int length)
{
    std::vector<FirmwareBlock> blocks;
    for (int offset = 0; offset < length;) {
        const int remaining = length - offset;
        // With 300 bytes the blocks are 136 (45 percent), 136 (91) and 28 (100). With 272 the
        // second block finds exactly 136 bytes remaining, which is under 137, so it is the last
        // one and no empty block follows.
        const bool last = remaining < kBlockSize + 1;
        const int size = last ? remaining : kBlockSize;
        const int percent = last ? 100 : RoundToInteger<int>(double(offset + size) / double(length) * 100.0);
        blocks.push_back({offset, size, percent});
        offset += size;
    }
    return blocks;
}

// Server and TrustedHosts are declared before ws and so are initialised first; they must read from
// the parameter workspace, as the reference ws is not bound yet.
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
        // The rest of the name must give exactly two parts, a positive process number and the
        // random part. Zero or a negative number would make kill address process groups rather
        // than one process, and this process's own folder may be in use.
        if (parts.size() != 2 || !isNumber || pid <= 0 || pid == ::getpid() || info.isSymLink() ||
            info.ownerId() != ::getuid())
            continue;
        // Signal 0 sends nothing and only asks whether the process exists. Only ESRCH proves that
        // it is gone; EPERM, for instance, means that it runs under another user, so the folder
        // stays.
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
    if (active)
        active->abort();
}

QString FirmwareUpdate::TempFolder()
{
    if (!temp) {
        // Made afresh for this update, readable by this user only: nobody else can plant a file or link in it.
        temp = std::make_unique<QTemporaryDir>(QDir(TempParent()).filePath(
            TempFolderPrefix + QString::number(::getpid()) + QStringLiteral("-XXXXXX")));
        // An invalid folder is dropped at once, so that temp is either null or usable and the next
        // call tries again.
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

FirmwareUpdate::Fetched FirmwareUpdate::Fetch(QNetworkRequest request, qint64 limit,
                                              const std::function<bool(const QUrl&)>& redirectAllowed,
                                              const std::function<void(QNetworkReply&, const QByteArray&)>& onChunk)
{
    Fetched fetched;
    if (ws.AbortRequested) {
        fetched.Aborted = true;
        return fetched;
    }
    const QUrl address = request.url();
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        fetched.Unreachable = true;
        fetched.Error = QStringLiteral("not a web address: %1").arg(address.toString());
        return fetched;
    }
    QNetworkReply* reply = network.get(request);
    active = reply;
    // What the server receives is held to the limit: Qt keeps no more than this unread.
    reply->setReadBufferSize(64 * 1024);
    QEventLoop loop;
    QString refusal;  // why the fetch was ended here
    auto refuse = [&](const QString& why) {
        if (refusal.isEmpty())
            refusal = why;
        reply->abort();
    };
    bool draining = false;
    auto drain = [&] {
        if (draining)
            return;
        draining = true;
        while (refusal.isEmpty() && reply->bytesAvailable() > 0) {
            const QByteArray chunk = reply->read(kChunkSize);
            if (chunk.isEmpty())
                break;
            fetched.Received += chunk.size();
            if (fetched.Received > limit) {
                refuse(QStringLiteral("%1 sent more than %2").arg(reply->url().toString(), SizeText(limit)));
                break;
            }
            if (onChunk)
                onChunk(*reply, chunk);
        }
        draining = false;
    };
    // Nothing received for the idle time ends the fetch.
    QTimer idle;
    idle.setSingleShot(true);
    idle.setInterval(IdleTimeoutMs);
    QObject::connect(&idle, &QTimer::timeout, &loop, [&] {
        refuse(QStringLiteral("no data from %1 for %2 s").arg(reply->url().toString()).arg(IdleTimeoutMs / 1000.0));
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        idle.start();
        drain();
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        idle.start();
        // A stated length over the limit is refused before the body comes.
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (length.isValid() && length.toLongLong() > limit && status >= 200 && status <= 299)
            refuse(QStringLiteral("%1 is %2 long, more than %3")
                       .arg(reply->url().toString(), SizeText(length.toLongLong()), SizeText(limit)));
    });
    // Every redirection is looked at: to where it leads, and whether it leads back to an address already asked.
    QUrl current = address;
    QList<QUrl> asked{address};
    QObject::connect(reply, &QNetworkReply::redirected, &loop, [&](const QUrl& target) {
        idle.start();
        if (asked.contains(target) || asked.size() > 10) {
            refuse(QStringLiteral("%1 redirects in a loop (%2)").arg(address.toString(), StatusText(*reply)));
        } else if (!redirectAllowed(target)) {
            refuse(QStringLiteral("%1 sends on to %2, which is not the firmware server")
                       .arg(current.toString(), target.toString()));
        } else {
            asked << target;
            current = target;
            emit reply->redirectAllowed();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Exit (or any cancel) sets the flag while the loop runs; the fetch ends at once.
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
        if (ws.AbortRequested)
            reply->abort();
    });
    if (!reply->isFinished()) {
        idle.start();
        watch.start();
        loop.exec();
        watch.stop();
    }
    idle.stop();
    // Read until the reply has finished, whatever the size of the chunks on the way.
    drain();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QString statusText = StatusText(*reply);
    if (ws.AbortRequested) {
        fetched.Aborted = true;
        fetched.Error = QStringLiteral("cancelled");
    } else if (!refusal.isEmpty()) {
        fetched.Error = refusal;
    } else if (reply->error() == QNetworkReply::TooManyRedirectsError) {
        fetched.Error = QStringLiteral("%1 redirects in a loop (%2)").arg(address.toString(), statusText);
    } else if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299)) {
        fetched.Error = QStringLiteral("%1 answered %2").arg(reply->url().toString(), statusText);
    } else if (reply->error() != QNetworkReply::NoError) {
        fetched.Unreachable = IsUnreachable(reply->error());
        fetched.Error = QStringLiteral("%1: %2").arg(reply->url().toString(), reply->errorString());
    } else if (reply->hasRawHeader("Content-Length") &&
               fetched.Received != ParseFileInteger<std::int64_t>(reply->rawHeader("Content-Length"))) {
        fetched.Error = QStringLiteral("%1 of %2 bytes received from %3")
                            .arg(fetched.Received)
                            .arg(QString::fromLatin1(reply->rawHeader("Content-Length")), reply->url().toString());
    } else {
        fetched.Complete = true;
    }
    active = nullptr;
    reply->deleteLater();
    return fetched;
}

VersionCheckResult FirmwareUpdate::CheckVersion()
{
    Chosen.reset();
    QByteArray document;
    const QUrl listUrl = VersionListUrl(Server);
    const Fetched fetched =
        Fetch(RequestFor(listUrl), MostListBytes, [&](const QUrl& target) { return ImageAddressAllowed(target, listUrl); },
              [&](QNetworkReply&, const QByteArray& chunk) { document += chunk; });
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
    Fetched fetched;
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
        QNetworkRequest request = RequestFor(url);
        request.setRawHeader("Range", "bytes=0-");
        bool writeFailed = false;
        if (ShowDownloadProgress)
            ShowDownloadProgress(0);
        fetched = Fetch(request, MostImageBytes, [&](const QUrl& target) { return ImageAddressAllowed(target, listUrl); },
                        [&](QNetworkReply& reply, const QByteArray& chunk) {
            if (file.write(chunk) != chunk.size())
                writeFailed = true;
            const double total = ParseFileNumber(reply.rawHeader("Content-Length"));
            const int percent = total > 0 ? RoundToInteger<int>(double(file.pos()) / total * 100.0) : 0;
            if (ShowDownloadProgress)
                ShowDownloadProgress(percent);
        });
        if (fetched.Complete && writeFailed) {
            fetched.Complete = false;
            fetched.Error = file.errorString();
        }
    }
    file.close();
    if (fetched.Complete)
        return true;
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
    // The leading star selects the converter function, the way blocks are sent and whether a
    // closing block follows.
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
    // Success is judged by the output file below, so one from an earlier attempt must be gone
    // before the conversion runs.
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
        ShowFailure(QStringLiteral("File was created but not populated in Dorvale"));
        return false;
    }

    // The last point at which a stop leaves the meter untouched; FIRMWARE_START goes out without
    // another check.
    if (ws.AbortRequested) {
        link.ClosePort();
        return false;
    }
    // Only now, with the image accepted, does the upload begin.
    if (FlashStarting)
        FlashStarting();
    SerialPort& port = link.Comm;
    // The port is closed so that it can be reopened with the update's line settings; clearing the
    // error makes LastError speak of this attempt alone.
    link.ClosePort();
    port.ClearError();
    if (!port.SetLineSettings(FirmwareLineSettings) || !port.Open()) {
        const PortError e = port.LastError();
        link.ClosePort();
        ShowFailure(QStringLiteral("%1: %2").arg(e.Number).arg(e.Description));
        return false;
    }
    // A timeout here is not a port failure, so the blocks are sent even when the meter gave no
    // answer to the start command.
    const QByteArray started = link.SendCommand(MakeFrame(MeterCommand::FIRMWARE_START), 4, true);
    if (IsPortFailure(started))
        message = PortFailureText(started);

    if (message.isEmpty() && !ws.AbortRequested) {
        for (const FirmwareBlock& block : FirmwareBlocks(static_cast<int>(image.size()))) {
            if (ShowUploadProgress)
                ShowUploadProgress(block.Percent);
            const QByteArray frame = MakeFrame(MeterCommand::FIRMWARE_DATA, image.mid(block.Offset, block.Length));
            const QByteArray reply = familyB ? link.SendBinaryCommand(frame, 5) : link.SendCommand(frame, 5, true);
            if (IsPortFailure(reply)) {
                message = PortFailureText(reply);
                break;
            }
            // Tested after the exchange, so a stop falls between blocks and never inside one.
            if (ws.AbortRequested)
                break;
        }
    }
    if (!message.isEmpty() || ws.AbortRequested) {
        link.ClosePort();
    } else if (!familyB) {
        // The closing block: 4096, 4 and the flasher's result.
        const QByteArray summary = LongToBytes(4096) + LongToBytes(4) + LongToBytes(result);
        const QByteArray reply = link.SendCommand(MakeFrame(MeterCommand::FIRMWARE_DATA, summary), 5, true);
        if (IsPortFailure(reply))
            message = PortFailureText(reply);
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
    // The stop flag outranks done: set during the last exchange, it gives Aborted even though
    // every block went out.
    if (ws.AbortRequested)
        return Result::Aborted;
    return done ? Result::Completed : Result::Failed;
}
