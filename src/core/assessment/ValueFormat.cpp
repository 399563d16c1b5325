/*
 * Converts measurement values to a chosen unit and writes them as locale texts, and supplies the
 * matching unit, range, sensitivity and calibration texts. FormatMeasurementValue converts, then
 * calls FormatFixed, which rounds once and prints through a quick writer if the locale passed its
 * check, or through the locale itself. ShownUnitText follows the same metric and unit cases as
 * FormatMeasurementValue, so the two must change together. CriterionToDisplay and
 * CriterionFromDisplay are a similar pair, one undoing the other's conversion.
 */
#include "core/assessment/ValueFormat.h"

#include "core/app/NameTables.h"
#include "core/app/Workspace.h"
#include "core/assessment/InstrumentNames.h"
#include "core/model/clsA8MeasurementData.h"
#include "core/model/clsDate.h"
#include "core/model/clsGroup.h"
#include "core/model/clsMeasurementData.h"

#include <QDate>
#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {
// Both directions of the criterion conversion use these two factors, so a limit that is shown and
// read back keeps its size.
constexpr double FeetPerMetre = 3.280839895;
constexpr double StandardGravity = 9.807;
}  // namespace

namespace {

// The locale's own formatting, used when the quick one below cannot write what the locale would.
QString LocaleFixed(double shown, int decimals, const QLocale& locale, bool grouping)
{
    // Works on a copy, so the caller's locale keeps its options; the separator bit is set or
    // cleared explicitly and does not depend on what the caller had chosen.
    QLocale loc = locale;
    QLocale::NumberOptions options = loc.numberOptions();
    if (grouping)
        options &= ~QLocale::OmitGroupSeparator;
    else
        options |= QLocale::OmitGroupSeparator;
    loc.setNumberOptions(options);
    return loc.toString(shown, 'f', decimals);
}

// How a locale writes fixed-point numbers, taken from it once. The table fills format hundreds of
// thousands of values, and asking the locale for each costs a locale copy and a query of the system
// locale per value. The quick form covers locales that write ASCII digits with single-character signs and
// groups of three; it is checked against the locale's own texts before it is used, and any locale where
// they differ keeps the locale's formatting.
struct FixedNotation {
    // Becomes true only after all probes in NotationOf have matched; its early returns leave it
    // false.
    bool usable = false;
    char16_t decimalPoint = u'.';
    char16_t groupSeparator = u',';
    char16_t minus = u'-';
};

// Writes a finite value already rounded to `decimals` decimals; std::to_chars rounds the binary value
// exactly, as the locale's formatting does.
QString QuickFixed(const FixedNotation& n, double shown, int decimals, bool grouping)
{
    // Ample for the range QuickRange admits: a sign, 15 digits, a point and 17 decimals make 34
    // characters.
    char plain[400];
    const auto [end, error] = std::to_chars(plain, plain + sizeof plain, shown, std::chars_format::fixed, decimals);
    if (error != std::errc())
        return {};
    const char* p = plain;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    // With 0 decimals no point is written; the search then returns end, and all characters count
    // as integer digits.
    const char* dot = std::find(p, static_cast<const char*>(end), '.');
    const auto integerDigits = static_cast<int>(dot - p);
    // Three digits need no separator, four need one and seven need two.
    const int groups = grouping ? (integerDigits - 1) / 3 : 0;
    // The length must be exact, because the text is uninitialised and filled through a raw
    // pointer. "-1,234.50" takes 1 for the sign, 4 digits, 1 separator and 3 for the point and
    // decimals: 9.
    QString text(static_cast<qsizetype>((negative ? 1 : 0) + integerDigits + groups + (end - dot)), Qt::Uninitialized);
    auto* out = reinterpret_cast<char16_t*>(text.data());
    if (negative)
        *out++ = n.minus;
    for (int i = 0; i < integerDigits; ++i) {
        // A separator goes in where the digits still to come are a multiple of three: in 1234567
        // before the 2 (six left) and before the 5 (three left).
        if (grouping && i > 0 && (integerDigits - i) % 3 == 0)
            *out++ = n.groupSeparator;
        *out++ = static_cast<char16_t>(p[i]);
    }
    if (dot != end) {
        *out++ = n.decimalPoint;
        for (const char* f = dot + 1; f != end; ++f)
            *out++ = static_cast<char16_t>(*f);
    }
    return text;
}

// The value as it is shown with `decimals` decimals: halves go away from zero, as everywhere else in the
// program's number texts, and -0 shows as 0. Values too large to scale are left as they are.
double Rounded(double value, int decimals)
{
    // NaN and infinities pass through unchanged, and FormatFixed then leaves them to the locale.
    if (!std::isfinite(value))
        return value;
    // The powers of ten up to 1e22 are exact doubles, as pow gives them; a table spares a table fill the pow calls.
    static constexpr double Powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const double scale = decimals >= 0 && decimals <= 22 ? Powers[decimals] : std::pow(10.0, decimals);
    // For example, 0.125 at two decimals scales to 12.5, rounds to 13 and shows as 0.13; -0.125
    // gives -0.13. From 1e15 on, the value is returned without scaling.
    const double scaled = value * scale;
    double shown = std::fabs(scaled) < 1e15 ? std::round(scaled) / scale : value;
    // Negative zero compares equal to 0.0, so the assignment swaps in positive zero: -0.001 at two
    // decimals rounds to -0 and would otherwise keep its sign.
    if (shown == 0.0)
        shown = 0.0;  // no "-0.00"
    return shown;
}

// Whether the quick form writes a value at all; larger values go to the locale.
bool QuickRange(double shown, int decimals)
{
    // The finite test also keeps "inf" and "nan" away from QuickFixed, which would copy their
    // letters as digits.
    return std::isfinite(shown) && std::fabs(shown) < 1e15 && decimals <= 17;
}

FixedNotation NotationOf(const QLocale& locale)
{
    FixedNotation n;
    const QString point = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    const QString minus = locale.negativeSign();
    // QuickFixed copies ASCII digits and writes each sign as one UTF-16 unit, so a locale with
    // other digits or longer signs is turned down at once.
    if (locale.zeroDigit() != QLatin1String("0") || point.size() != 1 || group.size() != 1 || minus.size() != 1)
        return n;
    n.decimalPoint = point.front().unicode();
    n.groupSeparator = group.front().unicode();
    n.minus = minus.front().unicode();
    // The probes cover zero, halves, both signs and up to 15 integer digits. A locale that groups
    // 123456 as 1,23,456 differs from the quick form here and is rejected.
    static constexpr double probes[] = {0.0,     0.5,       -0.5,        7.25,          12.345,      -999.999,
                                        1234.5,  -65432.1,  123456.789,  -1234567.125,  98765432.0,  1e14 + 0.75};
    for (const double probe : probes)
        for (int decimals = 0; decimals <= 3; ++decimals)
            for (const bool grouping : {false, true}) {
                // Rounded first, as FormatFixed does, so the comparison tests the writers on the
                // same kind of input they get in use.
                const double shown = Rounded(probe, decimals);
                if (QuickFixed(n, shown, decimals, grouping) != LocaleFixed(shown, decimals, locale, grouping))
                    return n;
            }
    n.usable = true;
    return n;
}

const FixedNotation& NotationFor(const QLocale& locale)
{
    // Each thread has its own copy, so no lock is needed. The returned reference stays valid, but
    // its content changes when the same thread asks for another locale.
    thread_local QLocale known = QLocale::c();
    thread_local FixedNotation notation = NotationOf(known);
    // A change of locale repeats up to 12 * 4 * 2 = 96 comparisons, so callers that alternate
    // between locales lose the gain.
    if (locale != known) {
        known = locale;
        notation = NotationOf(known);
    }
    return notation;
}

}  // namespace

