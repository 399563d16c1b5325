// Timing of the measurement display on large inputs. Run a Release build:
//   build/release/bin/tremora-display-bench
// Each figure is printed with its ratio to the 300 ms a user waits at most, measured in the same run.
#include "BenchSupport.h"
#include "core/app/Application.h"
#include "core/model/Clock.h"
#include "core/app/Prompter.h"
#include "core/app/Workspace.h"
#include "core/app/FieldCatalogue.h"
#include "core/assessment/FieldText.h"
#include "core/assessment/ValueFormat.h"
#include "core/model/clsFolder.h"
#include "core/model/clsGroup.h"
#include "core/model/clsMeasurementData.h"
#include "gui/views/MeasurementDisplay.h"

#include <QApplication>
#include <QChartView>
#include <QElapsedTimer>
#include <QTabWidget>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The longest wait allowed for one action, in milliseconds; Report divides by it and marks
// whatever reaches it.
constexpr double BudgetMs = 300.0;

// Values depend only on the number and the record index, so runs work on the same data. Number 14
// gives ValueX 1.0 + 1 * 0.1 = 1.1, ValueY 0.5 + 0 * 0.2 = 0.5 and ValueZ 2.0 + 4 * 0.3 = 3.2.
std::shared_ptr<clsMeasurementData> Measurement(int number, int historyRecords)
{
    auto m = std::make_shared<clsMeasurementData>();
    m->Number = number;
    m->iMeasurementType = 1;
    m->Metric = 2;
    m->Instrument = QStringLiteral("Tremora HV100");
    m->ValueX = 1.0 + (number % 13) * 0.1;
    m->ValueY = 0.5 + (number % 7) * 0.2;
    m->ValueZ = 2.0 + (number % 5) * 0.3;
    m->OverX = m->OverY = m->OverZ = QStringLiteral("N");
    m->Include = QStringLiteral("Y");
    m->StartDate = clsDate{12, 11, 22};
    // The remainder keeps the minute within 0 to 59: number 75 starts at 7:15, as number 15 does.
    m->StartTime = clsTime{7, static_cast<std::int16_t>(number % 60), 0, 0};
    m->MeasurePeriod = clsTime{0, 5, 0, 0};
    m->ExpTime = clsTime{0, 30, 0, 0};
    m->HistoryInterval = 1;
    m->HistoryLength = historyRecords;
    m->TimeHistory.Reserve(static_cast<size_t>(historyRecords));
    // With 0 records the loop does not run and the history stays empty, which is what the group of
    // 5,000 uses.
    for (int i = 0; i < historyRecords; ++i) {
        auto r = std::make_shared<clsTimeHistory>();
        r->AEqAverageX = static_cast<float>(1.0 + std::sin(i * 0.01));
        r->AEqAverageY = static_cast<float>(0.5 + 0.3 * std::cos(i * 0.003));
        r->AEqAverageZ = static_cast<float>(2.0 + 0.1 * (i % 17));
        // The averages above do not fall below zero, so three times the average is never less than
        // the average itself.
        r->AmaxX = r->AEqAverageX * 3;
        r->AmaxY = r->AEqAverageY * 3;
        r->AmaxZ = r->AEqAverageZ * 3;
        m->TimeHistory.Add(r);
    }
    return m;
}

// The workspace is built from the prompter and the clock, and members are initialised in the order
// of their declaration, so both must stay above it.
struct Bench {
    bench::QuietPrompter prompter{false};  // shows nothing (missing pictures are not what is timed)
    SystemClock clock;
    Workspace ws{InitApplication(QStringLiteral("Tremora")), prompter, clock};

    // Puts the workspace in the state of a picked group without a window or a tree: the folder is
    // added first, then the current folder, group, row and node kind are set to match it. Folder,
    // item and row indexes count from 1.
    explicit Bench(std::shared_ptr<clsGroup> group)
    {
        auto folder = std::make_shared<clsFolder>();
        folder->Name = QStringLiteral("Bench");
        folder->Groups.Add(group);
        ws.OpenFolders.Add(folder);
        ws.CurrentFolder = folder;
        ws.CurrentFolderIndex = 1;
        ws.CurrentGroup = group;
        ws.CurrentItemIndex = 1;
        ws.CurrentRow = 1;
        ws.CurrentMeasurementType = group->iMeasurementType;
        ws.CurrentNodeKind = NodeKind::Group;
    }
};

// Median of `runs` timings in milliseconds.
double MedianMs(int runs, const std::function<void()>& work)
{
    // Needs at least one run, since the middle of an empty list would be read otherwise. The work
    // runs on the same objects each time, so one slow first run does not decide the figure.
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    // With 5 runs this is index 2, the third smallest; an even count would give the upper of the
    // two middle values.
    return times[times.size() / 2];
}

