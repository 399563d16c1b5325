/*
 * Builds what the measurement screen shows for the workspace's current group: which tabs appear,
 * their tables, the alarm grid, history pages, charts and clipboard text. BuildMeasurementView
 * settles the row and the tabs, then calls the table and fill helpers for them; history pages and
 * charts are built by separate calls. Clipboard text needs a view whose row still belongs to the
 * current group, because the row is used to look the measurement up again. Cells hold finished
 * text in the workspace's locale, and the charts read their numbers back from such text.
 */
#include "core/views/MeasurementView.h"

#include "core/app/NameTables.h"
#include "core/app/Workspace.h"
#include "core/app/FieldCatalogue.h"
#include "core/assessment/FieldText.h"
#include "core/assessment/InstrumentNames.h"
#include "core/assessment/MachineAlarms.h"
#include "core/assessment/MeasurementExport.h"
#include "core/assessment/SafeText.h"
#include "core/assessment/TimeHistoryValues.h"
#include "core/assessment/ValueFormat.h"
#include "core/folders/GroupEditing.h"
#include "core/model/clsA8MeasurementData.h"
#include "core/model/clsFolder.h"
#include "core/model/clsMeasurementData.h"
#include "core/views/AssessmentCriteria.h"
#include "core/views/CalibrationCheck.h"
#include "core/views/ChartSpacing.h"
#include "core/views/ReportDetails.h"
#include "core/views/ShownNumber.h"
#include "core/views/ToolPicture.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

// These tabs get totals lines under their table and bands on their points cells; a table built for
// another tab has neither.
bool IsTotalsTab(MeasurementTab tab)
{
    return tab == MeasurementTab::Calculator || tab == MeasurementTab::Vdv || tab == MeasurementTab::Cumulative ||
           tab == MeasurementTab::Alarms;
}

// The points of a measurement as its "Exposure Points" cell shows them; none when the cell is empty.
std::optional<long long> RowPoints(const Workspace& ws, const clsMeasurementBase& m)
{
    // There are two ways to end without points: no exact value for the measurement, or an exact
    // value without a whole-number form. Either leaves the cell without a band.
    const std::optional<double> exact = ExposurePointsExact(ws.Prefs, m, ExposureHours(m));
    if (!exact)
        return std::nullopt;
    const std::optional<std::int32_t> points = WholeExposurePoints(*exact);
    if (!points)
        return std::nullopt;
    return *points;
}

