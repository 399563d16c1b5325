// The firmware update against the simulated meter on a pseudo-terminal and a real HTTP server on 127.0.0.1:
// what the meter receives is checked byte for byte in its recording.
#include "FirmwareTestSupport.h"
#include "ScriptedPrompter.h"
#include "SimMeterProcess.h"
#include "TestHttpServer.h"
#include "core/app/Workspace.h"
#include "core/instrument/firmware/FirmwareUpdate.h"
#include "core/instrument/transport/InstrumentLink.h"
#include "core/instrument/transport/QtSerialPortDevice.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <optional>
#include <gtest/gtest.h>

using namespace firmware_test;


namespace {

const QString UsbInfoFrame = QStringLiteral("02 01 00 03");

struct FirmwareTransfer : ::testing::Test {
    QTemporaryDir dir;
    QTemporaryDir tempRoot;  // TEMP while the test runs
    ScriptedPrompter prompter;
    SystemClock clock;
    Workspace ws{InitApplication(QStringLiteral("Tremora")), prompter, clock};
    QtSerialPortDevice port;
    InstrumentLink link{ws, port};
    SimMeterProcess sim;
    TestHttpServer server;
    // Read during member initialisation, before the constructor body replaces TEMP.
    QByteArray oldTemp = qgetenv("TEMP");

    FirmwareTransfer()
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
        // EXPECT rather than ASSERT, because a fatal assertion returns from the function and
        // cannot be used in a constructor. Listening comes first because the next line publishes
        // the server's address.
        EXPECT_TRUE(server.Listen());
        qputenv("TREMORA_FIRMWARE_SERVER", server.Address().toLatin1());
        qputenv("TEMP", tempRoot.path().toLocal8Bit());
        link.UsbInfoQuietMs = 1000;
        link.TextTimeoutMs = 2000;
    }
    // The environment belongs to the whole process, so it has to be put back or later tests would
    // inherit this server and TEMP. The port is closed before the simulator at its other end
    // stops.
    ~FirmwareTransfer() override
    {
        link.ClosePort();
        sim.Stop();
        qunsetenv("TREMORA_FIRMWARE_SERVER");
        // qgetenv gives an empty array both for an unset and for an empty variable; either way
        // TEMP ends up unset.
        if (oldTemp.isEmpty())
            qunsetenv("TEMP");
        else
            qputenv("TEMP", oldTemp);
    }

    QString Record() const { return dir.filePath(QStringLiteral("frames.txt")); }
    QStringList Recorded() const
    {
        QFile f(Record());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        lines.removeAll(SimClosedMark);
        return WithOneUsbInfo(lines);
    }
    std::optional<QStringList> RecordedUntilClosed(int count) const { return RecordUntilClosed(Record(), count); }

    // Starts a meter of the family at firmware 120 and identifies it. Family B reports product 143.
    void StartMeter(char family, QStringList extra = {})
    {
        QStringList args{QStringLiteral("--record"), Record(), QStringLiteral("--record-closes"), QStringLiteral("--firmware-version"),
                         QStringLiteral("120")};
        if (family == 'B') {
            QFile json(dir.filePath(QStringLiteral("meter.json")));
            ASSERT_TRUE(json.open(QIODevice::WriteOnly));
            json.write(R"({"family": "B", "usbInfo": {"firmware": 1, "product": 143, "model": 590, "serial": 7},
                           "logs": []})");
            json.close();
            args << QStringLiteral("--logs") << json.fileName();
        } else {
            args << QStringLiteral("--family") << QStringLiteral("A");
        }
        ASSERT_TRUE(sim.Start(args + extra));
        QString message;
        ASSERT_TRUE(link.IdentifyInstrument(message)) << message.toStdString();
        ASSERT_EQ(link.FirmwareVersion, QStringLiteral("120"));
    }

    // Publishes image as version 135 for the meter's kind.
    void Publish(const QString& kind, const QByteArray& image)
    {
        server.Serve(QStringLiteral("/fwversions/version.xml"),
                     VersionList(kind, {{"110", "", "/img/old.bin"}, {"135", "100", "/img/new.bin"}}));
        server.Serve(QStringLiteral("/img/new.bin"), image);
    }

    // Packs the payload with the external pack tool; the result is 16 bytes longer than the
    // payload. A size mismatch is only an EXPECT because the function returns a value.
    QByteArray Image(char family, const QByteArray& payload)
    {
        const QByteArray image = PackImage(QStringLiteral(TREMORA_FIRMWARE_PACK), dir.path(), family, payload);
        EXPECT_EQ(image.size(), payload.size() + 16);
        return image;
    }

    QStringList Messages() const { return prompter.Texts(); }

    // The recording once it holds at least count frames (the meter records a frame as it reads it), or after
    // two seconds.
    QStringList RecordedAtLeast(int count) const
    {
        QElapsedTimer t;
        t.start();
        QStringList frames = Recorded();
        // Polls every 10 ms. On timeout the short list is still returned, so the caller's
        // comparison shows which frames arrived.
        while (frames.size() < count && t.elapsed() < 2000) {
            QThread::msleep(10);
            frames = Recorded();
        }
        return frames;
    }
};

}  // namespace

