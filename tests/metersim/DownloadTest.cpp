/*
 * Runs whole downloads against a simulated meter in a process of its own, with clsKelpa for family
 * A and clsTrevan for family B. The order is the same throughout: start the simulator, identify
 * the instrument over the link, build a driver on scripted windows, call DownloadData. Logs that
 * pass the driver's checks become rows of the selection window, and its scripted answer decides
 * what goes into a workspace folder. Messages, window state, tree calls and received frames are
 * recorded on the way and compared afterwards.
 */
#include "ScriptedDriverWindows.h"
#include "ScriptedPrompter.h"
#include "SimMeterProcess.h"
#include "core/app/TreeBuilder.h"
#include "core/app/Workspace.h"
#include "core/instrument/transport/CommEventHandler.h"
#include "core/instrument/transport/InstrumentLink.h"
#include "core/instrument/transport/QtSerialPortDevice.h"
#include "core/instrument/kelpa/clsKelpa.h"
#include "core/instrument/trevan/clsTrevan.h"
#include "core/instrument/download/MeterDriverBase.h"
#include "core/model/clsA8MeasurementData.h"
#include "core/model/clsMeasurementData.h"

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

// Takes the place of the folder tree and notes each BuildTree call. The flag is false when a
// download made a new folder and true when it merged into the current one. The shared pointers
// keep the folders alive for the comparison.
struct RecordingTree : TreeBuilder {
    std::vector<std::pair<std::shared_ptr<clsFolder>, bool>> Calls;
    void BuildTree(const std::shared_ptr<clsFolder>& f, bool rebuild) override { Calls.emplace_back(f, rebuild); }
};

