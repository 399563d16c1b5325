// The desktop program killed while it downloads: the logs it had read are offered back at the next start.
// The first run is the real program (offscreen, with folders of its own), started with --download against the
// simulated meter, whose blocks come slowly enough that the program is killed between the second and the third
// log. The next start is the main window as the program makes it, with its start-up offer.
#include "../../metersim/SimMeterProcess.h"
#include "ScriptedPrompter.h"
#include "core/app/Application.h"
#include "core/app/BuildInfo.h"
#include "core/app/PreferencesStore.h"
#include "core/app/Workspace.h"
#include "core/instrument/journal/DownloadJournal.h"
#include "gui/window/frmMain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Four files of fifteen one-minute records each, on four mornings: ten blocks of data each.
QJsonObject FourSlowFiles()
{
    QJsonArray logs;
    for (int day = 5; day <= 8; ++day) {
        QJsonArray records;
        for (int r = 0; r < 15; ++r)
            records.append(QJsonObject{{"aeq", QJsonArray{3.4, 2.9, 4.3}},
                                       {"peak", QJsonArray{12.2, 11.0, 15.1}},
                                       {"crest", QJsonArray{3.6, 3.8, 3.5}},
                                       {"vectorSum", 6.2},
                                       {"dominantAxis", 4.3},
                                       {"dominantAxisDirection", 3}});
        const QString date = QStringLiteral("21-03-%1").arg(day, 2, 10, QLatin1Char('0'));
        logs.append(QJsonObject{
            {"model", 5}, {"serial", 80042}, {"range", 1}, {"mode", 1}, {"timeInterval", 1}, {"interval", 60},
            {"action", 2.5}, {"limit", 5.0}, {"start", date + QStringLiteral(" 09:00:00")}, {"intervals", records},
            {"footer", QJsonObject{{"end", date + QStringLiteral(" 09:15:00")}, {"elapsed", 900}, {"exposure", 3600},
                                   {"aeq", QJsonArray{3.4, 2.9, 4.3}}, {"peak", QJsonArray{12.2, 11.0, 15.1}},
                                   {"crest", QJsonArray{3.6, 3.8, 3.5}}, {"vectorSum", 6.2}, {"dominantAxis", 4.3},
                                   {"dominantAxisDirection", 3},
                                   {"name", QStringLiteral("GRINDER%1").arg(day)}}}});
    }
    return QJsonObject{{"family", "B"},
                       {"usbInfo", QJsonObject{{"firmware", 310}, {"product", 1}, {"model", 590}, {"serial", 80042}}},
                       {"logs", logs}};
}

// The logs written in full to the journals of a folder so far (a line still being written does not count).
int JournalledLogs(const QString& folder)
{
    int logs = 0;
    for (const QFileInfo& info : QDir(folder).entryInfoList({QStringLiteral("*.journal")}, QDir::Files)) {
        QFile f(info.absoluteFilePath());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> lines = f.readAll().split('\n');
        for (int i = 0; i + 1 < lines.size(); ++i)
            if (QJsonDocument::fromJson(lines[i]).object().contains(QStringLiteral("log")))
                ++logs;
    }
    return logs;
}

}  // namespace

TEST(RecoveryAfterCrash, LogsReadBeforeTheProgramWasKilledAreOfferedBack)
{
    QTemporaryDir home;
    const QString config = home.filePath(QStringLiteral("config"));
    const QString state = home.filePath(QStringLiteral("state"));
    const QString journals = QDir(state).filePath(QStringLiteral("tremora/download-journal"));
    // Settings written by this version, so the program takes them as they stand.
    const QString appName = InitApplication(BuildInfo::ProductName()).AppName;
    {
        auto store = OpenSettingsFile(QDir(config).filePath(QStringLiteral("%1/%1.ini").arg(appName)));
        store->setValue(QStringLiteral("Settings/Version"), BuildInfo::VersionText());
        store->setValue(QStringLiteral("Preferences/GroupBy"), QStringLiteral("Date"));
        store->sync();
    }
    QFile description(home.filePath(QStringLiteral("meter.json")));
    ASSERT_TRUE(description.open(QIODevice::WriteOnly));
    description.write(QJsonDocument(FourSlowFiles()).toJson());
    description.close();

    SimMeterProcess sim;
    ASSERT_TRUE(sim.Start({QStringLiteral("--logs"), description.fileName(), QStringLiteral("--block-delay"),
                           QStringLiteral("150")}));
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TREMORA_PORTS"), sim.Device);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("XDG_STATE_HOME"), state);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(TREMORA_PROGRAM), {QStringLiteral("--download")});
    ASSERT_TRUE(program.waitForStarted(10000));

    // Killed once two logs are in its journal (the third takes another second and a half to read).
    QElapsedTimer waited;
    waited.start();
    while (JournalledLogs(journals) < 2 && waited.elapsed() < 60000 && program.state() == QProcess::Running)
        QThread::msleep(10);
    ASSERT_EQ(program.state(), QProcess::Running) << "the program ended before it was killed";
    // The running program holds its journal: nobody else offers it meanwhile.
    const bool heldWhileRunning = DownloadJournal(journals).FindPending().empty();
    program.kill();
    ASSERT_TRUE(program.waitForFinished(10000));
    sim.Stop();
    ASSERT_EQ(JournalledLogs(journals), 2);
    EXPECT_TRUE(heldWhileRunning);

    // The next start, with the same state and settings folders.
    const QByteArray before = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", state.toLocal8Bit());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config);
    ScriptedPrompter prompter;
    prompter.Answers.push_back(Prompter::Answer::Yes);
    SystemClock clock;
    Workspace ws{InitApplication(BuildInfo::ProductName()), prompter, clock};
    ws.CombineLogs = true;
    ws.Prefs.GroupBy = QStringLiteral("Date");
    {
        frmMain window(ws);
        window.OfferDownloadRecovery();
        ASSERT_EQ(prompter.Log.size(), 1u);
        EXPECT_EQ(prompter.Log[0].Kind, QStringLiteral("ask"));
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^2 logs downloaded on \\d\\d/\\d\\d/\\d\\d at \\d\\d:\\d\\d were "
                                                      "not saved\\. Recover them\\?$"))
                        .match(prompter.Log[0].Text)
                        .hasMatch())
            << prompter.Log[0].Text.toStdString();
        ASSERT_EQ(ws.OpenFolders.Count(), 1);
        QStringList names;
        for (const auto& g : ws.OpenFolders.Item(1)->Groups)
            for (const auto& m : g->Measurements)
                names << m->UserRecord;
        names.sort();
        EXPECT_EQ(names, (QStringList{QStringLiteral("GRINDER5"), QStringLiteral("GRINDER6")}));
        EXPECT_FALSE(ws.OpenFolders.Item(1)->File->DataSaved);
        // Closed without saving, by the user's choice: the journal goes with it.
        prompter.Answers.push_back(Prompter::Answer::No);
        EXPECT_TRUE(window.FileCommand(frmMain::FileAction::CloseAll));
    }
    EXPECT_TRUE(QDir(journals).entryList({QStringLiteral("*.journal")}, QDir::Files).isEmpty());
    qputenv("XDG_STATE_HOME", before);
}