TEST_F(FirmwareTransfer, WholeUpdateOfEachFamilyReachesTheMeterByteForByte)
{
    struct Case {
        char family;
        int size;
        std::vector<int> blocks;
        std::vector<int> bar;
    } cases[] = {
        {'A', 272, {136, 136}, {50, 100}},
        {'A', 273, {136, 136, 1}, {50, 100, 100}},
        {'A', 137, {136, 1}, {99, 100}},
        {'B', 272, {136, 136}, {50, 100}},
        {'B', 273, {136, 136, 1}, {50, 100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.family << ' ' << c.size);
        QFile::remove(Record());
        server.Requests.clear();
        StartMeter(c.family);
        const QByteArray payload = Payload(c.size);
        Publish(c.family == 'B' ? QStringLiteral("TREVAN") : QStringLiteral("kelpa"), Image(c.family, payload));

        FirmwareUpdate update(ws, link);
        update.FlasherPath = QStringLiteral(TREMORA_DORVALE);
        std::vector<int> downloadBar, uploadBar;
        QString tempFolder;
        bool imageWasThere = false;
        update.ShowDownloadProgress = [&](int p) { downloadBar.push_back(p); };
        update.ShowUploadProgress = [&](int p) { uploadBar.push_back(p); };
        update.FlashStarting = [&] {
            tempFolder = update.TempFolder();
            imageWasThere = QFileInfo(QDir(tempFolder).filePath(QStringLiteral("firmware_update"))).size() ==
                            c.size + 16;
        };
        const VersionCheckResult check = update.CheckVersion();
        ASSERT_TRUE(check.UpdateOffered) << check.Outcome.toStdString();
        EXPECT_EQ(check.Outcome, FirmwareTexts::NewerExists + QStringLiteral("1.35"));

        EXPECT_EQ(update.Update(), FirmwareUpdate::Result::Completed);
        EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
        EXPECT_EQ(Recorded(), QStringList{UsbInfoFrame} + TransferFrames(c.family, payload, c.blocks));
        EXPECT_EQ(uploadBar, c.bar);
        ASSERT_FALSE(downloadBar.empty());
        EXPECT_EQ(downloadBar.back(), 100);

        // The image was fetched from the start, into a private folder under TEMP that is gone afterwards.
        ASSERT_EQ(server.Requests.size(), 2);
        EXPECT_TRUE(server.Requests[1].startsWith("GET /img/new.bin HTTP/1.1"));
        EXPECT_THAT(server.Requests[1], ContainsText("\r\nRange: bytes=0-")) << server.Requests[1].toStdString();
        EXPECT_TRUE(imageWasThere);
        EXPECT_TRUE(tempFolder.startsWith(tempRoot.path() + QLatin1Char('/'))) << tempFolder.toStdString();
        EXPECT_FALSE(QFileInfo::exists(tempFolder));
        EXPECT_TRUE(QDir(tempRoot.path()).isEmpty());
        // The meter's port is left at the update's line speed.
        EXPECT_TRUE(port.IsOpen());
        link.ClosePort();
        sim.Stop();
    }
}

TEST_F(FirmwareTransfer, DownloadIsReadUntilTheReplyHasFinished)
{
    // A slow line hands the body over in pieces, one of them a single byte in the middle.
    StartMeter('A');
    const QByteArray payload = Payload(600);
    Publish(QStringLiteral("kelpa"), {});
    // The image is 616 bytes, 600 of payload plus 16. This reply takes the place of the empty
    // image published just before.
    server.ServeInPieces(QStringLiteral("/img/new.bin"), Image('A', payload), {200, 1, 0, 150});
    FirmwareUpdate update(ws, link);
    update.FlasherPath = QStringLiteral(TREMORA_DORVALE);
    std::vector<int> downloadBar;
    update.ShowDownloadProgress = [&](int p) { downloadBar.push_back(p); };
    ASSERT_TRUE(update.CheckVersion().UpdateOffered);
    EXPECT_EQ(update.Update(), FirmwareUpdate::Result::Completed);
    EXPECT_TRUE(prompter.Log.empty()) << Messages().join('|').toStdString();
    // 600 bytes make four blocks of 136, which is 544, and a last one of 56.
    EXPECT_EQ(Recorded(), QStringList{UsbInfoFrame} + TransferFrames('A', payload, {136, 136, 136, 136, 56}));
    // The single byte made 201 of 616 bytes (33 %); the bar went on to the end.
    EXPECT_NE(std::find(downloadBar.begin(), downloadBar.end(), 33), downloadBar.end());
    ASSERT_GE(downloadBar.size(), 4u);
    EXPECT_EQ(downloadBar.back(), 100);
}

TEST_F(FirmwareTransfer, BrokenDownloadsAndImagesNeverReachTheMeter)
{
    const QByteArray payload = Payload(400);
    struct Case {
        const char* name;
        std::function<void(FirmwareTransfer&, FirmwareUpdate&)> arrange;
        QString message;  // how the message shown begins
    } cases[] = {
        {"download cut short",
         [&](FirmwareTransfer& t, FirmwareUpdate&) {
             t.server.ServeCut(QStringLiteral("/img/new.bin"), t.Image('A', payload), 200);
         },
         QStringLiteral("The firmware download failed")},
        {"error status",
         [&](FirmwareTransfer& t, FirmwareUpdate&) {
             t.server.Serve(QStringLiteral("/img/new.bin"), t.Image('A', payload), 500);
         },
         QStringLiteral("The firmware download failed")},
        {"image missing on the server",
         [&](FirmwareTransfer& t, FirmwareUpdate&) { t.server.Serve(QStringLiteral("/img/new.bin"), {}, 404); },
         QStringLiteral("The firmware download failed")},
        {"malformed image",
         [&](FirmwareTransfer& t, FirmwareUpdate&) {
             QByteArray image = t.Image('A', payload);
             image[100] = static_cast<char>(image[100] ^ 1);
             t.server.Serve(QStringLiteral("/img/new.bin"), image);
         },
         QStringLiteral("The firmware image is damaged or incomplete: the flasher made nothing of it")},
        {"an empty image",
         [&](FirmwareTransfer& t, FirmwareUpdate&) { t.server.Serve(QStringLiteral("/img/new.bin"), QByteArray()); },
         QStringLiteral("The firmware image is damaged or incomplete: the flasher made nothing of it")},
        {"image of the other family",
         [&](FirmwareTransfer& t, FirmwareUpdate&) {
             t.server.Serve(QStringLiteral("/img/new.bin"), t.Image('B', payload));
         },
         QStringLiteral("The firmware image is damaged or incomplete: the flasher made nothing of it")},
        {"flasher library missing",
         [&](FirmwareTransfer& t, FirmwareUpdate& u) {
             t.server.Serve(QStringLiteral("/img/new.bin"), t.Image('A', payload));
             u.FlasherPath = t.dir.filePath(QStringLiteral("libdorvale.so"));
         },
         QStringLiteral("The flasher library libdorvale.so could not be loaded")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(Record());
        prompter.Log.clear();
        StartMeter('A');
        Publish(QStringLiteral("kelpa"), {});
        FirmwareUpdate update(ws, link);
        update.FlasherPath = QStringLiteral(TREMORA_DORVALE);
        // The status line may say the upload begins only once the image was accepted; the download bar shows
        // nothing downloaded after a failed download.
        bool uploading = false;
        std::vector<int> downloadBar;
        update.FlashStarting = [&] { uploading = true; };
        update.ShowDownloadProgress = [&](int p) { downloadBar.push_back(p); };
        c.arrange(*this, update);
        ASSERT_TRUE(update.CheckVersion().UpdateOffered);

        EXPECT_EQ(update.Update(), FirmwareUpdate::Result::Failed);
        EXPECT_FALSE(uploading);
        ASSERT_FALSE(downloadBar.empty());
        EXPECT_EQ(downloadBar.back(), c.message.startsWith(QLatin1String("The firmware download failed")) ? 0 : 100);
        ASSERT_EQ(prompter.Log.size(), 1u);
        EXPECT_TRUE(prompter.Log[0].Text.startsWith(c.message)) << prompter.Log[0].Text.toStdString();
        EXPECT_EQ(prompter.Log[0].IconShown, Prompter::Icon::Warning);
        EXPECT_EQ(update.LastMessage, prompter.Log[0].Text);
        EXPECT_EQ(Recorded(), QStringList{UsbInfoFrame});
        EXPECT_TRUE(QDir(tempRoot.path()).isEmpty());
        link.ClosePort();
        sim.Stop();
    }
}

TEST_F(FirmwareTransfer, AbortStopsBetweenBlocksAndClosesThePort)
{
    StartMeter('B');
    const QByteArray payload = Payload(136 * 6);
    Publish(QStringLiteral("trevan"), Image('B', payload));
    FirmwareUpdate update(ws, link);
    update.FlasherPath = QStringLiteral(TREMORA_DORVALE);
    int blocks = 0;
    // The user presses Exit while the second block is on its way.
    update.ShowUploadProgress = [&](int) {
        if (++blocks == 2)
            ws.AbortRequested = true;
    };
    ASSERT_TRUE(update.CheckVersion().UpdateOffered);
    EXPECT_EQ(update.Update(), FirmwareUpdate::Result::Aborted);
    EXPECT_TRUE(prompter.Log.empty());
    EXPECT_FALSE(port.IsOpen());
    // Everything the meter received up to the moment the port was closed: the identification and the start
    // and first two blocks, nothing after the Exit.
    const QStringList all = TransferFrames('B', payload, {136, 136, 136, 136, 136, 136});
    const auto frames = RecordedUntilClosed(4);
    ASSERT_TRUE(frames) << "the meter did not see the port closed after four frames";
    EXPECT_EQ(*frames, QStringList{UsbInfoFrame} + all.mid(0, 3));
    EXPECT_TRUE(QDir(tempRoot.path()).isEmpty());
}

TEST_F(FirmwareTransfer, PlainHttpImageFromASecureServerIsRefused)
{
    StartMeter('A');
    // The server is configured as https, the chosen image's address is plain http.
    FirmwareUpdate update(ws, link);
    update.Server = QUrl(QStringLiteral("https://firmware.example"));
    update.Chosen = clsVersion{QStringLiteral("kelpa"), QStringLiteral("135"), {}, server.Url(QStringLiteral("/x"))};
    EXPECT_EQ(update.Update(), FirmwareUpdate::Result::Failed);
    ASSERT_EQ(prompter.Log.size(), 1u);
    EXPECT_THAT(prompter.Log[0].Text, ContainsText(QLatin1String("not a secure (https) address")));
    EXPECT_TRUE(server.Requests.isEmpty());
    EXPECT_EQ(Recorded(), QStringList{UsbInfoFrame});
}
