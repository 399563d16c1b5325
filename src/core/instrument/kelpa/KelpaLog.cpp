/*
 * Turns the raw header and body bytes of one log into a list entry and a measurement record. The
 * two parsers copy fields from fixed byte offsets into plain structs, mapping a few codes on the
 * way. MakeKelpaEntry combines those structs with the model table, and MakeKelpaMeasurement takes
 * the structs plus the finished entry. The entry must therefore be made first and from the same
 * log, since the measurement's type, instrument, mode and name come from its texts. Nothing is
 * kept between calls.
 */
#include "core/instrument/kelpa/KelpaLog.h"

#include "core/instrument/transport/ByteCodecs.h"
#include "core/instrument/download/DriverSupport.h"

KelpaHeader ParseKelpaHeader(const QByteArray& h)
{
    KelpaHeader r;
    r.Length = LongAt(h, 0);
    r.Firmware = LongAt(h, 4);
    r.ModelCode = LongAt(h, 8);
    r.Serial = LongAt(h, 12);
    r.Range = MapRange(LongAt(h, 16));
    const std::int32_t integration = LongAt(h, 20);
    // Codes 0 and 2 trade places and every other value passes through. Both tests look at the
    // value as read, so the swap cannot undo itself: 0 gives 2, 2 gives 0, 1 stays 1.
    r.Integration = integration == 0 ? 2 : integration == 2 ? 0 : integration;
    // An unlisted code leaves Filter as constructed; MakeKelpaMeasurement tests it before copying.
    switch (LongAt(h, 24)) {
    case 0: r.Filter = 14; break;
    case 1: r.Filter = 15; break;
    case 2: r.Filter = 16; break;
    case 3: r.Filter = 4; break;
    default: break;
    }
    r.SingleKind = LongAt(h, 28);
    r.Units = MapUnits(LongAt(h, 32));
    // The six bytes run second, minute, hour, day, month, year, the order in which both Make
    // functions index them. End in the body has the same order.
    for (int i = 0; i < 6; ++i)
        r.Start[static_cast<size_t>(i)] = ByteAt(h, 36 + i);
    r.CalDay = ByteAt(h, 45);
    r.CalMonth = ByteAt(h, 46);
    r.CalYear = ByteAt(h, 47);
    return r;
}

KelpaBody ParseKelpaBody(const QByteArray& b)
{
    KelpaBody r;
    for (int i = 0; i < 6; ++i)
        r.End[static_cast<size_t>(i)] = ByteAt(b, i);
    r.Period = static_cast<std::uint32_t>(LongAt(b, 8));
    // Each quantity is stored as one block of three axes: the averages sit at 16, 24 and 32, the
    // maxima start at 40 and the peaks at 64. The overload flags are four bytes wide, not eight,
    // hence 112, 116 and 120.
    for (size_t i = 0; i < 3; ++i) {
        const int k = static_cast<int>(i);
        r.Average[i] = DoubleAt(b, 16 + 8 * k);
        r.Maximum[i] = DoubleAt(b, 40 + 8 * k);
        r.Peak[i] = DoubleAt(b, 64 + 8 * k);
        r.Overload[i] = LongAt(b, 112 + 4 * k);
    }
    r.CrestFactor = DoubleAt(b, 104);
    QByteArray name;
    // A name that fills all eight bytes has no terminating zero, so the loop bound ends it.
    for (int i = 0; i < 8; ++i) {
        const char c = static_cast<char>(ByteAt(b, 124 + i));
        if (c == '\0')
            break;
        name.append(c);
    }
    // Trimming makes a name of blanks empty, which selects the placeholder texts in
    // MakeKelpaMeasurement.
    r.Name = MeterText(name).trimmed();
    return r;
}

// An unknown code gives three empty texts, and the empty mode then becomes measurement type 0.
KelpaModel KelpaModelFor(std::int32_t code)
{
    switch (code) {
    case 0: return {QStringLiteral("KT520S"), QStringLiteral("Kelpa"), QStringLiteral("Single")};
    case 1: return {QStringLiteral("KT520H"), QStringLiteral("Kelpa"), QStringLiteral("HARM")};
    case 2: return {QStringLiteral("MR740S"), QStringLiteral("Mirrel"), QStringLiteral("Single")};
    case 3: return {QStringLiteral("MR740T"), QStringLiteral("Mirrel"), QStringLiteral("HARM")};
    case 6: return {QString(), QStringLiteral("Torlin"), QStringLiteral("HARM")};
    case 7: return {QStringLiteral("KT610-520H"), QStringLiteral("Kelpa"), QStringLiteral("HARM")};
    case 8: return {QStringLiteral("OS520H"), QStringLiteral("Pemba"), QStringLiteral("HARM")};
    case 9: return {QStringLiteral("ZP350"), QStringLiteral("Nimbry Zephra"), QStringLiteral("HARM")};
    case 10: return {QStringLiteral("100"), QStringLiteral("Dovreth-HAV"), QStringLiteral("HARM")};
    case 143: return {QStringLiteral("Trevan"), QStringLiteral("Kelpa"), QStringLiteral("HARM")};
    default: return {};
    }
}

// Three-way answer: nullopt means the code is in neither list. Test for a value before reading it,
// because an optional holding false still counts as true in a condition.
std::optional<bool> KelpaIsHarmCode(std::int32_t code)
{
    switch (code) {
    case 1: case 3: case 6: case 7: case 8: case 9: case 10: return true;
    case 0: case 2: return false;
    default: return std::nullopt;
    }
}

std::int16_t KelpaMeasurementType(const QString& modeText)
{
    if (modeText == QLatin1String("HARM"))
        return 1;
    if (modeText == QLatin1String("Single"))
        return 3;
    return 0;
}

