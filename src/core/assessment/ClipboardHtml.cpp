/*
 * Turns tables into HTML that a spreadsheet can paste as typed cells, so numbers, dates and times
 * arrive as values. Tab-separated text is split into rows and cells, and each cell's type is
 * recognised from its spelling; a location's readings are typed straight from their fields. Both
 * paths end in the same grid of typed cells, which one writer turns into a table where a typed
 * cell carries its value in attributes beside the text a person sees.
 */
#include "core/assessment/ClipboardHtml.h"

#include "core/app/Workspace.h"
#include "core/assessment/LocationCharts.h"
#include "core/assessment/SafeText.h"
#include "core/model/clsLocation.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

// A spreadsheet's day count: days from 1899-12-30 (day 1 is 1899-12-31, as both LibreOffice and Excel count for
// dates after February 1900).
const QDate SpreadsheetEpoch(1899, 12, 30);

// The shortest digits that read back as the same double, with a point as decimal separator
// whatever the locale, since programs read this and not people.
QString ValueText(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// The attributes that make a cell a number, date or time with the given format; the "@" format for text.
QString Typed(const QString& value, const QString& format)
{
    // Text cells pass an empty value and get the format alone. The format is escaped because it
    // stands inside a quoted attribute.
    QString attributes = QStringLiteral(" sdnum=\"1033;0;%1\"").arg(format.toHtmlEscaped());
    if (!value.isEmpty())
        attributes = QStringLiteral(" sdval=\"%1\" x:num=\"%1\"").arg(value) + attributes;
    return attributes;
}

QString Cell(const TypedCell& cell)
{
    using K = TypedCell::Kind;
    QString attributes;
    QString shown = cell.Text;
    switch (cell.Type) {
    case K::Number:
        // The format repeats the decimals of the shown text: 2 gives "0.00", so 2.5 still appears
        // as 2.50 after pasting.
        attributes = Typed(ValueText(cell.Number), cell.Decimals > 0
                                                       ? QStringLiteral("0.") + QString(cell.Decimals, QLatin1Char('0'))
                                                       : QStringLiteral("0"));
        break;
    case K::Date:
        // Dates travel as day counts: 1900-03-01 is 61.
        attributes = Typed(QString::number(SpreadsheetEpoch.daysTo(cell.Date)), QStringLiteral("YYYY-MM-DD"));
        break;
    case K::Time:
        // Times travel as fractions of a day: 06:00 is 0.25. A shown text longer than "HH:MM"
        // keeps its seconds even when they are zero, as in "08:30:00".
        attributes = Typed(ValueText(cell.Time.msecsSinceStartOfDay() / 86400000.0),
                           cell.Time.second() != 0 || cell.Text.size() > 5 ? QStringLiteral("HH:MM:SS")
                                                                           : QStringLiteral("HH:MM"));
        break;
    case K::Duration:
        // LibreOffice reads "[HH]:MM" as hours and months: the seconds make the minutes minutes.
        attributes = Typed(ValueText(cell.Number), QStringLiteral("[HH]:MM:SS"));
        break;
    case K::Text:
        if (shown.isEmpty())
            return QStringLiteral("<td></td>");
        // Text, as LibreOffice's "@" format and Excel's style say; the apostrophe rule too, for a program that
        // reads neither.
        attributes = Typed(QString(), QStringLiteral("@")) + QStringLiteral(" style=\"mso-number-format:'\\@'\"");
        // Comes before the HTML escaping below, so the rule looks at the cell's own characters and
        // not at entities.
        shown = SpreadsheetCell(shown, CellContent::Text);
        break;
    }
    return QStringLiteral("<td") + attributes + QLatin1Char('>') + shown.toHtmlEscaped() + QStringLiteral("</td>");
}

} // namespace

TypedCell TypedCell::OfText(const QString& text)
{
    TypedCell c;
    c.Text = text;
    return c;
}