// Holds a complete workspace for one test. Members are built in the order they are declared: ws
// takes the prompter and the clock, and link takes ws and port, so moving a declaration above what
// it depends on would hand over an object not yet constructed.
struct Download : ::testing::Test {
    ScriptedPrompter prompter;
    // The time is fixed because new folders are named after it, as in "Kelpa 13/12/26 14:05:06".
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
        // The time limit for an answer from the meter, in milliseconds. Some tests change it to
        // prove whether a wait ended by this limit or by something else.
        link.TextTimeoutMs = 2000;
    }

    QString Record() const { return dir.filePath(QStringLiteral("frames.txt")); }
    // The frames the simulator received, one line of hex bytes each, in order of arrival. They are
    // there only if the simulator was started with --record and this path; without the file the
    // list is empty.
    QStringList Recorded() const
    {
        QFile f(Record());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Writes the simulator's description and returns its path. The name is the same each time, so
    // a later call in a test replaces the earlier description. The file is closed when f goes out
    // of scope, before the caller can start the simulator with it.
    QString WriteDescription(const QJsonObject& description)
    {
        const QString path = dir.filePath(QStringLiteral("meter.json"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(QJsonDocument(description).toJson());
        return path;
    }
    // An ASSERT leaves only the function it stands in, so after a failure here the calling test
    // still goes on, with the failure recorded.
    void Identify()
    {
        QString message;
        ASSERT_TRUE(link.IdentifyInstrument(message)) << message.toStdString();
    }
    // Picks the plain messages out of the prompter's log, leaving out entries of other kinds.
    QStringList Messages() const
    {
        QStringList texts;
        for (const auto& shown : prompter.Log)
            if (shown.Kind == QLatin1String("message"))
                texts << shown.Text;
        return texts;
    }
};

// Finds the first measurement with this tool name in any group. The result is null when there is
// none or when it is of another class, so callers assert it before use.
std::shared_ptr<clsMeasurementData> KelpaAt(const clsFolder& folder, const QString& tool)
{
    for (const auto& g : folder.Groups)
        for (const auto& m : g->Measurements)
            if (m->Tool == tool)
                return std::dynamic_pointer_cast<clsMeasurementData>(m);
    return nullptr;
}

// The same search for second-family logs, by record name instead of tool name.
std::shared_ptr<clsA8MeasurementData> TrevanNamed(const clsFolder& folder, const QString& name)
{
    for (const auto& g : folder.Groups)
        for (const auto& m : g->Measurements)
            if (m->UserRecord == name)
                return std::dynamic_pointer_cast<clsA8MeasurementData>(m);
    return nullptr;
}

}  // namespace

// Downloads the simulator's five demo logs of family A and follows them from the list through the
// folder and its measurements down to the frames sent.
TEST_F(Download, FamilyAFullDownload)
{
    ASSERT_TRUE(sim.Start({QStringLiteral("--family"), QStringLiteral("A"), QStringLiteral("--record"), Record()}));
    Identify();
    ws.CombineLogs = true;
    clsKelpa driver(link, windows.Windows);
    // The label is there as soon as the driver is constructed, before DownloadData is called.
    EXPECT_EQ(windows.Progress.Labels.value(0), QStringLiteral("Initialising..."));
    ASSERT_TRUE(driver.DownloadData()) << Messages().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(prompter.Log.empty());

    // The selection window as the driver prepared it.
    auto& sel = windows.Selection;
    EXPECT_EQ(sel.Label, QStringLiteral("Dovreth-HAV KT610-520H"));
    EXPECT_EQ(sel.HiddenItems, (std::vector<int>{1, 2, 4}));  // the last log is a single-axis one
    // The list's columns, ending with each log's duration, main values and meter serial number.
    EXPECT_EQ(sel.Columns, (QStringList{"Date", "Time", "File Name", "Mode", "Employee", "Record", "Tool", "Location",
                                        "TimeOrder", "Duration", "Values", "Serial No."}));
    EXPECT_EQ(sel.Marked, QStringLiteral("Date"));
    EXPECT_EQ(sel.SortColumn, QStringLiteral("TimeOrder"));
    EXPECT_EQ(sel.Caption, QStringLiteral("Select the Measurement(s) you wish to download and click OK"));
    ASSERT_EQ(sel.Rows.size(), 5u);
    // The keys count the logs from 1, and a scripted answer uses them to say which rows are
    // ticked.
    EXPECT_EQ(sel.Rows[0].Key, QStringLiteral("k1"));
    EXPECT_EQ(sel.Rows[0].Text, QStringLiteral("05/03/21"));
    EXPECT_EQ(sel.Rows[0].SubItems[1], QStringLiteral("09:15:30"));
    EXPECT_EQ(sel.Rows[0].SubItems[2], QStringLiteral("DRILL"));
    EXPECT_EQ(sel.Rows[0].SubItems[3], QStringLiteral("HARM"));
    // The sort column holds year, month, day and time without separators, so that sorting it as
    // text sorts by time. The displayed date starts with the day and could not be used for that.
    EXPECT_EQ(sel.Rows[0].SubItems[8], QStringLiteral("20210305091530"));
    EXPECT_EQ(sel.Rows[2].SubItems[3], QStringLiteral("Single"));
    // GR: 1800 s; a = √(3.2² + 2.6² + 4.1²) = √33.81 = 5.815 m/s² (the meter's values, held in m/s²), A(8) over
    // the 2 h a first-family log is given = 5.815·√(2/8) = 2.907 m/s², points 100·33.81/2.5²·2/8 = 135.24,
    // rounded up 136. A single-axis log has no A(8) and no values in the list.
    EXPECT_EQ(sel.Rows[1].SubItems[2], QStringLiteral("GR"));
    EXPECT_EQ(sel.Rows[1].SubItems[9], QStringLiteral("00:30:00"));
    EXPECT_EQ(sel.Rows[1].SubItems[10], QString::fromUtf8("a 5.81 m/s², A(8) 2.91 m/s², 136 points"));
    EXPECT_EQ(sel.Rows[1].SubItems[11], QStringLiteral("40123"));
    EXPECT_EQ(sel.Rows[2].SubItems[10], QString());
    EXPECT_EQ(sel.Rows[2].SubItems[11], QStringLiteral("40124"));
    EXPECT_TRUE(sel.Unloaded);
    EXPECT_TRUE(windows.Progress.Unloaded);
    EXPECT_THAT(windows.Progress.Labels, ContainsText(QStringLiteral("Capturing Logs...")));
    EXPECT_EQ(windows.StatusTexts, QStringList{QStringLiteral(" ")});
    // The driver closes the port when it has finished. The tests that cancel, fail or lose the
    // line expect the same.
    EXPECT_FALSE(port.IsOpen());

    // The folder.
    ASSERT_EQ(ws.OpenFolders.Count(), 1);
    // Item counts from 1, not from 0.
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
    // Puts each group's name, measurement type, units and number of logs into one string, so
    // "06/03/21/3/0/3" is the group of that date with type 3, units 0 and three logs.
    for (const auto& g : folder->Groups)
        groups << QStringLiteral("%1/%2/%3/%4").arg(g->Name).arg(g->iMeasurementType).arg(g->Units).arg(g->Measurements.Count());
    // Two dates give three groups, because logs of the same date are kept apart when their units
    // differ.
    EXPECT_EQ(groups.size(), 3) << groups.join(QLatin1Char(' ')).toStdString();
    EXPECT_THAT(groups, ContainsText(QStringLiteral("06/03/21/3/0/3"))) << groups.join(QLatin1Char(' ')).toStdString();

    const auto drill = KelpaAt(*folder, QStringLiteral("DRILL"));
    ASSERT_TRUE(drill);
    EXPECT_EQ(drill->Instrument, QStringLiteral("Kelpa KT610-520H"));
    EXPECT_EQ(drill->iMeasurementType, 1);
    EXPECT_EQ(drill->SerialNumber, QStringLiteral("40123"));
    EXPECT_EQ(drill->VersionNumber, QStringLiteral("2.15"));
    EXPECT_EQ(drill->CalibrationDue, QStringLiteral("01/04/2022"));
    EXPECT_EQ(drill->MeasurePeriod.FormTime(true), QStringLiteral("01:02:05"));
    // The end time agrees with the start plus the measuring period: 09:15:30 and 01:02:05 make
    // 10:17:35.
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
    // This log is found under the plain word "Tool", and its record name is "Record", the same
    // word that a log with an empty body gets in the next test.
    const auto bearing = KelpaAt(*folder, QStringLiteral("Tool"));
    ASSERT_TRUE(bearing);
    EXPECT_EQ(bearing->Mode, QStringLiteral("Bearing"));
    EXPECT_EQ(bearing->UserRecord, QStringLiteral("Record"));

    // The exact bytes the meter received.
    const QStringList frames = Recorded();
    // Two opening requests, then two for each of the five logs: one for the header and one for the
    // data, which fits into a single block here.
    ASSERT_EQ(frames.size(), 2 + 5 * 2);
    EXPECT_EQ(frames[0], QStringLiteral("02 01 00 03"));
    EXPECT_EQ(frames[1], QStringLiteral("02 02 00 03"));
    // A frame starts with 02, then come the command, the length of what follows and the data, and
    // 03 ends it. Command 03 asks for a log's header and carries the log's index, counted from 0,
    // in four bytes.
    EXPECT_EQ(frames[2], QStringLiteral("02 03 04 00 00 00 00 03"));
    // Command 04 asks for data and carries the log's index and the offset to read from, four bytes
    // each with the lowest first. Hex 34 is 52, so the data is read from just behind a 52-byte
    // header.
    EXPECT_EQ(frames[3], QStringLiteral("02 04 08 00 00 00 00 34 00 00 00 03"));
    // The fifth log has index 4, and its data request is frame 2 + 4 × 2 + 1 = 11.
    EXPECT_EQ(frames[11], QStringLiteral("02 04 08 04 00 00 00 34 00 00 00 03"));
}

TEST_F(Download, FamilyABlocksAndSelectionOrder)
{
    // 600 bytes are read in blocks of at most 255. The offsets are 52, then 52 + 255 = 307, hex
    // 133 and sent as 33 01, then 307 + 255 = 562, hex 232 and sent as 32 02. The last block holds
    // the remaining 90 bytes.
    QJsonObject log1{{"model", 1}, {"start", "21-03-05 10:00:00"}, {"name", "LATE"}, {"bodyLength", 600}};
    // An empty body must cause no data request at all. This log is second on the meter but earlier
    // in time, so meter order and list order differ.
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
    // Grouped by record and combined, the two logs share one group although their own record names
    // differ.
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

// Downloads the four demo logs of family B: two hand-arm and two whole-body ones, one of each kind
// with a time history. The measurements' results are checked against the records they come from.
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
    // The tag is the log's number on the meter, counted from 1, while Rows is indexed from 0.
    EXPECT_EQ(windows.Selection.Rows[2].Tag, 3);
    EXPECT_EQ(windows.Selection.Rows[2].SubItems[2], QStringLiteral("BREAKER"));
    EXPECT_EQ(windows.Selection.Rows[2].SubItems[3], QStringLiteral("HARM"));
    EXPECT_EQ(windows.Selection.Rows[1].SubItems[3], QStringLiteral("WBV"));
    // One total for each log: a footer of 220 bytes and 144 bytes for each record of the time
    // history. Fifteen records give 220 + 2160 = 2380 bytes, ninety give 13180, and the two logs
    // without a history have the footer alone.
    EXPECT_EQ(windows.Progress.BarTotals, (std::vector<std::int32_t>{220 + 15 * 144, 220, 220, 220 + 90 * 144}));
    // The bar first moves by one full block of 255 bytes.
    EXPECT_EQ(windows.Progress.BarValues.front(), 255);
    EXPECT_FALSE(port.IsOpen());

    ASSERT_EQ(ws.OpenFolders.Count(), 2);
    // The first-family folder put in above remains as item 1, so the download's own folder is item
    // 2.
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
    // The length is in bytes: fifteen records of 144 make 2160.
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
    // Points are rounded to the nearest whole number in this family: 115.8 becomes 116, while the
    // forklift's 81.1 below becomes 81. The list text for family A rounds up instead, 135.24 to
    // 136, so the two calculations cannot simply share their rounding.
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
    // The forklift's bar total was 220, the footer alone, so no records were read. HistoryLength
    // still says 144, the size of one record, and so does not tell whether there is a history; the
    // count of TimeHistory does.
    EXPECT_EQ(forklift->TimeHistory.Count(), 0);
    EXPECT_EQ(forklift->HistoryLength, 144);
    EXPECT_EQ(forklift->VDVVectorSum, 9.14);
    EXPECT_EQ(forklift->VDVDominantAxis, 8.26);
    // Whole-body exposure is worked out from the dominant axis and the action value of 0.5, not
    // from the vector sum and 2.5 as for the hand-arm logs above.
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
    // Works out each axis again from the ninety records. The records are equally long, so the
    // plain mean of the squares is the right one for the rms. VDV adds up as fourth powers,
    // without dividing by the number of records.
    for (int a = 0; a < 3; ++a) {
        double squares = 0, fourths = 0;
        for (const auto& h : dumper->TimeHistory) {
            squares += h->AEq[static_cast<size_t>(a)] * h->AEq[static_cast<size_t>(a)];
            fourths += std::pow(h->VDV[static_cast<size_t>(a)], 4);
        }
        // The tolerance is just above 0.0005, the most by which rounding to three decimals can
        // move a value.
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
        // Hand-arm groups, type 1, must have the integration set to 1, and whole-body groups must
        // have 0.
        EXPECT_EQ(g->iIntegration, g->iMeasurementType == 1 ? 1 : 0);
    }
    const QStringList frames = Recorded();
    EXPECT_EQ(frames[2], QStringLiteral("02 03 04 00 00 00 00 03"));
    // The header in this family is 152 bytes long, hex 98, so the first block starts there. The
    // next one starts at 152 + 255 = 407, hex 197, sent as 97 01.
    EXPECT_EQ(frames[3], QStringLiteral("02 04 08 00 00 00 00 98 00 00 00 03"));
    EXPECT_EQ(frames[4], QStringLiteral("02 04 08 00 00 00 00 97 01 00 00 03"));
}

// The counterpart to the full download above: here the current folder belongs to the same family,
// so the merge takes place and no second folder is made.
TEST_F(Download, FamilyBMergesIntoTheCurrentLogFolder)
{
    ASSERT_TRUE(sim.Start({QStringLiteral("--family"), QStringLiteral("B")}));
    Identify();
    auto current = std::make_shared<clsFolder>();
    current->IsTrevan = true;
    ws.OpenFolders.Add(current);
    ws.CurrentFolder = current;
    ws.MergeFolders = true;
    // Ticks all rows to get the choices for merging and combining, then narrows the ticks to the
    // second log.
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
    // True tells the tree to rebuild a folder that it may already show, where a new folder is
    // passed with false.
    EXPECT_TRUE(tree.Calls[0].second);
}

// The length of a log's data must match its time interval setting. In the first case the setting
// is off, so exactly the 220 footer bytes are expected and 300 are refused; the reported 452 adds
// the 152-byte header. In the second it is on, so at least one record must come with the footer,
// 220 + 144 = 364 bytes, and 220 are too few.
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
        // The simulator reads its description when it is started, so it is stopped and started
        // again for each case.
        sim.Stop();
        ASSERT_TRUE(sim.Start({QStringLiteral("--logs"), path}));
        prompter.Log.clear();
        Identify();
        // Fresh windows for each case, so that the counts and flags checked below cannot come from
        // the case before.
        ScriptedDriverWindows w;
        clsTrevan driver(link, w.Windows);
        EXPECT_FALSE(driver.DownloadData());
        EXPECT_EQ(Messages(), c.messages);
        // The selection window is never shown to the user here, but it still has to be unloaded.
        EXPECT_EQ(w.Selection.ModalRuns, 0);
        EXPECT_TRUE(w.Selection.Unloaded);
        EXPECT_EQ(ws.OpenFolders.Count(), 0);
        EXPECT_FALSE(port.IsOpen());
    }
}

