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
    return QString::fromLatin1(reply.mid(8));
}

QNetworkRequest RequestFor(const QUrl& url)
{
    QNetworkRequest request(url);
    // The body is counted against Content-Length, so it must arrive as sent.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setTransferTimeout(60000);
    return request;
}

}  // namespace

struct FirmwareUpdate::Fetched {
    bool Complete = false;  // the whole body arrived with a success status
    bool Aborted = false;
    QString Error;          // why not, for the message
    qint64 Received = 0;
};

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
    : Server(FirmwareServerAddress(workspace.App, StoredFirmwareServer(workspace.App.AppName))), ws(workspace),
      link(instrumentLink)
{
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
        QString parent = qEnvironmentVariable("TEMP");
        if (parent.isEmpty() || !QDir(parent).exists())
            parent = QDir::tempPath();
        // Made afresh for this update, readable by this user only: nobody else can plant a file or link in it.
        temp = std::make_unique<QTemporaryDir>(QDir(parent).filePath(QStringLiteral("tremora-firmware-XXXXXX")));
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

FirmwareUpdate::Fetched FirmwareUpdate::Fetch(QNetworkRequest request,
                                              const std::function<void(QNetworkReply&, const QByteArray&)>& onChunk)
{
    Fetched fetched;
    if (ws.AbortRequested) {
        fetched.Aborted = true;
        return fetched;
    }
    const QString scheme = request.url().scheme().toLower();
    if (!request.url().isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        fetched.Error = QStringLiteral("not a web address: %1").arg(request.url().toString());
        return fetched;
    }
    QNetworkReply* reply = network.get(request);
    active = reply;
    QEventLoop loop;
    bool draining = false;
    auto drain = [&] {
        if (draining)
            return;
        draining = true;
        while (reply->bytesAvailable() > 0) {
            const QByteArray chunk = reply->read(kChunkSize);
            if (chunk.isEmpty())
                break;
            fetched.Received += chunk.size();
            if (onChunk)
                onChunk(*reply, chunk);
        }
        draining = false;
    };
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, drain);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Exit (or any cancel) sets the flag while the loop runs; the fetch ends at once.
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
        if (ws.AbortRequested)
            reply->abort();
    });
    if (!reply->isFinished()) {
        watch.start();
        loop.exec();
        watch.stop();
    }
    // Read until the reply has finished, whatever the size of the chunks on the way.
    drain();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (ws.AbortRequested || reply->error() == QNetworkReply::OperationCanceledError) {
        fetched.Aborted = ws.AbortRequested;
        fetched.Error = QStringLiteral("cancelled");
    } else if (reply->error() != QNetworkReply::NoError) {
        fetched.Error = reply->errorString();
    } else if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299)) {
        fetched.Error = QStringLiteral("the server answered %1 %2")
                            .arg(status.toInt())
                            .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    } else if (reply->hasRawHeader("Content-Length") &&
               fetched.Received != ParseFileInteger<std::int64_t>(reply->rawHeader("Content-Length"))) {
        fetched.Error = QStringLiteral("%1 of %2 bytes received")
                            .arg(fetched.Received)
                            .arg(QString::fromLatin1(reply->rawHeader("Content-Length")));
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
    const Fetched fetched =
        Fetch(RequestFor(VersionListUrl(Server)), [&](QNetworkReply&, const QByteArray& chunk) { document += chunk; });
    VersionCheckResult result;
    if (!fetched.Complete) {
        result.Outcome = FirmwareTexts::NotConnected;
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
    const QUrl url = VersionListUrl(Server).resolved(QUrl(Chosen->Location));
    Fetched fetched;
    const bool plainHttpRefused = url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 &&
                                  Server.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    if (plainHttpRefused) {
        // The server is reached over HTTPS; an image from a plain-HTTP address could be swapped on the way.
        fetched.Error = QStringLiteral("the image's address %1 is not a secure (https) address").arg(url.toString());
    } else {
        QNetworkRequest request = RequestFor(url);
        request.setRawHeader("Range", "bytes=0-");
        bool writeFailed = false;
        if (ShowDownloadProgress)
            ShowDownloadProgress(0);
        fetched = Fetch(request, [&](QNetworkReply& reply, const QByteArray& chunk) {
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
        ShowFailure(QStringLiteral("File was created but not populated in Dorvale"));
        return false;
    }

    if (ws.AbortRequested) {
        link.ClosePort();
        return false;
    }
    SerialPort& port = link.Comm;
    link.ClosePort();
    port.ClearError();
    if (!port.SetLineSettings(FirmwareLineSettings) || !port.Open()) {
        const PortError e = port.LastError();
        link.ClosePort();
        ShowFailure(QStringLiteral("%1: %2").arg(e.Number).arg(e.Description));
        return false;
    }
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
    if (DownloadFirmwareFile()) {
        if (FlashStarting)
            FlashStarting();
        done = TransferFirmware();
    }
    RemoveTemporaryFiles();
    if (ws.AbortRequested)
        return Result::Aborted;
    return done ? Result::Completed : Result::Failed;
}
