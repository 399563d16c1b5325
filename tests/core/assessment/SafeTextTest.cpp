/*
 * Pins three text filters: SpreadsheetCell puts an apostrophe before a cell that a spreadsheet
 * would take for a formula, SpreadsheetText does this cell by cell over tab-separated lines, and
 * VisibleControls turns control characters into readable escapes. The tests are tables of inputs
 * with the exact expected output, including inputs that must come back unchanged.
 */
#include "core/assessment/SafeText.h"

#include <gtest/gtest.h>

namespace {

// The first character decides: =, @, +, -, tab or CR calls for an apostrophe. TextOrNumber spares
// a leading sign only if the whole cell is a number, so "-5" stays while "-5 " with its trailing
// blank does not.
TEST(SafeText, SpreadsheetCellKeepsFormulasOutAndNumbersIn)
{
    struct Case {
        const char* In;
        const char* AsText;           // CellContent::Text
        const char* AsTextOrNumber;   // CellContent::TextOrNumber
    };
    const Case cases[] = {
        {"=2*3", "'=2*3", "'=2*3"},
        {"=HYPERLINK(\"http://x\",\"Carl\")", "'=HYPERLINK(\"http://x\",\"Carl\")", "'=HYPERLINK(\"http://x\",\"Carl\")"},
        {"@SUM(A1)", "'@SUM(A1)", "'@SUM(A1)"},
        {"\tTab", "'\tTab", "'\tTab"},
        {"\rCR", "'\rCR", "'\rCR"},
        {"+1", "'+1", "+1"},
        {"-5", "'-5", "-5"},
        {"-1.5", "'-1.5", "-1.5"},
        {"-1,5", "'-1,5", "-1,5"},            // a decimal comma
        {"-1,234.56", "'-1,234.56", "-1,234.56"},
        {"-3e-2", "'-3e-2", "-3e-2"},
        {"-.5", "'-.5", "-.5"},
        // Begins like a number, holds an operator or a function: a formula to a spreadsheet.
        {"-1+2", "'-1+2", "'-1+2"},
        {"+1-cmd|' /C calc'!A0", "'+1-cmd|' /C calc'!A0", "'+1-cmd|' /C calc'!A0"},
        {"-2*SUM(A1)", "'-2*SUM(A1)", "'-2*SUM(A1)"},
        {"-", "'-", "'-"},
        {"- 5", "'- 5", "'- 5"},
        {"-5 ", "'-5 ", "'-5 "},
        // Already safe, or safe as it stands.
        {"'=2*3", "'=2*3", "'=2*3"},
        {"", "", ""},
        {"1.5", "1.5", "1.5"},
        {"Ann-Marie", "Ann-Marie", "Ann-Marie"},
        {"a=b", "a=b", "a=b"},
        {" =2*3", " =2*3", " =2*3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SpreadsheetCell(QString::fromUtf8(c.In), CellContent::Text), QString::fromUtf8(c.AsText)) << c.In;
        EXPECT_EQ(SpreadsheetCell(QString::fromUtf8(c.In), CellContent::TextOrNumber),
                  QString::fromUtf8(c.AsTextOrNumber))
            << c.In;
    }
}

TEST(SafeText, SpreadsheetTextTreatsEveryCellOfEveryLine)
{
    // Line ends (CR LF or LF) and tabs stay where they were; the first line ends without a line end.
    EXPECT_EQ(SpreadsheetText(QStringLiteral("=A1\t-1.5\t@x\r\nname\t+3\t=1+1\n-\t\r\n\r\n")),
              QStringLiteral("'=A1\t-1.5\t'@x\r\nname\t+3\t'=1+1\n'-\t\r\n\r\n"));
    // Signed numbers stay bare here, as with CellContent::TextOrNumber.
    EXPECT_EQ(SpreadsheetText(QStringLiteral("-4,5")), QStringLiteral("-4,5"));
    EXPECT_EQ(SpreadsheetText(QString()), QString());
}

TEST(SafeText, VisibleControlsWritesEveryControlCharacterAsAnEscape)
{
    struct Case {
        // A QString, since a const char* would end at the NUL character that one case holds.
        QString In;
        const char* Plain;
        const char* Layout;  // keepLayout
    };
    // The 0x9b case is joined from two parts because a hex escape takes in every hex digit that
    // follows: "\x9b2J" would read as one character 0x9b2 and a J.
    const Case cases[] = {
        {QStringLiteral("\x1b[31mRed"), "\\x1b[31mRed", "\\x1b[31mRed"},
        {QStringLiteral("Bell\x07"), "Bell\\x07", "Bell\\x07"},
        {QStringLiteral("a\tb\r\nc"), "a\\x09b\\x0d\\x0ac", "a\tb\r\nc"},
        {QString(QChar(0x7f)), "\\x7f", "\\x7f"},
        {QString(QChar(0x9b)) + QStringLiteral("2J"), "\\x9b2J", "\\x9b2J"},  // the one-character CSI
        {QString(QChar(0)), "\\x00", "\\x00"},
        {QStringLiteral("Renée Løvstad m/s²"), "Renée Løvstad m/s²", "Renée Løvstad m/s²"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VisibleControls(c.In), QString::fromUtf8(c.Plain)) << c.Plain;
        EXPECT_EQ(VisibleControls(c.In, true), QString::fromUtf8(c.Layout)) << c.Plain;
    }
}

}  // namespace
