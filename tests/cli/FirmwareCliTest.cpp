// tremora-cli firmware against the simulated meter and a real HTTP server on 127.0.0.1 in this process (the
// command runs as a child process while this one serves).
#include "../metersim/SimMeterProcess.h"
#include "FirmwareTestSupport.h"
#include "TestHttpServer.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace firmware_test;


namespace {

struct CliRun {
    int Code = -1;
    QString Out, Err;
};

struct FirmwareCli : ::testing::Test {
    QTemporaryDir dir;
    SimMeterProcess sim;
    TestHttpServer server;

    QString Record() const { return dir.filePath(QStringLiteral("frames.txt")); }
    QStringList Recorded() const
    {
        QFile f(Record());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        lines.removeAll(SimClosedMark);
        return lines;
    }

    void SetUp() override
    {
        ASSERT_TRUE(server.Listen());
        ASSERT_TRUE(sim.Start({QStringLiteral("--family"), QStringLiteral("A"), QStringLiteral("--record"), Record(),
                               QStringLiteral("--record-closes"), QStringLiteral("--firmware-version"),
                               QStringLiteral("120")}));
    }

    // Runs the command while this process's event loop serves the HTTP requests.
    CliRun Run(const QStringList& args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TREMORA_FIRMWARE_SERVER"), server.Address());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path());
        env.insert(QStringLiteral("HOME"), dir.path());
        env.insert(QStringLiteral("TEMP"), dir.path());
        p.setProcessEnvironment(env);
        QEventLoop loop;
        QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(90000, &loop, &QEventLoop::quit);
        p.start(QStringLiteral(TREMORA_BINARY_DIR "/bin/tremora-cli"),
                QStringList{QStringLiteral("firmware"), QStringLiteral("--device"), sim.Device} + args);
        if (!p.waitForStarted(10000))
            return {};
        if (p.state() != QProcess::NotRunning)
            loop.exec();
        CliRun r;
        r.Code = p.state() == QProcess::NotRunning && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.Out = QString::fromUtf8(p.readAllStandardOutput());
        r.Err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }
};

}  // namespace

TEST_F(FirmwareCli, PrintsVersionAndOutcomeAndUpdates)
{
    const QByteArray payload = Payload(273);
    server.Serve(QStringLiteral("/fwversions/version.xml"),
                 VersionList(QStringLiteral("kelpa"), {{"135", "", "/img/new.bin"}, {"140", "125", "/img/no.bin"}}));
    server.Serve(QStringLiteral("/img/new.bin"),
                 PackImage(QStringLiteral(TREMORA_FIRMWARE_PACK), dir.path(), 'A', payload));

    const CliRun check = Run({});
    EXPECT_EQ(check.Code, 0) << check.Err.toStdString();
    EXPECT_EQ(check.Out.toStdString(), "Your instrument has firmware version 1.20\n"
                                       "A newer firmware version exists than is currently installed and will be "
                                       "updated to 1.35\n");
    // What the meter received once it has seen the program close the port (it may still be reading when the
    // program has ended).
    EXPECT_EQ(RecordUntilClosed(Record(), 1), QStringList{QStringLiteral("02 01 00 03")});

    // The meter appends to its recording: what this run sent follows the first run's frame.
    const int before = static_cast<int>(Recorded().size());
    const CliRun update = Run({QStringLiteral("--update")});
    EXPECT_EQ(update.Code, 0) << update.Err.toStdString();
    EXPECT_TRUE(update.Out.endsWith(QLatin1String("Firmware update complete. Please restart instrument.\n")))
        << update.Out.toStdString();
    EXPECT_THAT(update.Err, ContainsText(QLatin1String("Downloaded 100%"))) << update.Err.toStdString();
    EXPECT_THAT(update.Err, ContainsText(QLatin1String("Uploaded 50%\nUploaded 100%"))) << update.Err.toStdString();
    // The identification, then the start, three blocks and the closing block.
    const auto frames = RecordUntilClosed(Record(), before + 6, false);
    ASSERT_TRUE(frames) << "the meter did not see the port closed after the update";
    EXPECT_EQ(WithOneUsbInfo(frames->mid(before)),
              QStringList{QStringLiteral("02 01 00 03")} + TransferFrames('A', payload, {136, 136, 1}));
    // Nothing is left in the temporary folder but the test's own files.
    for (const QString& name : QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries))
        EXPECT_FALSE(name.startsWith(QLatin1String("tremora-firmware"))) << name.toStdString();
}

TEST_F(FirmwareCli, FailuresExitNonZeroAndSendNothing)
{
    const QByteArray image = PackImage(QStringLiteral(TREMORA_FIRMWARE_PACK), dir.path(), 'A', Payload(500));
    server.Serve(QStringLiteral("/fwversions/version.xml"),
                 VersionList(QStringLiteral("kelpa"), {{"135", "", "/img/new.bin"}}));
    server.ServeCut(QStringLiteral("/img/new.bin"), image, 300);

    const CliRun cut = Run({QStringLiteral("--update")});
    EXPECT_EQ(cut.Code, 1);
    EXPECT_THAT(cut.Err, ContainsText(QLatin1String("The firmware download failed"))) << cut.Err.toStdString();
    EXPECT_THAT(cut.Out, ::testing::Not(ContainsText(QLatin1String("complete"))));
    // Everything the meter received up to the closing of the port: the identification only.
    EXPECT_EQ(RecordUntilClosed(Record(), 1), QStringList{QStringLiteral("02 01 00 03")});

    // A list server that answers with an error: named on the error stream, nothing sent.
    server.Serve(QStringLiteral("/fwversions/version.xml"), "broken", 500);
    const CliRun broken = Run({});
    EXPECT_EQ(broken.Code, 1);
    EXPECT_TRUE(broken.Err.contains(QStringLiteral("The firmware version list could not be read: ") +
                                    server.Url(QStringLiteral("/fwversions/version.xml")) +
                                    QStringLiteral(" answered HTTP 500 Internal Server Error.")))
        << broken.Err.toStdString();
    EXPECT_THAT(broken.Out, ::testing::Not(ContainsText(QLatin1String("connected to the internet"))));

    // A list that is not one, or that names only versions no meter reports: the check itself fails.
    for (const QByteArray& list : {QByteArray("<?xml version=\"1.0\"?>\n"),
                                   VersionList(QStringLiteral("kelpa"), {{"1e36", "", "/a"}, {"NaN", "", "/b"}})}) {
        server.Serve(QStringLiteral("/fwversions/version.xml"), list);
        const CliRun invalid = Run({});
        EXPECT_EQ(invalid.Code, 1) << list.toStdString();
        EXPECT_FALSE(invalid.Err.isEmpty()) << list.toStdString();
    }

    // Already the newest: nothing to update.
    server.Serve(QStringLiteral("/fwversions/version.xml"),
                 VersionList(QStringLiteral("kelpa"), {{"120", "", "/img/new.bin"}}));
    const CliRun newest = Run({QStringLiteral("--update")});
    EXPECT_EQ(newest.Code, 1);
    EXPECT_TRUE(newest.Out.endsWith(QLatin1String("The currently installed firmare is the latest version.\n")))
        << newest.Out.toStdString();

    const CliRun usage = Run({QStringLiteral("--bogus")});
    EXPECT_EQ(usage.Code, 2);
}
