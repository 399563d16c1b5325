#pragma once
#include <QLocale>
#include <QString>

// Reads back the numbers the program prints for the user (locale's decimal separator, digit grouping and
// minus sign). The separators are taken from the locale once, so reading many values stays cheap.
class ShownNumberReader {
public:
    explicit ShownNumberReader(const QLocale& locale);
    // The value of text; 0 with *ok false when it is not a number.
    double Read(const QString& text, bool* ok = nullptr) const;

private:
    QString decimal;
    QString group;
    QString minus;
};