// A meter without logs ends the download with false and a warning. It did answer, though, so
// InstrumentResponded must be true: this is not the same as a meter that stays silent.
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

// The meter holds back each block for 3 seconds, and after 300 ms the user's cancel is simulated.
// The wait for a block has to keep the event loop running, otherwise the timer would not fire and
// the request would not be seen.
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
    // Below both the 2000 ms time limit and the 3000 ms delay, so neither a time-out nor the
    // arrival of the block can have ended the wait.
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
    // A selection left at its defaults is what cancelling the window returns. The logs have been
    // read by then, but no folder may be made and the tree may not be touched.
    windows.Selection.Answer = [](ScriptedSelectionWindow&) { return LogSelection{}; };
    clsTrevan driver(link, windows.Windows);
    EXPECT_FALSE(driver.DownloadData());
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("Download function aborted")});
    EXPECT_EQ(ws.OpenFolders.Count(), 0);
    EXPECT_TRUE(tree.Calls.empty());
}

// A block that comes after the limit and a block with bytes missing look the same to the driver:
// the full length has not arrived in time. Both give the same single message and no folder.
TEST_F(Download, LateAndShortBlocksTimeOut)
{
    for (const QString& fault : {QStringLiteral("late-data"), QStringLiteral("short-data")}) {
        sim.Stop();
        ASSERT_TRUE(sim.Start({QStringLiteral("--family"), QStringLiteral("A"), QStringLiteral("--fault"), fault,
                               QStringLiteral("--late-ms"), QStringLiteral("1500")}));
        prompter.Log.clear();
        Identify();
        // The late block comes after 1500 ms, well past this limit. It is set after Identify, so
        // the first turn still identifies the meter under the longer limit; the second turn starts
        // with the short one.
        link.TextTimeoutMs = 500;
        ScriptedDriverWindows w;
        clsKelpa driver(link, w.Windows);
        EXPECT_FALSE(driver.DownloadData());
        EXPECT_EQ(Messages(), QStringList{QStringLiteral("Error Downloading Data:\n- TIMED OUT")}) << fault.toStdString();
        EXPECT_EQ(ws.OpenFolders.Count(), 0);
    }
}

