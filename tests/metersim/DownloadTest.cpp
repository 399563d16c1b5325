#include "ScriptedDriverWindows.h"
#include "ScriptedPrompter.h"
#include "SimMeterProcess.h"
#include "app/TreeBuilder.h"
#include "app/Workspace.h"
#include "instrument/CommEventHandler.h"
#include "instrument/InstrumentLink.h"
#include "instrument/QtSerialPortDevice.h"
#include "instrument/clsKelpa.h"
#include "instrument/clsTrevan.h"
#include "model/clsA8MeasurementData.h"
#include "model/clsMeasurementData.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <gtest/gtest.h>

namespace {

struct RecordingTree : TreeBuilder {
    std::vector<std::pair<std::shared_ptr<clsFolder>, bool>> Calls;
    void BuildTree(const std::shared_ptr<clsFolder>& f, bool rebuild) override { Calls.emplace_back(f, rebuild); }
};

struct Download : ::testing::Test {
    ScriptedPrompter prompter;
    FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(14, 5, 6))};
    Workspace ws{InitApplication(QStringLiteral("Tremora")), prompter, clock};
    QtSerialPortDevice port;
    InstrumentLink link{ws, port};
    ScriptedDriverWindows windows;
    RecordingTree tree;
    SimMeterProcess sim;
    QTemporaryDir dir;

    Download()
    {
        ws.Tree = &tree;
        ws.App.AppTitle = QStringLiteral("Tremora Pro");
        link.UsbInfoQuietMs = 300;
        link.TextTimeoutMs = 2000;
    }

    QString Record() const { return dir.filePath(QStringLiteral("frames.txt")); }
    QStringList Recorded() const
    {
        QFile f(Record());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QString WriteDescription(const QJsonObject& description)
    {
        const QString path = dir.filePath(QStringLiteral("meter.json"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(QJsonDocument(description).toJson());
        return path;
    }
    void Identify()
    {
        QString message;
        ASSERT_TRUE(link.IdentifyInstrument(message)) << message.toStdString();
    }
    QStringList Messages() const
    {
        QStringList texts;
        for (const auto& shown : prompter.Log)
            if (shown.Kind == QLatin1String("message"))
                texts << shown.Text;
        return texts;
    }
};

std::shared_ptr<clsMeasurementData> KelpaAt(const clsFolder& folder, const QString& tool)
{
    for (const auto& g : folder.Groups)
        for (const auto& m : g->Measurements)
            if (m->Tool == tool)
                return std::dynamic_pointer_cast<clsMeasurementData>(m);
    return nullptr;
}

std::shared_ptr<clsA8MeasurementData> TrevanNamed(const clsFolder& folder, const QString& name)
{
    for (const auto& g : folder.Groups)
        for (const auto& m : g->Measurements)
            if (m->UserRecord == name)
                return std::dynamic_pointer_cast<clsA8MeasurementData>(m);
    return nullptr;
}

}  // namespace

TEST_F(Download, FamilyAFullDownload)
{
    ASSERT_TRUE(sim.Start({QStringLiteral("--family"), QStringLiteral("A"), QStringLiteral("--record"), Record()}));
    Identify();
    ws.CombineLogs = true;
    clsKelpa driver(link, windows.Windows);
    EXPECT_EQ(windows.Progress.Labels.value(0), QStringLiteral("Initialising..."));
    ASSERT_TRUE(driver.DownloadData()) << Messages().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(prompter.Log.empty());

    // The selection window as the driver prepared it.
    auto& sel = windows.Selection;
    EXPECT_EQ(sel.Label, QStringLiteral("Dovreth-HAV KT610-520H"));
    EXPECT_EQ(sel.HiddenItems, (std::vector<int>{1, 2, 4}));  // the last log is a single-axis one
    EXPECT_EQ(sel.Columns.size(), 9);
    EXPECT_EQ(sel.Marked, QStringLiteral("Date"));
    EXPECT_EQ(sel.SortColumn, QStringLiteral("TimeOrder"));
    EXPECT_EQ(sel.Caption, QStringLiteral("Select the Measurement(s) you wish to download and click OK"));
    ASSERT_EQ(sel.Rows.size(), 5u);
    EXPECT_EQ(sel.Rows[0].Key, QStringLiteral("k1"));
    EXPECT_EQ(sel.Rows[0].Text, QStringLiteral("05/03/21"));
    EXPECT_EQ(sel.Rows[0].SubItems[1], QStringLiteral("09:15:30"));
    EXPECT_EQ(sel.Rows[0].SubItems[2], QStringLiteral("DRILL"));
    EXPECT_EQ(sel.Rows[0].SubItems[3], QStringLiteral("HARM"));
    EXPECT_EQ(sel.Rows[0].SubItems[8], QStringLiteral("20210305091530"));
    EXPECT_EQ(sel.Rows[2].SubItems[3], QStringLiteral("Single"));
    EXPECT_TRUE(sel.Unloaded);
    EXPECT_TRUE(windows.Progress.Unloaded);
    EXPECT_TRUE(windows.Progress.Labels.contains(QStringLiteral("Capturing Logs...")));
    EXPECT_EQ(windows.StatusTexts, QStringList{QStringLiteral(" ")});
    EXPECT_FALSE(port.IsOpen());

    // The folder.
    ASSERT_EQ(ws.OpenFolders.Count(), 1);
    const auto folder = ws.OpenFolders.Item(1);
    EXPECT_EQ(folder->Name, QStringLiteral("Kelpa 13/12/26 14:05:06"));
    EXPECT_FALSE(folder->IsTrevan);
    EXPECT_FALSE(folder->File->DataSaved);
    EXPECT_EQ(folder->File->FileId, QStringLiteral("2"));
    EXPECT_EQ(folder->iTreeID, 1);
    EXPECT_EQ(folder->GroupBy, QStringLiteral("Date"));
    EXPECT_EQ(ws.CurrentFolder, folder);
    ASSERT_EQ(tree.Calls.size(), 1u);
    EXPECT_EQ(tree.Calls[0].first, folder);
    EXPECT_FALSE(tree.Calls[0].second);
    // 05/03/21: hand-arm logs in metric and in g; 06/03/21: three single-axis logs, all metric.
    QStringList groups;
    for (const auto& g : folder->Groups)
        groups << QStringLiteral("%1/%2/%3/%4").arg(g->Name).arg(g->iMeasurementType).arg(g->Units).arg(g->Measurements.Count());
    EXPECT_EQ(groups.size(), 3) << groups.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(groups.contains(QStringLiteral("06/03/21/3/0/3"))) << groups.join(QLatin1Char(' ')).toStdString();

    const auto drill = KelpaAt(*folder, QStringLiteral("DRILL"));
    ASSERT_TRUE(drill);
    EXPECT_EQ(drill->Instrument, QStringLiteral("Kelpa KT610-520H"));
    EXPECT_EQ(drill->iMeasurementType, 1);
    EXPECT_EQ(drill->SerialNumber, QStringLiteral("40123"));
    EXPECT_EQ(drill->VersionNumber, QStringLiteral("2.15"));
    EXPECT_EQ(drill->CalibrationDue, QStringLiteral("01/04/2022"));
    EXPECT_EQ(drill->MeasurePeriod.FormTime(true), QStringLiteral("01:02:05"));
    EXPECT_EQ(drill->EndTime.FormTime(true), QStringLiteral("10:17:35"));
    EXPECT_EQ(drill->AEQAverage[0], 2.5);
    EXPECT_EQ(drill->Amax[1], 2.25);
    EXPECT_EQ(drill->Pmax[2], 7.25);
    EXPECT_EQ(drill->CrestFactor, 4.8);
    EXPECT_EQ(drill->OverY, QStringLiteral("Y"));
    EXPECT_EQ(drill->Filter[0], 4);
    EXPECT_EQ(drill->Range, 3);
    EXPECT_EQ(drill->Metric, 2);

    const auto motor = KelpaAt(*folder, QStringLiteral("MOTOR1"));
    ASSERT_TRUE(motor);
    EXPECT_EQ(motor->Mode, QStringLiteral("Machine"));
    EXPECT_EQ(motor->Instrument, QStringLiteral("Kelpa KT520S"));
    EXPECT_EQ(motor->Accelerometer, 4);
    EXPECT_EQ(motor->Metric, 1);
    const auto pump = KelpaAt(*folder, QStringLiteral("PUMP"));
    ASSERT_TRUE(pump);
    EXPECT_EQ(pump->Mode, QStringLiteral("Pump"));
    EXPECT_EQ(pump->Instrument, QStringLiteral("Mirrel MR740S"));
    const auto bearing = KelpaAt(*folder, QStringLiteral("Tool"));
    ASSERT_TRUE(bearing);
    EXPECT_EQ(bearing->Mode, QStringLiteral("Bearing"));
    EXPECT_EQ(bearing->UserRecord, QStringLiteral("Record"));

    // The exact bytes the meter received.
    const QStringList frames = Recorded();
    ASSERT_EQ(frames.size(), 2 + 5 * 2);
    EXPECT_EQ(frames[0], QStringLiteral("02 01 00 03"));
    EXPECT_EQ(frames[1], QStringLiteral("02 02 00 03"));
    EXPECT_EQ(frames[2], QStringLiteral("02 03 04 00 00 00 00 03"));
    EXPECT_EQ(frames[3], QStringLiteral("02 04 08 00 00 00 00 34 00 00 00 03"));
    EXPECT_EQ(frames[11], QStringLiteral("02 04 08 04 00 00 00 34 00 00 00 03"));
}

TEST_F(Download, FamilyABlocksAndSelectionOrder)
{
    QJsonObject log1{{"model", 1}, {"start", "21-03-05 10:00:00"}, {"name", "LATE"}, {"bodyLength", 600}};
    QJsonObject log2{{"model", 1}, {"start", "21-03-05 08:00:00"}, {"name", "EARLY"}, {"bodyLength", 0}};
    const QString path = WriteDescription(QJsonObject{{"family", "A"},
                                                      {"usbInfo", QJsonObject{{"model", 1}}},
                                                      {"logs", QJsonArray{log1, log2}}});
    ASSERT_TRUE(sim.Start({QStringLiteral("--logs"), path, QStringLiteral("--record"), Record()}));
    Identify();
    ws.Prefs.GroupBy = QStringLiteral("Record");
    ws.CombineLogs = false;
    // Only the second row of the sorted list is ticked... then both, in list order.
    windows.Selection.Answer = [](ScriptedSelectionWindow& w) { return w.TickAll(false, true); };
    clsKelpa driver(link, windows.Windows);
    ASSERT_TRUE(driver.DownloadData());
    const QStringList frames = Recorded();
    // Log 1: three blocks at offsets 52, 307 and 562; log 2: none.
    EXPECT_EQ(frames.filter(QStringLiteral("02 04 08")),
              (QStringList{QStringLiteral("02 04 08 00 00 00 00 34 00 00 00 03"),
                           QStringLiteral("02 04 08 00 00 00 00 33 01 00 00 03"),
                           QStringLiteral("02 04 08 00 00 00 00 32 02 00 00 03")}));
    EXPECT_EQ(windows.Selection.Marked, QStringLiteral("Record"));
    EXPECT_EQ(windows.Selection.Label, QStringLiteral("HAV KT520H"));
    EXPECT_TRUE(ws.CombineLogs);  // taken from the window
    const auto folder = ws.OpenFolders.Item(1);
    ASSERT_EQ(folder->Groups.Count(), 1);
    EXPECT_EQ(folder->Groups.Item(1)->Name, QStringLiteral("Record"));
    ASSERT_EQ(folder->Groups.Item(1)->Measurements.Count(), 2);
    // Numbered in list order (the earlier log first), then sorted by start. The earlier log's body is empty, so
    // it reads as zeros: no name, no end time.
    const auto& early = folder->Groups.Item(1)->Measurements.Item(1);
    const auto& late = folder->Groups.Item(1)->Measurements.Item(2);
    EXPECT_EQ(early->StartTime.Hour, 8);
    EXPECT_EQ(early->Number, 1);
    EXPECT_EQ(early->UserRecord, QStringLiteral("Record"));
    EXPECT_EQ(early->EndTime.FormTime(true), QStringLiteral("00:00:00"));
    EXPECT_EQ(late->UserRecord, QStringLiteral("LATE"));
    EXPECT_EQ(late->Number, 2);
}

TEST_F(Download, FamilyBFullDownload)
{
    ASSERT_TRUE(sim.Start({QStringLiteral("--family"), QStringLiteral("B"), QStringLiteral("--record"), Record()}));
    Identify();
    ws.CombineLogs = true;
    // Merging is asked for, but the current folder is a first-family folder with groups: a new folder is made.
    auto kelpaFolder = std::make_shared<clsFolder>();
    kelpaFolder->Groups.Add(std::make_shared<clsGroup>());
    ws.OpenFolders.Add(kelpaFolder);
    ws.CurrentFolder = kelpaFolder;
    ws.MergeFolders = true;

    clsTrevan driver(link, windows.Windows);
    ASSERT_TRUE(driver.DownloadData()) << Messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(windows.Selection.Label, QStringLiteral("Trevan(8)"));
    EXPECT_EQ(windows.Selection.HiddenItems, (std::vector<int>{3, 4}));
    ASSERT_EQ(windows.Selection.Rows.size(), 4u);
    EXPECT_EQ(windows.Selection.Rows[2].Tag, 3);
    EXPECT_EQ(windows.Selection.Rows[2].SubItems[2], QStringLiteral("BREAKER"));
    EXPECT_EQ(windows.Selection.Rows[2].SubItems[3], QStringLiteral("HARM"));
    EXPECT_EQ(windows.Selection.Rows[1].SubItems[3], QStringLiteral("WBV"));
    EXPECT_EQ(windows.Progress.BarTotals, (std::vector<std::int32_t>{220 + 15 * 144, 220, 220, 220 + 90 * 144}));
    EXPECT_EQ(windows.Progress.BarValues.front(), 255);
    EXPECT_FALSE(port.IsOpen());

    ASSERT_EQ(ws.OpenFolders.Count(), 2);
    const auto folder = ws.OpenFolders.Item(2);
    EXPECT_EQ(folder->Name, QStringLiteral("Zephra\u00B2 13/12/26 14:05:06"));
    EXPECT_TRUE(folder->IsTrevan);
    EXPECT_TRUE(folder->File->IsTrevan);
    EXPECT_EQ(ws.CurrentFolder, folder);

    const auto grinder = TrevanNamed(*folder, QStringLiteral("GRINDER"));
    ASSERT_TRUE(grinder);
    EXPECT_EQ(grinder->Instrument, QStringLiteral("KT590 Trevan(8)"));
    EXPECT_EQ(grinder->Record, QStringLiteral("0001"));
    EXPECT_EQ(grinder->iMeasurementType, 1);
    EXPECT_EQ(grinder->HistoryLength, 15 * 144);
    ASSERT_EQ(grinder->TimeHistory.Count(), 15);  // fifteen one-minute records
    EXPECT_EQ(grinder->TimeHistory.Item(2)->AEq[2], 4.66);
    EXPECT_EQ(grinder->TimeHistory.Item(1)->Overload(1), QStringLiteral("1"));
    EXPECT_EQ(grinder->TimeHistory.Item(1)->Underrange(2), QStringLiteral("1"));
    // The results are the records' rms: 3.483, 2.900, 4.251 m/s², a vector sum of 6.214 m/s²; an hour and a
    // half of it a day is (6.214 / 2.5)² × 1.5 / 8 × 100 = 115.8 points, 617.8 over eight hours.
    EXPECT_EQ(grinder->AEq, (std::array<double, 3>{3.483, 2.9, 4.251}));
    EXPECT_EQ(grinder->VectorSum, 6.214);
    EXPECT_EQ(grinder->ElapsedTime, 900);
    EXPECT_EQ(grinder->ExposureTime, 5400);
    EXPECT_EQ(grinder->ExposurePoints, 116);
    EXPECT_EQ(grinder->ExposurePoints8hr, 618);
    EXPECT_EQ(grinder->OverloadPercentage, 7);
    EXPECT_EQ(grinder->OverY, QStringLiteral("Y"));
    EXPECT_EQ(grinder->ActionValue, 2.5);
    EXPECT_EQ(grinder->UserCalDate, (clsDate{3, 2, 21}));
    EXPECT_EQ(grinder->BandPass, 2);
    EXPECT_EQ(grinder->Range, 3);

    const auto forklift = TrevanNamed(*folder, QStringLiteral("FORKLIFT"));
    ASSERT_TRUE(forklift);
    EXPECT_EQ(forklift->ModeStr, QStringLiteral("WBV"));
    EXPECT_EQ(forklift->iMeasurementType, 2);
    EXPECT_EQ(forklift->Units, 2);
    EXPECT_EQ(forklift->TimeHistory.Count(), 0);
    EXPECT_EQ(forklift->HistoryLength, 144);
    EXPECT_EQ(forklift->VDVVectorSum, 9.14);
    EXPECT_EQ(forklift->VDVDominantAxis, 8.26);
    EXPECT_EQ(forklift->DominantAxis, 0.52);
    EXPECT_EQ(forklift->ElapsedTime, 4 * 3600);
    EXPECT_EQ(forklift->ExposureTime, 6 * 3600);
    EXPECT_EQ(forklift->ExposurePoints, 81);  // (0.52 / 0.5)² × 6 / 8 × 100 = 81.1

    const auto breaker = TrevanNamed(*folder, QStringLiteral("BREAKER"));
    ASSERT_TRUE(breaker);
    EXPECT_EQ(breaker->Instrument, QStringLiteral("Zephra\u00B2"));
    EXPECT_EQ(breaker->ModeStr, QStringLiteral("HARM"));
    EXPECT_EQ(breaker->iMeasurementType, 1);

    EXPECT_EQ(breaker->ExposurePoints, 386);  // (13.886 / 2.5)² × 1 / 8 × 100 = 385.6

    // Three hours of a dumper in two-minute records; its results are made from the records: each axis's rms
    // and the fourth root of the sum of the records' VDVs to the fourth power.
    const auto dumper = TrevanNamed(*folder, QStringLiteral("DUMPER"));
    ASSERT_TRUE(dumper);
    EXPECT_EQ(dumper->iMeasurementType, 2);
    EXPECT_EQ(dumper->ElapsedTime, 3 * 3600);
    ASSERT_EQ(dumper->TimeHistory.Count(), 90);
    for (int a = 0; a < 3; ++a) {
        double squares = 0, fourths = 0;
        for (const auto& h : dumper->TimeHistory) {
            squares += h->AEq[static_cast<size_t>(a)] * h->AEq[static_cast<size_t>(a)];
            fourths += std::pow(h->VDV[static_cast<size_t>(a)], 4);
        }
        EXPECT_NEAR(dumper->AEq[static_cast<size_t>(a)], std::sqrt(squares / 90), 0.0006) << a;
        EXPECT_NEAR(dumper->VDV[static_cast<size_t>(a)], std::pow(fourths, 0.25), 0.0006) << a;
    }
    // A dumper's seat: about 1 m/s² vertical, and a VDV above the action value of 9.1 over the shift.
    EXPECT_GT(dumper->AEq[2], 0.7);
    EXPECT_LT(dumper->AEq[2], 1.2);
    EXPECT_GT(dumper->VDVDominantAxis, 9.1);
    EXPECT_LT(dumper->VDVDominantAxis, 21.0);

    for (const auto& g : folder->Groups) {
        EXPECT_TRUE(g->IsTrevan);
        EXPECT_EQ(g->iIntegration, g->iMeasurementType == 1 ? 1 : 0);
    }
    const QStringList frames = Recorded();
    EXPECT_EQ(frames[2], QStringLiteral("02 03 04 00 00 00 00 03"));
    EXPECT_EQ(frames[3], QStringLiteral("02 04 08 00 00 00 00 98 00 00 00 03"));
    EXPECT_EQ(frames[4], QStringLiteral("02 04 08 00 00 00 00 97 01 00 00 03"));
}

TEST_F(Download, FamilyBMergesIntoTheCurrentLogFolder)
{
    ASSERT_TRUE(sim.Start({QStringLiteral("--family"), QStringLiteral("B")}));
    Identify();
    auto current = std::make_shared<clsFolder>();
    current->IsTrevan = true;
    ws.OpenFolders.Add(current);
    ws.CurrentFolder = current;
    ws.MergeFolders = true;
    windows.Selection.Answer = [](ScriptedSelectionWindow& w) {
        LogSelection s = w.TickAll(true, true);
        s.TickedKeys = {QStringLiteral("k2")};
        return s;
    };
    clsTrevan driver(link, windows.Windows);
    ASSERT_TRUE(driver.DownloadData());
    EXPECT_EQ(ws.OpenFolders.Count(), 1);
    ASSERT_EQ(current->Groups.Count(), 1);
    EXPECT_EQ(current->Groups.Item(1)->Measurements.Item(1)->UserRecord, QStringLiteral("FORKLIFT"));
    ASSERT_EQ(tree.Calls.size(), 1u);
    EXPECT_TRUE(tree.Calls[0].second);
}

TEST_F(Download, FamilyBFilesOfTheWrongLength)
{
    struct Case {
        int setting;
        int bodyLength;
        QStringList messages;
    } cases[] = {
        {0, 300,
         {QStringLiteral("strData (File Footer) is incorrect length(220) for file on date/time 5/3/21 - 9:0:0- 300. "
                         "Transfer is aborted"),
          QStringLiteral("Reported file length is - 452\nTimeinterval Enabled = 0"),
          QStringLiteral("Error Downloading Data:\n- File 1 has a footer of the wrong length (300 bytes). Transfer is "
                         "aborted")}},
        {1, 220,
         {QStringLiteral("Error Downloading Data:\n- File 1 \"SHORT\" of 05/03/21 09:00:00 is too short to hold one "
                         "interval record while the time interval is enabled (220 bytes of data, at least 364 "
                         "needed). Transfer is aborted")}},
    };
    for (const auto& c : cases) {
        QJsonObject file{{"model", 5},
                         {"timeInterval", c.setting},
                         {"start", "21-03-05 09:00:00"},
                         {"footer", QJsonObject{{"name", "SHORT"}}},
                         {"bodyLength", c.bodyLength}};
        const QString path = WriteDescription(QJsonObject{{"family", "B"},
                                                          {"usbInfo", QJsonObject{{"product", 1}}},
                                                          {"logs", QJsonArray{file}}});
        sim.Stop();
        ASSERT_TRUE(sim.Start({QStringLiteral("--logs"), path}));
        prompter.Log.clear();
        Identify();
        ScriptedDriverWindows w;
        clsTrevan driver(link, w.Windows);
        EXPECT_FALSE(driver.DownloadData());
        EXPECT_EQ(Messages(), c.messages);
        EXPECT_EQ(w.Selection.ModalRuns, 0);
        EXPECT_TRUE(w.Selection.Unloaded);
        EXPECT_EQ(ws.OpenFolders.Count(), 0);
        EXPECT_FALSE(port.IsOpen());
    }
}

TEST_F(Download, NoLogs)
{
    const QString path = WriteDescription(QJsonObject{{"family", "A"}, {"logs", QJsonArray{}}});
    ASSERT_TRUE(sim.Start({QStringLiteral("--logs"), path}));
    Identify();
    clsKelpa driver(link, windows.Windows);
    EXPECT_FALSE(driver.DownloadData());
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("No log files exist on this instrument")});
    EXPECT_EQ(prompter.Log[0].IconShown, Prompter::Icon::Warning);
    EXPECT_TRUE(ws.InstrumentResponded);
}

