// tremora-cli report FILE --out REPORT.pdf with a view: the printed report of a group's measurement display
// (one tab), of every group, of a location (table or chart), of a snapshot or of two snapshots compared. The
// pages are drawn by the desktop program's printing code, as its Export as PDF draws them, on the offscreen
// platform so no display is needed.
#include "CliCommand.h"
#include "core/app/ViewKinds.h"
#include "core/app/PreferencesStore.h"
#include "core/app/Workspace.h"
#include "core/assessment/LocationCharts.h"
#include "core/datafiles/FileManager.h"
#include "core/model/clsFolder.h"
#include "core/model/clsGroup.h"
#include "core/model/clsLocation.h"
#include "core/model/clsOctave.h"
#include "gui/printing/LegacyChartDrawing.h"
#include "gui/printing/PrintManager.h"
#include "gui/printing/ReportDocument.h"
#include "gui/printing/ReportPage.h"
#include "core/views/MeasurementView.h"

#include <QApplication>
#include <QChartView>
#include <exception>
#include <memory>

namespace {

const char* const ReportUsage =
    "usage: tremora-cli report FILE --out REPORT.pdf (--group NAME [--tab calculator|vdv|cumulative|"
    "history-table|history-graph|trend|alarms] [--row N] | --all-groups | --location NAME [--chart] | "
    "--snapshot NAME | --compare FIRST SECOND)";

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

// Parses the arguments; false (with the usage printed) when they do not make one request.
bool Parse(const QStringList& args, ReportRequest& r, QTextStream& err)
{
    int views = 0;
    bool tabGiven = false, rowGiven = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        auto value = [&](QString& into) {
            if (i + 1 >= args.size())
                return false;
            into = args[++i];
            return true;
        };
        bool ok = true;
        if (a == QLatin1String("--out")) {
            ok = value(r.Out);
        } else if (a == QLatin1String("--group")) {
            ok = value(r.Group);
            ++views;
        } else if (a == QLatin1String("--tab")) {
            QString tab;
            ok = value(tab) && TabNames.contains(tab);
            r.Tab = static_cast<int>(TabNames.indexOf(tab));
            tabGiven = true;
        } else if (a == QLatin1String("--row")) {
            QString row;
            ok = value(row);
            r.Row = row.toInt(&ok);
            ok = ok && r.Row >= 1;
            rowGiven = true;
        } else if (a == QLatin1String("--all-groups")) {
            r.AllGroups = true;
            ++views;
        } else if (a == QLatin1String("--location")) {
            ok = value(r.Location);
            ++views;
        } else if (a == QLatin1String("--chart")) {
            r.Chart = true;
        } else if (a == QLatin1String("--snapshot")) {
            ok = value(r.Snapshot);
            ++views;
        } else if (a == QLatin1String("--compare")) {
            ok = value(r.CompareFirst) && value(r.CompareSecond);
            ++views;
        } else if (!a.startsWith(QLatin1String("--")) && r.File.isEmpty()) {
            r.File = a;
        } else {
            ok = false;
        }
        if (!ok) {
            err << ReportUsage << Qt::endl;
            return false;
        }
    }
    const bool valid = !r.File.isEmpty() && !r.Out.isEmpty() && views == 1 &&
                       (r.Group.isEmpty() ? !tabGiven && !rowGiven : true) && (r.Chart ? !r.Location.isEmpty() : true);
    if (!valid)
        err << ReportUsage << Qt::endl;
    return valid;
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
    ws.CurrentNodeKind = NodeKindLetter(NodeKind::Group);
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

std::unique_ptr<QChartView> OffscreenChart(const Workspace& ws, const LegacyChart& data)
{
    auto view = std::make_unique<QChartView>();
    view->setRenderHint(QPainter::Antialiasing);
    // The view does not delete the chart it started with when given another.
    QChart* initial = view->chart();
    view->setChart(BuildLegacyChart(data, ws.Prefs.LineWidth));
    delete initial;
    view->resize(1000, 560);
    view->show();
    QCoreApplication::processEvents();
    return view;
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

int RunReport(Workspace& ws, const QStringList& args, QTextStream&, QTextStream& err)
{
    ReportRequest r;
    if (!Parse(args, r, err))
        return 2;

    // The company name, logo and field lists of the desktop program; the store is only read.
    LoadSettings(ws);
    if (!OpenDatafile(ws, r.File))
        return 1;

    ReportViews views;
    MeasurementView view;
    views.Measurement = &view;
    std::unique_ptr<QChartView> chart;
    std::function<bool(ReportPage&)> draw;

    if (r.AllGroups) {
        draw = [&](ReportPage& page) {
            bool any = false;
            for (const auto& [f, g] : GroupsInTreeOrder(ws)) {
                if (ws.OpenFolders.Item(f)->Groups.Item(g)->Measurements.IsEmpty())
                    continue;
                SelectGroup(ws, f, g, 1);
                OpenView(ws, view, static_cast<int>(MeasurementTab::Calculator));
                if (any)
                    page.NewPage();
                PrintManager manager(ws, page, views);
                if (!Draw(manager))
                    return false;
                any = true;
            }
            return any;
        };
        // A report of every group is laid out as a measurement report.
        ws.CurrentView = ViewKind::Measurement;
        if (GroupsInTreeOrder(ws).empty()) {
            err << "tremora-cli report: " << r.File << " has no groups" << Qt::endl;
            return 1;
        }
    } else if (!r.Group.isEmpty()) {
        // The first group of that name in tree order.
        bool found = false;
        for (const auto& [f, g] : GroupsInTreeOrder(ws))
            if (!found && ws.OpenFolders.Item(f)->Groups.Item(g)->Name == r.Group) {
                SelectGroup(ws, f, g, r.Row);
                found = true;
            }
        if (!found) {
            err << "tremora-cli report: no group named \"" << r.Group << "\" in " << r.File << Qt::endl;
            return 1;
        }
        const int count = ws.CurrentGroup->Measurements.Count();
        if (count == 0) {
            err << "tremora-cli report: the group \"" << r.Group << "\" has no measurements" << Qt::endl;
            return 1;
        }
        if (r.Row > count) {
            err << "tremora-cli report: the group \"" << r.Group << "\" has " << count << " measurements, not "
                << r.Row << Qt::endl;
            return 1;
        }
        if (!OpenView(ws, view, r.Tab)) {
            err << "tremora-cli report: the group \"" << r.Group << "\" has no " << TabNames[r.Tab] << " tab"
                << Qt::endl;
            return 1;
        }
    } else if (!r.Location.isEmpty()) {
        bool found = false;
        for (int f = 1; f <= ws.OpenFolders.Count() && !found; ++f) {
            const auto& locations = ws.OpenFolders.Item(f)->Locations;
            for (int j = 1; locations && j <= locations->Count() && !found; ++j)
                if (locations->Item(j)->Delete != Deleted && locations->Item(j)->Name == r.Location) {
                    ws.CurrentFolderIndex = f;
                    ws.CurrentFolder = ws.OpenFolders.Item(f);
                    ws.CurrentItemIndex = j;
                    ws.CurrentNodeKind = NodeKindLetter(NodeKind::Location);
                    found = true;
                }
        }
        if (!found) {
            err << "tremora-cli report: no location named \"" << r.Location << "\" in " << r.File << Qt::endl;
            return 1;
        }
        ws.CurrentView = r.Chart ? ViewKind::LocationChart : ViewKind::LocationTable;
        if (r.Chart) {
            const clsLocation& location = *ws.CurrentFolder->Locations->Item(ws.CurrentItemIndex);
            chart = OffscreenChart(ws, LocationChart(location, location.Name));
        }
    } else {
        const bool compare = !r.CompareFirst.isEmpty();
        int f = 0, k = 0;
        const QString name = compare ? r.CompareSecond : r.Snapshot;
        if (!FindSnapshot(ws, name, f, k)) {
            err << "tremora-cli report: no snapshot named \"" << name << "\" in " << r.File << Qt::endl;
            return 1;
        }
        ws.CurrentFolderIndex = f;
        ws.CurrentFolder = ws.OpenFolders.Item(f);
        ws.CurrentItemIndex = k;
        ws.CurrentOctave = ws.CurrentFolder->Octaves->Item(k);
        ws.CurrentNodeKind = NodeKindLetter(NodeKind::Snapshot);
        const clsOctave& s = *ws.CurrentOctave;
        if (compare) {
            int ff = 0, fk = 0;
            if (!FindSnapshot(ws, r.CompareFirst, ff, fk)) {
                err << "tremora-cli report: no snapshot named \"" << r.CompareFirst << "\" in " << r.File
                    << Qt::endl;
                return 1;
            }
            const clsOctave& first = *ws.OpenFolders.Item(ff)->Octaves->Item(fk);
            if (first.xType != s.xType) {
                err << "tremora-cli report: " << LookupText(ws.App, 2120) << Qt::endl;
                return 1;
            }
            ws.CompareFirstFolderIndex = static_cast<std::int16_t>(ff);
            ws.CompareFirstSnapshotIndex = static_cast<std::int16_t>(fk);
            ws.CurrentView = ViewKind::Comparison;
            chart = OffscreenChart(ws, ComparisonChart(s, s.Name, first, first.Name, QString()));
        } else {
            ws.CurrentView = ViewKind::Snapshot;
            chart = OffscreenChart(ws, SnapshotChart(s, s.Name, ws.App.Locale, QString()));
        }
    }
    views.LegacyChart = chart.get();
    if (!draw)
        draw = [&](ReportPage& page) {
            PrintManager manager(ws, page, views);
            return Draw(manager);
        };

    QString error;
    // The reports of every group make one document whose pages are numbered through.
    const PageNumbering numbering = r.AllGroups ? PageNumbering::Through : PageNumbering::EachReport;
    if (!WritePdfReport(r.Out, draw, error, PrintManager::LaidOutOrientation(ws.CurrentView), numbering,
                        ReportDocumentInfo(ws, QStringLiteral("Vibration measurement report")))) {
        err << "tremora-cli report: " << error << Qt::endl;
        return 1;
    }
    return 0;
}
