// tremora-cli report FILE --out REPORT.pdf with a view: the printed report of a group's measurement display
// (one tab), of every group, of a location (table or chart), of a snapshot or of two snapshots compared. The
// pages are drawn by the desktop program's printing code, as its Export as PDF draws them, on the offscreen
// platform so no display is needed.
#include "CliCommand.h"
#include "CommandLine.h"
#include "core/app/ViewKinds.h"
#include "core/app/PreferencesStore.h"
#include "core/app/Workspace.h"
#include "core/assessment/SafeText.h"
#include "core/assessment/LocationCharts.h"
#include "core/datafiles/FileManager.h"
#include "core/model/clsFolder.h"
#include "core/model/clsGroup.h"
#include "core/model/clsLocation.h"
#include "core/model/clsOctave.h"
#include "gui/printing/PrintManager.h"
#include "gui/printing/ReportDocument.h"
#include "gui/printing/ReportPage.h"
#include "core/views/MeasurementView.h"

#include <QApplication>
#include <exception>
#include <memory>
#include <optional>

namespace {

// The help and the errors are translated (context "ReportCommand"); the synopsis, option names and tab names
// are typed and stay as they are. The report's own texts are the desktop program's printing's.
const char* const ReportSynopsis =
    "FILE --out REPORT.pdf (--group NAME [--tab calculator|vdv|cumulative|history-table|history-graph|trend|alarms] "
    "[--row N] | --all-groups | --location NAME [--chart] | --snapshot NAME | --compare FIRST SECOND)";

const QStringList TabNames = {QStringLiteral("calculator"),    QStringLiteral("vdv"),
                              QStringLiteral("cumulative"),    QStringLiteral("history-table"),
                              QStringLiteral("history-graph"), QStringLiteral("trend"),
                              QStringLiteral("alarms")};

const QLatin1String Deleted("D");

struct ReportRequest {
    QString File, Out, Group, Location, Snapshot, CompareFirst, CompareSecond;
    bool AllGroups = false, Chart = false;
    int Tab = 0, Row = 1;
};

// The snapshot pair of --compare FIRST SECOND: the parser takes one value an option, so the second name is
// passed as a hidden option of its own.
const QString CompareSecond = QStringLiteral("compare-second");

QStringList WithCompareSecond(const QStringList& args)
{
    QStringList result;
    for (int i = 0; i < args.size(); ++i) {
        result << args[i];
        if (args[i] == QLatin1String("--"))
            return result + args.mid(i + 1);
        const bool compare = args[i] == QLatin1String("--compare") || args[i].startsWith(QLatin1String("--compare="));
        const int second = args[i] == QLatin1String("--compare") ? i + 2 : i + 1;
        if (compare && second < args.size()) {
            if (second == i + 2)
                result << args[i + 1];
            result << QLatin1String("--") + CompareSecond << args[second];
            i = second;
        }
    }
    return result;
}

// Reads the arguments into a request; the exit code when the command ends here (help, version, a wrong call).
std::optional<int> Parse(const QStringList& args, ReportRequest& r, QTextStream& out, QTextStream& err)
{
    CommandLine line(QStringLiteral("report"), QString::fromLatin1(ReportSynopsis),
                     QCoreApplication::translate("ReportCommand",
                                                 "Print a report of a datafile's group, every group, a location or "
                                                 "snapshots into a PDF,\nas the desktop program's Export as PDF "
                                                 "does."));
    line.Add(QCommandLineOption(
        QStringLiteral("out"),
        QCoreApplication::translate("ReportCommand", "The PDF file to write; - for standard output."),
        QStringLiteral("REPORT.pdf")));
    line.Add(QCommandLineOption(QStringLiteral("group"),
                                QCoreApplication::translate("ReportCommand", "The measurement display of that group."),
                                QStringLiteral("NAME")));
    line.Add(
        QCommandLineOption(QStringLiteral("tab"),
                           QCoreApplication::translate("ReportCommand", "With --group: the tab (default calculator)."),
                           QStringLiteral("TAB")));
    line.Add(QCommandLineOption(
        QStringLiteral("row"),
        QCoreApplication::translate("ReportCommand", "With --group: the measurement selected (from 1)."),
        QStringLiteral("N")));
    line.Add(QCommandLineOption(QStringLiteral("all-groups"),
                                QCoreApplication::translate("ReportCommand", "The calculator of every group.")));
    line.Add(QCommandLineOption(QStringLiteral("location"),
                                QCoreApplication::translate("ReportCommand", "A legacy location's table."),
                                QStringLiteral("NAME")));
    line.Add(QCommandLineOption(QStringLiteral("chart"),
                                QCoreApplication::translate("ReportCommand", "With --location: its chart instead.")));
    line.Add(QCommandLineOption(QStringLiteral("snapshot"),
                                QCoreApplication::translate("ReportCommand", "An octave snapshot."),
                                QStringLiteral("NAME")));
    line.Add(QCommandLineOption(
        QStringLiteral("compare"),
        QCoreApplication::translate("ReportCommand", "Two snapshots compared, SECOND against FIRST."),
        QStringLiteral("FIRST SECOND")));
    QCommandLineOption second(CompareSecond, QString(), QStringLiteral("SECOND"));
    second.setFlags(QCommandLineOption::HiddenFromHelp);
    line.Add(second);
    if (const auto done = line.Read(WithCompareSecond(args), out, err))
        return done;
    const auto value = [&](const char* name) { return line.Value(QLatin1String(name)); };
    r.Out = value("out");
    r.Group = value("group");
    r.Location = value("location");
    r.Snapshot = value("snapshot");
    r.CompareFirst = value("compare");
    r.CompareSecond = line.Value(CompareSecond);
    r.AllGroups = line.IsSet(QStringLiteral("all-groups"));
    r.Chart = line.IsSet(QStringLiteral("chart"));
    if (line.IsSet(QStringLiteral("compare")) && !line.IsSet(CompareSecond))
        return line.Wrong(err, QCoreApplication::translate("ReportCommand", "--compare takes two snapshot names"));
    if (line.IsSet(QStringLiteral("tab"))) {
        r.Tab = static_cast<int>(TabNames.indexOf(value("tab")));
        if (r.Tab < 0)
            return line.Wrong(err, QCoreApplication::translate("ReportCommand", "--tab takes %1, not %2")
                                       .arg(TabNames.join(QStringLiteral(", ")), value("tab")));
    }
    if (line.IsSet(QStringLiteral("row"))) {
        bool ok = false;
        r.Row = value("row").toInt(&ok);
        if (!ok || r.Row < 1)
            return line.Wrong(err,
                              QCoreApplication::translate("ReportCommand", "--row takes a measurement number from 1"));
    }
    // Each view option given counts, so that one given twice is refused as two views are.
    qsizetype views = r.AllGroups ? 1 : 0;
    for (const char* name : {"group", "location", "snapshot", "compare"})
        views += line.Values(QLatin1String(name)).size();
    if (line.Positional().size() != 1)
        return line.Wrong(err, QCoreApplication::translate("ReportCommand", "name one datafile"));
    r.File = line.Positional().front();
    if (r.Out.isEmpty())
        return line.Wrong(
            err, QCoreApplication::translate("ReportCommand",
                                             "name the PDF to write (--out REPORT.pdf, or - for standard output)"));
    if (views != 1)
        return line.Wrong(
            err, QCoreApplication::translate(
                     "ReportCommand", "choose one of --group, --all-groups, --location, --snapshot and --compare"));
    if (r.Group.isEmpty() && (line.IsSet(QStringLiteral("tab")) || line.IsSet(QStringLiteral("row"))))
        return line.Wrong(err, QCoreApplication::translate("ReportCommand", "--tab and --row go with --group"));
    if (r.Chart && r.Location.isEmpty())
        return line.Wrong(err, QCoreApplication::translate("ReportCommand", "--chart goes with --location"));
    return std::nullopt;
}

// Selects a group as a click on its node does.
void SelectGroup(Workspace& ws, int folderIndex, int g, int row)
{
    ws.CurrentFolderIndex = folderIndex;
    ws.CurrentFolder = ws.OpenFolders.Item(folderIndex);
    ws.CurrentItemIndex = g;
    ws.CurrentGroup = ws.CurrentFolder->Groups.Item(g);
    ws.CurrentRow = row;
    ws.SelectedTypeCode = ws.CurrentMeasurementType = ws.CurrentGroup->iMeasurementType;
    ws.TargetGroupIndex = static_cast<std::int16_t>(g);
    ws.TargetIsNotGroup = false;
    ws.CurrentNodeKind = NodeKind::Group;
}

// The groups in the order the data tree lists them: folder by folder, by measurement type, in collection order.
std::vector<std::pair<int, int>> GroupsInTreeOrder(const Workspace& ws)
{
    std::vector<std::pair<int, int>> order;
    for (int f = 1; f <= ws.OpenFolders.Count(); ++f) {
        const clsFolder& folder = *ws.OpenFolders.Item(f);
        for (int m = 1; m <= 5; ++m)
            for (int g = 1; g <= folder.Groups.Count(); ++g)
                if (folder.Groups.Item(g)->iMeasurementType == m)
                    order.emplace_back(f, g);
    }
    return order;
}

// The view of the selected group with a tab open, as the display would show it; false when the group does
// not show that tab.
bool OpenView(Workspace& ws, MeasurementView& view, int tab)
{
    view = BuildMeasurementView(ws);
    if (!view.Valid || tab < 0 || tab >= MeasurementTabCount || !view.TabShown[static_cast<size_t>(tab)])
        return false;
    view.OpenTab = tab;
    ws.CurrentView = ViewKind::Measurement;
    return true;
}

bool FindSnapshot(const Workspace& ws, const QString& name, int& folderIndex, int& k)
{
    for (int f = 1; f <= ws.OpenFolders.Count(); ++f) {
        const auto& octaves = ws.OpenFolders.Item(f)->Octaves;
        for (int i = 1; octaves && i <= octaves->Count(); ++i)
            if (octaves->Item(i)->Delete != Deleted && octaves->Item(i)->Name == name) {
                folderIndex = f;
                k = i;
                return true;
            }
    }
    return false;
}

bool Draw(PrintManager& manager)
{
    try {
        return manager.PrintView();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

namespace {
QtMessageHandler previousHandler = nullptr;

// The offscreen platform's notes about windows that are never on a screen say nothing to the user.
void ReportMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && (message.contains(QLatin1String("propagateSizeHints")) ||
                                 message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR"))))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
}
}  // namespace

std::unique_ptr<QCoreApplication> MakeReportApplication(int& argc, char** argv)
{
    previousHandler = qInstallMessageHandler(ReportMessageHandler);
    // Drawing text and charts needs the GUI modules, never a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QApplication>(argc, argv);
}

namespace {

// What the report draws: the view chosen, the data of its chart, and the drawing of its pages.
struct ReportDrawing {
    ReportViews Views;
    MeasurementView View;
    std::optional<LegacyChart> Chart;
    std::function<bool(ReportPage&)> Draw;
};

// Every group's calculator, one after the other in tree order.
int ChooseAllGroups(Workspace& ws, const ReportRequest& r, ReportDrawing& d, QTextStream& err)
{
    d.Draw = [&ws, &d](ReportPage& page) {
        bool any = false;
        for (const auto& [f, g] : GroupsInTreeOrder(ws)) {
            if (ws.OpenFolders.Item(f)->Groups.Item(g)->Measurements.IsEmpty())
                continue;
            SelectGroup(ws, f, g, 1);
            OpenView(ws, d.View, static_cast<int>(MeasurementTab::Calculator));
            if (any)
                page.NewPage();
            PrintManager manager(ws, page, d.Views);
            if (!Draw(manager))
                return false;
            any = true;
        }
        return any;
    };
    // A report of every group is laid out as a measurement report.
    ws.CurrentView = ViewKind::Measurement;
    if (GroupsInTreeOrder(ws).empty()) {
        err << "tremora-cli report: "
            << QCoreApplication::translate("ReportCommand", "%1 has no groups").arg(VisibleControls(r.File))
            << Qt::endl;
        return 1;
    }
    return 0;
}

// One tab of the first group of that name in tree order.
int ChooseGroup(Workspace& ws, const ReportRequest& r, ReportDrawing& d, QTextStream& err)
{
    const QString name = QLatin1Char('"') + VisibleControls(r.Group) + QLatin1Char('"');
    bool found = false;
    for (const auto& [f, g] : GroupsInTreeOrder(ws))
        if (!found && ws.OpenFolders.Item(f)->Groups.Item(g)->Name == r.Group) {
            SelectGroup(ws, f, g, r.Row);
            found = true;
        }
    if (!found) {
        err << "tremora-cli report: "
            << QCoreApplication::translate("ReportCommand", "no group named %1 in %2")
                   .arg(name, VisibleControls(r.File))
            << Qt::endl;
        return 1;
    }
    const int count = ws.CurrentGroup->Measurements.Count();
    if (count == 0) {
        err << "tremora-cli report: "
            << QCoreApplication::translate("ReportCommand", "the group %1 has no measurements").arg(name) << Qt::endl;
        return 1;
    }
    if (r.Row > count) {
        err << "tremora-cli report: "
            << QCoreApplication::translate("ReportCommand", "the group %1 has %2 measurements, not %3")
                   .arg(name, QString::number(count), QString::number(r.Row))
            << Qt::endl;
        return 1;
    }
    if (!OpenView(ws, d.View, r.Tab)) {
        err << "tremora-cli report: "
            << QCoreApplication::translate("ReportCommand", "the group %1 has no %2 tab").arg(name, TabNames[r.Tab])
            << Qt::endl;
        return 1;
    }
    return 0;
}

// A legacy location's table or chart.
int ChooseLocation(Workspace& ws, const ReportRequest& r, ReportDrawing& d, QTextStream& err)
{
    bool found = false;
    for (int f = 1; f <= ws.OpenFolders.Count() && !found; ++f) {
        const auto& locations = ws.OpenFolders.Item(f)->Locations;
        for (int j = 1; locations && j <= locations->Count() && !found; ++j)
            if (locations->Item(j)->Delete != Deleted && locations->Item(j)->Name == r.Location) {
                ws.CurrentFolderIndex = f;
                ws.CurrentFolder = ws.OpenFolders.Item(f);
                ws.CurrentItemIndex = j;
                ws.CurrentNodeKind = NodeKind::Location;
                found = true;
            }
    }
    if (!found) {
        err << "tremora-cli report: "
            << QCoreApplication::translate("ReportCommand", "no location named \"%1\" in %2")
                   .arg(VisibleControls(r.Location), VisibleControls(r.File))
            << Qt::endl;
        return 1;
    }
    ws.CurrentView = r.Chart ? ViewKind::LocationChart : ViewKind::LocationTable;
    if (r.Chart) {
        const clsLocation& location = *ws.CurrentFolder->Locations->Item(ws.CurrentItemIndex);
        d.Chart = LocationChart(location, location.Name);
    }
    return 0;
}

// A snapshot, or the second of --compare against the first.
int ChooseSnapshots(Workspace& ws, const ReportRequest& r, ReportDrawing& d, QTextStream& err)
{
    const bool compare = !r.CompareFirst.isEmpty();
    const auto missing = [&](const QString& name) {
        err << "tremora-cli report: "
            << QCoreApplication::translate("ReportCommand", "no snapshot named \"%1\" in %2")
                   .arg(VisibleControls(name), VisibleControls(r.File))
            << Qt::endl;
        return 1;
    };
    int f = 0, k = 0;
    const QString name = compare ? r.CompareSecond : r.Snapshot;
    if (!FindSnapshot(ws, name, f, k))
        return missing(name);
    ws.CurrentFolderIndex = f;
    ws.CurrentFolder = ws.OpenFolders.Item(f);
    ws.CurrentItemIndex = k;
    ws.CurrentOctave = ws.CurrentFolder->Octaves->Item(k);
    ws.CurrentNodeKind = NodeKind::Snapshot;
    const clsOctave& s = *ws.CurrentOctave;
    if (!compare) {
        ws.CurrentView = ViewKind::Snapshot;
        d.Chart = SnapshotChart(s, s.Name, ws.App.Locale, QString());
        return 0;
    }
    int ff = 0, fk = 0;
    if (!FindSnapshot(ws, r.CompareFirst, ff, fk))
        return missing(r.CompareFirst);
    const clsOctave& first = *ws.OpenFolders.Item(ff)->Octaves->Item(fk);
    if (first.xType != s.xType) {
        err << "tremora-cli report: " << LookupText(ws.App, 2120) << Qt::endl;
        return 1;
    }
    ws.CompareFirstFolderIndex = static_cast<std::int16_t>(ff);
    ws.CompareFirstSnapshotIndex = static_cast<std::int16_t>(fk);
    ws.CurrentView = ViewKind::Comparison;
    d.Chart = ComparisonChart(s, s.Name, first, first.Name, QString());
    return 0;
}

}  // namespace

int RunReport(Workspace& ws, const QStringList& args, QTextStream& out, QTextStream& err)
{
    ReportRequest r;
    if (const auto done = Parse(args, r, out, err))
        return *done;

    // The company name, logo and field lists of the desktop program; the store is only read.
    LoadSettings(ws);
    if (!OpenDatafileFor(ws, QStringLiteral("report"), r.File, err))
        return 1;

    ReportDrawing d;
    d.Views.Measurement = &d.View;
    const int chosen = r.AllGroups             ? ChooseAllGroups(ws, r, d, err)
                       : !r.Group.isEmpty()    ? ChooseGroup(ws, r, d, err)
                       : !r.Location.isEmpty() ? ChooseLocation(ws, r, d, err)
                                               : ChooseSnapshots(ws, r, d, err);
    if (chosen != 0)
        return chosen;
    d.Views.LegacyChartData = d.Chart ? &*d.Chart : nullptr;
    if (!d.Draw)
        d.Draw = [&](ReportPage& page) {
            PrintManager manager(ws, page, d.Views);
            return Draw(manager);
        };

    QString error;
    // The reports of every group make one document whose pages are numbered through.
    const PageNumbering numbering = r.AllGroups ? PageNumbering::Through : PageNumbering::EachReport;
    if (!WritePdfReport(
            r.Out, d.Draw, error, PrintManager::LaidOutOrientation(ws.CurrentView), numbering,
            ReportDocumentInfo(ws, QCoreApplication::translate("ReportCommand", "Vibration measurement report")))) {
        err << "tremora-cli report: " << error << Qt::endl;
        return 1;
    }
    return 0;
}