// The line goes while a log is read: one message says where, and the logs read before it are kept. The port's
// own error notification asks nothing on top of it.
TEST_F(Download, MeterHangsUpMidTransfer)
{
    // The simulator drops the line after the given number of blocks. Log 1 has 2380 bytes and so
    // takes ten blocks of up to 255. One block breaks off within log 1, ten complete it and lose
    // log 2, and eleven also complete log 2 and lose log 3.
    struct Case {
        const char* blocksBeforeHangup;  // family B demo: log 1 takes 10 blocks, logs 2 and 3 one each
        QString message;
        std::vector<QString> kept;
    } cases[] = {
        {"1", QStringLiteral("The connection to the meter was lost while reading log 1 of 4; no logs were downloaded."),
         {}},
        {"10", QStringLiteral("The connection to the meter was lost while reading log 2 of 4; log 1 was "
                              "downloaded."),
         {QStringLiteral("GRINDER")}},
        {"11", QStringLiteral("The connection to the meter was lost while reading log 3 of 4; logs 1 to 2 were "
                              "downloaded."),
         {QStringLiteral("FORKLIFT"), QStringLiteral("GRINDER")}},
    };
    // Attached as in the application, so that an error on the port reaches the handler as well as
    // the driver. The message must still appear once and not twice.
    CommEventHandler handler(prompter, port);
    handler.Attach();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blocksBeforeHangup);
        sim.Stop();
        ASSERT_TRUE(sim.Start({QStringLiteral("--family"), QStringLiteral("B"), QStringLiteral("--fault"),
                               QStringLiteral("hangup"), QStringLiteral("--hangup-after"),
                               QLatin1String(c.blocksBeforeHangup)}));
        // The workspace and the prompter are shared by all cases, so what the previous one left is
        // cleared. CurrentFolder is a reference of its own and is reset along with the list.
        prompter.Log.clear();
        ws.OpenFolders.Clear();
        ws.CurrentFolder.reset();
        Identify();
        // Set well above the 4 seconds allowed below, so that a driver which merely waited for its
        // time limit would fail the check.
        link.TextTimeoutMs = 5000;
        ScriptedDriverWindows w;
        clsTrevan driver(link, w.Windows);
        QElapsedTimer t;
        t.start();
        // False even when some logs were kept: the result says whether the whole download went
        // through, not whether there is anything in the folder.
        EXPECT_FALSE(driver.DownloadData());
        EXPECT_LT(t.elapsed(), 4000);  // the line error ends the wait, not the time limit
        // The port's notification arrives at the next turn of the event loop: it asks nothing.
        QCoreApplication::processEvents();
        EXPECT_EQ(prompter.Texts(), QStringList{c.message});
        EXPECT_EQ(prompter.Log.front().IconShown, Prompter::Icon::Warning);
        EXPECT_FALSE(port.IsOpen());
        // The logs read before the loss are offered and built.
        EXPECT_EQ(w.Selection.Rows.size(), c.kept.size());
        // With no complete log there is nothing to choose from, so the window is not run and no
        // folder is made.
        if (c.kept.empty()) {
            EXPECT_EQ(w.Selection.ModalRuns, 0);
            EXPECT_EQ(ws.OpenFolders.Count(), 0);
            continue;
        }
        ASSERT_EQ(ws.OpenFolders.Count(), 1);
        QStringList names;
        for (const auto& g : ws.OpenFolders.Item(1)->Groups)
            for (const auto& m : g->Measurements)
                names << m->UserRecord;
        // Sorted because the order depends on the grouping. The names in each case must therefore
        // be listed alphabetically.
        names.sort();
        EXPECT_EQ(names, QStringList(c.kept.begin(), c.kept.end()));
    }
}

