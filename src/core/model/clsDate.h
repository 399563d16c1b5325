#pragma once
#include <QDate>
#include <QString>
#include <cstdint>

// A date held field by field, as the meters and datafiles deliver it. No field is checked when set.
struct clsDate {
    std::int16_t Day = 0;
    std::int16_t Month = 0;
    std::int16_t Year = 0;  // two digits from the meters, else as entered or stored

    // dd/mm/yy, or dd/mm/yyyy for a four-digit year.
    QString FormDate() const;
    // Six hexadecimal digits: day, month, year ("0C0B16" is 12/11/22).
    void CalcDate(const QString& Data);
    // Calendar date; years 0-29 are 2000-2029, 30-99 are 1930-1999; out-of-range months and days roll over.
    QDate ToDate() const;
    void Copy(const clsDate& obj)
    {
        Day = obj.Day;
        Month = obj.Month;
        Year = obj.Year;
    }
    bool operator==(const clsDate&) const = default;
};
