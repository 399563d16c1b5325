#pragma once
#include <QString>

// Texts handed to other programs made safe to open there.

// What a cell may hold, for the spreadsheet rule below.
enum class CellContent {
    Text,          // a name or other text: never taken as a number
    TextOrNumber,  // text that may be a number the spreadsheet should read as one (an untyped clipboard cell)
};

// A cell a spreadsheet opens as text, never as a formula: one that begins with "=", "+", "-", "@", a tab or a
// carriage return gets a leading apostrophe, unless it is TextOrNumber and reads as a number ("-1.5", "+2",
// "-1,234.5", "-3e-2"), which stays as it is so the spreadsheet still reads it as a number. Any other cell is
// unchanged; a cell already starting with an apostrophe is left alone, so the rule can be applied twice.
QString SpreadsheetCell(const QString& text, CellContent content);

// Tab-separated lines (CR LF or LF line ends) with SpreadsheetCell(TextOrNumber) applied to every cell.
QString SpreadsheetText(const QString& tabSeparated);

// A text for a terminal: every control character (C0, DEL and C1) written as a visible escape "\xHH" with
// two lower-case hex digits (ESC as "\x1b", BEL as "\x07"), so a name cannot move the cursor, change colours
// or send commands to the terminal. With `keepLayout`, tab, line feed and carriage return stay (for
// tab-separated output).
QString VisibleControls(const QString& text, bool keepLayout = false);
