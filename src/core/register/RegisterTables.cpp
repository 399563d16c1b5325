/*
 * Builds the register's tables from its records and writes such tables as CSV or aligned text.
 * Each builder fills Headings, Columns and the cells of a row in the same order; position alone
 * ties a cell to its heading and its form, so a column added to one must be added to the others.
 * Cells stay typed values until a writer asks for text: CsvText goes through CellText, which no
 * locale changes, and AlignedText mostly through ShownCellText. Headings stay English inside the
 * table and are translated on the way to a reader.
 */
#include "core/register/RegisterTables.h"

#include "core/assessment/SafeText.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>

namespace {

// A column's heading: the same English in every file (CSV, the workbook), which scripts read; offered for
// translation where a person reads it (ShownHeading).
QString Heading(const char* text)
{
    // QT_TRANSLATE_NOOP only marks the literal for the translation tools and hands it back, so
    // what arrives here is English; it is read as UTF-8 for the sake of "m/s²".
    return QString::fromUtf8(text);
}

QVariant DateCell(const QDate& d)
{
    // An invalid date becomes a null cell, which the writers leave empty.
    return d.isValid() ? QVariant(d) : QVariant();
}

}  // namespace

// Only 2 means whole-body; every other number, 0 included, reads as hand-arm.
QString KindName(int kind)
{
    // English in the files, as the headings are; in the user's language where a person reads the table.
    return kind == 2 ? Heading(QT_TRANSLATE_NOOP("RegisterTables", "Whole-body"))
                     : Heading(QT_TRANSLATE_NOOP("RegisterTables", "Hand-arm"));
}

QString RegisterTable::CellText(std::size_t row, std::size_t column) const
{
    const QVariant& v = Rows[row][column];
    // Tested before the conversions, which would turn a null cell into 0 or 0.00.
    if (v.isNull())
        return QString();
    switch (Columns[column]) {
    case Column::Whole:
        return QString::number(v.toLongLong());
    // QString::number ignores the locale and groups no digits: 1234.5 gives 1234.50. CsvText
    // relies on that point being the only one when it swaps in another decimal separator.
    case Column::TwoDecimals:
        return QString::number(v.toDouble(), 'f', 2);
    case Column::OneDecimal:
        return QString::number(v.toDouble(), 'f', 1);
    case Column::Date:
        return v.toDate().toString(Qt::ISODate);
    case Column::Text:
        break;
    }
    return v.toString();
}

QString RegisterTable::ShownCellText(std::size_t row, std::size_t column, const QLocale& locale) const
{
    const QVariant& v = Rows[row][column];
    // The C locale (no language chosen) reads as the files do.
    if (v.isNull() || locale.language() == QLocale::C)
        return CellText(row, column);
    switch (Columns[column]) {
        case Column::TwoDecimals: return locale.toString(v.toDouble(), 'f', 2);
        case Column::OneDecimal: return locale.toString(v.toDouble(), 'f', 1);
        case Column::Date: {
            // The locale's short form with the year in full: a register spans decades.
            QString format = locale.dateFormat(QLocale::ShortFormat);
            // A pattern such as d.M.yy becomes d.M.yyyy. One that already has four letters must be
            // left alone, since replacing each pair in it would give eight.
            if (!format.contains(QLatin1String("yyyy")))
                format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
            return locale.toString(v.toDate(), format);
        }
        case Column::Whole:  // counts and Ids, which are typed back: without group separators
        case Column::Text: break;
    }
    return CellText(row, column);
}

QString ShownHeading(const QString& heading)
{
    // The context must be the one given to QT_TRANSLATE_NOOP, or the lookup finds nothing. A text
    // without a translation comes back as it is, in English.
    return QCoreApplication::translate("RegisterTables", heading.toUtf8().constData());
}