QString FormatFixed(double value, int decimals, const QLocale& locale, bool grouping)
{
    // Clamped before rounding, so that the rounding and both writers work with the same count.
    if (decimals < 0)
        decimals = 0;
    // The only rounding step for both paths; the writers then just print the number, and the
    // choice of path does not alter the text.
    const double shown = Rounded(value, decimals);
    if (QuickRange(shown, decimals)) {
        const FixedNotation& notation = NotationFor(locale);
        if (notation.usable)
            return QuickFixed(notation, shown, decimals, grouping);
    }
    return LocaleFixed(shown, decimals, locale, grouping);
}

QString FormatTwoDecimals(double value, const QLocale& locale) { return FormatFixed(value, 2, locale, false); }

double SafeLog10(double x)
{
    // Negative values and NaN fail the second test too, so they give 0 like zero does, and decibel
    // texts never show minus infinity.
    if (x == 0.0 || !(x > 0.0))
        return 0.0;
    return std::log(x) / std::log(10.0);
}

double AccelerationInUnits(double value, int metric, int units, bool bLogGroup)
{
    // Only metric 2 outside a log group is converted; everything else comes back as it was held.
    if (bLogGroup || metric != 2)
        return value;
    switch (units) {
    case 1: return value * FeetPerMetre;
    case 2: return value / StandardGravity;
    // A value of 1 is 1e6 times the reference, log 6, so 120 dB; with the reference of the next
    // case it is 100 dB.
    case 3: return 20.0 * SafeLog10(value / 0.000001);
    case 4: return 20.0 * SafeLog10(value / 0.00001);
    default: return value;
    }
}