// Fills the cumulative grid for one measurement, with X alone in mode 3 and X, Y and Z otherwise.
// The row count is worked out first, and the branches below must write the same rows; a row
// written beyond the count would be appended by At.
void FillCumulative(Workspace& ws, GridModel& grid, const clsGroup& group, const clsMeasurementBase& current)
{
    const bool logGroup = group.IsTrevan;
    const int mode = current.iMeasurementType;
    const int metric = current.Metric;
    const bool singleAxis = IsKelpaSInstrument(current.Instrument);
    // A value row's label names the unit of its values; the crest factor has none.
    const QString unit = ShownUnitText(metric, current.Units, logGroup);
    auto withUnit = [&unit](const QString& label) { return label.isEmpty() ? label : WithUnit(label, unit); };
    auto param = [metric](int k) { return NameTables::ParameterNames(k, metric); };
    auto value = [&](double v) {
        return FormatMeasurementValue(v, 2, metric, current.Units, current.Instrument, logGroup, ws.App.Locale);
    };
    // IsLog() tells the concrete type, so exactly one of the two pointers is set. The casts are
    // unchecked and rest on that flag.
    const auto* log = current.IsLog() ? static_cast<const clsA8MeasurementData*>(&current) : nullptr;
    const auto* dl = current.IsLog() ? nullptr : static_cast<const clsMeasurementData*>(&current);
    const int enableVdv = log ? log->EnableVDV : (dl ? dl->EnableVDV : 0);

    // The count includes the heading. A log group in mode 2 with VDV on and a single-axis
    // instrument has 4 + 1 + 1 = 6 rows: heading, filter, two value rows, VDV and crest factor.
    int rows = 0;
    if (mode == 3)
        rows = logGroup ? 1 : (singleAxis ? 6 : 5);
    else
        rows = (logGroup ? 4 + ((mode == 2 && enableVdv == 1) ? 1 : 0) : 5) + (singleAxis ? 1 : 0);

    if (mode == 3) {
        grid.Reset(rows, 2, true);
        grid.SetText(0, 0, QStringLiteral("Parameter"));
        grid.SetText(0, 1, QStringLiteral("X"));
        grid.WidthsTwips = {2500, 1500};
        // In mode 3 a log group keeps only its heading row, as the count of 1 above allows for.
        if (!logGroup && dl) {
            grid.SetText(1, 0, QStringLiteral("Filter"));
            grid.SetText(1, 1, NameTables::FilterNames(dl->Filter[0]));
            grid.SetText(2, 0, withUnit(param(0)));
            grid.SetText(2, 1, value(dl->AEQAverage[0]));
            grid.SetText(3, 0, withUnit(param(1)));
            grid.SetText(3, 1, value(dl->Amax[0]));
            grid.SetText(4, 0, withUnit(dl->gStrDataPmaxPeak(static_cast<std::int16_t>(metric))));
            grid.SetText(4, 1, value(dl->Pmax[0]));
            if (singleAxis) {
                grid.SetText(5, 0, param(3));
                grid.SetText(5, 1, value(dl->CrestFactor));
            }
        }
        return;
    }

    grid.Reset(rows, 4, true);
    const QString headers[] = {QStringLiteral("Parameter"), QStringLiteral("X"), QStringLiteral("Y"),
                               QStringLiteral("Z")};
    for (int c = 0; c < 4; ++c)
        grid.SetText(0, c, headers[c]);
    grid.WidthsTwips = {2500, 1500, 1500, 1500};
    if (log) {
        TableFill fill;
        // The mapping tells which stored slot belongs to each shown axis. Log values must
        // therefore be read through slot(), not by column number.
        SetLogAxisMapping(fill, *log);
        auto slot = [&fill](int a) { return static_cast<size_t>(fill.AxisSlot[static_cast<size_t>(a)]); };
        const QString bandPass = log->BandPass != 0 ? QStringLiteral("/b") : QString();
        grid.SetText(1, 0, QStringLiteral("Filter"));
        for (int a = 0; a < 3; ++a) {
            // Mode 1 has one weighting for all three axes, while mode 2 has Wd for X and Y and Wk
            // for Z. With band pass on, the Z cell of mode 2 reads "Wk/b"; other modes leave the
            // filter cells empty.
            QString weighting;
            if (mode == 1)
                weighting = QStringLiteral("Wh");
            else if (mode == 2)
                weighting = a == 2 ? QStringLiteral("Wk") : QStringLiteral("Wd");
            grid.SetText(1, a + 1, weighting.isEmpty() ? QString() : weighting + bandPass);
        }
        grid.SetText(2, 0, withUnit(param(0)));
        grid.SetText(3, 0, withUnit(param(1)));
        for (int a = 0; a < 3; ++a) {
            grid.SetText(2, a + 1, value(log->AEq[slot(a)]));
            grid.SetText(3, a + 1, value(log->Peak[slot(a)]));
        }
        // The VDV row is optional, so r carries the next free row: the crest factor lands in row 5
        // after a VDV row and in row 4 without one.
        int r = 4;
        if (mode == 2 && log->EnableVDV == 1) {
            grid.SetText(r, 0, WithUnit(param(2), ShownVdvUnitText(metric, current.Units, logGroup)));
            for (int a = 0; a < 3; ++a)
                grid.SetText(r, a + 1, value(log->VDV[slot(a)]));
            ++r;
        }
        if (singleAxis) {
            grid.SetText(r, 0, param(3));
            grid.SetText(r, 1, value(log->CrestFactor[slot(0)]));
        }
    } else if (dl) {
        grid.SetText(1, 0, QStringLiteral("Filter"));
        grid.SetText(2, 0, withUnit(param(0)));
        grid.SetText(3, 0, withUnit(param(1)));
        grid.SetText(4, 0, withUnit(dl->gStrDataPmaxPeak(static_cast<std::int16_t>(metric))));
        for (int a = 0; a < 3; ++a) {
            const auto i = static_cast<size_t>(a);
            grid.SetText(1, a + 1, NameTables::FilterNames(dl->Filter[i]));
            grid.SetText(2, a + 1, value(dl->AEQAverage[i]));
            grid.SetText(3, a + 1, value(dl->Amax[i]));
            grid.SetText(4, a + 1, value(dl->Pmax[i]));
        }
        if (singleAxis) {
            grid.SetText(5, 0, param(3));
            grid.SetText(5, 1, value(dl->CrestFactor));
        }
    }
}

