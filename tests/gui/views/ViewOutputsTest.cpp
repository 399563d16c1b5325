// Every output of a view reads the same model: for each group of the samples and each tab it shows, the screen,
// the clipboard, tremora-cli export and the printed page carry the model's texts, units and band names; for the
// survey's locations the copy, tremora-cli export and the printed table carry each reading's own unit.
#include "../printing/PdfTools.h"
#include "ScriptedPrompter.h"
#include "core/app/Application.h"
#include "core/model/Clock.h"
#include "core/app/Workspace.h"
#include "core/assessment/ClipboardText.h"
#include "core/app/FieldCatalogue.h"
#include "core/assessment/LocationCharts.h"
#include "core/datafiles/FileManager.h"
#include "core/model/clsLocation.h"
#include "gui/printing/PrintManager.h"
#include "gui/printing/ReportDocument.h"
#include "gui/printing/ReportPage.h"
#include "gui/views/BandColours.h"
#include "gui/views/CalcGrid.h"
#include "gui/views/ClipboardExport.h"
#include "core/views/LocationView.h"
#include "gui/views/MeasurementDisplay.h"
#include "core/views/MeasurementView.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QLabel>
#include <QProcess>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QLocale British(QLocale::English, QLocale::UnitedKingdom);

// The samples are read from the source tree through a path fixed at compile time, so the test does
// not depend on the directory it is started from.
QString Sample(const QString& name) { return QStringLiteral(TREMORA_SOURCE_DIR "/resources/samples/") + name; }

// tremora-cli as built, with empty settings and a British locale, as the workspace below has them.
QString RunCli(const QStringList& args, const QString& configHome)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Settings are looked up in the test's temporary directory, so those of the user running the
    // tests cannot change the output.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    env.insert(QStringLiteral("LANG"), QStringLiteral("en_GB.UTF-8"));
    // LC_ALL outranks LANG and the single LC_ variables, so a locale set on the machine cannot
    // alter the number and date texts that are compared with this process.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_GB.UTF-8"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TREMORA_BINARY_DIR "/bin/tremora-cli"), args);
    // waitForFinished is also false when the program could not be started. The failure is recorded
    // without ending the test, and the empty result then fails the caller's comparison as well.
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        ADD_FAILURE() << "tremora-cli " << args.join(' ').toStdString() << ": "
                      << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The texts of a grid on screen and of its model, row by row; levels on screen come from the cell colours.
QStringList ScreenTexts(const CalcGrid& g)
{
    QStringList rows;
    for (int r = 0; r < g.Rows(); ++r) {
        QStringList row;
        for (int c = 0; c < g.Cols(); ++c)
            row << g.Text(r, c);
        rows << row.join('|');
    }
    return rows;
}
// The model's texts as the screen shows them: a row with a remark (an overdue calibration) has its first cell
// marked with a dagger.
QStringList ModelTexts(const GridModel& m)
{
    // Some callers split these rows at '|' again to get the cells back, which works only while no
    // cell text contains that character.
    QStringList rows;
    for (int r = 0; r < m.Rows(); ++r) {
        QStringList row;
        for (int c = 0; c < m.Cols(); ++c)
            row << (c == 0 && !m.RowRemark(r).isEmpty() ? m.Text(r, c) + QChar(0x2020) : m.Text(r, c));
        rows << row.join('|');
    }
    return rows;
}
// Every band of the model shows in its colour on screen, and no other cell is coloured.
void ExpectBands(const CalcGrid& g, const GridModel& m)
{
    // The loop covers the model's size only. The comparison of texts made before each call is what
    // proves that the grid on screen has the same number of rows.
    for (int r = 0; r < m.Rows(); ++r)
        for (int c = 0; c < m.Cols(); ++c)
            EXPECT_EQ(g.Background(r, c), BandColours::ForLevel(m.Level(r, c))) << r << "," << c;
}

