#pragma once
#include "core/register/RegisterTables.h"

#include <QString>
#include <cstddef>
#include <functional>
#include <vector>

// How a register workbook is written.
struct RegisterWorkbookOptions {
    QString Title;    // the document's title in its properties
    QString Program;  // the program that writes it, name and version: the document's creator
    // Rows of a sheet, the heading included: the format's 1,048,576. A table with more rows continues on further
    // sheets named after it, "Days (2)", "Days (3)", each under the same heading.
    std::size_t SheetRows = 1048576;
    // Called now and then with the rows written and the rows in all; false stops the writing: the partial
    // workbook is removed, a file already at the target is left as it was, and the write fails with
    // WorkbookCancelled as its error.
    std::function<bool(qint64 done, qint64 total)> Progress;
};

// The error of a workbook whose writing was stopped through RegisterWorkbookOptions::Progress.
QString WorkbookCancelled();

// The most characters a workbook cell holds; a longer text is cut to it, ending in RegisterCutMark.
constexpr int WorkbookCellCharacters = 32767;

// Writes the tables as the sheets of an .xlsx workbook (numbers as numbers, dates as dates; headings with their
// units, frozen, with a filter), row after row so that memory does not grow with the table, beside the target
// under a temporary name and then renamed over it, with the mode the umask gives a new file. False with the
// reason in `error`. A text cut to fit a cell is counted in `warning` (empty when nothing was cut).
bool WriteRegisterWorkbook(const QString& path, const std::vector<RegisterTable>& tables,
                           const RegisterWorkbookOptions& options, QString* error, QString* warning = nullptr);