QString FormatMeasurementValue(double value, int decimals, int metric, int units, const QString& instrument,
                               bool bLogGroup, const QLocale& locale)
{
    // Returns before any conversion: log group values ignore the decimals, metric and unit
    // arguments and get no group separators.
    if (bLogGroup)
        return FormatTwoDecimals(value, locale);

    if (metric == 2)
        value = AccelerationInUnits(value, metric, units, false);
    // Metrics 0 and 1 have decibel references of their own, the same for codes 3 and 4: 0.001
    // becomes 120 dB for metric 1 and 180 dB for metric 0. Metric 2 was already converted above.
    if (units == 3 || units == 4) {
        if (metric == 1)
            value = 20.0 * SafeLog10(value / 1e-9);
        else if (metric == 0)
            value = 20.0 * SafeLog10(value / 1e-12);
    }
    if ((units >= 0 && units <= 2) && (metric == 0 || metric == 1)) {
        // Overrides the caller's count, but only for code 0; codes 1 and 2 keep the requested
        // decimals.
        if (units == 0)
            decimals = 3;
        // Metres become millimetres, except for first-family meters, which deliver millimetres already.
        if (value < 1.0 && !IsKelpaInstrument(instrument))
            value *= 1000.0;
    }
    return FormatFixed(value, decimals, locale, true);
}

QString FormatMeasurementValue(const Workspace& ws, double value, int decimals, int metric, int units,
                               const QString& instrument)
{
    // Without a current group the value is treated as not belonging to a log group.
    const bool logGroup = ws.CurrentGroup && ws.CurrentGroup->IsTrevan;
    return FormatMeasurementValue(value, decimals, metric, units, instrument, logGroup, ws.App.Locale);
}

QString ShownUnitText(int metric, int units, bool bLogGroup)
{
    // Mirrors FormatMeasurementValue: what it leaves unconverted is shown as held (SI).
    if (bLogGroup || metric == 3)
        return QStringLiteral("m/s²");
    // Comes before the metric switch because decibels replace the unit of metrics 0 to 2 alike; an
    // unknown metric gets no unit.
    if (units == 3 || units == 4)
        return metric >= 0 && metric <= 2 ? QStringLiteral("dB") : QString();
    switch (metric) {
    // Codes 0 to 2 are those for which the formatter writes millimetres; any other code, such as
    // -1, keeps the metre.
    case 0: return units >= 0 && units <= 2 ? QStringLiteral("mm") : QStringLiteral("m");
    case 1: return units >= 0 && units <= 2 ? QStringLiteral("mm/s") : QStringLiteral("m/s");
    case 2:
        switch (units) {
        case 1: return QStringLiteral("ft/s²");
        case 2: return QStringLiteral("g");
        default: return QStringLiteral("m/s²");
        }
    default: return {};
    }
}

QString ShownVdvUnitText(int metric, int units, bool bLogGroup)
{
    // The same test as in AccelerationInUnits: what is not converted keeps the SI dose unit.
    if (bLogGroup || metric != 2)
        return QStringLiteral("m/s^1.75");
    switch (units) {
    case 1: return QStringLiteral("ft/s^1.75");
    // A dose value divided by standard gravity: g times the fourth root of a second.
    case 2: return QStringLiteral("g·s^0.25");
    case 3:
    case 4: return QStringLiteral("dB");
    default: return QStringLiteral("m/s^1.75");
    }
}

QString WithUnit(const QString& name, const QString& unit)
{
    // An empty unit, as for the crest factor, leaves the bare name without empty brackets.
    return unit.isEmpty() ? name : name + QStringLiteral(" (") + unit + QLatin1Char(')');
}