TEST_F(Download, CancelWhileWaitingForABlock)
{
    ASSERT_TRUE(sim.Start({QStringLiteral("--family"), QStringLiteral("B"), QStringLiteral("--block-delay"),
                           QStringLiteral("3000")}));
    Identify();
    clsTrevan driver(link, windows.Windows);
    QTimer::singleShot(300, [this] { ws.AbortRequested = true; });
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(driver.DownloadData());
    EXPECT_LT(t.elapsed(), 2000);
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("Download function aborted")});
    EXPECT_EQ(windows.Selection.ModalRuns, 0);
    EXPECT_EQ(ws.OpenFolders.Count(), 0);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_TRUE(windows.Progress.Unloaded);
}

TEST_F(Download, CancelInTheSelectionWindow)
{
    ASSERT_TRUE(sim.Start({QStringLiteral("--family"), QStringLiteral("B")}));
    Identify();
    windows.Selection.Answer = [](ScriptedSelectionWindow&) { return LogSelection{}; };
    clsTrevan driver(link, windows.Windows);
    EXPECT_FALSE(driver.DownloadData());
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("Download function aborted")});
    EXPECT_EQ(ws.OpenFolders.Count(), 0);
    EXPECT_TRUE(tree.Calls.empty());
}

TEST_F(Download, LateAndShortBlocksTimeOut)
{
    for (const QString fault : {QStringLiteral("late-data"), QStringLiteral("short-data")}) {
        sim.Stop();
        ASSERT_TRUE(sim.Start({QStringLiteral("--family"), QStringLiteral("A"), QStringLiteral("--fault"), fault,
                               QStringLiteral("--late-ms"), QStringLiteral("1500")}));
        prompter.Log.clear();
        Identify();
        link.TextTimeoutMs = 500;
        ScriptedDriverWindows w;
        clsKelpa driver(link, w.Windows);
        EXPECT_FALSE(driver.DownloadData());
        EXPECT_EQ(Messages(), QStringList{QStringLiteral("Error Downloading Data:\n- TIMED OUT")}) << fault.toStdString();
        EXPECT_EQ(ws.OpenFolders.Count(), 0);
    }
}