// The printed text of a view's report with its tab open.
QString PrintedText(Workspace& ws, const MeasurementView& view, const QString& path)
{
    // The page orientation is taken from ws.CurrentView, so the workspace has to be on the right
    // view before the call. When writing fails the result is empty, and the callers' searches for
    // any text then fail too.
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

// True when every text appears in the line, in this order.
bool InOrder(const QString& line, const QStringList& texts)
{
    // Each search starts where the last match ended, so two equal cells need two occurrences in
    // the line. Blank cells are skipped because they leave nothing to find on paper. A text may
    // match inside a longer one: in the line "1 12 3" the texts "1" and "2" are found at 0 and 3,
    // whereas "3" followed by "1" is not.
    qsizetype from = 0;
    for (const QString& t : texts) {
        if (t.trimmed().isEmpty())
            continue;
        const qsizetype at = line.indexOf(t.trimmed(), from);
        if (at < 0)
            return false;
        from = at + t.trimmed().size();
    }
    return true;
}

// The line of the printed text that holds the texts in order.
bool PrintedRow(const QString& printed, const QStringList& texts)
{
    // The texts must all be on one line; cells spread over two printed lines do not count as a
    // row. If every text is blank, the first line already matches.
    for (const QString& line : printed.split('\n'))
        if (InOrder(line, texts))
            return true;
    return false;
}

// ws is constructed from prompter and clock, and members are initialised in the order they are
// declared, so both have to stay above it. The fixed clock gives ws the same time in every run.
struct SampleWorkspace {
    ScriptedPrompter prompter;
    FixedClock clock{QDateTime(QDate(2024, 3, 1), QTime(12, 0))};
    Workspace ws{InitApplication(QStringLiteral("Tremora"), British), prompter, clock};
};

// Pairs the name that the --tab option takes with the tab it stands for. The enumerator's value
// also serves as the tab's index in the display. A new row needs a case in both switches of the
// test below, as their default branches check nothing.
const struct {
    const char* cli;
    MeasurementTab tab;
} Tabs[] = {{"calculator", MeasurementTab::Calculator},
            {"vdv", MeasurementTab::Vdv},
            {"cumulative", MeasurementTab::Cumulative},
            {"alarms", MeasurementTab::Alarms},
            {"history-table", MeasurementTab::HistoryTable}};

}  // namespace

