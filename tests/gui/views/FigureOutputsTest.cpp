// The figures a hygienist signs: units on every value, no daily total across dates, rows whose points agree
// with their A(8). For groups of mixed units, of two dates and of logs with the meter's vector-sum option on
// and off, the screen, the clipboard, tremora-cli export and the printed page give the same figures, and those
// are the figures worked by hand from the formulas:
//   a_hv = √(x² + y² + z²)                    hand-arm magnitude
//   A(8) = a · √(T / 8 h)                      a the hand-arm a_hv, or the whole-body dominant axis k·a
//                                              (k = 1.4 on x and y, 1 on z, as the meter applied them)
//   points = 100 · (A(8) / action value)², rounded up (action value 2.5 m/s² hand-arm, 0.5 m/s² whole-body)
//   1 g = 9.80665 m/s² (the program divides by 9.807; every value below reads the same with either)
#include "../printing/PdfTools.h"
#include "ScriptedPrompter.h"
#include "core/app/Application.h"
#include "core/model/Clock.h"
#include "core/app/Workspace.h"
#include "core/datafiles/FileManager.h"
#include "core/model/clsA8MeasurementData.h"
#include "core/model/clsFolder.h"
#include "core/model/clsGroup.h"
#include "core/model/clsMeasurementData.h"
#include "gui/printing/PrintManager.h"
#include "gui/printing/ReportDocument.h"
#include "gui/printing/ReportPage.h"
#include "core/assessment/BandLevel.h"
#include "gui/views/CalcGrid.h"
#include "gui/views/ClipboardExport.h"
#include "gui/views/MeasurementDisplay.h"
#include "core/views/MeasurementView.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QLocale British(QLocale::English, QLocale::UnitedKingdom);
constexpr double G = 9.80665;

QString Sample(const char* name)
{
    return QStringLiteral(TREMORA_SOURCE_DIR "/resources/samples/") + QLatin1String(name);
}

struct FigureWorkspace {
    ScriptedPrompter prompter;
    FixedClock clock{QDateTime(QDate(2024, 3, 1), QTime(12, 0))};
    Workspace ws{InitApplication(QStringLiteral("Tremora"), British), prompter, clock};
};