LogListEntry MakeKelpaEntry(const KelpaHeader& h, const KelpaBody& b, const QString& groupBy)
{
    LogListEntry e;
    const KelpaModel model = KelpaModelFor(h.ModelCode);
    e.ModelText = model.Model;
    e.FamilyText = model.Family;
    e.ModeText = model.Mode;
    if (e.ModeText == QLatin1String("Single")) {
        static constexpr const char* kinds[] = {"User", "Bearing", "Machine", "Pump"};
        // The range check guards the array index; a kind outside 0 to 3 leaves the text unset.
        if (h.SingleKind >= 0 && h.SingleKind <= 3)
            e.SingleKind = QString::fromLatin1(kinds[h.SingleKind]);
    }
    FillStampTexts(e, h.Start[0], h.Start[1], h.Start[2], h.Start[3], h.Start[4], h.Start[5]);
    e.Name = b.Name;
    e.SerialNumber = QString::number(h.Serial);
    // Must follow the date and name assignments, as it copies one of them. Any other groupBy
    // leaves GroupText untouched.
    if (groupBy == QLatin1String("Date"))
        e.GroupText = e.DateText;
    else if (groupBy == QLatin1String("Tool"))
        e.GroupText = e.Name;
    return e;
}

std::shared_ptr<clsMeasurementData> MakeKelpaMeasurement(const KelpaHeader& h, const KelpaBody& b,
                                                         const LogListEntry& e)
{
    auto m = std::make_shared<clsMeasurementData>();
    m->iMeasurementType = KelpaMeasurementType(e.ModeText);
    m->Instrument = e.FamilyText + QLatin1Char(' ') + e.ModelText;
    m->Mode = e.SingleKind;
    m->SerialNumber = QString::number(h.Serial);
    // The year byte holds two digits: day 5, month 3, year 24 gives 05/03/2024.
    m->CalibrationDue = TwoDigits(h.CalDay) + QLatin1Char('/') + TwoDigits(h.CalMonth) + QStringLiteral("/20") +
                        TwoDigits(h.CalYear);
    // Firmware counts hundredths, so 123 becomes "1.23" and 120 becomes "1.2". Dividing by an
    // integer would lose the fraction.
    m->VersionNumber = QString::number(h.Firmware / 100.0).replace(QLatin1Char(','), QLatin1Char('.'));
    m->HistoryLength = 0;
    m->Record.clear();
    m->UserRecord = e.Name.isEmpty() ? QStringLiteral("Record") : e.Name;
    m->Employee = QStringLiteral("Employee");
    m->Tool = e.Name.isEmpty() ? QStringLiteral("Tool") : e.Name;
    m->Location = QStringLiteral("Location");
    m->Range = static_cast<std::int16_t>(h.Range);
    m->Metric = static_cast<std::int16_t>(h.Integration);
    m->Units = h.Units;
    m->OverX = b.Overload[0] != 0 ? QStringLiteral("Y") : QStringLiteral("N");
    m->OverY = b.Overload[1] != 0 ? QStringLiteral("Y") : QStringLiteral("N");
    m->OverZ = b.Overload[2] != 0 ? QStringLiteral("Y") : QStringLiteral("N");
    for (size_t i = 0; i < 3; ++i) {
        if (h.Filter) {
            m->Filter[i] = *h.Filter;
            m->Weighting[i] = *h.Filter;
        }
        m->AEQAverage[i] = b.Average[i];
        m->Amax[i] = b.Maximum[i];
        m->Pmax[i] = b.Peak[i];
    }
    m->CrestFactor = b.CrestFactor;
    // Codes 0 and 2 are the "Single" models of the table; all others, unknown ones included, get
    // 3.
    m->Accelerometer = (h.ModelCode == 0 || h.ModelCode == 2) ? 4 : 3;
    m->StartDate.Day = static_cast<std::int16_t>(h.Start[3]);
    m->StartDate.Month = static_cast<std::int16_t>(h.Start[4]);
    m->StartDate.Year = static_cast<std::int16_t>(h.Start[5]);
    m->StartTime.Hour = h.Start[2];
    m->StartTime.Minute = static_cast<std::int16_t>(h.Start[1]);
    m->StartTime.Second = static_cast<std::int16_t>(h.Start[0]);
    m->EndDate.Day = static_cast<std::int16_t>(b.End[3]);
    m->EndDate.Month = static_cast<std::int16_t>(b.End[4]);
    m->EndDate.Year = static_cast<std::int16_t>(b.End[5]);
    m->EndTime.Hour = b.End[2];
    m->EndTime.Minute = static_cast<std::int16_t>(b.End[1]);
    m->EndTime.Second = static_cast<std::int16_t>(b.End[0]);
    // Splits a period in seconds: 3725 gives 1 h, 2 min, 5 s. Hours do not wrap at a day, so 90000
    // gives 25 h.
    m->MeasurePeriod.Hour = static_cast<std::int32_t>(b.Period / 3600);
    m->MeasurePeriod.Minute = static_cast<std::int16_t>((b.Period / 60) % 60);
    m->MeasurePeriod.Second = static_cast<std::int16_t>(b.Period % 60);
    m->HistoryIntervalEnabled = 0;
    m->HistoryInterval = 0;
    m->HistoryTruncated = 0;
    m->EnableVDV = 0;
    m->ValueX = b.Average[0];
    m->ValueY = b.Average[1];
    m->ValueZ = b.Average[2];
    m->ExpTime.Hour = 2;
    m->ExpTime.Minute = 0;
    m->ValueX175 = m->ValueY175 = m->ValueZ175 = 0;
    m->Note.clear();
    m->Include = QStringLiteral("Y");
    return m;
}
