/*
 * Decides whether a decoded log could come from a real measurement and words the message for those
 * that could not. The two log checks share a pattern: times first, then each value against a bound
 * derived from the meter's range, and the first problem found is returned as text. An empty string
 * means that no problem was found, so the helpers can be chained with early returns. The bounds
 * are deliberately wide, since they are meant to catch garbled bytes and not unusual readings.
 */
#include "core/instrument/download/LogPlausibility.h"

#include "core/instrument/transport/ByteCodecs.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <tuple>

namespace {

// A meter's clock may round its start and end a little differently from its duration counter.
constexpr std::int64_t kClockSlackSeconds = 2;
// A daily exposure time cannot be longer than a day.
constexpr std::int32_t kSecondsPerDay = 24 * 3600;
// Peak over r.m.s.: even a single blow in a near-quiet record stays far below this.
constexpr double kLargestCrestFactor = 1000;
// VDV is at most the peak times the fourth root of the duration; 100 covers more than three years.
constexpr double kVdvPerValue = 100;
// A vector sum of three (weighted) axes is below 1.4 x sqrt(3) times the largest axis.
constexpr double kVectorSumPerValue = 2.5;

// Second, minute, hour, day, month, two-digit year as an instant; none when it is no real date and time.
std::optional<QDateTime> RealStamp(const std::array<int, 6>& s)
{
    // QDate would accept 2000 + 150 as a real year, so a garbled year has to be refused before the
    // date is built.
    if (s[5] < 0 || s[5] > 99)
        return std::nullopt;
    const QDate date(2000 + s[5], s[4], s[3]);
    const QTime time(s[2], s[1], s[0]);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    // In UTC each day has 24 hours, so no daylight saving change can shift the span that
    // TimesProblem computes.
    return QDateTime(date, time, Qt::UTC);
}

// Tells a log whose results were never written from one with a damaged end stamp; RealStamp alone
// would refuse both, because day and month 0 are no date.
bool AllZero(const std::array<int, 6>& s)
{
    for (int v : s)
        if (v != 0)
            return false;
    return true;
}

// Empty when value is a finite number from 0 to largest.
QString ValueProblem(const char* what, double value, double largest)
{
    // This test must come first: comparisons with NaN are false, so a NaN would pass both range
    // tests below.
    if (!std::isfinite(value))
        return QStringLiteral("%1 is not a finite number").arg(QLatin1String(what));
    if (value < 0)
        return QStringLiteral("%1 is negative (%2)").arg(QLatin1String(what)).arg(value);
    if (value > largest)
        return QStringLiteral("%1 is beyond the meter's range (%2)").arg(QLatin1String(what)).arg(value);
    return {};
}

// Stops at the first axis with a problem and adds its letter to the text.
QString AxesProblem(const char* what, const std::array<double, 3>& values, double largest)
{
    static const char* const names[] = {"X", "Y", "Z"};
    for (size_t i = 0; i < 3; ++i)
        if (QString p = ValueProblem(what, values[i], largest); !p.isEmpty())
            return p + QStringLiteral(" on axis ") + QLatin1String(names[i]);
    return {};
}

// The end stamp and the duration against the start: empty when they fit. A log without results has an all-zero
// end and no duration.
QString TimesProblem(const std::array<int, 6>& start, const std::array<int, 6>& end, std::int64_t duration)
{
    const auto from = RealStamp(start);
    if (!from)
        return QStringLiteral("the start is no real date and time");
    if (duration < 0)
        return QStringLiteral("the duration is negative");
    // Must precede the end stamp test, which would otherwise reject a log without results. Both
    // parts are needed: a zero end with a duration above 0 is still refused below.
    if (AllZero(end) && duration == 0)
        return {};
    const auto to = RealStamp(end);
    if (!to)
        return QStringLiteral("the end is no real date and time");
    const std::int64_t span = from->secsTo(*to);
    if (span < 0)
        return QStringLiteral("the end comes before the start");
    // Only a duration that is too long is a problem. With 60 s from start to end, 62 s still
    // passes and 63 s does not, while 10 s is accepted.
    if (duration > span + kClockSlackSeconds)
        return QStringLiteral("the duration (%1 s) is longer than from start to end (%2 s)").arg(duration).arg(span);
    return {};
}

}  // namespace