TEST_F(Download, MeterHangsUpMidTransfer)
{
    ASSERT_TRUE(sim.Start({QStringLiteral("--family"), QStringLiteral("B"), QStringLiteral("--fault"),
                           QStringLiteral("hangup"), QStringLiteral("--hangup-after"), QStringLiteral("1")}));
    Identify();
    CommEventHandler handler(prompter, port);
    handler.Attach();
    prompter.Answers.push_back(Prompter::Answer::OK);
    link.TextTimeoutMs = 5000;
    clsTrevan driver(link, windows.Windows);
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(driver.DownloadData());
    EXPECT_LT(t.elapsed(), 4000);  // the line error ends the wait, not the time limit
    const QStringList messages = Messages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Error Downloading Data:\n- "))) << messages[0].toStdString();
    EXPECT_FALSE(messages[0].contains(QStringLiteral("TIMED OUT")));
    EXPECT_TRUE(messages[0].contains(QStringLiteral("went away"))) << messages[0].toStdString();
    // The line error also reaches the comm-event handler (at the next turn of the event loop), which asks
    // whether to go on.
    QCoreApplication::processEvents();
    const auto asked = std::find_if(prompter.Log.begin(), prompter.Log.end(),
                                    [](const auto& shown) { return shown.Kind == QLatin1String("ask"); });
    ASSERT_NE(asked, prompter.Log.end());
    EXPECT_EQ(asked->Title, QStringLiteral("Click Cancel to quit, OK to ignore."));
    EXPECT_EQ(ws.OpenFolders.Count(), 0);
    EXPECT_FALSE(port.IsOpen());
}

