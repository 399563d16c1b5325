/*
 * Fills a table of texts from a group's measurements and joins it into spreadsheet text.
 * BuildMeasurementTable settles the group's unit, passes one TableFill through all cells, and
 * takes totals and notes from that fill afterwards. ExportMeasurementTable chooses mode and
 * fields, joins the parts and runs the whole text through SpreadsheetText; ExportMeasurementTables
 * does this for each group of a folder that qualifies.
 */
#include "core/assessment/MeasurementExport.h"

#include "core/app/Workspace.h"
#include "core/app/FieldCatalogue.h"
#include "core/assessment/FieldText.h"
#include "core/assessment/SafeText.h"
#include "core/model/clsFolder.h"
#include "core/model/clsGroup.h"

#include <QStringList>

namespace {
const QString Tab = QStringLiteral("\t");
const QString CrLf = QStringLiteral("\r\n");
}  // namespace

MeasurementTable BuildMeasurementTable(Workspace& ws, const clsGroup& group, int mode, int target,
                                       const std::vector<int>& fields)
{
    MeasurementTable table;
    table.Mode = mode;
    table.Fields = fields;
    table.Units = UnitsOfGroup(ws.Prefs, group);
    // The headings need a metric before there are rows; an empty group has no Item(1), so it gets
    // 2.
    const int metric = group.Measurements.IsEmpty() ? 2 : group.Measurements.Item(1)->Metric;
    for (int n : fields) {
        table.Names << FieldName(mode, n);
        table.Headers << FieldHeading(mode, n, metric, table.Units.Units, group.IsTrevan);
    }

    // One fill serves all rows and has to outlive the loop, because the totals below are read from
    // it.
    TableFill fill;
    fill.Units = table.Units.Units;
    for (int i = 1; i <= group.Measurements.Count(); ++i) {
        QStringList cells;
        // Field numbers count from 1, but GetFieldText is passed the number less one; the
        // measurement index i stays 1-based.
        for (int n : fields)
            cells << GetFieldText(ws, fill, group, target, n - 1, i, mode);
        table.Rows.push_back(cells);
    }
    table.Exposure = fill.Exposure;
    table.HasTotals = fill.Exposure.HasTotals();
    table.TotalsLines = TotalsLinesOf(fill, table.Units.Units, group.IsTrevan, ws.App.Locale);
    // Totals are matched to columns by the bare names; the headings carry units and would not
    // match.
    for (const TotalsLine& line : table.TotalsLines)
        table.Totals.push_back(TotalsRow(line, table.Names));
    table.Notes = TableNotes(table.Units, group.IsTrevan, table.TotalsLines);
    return table;
}

QStringList TableNotes(const GroupUnits& units, bool bLogGroup, const std::vector<TotalsLine>& totals)
{
    QStringList notes;
    // The note names the unit of the exposure figures (accelerations).
    if (const QString converted = ConversionNote(units, 2, bLogGroup); !converted.isEmpty())
        notes << converted;
    if (const QString dates = DatesNote(totals); !dates.isEmpty())
        notes << dates;
    return notes;
}

QString ExportMeasurementTable(Workspace& ws, const clsGroup& group, const ExportOptions& options)
{
    if (group.Measurements.IsEmpty())
        return {};
    const clsMeasurementBase& first = *group.Measurements.Item(1);
    const int mode = options.VdvTable ? 5 : first.iMeasurementType;

    std::vector<int> fields;
    if (options.AllFields) {
        for (int n = 1; n <= FieldCount(mode); ++n)
            fields.push_back(n);
    } else if (mode >= 1 && mode <= 5) {
        // The mode indexes FieldLists, so a mode outside 1 to 5 leaves the field list, and with it
        // the table, without columns.
        fields = SelectedFields(ws.Prefs.FieldLists[static_cast<size_t>(mode)][FieldTarget::Clipboard]);
    }

    const MeasurementTable table = BuildMeasurementTable(ws, group, mode, FieldTarget::Clipboard, fields);
    QString text = group.Name + CrLf;
    text += table.Headers.join(Tab) + CrLf + CrLf;
    for (const QStringList& row : table.Rows)
        text += row.join(Tab) + CrLf;
    // Joined rather than ended with CR LF, so the last totals line stays open and each note brings
    // its own line break.
    QStringList totals;
    for (const QStringList& row : table.Totals)
        totals << row.join(Tab);
    text += totals.join(CrLf);
    for (const QString& note : table.Notes)
        text += CrLf + note;
    // Cells are found by their tabs and line ends, so this runs after all joins and covers the
    // group name and headings too.
    return SpreadsheetText(text);
}

QString ExportMeasurementTables(Workspace& ws, const clsFolder& folder, const ExportOptions& options)
{
    QStringList blocks;
    for (const auto& group : folder.Groups) {
        // An empty group would return an empty text, and joining that would leave a doubled gap
        // between tables.
        if (group->Delete == QLatin1String("D") || group->Measurements.IsEmpty())
            continue;
        blocks << ExportMeasurementTable(ws, *group, options);
    }
    return blocks.join(CrLf + CrLf);
}