// Chooses an alarm table from the measurement's mode and metric and copies it into the view's
// grid. Log measurements and log groups get at most a caption: their kind stays 0, which empties
// the grid.
void FillAlarms(MeasurementView& view, const clsGroup& group, const clsMeasurementBase& current)
{
    int kind = 0;
    if (group.IsTrevan || current.IsLog()) {
        if (current.iMeasurementType == 1)
            view.AlarmCaption = QStringLiteral("Hand/Arm Alarm");
        else if (current.iMeasurementType == 2)
            view.AlarmCaption = QStringLiteral("Whole Body Alarm");
    } else {
        const auto& m = static_cast<const clsMeasurementData&>(current);
        struct Kind {
            const char* mode;
            int metric;
            int kind;
            const char* caption;
        };
        static const Kind kinds[] = {
            {"Pump", 1, AlarmKind::PumpVelocity, "Pump Velocity Alarm"},
            {"Pump", 0, AlarmKind::PumpDisplacement, "Pump Displacement Alarm"},
            {"Bearing", 1, AlarmKind::BearingVelocity, "Bearings Velocity Alarm"},
            {"Bearing", 2, AlarmKind::BearingAcceleration, "Bearings Acceleration Alarm"},
        };
        if (m.Mode == QLatin1String("Machine")) {
            kind = AlarmKind::Machine;
            view.AlarmCaption = QStringLiteral("Machine Alarm");
        }
        // Mode and metric must both match an entry. A "Pump" measurement with metric 2 matches
        // none, so it gets neither a table nor a caption.
        for (const Kind& k : kinds)
            if (m.Mode == QLatin1String(k.mode) && m.Metric == k.metric) {
                kind = k.kind;
                view.AlarmCaption = QLatin1String(k.caption);
            }
    }
    if (kind == 0) {
        view.Alarms.Reset(0, 0, false);
        return;
    }
    // A kind other than 0 is set only in the branch for measurements that are not logs, which is
    // what makes this cast valid.
    const AlarmTable table = MachineAlarmTable(kind, static_cast<const clsMeasurementData&>(current).Amax[0]);
    // These two tables have no heading row, so in their row 0 only the first column is treated as
    // a label.
    const bool fixedRow = !(kind == AlarmKind::PumpDisplacement || kind == AlarmKind::BearingVelocity);
    view.Alarms.Reset(table.Rows, table.Columns, fixedRow);
    view.Alarms.FixedColumn = true;
    std::fill(view.Alarms.WidthsTwips.begin(), view.Alarms.WidthsTwips.end(), 2500);
    for (int r = 0; r < table.Rows; ++r)
        for (int c = 0; c < table.Columns; ++c) {
            // The alarm table counts rows and columns from 1 and the grid from 0: grid cell (0, 0)
            // comes from table cell (1, 1).
            const AlarmCell& cell = table.Cell(r + 1, c + 1);
            GridCell& out = view.Alarms.At(r, c);
            const bool label = c == 0 || (r == 0 && fixedRow);
            // A level cell gets a band and no text, and the clipboard then gives the band's name.
            // In a label position the label is used even if the cell carries a level.
            if (label || !cell.IsLevel())
                out.Text = cell.Label;
            else
                out.Level = AlarmBand(cell.Level);
        }
}

// A chart's value axis in words with its unit: "Vector sum r.m.s. acceleration (m/s²)".
QString WordsAxisTitle(const Workspace& ws, const clsMeasurementBase& m, const QString& words)
{
    // Whether the unit is that of a log group depends on the workspace's current group, not on m;
    // without a current group it counts as not a log group.
    const bool logGroup = ws.CurrentGroup && ws.CurrentGroup->IsTrevan;
    return WithUnit(words, ShownUnitText(m.Metric, m.Units, logGroup));
}

// The words for a history chart's parameter item (0 r.m.s., 1 maximum or peak, 2 crest factor):
// "Acceleration r.m.s., AEq", "Maximum acceleration, Amax", "Crest factor".
QString HistoryQuantityWords(const clsMeasurementBase& m, int item)
{
    // The crest factor leaves early because it is a ratio and its wording names no quantity.
    if (item == 2)
        return QStringLiteral("Crest factor");
    const QString quantity = NameTables::IntegrationNames(m.Metric);
    const QString parameter = NameTables::ParameterNames(std::max(0, item), m.Metric);
    if (item <= 0)
        return quantity + QStringLiteral(" r.m.s., ") + parameter;
    // The parameter's own name decides the wording: "Acceleration" with the parameter "Peak" gives
    // "Peak acceleration, Peak".
    const QString kind = parameter == QLatin1String("Peak") ? QStringLiteral("Peak ") : QStringLiteral("Maximum ");
    return kind + quantity.toLower() + QStringLiteral(", ") + parameter;
}

}  // namespace

