// Help, Update Instrument through the real windows, against the simulated meter on a pseudo-terminal and a real
// HTTP server on 127.0.0.1. The firmware window is modal, so the tests act from timers once it shows.
#include "../../metersim/SimMeterProcess.h"
#include "FirmwareTestSupport.h"
#include "ScriptedPrompter.h"
#include "TestHttpServer.h"
#include "core/app/Application.h"
#include "core/app/Workspace.h"
#include "core/instrument/firmware/FirmwareUpdate.h"
#include "core/instrument/transport/InstrumentLink.h"
#include "gui/instrument/frmUpdateFirmware.h"
#include "gui/window/frmMain.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using namespace firmware_test;


namespace {

// Runs action on each turn of the event loop at which the firmware window is visible, until it returns true.
void WhileShown(QWidget& owner, std::function<bool(frmUpdateFirmware&)> action)
{
    auto* timer = new QTimer(&owner);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [&owner, timer, action] {
        auto* window = owner.findChild<frmUpdateFirmware*>(QStringLiteral("frmUpdateFirmware"));
        if (!window || !window->isVisible() || !action(*window))
            return;
        timer->stop();
        timer->deleteLater();
    });
    timer->start();
}

template <typename T>
T* Child(QWidget& w, const char* name)
{
    T* child = w.findChild<T*>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

QString Text(QWidget& w, const char* name) { return Child<QLabel>(w, name)->text(); }

// Clicks the button once the current timer's turn is over: the update runs inside the click, and a timer does not
// fire again while its own turn is still running. `returned`, when given, is set once the click (and with it the
// whole update) has returned.
void ClickLater(QPushButton* button, bool* returned = nullptr)
{
    QTimer::singleShot(0, button, [button, returned] {
        QTest::mouseClick(button, Qt::LeftButton);
        if (returned)
            *returned = true;
    });
}

struct FirmwareWindow : ::testing::Test {
    QTemporaryDir config;
    ScriptedPrompter prompter;
    SystemClock clock;
    Workspace ws{InitApplication(QStringLiteral("Tremora")), prompter, clock};
    SimMeterProcess sim;
    TestHttpServer server;
    std::unique_ptr<frmMain> window;

    FirmwareWindow()
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
        EXPECT_TRUE(server.Listen());
        qputenv("TREMORA_FIRMWARE_SERVER", server.Address().toLatin1());
        window = std::make_unique<frmMain>(ws);
        window->UpdateMenus();
        window->show();
        window->Comm().TextTimeoutMs = 2000;
    }
    ~FirmwareWindow() override
    {
        window.reset();
        sim.Stop();
        qunsetenv("TREMORA_FIRMWARE_SERVER");
    }

    QString Record() const { return config.filePath(QStringLiteral("frames.txt")); }
    // The frames the meter received, with the identification's USB_INFO once (a busy machine may have asked twice).
    QStringList Recorded() const
    {
        QFile f(Record());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        lines.removeAll(SimClosedMark);
        return WithOneUsbInfo(lines);
    }

    // A family-B meter at firmware 120 with a newer image of payload on the server.
    void Prepare(const QByteArray& payload, const QStringList& simExtra = {})
    {
        ASSERT_TRUE(sim.Start(QStringList{QStringLiteral("--family"), QStringLiteral("B"), QStringLiteral("--record"),
                                          Record(), QStringLiteral("--record-closes"), QStringLiteral("--firmware-version"), QStringLiteral("120")} +
                              simExtra));
        const QByteArray image = PackImage(QStringLiteral(TREMORA_FIRMWARE_PACK), config.path(), 'B', payload);
        ASSERT_FALSE(image.isEmpty());
        // The demo meter's product is 1: its kind name is "kelpa".
        server.Serve(QStringLiteral("/fwversions/version.xml"),
                     VersionList(QStringLiteral("kelpa"), {{"135", "", "/img/new.bin"}}));
        server.Serve(QStringLiteral("/img/new.bin"), image);
    }

    void TriggerHelpCommand()
    {
        QAction* item = window->findChild<QAction*>(QStringLiteral("mnuHelpUpdateFirmware"));
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(window->findChild<QMenu*>(QStringLiteral("mnuHelp"))->actions().contains(item));
        EXPECT_EQ(item->text(), QStringLiteral("&Update Instrument..."));
        item->trigger();
    }
};

}  // namespace

