/*
 * Decides whether a measurement was taken after its meter's calibration had run out, and words the
 * warnings for it. The due date is read from a date structure for logs and from text for other
 * measurements, then compared with the measurement's start date, not with today. The warning text
 * depends on that comparison, and the group's lines are built from the warning texts. A date that
 * is missing or unreadable on either side yields no warning.
 */
#include "core/views/CalibrationCheck.h"

#include "core/assessment/ValueFormat.h"
#include "core/model/clsA8MeasurementData.h"
#include "core/model/clsGroup.h"
#include "core/model/clsMeasurementData.h"

std::optional<QDate> CalibrationDueDate(const clsMeasurementBase& m)
{
    if (m.IsLog()) {
        // IsLog decides which derived type the cast may assume, here and in
        // CalibrationOverdueText.
        const clsDate& due = static_cast<const clsA8MeasurementData&>(m).FactoryCalDate;
        // The ranges are checked before the conversion, so an all-zero date counts as no date. A
        // day such as 31 April passes them and is left to isValid below.
        if (due.Day < 1 || due.Day > 31 || due.Month < 1 || due.Month > 12)
            return std::nullopt;
        const QDate date = due.ToDate();
        return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
    }
    // The first family keeps the date as text, "dd/mm/yyyy"; older files may hold two-digit years.
    const QString stored = static_cast<const clsMeasurementData&>(m).CalibrationDue.trimmed();
    if (CalibrationDueUnset(stored))
        return std::nullopt;
    // Four-digit years are tried first, so that the century shift below is applied only to text
    // that none of these patterns matched.
    for (const char* pattern : {"dd/MM/yyyy", "d/M/yyyy", "yyyy-MM-dd"}) {
        const QDate date = QDate::fromString(stored, QString::fromLatin1(pattern));
        if (date.isValid())
            return date;
    }
    // "05/03/24" is read as 1924 and moved to 2024.
    for (const char* pattern : {"dd/MM/yy", "d/M/yy"}) {
        QDate date = QDate::fromString(stored, QString::fromLatin1(pattern));
        // Qt reads a two-digit year as 19yy; the meters' dates are this century's.
        if (date.isValid())
            return date.addYears(100);
    }
    return std::nullopt;
}

bool CalibrationOverdue(const clsMeasurementBase& m)
{
    const std::optional<QDate> due = CalibrationDueDate(m);
    if (!due || m.StartDate.Day < 1 || m.StartDate.Month < 1 || m.StartDate.Month > 12)
        return false;
    const QDate measured = m.StartDate.ToDate();
    // The comparison is strict: a measurement made on the due date itself is not overdue.
    return measured.isValid() && *due < measured;
}

QString CalibrationOverdueText(const clsMeasurementBase& m, const QLocale& locale)
{
    if (!CalibrationOverdue(m))
        return {};
    const QString due = m.IsLog() ? CalibrationDueText(static_cast<const clsA8MeasurementData&>(m).FactoryCalDate)
                                  : CalibrationDueText(static_cast<const clsMeasurementData&>(m).CalibrationDue, locale);
    return QStringLiteral("Calibration overdue since ") + due;
}

QStringList CalibrationOverdueLines(const clsGroup& group, const QLocale& locale, bool named)
{
    QStringList lines;
    int row = 0;
    for (const auto& ptr : group.Measurements) {
        // Counted before the skip, so the number is the position in the group: if only the third
        // measurement is overdue, its line says "measurement 3".
        ++row;
        const QString overdue = CalibrationOverdueText(*ptr, locale);
        if (overdue.isEmpty())
            continue;
        QString line = QString(QChar(CalibrationMark)) + QLatin1Char(' ') + overdue + QStringLiteral(": ");
        if (named)
            line += group.Name + QStringLiteral(", ");
        line += QStringLiteral("measurement %1 of %2").arg(row).arg(ptr->StartDate.FormDate());
        lines << line;
    }
    return lines;
}