RegisterTable EmployeesTable(const std::vector<EmployeeSummary>& lines, bool detailed)
{
    using C = RegisterTable::Column;
    RegisterTable t;
    t.Title = QStringLiteral("Employees");
    t.Headings = {Heading(QT_TRANSLATE_NOOP("RegisterTables", "Employee")),
                  Heading(QT_TRANSLATE_NOOP("RegisterTables", "Type")),
                  Heading(QT_TRANSLATE_NOOP("RegisterTables", "Days")),
                  Heading(QT_TRANSLATE_NOOP("RegisterTables", "Days above EAV")),
                  Heading(QT_TRANSLATE_NOOP("RegisterTables", "Days above ELV")),
                  Heading(QT_TRANSLATE_NOOP("RegisterTables", "Highest points")),
                  Heading(QT_TRANSLATE_NOOP("RegisterTables", "Last day")),
                  Heading(QT_TRANSLATE_NOOP("RegisterTables", "Hours of use"))};
    t.Columns = {C::Text, C::Text, C::Whole, C::Whole, C::Whole, C::Whole, C::Date, C::OneDecimal};
    // One entry for each of the eight columns so far; the columns added below have no entry, which
    // counts as no unit.
    t.Units = {QString(), QString(), QString(), QString(), QString(), QString(), QString(), QStringLiteral("h")};
    t.Headings << Heading(QT_TRANSLATE_NOOP("RegisterTables", "Days above VDV EAV"))
               << Heading(QT_TRANSLATE_NOOP("RegisterTables", "Days above VDV ELV"));
    t.Columns.insert(t.Columns.end(), {C::Whole, C::Whole});
    // Heading, kind and, further down, the cell are added under the same condition, so the
    // positions still agree.
    if (detailed) {
        t.Headings << Heading(QT_TRANSLATE_NOOP("RegisterTables", "Latest points"));
        t.Columns.push_back(C::Whole);
    }
    for (const auto& s : lines) {
        std::vector<QVariant> row{s.Employee,
                                  KindName(s.Kind),
                                  s.Days,
                                  s.DaysAboveAction,
                                  s.DaysAboveLimit,
                                  QVariant::fromValue<qlonglong>(s.HighestPoints),
                                  DateCell(s.LastDay),
                                  s.Hours};
        // Hand-arm days have no VDV: the cells stay empty rather than read 0.
        row.push_back(s.Kind == 2 ? QVariant(s.DaysAboveVdvAction) : QVariant());
        row.push_back(s.Kind == 2 ? QVariant(s.DaysAboveVdvLimit) : QVariant());
        if (detailed)
            row.push_back(QVariant::fromValue<qlonglong>(s.LatestPoints));
        t.Rows.push_back(std::move(row));
    }
    return t;
}

RegisterTable DaysTable(const QString& employee, int kind, const std::vector<RegisterDay>& days)
{
    using C = RegisterTable::Column;
    RegisterTable t;
    // The employee's name is the title, which the workbook turns into a sheet name, replacing
    // forbidden characters and cutting it to 31.
    t.Title = employee;
    t.Headings = {Heading(QT_TRANSLATE_NOOP("RegisterTables", "Date")),
                  Heading(QT_TRANSLATE_NOOP("RegisterTables", "Measurements")),
                  Heading(QT_TRANSLATE_NOOP("RegisterTables", "A(8)")),
                  Heading(QT_TRANSLATE_NOOP("RegisterTables", "Points")),
                  Heading(QT_TRANSLATE_NOOP("RegisterTables", "Tools"))};
    t.Columns = {C::Date, C::Whole, C::TwoDecimals, C::Whole, C::Text};
    if (kind == 2) {
        t.Headings << Heading(QT_TRANSLATE_NOOP("RegisterTables", "VDV"));
        t.Columns.push_back(C::TwoDecimals);
    }
    // Units are looked up by column, so the sixth is simply not read when there is no VDV column.
    t.Units = {QString(), QString(), QStringLiteral("m/s²"), QString(), QString(), QStringLiteral("m/s^1.75")};
    for (const auto& d : days) {
        // Sorted in a copy, because the days are const; the cell then does not depend on the order
        // in which the tools were collected: Saw, Drill gives "Drill; Saw".
        QStringList tools = d.Tools;
        std::sort(tools.begin(), tools.end());
        std::vector<QVariant> row{DateCell(d.Day), d.Measurements, d.A8, QVariant::fromValue<qlonglong>(d.Points),
                                  tools.join(QStringLiteral("; "))};
        // A whole-body day without a VDV still gets its cell, a null one, so the row stays as long
        // as Columns and does not read 0.00.
        if (kind == 2)
            row.push_back(d.Vdv ? QVariant(*d.Vdv) : QVariant());
        t.Rows.push_back(std::move(row));
    }
    return t;
}