TypedCell TypedCell::OfNumber(double value, int decimals, const QString& shown)
{
    TypedCell c;
    c.Type = Kind::Number;
    c.Number = value;
    c.Decimals = decimals;
    c.Text = shown;
    return c;
}

TypedCell TypedCell::OfDate(const QDate& date)
{
    // An invalid date becomes an empty text cell; daysTo() would return 0 for it, which a
    // spreadsheet shows as a real date.
    if (!date.isValid())
        return OfText(QString());
    TypedCell c;
    c.Type = Kind::Date;
    c.Date = date;
    c.Text = date.toString(Qt::ISODate);
    return c;
}

TypedCell TypedCell::OfTime(const QTime& time, bool seconds)
{
    // Likewise, an invalid time would count as 0 milliseconds and be pasted as midnight.
    if (!time.isValid())
        return OfText(QString());
    TypedCell c;
    c.Type = Kind::Time;
    c.Time = time;
    c.Text = time.toString(seconds ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
    return c;
}

// Tries the spellings in turn: number, short date, ISO date, clock time or duration. A cell that
// fits none of them stays text, with its outer spaces kept, as only the copy used for matching is
// trimmed.
TypedCell TypedCellOf(const QString& text, const QLocale& locale)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return TypedCell::OfText(text);
    // Numbers as the program writes them: digits, the locale's decimal separator and, in groups of three, its
    // group separator; a sign; an exponent. Anything else ("16,11ms-2", "1,2,3") stays text.
    const QString d = QRegularExpression::escape(locale.decimalPoint());
    const QString g = QRegularExpression::escape(locale.groupSeparator());
    const QRegularExpression number(
        QStringLiteral("^([+-]?)(\\d{1,3}(?:%1\\d{3})+|\\d+)(?:%2(\\d+))?(?:[eE]([+-]?\\d+))?$").arg(g, d));
    if (const auto m = number.match(t); m.hasMatch()) {
        QString plain = m.captured(1) + m.captured(2).remove(locale.groupSeparator());
        if (m.hasCaptured(3))
            plain += QLatin1Char('.') + m.captured(3);
        if (m.hasCaptured(4))
            plain += QLatin1Char('e') + m.captured(4);
        bool ok = false;
        const double value = plain.toDouble(&ok);
        // A number too large for a double, such as "1e999", fails here and ends up as text.
        if (ok)
            return TypedCell::OfNumber(value, static_cast<int>(m.captured(3).size()), text);
    }
    // The program's dates: DD/MM/YY (years 00-29 are 2000-2029, 30-99 1930-1999, as the datafiles count) and ISO
    // dates.
    static const QRegularExpression shortDate(QStringLiteral("^(\\d{2})/(\\d{2})/(\\d{2})$"));
    if (const auto m = shortDate.match(t); m.hasMatch()) {
        const int yy = m.captured(3).toInt();
        // The day comes first: "05/03/31" is 5 March 1931. An impossible date such as "31/02/24"
        // is invalid and stays text.
        const QDate date(yy < 30 ? 2000 + yy : 1900 + yy, m.captured(2).toInt(), m.captured(1).toInt());
        if (date.isValid())
            return TypedCell::OfDate(date);
    }
    // The length and hyphen checks hold this to plain "2024-03-05" spellings; a date with a time
    // after it stays text and does not lose the time.
    if (const QDate date = QDate::fromString(t, Qt::ISODate);
        date.isValid() && t.size() == 10 && t.at(4) == QLatin1Char('-'))
        return TypedCell::OfDate(date);
    static const QRegularExpression clock(QStringLiteral("^(\\d{1,3}):([0-5]\\d)(?::([0-5]\\d))?$"));
    if (const auto m = clock.match(t); m.hasMatch()) {
        const int hours = m.captured(1).toInt();
        const int minutes = m.captured(2).toInt();
        const int seconds = m.captured(3).toInt();
        // Below 24 hours the text is taken as a time of day; from 24 on it can only be a duration,
        // kept in days: "36:00" gives 1.5. Seconds that are not written count as 0.
        if (hours < 24)
            return TypedCell::OfTime(QTime(hours, minutes, seconds), m.hasCaptured(3));
        TypedCell c;
        c.Type = TypedCell::Kind::Duration;
        c.Number = ((hours * 60 + minutes) * 60 + seconds) / 86400.0;
        c.Text = text;
        return c;
    }
    return TypedCell::OfText(text);
}

