#pragma once
#include "datafiles/DatafileError.h"

#include <QSaveFile>
#include <QString>
#include <cstdint>
#include <string>

// Writes a datafile's fields, one per line with CR LF, into a temporary file beside the target that
// replaces the target only when everything was written. Failures throw DatafileError; until Commit
// succeeds the old file is untouched.
class DatafileOutput {
public:
    explicit DatafileOutput(const QString& path);
    ~DatafileOutput();

    // A text field on a line of its own. Line breaks inside the text become blanks, so a text can never
    // split into two fields.
    void Text(const QString& text);
    // Raw bytes on a line of their own (already in file form).
    void Raw(std::string_view bytes);
    void Integer(std::int64_t value);
    // A "printed number": leading blank (or "-") and one trailing blank.
    void Printed(std::int64_t value);
    void Real(double value);
    void Real(float value);
    void Boolean(bool value);

    // The line being built, for lines made of several values; EndLine finishes it.
    std::string& Line() { return buffer_; }
    void EndLine();

    // Writes what is left and puts the file in place of the target.
    void Commit();

private:
    void FlushIfFull();
    void Flush();
    [[noreturn]] void Fail();

    QSaveFile file_;
    std::string buffer_;
};