RegisterTable SurveillanceTable(const std::vector<SurveillanceLine>& lines, bool detailed)
{
    using C = RegisterTable::Column;
    RegisterTable t;
    t.Title = QStringLiteral("Health surveillance");
    t.Headings = {Heading(QT_TRANSLATE_NOOP("RegisterTables", "Employee")),
                  Heading(QT_TRANSLATE_NOOP("RegisterTables", "Days above EAV")),
                  Heading(QT_TRANSLATE_NOOP("RegisterTables", "Last day above EAV"))};
    t.Columns = {C::Text, C::Whole, C::Date};
    if (detailed) {
        // Type comes last here but second in EmployeesTable; AlignedText finds it by its heading,
        // not by its position.
        t.Headings << Heading(QT_TRANSLATE_NOOP("RegisterTables", "Type"));
        t.Columns.push_back(C::Text);
    }
    for (const auto& s : lines) {
        std::vector<QVariant> row{s.Employee, s.DaysAboveAction, DateCell(s.LastDayAboveAction)};
        if (detailed)
            row.push_back(KindName(s.Kind));
        t.Rows.push_back(std::move(row));
    }
    return t;
}

RegisterTable ToolsTable(const std::vector<ToolFigures>& tools)
{
    using C = RegisterTable::Column;
    RegisterTable t;
    t.Title = QStringLiteral("Tools");
    // The units stand in the headings themselves, so Units stays empty; the workbook would
    // otherwise print them twice.
    t.Headings = {Heading(QT_TRANSLATE_NOOP("RegisterTables", "Tool")),
                  Heading(QT_TRANSLATE_NOOP("RegisterTables", "Type")),
                  Heading(QT_TRANSLATE_NOOP("RegisterTables", "Measurements")),
                  Heading(QT_TRANSLATE_NOOP("RegisterTables", "Median (m/s²)")),
                  Heading(QT_TRANSLATE_NOOP("RegisterTables", "Highest (m/s²)"))};
    t.Columns = {C::Text, C::Text, C::Whole, C::TwoDecimals, C::TwoDecimals};
    for (const auto& f : tools)
        t.Rows.push_back({f.Tool, KindName(f.Kind), f.Measurements, f.Median, f.Highest});
    return t;
}

RegisterTable MeasurementsTable(const QString& title, const std::vector<HeldMeasurement>& measurements)
{
    using C = RegisterTable::Column;
    RegisterTable t;
    t.Title = title;
    t.Headings = {Heading(QT_TRANSLATE_NOOP("RegisterTables", "Id")),
                  Heading(QT_TRANSLATE_NOOP("RegisterTables", "Employee")),
                  Heading(QT_TRANSLATE_NOOP("RegisterTables", "Type")),
                  Heading(QT_TRANSLATE_NOOP("RegisterTables", "Date")),
                  Heading(QT_TRANSLATE_NOOP("RegisterTables", "Start")),
                  Heading(QT_TRANSLATE_NOOP("RegisterTables", "Tool")),
                  Heading(QT_TRANSLATE_NOOP("RegisterTables", "Location")),
                  Heading(QT_TRANSLATE_NOOP("RegisterTables", "Magnitude (m/s²)")),
                  Heading(QT_TRANSLATE_NOOP("RegisterTables", "Exposure (h)")),
                  Heading(QT_TRANSLATE_NOOP("RegisterTables", "A(8) (m/s²)")),
                  Heading(QT_TRANSLATE_NOOP("RegisterTables", "Source")),
                  Heading(QT_TRANSLATE_NOOP("RegisterTables", "Added (UTC)")),
                  Heading(QT_TRANSLATE_NOOP("RegisterTables", "Added by")),
                  Heading(QT_TRANSLATE_NOOP("RegisterTables", "Program")),
                  Heading(QT_TRANSLATE_NOOP("RegisterTables", "Removed"))};
    t.Columns = {C::Whole, C::Text, C::Text, C::Date, C::Text, C::Text, C::Text, C::TwoDecimals, C::TwoDecimals,
                 C::TwoDecimals, C::Text, C::Text, C::Text, C::Text, C::Text};
    // The time added is converted to UTC to match its heading, and stays empty when invalid. The
    // last cell holds the reason for a removed measurement and is null for the others.
    for (const auto& m : measurements)
        t.Rows.push_back({QVariant::fromValue<qlonglong>(m.Id), m.Employee, KindName(m.Kind), DateCell(m.Day),
                          m.StartTime, m.Tool, m.Location, m.Magnitude, m.ExposureHours, m.PartialA8, m.SourceFile,
                          m.AddedAt.isValid() ? QVariant(m.AddedAt.toUTC().toString(Qt::ISODate)) : QVariant(),
                          m.AddedBy, m.Program, m.Removed ? QVariant(m.RemovedReason) : QVariant()});
    return t;
}