// The captions stand in the order of the tab numbers, so a new tab needs its caption at the same
// position. A number out of range gives an empty text.
QString MeasurementTabCaption(int tab)
{
    static const char* const captions[] = {"Calculator",      "VDV Calculator", "Cumulative Data", "History (Table)",
                                           "History (Graph)", "Trend Analysis", "Alarms"};
    return tab >= 0 && tab < MeasurementTabCount ? QLatin1String(captions[tab]) : QString();
}

// Builds the table in three passes: headings from the selected fields, one row per measurement,
// then the totals lines. One TableFill goes through every cell's GetFieldText call and the totals
// are read from it afterwards, so the rows have to be filled before the totals.
CalculatorTable BuildCalculatorTable(Workspace& ws, const clsGroup& group, MeasurementTab tab, int target, int row,
                                     int groupMode)
{
    CalculatorTable table;
    table.Filled = true;
    const int n = group.Measurements.Count();
    // An empty group returns here, marked as filled but without columns. The check must precede
    // the clamp below, which needs an upper bound of at least 1.
    if (n == 0)
        return table;
    // Measurements count from 1: in a group of four, row 0 becomes 1 and row 9 becomes 4.
    row = std::clamp(row, 1, n);
    const bool allRows = tab == MeasurementTab::Calculator || tab == MeasurementTab::Vdv;
    // The VDV table takes its fields and widths from list 5 whatever the group's mode is. The
    // bands further down still go by groupMode.
    const int mode = tab == MeasurementTab::Vdv ? 5 : groupMode;
    table.Mode = mode;
    table.LogGroup = group.IsTrevan;
    // A table of the whole group shows it in one unit; a one-measurement table that measurement in its own.
    const clsMeasurementBase& current = *group.Measurements.Item(row);
    table.Units = allRows ? UnitsOfGroup(ws.Prefs, group) : GroupUnits{current.Units, false};
    const int metric = allRows ? group.Measurements.Item(1)->Metric : current.Metric;
    // A mode outside 1 to 5 has no field list, so no field is selected and the table has no
    // columns.
    if (mode >= 1 && mode <= 5)
        table.Fields = SelectedFields(ws.Prefs.FieldLists[static_cast<size_t>(mode)][static_cast<size_t>(target)]);
    const int cols = static_cast<int>(table.Fields.size());
    table.MeasurementRows = allRows ? n : 1;
    GridModel& grid = table.Grid;
    grid.Reset(table.MeasurementRows + 1, cols, true);
    // The two arms give a temporary list, which the const reference keeps alive until the function
    // ends.
    const auto& widths = mode >= 1 && mode <= 5 ? ws.Prefs.FieldWidths[static_cast<size_t>(mode)] : std::vector<int>{};
    QStringList names;
    for (int c = 0; c < cols; ++c) {
        const int field = table.Fields[static_cast<size_t>(c)];
        const QString name = FieldName(mode, field);
        names << name;
        table.ColumnUnits << FieldUnit(mode, field, metric, table.Units.Units, group.IsTrevan);
        // The unit on a second line of the heading: a column is no wider for it than its name or figures.
        const QString& unit = table.ColumnUnits.back();
        const QString heading = unit.isEmpty() ? name : name + QStringLiteral("\n(") + unit + QLatin1Char(')');
        grid.At(0, c) = GridCell{heading, FieldAlignment(mode, field), BandLevel::None};
        if (QString words = FieldHeadingWords(name); !words.isEmpty()) {
            words[0] = words[0].toUpper();
            // The tips are sized only once a heading needs one, so a table without abbreviated
            // headings keeps an empty list.
            grid.HeadingTips.resize(static_cast<size_t>(cols));
            grid.HeadingTips[static_cast<size_t>(c)] = words;
        }
        // Field numbers start at 1 and the stored widths at 0, so field 3 reads widths[2]. A field
        // beyond the stored list, such as field 3 with two widths, takes its default width.
        grid.WidthsTwips[static_cast<size_t>(c)] = field - 1 < static_cast<int>(widths.size())
                                                       ? widths[static_cast<size_t>(field - 1)]
                                                       : DefaultFieldWidth(mode, field);
        if (name == QLatin1String("Note"))
            grid.FreeTextColumns.push_back(c);
        // Only the first such column is remembered, and it is the one that gets the bands.
        if (name == QLatin1String("Exposure Points") && table.PointsColumn < 0)
            table.PointsColumn = c;
    }

    TableFill fill;
    fill.Units = table.Units.Units;
    const bool banded = IsTotalsTab(tab) && table.PointsColumn >= 0;
    for (int r = 1; r <= table.MeasurementRows; ++r) {
        // In a one-measurement table, grid row 1 shows measurement number row. Cells, remarks and
        // muting are therefore placed by r but read by index.
        const int index = allRows ? r : row;
        for (int c = 0; c < cols; ++c)
            grid.SetText(r, c, GetFieldText(ws, fill, group, target, table.Fields[static_cast<size_t>(c)] - 1, index, mode));
        // The band comes from points worked out again from the measurement, not from the cell's
        // text. The text is checked only so that a blank cell stays without a band.
        if (banded && !grid.Text(r, table.PointsColumn).trimmed().isEmpty())
            if (const std::optional<long long> points = RowPoints(ws, *group.Measurements.Item(index)))
                grid.At(r, table.PointsColumn).Level = PointsBand(groupMode, *points);
        // A measurement from a meter out of calibration is marked on its row.
        grid.SetRowRemark(r, CalibrationOverdueText(*group.Measurements.Item(index), ws.App.Locale));
        if (group.Measurements.Item(index)->Include != QLatin1String("Y"))
            grid.MutedRows.push_back(r);
    }
    table.Exposure = fill.Exposure;
    table.HasTotals = fill.Exposure.HasTotals();
    table.TotalsText = FormatExposureTotals(fill.Exposure, table.Units.Units, group.IsTrevan, ws.App.Locale);
    table.TotalsLines = TotalsLinesOf(fill, table.Units.Units, group.IsTrevan, ws.App.Locale);
    if (IsTotalsTab(tab)) {
        // This must come before the first AppendRow, while Rows() is still the number of the next
        // row: a heading and three measurements give 4. Without totals lines TotalsFrom stays -1.
        if (!table.TotalsLines.empty())
            grid.TotalsFrom = grid.Rows();
        for (const TotalsLine& line : table.TotalsLines) {
            grid.AppendRow();
            const int r = grid.Rows() - 1;
            // The column names go along so that the cells come back in the table's own column
            // order. The loop below reads one cell per column without checking the length.
            const QStringList cells = TotalsRow(line, names);
            for (int c = 0; c < cols; ++c)
                grid.SetText(r, c, cells[c]);
            // Each line's points are one day's, banded as a day's.
            if (banded && line.Exposure.TotalPoints != 0 && !line.Text.TotalPoints.isEmpty())
                grid.At(r, table.PointsColumn).Level = PointsBand(groupMode, line.Exposure.TotalPoints);
        }
        table.Notes = TableNotes(table.Units, group.IsTrevan, table.TotalsLines);
    }
    return table;
}