QString HtmlTable(const std::vector<std::vector<TypedCell>>& rows)
{
    // Excel reads x:num in its own namespace; LibreOffice reads sdval and sdnum.
    QString html = QStringLiteral("<html xmlns:x=\"urn:schemas-microsoft-com:office:excel\"><head><meta charset=\"utf-8\">"
                                  "</head><body><table>\n");
    for (const auto& row : rows) {
        html += QStringLiteral("<tr>");
        for (const TypedCell& cell : row)
            html += Cell(cell);
        html += QStringLiteral("</tr>\n");
    }
    return html + QStringLiteral("</table></body></html>\n");
}

QString ClipboardHtml(const QString& tabSeparated, const QLocale& locale)
{
    QString text = tabSeparated;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The last line break ends the final row and does not start another, so "a\nb\n" gives two
    // rows. Only one is dropped; further blank lines at the end stay as rows.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    std::vector<std::vector<TypedCell>> rows;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        std::vector<TypedCell> row;
        // Splitting an empty line would give one empty cell; the check leaves the row without
        // cells.
        if (!line.isEmpty())
            for (const QString& cell : line.split(QLatin1Char('\t')))
                row.push_back(TypedCellOf(cell, locale));
        rows.push_back(std::move(row));
    }
    return HtmlTable(rows);
}

std::vector<std::vector<TypedCell>> LocationTableCells(const Workspace& ws, const clsLocation& location)
{
    std::vector<std::vector<TypedCell>> rows;
    rows.push_back({TypedCell::OfText(location.Name)});
    std::vector<TypedCell> headings;
    for (const char* h : {"No", "Date", "Time", "Value", "Unit", "Detector", "Filter", "Type", "Inc"})
        headings.push_back(TypedCell::OfText(QLatin1String(h)));
    rows.push_back(headings);
    // An empty row sets the headings apart from the readings.
    rows.emplace_back();
    for (const auto& reading : location.LocationDatas) {
        // Readings marked "D" are left out and the others keep their own Number, so the "No"
        // column can have gaps.
        if (reading->Delete == QLatin1String("D"))
            continue;
        const auto& time = reading->SampleTime;
        // The shown value is cut by the length of its unit, which has its own column, so
        // LocationValueText must end with the unit LocationValueUnit gives for the same type. The
        // number is rounded through its two-place text: 2.499 is pasted as 2.5. Only "N" gives
        // "No" under "Inc"; any other mark, even an empty one, gives "Yes".
        rows.push_back({
            TypedCell::OfNumber(reading->Number, 0, QString::number(reading->Number)),
            TypedCell::OfDate(reading->SampleDate.ToDate()),
            TypedCell::OfTime(QTime(time.Hour, time.Minute), false),
            // The value as shown, two places: the float held is not the decimal the table shows.
            TypedCell::OfNumber(
                QString::number(reading->Value, 'f', 2).toDouble(), 2,
                LocationValueText(*reading, ws.App.Locale).chopped(LocationValueUnit(reading->xType).size())),
            TypedCell::OfText(LocationValueUnit(reading->xType)),
            TypedCell::OfText(reading->Detector),
            TypedCell::OfText(reading->Filter),
            TypedCell::OfText(reading->xType),
            TypedCell::OfText(reading->Include == QLatin1String("N") ? QStringLiteral("No") : QStringLiteral("Yes")),
        });
    }
    return rows;
}

QString LocationTableHtml(const Workspace& ws, const clsLocation& location)
{
    return HtmlTable(LocationTableCells(ws, location));
}
