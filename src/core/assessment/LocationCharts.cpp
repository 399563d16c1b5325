/*
 * Turns location readings and octave snapshots into plain text rows and LegacyChart values that
 * can be drawn or copied without a window. Each chart builder fills the labels, the value grid and
 * the footnote together, and the two text functions at the end of that path read the finished
 * chart back row by row. Snapshot and comparison charts start from one shared band layout and add
 * a column per snapshot. Small lookups keyed on the type code supply the quantities, units and
 * axis titles.
 */
#include "core/assessment/LocationCharts.h"

#include "core/assessment/SafeText.h"
#include "core/assessment/ValueFormat.h"
#include "core/model/clsLocation.h"
#include "core/model/clsOctave.h"

#include <algorithm>

namespace {
const QString CrLf = QStringLiteral("\r\n");

// Flags are matched exactly, so an empty or unknown flag counts as not deleted and, below, as
// included.
bool IsDeleted(const QString& flag) { return flag == QLatin1String("D"); }
bool IsExcluded(const QString& include) { return include == QLatin1String("N"); }

// The pattern "##0.0": one decimal, no digit grouping.
QString OneDecimal(double value, const QLocale& locale) { return FormatFixed(value, 1, locale, false); }

// A footnote cell: the label, the value and blanks up to the cell's width, measured with the width label.
QString Cell(const QString& label, const QString& widthLabel, int width, const QString& value)
{
    // Padding is worked out from the width label, which may differ in length from the printed one.
    // For " 16Hz: " with value "12.3", the width label has 8 characters, so 13 - (8 + 4) leaves 1
    // blank and the cell is 12 characters long. A value too long for the cell gets no blanks and
    // is not cut.
    const int blanks = std::max(0, width - static_cast<int>(widthLabel.size() + value.size()));
    return label + value + QString(blanks, QLatin1Char(' '));
}

const QStringList& BandLabels()
{
    static const QStringList labels{QStringLiteral("16Hz"),  QStringLiteral("31Hz"),  QStringLiteral("63Hz"),
                                    QStringLiteral("125Hz"), QStringLiteral("250Hz"), QStringLiteral("500Hz"),
                                    QStringLiteral("1kHz"),  QStringLiteral("2kHz"),  QStringLiteral("4kHz"),
                                    QStringLiteral("8kHz")};
    return labels;
}

std::vector<double> Bands(const clsOctave& s)
{
    // The order must match BandLabels, because values and labels are paired by position alone.
    return {s.Oct16, s.Oct31, s.Oct63, s.Oct125, s.Oct250, s.Oct500, s.Oct1k, s.Oct2k, s.Oct4k, s.Oct8k};
}

// The parts the snapshot and the comparison charts share: bar chart, legend hidden, empty category title,
// the ten band rows and the value-axis title of the type.
LegacyChart BandChart(const QString& xType, const QString& previousAxisTitle)
{
    LegacyChart chart;
    chart.Bar = true;
    chart.LegendShown = false;
    chart.RowLabels = BandLabels();
    // One empty row per band has to exist beforehand, since AddColumn only appends to rows already
    // there.
    chart.Values.resize(static_cast<std::size_t>(chart.RowLabels.size()));
    chart.ValueAxisTitle = SnapshotValueAxisTitle(xType, previousAxisTitle);
    return chart;
}

// Adds one series by appending a value to the end of each row. Values beyond the last row are
// dropped, and a list that is too short leaves the remaining rows without an entry for this
// column.
void AddColumn(LegacyChart& chart, const QString& label, const std::vector<double>& values)
{
    chart.ColumnLabels << label;
    for (std::size_t r = 0; r < chart.Values.size() && r < values.size(); ++r)
        chart.Values[r].push_back(values[r]);
}

QString Number(double value, const QLocale& locale)
{
    // The locale's other number options are kept; only digit grouping is switched off, so 1234.5
    // has no separator between its thousands and hundreds.
    QLocale plain = locale;
    plain.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    // Single-precision values: seven significant digits give back the value as read.
    return plain.toString(value, 'g', 7);
}
}  // namespace

QStringList LocationTableRows(const clsLocation& location, const QLocale& locale)
{
    QStringList rows;
    for (const auto& data : location.LocationDatas) {
        // Deleted records are left out here while excluded ones stay and read "No"; LocationChart
        // does the opposite.
        if (IsDeleted(data->Delete))
            continue;
        rows << QStringList{QString::number(data->Number),
                            data->SampleDate.FormDate(),
                            data->SampleTime.FormTime(true),
                            LocationValueText(*data, locale),
                            data->Detector,
                            data->Filter,
                            data->xType,
                            IsExcluded(data->Include) ? QStringLiteral("No") : QStringLiteral("Yes")}
                    .join(QLatin1Char('\t'));
    }
    return rows;
}