TEST(ViewOutputs, EveryTabOfTheSamplesReadsTheSameOnScreenClipboardCommandLineAndPaper)
{
    QTemporaryDir dir;
    int checkedTabs = 0;
    for (const char* sample : {"hand-arm-day.cd5", "whole-body-logs.cd8"}) {
        SampleWorkspace s;
        Workspace& ws = s.ws;
        ASSERT_TRUE(OpenDatafile(ws, Sample(QLatin1String(sample))));
        MeasurementDisplay display(ws);
        display.resize(1200, 800);
        display.show();
        QSet<QString> seen;  // tremora-cli --group picks the first group of a name
        for (int f = 1; f <= ws.OpenFolders.Count(); ++f) {
            const auto folder = ws.OpenFolders.Item(f);
            for (int g = 1; g <= folder->Groups.Count(); ++g) {
                const auto group = folder->Groups.Item(g);
                // Leaving out empty groups also protects the later use of Item(1), which needs at
                // least one measurement.
                if (group->Delete == "D" || group->Measurements.IsEmpty() || seen.contains(group->Name))
                    continue;
                seen.insert(group->Name);
                // This selects the group by hand, as a click in the tree would otherwise do.
                // Indexes count from 1, and each index has to name the same folder or group as the
                // pointer set beside it.
                ws.CurrentFolderIndex = f;
                ws.CurrentFolder = folder;
                ws.CurrentItemIndex = g;
                ws.CurrentGroup = group;
                // Row 1 matches the measurement m taken below as Item(1), from which the history
                // table's expected page is built.
                ws.CurrentRow = 1;
                ws.CurrentMeasurementType = ws.SelectedTypeCode = group->iMeasurementType;
                ws.CurrentNodeKind = NodeKind::Group;
                for (const auto& t : Tabs) {
                    const int tab = static_cast<int>(t.tab);
                    // The tab is opened before the view is asked whether it shows it. A tab that
                    // is not shown is left without being counted.
                    display.SetupMeasurementDisplay(tab, false);
                    const MeasurementView& view = display.View();
                    if (!view.Shown(t.tab))
                        continue;
                    SCOPED_TRACE(std::string(sample) + " / " + group->Name.toStdString() + " / " + t.cli);
                    ++checkedTabs;
                    // A fatal check, because everything below reads the grids of this tab and
                    // would be comparing the wrong one.
                    ASSERT_EQ(display.listViewTab()->currentIndex(), tab);
                    const clsMeasurementBase& m = *group->Measurements.Item(1);

                    // The screen draws the model.
                    switch (t.tab) {
                    case MeasurementTab::Calculator:
                    case MeasurementTab::Vdv:
                        EXPECT_EQ(ScreenTexts(*display.gridCalculator(tab)), ModelTexts(view.Table(t.tab).Grid));
                        ExpectBands(*display.gridCalculator(tab), view.Table(t.tab).Grid);
                        break;
                    case MeasurementTab::Cumulative:
                        EXPECT_EQ(ScreenTexts(*display.gridCumulative(tab)), ModelTexts(view.Cumulative));
                        break;
                    case MeasurementTab::Alarms: {
                        EXPECT_EQ(ScreenTexts(*display.gridAlarms()), ModelTexts(view.Alarms));
                        ExpectBands(*display.gridAlarms(), view.Alarms);
                        EXPECT_EQ(display.lblAlarms()->text(), view.AlarmCaption);
                        QStringList legend;
                        // The labels are found by object name, so these four names have to stay
                        // set on them, and their order here has to follow that of LegendCaptions.
                        for (const char* name : {"lblGreen", "lblYellow", "lblOrange", "lblRed"})
                            legend << display.findChild<QLabel*>(name)->text();
                        EXPECT_EQ(legend, view.LegendCaptions);
                        break;
                    }
                    case MeasurementTab::HistoryTable:
                        // The expected page is built here from the first measurement, and again
                        // with the same arguments for the printed check, so screen and paper are
                        // held to the same rows.
                        EXPECT_EQ(ScreenTexts(*display.gridTimeHistory()), ModelTexts(HistoryTablePage(ws, m, 0, 0)));
                        break;
                    default:
                        break;
                    }

                    // The clipboard and the command line give the model's copy.
                    const QString copy = MeasurementClipboardText(ws, view, t.tab, 0);
                    EXPECT_FALSE(copy.isEmpty());
                    // A known text goes in first, so a copy that does nothing fails instead of
                    // passing on what the previous tab left in the clipboard.
                    QApplication::clipboard()->setText(QStringLiteral("left over"));
                    CopyViewToClipboard(ws, display, MeasurementViewMode);
                    EXPECT_EQ(QApplication::clipboard()->text(), copy);
                    // The program opens the sample itself in another process and is told only the
                    // tab and the group's name. Equal output therefore shows that the copy does
                    // not depend on state that this workspace has gathered from earlier groups.
                    EXPECT_EQ(RunCli({QStringLiteral("export"), Sample(QLatin1String(sample)), QStringLiteral("--tab"),
                                      QLatin1String(t.cli), QStringLiteral("--group"), group->Name},
                                     dir.path()),
                              copy);

                    // The printed page carries the model's texts: the Print field list's cells row by row, the
                    // grids' cells and every band by its name.
                    const QString printed =
                        PrintedText(ws, view, dir.filePath(QStringLiteral("%1-%2.pdf").arg(f).arg(g * 10 + tab)));
                    switch (t.tab) {
                    case MeasurementTab::Calculator:
                    case MeasurementTab::Vdv: {
                        // Paper has its own field list, so the expected table is built anew for
                        // FieldTarget::Print instead of taking the screen's table from the view.
                        const CalculatorTable printTable =
                            BuildCalculatorTable(ws, *group, t.tab, FieldTarget::Print, 1, m.iMeasurementType);
                        // Row 0 is left out, and so is anything after the measurement rows; the
                        // totals are looked for by their labels below.
                        for (int r = 1; r <= printTable.MeasurementRows; ++r) {
                            QStringList cells;
                            // Fields runs parallel to the grid's columns, which is how the Note
                            // column is recognised and kept out of the search.
                            for (int c = 0; c < printTable.Grid.Cols(); ++c)
                                if (FieldName(printTable.Mode, printTable.Fields[static_cast<size_t>(c)]) != "Note")
                                    cells << printTable.Grid.Text(r, c);
                            EXPECT_TRUE(PrintedRow(printed, cells)) << cells.join('|').toStdString();
                        }
                        // The total is expected on paper only when the group has some exposure to
                        // add up; with a sum of zero nothing is claimed about the line.
                        if (t.tab == MeasurementTab::Calculator && printTable.Exposure.SumHarmSquared > 0) {
                            EXPECT_THAT(printed, ContainsText("Total A(8): " + printTable.TotalsText.DailyA8));
                        }
                        if (t.tab == MeasurementTab::Vdv && printTable.Exposure.SumShiftVdv4 > 0) {
                            EXPECT_THAT(printed, ContainsText("Total VDV: " + printTable.TotalsText.TotalVdv));
                        }
                        break;
                    }
                    case MeasurementTab::Cumulative:
                    case MeasurementTab::Alarms:
                        // Both tabs print the cumulative grid, so the two cases share this loop;
                        // the alarms page adds its caption and its own grid.
                        for (int r = 0; r < view.Cumulative.Rows(); ++r)
                            EXPECT_TRUE(PrintedRow(printed, ModelTexts(view.Cumulative)[r].split('|'))) << r;
                        if (t.tab == MeasurementTab::Alarms) {
                            EXPECT_THAT(printed, ContainsText(view.AlarmCaption));
                            for (int r = 0; r < view.Alarms.Rows(); ++r) {
                                QStringList cells;
                                // A cell with a band level is expected as the band's caption, not
                                // as its grid text, since the screen tells the level by colour.
                                // Cells without a level are expected with their text.
                                for (int c = 0; c < view.Alarms.Cols(); ++c)
                                    cells << (view.Alarms.Level(r, c) == BandLevel::None
                                                  ? view.Alarms.Text(r, c)
                                                  : BandCaption(view.Alarms.Level(r, c)));
                                EXPECT_TRUE(PrintedRow(printed, cells)) << cells.join('|').toStdString();
                            }
                        }
                        break;
                    case MeasurementTab::HistoryTable: {
                        const GridModel page = HistoryTablePage(ws, m, 0, 0);
                        // At most the first 30 rows are looked up, headings included, so a longer
                        // page is checked for rows 0 to 29.
                        for (int r = 0; r < std::min(page.Rows(), 30); ++r) {
                            // The headings' first lines are one printed line, their units the next.
                            QStringList cells;
                            for (const QString& cell : ModelTexts(page)[r].split('|'))
                                cells << cell.section('\n', 0, 0);
                            EXPECT_TRUE(PrintedRow(printed, cells)) << r;
                        }
                        break;
                    }
                    default:
                        break;
                    }
                }
            }
        }
    }
    // Both samples have groups: the table above ran over real views.
    EXPECT_GT(checkedTabs, 4);
}