RegisterTable UnassignedTable(const std::vector<HeldMeasurement>& measurements)
{
    return MeasurementsTable(QStringLiteral("Unassigned"), measurements);
}

RegisterTable HistoryTable(const std::vector<RegisterChange>& changes)
{
    using C = RegisterTable::Column;
    RegisterTable t;
    t.Title = QStringLiteral("History");
    t.Headings = {Heading(QT_TRANSLATE_NOOP("RegisterTables", "When (UTC)")),
                  Heading(QT_TRANSLATE_NOOP("RegisterTables", "User")),
                  Heading(QT_TRANSLATE_NOOP("RegisterTables", "Program")),
                  Heading(QT_TRANSLATE_NOOP("RegisterTables", "Action")),
                  Heading(QT_TRANSLATE_NOOP("RegisterTables", "Employee")),
                  Heading(QT_TRANSLATE_NOOP("RegisterTables", "Measurement")),
                  Heading(QT_TRANSLATE_NOOP("RegisterTables", "Old value")),
                  Heading(QT_TRANSLATE_NOOP("RegisterTables", "New value")),
                  Heading(QT_TRANSLATE_NOOP("RegisterTables", "Reason"))};
    t.Columns = {C::Text, C::Text, C::Text, C::Text, C::Text, C::Whole, C::Text, C::Text, C::Text};
    // An id of 0 or below leaves the cell empty instead of printing a number that could be taken
    // for a measurement's Id.
    for (const auto& c : changes)
        t.Rows.push_back({c.When.toUTC().toString(Qt::ISODate), c.User, c.Program, c.Action, c.Employee,
                          c.MeasurementId > 0 ? QVariant::fromValue<qlonglong>(c.MeasurementId) : QVariant(),
                          c.OldValue, c.NewValue, c.Reason});
    return t;
}

CsvFormat CsvFormatOf(const QLocale& locale)
{
    CsvFormat format;
    const QString decimal = locale.decimalPoint();
    if (decimal.size() == 1)
        format.Decimal = decimal.at(0);
    // With a comma in both places each decimal would need quoting: German gives 1,50;2,25 where
    // English gives 1.50,2.25.
    if (format.Decimal == QLatin1Char(','))
        format.Separator = QLatin1Char(';');
    return format;
}

std::optional<QLocale> CsvLocaleNamed(const QString& name)
{
    // The environment's spelling is accepted too: the encoding after "." and a variant after "@" say nothing
    // about numbers.
    const QString bare = name.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0).trimmed();
    // Handled before the checks below, which would refuse both: C is too short and POSIX too long
    // for the pattern, and a C locale further down stands for an unknown name.
    if (bare == QLatin1String("C") || bare == QLatin1String("POSIX"))
        return QLocale::c();
    // Two or three letters, then parts of two to four: de, en-US and zh_Hant_TW pass, an empty
    // name or "german" does not. Built once and shared by later calls.
    static const QRegularExpression form(QStringLiteral("^[A-Za-z]{2,3}([_-][A-Za-z0-9]{2,4})*$"));
    if (!form.match(bare).hasMatch())
        return std::nullopt;
    const QLocale locale(bare);
    // Qt gives the C locale for a name it does not know.
    if (locale.language() == QLocale::C)
        return std::nullopt;
    return locale;
}