// Builds the line chart with one row per included record. Label spacing uses integer division over
// the full record count, excluded ones too: 37 records give 3, while 9 give 0, which is raised to
// 1.
LegacyChart LocationChart(const clsLocation& location, const QString& nodeText)
{
    LegacyChart chart;
    chart.Bar = false;
    chart.Title = nodeText;
    chart.LegendShown = true;
    // A label every (records / 10) categories; with fewer than ten records that is every category.
    chart.LabelSpacing = std::max(1, location.LocationDatas.Count() / 10);
    // The one series is named after the location, so that the legend and the copied data say what it is.
    chart.ColumnLabels << (location.Name.isEmpty() ? nodeText : location.Name);
    for (const auto& data : location.LocationDatas) {
        if (IsExcluded(data->Include))
            continue;
        // Label and value are appended in the same pass, so both lists stay equally long and a
        // skipped record leaves no gap in either.
        chart.RowLabels << data->SampleDate.FormDate() + QLatin1Char(' ') + data->SampleTime.FormTime(true);
        chart.Values.push_back({static_cast<double>(data->Value)});
    }
    // Item counts from 1 and needs a record to read. An empty location therefore returns with its
    // title and series name but no axis title or footnote.
    if (location.LocationDatas.IsEmpty())
        return chart;
    // The first record describes the whole chart, even when it is itself excluded from the line.
    const clsLocationData& first = *location.LocationDatas.Item(1);
    chart.ValueAxisTitle = LocationValueAxisTitle(first.xType);
    chart.Footnote = QStringLiteral("Type: ") + first.xType + QStringLiteral("    Detector: ") + first.Detector +
                     QStringLiteral("    Filter: ") + first.Filter + CrLf + location.Note;
    return chart;
}

QString SnapshotValueAxisTitle(const QString& xType, const QString& previousTitle)
{
    if (xType == QLatin1String("ACC"))
        return QStringLiteral("Acceleration (ms-2)");
    if (xType == QLatin1String("VEL"))
        return QStringLiteral("Velocity (mms-1)");
    // Any other type, "DIS" among them, keeps the title the caller passes in.
    return previousTitle;
}

QString SnapshotFootnote(const clsOctave& s, const QLocale& locale)
{
    auto v = [&](float value) { return OneDecimal(value, locale); };
    QString text = QStringLiteral("Type: ") + s.xType + CrLf + QStringLiteral("    Filter: ") + s.Filter + CrLf +
                   QStringLiteral("   Range: ") + s.Range + CrLf;
    // Four padded cells and a plain fifth make up each line of bands. The differing label and
    // width pairs set where the columns fall, so changing one label shifts the cells after it.
    text += Cell(QStringLiteral(" 16Hz: "), QStringLiteral("  16Hz: "), 13, v(s.Oct16)) +
            Cell(QStringLiteral(" 31Hz: "), QStringLiteral(" 31Hz: "), 13, v(s.Oct31)) +
            Cell(QStringLiteral("63Hz:  "), QStringLiteral("63Hz:  "), 13, v(s.Oct63)) +
            Cell(QStringLiteral("125Hz: "), QStringLiteral("125Hz: "), 13, v(s.Oct125)) + QStringLiteral("250Hz: ") +
            v(s.Oct250) + QStringLiteral("     ") + CrLf;
    text += Cell(QStringLiteral("500Hz: "), QStringLiteral("500Hz: "), 13, v(s.Oct500)) +
            Cell(QStringLiteral("1kHz:  "), QStringLiteral("1kHz: "), 12, v(s.Oct1k)) +
            Cell(QStringLiteral("2kHz:  "), QStringLiteral("2kHz: "), 13, v(s.Oct2k)) +
            Cell(QStringLiteral("4kHz:  "), QStringLiteral("4kHz: "), 13, v(s.Oct4k)) + QStringLiteral("8kHz:  ") +
            v(s.Oct8k) + CrLf;
    text += QStringLiteral("Recorded on ") + s.xDate.FormDate() + QStringLiteral(" at ") + s.Time.FormTime(false) +
            CrLf + s.Note;
    return text;
}

LegacyChart SnapshotChart(const clsOctave& snapshot, const QString& nodeText, const QLocale& locale,
                        const QString& previousAxisTitle)
{
    LegacyChart chart = BandChart(snapshot.xType, previousAxisTitle);
    chart.Title = nodeText;
    // The single series takes its values in band order, matching the rows BandChart laid out.
    AddColumn(chart, snapshot.Name.isEmpty() ? nodeText : snapshot.Name, Bands(snapshot));
    chart.Footnote = SnapshotFootnote(snapshot, locale);
    return chart;
}