void Report(const char* what, double ms)
{
    // The comparison is strict: 150 ms prints 0.500 and no mark, while exactly 300 ms prints 1.000
    // and OVER.
    std::printf("%-62s %9.1f ms   %.3f of the %.0f ms budget%s\n", what, ms, ms / BudgetMs, BudgetMs,
                ms < BudgetMs ? "" : "   OVER");
}

}  // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication is constructed, because the platform plugin is chosen there. A
    // platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    // 1. Selecting a group of 5,000 measurements: the calculator table and the other tabs, painted.
    {
        auto group = std::make_shared<clsGroup>();
        group->iMeasurementType = 1;
        for (int i = 1; i <= 5000; ++i)
            group->Measurements.Add(Measurement(i, 0));
        // Declared before the display, which is given its workspace, so that it is destroyed after
        // it.
        Bench b(group);
        MeasurementDisplay display(b.ws);
        display.resize(1400, 900);
        display.show();
        // Handles the events of showing the window now, so that they do not fall into the first
        // timing.
        QApplication::processEvents();

        // The field texts alone, as any table of these measurements would need them.
        const double fieldsMs = MedianMs(5, [&b, &group]() {
            // A new one for each run, so that nothing gathered in it carries over to the next.
            TableFill fill;
            const std::vector<int> fields = SelectedFields(b.ws.Prefs.FieldLists[1][FieldTarget::Screen]);
            // Rows are passed counting from 1, while each field number is passed less one.
            for (int i = 1; i <= group->Measurements.Count(); ++i)
                for (int f : fields)
                    GetFieldText(b.ws, fill, FieldTarget::Screen, f - 1, i, 1);
        });
        const double selectMs = MedianMs(5, [&display]() {
            display.SetupMeasurementDisplay(0, false);
            // repaint paints before it returns; update would only queue the painting, outside the
            // timing.
            display.repaint();
        });
        b.ws.CurrentRow = 2500;
        const double rowMs = MedianMs(5, [&display]() {
            display.SetupMeasurementDisplay(0, true);
            display.repaint();
        });
        Report("select a group of 5,000 measurements (tables shown)", selectMs);
        Report("  of which the field texts of 5,000 rows x 16 columns", fieldsMs);
        Report("pick another row of the 5,000 (keepLists)", rowMs);
    }

    // 2. A history chart of 28,800 interval records (8 hours at 1 s), drawn, then the window resized.
    {
        auto group = std::make_shared<clsGroup>();
        group->iMeasurementType = 1;
        group->Measurements.Add(Measurement(1, 28800));
        Bench b(group);
        MeasurementDisplay display(b.ws);
        display.resize(1200, 800);
        display.show();
        display.SetupMeasurementDisplay(MeasurementDisplay::TabHistoryGraph, false);
        QApplication::processEvents();

        // Times building and painting together; the later timing of ShowHistoryChart alone shows
        // the share of the building.
        const double chartMs = MedianMs(5, [&display]() {
            display.ShowHistoryChart();
            display.chartHistory()->repaint();
        });
        // Even steps resize to 900 x 600 and odd ones to 1200 x 800. The window starts at 1200 x
        // 800, so each run really changes the size; after nine runs it stays at 900 x 600 for the
        // timings that follow.
        int step = 0;
        const double resizeMs = MedianMs(9, [&display, &step]() {
            display.resize(step % 2 ? 1200 : 900, step % 2 ? 800 : 600);
            ++step;
            QApplication::processEvents();
            display.chartHistory()->repaint();
        });
        const double tableMs = MedianMs(5, [&display]() {
            // Only the first run switches the tab; in the later ones it is already current, so the
            // median is that of filling and painting the table.
            display.listViewTab()->setCurrentIndex(MeasurementDisplay::TabHistoryTable);
            display.ShowHistoryTable(0);
            display.repaint();
        });
        const clsMeasurementBase& m = *group->Measurements.Item(1);
        const double formatMs = MedianMs(3, [&b, &m]() {
            // 115,200 values rising from 1.0 to about 2.152, each different from the one before.
            for (int i = 0; i < 28800 * 4; ++i)
                FormatMeasurementValue(b.ws, 1.0 + i * 1e-5, 2, m.Metric, m.Units, m.Instrument);
        });
        const double buildMs = MedianMs(5, [&display]() { display.ShowHistoryChart(); });
        Report("history chart of 28,800 records (formatted, thinned, drawn)", chartMs);
        Report("  of which building the chart (no painting)", buildMs);
        Report("  of which formatting 4 x 28,800 values alone", formatMs);
        std::printf("%-62s %9d points per series\n", "  drawn", display.HistoryDrawnPoints());
        Report("resize the window with that chart shown (relayout + repaint)", resizeMs);
        Report("first page of the history table of 28,800 records", tableMs);
    }
    // A figure over the budget is only marked in the output; it does not change the exit code.
    return 0;
}