TEST_F(Download, GarbledBlocksAreTakenAsTheyCome)
{
    // The protocol carries no checksum: a garbled block of the right length is read as data.
    ASSERT_TRUE(sim.Start({QStringLiteral("--family"), QStringLiteral("A"), QStringLiteral("--fault"),
                           QStringLiteral("garbled-data")}));
    Identify();
    clsKelpa driver(link, windows.Windows);
    ASSERT_TRUE(driver.DownloadData());
    ASSERT_EQ(ws.OpenFolders.Count(), 1);
    EXPECT_FALSE(KelpaAt(*ws.OpenFolders.Item(1), QStringLiteral("DRILL")));
    EXPECT_EQ(windows.Selection.Rows.size(), 5u);
}

TEST_F(Download, EditionsChooseTheMeterLabelAndFolderPrefix)
{
    struct Case {
        const char* product;
        QString label;
        QString folderPrefix;
    } cases[] = {
        {"ZephraPlus", QStringLiteral("HAV - ZP350"), QStringLiteral("Nimbry Zephra ")},
        {"Wenlow_Tremora", QStringLiteral("Torlin"), QStringLiteral("Torlin ")},
        {"Gravlo 100", QStringLiteral("Dovreth-HAV KT610-520H"), QStringLiteral("Mendle100 ")},
    };
    ASSERT_TRUE(sim.Start({QStringLiteral("--family"), QStringLiteral("A")}));
    for (const auto& c : cases) {
        ws.App = InitApplication(QString::fromLatin1(c.product));
        ws.OpenFolders.Clear();
        Identify();
        ScriptedDriverWindows w;
        clsKelpa driver(link, w.Windows);
        ASSERT_TRUE(driver.DownloadData());
        EXPECT_EQ(w.Selection.Label, c.label) << c.product;
        ASSERT_EQ(ws.OpenFolders.Count(), 1);
        EXPECT_EQ(ws.OpenFolders.Item(1)->Name, c.folderPrefix + QStringLiteral("13/12/26 14:05:06")) << c.product;
    }
}