// A garbled transfer of the right length: every log fails the checks, is named in one message, and nothing is
// built.
TEST_F(Download, GarbledLogsAreNamedAndNotDownloaded)
{
    // The message is compared by its start, which lists the demo logs by number, and by its end.
    // What stands between may vary, since garbled logs have no dependable names.
    struct Case {
        const char* family;
        QString start;
    } cases[] = {
        {"A", QStringLiteral("Logs 1, 2, 3, 4 and 5")},
        {"B", QStringLiteral("Logs 1, 2, 3 and 4")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        sim.Stop();
        ASSERT_TRUE(sim.Start({QStringLiteral("--family"), QLatin1String(c.family), QStringLiteral("--fault"),
                               QStringLiteral("garbled-data")}));
        prompter.Log.clear();
        ws.OpenFolders.Clear();
        Identify();
        ScriptedDriverWindows w;
        std::unique_ptr<MeterDriverBase> driver;
        if (*c.family == 'A')
            driver = std::make_unique<clsKelpa>(link, w.Windows);
        else
            driver = std::make_unique<clsTrevan>(link, w.Windows);
        // Collects the rejected logs through a plain pointer, so it must live as long as the
        // download runs. It is set after the driver is made, which means the driver has to look
        // for it during DownloadData and not in its constructor.
        DownloadReport report;
        w.Windows.Report = &report;
        EXPECT_FALSE(driver->DownloadData());
        const QStringList texts = prompter.Texts();
        ASSERT_EQ(texts.size(), 1) << texts.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(texts[0].startsWith(c.start)) << texts[0].toStdString();
        EXPECT_TRUE(texts[0].endsWith(QStringLiteral(" from the meter hold values no measurement can have; they were "
                                                     "not downloaded.")))
            << texts[0].toStdString();
        EXPECT_EQ(w.Selection.ModalRuns, 0);
        EXPECT_EQ(ws.OpenFolders.Count(), 0);
        // One entry for each rejected log: the demo sets hold five logs for family A and four for
        // family B.
        EXPECT_EQ(report.Rejected.size(), *c.family == 'A' ? 5u : 4u);
        EXPECT_FALSE(port.IsOpen());
    }
}

// Hand-made files, one impossible value each, among good ones: the good ones are listed and kept.
TEST_F(Download, ImpossibleLogsAreLeftOutAndTheOthersKept)
{
    // A footer that passes the checks. Its parts agree with each other: from 09:00 to 09:15 are
    // the 900 seconds given as elapsed.
    const QJsonObject good{{"end", "21-03-05 09:15:00"}, {"elapsed", 900}, {"exposure", 3600},
                           {"aeq", QJsonArray{2.0, 3.0, 4.0}}, {"peak", QJsonArray{8.0, 9.0, 12.0}}};
    // Builds one log from the good footer with at most one field replaced. The end time is taken
    // from the start by turning 09:00 into 09:15, so the start must be at 09:00 for the two to fit
    // the elapsed time. A null key leaves the footer good.
    const auto file = [&good](const char* start, const char* name, const char* key, const QJsonValue& value) {
        QJsonObject footer = good;
        footer.insert(QStringLiteral("name"), QLatin1String(name));
        footer.insert(QStringLiteral("end"), QString::fromLatin1(start).replace(QStringLiteral("09:00"),
                                                                                QStringLiteral("09:15")));
        if (key)
            footer.insert(QLatin1String(key), value);
        return QJsonObject{{"model", 5}, {"serial", 80042}, {"range", 1}, {"mode", 1}, {"start", start},
                           {"footer", footer}};
    };
    // The three bad values are a negative acceleration, a VDV that is finite but whose fourth
    // power is too large for a double, and a measuring time of some 48 years in seconds. Good logs
    // stand first and last, so the driver has to carry on after a rejection.
    const QJsonArray logs{
        file("21-03-05 09:00:00", "F0000001.DAT", nullptr, {}),
        file("21-03-06 09:00:00", "F0000002.DAT", "aeq", QJsonArray{2.0, -3.0, 4.0}),
        file("21-03-07 09:00:00", "F0000003.DAT", "vdv", QJsonArray{1e180, 0.0, 0.0}),
        file("21-03-08 09:00:00", "F0000004.DAT", "elapsed", 1515870810),
        file("21-03-09 09:00:00", "F0000005.DAT", nullptr, {}),
    };
    ASSERT_TRUE(sim.Start({QStringLiteral("--logs"), WriteDescription(QJsonObject{
                                                         {"family", "B"},
                                                         {"usbInfo", QJsonObject{{"product", 1}, {"serial", 80042}}},
                                                         {"logs", logs}})}));
    Identify();
    clsTrevan driver(link, windows.Windows);
    // As with a lost line, the result is false because some logs were left out, although the
    // others are kept.
    EXPECT_FALSE(driver.DownloadData());
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("Logs 2 (F0000002.DAT), 3 (F0000003.DAT) and 4 (F0000004.DAT) "
                                                     "from the meter hold values no measurement can have; they were "
                                                     "not downloaded.")});
    std::vector<QString> keys;
    for (const auto& row : windows.Selection.Rows)
        keys.push_back(row.Key);
    // The remaining rows keep the numbers that their logs have on the meter. The last one is k5
    // and not k2, which matches the numbering in the message.
    EXPECT_EQ(keys, (std::vector<QString>{QStringLiteral("k1"), QStringLiteral("k5")}));
    ASSERT_EQ(ws.OpenFolders.Count(), 1);
    EXPECT_TRUE(TrevanNamed(*ws.OpenFolders.Item(1), QStringLiteral("F0000001.DAT")));
    EXPECT_TRUE(TrevanNamed(*ws.OpenFolders.Item(1), QStringLiteral("F0000005.DAT")));
}