// Puts c first throughout: its bands form the first column, its type sets the axis title, and the
// details of f follow in brackets in the title and footnote.
LegacyChart ComparisonChart(const clsOctave& c, const QString& cNodeText, const clsOctave& f,
                          const QString& fNodeText, const QString& previousAxisTitle)
{
    LegacyChart chart = BandChart(c.xType, previousAxisTitle);
    chart.Title = QStringLiteral("Comparison  ") + cNodeText + QStringLiteral(" / (") + fNodeText +
                  QLatin1Char(')');
    // The legend tells the two apart: by their names, and when those are the same by when they were recorded.
    chart.LegendShown = true;
    QString cLabel = c.Name.isEmpty() ? cNodeText : c.Name;
    QString fLabel = f.Name.isEmpty() ? fNodeText : f.Name;
    // The check runs after the node text has replaced empty names, so two unnamed snapshots with
    // equal node texts also get their recording times.
    if (cLabel == fLabel) {
        cLabel += QStringLiteral(" (") + c.xDate.FormDate() + QLatin1Char(' ') + c.Time.FormTime(false) + QLatin1Char(')');
        fLabel += QStringLiteral(" (") + f.xDate.FormDate() + QLatin1Char(' ') + f.Time.FormTime(false) + QLatin1Char(')');
    }
    AddColumn(chart, cLabel, Bands(c));
    AddColumn(chart, fLabel, Bands(f));
    // Equal settings are printed once; otherwise the second follows in brackets, so "A" against
    // "B" gives "A (B)".
    auto differing = [](const QString& mine, const QString& theirs) {
        return mine == theirs ? mine : mine + QStringLiteral(" (") + theirs + QLatin1Char(')');
    };
    QString text = QStringLiteral("Type: ") + c.xType + QStringLiteral("   Filter: ") + differing(c.Filter, f.Filter) +
                   QStringLiteral("   Range: ") + differing(c.Range, f.Range) + CrLf;
    text += QStringLiteral("Recorded on ") + c.xDate.FormDate() + QStringLiteral(" at ") + c.Time.FormTime(false) +
            QStringLiteral("  (") + f.xDate.FormDate() + QStringLiteral(" at ") + f.Time.FormTime(true) +
            QLatin1Char(')') + CrLf + c.Note;
    // Without this check an empty note would leave a bare "()" line at the end.
    if (!f.Note.isEmpty())
        text += CrLf + QLatin1Char('(') + f.Note + QLatin1Char(')');
    chart.Footnote = text;
    return chart;
}

QString LegacyChartDataText(const LegacyChart& chart, const QLocale& locale)
{
    QStringList lines;
    QString heading;
    // A tab goes before each label, which leaves the first cell empty above the row labels. A
    // chart with one series "S" gets the heading tab, "S".
    for (const QString& label : chart.ColumnLabels)
        heading += QLatin1Char('\t') + label;
    lines << heading;
    for (qsizetype r = 0; r < chart.RowLabels.size(); ++r) {
        QString line = chart.RowLabels.at(r);
        // Rows are driven by the labels, so a label with no matching value row still yields a line
        // holding just the label.
        if (static_cast<std::size_t>(r) < chart.Values.size())
            for (double value : chart.Values[static_cast<std::size_t>(r)])
                line += QLatin1Char('\t') + Number(value, locale);
        lines << line;
    }
    return SpreadsheetText(lines.join(CrLf));
}

QString LegacyChartCopyText(const LegacyChart& chart, const QLocale& locale)
{
    return SpreadsheetText(LegacyChartDataText(chart, locale) + CrLf + CrLf + chart.Footnote);
}

QString OctaveQuantity(const QString& xType)
{
    if (xType == QLatin1String("VEL"))
        return QStringLiteral("Velocity");
    if (xType == QLatin1String("ACC"))
        return QStringLiteral("Acceleration");
    if (xType == QLatin1String("DIS"))
        return QStringLiteral("Displacement");
    return {};
}

QString OctaveUnitText(const QString& xType)
{
    // A superscript minus: a soft hyphen in its place would not be drawn at all.
    if (xType == QLatin1String("VEL"))
        return QStringLiteral("mms") + QChar(0x207B) + QChar(0x00B9);
    if (xType == QLatin1String("ACC"))
        return QStringLiteral("ms") + QChar(0x207B) + QChar(0x00B2);
    if (xType == QLatin1String("DIS"))
        return QStringLiteral("um");
    return {};
}

QString LocationValueUnit(const QString& xType)
{
    if (xType == QLatin1String("VEL"))
        return QStringLiteral("mms-1");
    if (xType == QLatin1String("ACC"))
        return QStringLiteral("ms-2");
    if (xType == QLatin1String("DIS"))
        return QStringLiteral("um");
    return {};
}

// The unit follows the number with no space between, and a type without a unit leaves the bare
// number.
QString LocationValueText(const clsLocationData& reading, const QLocale& locale)
{
    return FormatFixed(reading.Value, 2, locale, false) + LocationValueUnit(reading.xType);
}

QString LocationValueAxisTitle(const QString& xType)
{
    if (xType == QLatin1String("ACC"))
        return QStringLiteral("Acceleration / ms-2");
    if (xType == QLatin1String("DIS"))
        return QStringLiteral("Displacement / um");
    // Types other than the two above all end up here, including an empty one, so the title is
    // never blank.
    return QStringLiteral("Velocity / mms-1");
}