// Builds the view of the current group's current measurement, choosing the tabs first and then
// making only what they need. Without a group, or with an empty one, the default view comes back
// before Valid is set.
MeasurementView BuildMeasurementView(Workspace& ws, bool keepLists)
{
    MeasurementView view;
    const std::shared_ptr<clsGroup> group = ws.CurrentGroup;
    if (!group || group->Measurements.IsEmpty())
        return view;
    const int n = group->Measurements.Count();
    view.Valid = true;
    // The workspace's row may lie outside the group, so it is brought into range: row 7 of five
    // measurements becomes 5. Everything below uses view.Row.
    view.Row = std::clamp(static_cast<int>(ws.CurrentRow), 1, n);
    // A measurement type chosen in the workspace goes before the group's own; 0 or less means none
    // is chosen.
    view.GroupMode = ws.CurrentMeasurementType > 0 ? ws.CurrentMeasurementType : group->iMeasurementType;
    view.LegendCaptions = BandLegendCaptions();

    clsMeasurementBase& m = *group->Measurements.Item(view.Row);
    const int metric = m.Metric;
    const int mode = m.iMeasurementType;
    int enableVdv = 0;
    // The mode text stays empty for a log measurement, so the comparisons for the Alarms tab below
    // fail and that tab is not shown.
    QString measurementMode;
    if (m.IsLog()) {
        enableVdv = static_cast<const clsA8MeasurementData&>(m).EnableVDV;
    } else {
        enableVdv = static_cast<const clsMeasurementData&>(m).EnableVDV;
        measurementMode = static_cast<const clsMeasurementData&>(m).Mode;
    }
    const clsFolder* folder = ws.CurrentFolder.get();
    const QString fileName = folder && folder->File ? folder->File->File_Name : QString();
    const QString folderName = folder ? folder->Name : QString();

    auto& shown = view.TabShown;
    shown[0] = true;
    shown[1] = (metric == 2 || metric == 3) && enableVdv == 1 && (mode == 2 || mode == 4);
    shown[2] = !fileName.contains(QLatin1String("cd3")) && !folderName.contains(QLatin1String("KT310"));
    // Both searches respect case. Without a folder both names are empty and the tab is shown.
    shown[3] = shown[4] = m.HistoryLength > 0;
    // A trend needs at least two measurements to compare.
    shown[5] = n > 1 && (mode == 3 || mode == 1);
    shown[6] = IsKelpaSInstrument(m.Instrument) &&
               (measurementMode == QLatin1String("Bearing") || measurementMode == QLatin1String("Machine") ||
                measurementMode == QLatin1String("Pump"));

    for (int t = 0; t < MeasurementTabCount; ++t) {
        const auto tab = static_cast<MeasurementTab>(t);
        // The trend has a chart but no table. The two history tabs do get one here, holding just
        // the current measurement.
        if (tab == MeasurementTab::Trend || !shown[static_cast<size_t>(t)])
            continue;
        // With keepLists the Calculator and Alarms tables are not rebuilt, and their entries in
        // this view stay as constructed. The other shown tabs are still filled.
        if (keepLists && (tab == MeasurementTab::Calculator || tab == MeasurementTab::Alarms))
            continue;
        view.Tables[static_cast<size_t>(t)] =
            BuildCalculatorTable(ws, *group, tab, FieldTarget::Screen, view.Row, view.GroupMode);
    }
    // The Alarms tab alone is enough to have the cumulative grid filled, even when the Cumulative
    // tab is hidden.
    if (shown[2] || shown[6])
        FillCumulative(ws, view.Cumulative, *group, m);
    if (shown[6])
        FillAlarms(view, *group, m);

    // The position in ChartItems matches the item number of the history functions: 0, 1 and then 2
    // for the crest factor, which NameTables counts as parameter 3. A new entry must keep to that
    // order.
    if (shown[3]) {
        view.ChartItems << NameTables::ParameterNames(0, metric) << NameTables::ParameterNames(1, metric);
        if (m.IsLog() && static_cast<const clsA8MeasurementData&>(m).EnableCrestFactor)
            view.ChartItems << NameTables::ParameterNames(3, metric);
    }

    // When the folder's summary is to be left as it is, no new text is built, and SummaryKept
    // tells that apart from an empty summary.
    view.SummaryKept = folder && SummaryLeftUntouched(*folder);
    if (!view.SummaryKept)
        view.Summary = BuildSummaryText(m, ws.App.Locale);

    if (!m.Image.isEmpty()) {
        view.ToolPicture = ToolPicturePath(ws, m.Image);
        if (view.ToolPicture.isEmpty()) {
            // The name comes from a datafile: only its last part is shown, in the picture folder.
            QString name = m.Image;
            // QFileInfo does not split at backslashes on every platform, so they are turned into
            // slashes first: "tools\drill.jpg" then gives "drill.jpg".
            name.replace(QLatin1Char('\\'), QLatin1Char('/'));
            view.MissingPicture = QDir(PictureFolder(ws.Prefs)).filePath(QFileInfo(name).fileName());
        }
    }
    return view;
}

