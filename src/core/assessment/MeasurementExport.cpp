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
        fields = SelectedFields(ws.Prefs.FieldLists[static_cast<size_t>(mode)][FieldTarget::Clipboard]);
    }

    QString text = group.Name + CrLf;
    for (int n : fields)
        text += FieldName(mode, n) + Tab;
    text += CrLf + CrLf;

    TableFill fill;
    for (int i = 1; i <= group.Measurements.Count(); ++i) {
        QStringList cells;
        for (int n : fields)
            cells << GetFieldText(ws, fill, group, FieldTarget::Clipboard, n - 1, i, mode);
        text += cells.join(Tab) + CrLf;
    }

    if (fill.Exposure.HasTotals()) {
        const ExposureTotalsText totals = FormatExposureTotals(fill.Exposure, first.Units, group.IsTrevan, ws.App.Locale);
        for (int n : fields) {
            const QString name = FieldName(mode, n);
            if (name == QLatin1String("Ai(8)"))
                text += totals.DailyA8;
            else if (name == QLatin1String("Shift VDV"))
                text += totals.TotalVdv;
            else if (name == QLatin1String("Exposure Points"))
                text += totals.TotalPoints;
            text += Tab;
        }
    }
    return text;
}

QString ExportMeasurementTables(Workspace& ws, const clsFolder& folder, const ExportOptions& options)
{
    QStringList blocks;
    for (const auto& group : folder.Groups) {
        if (group->Delete == QLatin1String("D") || group->Measurements.IsEmpty())
            continue;
        blocks << ExportMeasurementTable(ws, *group, options);
    }
    return blocks.join(CrLf + CrLf);
}