// Range 0 gives 5000 and any other code 50000, so an unmapped range code falls under the wider
// bound.
double LargestPossibleValue(std::int32_t range)
{
    return range == 0 ? 5000.0 : 50000.0;
}

QString KelpaLogProblem(const KelpaHeader& h, const KelpaBody& b)
{
    // The start comes from the header and the end from the body, so this also catches a header and
    // body that do not belong together in time.
    if (QString p = TimesProblem(h.Start, b.End, static_cast<std::int64_t>(b.Period)); !p.isEmpty())
        return p;
    const double largest = LargestPossibleValue(h.Range);
    for (const auto& [what, values] : {std::pair{"the average", b.Average}, std::pair{"the maximum", b.Maximum},
                                       std::pair{"the peak", b.Peak}})
        if (QString p = AxesProblem(what, values, largest); !p.isEmpty())
            return p;
    // The crest factor is a ratio, so its bound does not depend on the range.
    return ValueProblem("the crest factor", b.CrestFactor, kLargestCrestFactor);
}

// Reads the results straight from fixed offsets in the footer, so the offsets here must stay in
// step with the footer's layout. The header supplies the start, the range and the interval
// settings.
QString TrevanLogProblem(const TrevanHeader& h, const TrevanBody& body)
{
    const QByteArray& f = body.Footer;
    std::array<int, 6> end{};
    // The first six footer bytes have the order RealStamp expects: second, minute, hour, day,
    // month, year.
    for (int i = 0; i < 6; ++i)
        end[static_cast<size_t>(i)] = ByteAt(f, i);
    const std::int32_t elapsed = LongAt(f, 8);
    if (QString p = TimesProblem(h.Start, end, elapsed); !p.isEmpty())
        return p;
    const std::int32_t exposure = LongAt(f, 12);
    // Exactly 86400 s, a full day, is still accepted.
    if (exposure < 0 || exposure > kSecondsPerDay)
        return QStringLiteral("the exposure time (%1 s) is not within a day").arg(exposure);
    // These four come from the header and are checked against the widest range whatever range the
    // log has, so each may reach 50000 x 100 = 5,000,000.
    for (const auto& [what, value] : {std::pair{"the action value", h.Action}, std::pair{"the limit value", h.Limit},
                                      std::pair{"the VDV action value", h.VDVAction},
                                      std::pair{"the VDV limit value", h.VDVLimit}})
        if (QString p = ValueProblem(what, value, LargestPossibleValue(3) * kVdvPerValue); !p.isEmpty())
            return p;

    const double largest = LargestPossibleValue(h.Range);
    // Three consecutive 8-byte doubles, X, Y and Z: offset 16 reads 16, 24 and 32, and the next
    // triple starts at 40.
    const auto axes = [&f](int offset) {
        return std::array<double, 3>{DoubleAt(f, offset), DoubleAt(f, offset + 8), DoubleAt(f, offset + 16)};
    };
    for (const auto& [what, values, limit] :
         {std::tuple{"the r.m.s.", axes(16), largest}, std::tuple{"the peak", axes(40), largest},
          std::tuple{"the VDV", axes(64), largest * kVdvPerValue},
          std::tuple{"the crest factor", axes(148), kLargestCrestFactor}})
        if (QString p = AxesProblem(what, values, limit); !p.isEmpty())
            return p;
    // The VDV vector sum combines both factors: in range 0 it may reach 5000 x 100 x 2.5 =
    // 1,250,000.
    for (const auto& [what, value, limit] :
         {std::tuple{"the vector sum", DoubleAt(f, 88), largest * kVectorSumPerValue},
          std::tuple{"the dominant axis", DoubleAt(f, 96), largest},
          std::tuple{"the VDV vector sum", DoubleAt(f, 128), largest * kVdvPerValue * kVectorSumPerValue},
          std::tuple{"the VDV of the dominant axis", DoubleAt(f, 136), largest * kVdvPerValue}})
        if (QString p = ValueProblem(what, value, limit); !p.isEmpty())
            return p;
    // Both direction fields must hold a code from 0 to 3.
    for (int offset : {104, 144}) {
        const std::int32_t direction = LongAt(f, offset);
        if (direction < 0 || direction > 3)
            return QStringLiteral("a dominant axis direction is %1").arg(direction);
    }
    // Five 4-byte integers, at 108, 112, 116, 120 and 124, lie between the direction at 104 and
    // the VDV vector sum at 128.
    for (int offset = 108; offset <= 124; offset += 4)
        if (LongAt(f, offset) < 0)
            return QStringLiteral("exposure points are negative");
    const std::int32_t overloadPercentage = LongAt(f, 200);
    if (overloadPercentage < 0 || overloadPercentage > 100)
        return QStringLiteral("the overload percentage is %1").arg(overloadPercentage);

    // Interval checks apply only when the header asks for interval records and some were read; an
    // empty record list is accepted.
    if (h.TimeInterval > 0 && !body.Records.empty()) {
        const auto records = static_cast<std::int64_t>(body.Records.size());
        if (h.Interval <= 0)
            return QStringLiteral("interval records without an interval");
        // A meter writes a record per full interval, perhaps one more for the part at the end. Records without
        // results (a measurement whose footer was never written) have no duration to fit.
        const bool resultsWritten = elapsed != 0 || !AllZero(end);
        // With an interval of 10 s and a duration of 95 s, 9 or 10 records are 5 s off and pass,
        // while 11 records are 15 s off, beyond the allowed 12 s. The count is 64-bit, so the
        // product cannot overflow.
        if (resultsWritten && std::llabs(records * h.Interval - elapsed) > h.Interval + kClockSlackSeconds)
            return QStringLiteral("%1 records of %2 s do not fit a duration of %3 s")
                .arg(records)
                .arg(h.Interval)
                .arg(elapsed);
        // Each record must meet the same bounds as the overall results, so one garbled block in
        // the middle of a long log is enough to reject it.
        for (const auto& r : body.Records) {
            for (const auto& [what, values, limit] :
                 {std::tuple{"an interval r.m.s.", r.AEq, largest}, std::tuple{"an interval peak", r.Peak, largest},
                  std::tuple{"an interval VDV", r.VDV, largest * kVdvPerValue},
                  std::tuple{"an interval crest factor", r.CrestFactor, kLargestCrestFactor}})
                if (QString p = AxesProblem(what, values, limit); !p.isEmpty())
                    return p;
            for (const auto& [what, value, limit] :
                 {std::tuple{"an interval vector sum", r.VectorSum, largest * kVectorSumPerValue},
                  std::tuple{"an interval dominant axis", r.DominantAxis, largest},
                  std::tuple{"an interval VDV vector sum", r.VDVVectorSum,
                             largest * kVdvPerValue * kVectorSumPerValue},
                  std::tuple{"an interval VDV of the dominant axis", r.VDVDominantAxis, largest * kVdvPerValue}})
                if (QString p = ValueProblem(what, value, limit); !p.isEmpty())
                    return p;
        }
    }
    return {};
}

QString ImplausibleLogsMessage(const std::vector<RejectedLog>& logs)
{
    // Garbled logs often have garbled names, so a name with one unprintable character is dropped
    // and the log is identified by its number alone.
    const auto named = [](const RejectedLog& log) {
        bool printable = !log.Name.isEmpty();
        for (const QChar c : log.Name)
            printable = printable && c.isPrint();
        return printable ? QStringLiteral("%1 (%2)").arg(log.Number).arg(log.Name) : QString::number(log.Number);
    };
    if (logs.empty())
        return {};
    if (logs.size() == 1)
        return QStringLiteral("Log %1 from the meter holds values no measurement can have; it was not downloaded.")
            .arg(named(logs.front()));
    QString list;
    for (size_t i = 0; i < logs.size(); ++i) {
        // Commas separate the names except before the last one: three logs read as "2 (A), 3 (B)
        // and 5".
        if (i > 0)
            list += i + 1 == logs.size() ? QStringLiteral(" and ") : QStringLiteral(", ");
        list += named(logs[i]);
    }
    return QStringLiteral("Logs %1 from the meter hold values no measurement can have; they were not downloaded.")
        .arg(list);
}