// Builds one page of the history table, a row per record from pageStart on. Records count from 1,
// but record 1 is not listed.
GridModel HistoryTablePage(const Workspace& ws, const clsMeasurementBase& m, int item, int pageStart)
{
    const int count = m.TimeHistoryCount();
    const int first = std::max(2, pageStart);
    // Both ends are included, so a page starting at 100 holds HistoryPageSpan + 1 records, while
    // one starting at 1 begins at record 2 and holds one fewer. The record count cuts the last
    // page short.
    const int last = std::min(count, pageStart + HistoryPageSpan);
    const int j = last >= first ? last - first + 1 : 0;
    const int mode = m.iMeasurementType;
    const bool vectorSum = HistoryShowsVectorSum(m, item);

    QStringList headers{QStringLiteral("Time"), QStringLiteral("X")};
    int width = 1500;
    if (mode != 3)
        headers << QStringLiteral("Y") << QStringLiteral("Z");
    if (mode != 3 && vectorSum) {
        headers << QStringLiteral("Vector Sum");
        // The fifth column is made up for by narrower ones: five of 1200 twips take the same 6000
        // as four of 1500.
        width = 1200;
    }
    // The value columns name their unit on a second line (a crest factor has none).
    const QString unit = HistoryValueUnit(ws, m, item);
    // Counting starts at 1 to leave the Time heading without a unit.
    for (qsizetype c = 1; c < headers.size() && !unit.isEmpty(); ++c)
        headers[c] += QStringLiteral("\n(") + unit + QLatin1Char(')');
    GridModel grid;
    // A page without records still gets one blank row under its heading.
    grid.Reset(j > 0 ? j + 1 : 2, static_cast<int>(headers.size()), true);
    for (int c = 0; c < headers.size(); ++c) {
        grid.SetText(0, c, headers[c]);
        grid.WidthsTwips[static_cast<size_t>(c)] = width;
    }
    int r = 1;
    for (int i = first; i <= last; ++i, ++r) {
        grid.SetText(r, 0, HistoryRecordTimeText(m, i, ws.App.Locale));
        grid.SetText(r, 1, HistoryValueText(ws, m, HistoryValue(m, i, 0, item)));
        // Mode 3 has no Y and Z columns, and writing to them would widen the grid.
        if (mode == 1 || mode == 2 || mode == 4) {
            grid.SetText(r, 2, HistoryValueText(ws, m, HistoryValue(m, i, 1, item)));
            grid.SetText(r, 3, HistoryValueText(ws, m, HistoryValue(m, i, 2, item)));
        }
        if (mode != 3 && vectorSum)
            grid.SetText(r, 4, HistoryValueText(ws, m, HistoryVectorSum(m, i)));
    }
    return grid;
}

