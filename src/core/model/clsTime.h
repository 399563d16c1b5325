#pragma once
#include <QString>
#include <cstdint>

// A time of day or a duration held field by field. In a duration Hour may exceed 23.
struct clsTime {
    std::int32_t Hour = 0;
    std::int16_t Minute = 0;
    std::int16_t Second = 0;
    std::int16_t Hundredths = 0;

    // hh:mm, or hh:mm:ss with bSeconds; each part at least two digits (125 hours give 125:00).
    QString FormTime(bool bSeconds) const;
    // Four hexadecimal digits: hours, minutes.
    void CalcTime(const QString& Data);
    // Seconds from midnight with out-of-range values rolled over (90 minutes is 01:30, 25 hours one day and
    // one hour): add it to the start of a date to get the instant.
    qint64 ToDateTime() const;
    void Copy(const clsTime& obj)
    {
        Hour = obj.Hour;
        Minute = obj.Minute;
        Second = obj.Second;
        Hundredths = obj.Hundredths;
    }
    bool operator==(const clsTime&) const = default;
};
