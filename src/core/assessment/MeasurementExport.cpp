/*
 * Builds a group's measurements as a table of formatted texts and writes such tables as
 * tab-separated text. BuildMeasurementTable does the formatting for any target;
 * ExportMeasurementTable picks the mode and fields, calls it and lays out the lines;
 * ExportMeasurementTables repeats that for the groups of a folder.
 */
#include "assessment/MeasurementExport.h"

#include "app/Workspace.h"
#include "assessment/FieldCatalogue.h"
#include "assessment/FieldText.h"
#include "model/clsFolder.h"
#include "model/clsGroup.h"

#include <QStringList>

namespace {
const QString Tab = QStringLiteral("\t");
const QString CrLf = QStringLiteral("\r\n");
}  // namespace

MeasurementTable BuildMeasurementTable(Workspace& ws, const clsGroup& group, int mode, int target,
                                       const std::vector<int>& fields, int totalsUnits)
{
    MeasurementTable table;
    table.Mode = mode;
    table.Fields = fields;
    for (int n : fields)
        table.Headers << FieldName(mode, n);

    // One fill object serves all rows and carries the exposure totals, so it must outlive the loop
    // and be read only after the last row.
    TableFill fill;
    for (int i = 1; i <= group.Measurements.Count(); ++i) {
        QStringList cells;
        // Field numbers count from 1, but GetFieldText is given an index from 0; measurements are
        // numbered from 1.
        for (int n : fields)
            cells << GetFieldText(ws, fill, group, target, n - 1, i, mode);
        table.Rows.push_back(cells);
    }
    table.Exposure = fill.Exposure;
    table.HasTotals = fill.Exposure.HasTotals();
    if (table.HasTotals) {
        const ExposureTotalsText totals = FormatExposureTotals(fill.Exposure, totalsUnits, group.IsTrevan, ws.App.Locale);
        // Totals find their column by its heading text, so these strings must equal the
        // catalogue's names exactly. Other columns get an empty text, which keeps Totals as long
        // as Headers.
        for (const QString& name : table.Headers) {
            if (name == QLatin1String("Ai(8)"))
                table.Totals << totals.DailyA8;
            else if (name == QLatin1String("Shift VDV"))
                table.Totals << totals.TotalVdv;
            else if (name == QLatin1String("Exposure Points"))
                table.Totals << totals.TotalPoints;
            else
                table.Totals << QString();
        }
    }
    return table;
}

QString ExportMeasurementTable(Workspace& ws, const clsGroup& group, const ExportOptions& options)
{
    // Item(1) below needs a measurement, and its type and units then apply to the whole table.
    if (group.Measurements.IsEmpty())
        return {};
    const clsMeasurementBase& first = *group.Measurements.Item(1);
    const int mode = options.VdvTable ? 5 : first.iMeasurementType;

    std::vector<int> fields;
    if (options.AllFields) {
        // The range test on the other branch guards the index into FieldLists. A mode outside 1 to
        // 5 leaves the field list empty there.
        for (int n = 1; n <= FieldCount(mode); ++n)
            fields.push_back(n);
    } else if (mode >= 1 && mode <= 5) {
        fields = SelectedFields(ws.Prefs.FieldLists[static_cast<size_t>(mode)][FieldTarget::Clipboard]);
    }

    const MeasurementTable table = BuildMeasurementTable(ws, group, mode, FieldTarget::Clipboard, fields, first.Units);
    QString text = group.Name + CrLf;
    for (const QString& name : table.Headers)
        text += name + Tab;
    text += CrLf + CrLf;
    for (const QStringList& row : table.Rows)
        text += row.join(Tab) + CrLf;
    if (table.HasTotals)
        for (const QString& total : table.Totals)
            text += total + Tab;
    return text;
}

QString ExportMeasurementTables(Workspace& ws, const clsFolder& folder, const ExportOptions& options)
{
    QStringList blocks;
    for (const auto& group : folder.Groups) {
        // Empty groups are left out here because their empty text would still add a separator to
        // the join. A block without totals already ends in CR LF, so two empty lines follow it;
        // one with totals is followed by one.
        if (group->Delete == QLatin1String("D") || group->Measurements.IsEmpty())
            continue;
        blocks << ExportMeasurementTable(ws, *group, options);
    }
    return blocks.join(CrLf + CrLf);
}