int DisplayUnitsCode(const QString& displayUnits, const QString& referenceText)
{
    const QString units = displayUnits.trimmed();
    if (units.compare(QLatin1String("Metric"), Qt::CaseInsensitive) == 0)
        return 0;
    if (units.compare(QLatin1String("Imperial"), Qt::CaseInsensitive) == 0)
        return 1;
    if (units.compare(QLatin1String("g"), Qt::CaseInsensitive) == 0)
        return 2;
    // Only the exact text "e*10 -6" gives 3; any other reference text, an empty one included,
    // gives 4.
    if (units.compare(QLatin1String("dB"), Qt::CaseInsensitive) == 0)
        return referenceText.trimmed() == QLatin1String("e*10 -6") ? 3 : 4;
    // Unit names it does not know give -1, for which UnitText is empty and AccelerationInUnits
    // leaves the value unchanged.
    return -1;
}

QString UnitText(int units)
{
    switch (units) {
    case 0: return QStringLiteral("Metric");
    case 1: return QStringLiteral("Imperial");
    case 2: return QStringLiteral("g");
    case 3: return QStringLiteral("dB Reference 10-6");
    case 4: return QStringLiteral("dB Reference 10-5");
    default: return {};
    }
}

QString RangeText(const clsMeasurementData& m)
{
    // Each unit owns four consecutive names, and Range 0 to 3 picks one: unit 2 with range 3 is
    // name 19. The metric test after the switch must stay after it, since it replaces the unit's
    // offset, even -1, with the block from 20.
    int offset = -1;
    switch (m.Units) {
    case 0: offset = 12; break;
    case 1: offset = 8; break;
    case 2: offset = 16; break;
    case 3: offset = 4; break;
    case 4: offset = 0; break;
    default: break;
    }
    // Displacement and velocity use the four named levels whatever the unit.
    if (m.Metric != 2 && m.Metric != 3)
        offset = 20;
    // Checked before the sum is formed, since a range of 4 would otherwise pick a name from
    // another unit's block.
    if (offset < 0 || m.Range < 0 || m.Range > 3)
        return {};
    return NameTables::RangeNames(m.Range + offset, m.Accelerometer);
}

QString SensitivityText(const clsMeasurementData& m) { return NameTables::SensitivityNames(m.Accelerometer); }

QString SensitivityText(const clsA8MeasurementData& m)
{
    // The codes are read per measurement type: 100 and 1000 are known only for type 2, 10 and 1
    // only for the others. An unlisted code gives an empty text.
    if (m.iMeasurementType == 2) {
        switch (m.Sensitivity) {
        case 4: return QStringLiteral("4 mV/g");
        case 100: return QStringLiteral("1000 mV/g");
        case 1000: return QStringLiteral("1000 mV/m/s^2");
        default: return {};
        }
    }
    switch (m.Sensitivity) {
    case 10: return QStringLiteral("10  mV/g");
    case 1: return QStringLiteral("1  mV/g");
    case 4: return QStringLiteral("4 mV/g");
    default: return {};
    }
}

namespace {

// The low and high range texts of one sensitivity, per log unit column (m/s², ft/s², g).
struct LogRangeRow {
    // The texts are read with fromLatin1, so they must stay within Latin-1; a "²" in UTF-8 source
    // would come out as two characters.
    const char* metricLow;
    const char* metricHigh;
    const char* imperialLow;
    const char* imperialHigh;
    const char* gLow;
    const char* gHigh;
};

constexpr LogRangeRow Range10mV{"0.1rms - 1000pk m/s^2",    "0.5rms - 5000pk m/s^2",
                                "0.328rms - 3280pk ft/s^2", "1.64rms - 16400pk ft/s^2",
                                "0.01rms - 100pk g",        "0.05rms - 500pk g"};
constexpr LogRangeRow Range1mV{"0.2rms - 2000pk m/s^2",    "1.0rms - 10000pk m/s^2",
                               "0.65rms - 6560pk ft/s^2",  "3.28rms - 32800pk ft/s^2",
                               "0.02rms - 200pk g",        "0.1rms - 1000pk g"};
constexpr LogRangeRow Range1000mV{"0.01rms - 100pk m/s^2",    "0.05rms - 500pk m/s^2",
                                  "0.0328rms - 328pk ft/s^2", "0.164rms - 1640pk ft/s^2",
                                  "0.001rms - 10pk g",        "0.005rms - 50pk g"};
constexpr LogRangeRow Range1000mVms2{"0.01rms - 35pk m/s^2",     "0.01rms - 35pk m/s^2",
                                     "0.0328rms - 115pk ft/s^2", "0.0328rms - 115pk ft/s^2",
                                     "0.001rms - 3.5pk g",       "0.001rms - 3.5pk g"};
constexpr LogRangeRow RangeTestHav{"HAV Test Metric - Low",   "HAV Test Metric - High",
                                   "HAV Test Imperial - Low", "HAV Test Imperial - High",
                                   "HAV Test g - Low",        "HAV Test g -High"};
constexpr LogRangeRow RangeTestWbv{"WBV Test Metric - Low",   "WBV Test Metric - High",
                                   "WBV Test Imperial - Low", "WBV Test Imperial - High",
                                   "WBV Test g - Low",        "WBV Test g -High"};

}  // namespace

