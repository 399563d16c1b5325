// tremora-cli export FILE [--fields all] [--vdv] [--locations] [--tab TAB [--group NAME] [--row N]]: the
// measurement tables of a datafile as the clipboard copy of the calculator gives them (tab-separated, CR LF),
// with the user's field lists and criteria; with --locations the tables of its legacy locations as the location
// table's copy gives them; with --tab what the Copy command gives for that tab of a group's display. A cell a
// spreadsheet would take for a formula gets a leading apostrophe; control characters other than tab, CR and LF
// are written "\xHH".
#include "CliCommand.h"
#include "CommandLine.h"
#include "core/app/PreferencesStore.h"
#include "core/app/Workspace.h"
#include "core/assessment/ClipboardText.h"
#include "core/assessment/MeasurementExport.h"
#include "core/assessment/SafeText.h"
#include "core/datafiles/FileManager.h"
#include "core/register/RegisterTables.h"
#include "core/views/CalibrationCheck.h"
#include "core/views/MeasurementView.h"

#include <optional>
#include <variant>

#include <QCoreApplication>

// The help and the errors are translated (context "ExportCommand"); the tab names and option names are typed and
// stay as they are. The tables themselves are the clipboard's copy, in the user's language and number format as
// the desktop program copies them.

namespace {
const char* const ExportSynopsis =
    "FILE [--fields all] [--vdv] [--locations] [--tab calculator|vdv|cumulative|alarms|history-table [--group NAME] "
    "[--row N]] [--csv-locale LOCALE]";

// The tabs a group's copy can be asked for, by their names on the command line.
struct TabName {
    const char* name;
    MeasurementTab tab;
};
constexpr TabName TabNames[] = {{"calculator", MeasurementTab::Calculator},
                                {"vdv", MeasurementTab::Vdv},
                                {"cumulative", MeasurementTab::Cumulative},
                                {"alarms", MeasurementTab::Alarms},
                                {"history-table", MeasurementTab::HistoryTable}};

// Selects a group as a click on its node does.
void SelectGroup(Workspace& ws, int folderIndex, int g, int row)
{
    ws.CurrentFolderIndex = folderIndex;
    ws.CurrentFolder = ws.OpenFolders.Item(folderIndex);
    ws.CurrentItemIndex = g;
    ws.CurrentGroup = ws.CurrentFolder->Groups.Item(g);
    ws.CurrentRow = row;
    ws.SelectedTypeCode = ws.CurrentMeasurementType = ws.CurrentGroup->iMeasurementType;
}

// The copy of one tab for every group that shows it (or the named group); each grid is preceded by its
// group's name when several groups are listed.
int ExportTab(Workspace& ws, MeasurementTab tab, const QString& groupName, int row, QTextStream& out,
              QTextStream& err)
{
    QStringList blocks;
    bool found = false;
    for (int f = 1; f <= ws.OpenFolders.Count(); ++f) {
        const clsFolder& folder = *ws.OpenFolders.Item(f);
        for (int g = 1; g <= folder.Groups.Count(); ++g) {
            const clsGroup& group = *folder.Groups.Item(g);
            if (group.Delete == QLatin1String("D") || group.Measurements.IsEmpty())
                continue;
            if (!groupName.isEmpty() && (found || group.Name != groupName))
                continue;
            found = true;
            if (row > group.Measurements.Count()) {
                err << "tremora-cli export: "
                    << QCoreApplication::translate("ExportCommand", "the group \"%1\" has %2 measurements, not %3")
                           .arg(VisibleControls(group.Name))
                           .arg(group.Measurements.Count())
                           .arg(row)
                    << Qt::endl;
                return 1;
            }
            SelectGroup(ws, f, g, row);
            const MeasurementView view = BuildMeasurementView(ws);
            if (!view.Shown(tab)) {
                if (!groupName.isEmpty()) {
                    err << "tremora-cli export: "
                        << QCoreApplication::translate("ExportCommand", "the group \"%1\" shows no such tab")
                               .arg(VisibleControls(group.Name))
                        << Qt::endl;
                    return 1;
                }
                continue;
            }
            const QString text = MeasurementClipboardText(ws, view, tab, 0);
            const bool named = tab == MeasurementTab::Calculator || tab == MeasurementTab::Vdv;
            blocks << (named || !groupName.isEmpty() ? text : group.Name + QStringLiteral("\r\n") + text);
        }
    }
    if (!groupName.isEmpty() && !found) {
        err << "tremora-cli export: "
            << QCoreApplication::translate("ExportCommand", "no group named \"%1\"").arg(VisibleControls(groupName))
            << Qt::endl;
        return 1;
    }
    if (blocks.isEmpty()) {
        err << "tremora-cli export: " << QCoreApplication::translate("ExportCommand", "no group shows that tab")
            << Qt::endl;
        return 1;
    }
    // A calculator table ends without a line end, a grid with one: either way one empty line stands between.
    const bool tables = tab == MeasurementTab::Calculator || tab == MeasurementTab::Vdv;
    out << VisibleControls(blocks.join(tables ? QStringLiteral("\r\n\r\n") : QStringLiteral("\r\n")), true);
    return 0;
}
}  // namespace

