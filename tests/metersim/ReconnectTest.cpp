// A meter unplugged and plugged in again behind the same device name (a symlink
// re-pointed to the new pseudo-terminal, as a udev name is): the first download
// after it comes back must work, whatever the line did when it went away.
#include "ScriptedDriverWindows.h"
#include "ScriptedPrompter.h"
#include "SimMeterProcess.h"
#include "core/app/TreeBuilder.h"
#include "core/app/Workspace.h"
#include "core/instrument/transport/CommEventHandler.h"
#include "core/instrument/transport/InstrumentLink.h"
#include "core/instrument/download/MeterDownload.h"
#include "core/instrument/transport/QtSerialPortDevice.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct NoTree : TreeBuilder {
  void BuildTree(const std::shared_ptr<clsFolder> &, bool) override {}
};

struct ReconnectCase {
  const char *Family;
  // How the meter went away: "idle" (between downloads), "away" (a download
  // tried while it was gone), "selecting" (pulled while the list was shown),
  // "hangup" (the line dropped mid-transfer).
  const char *Gone;
};

struct Reconnect : ::testing::TestWithParam<ReconnectCase> {
  ScriptedPrompter prompter;
  FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(14, 5, 6))};
  Workspace ws{InitApplication(QStringLiteral("Tremora")), prompter, clock};
  NoTree tree;
  // One port, link and handler for the whole run, as the main window keeps
  // them.
  QtSerialPortDevice port;
  InstrumentLink link{ws, port};
  CommEventHandler events{ws.Prompt(), port};
  QTemporaryDir dir;
  QString device = dir.filePath(QStringLiteral("meter"));
  std::unique_ptr<SimMeterProcess> sim;

  Reconnect() {
    ws.Tree = &tree;
    link.UsbInfoQuietMs = 300;
    link.TextTimeoutMs = 2000;
    events.Attach();
  }

  void PlugIn(QStringList arguments) {
    sim = std::make_unique<SimMeterProcess>();
    arguments << QStringLiteral("--family")
              << QString::fromLatin1(GetParam().Family);
    ASSERT_TRUE(sim->Start(arguments));
    QFile::remove(device);
    ASSERT_TRUE(QFile::link(sim->Device, device));
    qputenv("TREMORA_PORTS", device.toLocal8Bit());
  }
  void Unplug() {
    sim->Stop();
    qputenv("TREMORA_PORTS", device.toLocal8Bit());
  }
  // One Download command; its messages.
  QStringList
  Download(bool &done,
           std::function<LogSelection(ScriptedSelectionWindow &)> answer = {}) {
    ScriptedDriverWindows windows;
    windows.Selection.Answer = std::move(answer);
    prompter.Log.clear();
    done = DownloadFromMeter(ws, link, windows.Windows);
    QStringList texts;
    for (const auto &shown : prompter.Log)
      texts << shown.Text;
    return texts;
  }
};

} // namespace

TEST_P(Reconnect, FirstDownloadAfterThePlugComesBackWorks) {
  const QString gone = QString::fromLatin1(GetParam().Gone);
  PlugIn(gone == QLatin1String("hangup")
             ? QStringList{QStringLiteral("--fault"), QStringLiteral("hangup")}
             : QStringList{});
  bool done = false;
  if (gone == QLatin1String("hangup")) {
    EXPECT_FALSE(Download(done).isEmpty());
    EXPECT_FALSE(done);
    Unplug();
  } else if (gone == QLatin1String("selecting")) {
    Download(done, [this](ScriptedSelectionWindow &w) {
      Unplug();
      return w.TickAll(false, true);
    });
    EXPECT_TRUE(done);
  } else {
    EXPECT_EQ(Download(done), QStringList{});
    EXPECT_TRUE(done);
    Unplug();
    if (gone == QLatin1String("away")) {
      EXPECT_EQ(Download(done).size(), 1);
      EXPECT_FALSE(done);
    }
  }
  EXPECT_FALSE(port.IsOpen());

  PlugIn({});
  const int before = ws.OpenFolders.Count();
  EXPECT_EQ(Download(done), QStringList{});
  EXPECT_TRUE(done);
  EXPECT_EQ(ws.OpenFolders.Count(), before + 1);
  EXPECT_FALSE(port.IsOpen());
}

INSTANTIATE_TEST_SUITE_P(Meters, Reconnect,
                         ::testing::Values(ReconnectCase{"A", "idle"},
                                           ReconnectCase{"B", "idle"},
                                           ReconnectCase{"A", "away"},
                                           ReconnectCase{"B", "away"},
                                           ReconnectCase{"A", "selecting"},
                                           ReconnectCase{"B", "selecting"},
                                           ReconnectCase{"A", "hangup"},
                                           ReconnectCase{"B", "hangup"}));