QString CsvText(const RegisterTable& table, const CsvFormat& format)
{
    // Runs last on each cell, after the apostrophe and the decimal separator are in place, so it
    // judges the text as it will stand in the file. With ";" between fields a comma needs no
    // quotes.
    const auto field = [&](QString text) {
        if (text.contains(format.Separator) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n')) ||
            text.contains(QLatin1Char('\r'))) {
            // Doubled before the outer quotes go on, which must stay single: 5" disc becomes "5""
            // disc".
            text.replace(QLatin1String("\""), QLatin1String("\"\""));
            text = QLatin1Char('"') + text + QLatin1Char('"');
        }
        return text;
    };
    // Names are text whatever they look like ("-5", "=2*3"); the typed columns are the program's own numbers
    // and dates, which stay numbers.
    const auto text = [](const QString& cell) { return SpreadsheetCell(cell, CellContent::Text); };
    const auto cell = [&](std::size_t r, std::size_t c) {
        using C = RegisterTable::Column;
        const C column = table.Columns[c];
        if (column == C::Text)
            return text(table.CellText(r, c));
        QString shown = table.CellText(r, c);
        // Only the decimal columns are touched, turning 12.50 into 12,50; whole numbers and dates
        // hold no point.
        if ((column == C::TwoDecimals || column == C::OneDecimal) && format.Decimal != QLatin1Char('.'))
            shown.replace(QLatin1Char('.'), format.Decimal);
        return shown;
    };
    QString out;
    QStringList cells;
    for (const QString& h : table.Headings)
        cells << field(text(h));
    out += cells.join(format.Separator) + QStringLiteral("\r\n");
    // Walks Columns rather than the row, so a row must hold a cell for each column. A table
    // without rows gives the heading line alone.
    for (std::size_t r = 0; r < table.Rows.size(); ++r) {
        cells.clear();
        for (std::size_t c = 0; c < table.Columns.size(); ++c)
            cells << field(cell(r, c));
        out += cells.join(format.Separator) + QStringLiteral("\r\n");
    }
    return out;
}

QString AlignedText(const RegisterTable& table)
{
    // Control characters in names are shown, not sent to the terminal; the widths are those of what is shown.
    QStringList headings;
    // Headings in the user's language, numbers and dates in the user's locale.
    const QLocale locale;
    for (const QString& h : table.Headings)
        headings << VisibleControls(ShownHeading(h));
    // Built in full before a line is written, since a width depends on the longest cell in the
    // column.
    std::vector<QStringList> rows;
    for (std::size_t r = 0; r < table.Rows.size(); ++r) {
        QStringList cells;
        for (std::size_t c = 0; c < table.Columns.size(); ++c)
            // The Type column holds the program's own words (KindName), shown in the user's language.
            cells << VisibleControls(table.Headings[static_cast<qsizetype>(c)] == QLatin1String("Type")
                                         ? ShownHeading(table.CellText(r, c))
                                         : table.ShownCellText(r, c, locale));
        rows.push_back(cells);
    }
    std::vector<int> widths;
    for (const QString& h : headings)
        widths.push_back(static_cast<int>(h.size()));
    for (const QStringList& cells : rows)
        for (std::size_t c = 0; c < table.Columns.size(); ++c)
            widths[c] = std::max(widths[c], static_cast<int>(cells[static_cast<qsizetype>(c)].size()));
    const auto line = [&](const QStringList& cells) {
        QString text;
        for (std::size_t c = 0; c < widths.size(); ++c) {
            // Numbers and dates go right so their digits line up: 9.50 below 12.25 gets one blank
            // in front.
            const bool left = table.Columns[c] == RegisterTable::Column::Text;
            const QString cell = cells.value(static_cast<int>(c));
            text += (left ? cell.leftJustified(widths[c]) : cell.rightJustified(widths[c])) +
                    (c + 1 < widths.size() ? QStringLiteral("  ") : QString());
        }
        // Removes the padding of a short last text and of empty cells at the end; a line with
        // nothing in it becomes a bare line end.
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        return text + QLatin1Char('\n');
    };
    QString out = line(headings);
    for (const QStringList& cells : rows)
        out += line(cells);
    return out;
}

QString RegisterCutMark()
{
    // One UTF-16 unit long. CutText and the workbook's warning both take the mark from here, so
    // they name the same one.
    return QStringLiteral("…");
}

bool CutText(QString& text, int characters)
{
    if (text.size() <= characters)
        return false;
    const QString mark = RegisterCutMark();
    // Room for the mark comes out of the bound: abcdef cut to 4 keeps 3 and gives abc….
    int keep = std::max(0, characters - static_cast<int>(mark.size()));
    // If the last unit kept is the first half of a pair, its second half is already cut off, so
    // both go. The result is then one unit shorter than the bound.
    if (keep > 0 && text.at(keep - 1).isHighSurrogate())
        --keep;  // a character in two halves is kept whole or not at all
    text = text.left(keep) + mark;
    return true;
}

QByteArray CsvBytes(const RegisterTable& table, bool bom, const CsvFormat& format)
{
    // The mark goes before the encoded text here, so CsvText stays usable where its text does not
    // start a file.
    return (bom ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + CsvText(table, format).toUtf8();
}