TEST_F(FirmwareWindow, OfferUpdateAndWatchBothBars)
{
    const QByteArray payload = Payload(273);
    Prepare(payload);

    struct Seen {
        bool Shown = false;
        QString Title, Main, Step1, Step1Text, Step2, Step2Text, Outcome, DownloadText, Done, MainAfter, OutcomeAfter;
        QColor MainBandAfter;
        QColor MainBand, OutcomeBand;
        bool MainBold = false, UpdateEnabledBefore = false, UpdateEnabledAfter = true, Modal = false;
        int MainPoints = 0, DownloadBar = -1, UploadBar = -1;
        std::vector<int> UploadSeen;
    } seen;
    int phase = 0;
    bool clicked = false;  // the click, and with it the whole update, has returned
    WhileShown(*window, [&](frmUpdateFirmware& w) {
        if (phase == 0) {
            if (!w.CheckDone())
                return false;
            seen.Shown = true;
            seen.Title = w.windowTitle();
            seen.Modal = w.isModal();
            auto* main = Child<QLabel>(w, "lblMainMessage");
            seen.Main = main->text();
            seen.MainBold = main->font().bold();
            seen.MainPoints = main->font().pointSize();
            seen.MainBand = main->palette().color(QPalette::Window);
            seen.Step1 = Text(w, "lblStep1Title");
            seen.Step1Text = Text(w, "lblStep1Content");
            seen.Step2 = Text(w, "lblStep2Title");
            seen.Step2Text = Text(w, "lblStep2Content");
            auto* outcome = Child<QLabel>(w, "lblUpdateNotification");
            seen.Outcome = outcome->text();
            seen.OutcomeBand = outcome->palette().color(QPalette::Window);
            auto* update = Child<QPushButton>(w, "cmdGetFirmware");
            seen.UpdateEnabledBefore = update->isEnabled();
            w.Updater().FlasherPath = QStringLiteral(TREMORA_DORVALE);
            auto* upload = Child<QProgressBar>(w, "uploadProgressBar");
            QObject::connect(upload, &QProgressBar::valueChanged, upload,
                             [&seen](int v) { seen.UploadSeen.push_back(v); });
            phase = 1;
            ClickLater(update, &clicked);
            return false;
        }
        // The timer keeps firing while the update runs inside the click: wait until the click has returned. (A
        // short update may end between two of the timer's turns, so waiting to see the window busy first could
        // wait for ever.)
        if (!clicked || w.Busy())
            return false;
        seen.Done = Text(w, "lblFirmwareUpdate");
        seen.MainAfter = Text(w, "lblMainMessage");
        seen.MainBandAfter = Child<QLabel>(w, "lblMainMessage")->palette().color(QPalette::Window);
        seen.OutcomeAfter = Text(w, "lblUpdateNotification");
        seen.DownloadBar = Child<QProgressBar>(w, "downloadProgressBar")->value();
        seen.DownloadText = Text(w, "lblDownloadProgress");
        seen.UploadBar = Child<QProgressBar>(w, "uploadProgressBar")->value();
        seen.UpdateEnabledAfter = Child<QPushButton>(w, "cmdGetFirmware")->isEnabled();
        QTest::mouseClick(Child<QPushButton>(w, "cmdExit"), Qt::LeftButton);
        return true;
    });
    TriggerHelpCommand();

    ASSERT_TRUE(seen.Shown);
    EXPECT_EQ(seen.Title, QStringLiteral("Update Instrument"));
    EXPECT_TRUE(seen.Modal);
    EXPECT_EQ(seen.Main, QStringLiteral("Your instrument has firmware version 1.20"));
    EXPECT_TRUE(seen.MainBold);
    EXPECT_EQ(seen.MainPoints, 12);
    EXPECT_EQ(seen.MainBand, QColor(255, 128, 0));
    EXPECT_EQ(seen.OutcomeBand, QColor(150, 255, 150));
    EXPECT_EQ(seen.Step1, QStringLiteral("STEP 1 "));
    EXPECT_EQ(seen.Step1Text,
              QStringLiteral("Ensure instrument battery is fully charged (re-programming may take up to 20 minutes)"));
    EXPECT_EQ(seen.Step2, QStringLiteral("STEP2"));
    EXPECT_EQ(seen.Step2Text, QStringLiteral("Click on 'Update' to begin. If Update is not available please see the "
                                             "green message box."));
    EXPECT_EQ(seen.Outcome, QStringLiteral("A newer firmware version exists than is currently installed and will be "
                                           "updated to 1.35"));
    EXPECT_TRUE(seen.UpdateEnabledBefore);
    EXPECT_EQ(seen.Done, QStringLiteral("Firmware update complete. Please restart instrument."));
    // After the update the window names the version the meter now has, no longer the one it had, and offers none.
    EXPECT_EQ(seen.MainAfter, QStringLiteral("Your instrument has firmware version 1.35"));
    EXPECT_EQ(seen.MainBandAfter, QColor(150, 255, 150));
    EXPECT_EQ(seen.OutcomeAfter,
              QStringLiteral("Firmware version 1.35 has been installed. Restart the instrument to use it."));
    EXPECT_EQ(seen.DownloadBar, 100);
    EXPECT_EQ(seen.DownloadText, QStringLiteral("Downloaded 100%"));
    EXPECT_EQ(seen.UploadBar, 100);
    EXPECT_EQ(seen.UploadSeen, (std::vector<int>{50, 100}));
    EXPECT_FALSE(seen.UpdateEnabledAfter);

    EXPECT_TRUE(prompter.Log.empty()) << prompter.Texts().join('|').toStdString();
    EXPECT_EQ(Recorded(), QStringList{QStringLiteral("02 01 00 03")} + TransferFrames('B', payload, {136, 136, 1}));
    // The window closed the port behind it and the main window is usable again.
    EXPECT_FALSE(window->Comm().Comm.IsOpen());
    EXPECT_FALSE(window->InstrumentBusy());
    EXPECT_TRUE(window->findChild<QAction*>(QStringLiteral("mnuHelpUpdateFirmware"))->isEnabled());
}