TEST(ViewOutputs, SurveyReadingsCarryTheirQuantitysUnitInEveryOutput)
{
    QTemporaryDir dir;
    SampleWorkspace s;
    Workspace& ws = s.ws;
    const QString path = Sample(QStringLiteral("location-survey.cd3"));
    ASSERT_TRUE(OpenDatafile(ws, path));
    // One run exports all locations of the file; the loop below then looks for each reading's line
    // in this text.
    const QString exported = RunCli({QStringLiteral("export"), path, QStringLiteral("--locations")}, dir.path());
    QSet<QString> units;
    for (int f = 1; f <= ws.OpenFolders.Count(); ++f) {
        const auto folder = ws.OpenFolders.Item(f);
        for (int j = 1; j <= folder->Locations->Count(); ++j) {
            const clsLocation& location = *folder->Locations->Item(j);
            if (location.Delete == "D" || location.LocationDatas.IsEmpty())
                continue;
            SCOPED_TRACE(location.Name.toStdString());
            const GridModel grid = LocationTableGrid(location, ws.App.Locale);

            ws.CurrentFolderIndex = f;
            ws.CurrentFolder = folder;
            // For a location view the item index counts locations, not groups as in the test
            // above. The current view has to be set as well, since the printed page takes its
            // orientation from it.
            ws.CurrentItemIndex = j;
            ws.CurrentView = ViewKind::LocationTable;
            // CopyViewToClipboard takes a display as an argument, but no tab of this one is ever
            // set up, so the copied readings have to come from the workspace's selection.
            MeasurementDisplay unused(ws);
            QApplication::clipboard()->setText(QStringLiteral("left over"));
            CopyViewToClipboard(ws, unused, QStringLiteral("LOGTABLE"));
            // Reading r is expected at index 2 + r: three lines come first, so grid row 1 is at
            // index 3, and its value is the fourth field between tabs. Using value() gives an
            // empty text when the copy is too short, so that shows up as a failed comparison and
            // not as a crash.
            const QStringList copied = QApplication::clipboard()->text().split(QStringLiteral("\r\n"));
            // A location with the same number in another folder reuses this file name. That does
            // no harm, because PrintedText reads each PDF back before the next one is written.
            const QString printed = PrintedText(ws, MeasurementView{}, dir.filePath(QStringLiteral("l%1.pdf").arg(j)));

            for (int r = 1; r < grid.Rows(); ++r) {
                const QString value = grid.Text(r, LocationColumn::Value);
                const QString type = grid.Text(r, LocationColumn::Type);
                // endsWith also holds for an empty unit, so a type without a unit would pass here.
                // It would still put an empty text into the set and fail the comparison after the
                // loops.
                EXPECT_TRUE(value.endsWith(LocationValueUnit(type))) << value.toStdString();
                units.insert(LocationValueUnit(type));
                // The copy: the line of the reading's number.
                EXPECT_EQ(copied.value(2 + r).split('\t').value(3), value) << r;
                // The command line prints the same lines.
                EXPECT_THAT(exported, ContainsText(copied.value(2 + r) + QStringLiteral("\r\n"))) << r;
                // The printed table: date, time, value, detector on one line.
                EXPECT_TRUE(PrintedRow(printed, {grid.Text(r, LocationColumn::Date), grid.Text(r, LocationColumn::Time),
                                                 value, grid.Text(r, LocationColumn::Detector)}))
                    << value.toStdString();
            }
        }
    }
    // The survey has to contain at least one reading for each of the three units and none with
    // another, so both a missing and an additional unit fail.
    EXPECT_EQ(units, (QSet<QString>{"ms-2", "mms-1", "um"}));
}