// The simulated meter names its channels X, Y, Z as a tri-axial meter does, unless its description says
// otherwise.
TEST_F(Download, AxisSettingsOfTheSimulatedMeter)
{
    const QJsonObject footer{{"end", "21-03-05 09:15:00"}, {"elapsed", 900}, {"aeq", QJsonArray{1.0, 2.0, 3.0}},
                             {"name", "AXES"}};
    // Without the axis entry the channels must come out as 0, 1, 2. The second case uses an order
    // in which no channel is in its usual place, so a setting that was ignored would be noticed.
    struct Case {
        QJsonValue axis;  // undefined: not given
        std::array<std::int32_t, 3> expected;
    } cases[] = {{QJsonValue::Undefined, {0, 1, 2}}, {QJsonArray{2, 0, 1}, {2, 0, 1}}};
    for (const Case& c : cases) {
        QJsonObject log{{"model", 5}, {"mode", 1}, {"start", "21-03-05 09:00:00"}, {"footer", footer}};
        // The entry is added only when the case has one, so that the first case leaves the choice
        // to the simulator.
        if (!c.axis.isUndefined())
            log.insert(QStringLiteral("axis"), c.axis);
        sim.Stop();
        ASSERT_TRUE(sim.Start({QStringLiteral("--logs"),
                               WriteDescription(QJsonObject{{"family", "B"},
                                                            {"usbInfo", QJsonObject{{"product", 1}}},
                                                            {"logs", QJsonArray{log}}})}));
        ws.OpenFolders.Clear();
        Identify();
        ScriptedDriverWindows w;
        clsTrevan driver(link, w.Windows);
        ASSERT_TRUE(driver.DownloadData()) << Messages().join(QLatin1Char('|')).toStdString();
        const auto m = TrevanNamed(*ws.OpenFolders.Item(1), QStringLiteral("AXES"));
        ASSERT_TRUE(m);
        EXPECT_EQ(m->Axis, c.expected);
    }
    // The demo set too.
    sim.Stop();
    ASSERT_TRUE(sim.Start({QStringLiteral("--family"), QStringLiteral("B")}));
    ws.OpenFolders.Clear();
    Identify();
    ScriptedDriverWindows w;
    clsTrevan driver(link, w.Windows);
    ASSERT_TRUE(driver.DownloadData());
    // The cast needs no check at run time, since a family B download into an emptied list gives
    // measurements of this class alone.
    for (const auto& g : ws.OpenFolders.Item(1)->Groups)
        for (const auto& m : g->Measurements)
            EXPECT_EQ(std::static_pointer_cast<clsA8MeasurementData>(m)->Axis,
                      (std::array<std::int32_t, 3>{0, 1, 2}))
                << m->UserRecord.toStdString();
}