// tremora-cli as built, with empty settings and a British locale, as the workspace has them.
QString RunCli(const QStringList& args, const QString& configHome)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    env.insert(QStringLiteral("LANG"), QStringLiteral("en_GB.UTF-8"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_GB.UTF-8"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TREMORA_BINARY_DIR "/bin/tremora-cli"), args);
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        ADD_FAILURE() << "tremora-cli " << args.join(' ').toStdString() << ": "
                      << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

std::shared_ptr<clsGroup> NewGroup(const QString& name, int mode, int integration, bool logs)
{
    auto g = std::make_shared<clsGroup>();
    g->Name = name;
    g->iMeasurementType = static_cast<std::int16_t>(mode);
    g->iIntegration = static_cast<std::int16_t>(integration);
    g->IsTrevan = logs;
    return g;
}

// A hand-arm measurement made from the sample's first one: values held in m/s², shown in `units`.
std::shared_ptr<clsMeasurementData> HandArm(const clsMeasurementData& like, const QString& employee, clsDate date,
                                            int hour, double x, double y, double z, int expHours, int units)
{
    auto m = std::make_shared<clsMeasurementData>();
    m->Copy(like);
    m->TimeHistory.Clear();
    m->HistoryLength = 0;
    m->iMeasurementType = 1;
    m->Metric = 2;
    m->Units = units;
    m->Employee = employee;
    m->Note.clear();
    m->Include = QStringLiteral("Y");
    m->StartDate = date;
    m->StartTime = clsTime{static_cast<std::int16_t>(hour), 0, 0, 0};
    m->ValueX = x;
    m->ValueY = y;
    m->ValueZ = z;
    m->ExpTime = clsTime{static_cast<std::int16_t>(expHours), 0, 0, 0};
    return m;
}

// A log made from the sample's first one: results only, the meter's own magnitudes as given.
std::shared_ptr<clsA8MeasurementData> Log(const clsA8MeasurementData& like, const QString& employee, int mode,
                                          std::array<double, 3> aeq, double dominant, double vectorSum,
                                          int vectorSumOption, int exposureSeconds)
{
    auto m = std::make_shared<clsA8MeasurementData>();
    m->Copy(like);
    m->TimeHistory.Clear();
    m->HistoryLength = 0;
    m->EnableTimeInterval = 0;
    m->EnableVDV = 0;
    m->iMeasurementType = static_cast<std::int16_t>(mode);
    m->ModeStr = mode == 1 ? QStringLiteral("HARM") : QStringLiteral("WBV");
    m->Employee = employee;
    m->Include = QStringLiteral("Y");
    m->AEq = aeq;
    m->Axis = {0, 1, 2};
    m->Scaling = mode == 2 ? std::array<double, 3>{1.4, 1.4, 1.0} : std::array<double, 3>{1.0, 1.0, 1.0};
    m->DominantAxis = dominant;
    m->VectorSum = vectorSum;
    m->EnableVectorSum = vectorSumOption;
    m->ExposureTime = exposureSeconds;
    // The meter calibrated when the log was taken (due a year later): these figures carry no overdue mark.
    const QDate due = m->StartDate.ToDate().addYears(1);
    m->FactoryCalDate = clsDate{static_cast<std::int16_t>(due.day()), static_cast<std::int16_t>(due.month()),
                                static_cast<std::int16_t>(due.year() % 100)};
    return m;
}

// Keeps only `groups` in the first folder of the open file and saves it under a new name.
void SaveWith(Workspace& ws, const std::vector<std::shared_ptr<clsGroup>>& groups, const QString& path)
{
    for (const auto& folder : ws.OpenFolders)
        folder->Groups.Clear();
    for (const auto& g : groups) {
        g->Number = ws.OpenFolders.Item(1)->Groups.Count() + 1;
        ws.OpenFolders.Item(1)->Groups.Add(g);
    }
    ASSERT_TRUE(SetDatafileName(ws, 1, path));
    ASSERT_TRUE(SaveDatafile(ws, 1));
}

// The measurement datafile: a group measured with one meter in g and one in m/s², and a grinder and a breaker
// on two dates. The log datafile: a hand-arm log whose meter had its vector-sum option off and a whole-body
// log whose meter had it on.
void WriteFixtures(const QString& dayPath, const QString& logPath)
{
    {
        FigureWorkspace s;
        ASSERT_TRUE(OpenDatafile(s.ws, Sample("hand-arm-day.cd5")));
        const auto like = std::static_pointer_cast<clsMeasurementData>(
            s.ws.OpenFolders.Item(1)->Groups.Item(1)->Measurements.Item(1));
        auto mixed = NewGroup(QStringLiteral("Mixed units"), 1, 2, false);
        mixed->Units = 2;
        const clsDate day{5, 3, 21};
        // 0.3 g, 0.4 g, 0 held in m/s²; 2.5 m/s² on one axis.
        for (auto m : {HandArm(*like, mixed->Name, day, 8, 0.3 * G, 0.4 * G, 0.0, 8, 2),
                       HandArm(*like, mixed->Name, day, 9, 2.5, 0.0, 0.0, 8, 0)}) {
            mixed->Measurements.Add(m);
            m->Number = mixed->Measurements.Count();
        }
        auto tool = NewGroup(QStringLiteral("Grinder and breaker"), 1, 2, false);
        for (auto m : {HandArm(*like, tool->Name, day, 8, 3.0, 4.0, 0.0, 3, 0),
                       HandArm(*like, tool->Name, clsDate{6, 3, 21}, 8, 3.0, 4.0, 12.0, 1, 0)}) {
            tool->Measurements.Add(m);
            m->Number = tool->Measurements.Count();
        }
        SaveWith(s.ws, {mixed, tool}, dayPath);
    }
    {
        FigureWorkspace s;
        ASSERT_TRUE(OpenDatafile(s.ws, Sample("whole-body-logs.cd8")));
        const auto like = std::static_pointer_cast<clsA8MeasurementData>(
            s.ws.OpenFolders.Item(1)->Groups.Item(1)->Measurements.Item(1));
        auto handArm = NewGroup(QStringLiteral("Hand-arm log"), 1, 1, true);
        // a_hv = √(2² + 3² + 6²) = 7; the meter's dominant axis 6.
        auto h = Log(*like, handArm->Name, 1, {2.0, 3.0, 6.0}, 6.0, 7.0, 0, 3600);
        h->Number = 1;
        handArm->Measurements.Add(h);
        auto wholeBody = NewGroup(QStringLiteral("Whole-body log"), 2, 0, true);
        // k·a = 0.28, 0.42, 0.40: dominant 0.42; the meter's vector sum √(0.28² + 0.42² + 0.40²) = 0.644.
        auto w = Log(*like, wholeBody->Name, 2, {0.2, 0.3, 0.4}, 0.42, 0.644, 1, 28800);
        w->Number = 1;
        wholeBody->Measurements.Add(w);
        SaveWith(s.ws, {handArm, wholeBody}, logPath);
    }
}

// The printed text of the calculator report of the view.
QString PrintedText(Workspace& ws, const MeasurementView& view, const QString& path)
{
    ReportViews views;
    views.Measurement = &view;
    QString error;
    const bool ok = WritePdfReport(
        path,
        [&](ReportPage& page) {
            PrintManager manager(ws, page, views);
            return manager.PrintView();
        },
        error, PrintManager::LaidOutOrientation(ws.CurrentView));
    EXPECT_TRUE(ok) << error.toStdString();
    return ok ? PdfPages(path).join('\n') : QString();
}

int ColumnStarting(const GridModel& grid, const QString& name)
{
    for (int c = 0; c < grid.Cols(); ++c)
        if (grid.Text(0, c) == name || grid.Text(0, c).startsWith(name + QStringLiteral("\n(")))
            return c;
    return -1;
}

struct TotalsExpected {
    const char* date;  // "" for a group's one totals line
    const char* a8;
    const char* points;
};

struct FigureCase {
    const char* file;  // "day.cd5" or "logs.cd8"
    const char* group;
    int mode;
    const char* unit;  // of the A(8) column and totals
    std::vector<const char*> a8;      // per row
    std::vector<const char*> points;  // per row
    std::vector<TotalsExpected> totals;
    const char* note;  // the start of a note under the table; "" for none
};

const std::vector<FigureCase>& Cases()
{
    static const std::vector<FigureCase> cases = {
        // The first measurement's unit, g, for both rows and the totals:
        //   row 1: a_hv = 0.5 g = 4.9033 m/s², T = 8 h: A(8) = 0.50 g; points = 100·(4.9033/2.5)² = 384.7 → 385
        //   row 2: 2.5 m/s², 8 h: A(8) = 2.5 / 9.80665 = 0.255 g → 0.25; points = 100·(2.5/2.5)² = 100
        //   total: √(4.9033² + 2.5²) = 5.5039 m/s² = 0.561 g → 0.56; 385 + 100 = 485 points
        {"day.cd5", "Mixed units", 1, "g", {"0.50", "0.25"}, {"385", "100"}, {{"", "0.56", "485"}},
         "Values converted to g for this group"},
        // Two dates, a totals line each (one sum would read 5.52 and 488 points, a day above the limit):
        //   05/03/21 grinder: a_hv = √(3² + 4²) = 5, T = 3 h: A(8) = 5·√(3/8) = 3.06;
        //            points = 100·(5/2.5)²·(3/8) = 150
        //   06/03/21 breaker: a_hv = √(3² + 4² + 12²) = 13, T = 1 h: A(8) = 13·√(1/8) = 4.60; points = 338
        {"day.cd5", "Grinder and breaker", 1, "m/s²", {"3.06", "4.60"}, {"150", "338"},
         {{"05/03/21", "3.06", "150"}, {"06/03/21", "4.60", "338"}}, "Measured on 2 dates (05/03/21 to 06/03/21)"},
        // The meter's vector-sum option off: the points still come from a_hv = 7, as the A(8) does:
        //   A(8) = 7·√(1/8) = 2.47; points = 100·(2.4749/2.5)² = 98 (the dominant axis 6 gave 72)
        {"logs.cd8", "Hand-arm log", 1, "m/s²", {"2.47"}, {"98"}, {{"", "2.47", "98"}}, ""},
        // The meter's vector-sum option on: the points still come from the dominant axis 0.42, as the A(8) does:
        //   A(8) = 0.42·√(8/8) = 0.42; points = 100·(0.42/0.5)² = 70.6 → 71 (the vector sum 0.644 gave 166)
        {"logs.cd8", "Whole-body log", 2, "m/s²", {"0.42"}, {"71"}, {{"", "0.42", "71"}}, ""},
    };
    return cases;
}

}  // namespace

TEST(FigureOutputs, UnitsDatesAndPointsReadTheSameOnScreenClipboardCommandLineAndPaper)
{
    QTemporaryDir dir;
    const QString day = dir.filePath(QStringLiteral("day.cd5"));
    const QString logs = dir.filePath(QStringLiteral("logs.cd8"));
    WriteFixtures(day, logs);
    ASSERT_FALSE(HasFailure());

    for (const FigureCase& c : Cases()) {
        SCOPED_TRACE(c.group);
        FigureWorkspace s;
        Workspace& ws = s.ws;
        const QString path = dir.filePath(QLatin1String(c.file));
        ASSERT_TRUE(OpenDatafile(ws, path));
        const auto folder = ws.OpenFolders.Item(1);
        int g = 1;
        while (g <= folder->Groups.Count() && folder->Groups.Item(g)->Name != QLatin1String(c.group))
            ++g;
        ASSERT_LE(g, folder->Groups.Count());
        const auto group = folder->Groups.Item(g);
        ws.CurrentFolderIndex = 1;
        ws.CurrentFolder = folder;
        ws.CurrentItemIndex = g;
        ws.CurrentGroup = group;
        ws.CurrentRow = 1;
        ws.CurrentMeasurementType = ws.SelectedTypeCode = group->iMeasurementType;
        ws.CurrentNodeKind = NodeKind::Group;
        MeasurementDisplay display(ws);
        display.resize(1200, 800);
        display.show();
        display.SetupMeasurementDisplay(static_cast<int>(MeasurementTab::Calculator), false);
        const MeasurementView& view = display.View();
        const CalculatorTable& table = view.Table(MeasurementTab::Calculator);
        const GridModel& grid = table.Grid;
        const QString unit = QString::fromUtf8(c.unit);

        // The model: headings with units, the hand-worked figures, a totals line per date, the bands of each.
        const int a8 = ColumnStarting(grid, QStringLiteral("Ai(8)"));
        const int points = ColumnStarting(grid, QStringLiteral("Exposure Points"));
        ASSERT_GE(a8, 0);
        ASSERT_GE(points, 0);
        EXPECT_EQ(grid.Text(0, a8), QStringLiteral("Ai(8)\n(%1)").arg(unit));
        EXPECT_EQ(grid.Text(0, points), QStringLiteral("Exposure Points"));
        if (c.mode == 1) {
            EXPECT_EQ(grid.Text(0, ColumnStarting(grid, QStringLiteral("Vector Sum"))),
                      QStringLiteral("Vector Sum\n(%1)").arg(unit));
        }
        EXPECT_EQ(grid.Text(0, ColumnStarting(grid, QStringLiteral("Exp"))), QStringLiteral("Exp\n(hh:mm)"));
        ASSERT_EQ(table.MeasurementRows, static_cast<int>(c.a8.size()));
        for (int r = 1; r <= table.MeasurementRows; ++r) {
            EXPECT_EQ(grid.Text(r, a8), QLatin1String(c.a8[static_cast<size_t>(r - 1)])) << r;
            EXPECT_EQ(grid.Text(r, points), QLatin1String(c.points[static_cast<size_t>(r - 1)])) << r;
        }
        ASSERT_EQ(grid.Rows(), 1 + table.MeasurementRows + static_cast<int>(c.totals.size()));
        const int dateColumn = ColumnStarting(grid, QStringLiteral("Date"));
        for (size_t t = 0; t < c.totals.size(); ++t) {
            const int r = 1 + table.MeasurementRows + static_cast<int>(t);
            EXPECT_EQ(grid.Text(r, dateColumn), QLatin1String(c.totals[t].date)) << t;
            EXPECT_EQ(grid.Text(r, a8), QLatin1String(c.totals[t].a8)) << t;
            EXPECT_EQ(grid.Text(r, points), QLatin1String(c.totals[t].points)) << t;
            EXPECT_EQ(grid.Level(r, points), PointsBand(c.mode, QString::fromLatin1(c.totals[t].points).toLongLong()))
                << t;
        }
        if (*c.note) {
            ASSERT_FALSE(table.Notes.isEmpty());
            EXPECT_THAT(table.Notes.join('\n'), ContainsText(QLatin1String(c.note))) << table.Notes.join('\n').toStdString();
        } else {
            EXPECT_TRUE(table.Notes.isEmpty()) << table.Notes.join('\n').toStdString();
        }

        // The screen draws the model and its notes.
        const CalcGrid& shown = *display.gridCalculator(static_cast<int>(MeasurementTab::Calculator));
        ASSERT_EQ(shown.Rows(), grid.Rows());
        for (int r = 0; r < grid.Rows(); ++r)
            for (int col = 0; col < grid.Cols(); ++col)
                EXPECT_EQ(shown.Text(r, col), grid.Text(r, col)) << r << "," << col;
        const auto* notes = display.findChild<QLabel*>(QStringLiteral("lblTableNotes0"));
        ASSERT_TRUE(notes);
        EXPECT_EQ(notes->text(), table.Notes.join('\n'));
        EXPECT_EQ(notes->isVisible(), !table.Notes.isEmpty());

        // The clipboard and the command line: the headings with units, each totals line, the notes.
        const QString copy = MeasurementClipboardText(ws, view, MeasurementTab::Calculator, 0);
        QApplication::clipboard()->setText(QStringLiteral("left over"));
        CopyViewToClipboard(ws, display, MeasurementViewMode);
        EXPECT_EQ(QApplication::clipboard()->text(), copy);
        EXPECT_EQ(RunCli({QStringLiteral("export"), path, QStringLiteral("--tab"), QStringLiteral("calculator"),
                          QStringLiteral("--group"), group->Name},
                         dir.path()),
                  copy);
        const QStringList lines = copy.split(QStringLiteral("\r\n"));
        ASSERT_GT(lines.size(), 3);
        const QStringList headings = lines[1].split('\t');
        const qsizetype copiedA8 = headings.indexOf(QStringLiteral("Ai(8) (%1)").arg(unit));
        const qsizetype copiedPoints = headings.indexOf(QStringLiteral("Exposure Points"));
        ASSERT_GE(copiedA8, 0);
        ASSERT_GE(copiedPoints, 0);
        for (size_t t = 0; t < c.totals.size(); ++t) {
            const QStringList cells = lines.value(3 + table.MeasurementRows + static_cast<int>(t)).split('\t');
            EXPECT_EQ(cells.value(copiedA8), QLatin1String(c.totals[t].a8)) << t;
            EXPECT_EQ(cells.value(copiedPoints), QLatin1String(c.totals[t].points)) << t;
            if (*c.totals[t].date) {
                EXPECT_THAT(cells, ContainsText(QLatin1String(c.totals[t].date))) << t;
            }
        }
        for (const QString& note : table.Notes)
            EXPECT_THAT(lines, ContainsText(note)) << note.toStdString();

        // The printed page: the unit under the A(8) heading, each totals line with its date and unit, the notes.
        const QString printed = PrintedText(ws, view, dir.filePath(QStringLiteral("%1.pdf").arg(g)));
        EXPECT_THAT(printed, ContainsText(QStringLiteral("(%1)").arg(unit)));
        for (const TotalsExpected& t : c.totals) {
            const QString on = *t.date ? QStringLiteral(" on ") + QLatin1String(t.date) : QString();
            EXPECT_THAT(printed, ContainsText(QStringLiteral("Total A(8)%1: %2 %3").arg(on, QLatin1String(t.a8), unit)))
                << on.toStdString();
            EXPECT_THAT(printed, ContainsText(QStringLiteral("Tot Exposure Points%1: %2").arg(on, QLatin1String(t.points))))
                << on.toStdString();
        }
        if (c.totals.size() > 1) {
            EXPECT_THAT(printed, ::testing::Not(ContainsText(QStringLiteral("Total A(8): "))));
        }
        for (const QString& note : table.Notes)
            EXPECT_THAT(printed.simplified(), ContainsText(note.simplified())) << note.toStdString();
    }
}
