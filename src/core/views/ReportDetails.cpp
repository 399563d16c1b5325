/*
 * Turns a group's measurements into a grid of instrument data and translates catalogue field names
 * into words for printed headings. The two functions share no state and only read what they are
 * given. The grid has one heading row followed by one row per measurement in the requested range,
 * with log and other measurements brought to the same seven columns.
 */
#include "core/views/ReportDetails.h"

#include "core/assessment/ValueFormat.h"
#include "core/model/DigitText.h"
#include "core/model/clsA8MeasurementData.h"
#include "core/model/clsGroup.h"
#include "core/model/clsMeasurementData.h"
#include "core/views/CalibrationCheck.h"

#include <algorithm>

// The range is clamped to the group, so a caller may pass limits outside it. With 3 measurements,
// 0 to 99 becomes 1 to 3 and gives 4 grid rows; an empty group or a reversed range gives the
// heading row alone.
GridModel InstrumentTable(const clsGroup& group, int first, int last, const QLocale& locale)
{
    const int count = group.Measurements.Count();
    first = std::max(1, first);
    last = std::min(count, last);
    const int rows = last >= first ? last - first + 1 : 0;
    GridModel grid;
    grid.Reset(rows + 1, 7, true);
    const QStringList headings{QStringLiteral("No"),
                               QStringLiteral("Date"),
                               QStringLiteral("Instrument"),
                               QStringLiteral("Serial number"),
                               QStringLiteral("Calibration due"),
                               QStringLiteral("Measured duration (h:m:s)"),
                               QStringLiteral("Exposure time (h:m)")};
    for (int c = 0; c < headings.size(); ++c) {
        grid.SetText(0, c, headings[c]);
        // Columns 0, 5 and 6 get one alignment and the text columns the other; the measurement
        // rows copy it from here, so headings and values stay in line.
        grid.At(0, c).Align = c == 0 || c >= 5 ? QLatin1Char('>') : QLatin1Char('<');
    }
    for (int i = first; i <= last; ++i) {
        const clsMeasurementBase& m = *group.Measurements.Item(i);
        // Grid rows count from the start of the range, while the "No" column shows the position in
        // the group: with first = 5, row 1 shows 5.
        const int r = i - first + 1;
        QString serial, due, measured, exposure;
        // IsLog() decides which type the record is cast to. The casts are unchecked, so it must
        // agree with the real type of the object.
        if (m.IsLog()) {
            const auto& log = static_cast<const clsA8MeasurementData&>(m);
            // Padded with zeros to six digits, so 1234 shows as 001234; a longer number is not
            // cut.
            serial = QStringLiteral("%1").arg(log.SerialNumber, 6, 10, QLatin1Char('0'));
            due = CalibrationDueText(log.FactoryCalDate);
            // Seconds are split into hours, minutes and seconds: 3725 gives 1, 2 and 5.
            measured = DigitText::Joined(u':', log.ElapsedTime / 3600, (log.ElapsedTime % 3600) / 60,
                                         log.ElapsedTime % 60);
            // Left-over seconds are dropped, not rounded: 5459 gives 1 hour and 30 minutes.
            exposure = DigitText::Joined(u':', log.ExposureTime / 3600, (log.ExposureTime % 3600) / 60);
        } else {
            const auto& d = static_cast<const clsMeasurementData&>(m);
            serial = d.SerialNumber;
            due = CalibrationDueText(d.CalibrationDue, locale);
            measured = d.MeasurePeriod.FormTime(true);
            exposure = d.ExpTime.FormTime(false);
        }
        // One text drives both signs of an overdue calibration: when it is not empty, the due date
        // gets the mark and the row gets the text as its remark.
        const QString overdue = CalibrationOverdueText(m, locale);
        const QStringList cells{QString::number(i), m.StartDate.FormDate(), m.Instrument, serial,
                                overdue.isEmpty() ? due : due + QLatin1Char(' ') + QChar(CalibrationMark), measured,
                                exposure};
        // The cells must stay in the order of the headings, since they are matched by column index
        // only.
        for (int c = 0; c < cells.size(); ++c) {
            grid.SetText(r, c, cells[c]);
            grid.At(r, c).Align = grid.At(0, c).Align;
        }
        grid.SetRowRemark(r, overdue);
    }
    return grid;
}

// The name must match an entry exactly, including case and brackets, which is why "Exp" and "Exp
// (h:m)" each have their own entry.
QString FieldHeadingWords(const QString& fieldName)
{
    struct Entry {
        const char* field;
        const char* words;
    };
    static const Entry entries[] = {
        {"Vector Sum", "vector sum"},
        {"Dominant", "dominant axis"},
        {"OL", "overload"},
        {"Max Dur(AV)(rms)", "time to reach the action value (h:m)"},
        {"Max Dur(LV)(rms)", "time to reach the limit value (h:m)"},
        {"Max Dur(AV)(vdv)", "time to reach the VDV action value (h:m)"},
        {"Max Dur(LV)(vdv)", "time to reach the VDV limit value (h:m)"},
        {"Exp (h:m)", "exposure time (h:m), which A(8) and points are worked out for"},
        {"Exp", "exposure time (h:m), which A(8) and points are worked out for"},
        {"Ai(8)", "partial exposure A(8) of the measurement"},
        {"Duration", "measured duration (h:m:s)"},
        {"Shift VDV", "shift VDV over the exposure time"},
        {"Inc", "included in the totals"},
        {"Exposure Points", "exposure points"},
        {"Points [15m]", "exposure points per 15 minutes"},
        {"Points [1h]", "exposure points per hour"},
    };
    for (const Entry& e : entries)
        if (fieldName == QLatin1String(e.field))
            return QLatin1String(e.words);
    // A null string tells the caller that there are no words for this field.
    return {};
}