// Downloading the same meter again into the folder that holds its logs adds nothing, and leaves a saved folder
// saved; the list marks every row.
TEST_F(Download, MergingTheSameMeterTwiceAddsNothing)
{
    // On the second turn ws.MergeFolders is still true from the first. The folders are cleared and
    // the current one is reset, so there is nothing to merge into and the first download has to
    // make a new folder.
    for (const char* family : {"A", "B"}) {
        SCOPED_TRACE(family);
        sim.Stop();
        ASSERT_TRUE(sim.Start({QStringLiteral("--family"), QLatin1String(family)}));
        ws.OpenFolders.Clear();
        ws.CurrentFolder.reset();
        prompter.Log.clear();
        // Identifies the meter again and uses a new driver for each download, as a user's second
        // download would, so that nothing remembered by the first driver can explain why the logs
        // are recognised.
        const auto download = [&](ScriptedDriverWindows& w) {
            Identify();
            std::unique_ptr<MeterDriverBase> driver;
            if (*family == 'A')
                driver = std::make_unique<clsKelpa>(link, w.Windows);
            else
                driver = std::make_unique<clsTrevan>(link, w.Windows);
            return driver->DownloadData();
        };
        ScriptedDriverWindows first;
        ASSERT_TRUE(download(first));
        ASSERT_EQ(ws.OpenFolders.Count(), 1);
        const auto folder = ws.OpenFolders.Item(1);
        // Counts the measurements over all groups, so that a log added again would be noticed in
        // whichever group it ended up.
        const auto count = [&folder] {
            int n = 0;
            for (const auto& g : folder->Groups)
                n += g->Measurements.Count();
            return n;
        };
        const int rows = count();
        for (const auto& row : first.Selection.Rows)
            EXPECT_FALSE(row.AlreadyDownloaded);
        // A new folder starts as unsaved. Marking it as saved here makes it visible if the second
        // download changes the flag without having added anything.
        folder->File->DataSaved = true;

        ws.MergeFolders = true;
        ScriptedDriverWindows second;  // ticks every row, and merges
        second.Selection.Answer = [](ScriptedSelectionWindow& s) { return s.TickAll(true, true); };
        // A download that adds nothing still counts as successful, even though the user gets a
        // message about it.
        EXPECT_TRUE(download(second));
        for (const auto& row : second.Selection.Rows)
            EXPECT_TRUE(row.AlreadyDownloaded) << row.Key.toStdString();
        EXPECT_EQ(ws.OpenFolders.Count(), 1);
        EXPECT_EQ(count(), rows);
        EXPECT_TRUE(folder->File->DataSaved);
        const QStringList texts = prompter.Texts();
        ASSERT_EQ(texts.size(), 1);
        EXPECT_TRUE(texts[0].endsWith(QStringLiteral(" are already in the folder; they were not added again.")))
            << texts[0].toStdString();
    }
}

// The product name given to InitApplication decides the label in the selection window and the
// start of the folder's name, while the meter stays the same. The third case shares its label with
// the full download above and differs only in the folder prefix.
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
    // One simulator serves all three cases, so it also has to answer a new identification and
    // download after the port was closed.
    ASSERT_TRUE(sim.Start({QStringLiteral("--family"), QStringLiteral("A")}));
    for (const auto& c : cases) {
        // Replaces the application settings as a whole before the driver is made, including the
        // title that the fixture had set.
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