namespace {

// What the command line asks export to print.
struct ExportRequest {
    ExportOptions Options;
    bool Locations = false;
    int Tab = -1;  // a MeasurementTab, or -1 for the folders' tables
    QString Group;
    int Row = 1;
    QString Path;
    std::optional<QLocale> Locale;  // --csv-locale
};

void AddExportOptions(CommandLine& line)
{
    line.Add(
        QCommandLineOption(QStringLiteral("fields"),
                           QCoreApplication::translate("ExportCommand", "all: every field instead of the clipboard's."),
                           QStringLiteral("all")));
    line.Add(QCommandLineOption(
        QStringLiteral("vdv"),
        QCoreApplication::translate("ExportCommand", "The VDV table instead of the exposure table.")));
    line.Add(QCommandLineOption(QStringLiteral("locations"),
                                QCoreApplication::translate("ExportCommand", "The tables of the legacy locations.")));
    line.Add(QCommandLineOption(
        QStringLiteral("tab"),
        QCoreApplication::translate("ExportCommand", "What Copy gives on that tab of a group's display."),
        QStringLiteral("TAB")));
    line.Add(
        QCommandLineOption(QStringLiteral("group"),
                           QCoreApplication::translate("ExportCommand", "With --tab: only the group of that name."),
                           QStringLiteral("NAME")));
    line.Add(QCommandLineOption(
        QStringLiteral("row"),
        QCoreApplication::translate("ExportCommand", "With --tab: the measurement selected (from 1)."),
        QStringLiteral("N")));
    line.Add(QCommandLineOption(
        QStringLiteral("csv-locale"),
        QCoreApplication::translate("ExportCommand",
                                    "The locale of the numbers' separators instead of the environment's."),
        QStringLiteral("LOCALE")));
}

// The options read into a request; the exit code of a wrong call (after saying why on err) instead.
std::variant<ExportRequest, int> ReadExportOptions(const CommandLine& line, QTextStream& err)
{
    ExportRequest r;
    if (const auto code = ReadCsvLocale(line, r.Locale, err))
        return *code;
    r.Options.VdvTable = line.IsSet(QStringLiteral("vdv"));
    r.Locations = line.IsSet(QStringLiteral("locations"));
    if (line.IsSet(QStringLiteral("fields"))) {
        if (line.Value(QStringLiteral("fields")) != QLatin1String("all"))
            return line.Wrong(err, QCoreApplication::translate("ExportCommand", "--fields takes all"));
        r.Options.AllFields = true;
    }
    if (line.IsSet(QStringLiteral("tab"))) {
        const QString name = line.Value(QStringLiteral("tab"));
        for (const TabName& t : TabNames)
            if (name == QLatin1String(t.name))
                r.Tab = static_cast<int>(t.tab);
        if (r.Tab < 0)
            return line.Wrong(err, QCoreApplication::translate("ExportCommand",
                                                               "--tab takes calculator, vdv, cumulative, alarms or "
                                                               "history-table, not %1")
                                       .arg(name));
    }
    r.Group = line.Value(QStringLiteral("group"));
    if (line.IsSet(QStringLiteral("row"))) {
        bool ok = false;
        r.Row = line.Value(QStringLiteral("row")).toInt(&ok);
        if (!ok || r.Row < 1)
            return line.Wrong(err,
                              QCoreApplication::translate("ExportCommand", "--row takes a measurement number from 1"));
    }
    if (line.Positional().size() != 1)
        return line.Wrong(err, QCoreApplication::translate("ExportCommand", "name one datafile"));
    r.Path = line.Positional().front();
    // A group or row names what a tab shows; the tab copies go through the screen's own field choices.
    if (r.Tab < 0 && (line.IsSet(QStringLiteral("group")) || line.IsSet(QStringLiteral("row"))))
        return line.Wrong(err, QCoreApplication::translate("ExportCommand", "--group and --row go with --tab"));
    if (r.Tab >= 0 && (r.Locations || r.Options.VdvTable || r.Options.AllFields))
        return line.Wrong(err, QCoreApplication::translate("ExportCommand",
                                                           "--tab goes with neither --locations, --vdv nor --fields"));
    return r;
}

// Every open folder's measurement (or location) tables, as the clipboard copy gives them, one empty line between
// two tables: a measurement table ends without a line end, a location table with one.
QString FolderTablesText(Workspace& ws, const ExportRequest& r)
{
    QStringList blocks;
    for (const auto& folder : ws.OpenFolders) {
        QString text = r.Locations ? LocationTablesText(ws, *folder) : ExportMeasurementTables(ws, *folder, r.Options);
        // After a folder's tables, a line for each measurement taken with a meter out of calibration.
        QStringList overdue;
        if (!r.Locations)
            for (const auto& group : folder->Groups)
                if (group->Delete != QLatin1String("D"))
                    overdue << CalibrationOverdueLines(*group, ws.App.Locale, true);
        if (!text.isEmpty() && !overdue.isEmpty())
            text += QStringLiteral("\r\n\r\n") + overdue.join(QStringLiteral("\r\n"));
        if (!text.isEmpty())
            blocks << text;
    }
    return blocks.join(r.Locations ? QStringLiteral("\r\n") : QStringLiteral("\r\n\r\n"));
}

}  // namespace