// Not a plain lookup: it also stores the accelerometer and range texts in the measurement, which
// is why m is not const.
QString LogRangeText(clsA8MeasurementData& m)
{
    // Set in both branches below, as each switch has a default, so it is not null when the unit is
    // chosen.
    const LogRangeRow* row = nullptr;
    QString accelerometer;
    if (m.iMeasurementType == 1) {
        switch (m.Sensitivity) {
        case 10: row = &Range10mV; accelerometer = NameTables::SensitivityNames(7); break;
        case 1: row = &Range1mV; accelerometer = NameTables::SensitivityNames(5); break;
        case 4: row = &Range10mV; accelerometer = NameTables::SensitivityNames(6); break;
        case 100: row = &Range1000mV; accelerometer = NameTables::SensitivityNames(9); break;
        default: row = &RangeTestHav; accelerometer = QStringLiteral("Test Mode HAV"); break;
        }
    } else {
        switch (m.Sensitivity) {
        case 100: row = &Range1000mV; accelerometer = NameTables::SensitivityNames(9); break;
        // Code 4 takes another row here than for type 1, so the two switches cannot be merged.
        case 4: row = &Range1000mV; accelerometer = NameTables::SensitivityNames(6); break;
        case 1000: row = &Range1000mVms2; accelerometer = NameTables::SensitivityNames(10); break;
        default: row = &RangeTestWbv; accelerometer = QStringLiteral("Test Mode WBV"); break;
        }
    }
    m.AccelerometerStr = accelerometer;

    // Range 0 is the low range; any other number counts as high.
    const bool low = m.Range == 0;
    const char* text = nullptr;
    // The log meters number their units 0 m/s², 1 g, 2 ft/s².
    switch (m.Units) {
    case 0: text = low ? row->metricLow : row->metricHigh; break;
    // Codes 1 and 2 are swapped against AccelerationInUnits, where 1 is feet and 2 is g, so a unit
    // code must not be carried from one to the other.
    case 2: text = low ? row->imperialLow : row->imperialHigh; break;
    case 1: text = low ? row->gLow : row->gHigh; break;
    default: break;
    }
    // An unknown unit clears the stored range text, while the accelerometer text set above
    // remains.
    m.RangeStr = text ? QString::fromLatin1(text) : QString();
    return m.RangeStr;
}

QString LogRangeText(Workspace& ws, int index)
{
    if (!ws.CurrentGroup || index < 1 || index > ws.CurrentGroup->Measurements.Count())
        return {};
    // The cast gives null for a measurement that is not a log one, which then yields an empty text
    // and is left unchanged.
    auto* log = dynamic_cast<clsA8MeasurementData*>(ws.CurrentGroup->Measurements.Item(index).get());
    return log ? LogRangeText(*log) : QString();
}

namespace {
double DecibelReference(const QString& referenceText)
{
    return referenceText.trimmed() == QLatin1String("e*10 -5") ? 0.00001 : 0.000001;
}
bool UnitsAre(const QString& displayUnits, const char* name)
{
    return displayUnits.trimmed().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}
}  // namespace

double CriterionToDisplay(double value, const QString& displayUnits, const QString& referenceText)
{
    if (UnitsAre(displayUnits, "dB"))
        return 20.0 * SafeLog10(value / DecibelReference(referenceText));
    if (UnitsAre(displayUnits, "Imperial"))
        return value * FeetPerMetre;
    if (UnitsAre(displayUnits, "g"))
        return value / StandardGravity;
    return value;
}

