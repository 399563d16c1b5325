/*
 * Composes the summary of one measurement as a single tabbed text, together with the positions of
 * the runs to be formatted. Log and other measurements store their data differently, so the
 * builder first reduces both to the same set of strings and then lays them out once. The positions
 * are taken while the text grows, so the order of the appends matters.
 */
#include "core/views/SummaryText.h"

#include "core/app/NameTables.h"
#include "core/assessment/InstrumentNames.h"
#include "core/assessment/ValueFormat.h"
#include "core/model/clsA8MeasurementData.h"
#include "core/model/clsFolder.h"
#include "core/model/clsMeasurementData.h"
#include "core/views/CalibrationCheck.h"

#include <QDate>

namespace {
const QString Tab = QStringLiteral("\t");
const QString CrLf = QStringLiteral("\r\n");

}  // namespace

// Either test is enough, and both ignore case. A folder without a file object counts as having an
// empty file name, so its own name decides.
bool SummaryLeftUntouched(const clsFolder& folder)
{
    const QString fileName = folder.File ? folder.File->File_Name : QString();
    return fileName.contains(QStringLiteral("cd3"), Qt::CaseInsensitive) ||
           folder.Name.contains(QStringLiteral("KT310"), Qt::CaseInsensitive);
}

// The log captions are padded with spaces to 21 characters each; keep that width when changing
// one.
QString SummaryModeText(const clsMeasurementBase& measurement)
{
    if (measurement.IsLog()) {
        switch (measurement.iMeasurementType) {
        case 2:
            return QStringLiteral("Whole Body Vibration ");
        case 1:
            return QStringLiteral("Hand-Arm Vibration   ");
        case 3:
            return QStringLiteral("Single               ");
        case 4:
            return QStringLiteral("Custom               ");
        default:
            return QStringLiteral("Undefined            ");
        }
    }
    const auto& m = static_cast<const clsMeasurementData&>(measurement);
    QString text = NameTables::ModeNames(m.iMeasurementType);
    // For these instruments the mode of the record replaces the table's name. The result is padded
    // or cut to exactly 21 characters, so a one-letter mode gives 8 characters and 13 spaces.
    if (text.startsWith(QStringLiteral("Single")) && IsKelpaInstrument(m.Instrument))
        text = (QStringLiteral("Single-") + m.Mode).leftJustified(21, QLatin1Char(' '), true);
    return text;
}

// The measurement is not const because a log record without a range text is filled in here, so a
// later call finds it and skips the computation.
SummaryText BuildSummaryText(clsMeasurementBase& measurement, const QLocale& locale)
{
    QString range, accelerometer, duration, calibration, serial, version;
    if (measurement.IsLog()) {
        auto& m = static_cast<clsA8MeasurementData&>(measurement);
        if (m.RangeStr.isEmpty())
            LogRangeText(m);
        range = m.RangeStr;
        accelerometer = m.AccelerometerStr;
        duration = QString::number(m.ElapsedTime) + QStringLiteral(" Seconds");
        calibration = CalibrationDueText(m.FactoryCalDate);
        serial = QStringLiteral("%1").arg(m.SerialNumber, 6, 10, QLatin1Char('0'));
        // The number holds the version in hundredths: 123 shows as 1.23, or as 1,23 where the
        // locale uses a decimal comma.
        version = locale.toString(m.VersionNumber / 100.0, 'f', 2);
    } else {
        auto& m = static_cast<clsMeasurementData&>(measurement);
        range = RangeText(m);
        accelerometer = NameTables::SensitivityNames(m.Accelerometer);
        duration = m.MeasurePeriod.FormTime(true);
        calibration = CalibrationDueText(m.CalibrationDue, locale);
        serial = m.SerialNumber;
        version = m.VersionNumber;
    }
    const QString units = UnitText(measurement.Units);
    const QString integration = NameTables::IntegrationNames(measurement.Metric);

    SummaryText s;
    QString& t = s.Text;
    // The heading's start and length are fixed defaults in SummaryText and are not worked out
    // here, so changing this line's wording means checking them too.
    t = QStringLiteral("  Log Information: ") + CrLf + CrLf;
    t += Tab + QStringLiteral("Mode: ") + SummaryModeText(measurement) + Tab + QStringLiteral("Record: ") +
         measurement.UserRecord + Tab + QStringLiteral("Start Time: ") + measurement.StartTime.FormTime(false) +
         Tab + CrLf;
    t += Tab + QStringLiteral("Range: ") + range + Tab + QStringLiteral("Employee: ") + measurement.Employee + Tab +
         QStringLiteral("Start Date: ") + measurement.StartDate.FormDate() + CrLf;
    t += Tab + QStringLiteral("Accelerometer: ") + accelerometer + Tab + QStringLiteral("Tool: ") +
         measurement.Tool + Tab + QStringLiteral("Log Duration: ") + duration + CrLf;
    t += Tab + QStringLiteral("Integration: ") + integration + Tab + QStringLiteral("Location: ") +
         measurement.Location + Tab + QStringLiteral("Units: ") + units + CrLf;
    // Taken before the rule is appended; the 1 skips the tab in front of it. If the text is 200
    // characters long, the tab lands at 200 and the rule starts at 201.
    s.RuleStart = static_cast<int>(t.size()) + 1;
    t += Tab + QString(s.RuleLength, QLatin1Char('_')) + CrLf + CrLf;
    t += Tab + QStringLiteral("Instrument: ") + measurement.Instrument + Tab +
         QStringLiteral("Factory Calibration Due: ") + calibration + CrLf;
    t += Tab + QStringLiteral("Serial Number: ") + serial + Tab + QStringLiteral("Firmware Version Number:  ") +
         version + CrLf;
    const QString overdue = CalibrationOverdueText(measurement, locale);
    if (!overdue.isEmpty()) {
        // The tab goes in before the start is recorded, so the formatted run begins at the mark
        // itself. The length likewise leaves out the line end. Without an overdue calibration the
        // start stays at -1.
        t += Tab;
        s.WarningStart = static_cast<int>(t.size());
        const QString warning = QString(QChar(CalibrationMark)) + QLatin1Char(' ') + overdue +
                                QStringLiteral(" (measured on ") + measurement.StartDate.FormDate() +
                                QStringLiteral(")");
        s.WarningLength = static_cast<int>(warning.size());
        t += warning + CrLf;
    }
    return s;
}