// Builds the chart of one parameter over the measurement's history. The plotted numbers are read
// back from the formatted texts, so the line shows the same rounded figures as the text beside it.
LineChartModel HistoryChart(const Workspace& ws, const clsMeasurementBase& m, int item)
{
    LineChartModel chart;
    const ChartData data = HistoryChartData(ws, m, item);
    const ShownNumberReader reader(ws.App.Locale);
    chart.CategoryTitle = QStringLiteral("Time");
    // The crest factor is a ratio; the other parameters are in the measurement's unit.
    chart.ValueTitle = item == 2 ? HistoryQuantityWords(m, item) : WordsAxisTitle(ws, m, HistoryQuantityWords(m, item));
    chart.LegendShown = true;
    // The action and limit values apply to the r.m.s. values; a peak or a crest factor has none.
    if (item <= 0)
        chart.ReferenceLines =
            RmsReferenceLines(ws.Prefs, m, ws.CurrentGroup && ws.CurrentGroup->IsTrevan, ws.App.Locale);
    chart.RowLabels = data.RowLabels;
    for (int s = 0; s < data.SeriesNames.size(); ++s) {
        LineSeriesModel series;
        series.Name = data.SeriesNames[s];
        // The highlight hangs on this exact series name, so the name given in HistoryChartData and
        // this text must change together.
        series.Highlight = series.Name == QLatin1String("vector sum");
        for (const QStringList& row : data.Values) {
            // A row that is too short gives an empty text, which keeps Texts and Values at one
            // entry per row.
            const QString text = s < row.size() ? row[s] : QString();
            series.Texts << text;
            series.Values.push_back(reader.Read(text));
        }
        chart.Series.push_back(std::move(series));
    }
    const int count = chart.RowCount();
    // For 300 records the spacing is 300 / 20 = 15, so labels stand at rows 0, 15, 30 and so on up
    // to 285.
    const LabelSpacing spacing = HistoryLabelSpacing(count);
    for (int i = 0; i < count; i += spacing.Label)
        chart.AxisLabels.emplace_back(i, chart.RowLabels[i]);
    return chart;
}