QString CriterionDisplayText(double value, const QString& displayUnits, const QString& referenceText,
                             const QLocale& locale)
{
    const double shown = CriterionToDisplay(value, displayUnits, referenceText);
    // Rounded here, with halves away from zero, so that the two-decimal print below has nothing
    // left to decide.
    double rounded = std::isfinite(shown) ? std::round(shown * 100.0) / 100.0 : shown;
    if (rounded == 0.0)
        rounded = 0.0;
    QLocale loc = locale;
    loc.setNumberOptions(loc.numberOptions() | QLocale::OmitGroupSeparator);
    // Shortest form of the rounded value: 8.20 shows as "8.2".
    QString text = loc.toString(rounded, 'f', 2);
    const QString point = loc.decimalPoint();
    // Zeros are cut only after a decimal point, or "100" would shrink to "1". "10.00" loses its
    // zeros first and then the bare point, leaving "10".
    if (text.contains(point)) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(point.size());
    }
    return text;
}

double CriterionFromDisplay(Prompter& prompter, const QString& title, const QString& text,
                            const QString& displayUnits, const QString& referenceText, const QLocale& locale)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    // The user's locale is tried first, and the C locale only if that fails. The order matters for
    // "1,234": a locale with a decimal comma reads 1.234, the C locale 1234.
    double number = locale.toDouble(trimmed, &ok);
    if (!ok)
        number = QLocale::c().toDouble(trimmed, &ok);
    // A parsed infinity is refused like a wrong character. The caller gets 0 after the message and
    // cannot tell it from an entered 0 by the result alone.
    if (!ok || !std::isfinite(number)) {
        prompter.ShowMessage(QStringLiteral("Error. Invalid character entered"), title, Prompter::Icon::None);
        return 0.0;
    }
    // The inverse of the decibel formula: 120 dB with the reference 0.000001 is 1e6 * 1e-6 = 1.
    if (UnitsAre(displayUnits, "dB"))
        return std::pow(10.0, number / 20.0) * DecibelReference(referenceText);
    if (UnitsAre(displayUnits, "Imperial"))
        return number / FeetPerMetre;
    if (UnitsAre(displayUnits, "g"))
        return number * StandardGravity;
    return number;
}

double CriterionFromDisplay(Workspace& ws, const QString& text, const QString& displayUnits,
                            const QString& referenceText)
{
    return CriterionFromDisplay(ws.Prompt(), ws.App.AppTitle, text, displayUnits, referenceText, ws.App.Locale);
}

namespace {
QString DateSeparator(const QLocale& locale)
{
    // Takes the first character that is neither letter nor blank, so "dd.MM.yyyy" gives "."; a
    // format without one falls back to "/".
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    for (QChar ch : format)
        if (!ch.isLetter() && !ch.isSpace())
            return QString(ch);
    return QStringLiteral("/");
}
}  // namespace

bool CalibrationDueUnset(const QString& stored)
{
    // A meter that was never given a date sends zeros ("00/00/2000").
    const QStringList parts = stored.trimmed().split(QLatin1Char('/'));
    if (parts.size() != 3)
        return false;
    bool dayOk = false, monthOk = false;
    const int day = parts[0].toInt(&dayOk);
    const int month = parts[1].toInt(&monthOk);
    // Both conversions must succeed, because a failed toInt also returns 0 and would make any text
    // with two slashes look like an unset date.
    return dayOk && monthOk && (day == 0 || month == 0);
}

QString CalibrationDueText(const QString& stored, const QLocale& locale)
{
    const QString trimmed = stored.trimmed();
    QDate date;
    // The first pattern that gives a valid date wins; four-digit years are tried before two-digit
    // ones.
    for (const char* pattern : {"dd/MM/yyyy", "d/M/yyyy", "dd/MM/yy", "d/M/yy", "yyyy-MM-dd"}) {
        date = QDate::fromString(trimmed, QString::fromLatin1(pattern));
        if (date.isValid())
            break;
    }
    // A text that is no date is shown as stored, only trimmed: "31/02/2024" stays as it is, while
    // zeros in day or month give the not-set text.
    if (!date.isValid())
        return CalibrationDueUnset(trimmed) ? QString::fromLatin1(CalibrationNotSet) : trimmed;
    // Only the separator follows the locale; the order stays day, month, year. With ".", 5 March
    // 2021 shows as "05.03.21".
    const QString sep = DateSeparator(locale);
    return date.toString(QStringLiteral("dd")) + sep + date.toString(QStringLiteral("MM")) + sep +
           date.toString(QStringLiteral("yy"));
}

QString CalibrationDueText(const clsDate& date)
{
    // The same zero rule as CalibrationDueUnset, applied to a date already split into numbers.
    if (date.Day == 0 || date.Month == 0)
        return QString::fromLatin1(CalibrationNotSet);
    return date.FormDate();
}
