// tremora-cli export FILE [--fields all] [--vdv] [--locations] [--tab TAB [--group NAME] [--row N]]: the
// measurement tables of a datafile as the clipboard copy of the calculator gives them (tab-separated, CR LF),
// with the user's field lists and criteria; with --locations the tables of its legacy locations as the location
// table's copy gives them; with --tab what the Copy command gives for that tab of a group's display. A cell a
// spreadsheet would take for a formula gets a leading apostrophe; control characters other than tab, CR and LF
// are written "\xHH".
#include "CliCommand.h"
#include "core/app/PreferencesStore.h"
#include "core/app/Workspace.h"
#include "core/assessment/ClipboardText.h"
#include "core/assessment/MeasurementExport.h"
#include "core/assessment/SafeText.h"
#include "core/datafiles/FileManager.h"
#include "core/register/RegisterTables.h"
#include "core/views/CalibrationCheck.h"
#include "core/views/MeasurementView.h"

namespace {
const char* const ExportUsage =
    "usage: tremora-cli export FILE [--fields all] [--vdv] [--locations] "
    "[--tab calculator|vdv|cumulative|alarms|history-table [--group NAME] [--row N]] [--csv-locale LOCALE]\n"
    "Numbers are written in the locale of the environment; --csv-locale LOCALE (de_DE, en_US, C, ...) names another.";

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
                err << "tremora-cli export: the group \"" << VisibleControls(group.Name) << "\" has " << group.Measurements.Count()
                    << " measurements, not " << row << Qt::endl;
                return 1;
            }
            SelectGroup(ws, f, g, row);
            const MeasurementView view = BuildMeasurementView(ws);
            if (!view.Shown(tab)) {
                if (!groupName.isEmpty()) {
                    err << "tremora-cli export: the group \"" << VisibleControls(group.Name) << "\" shows no such tab" << Qt::endl;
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
        err << "tremora-cli export: no group named \"" << VisibleControls(groupName) << "\"" << Qt::endl;
        return 1;
    }
    if (blocks.isEmpty()) {
        err << "tremora-cli export: no group shows that tab" << Qt::endl;
        return 1;
    }
    // A calculator table ends without a line end, a grid with one: either way one empty line stands between.
    const bool tables = tab == MeasurementTab::Calculator || tab == MeasurementTab::Vdv;
    out << VisibleControls(blocks.join(tables ? QStringLiteral("\r\n\r\n") : QStringLiteral("\r\n")), true);
    return 0;
}
}  // namespace

int RunExport(Workspace& ws, const QStringList& args, QTextStream& out, QTextStream& err)
{
    ExportOptions options;
    bool locations = false;
    QString path, groupName;
    int tab = -1;
    int row = 1;
    std::optional<QLocale> csvLocale;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        bool ok = true;
        if (arg == QLatin1String("--vdv")) {
            options.VdvTable = true;
        } else if (arg == QLatin1String("--locations")) {
            locations = true;
        } else if (arg == QLatin1String("--fields") && i + 1 < args.size() && args[i + 1] == QLatin1String("all")) {
            options.AllFields = true;
            ++i;
        } else if (arg == QLatin1String("--fields=all")) {
            options.AllFields = true;
        } else if (arg == QLatin1String("--tab") && i + 1 < args.size()) {
            const QString name = args[++i];
            ok = false;
            for (const TabName& t : TabNames)
                if (name == QLatin1String(t.name)) {
                    tab = static_cast<int>(t.tab);
                    ok = true;
                }
        } else if ((arg == QLatin1String("--csv-locale") && i + 1 < args.size()) ||
                   arg.startsWith(QLatin1String("--csv-locale="))) {
            const QString name = arg.contains(QLatin1Char('=')) ? arg.section(QLatin1Char('='), 1) : args[++i];
            csvLocale = CsvLocaleNamed(name);
            if (!csvLocale) {
                err << "tremora-cli: --csv-locale takes a locale name such as de_DE or en_US, not "
                    << VisibleControls(name) << Qt::endl;
                return 2;
            }
        } else if (arg == QLatin1String("--group") && i + 1 < args.size()) {
            groupName = args[++i];
        } else if (arg == QLatin1String("--row") && i + 1 < args.size()) {
            row = args[++i].toInt(&ok);
            ok = ok && row >= 1;
        } else if (!arg.startsWith(QLatin1String("--")) && path.isEmpty()) {
            path = arg;
        } else {
            ok = false;
        }
        if (!ok) {
            err << ExportUsage << Qt::endl;
            return 2;
        }
    }
    // A group or row names what a tab shows; the tab copies go through the screen's own field choices.
    const bool tabOptionsAlone = tab >= 0 || (groupName.isEmpty() && row == 1);
    const bool tabExclusive = tab < 0 || (!locations && !options.VdvTable && !options.AllFields);
    if (path.isEmpty() || !tabOptionsAlone || !tabExclusive) {
        err << ExportUsage << Qt::endl;
        return 2;
    }

    // The same field lists and criteria as the desktop program; the store is only read.
    LoadSettings(ws);
    // The numbers' separators, as the desktop program takes them from the user's locale.
    if (csvLocale) {
        ws.App.Locale = *csvLocale;
        DeriveSeparators(ws.App, *csvLocale);
    }
    if (!OpenDatafile(ws, path))
        return 1;

    if (tab >= 0)
        return ExportTab(ws, static_cast<MeasurementTab>(tab), groupName, row, out, err);

    QStringList blocks;
    for (const auto& folder : ws.OpenFolders) {
        QString text = locations ? LocationTablesText(ws, *folder) : ExportMeasurementTables(ws, *folder, options);
        // After a folder's tables, a line for each measurement taken with a meter out of calibration.
        QStringList overdue;
        if (!locations)
            for (const auto& group : folder->Groups)
                if (group->Delete != QLatin1String("D"))
                    overdue << CalibrationOverdueLines(*group, ws.App.Locale, true);
        if (!text.isEmpty() && !overdue.isEmpty())
            text += QStringLiteral("\r\n\r\n") + overdue.join(QStringLiteral("\r\n"));
        if (!text.isEmpty())
            blocks << text;
    }
    // A measurement table ends without a line end, a location table with one: either way one empty line
    // stands between two tables.
    // Safe in a spreadsheet and on a terminal: no cell a formula, no control character but the layout's.
    out << VisibleControls(SpreadsheetText(blocks.join(locations ? QStringLiteral("\r\n") : QStringLiteral("\r\n\r\n"))),
                           true);
    return 0;
}