// Builds a chart with one point per row of the group's trend data. The current measurement
// supplies only the mode and metric for the titles and reference lines.
LineChartModel TrendChart(const Workspace& ws, const clsGroup& group, const clsMeasurementBase& current)
{
    LineChartModel chart;
    const ChartData data = TrendChartData(ws, group);
    const ShownNumberReader reader(ws.App.Locale);
    // The trend draws each measurement's vector sum (an X value in single-axis mode) against the action and
    // limit values, the magnitudes that give those A(8) values over an 8-hour day; all in the group's one unit.
    const bool singleAxis = current.iMeasurementType == 3;
    const int units = UnitsOfGroup(ws.Prefs, group).Units;
    const QString quantity = singleAxis ? QStringLiteral("X-axis r.m.s. value") : QStringLiteral("Vector sum r.m.s. value");
    chart.Title = singleAxis ? QStringLiteral("Trend of the X-axis r.m.s. value of each measurement")
                             : QStringLiteral("Trend of the vector sum r.m.s. value of each measurement");
    chart.CategoryTitle = QStringLiteral("Measurement (start date and time)");
    chart.ValueTitle = WithUnit(quantity, ShownUnitText(current.Metric, units, group.IsTrevan));
    chart.LegendShown = false;
    chart.ReferenceLines =
        RmsReferenceLines(ws.Prefs, current.iMeasurementType, current.Metric, units, group.IsTrevan, ws.App.Locale);
    chart.RowLabels = data.RowLabels;
    LineSeriesModel series;
    // value(0) gives an empty text instead of failing when the data has no series or a row has no
    // value.
    series.Name = data.SeriesNames.value(0);
    for (const QStringList& row : data.Values) {
        series.Texts << row.value(0);
        series.Values.push_back(reader.Read(row.value(0)));
    }
    chart.Series.push_back(std::move(series));
    // For 150 measurements, labels come every 15 rows and ticks every 8, as 7.5 rounds to the even
    // 8. Row 0 is a label, 8 a tick, 15 a label and 16 a tick; where both fall on one row the
    // label wins.
    const LabelSpacing spacing = TrendLabelSpacing(group.Measurements.Count());
    // Each tick's text is one space longer than the last, so no two are equal. They all trim to
    // nothing, which is how FitAxisLabels tells ticks from labels.
    int blanks = 0;
    for (int row = 0; row < chart.RowCount(); ++row) {
        if (row % spacing.Label == 0)
            chart.AxisLabels.emplace_back(row, chart.RowLabels[row]);
        else if (row % spacing.Tick == 0)
            // A tick without a label: the axis wants distinct category names.
            chart.AxisLabels.emplace_back(row, QString(++blanks, QLatin1Char(' ')));
    }
    return chart;
}

namespace {
// Gives the text of one tab: the table export for the two calculators, the grids already in the
// view for Cumulative and Alarms, and newly built data for history and trend. An invalid view or a
// hidden tab gives an empty text.
QString TabClipboardText(Workspace& ws, const MeasurementView& view, MeasurementTab tab, int item)
{
    const std::shared_ptr<clsGroup> group = ws.CurrentGroup;
    if (!view.Valid || !group || !view.Shown(tab))
        return {};
    // view.Row was brought into range for the group the view was built from, so the view must be
    // rebuilt when the current group changes.
    const clsMeasurementBase& m = *group->Measurements.Item(view.Row);
    switch (tab) {
    case MeasurementTab::Calculator:
    case MeasurementTab::Vdv: {
        ExportOptions options;
        options.VdvTable = tab == MeasurementTab::Vdv;
        QString text = ExportMeasurementTable(ws, *group, options);
        // Measurements from a meter out of calibration are named after the table, an empty line between.
        const QStringList overdue = CalibrationOverdueLines(*group, ws.App.Locale, false);
        // A text that already ends its last line needs one more line break for the empty line;
        // otherwise it takes two.
        if (!overdue.isEmpty())
            text += (text.endsWith(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\r\n\r\n")) +
                    overdue.join(QStringLiteral("\r\n"));
        return text;
    }
    case MeasurementTab::Cumulative: return view.Cumulative.ClipboardText();
    case MeasurementTab::Alarms: return view.Alarms.ClipboardText();
    case MeasurementTab::HistoryTable: return TimeHistoryClipboardText(ws, m, item);
    case MeasurementTab::HistoryGraph: return ChartDataText(HistoryChart(ws, m, item).Data());
    case MeasurementTab::Trend: return ChartDataText(TrendChart(ws, *group, m).Data());
    }
    return {};
}
}  // namespace

// All tabs pass through this one function, so the conversion for spreadsheets covers the overdue
// lines and chart data as well as the tables.
QString MeasurementClipboardText(Workspace& ws, const MeasurementView& view, MeasurementTab tab, int item)
{
    // Whatever the tab, no cell reaches a spreadsheet as a formula.
    return SpreadsheetText(TabClipboardText(ws, view, tab, item));
}