int RunExport(Workspace& ws, const QStringList& args, QTextStream& out, QTextStream& err)
{
    CommandLine line(QStringLiteral("export"), QString::fromLatin1(ExportSynopsis),
                     QCoreApplication::translate("ExportCommand",
                                                 "Print the measurement tables of a datafile as the clipboard copy "
                                                 "of the calculator gives them\n(tab-separated, CR LF line ends), "
                                                 "with the user's field lists and criteria.") +
                         QLatin1Char(' ') +
                         QCoreApplication::translate("ExportCommand",
                                                     "Numbers are written in the locale of the environment;\n"
                                                     "--csv-locale LOCALE (de_DE, en_US, C, ...) names another."));
    AddExportOptions(line);
    if (const auto done = line.Read(args, out, err))
        return *done;
    const auto read = ReadExportOptions(line, err);
    if (const int* code = std::get_if<int>(&read))
        return *code;
    const ExportRequest& r = std::get<ExportRequest>(read);

    // The same field lists and criteria as the desktop program; the store is only read.
    LoadSettings(ws);
    // The numbers' separators, as the desktop program takes them from the user's locale.
    if (r.Locale) {
        ws.App.Locale = *r.Locale;
        DeriveSeparators(ws.App, *r.Locale);
    }
    if (!OpenDatafileFor(ws, QStringLiteral("export"), r.Path, err))
        return 1;
    if (r.Tab >= 0)
        return ExportTab(ws, static_cast<MeasurementTab>(r.Tab), r.Group, r.Row, out, err);
    // Safe in a spreadsheet and on a terminal: no cell a formula, no control character but the layout's.
    out << VisibleControls(SpreadsheetText(FolderTablesText(ws, r)), true);
    return 0;
}