// Exit while a block is on its way: that block is the last the meter receives, and the port is closed.
TEST_F(FirmwareWindow, ExitDuringTheTransferStopsIt)
{
    const QByteArray payload = Payload(136 * 20);
    // Each block is acknowledged after 100 ms, so the transfer takes two seconds.
    Prepare(payload, {QStringLiteral("--block-delay"), QStringLiteral("100")});
    bool clicked = false;
    int shownAtExit = -1;
    WhileShown(*window, [&](frmUpdateFirmware& w) {
        if (!w.CheckDone())
            return false;
        if (!clicked) {
            clicked = true;
            w.Updater().FlasherPath = QStringLiteral(TREMORA_DORVALE);
            ClickLater(Child<QPushButton>(w, "cmdGetFirmware"));
            return false;
        }
        // Three blocks on their way: Exit.
        shownAtExit = Child<QProgressBar>(w, "uploadProgressBar")->value();
        if (shownAtExit < 15)
            return false;
        QTest::mouseClick(Child<QPushButton>(w, "cmdExit"), Qt::LeftButton);
        return true;
    });
    TriggerHelpCommand();

    EXPECT_TRUE(ws.AbortRequested);
    EXPECT_TRUE(prompter.Log.empty()) << prompter.Texts().join('|').toStdString();
    EXPECT_EQ(window->findChild<frmUpdateFirmware*>(), nullptr);
    EXPECT_FALSE(window->Comm().Comm.IsOpen());
    // The bar shows a block's share as that block is sent: the block shown at Exit is the last one sent. The
    // meter is sent the payload the flasher made of the image, in 20 blocks of 136 bytes: 5 % each.
    const std::vector<FirmwareBlock> blocks = FirmwareBlocks(136 * 20);
    const auto shown = std::find_if(blocks.begin(), blocks.end(), [&](const FirmwareBlock& b) { return b.Percent == shownAtExit; });
    ASSERT_NE(shown, blocks.end()) << shownAtExit;
    const int sent = static_cast<int>(shown - blocks.begin()) + 1;
    ASSERT_LT(sent, static_cast<int>(blocks.size()));
    const auto frames = RecordUntilClosed(Record(), 2 + sent);
    ASSERT_TRUE(frames) << "the meter did not see the port closed";
    // USB_INFO, FIRMWARE_START and the blocks up to the one on its way at Exit, nothing after.
    EXPECT_EQ(*frames, (QStringList{QStringLiteral("02 01 00 03")} +
                        TransferFrames('B', payload, std::vector<int>(20, 136)).mid(0, 1 + sent)));
}

