#include "model/clsTime.h"

namespace {
QString TwoDigits(qint64 value)
{
    return value >= 0 && value < 10 ? QStringLiteral("0") + QString::number(value) : QString::number(value);
}

int HexValue(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 16);
    return ok ? value : 0;
}
}  // namespace

QString clsTime::FormTime(bool bSeconds) const
{
    QString text = TwoDigits(Hour) + QLatin1Char(':') + TwoDigits(Minute);
    if (bSeconds)
        text += QLatin1Char(':') + TwoDigits(Second);
    return text;
}

void clsTime::CalcTime(const QString& Data)
{
    Hour = HexValue(Data.left(2));
    Minute = static_cast<std::int16_t>(HexValue(Data.right(2)));
}

qint64 clsTime::ToDateTime() const
{
    return static_cast<qint64>(Hour) * 3600 + static_cast<qint64>(Minute) * 60 + Second;
}
