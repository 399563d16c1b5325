// tremora-cli installed into a prefix: its firmware update finds the flasher library where the install puts it
// (<prefix>/lib/tremora/flasher), with no library path set and no copy beside the program, and fails with the
// flasher's message when the library is not there. Against the simulated meter and a real HTTP server on
// 127.0.0.1 in this process.
#include "FirmwareTestSupport.h"
#include "TestHttpServer.h"
#include "metersim/SimMeterProcess.h"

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

// Runs the installed tremora-cli while this process's event loop serves the HTTP requests.
CliRun RunInstalled(const QString& program, const QStringList& args, const QString& server, const QString& home)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("LD_LIBRARY_PATH"));
    env.insert(QStringLiteral("TREMORA_FIRMWARE_SERVER"), server);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home);
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("TEMP"), home);
    p.setProcessEnvironment(env);
    QEventLoop loop;
    QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(90000, &loop, &QEventLoop::quit);
    p.start(program, args);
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

}  // namespace

TEST(InstalledPrograms, FirmwareUpdateLoadsTheInstalledFlasherLibrary)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString prefix = dir.filePath(QStringLiteral("opt/tremora"));
    QProcess install;
    install.start(QStringLiteral("cmake"), {QStringLiteral("--install"), QStringLiteral(TREMORA_BINARY_DIR),
                                            QStringLiteral("--prefix"), prefix, QStringLiteral("--component"),
                                            QStringLiteral("tremora")});
    ASSERT_TRUE(install.waitForFinished(120000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
    const QString program = prefix + QStringLiteral("/bin/tremora-cli");
    const QString flasher = prefix + QStringLiteral("/lib/tremora/flasher/libdorvale.so");
    ASSERT_TRUE(QFile::exists(flasher));
    ASSERT_FALSE(QFile::exists(prefix + QStringLiteral("/bin/libdorvale.so")));

    TestHttpServer server;
    ASSERT_TRUE(server.Listen());
    SimMeterProcess sim;
    ASSERT_TRUE(sim.Start({QStringLiteral("--family"), QStringLiteral("A"), QStringLiteral("--firmware-version"),
                           QStringLiteral("120")}));
    server.Serve(QStringLiteral("/fwversions/version.xml"),
                 VersionList(QStringLiteral("kelpa"), {{"135", "", "/img/new.bin"}}));
    server.Serve(QStringLiteral("/img/new.bin"),
                 PackImage(QStringLiteral(TREMORA_FIRMWARE_PACK), dir.path(), 'A', Payload(273)));
    const QStringList args{QStringLiteral("firmware"), QStringLiteral("--device"), sim.Device,
                           QStringLiteral("--update")};

    const CliRun update = RunInstalled(program, args, server.Address(), dir.path());
    EXPECT_EQ(update.Code, 0) << update.Err.toStdString();
    EXPECT_TRUE(update.Out.endsWith(QLatin1String("Firmware update complete. Please restart instrument.\n")))
        << update.Out.toStdString();

    // Without the installed library nothing else stands in for it: the update stops with the flasher's message.
    ASSERT_TRUE(QFile::rename(flasher, flasher + QStringLiteral(".away")));
    const CliRun missing = RunInstalled(program, args, server.Address(), dir.path());
    EXPECT_EQ(missing.Code, 1);
    EXPECT_THAT(missing.Err, ContainsText(QLatin1String("The flasher library libdorvale.so could not be loaded")))
        << missing.Err.toStdString();
}
