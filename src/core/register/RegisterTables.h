#pragma once
#include "core/register/DailyExposure.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

// A register table as every output shows it (the window, CSV, the workbook, the command line): headings,
// and cells whose column says how they are written.
struct RegisterTable {
    enum class Column { Text, Whole, TwoDecimals, OneDecimal, Date };
    QString Title;
    QStringList Headings;
    std::vector<Column> Columns;
    std::vector<std::vector<QVariant>> Rows;  // a null cell is empty
    // Per column, the unit of a heading that does not name it ("m/s²" for "A(8)"); empty or missing for none.
    // The workbook's headings carry it: "A(8) (m/s²)".
    QStringList Units;

    // A cell as text: whole numbers plainly, decimals with "." and their places, dates as YYYY-MM-DD.
    QString CellText(std::size_t row, std::size_t column) const;
    // A cell as a person reads it in `locale`: decimals with its separators, dates in its short form with the
    // year in full; whole numbers and text as CellText. The C locale gives CellText.
    QString ShownCellText(std::size_t row, std::size_t column, const QLocale& locale) const;
};

// A heading (of RegisterTable::Headings, which stay English for the files) in the user's language.
QString ShownHeading(const QString& heading);

QString KindName(int kind);

// Employee, Type, Days, Days above EAV, Days above ELV, Highest points, Last day, Hours of use, Days above VDV
// EAV, Days above VDV ELV (empty for hand-arm lines); `detailed` adds the latest day's points at the end.
RegisterTable EmployeesTable(const std::vector<EmployeeSummary>& lines, bool detailed);
// Date, Measurements, A(8), Points, Tools; whole-body days add VDV.
RegisterTable DaysTable(const QString& employee, int kind, const std::vector<RegisterDay>& days);
// Employee, Days above EAV, Last day above EAV; `detailed` adds the type.
RegisterTable SurveillanceTable(const std::vector<SurveillanceLine>& lines, bool detailed);
// Tool, Type, Measurements, Median, Highest (m/s²).
RegisterTable ToolsTable(const std::vector<ToolFigures>& tools);
// Id, Employee, Type, Date, Start, Tool, Location, Magnitude (m/s²), Exposure (h), A(8), Source, Added (UTC),
// Added by, Program, Removed (the reason).
RegisterTable MeasurementsTable(const QString& title, const std::vector<HeldMeasurement>& measurements);
// The measurements under placeholder names.
RegisterTable UnassignedTable(const std::vector<HeldMeasurement>& measurements);
// When (UTC), User, Program, Action, Employee, Measurement, Old value, New value, Reason.
RegisterTable HistoryTable(const std::vector<RegisterChange>& changes);

// How a CSV file writes its numbers and fields: "." and "," as most programs read them, or a locale's decimal
// separator, with ";" between fields where that separator is a comma (as spreadsheets in such locales expect).
struct CsvFormat {
    QChar Decimal = QLatin1Char('.');
    QChar Separator = QLatin1Char(',');
};
// The format of locale: its decimal separator, and ";" between fields when that is ",".
CsvFormat CsvFormatOf(const QLocale& locale);
// The locale a name on the command line gives ("de_DE", "fr", "en_US.UTF-8", "C"); none for a name no locale
// has.
std::optional<QLocale> CsvLocaleNamed(const QString& name);

// Comma-separated values with a heading line, CR LF line ends, numbers with "." (or format's separators; no
// digit grouping, dates YYYY-MM-DD either way); a cell with the field separator, a quote or a line end is
// quoted (quotes doubled). A text cell that a spreadsheet would take for a formula gets a leading apostrophe
// (SpreadsheetCell); the byte-order mark is the writer's (CsvBytes).
QString CsvText(const RegisterTable& table, const CsvFormat& format = {});
// The CSV text as the bytes of a file: UTF-8, after a byte-order mark unless `bom` is false (so spreadsheets
// read the accents and units right in their default import).
QByteArray CsvBytes(const RegisterTable& table, bool bom = true, const CsvFormat& format = {});
// Columns aligned with blanks, for reading on a terminal, with the headings and the Type column's kinds in the
// user's language and the numbers and dates in the default locale's form (ShownCellText); control characters in
// cells are shown as "\xHH".
QString AlignedText(const RegisterTable& table);

// The mark that ends a text cut to a bound: "…".
QString RegisterCutMark();
// Cuts `text` to at most `characters` (UTF-16 units), the mark included, never inside a character. True when
// it cut.
bool CutText(QString& text, int characters);