TEST_F(FirmwareWindow, NoMeterGivesTheDownloadCommandsMessage)
{
    qputenv("TREMORA_PORTS", "/dev/nonexistent-tremora-port");
    TriggerHelpCommand();
    qunsetenv("TREMORA_PORTS");
    ASSERT_EQ(prompter.Log.size(), 1u);
    EXPECT_EQ(prompter.Log[0].Text, ws.App.AppTitle + QStringLiteral(" failed to connect to your instrument.  Please "
                                                                     "ensure your download cable is connected and "
                                                                     "try again."));
    EXPECT_EQ(window->findChild<frmUpdateFirmware*>(), nullptr);
}

// A list server that answers with an error is named in the outcome box, coloured as an error; a missing image
// leaves the status line without "Uploading" and the download bar at 0.
TEST_F(FirmwareWindow, ServerErrorsAreShownAsErrorsAndTheBarGoesBack)
{
    Prepare(Payload(273));
    server.Serve(QStringLiteral("/fwversions/version.xml"), "broken", 500);
    QString outcome;
    QColor band;
    bool offered = true;
    WhileShown(*window, [&](frmUpdateFirmware& w) {
        if (!w.CheckDone())
            return false;
        auto* box = Child<QLabel>(w, "lblUpdateNotification");
        outcome = box->text();
        band = box->palette().color(QPalette::Window);
        offered = Child<QPushButton>(w, "cmdGetFirmware")->isEnabled();
        QTest::mouseClick(Child<QPushButton>(w, "cmdExit"), Qt::LeftButton);
        return true;
    });
    TriggerHelpCommand();
    EXPECT_EQ(outcome, "The firmware version list could not be read: " +
                           server.Url(QStringLiteral("/fwversions/version.xml")) +
                           " answered HTTP 500 Internal Server Error.");
    EXPECT_EQ(band, QColor(255, 150, 150));
    EXPECT_FALSE(offered);
    sim.Stop();

    Prepare(Payload(273));
    server.Serve(QStringLiteral("/img/new.bin"), "not here", 404);
    prompter.Log.clear();
    QStringList status;
    QString downloadText;
    int downloadBar = -1;
    int phase = 0;
    bool clicked = false;  // the click, and with it the whole update, has returned
    WhileShown(*window, [&](frmUpdateFirmware& w) {
        if (phase == 0) {
            if (!w.CheckDone())
                return false;
            phase = 1;
            QPushButton* update = Child<QPushButton>(w, "cmdGetFirmware");
            QTimer::singleShot(0, update, [update, &clicked] {
                QTest::mouseClick(update, Qt::LeftButton);
                clicked = true;
            });
            return false;
        }
        // A failed download may end before this timer fires again; what the status line said on the way is
        // watched wherever the timer gets a turn.
        status << Text(w, "lblFirmwareUpdate");
        if (!clicked || w.Busy())
            return false;
        status << Text(w, "lblFirmwareUpdate");
        downloadBar = Child<QProgressBar>(w, "downloadProgressBar")->value();
        downloadText = Text(w, "lblDownloadProgress");
        QTest::mouseClick(Child<QPushButton>(w, "cmdExit"), Qt::LeftButton);
        return true;
    });
    TriggerHelpCommand();
    for (const QString& s : status)
        EXPECT_THAT(s, ::testing::Not(ContainsText(QLatin1String("Uploading")))) << s.toStdString();
    EXPECT_EQ(downloadBar, 0);
    EXPECT_EQ(downloadText, QStringLiteral("Downloaded 0%"));
    ASSERT_EQ(prompter.Log.size(), 1u);
    EXPECT_TRUE(prompter.Log[0].Text.startsWith("The firmware download failed (" +
                                                server.Url(QStringLiteral("/img/new.bin")) + " answered HTTP 404"))
        << prompter.Log[0].Text.toStdString();
    EXPECT_EQ(Recorded(), QStringList{QStringLiteral("02 01 00 03")});
}
