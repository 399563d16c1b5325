#pragma once
#include <QDate>
#include <QString>
#include <QTime>
#include <vector>

class QLocale;
struct Workspace;
struct clsFolder;
struct clsLocation;

// The HTML table the Copy command puts on the clipboard beside its text, so a spreadsheet pastes typed cells
// whatever its locale: a number carries its value with "." (LibreOffice's sdval and Excel's x:num) and a number
// format with the decimals shown; a date or time its value as a day count from 1899-12-30 with an ISO format; text
// is marked as text, so nothing in it becomes a formula. The cell's visible text is the one the text flavour has.

// One cell of the table.
struct TypedCell {
    // Duration: hours past a day ("25:30"), its Number the days (1.0625).
    enum class Kind { Text, Number, Date, Time, Duration };
    Kind Type = Kind::Text;
    QString Text;      // what the cell shows
    double Number = 0; // Number
    int Decimals = 0;  // Number: the places shown
    QDate Date;        // Date
    QTime Time;        // Time

    static TypedCell OfText(const QString& text);
    static TypedCell OfNumber(double value, int decimals, const QString& shown);
    static TypedCell OfDate(const QDate& date);
    static TypedCell OfTime(const QTime& time, bool seconds);
};

// A cell of the clipboard's text read as the program writes it: a number in locale's digits and separators
// ("1.234,5" in German), a date as DD/MM/YY or YYYY-MM-DD, a time as HH:MM or HH:MM:SS (a duration when the
// hours pass 23); any other text is text.
TypedCell TypedCellOf(const QString& text, const QLocale& locale);

// The rows as an HTML document holding one table; an empty row stays an empty row.
QString HtmlTable(const std::vector<std::vector<TypedCell>>& rows);

// Tab-separated lines (CR LF or LF) as an HTML table, each cell typed by TypedCellOf.
QString ClipboardHtml(const QString& tabSeparated, const QLocale& locale);

// The location table of LocationTableText as typed cells, with the reading's value and its unit in columns of
// their own ("Value", "Unit"), so the value arrives as a number.
std::vector<std::vector<TypedCell>> LocationTableCells(const Workspace& ws, const clsLocation& location);
// LocationTableCells as HTML.
QString LocationTableHtml(const Workspace& ws, const clsLocation& location);
