/*
 * Turns the raw bytes of one meter file into header, interval and footer values, and those into a
 * list row and a measurement. The header is parsed first, because its length and time interval
 * setting decide how SplitTrevanBody divides the body. The footer stays raw bytes until
 * MakeTrevanEntry takes the name from it and MakeTrevanMeasurement reads the results.
 * MakeTrevanMeasurement also needs the finished entry, from which it copies texts. The functions
 * share no state, so a file can be decoded again at any time with the same result.
 */
#include "core/instrument/trevan/TrevanLog.h"

#include "core/instrument/transport/ByteCodecs.h"
#include "core/instrument/download/DriverSupport.h"

namespace {

// Reads six single bytes in the order second, minute, hour, day, month, year. Values are passed on
// unchecked, so a damaged file can give a month of 0 or 99.
std::array<int, 6> Stamp(const QByteArray& data, int offset)
{
    std::array<int, 6> s{};
    for (int i = 0; i < 6; ++i)
        s[static_cast<size_t>(i)] = ByteAt(data, offset + i);
    return s;
}

// Expects the order that Stamp produces. The time takes entries 0 to 2 and the date 3 to 5.
void SetStamp(clsDate& date, clsTime& time, const std::array<int, 6>& s)
{
    time.Second = static_cast<std::int16_t>(s[0]);
    time.Minute = static_cast<std::int16_t>(s[1]);
    time.Hour = s[2];
    date.Day = static_cast<std::int16_t>(s[3]);
    date.Month = static_cast<std::int16_t>(s[4]);
    date.Year = static_cast<std::int16_t>(s[5]);
}

// Returns exactly size bytes, which lets the parsers use fixed offsets. A 100-byte body sliced for
// a 220-byte footer gets 120 zero bytes appended, and an offset at or past the end gives zeros
// only.
QByteArray Slice(const QByteArray& data, int offset, int size)
{
    QByteArray part = offset < data.size() ? data.mid(offset, size) : QByteArray();
    if (part.size() < size)
        part.append(QByteArray(size - part.size(), '\0'));
    return part;
}

}  // namespace

TrevanHeader ParseTrevanHeader(const QByteArray& h)
{
    TrevanHeader r;
    r.Length = LongAt(h, 0);
    r.HeaderVersion = LongAt(h, 4);
    r.Model = LongAt(h, 8);
    r.Serial = LongAt(h, 12);
    r.Range = MapRange(LongAt(h, 16));
    r.Units = MapUnits(LongAt(h, 20));
    r.Language = LongAt(h, 24);
    r.TimeInterval = LongAt(h, 28);
    r.Interval = LongAt(h, 32);
    r.Mode = LongAt(h, 36);
    // These two models measure in one mode only, so the model overrides whatever mode the file
    // stores. This must come after Mode is read, or the stored value would win.
    if (r.Model == kZephraWbvModel)
        r.Mode = 0;
    else if (r.Model == kZephraHavModel)
        r.Mode = 1;
    r.Sensitivity = LongAt(h, 40);
    for (size_t i = 0; i < 3; ++i) {
        // The three axis numbers take 4 bytes each from 44, the three scalings 8 bytes each from
        // 56. For i = 2 that is offsets 52 and 72, so the next field starts at 80.
        r.Axis[i] = LongAt(h, 44 + 4 * static_cast<int>(i));
        r.Scaling[i] = DoubleAt(h, 56 + 8 * static_cast<int>(i));
    }
    r.VectorSum = LongAt(h, 80);
    r.DominantAxis = LongAt(h, 84);
    r.ExposurePoints = LongAt(h, 88);
    r.VDV = LongAt(h, 92);
    r.CrestFactor = LongAt(h, 96);
    r.Action = DoubleAt(h, 100);
    r.Limit = DoubleAt(h, 108);
    r.VDVAction = DoubleAt(h, 116);
    r.VDVLimit = DoubleAt(h, 124);
    r.Start = Stamp(h, 132);
    r.FactoryCal = Stamp(h, 138);
    r.UserCal = Stamp(h, 144);
    // The last stamp ends at byte 149 and bytes 150 and 151 are skipped. Offset 152 is also where
    // the body begins, so these four bytes belong to both.
    r.BandPass = LongAt(h, 152);
    return r;
}

clsA8TimeHistory ParseTrevanInterval(const QByteArray& r)
{
    clsA8TimeHistory t;
    clsA8TimeHistory::FlagTexts flags;
    for (size_t i = 0; i < 3; ++i) {
        // Three-axis values lie side by side as 8-byte doubles: for the third axis (k = 2) AEq is
        // at 16, Peak at 40, VDV at 64 and CrestFactor at 128.
        const int k = static_cast<int>(i);
        t.AEq[i] = DoubleAt(r, 8 * k);
        t.Peak[i] = DoubleAt(r, 24 + 8 * k);
        t.VDV[i] = DoubleAt(r, 48 + 8 * k);
        t.CrestFactor[i] = DoubleAt(r, 112 + 8 * k);
        // Six one-byte flags at 136 to 141 are kept as decimal text, the first three bytes in
        // entries 0 to 2 and the next three in 3 to 5. Bytes 142 and 143 of the record are not
        // read.
        flags[i] = QString::number(ByteAt(r, 136 + k));
        flags[3 + i] = QString::number(ByteAt(r, 139 + k));
    }
    t.Flags = std::make_shared<const clsA8TimeHistory::FlagTexts>(std::move(flags));
    t.VectorSum = DoubleAt(r, 72);
    t.DominantAxis = DoubleAt(r, 80);
    t.DominantAxisDirection = LongAt(r, 88);
    t.VDVVectorSum = DoubleAt(r, 92);
    t.VDVDominantAxis = DoubleAt(r, 100);
    t.VDVDominantAxisDirection = LongAt(r, 108);
    return t;
}

TrevanBody SplitTrevanBody(const QByteArray& body, std::int32_t length, std::int32_t setting)
{
    // On either early return below, Records and Footer are still empty and IntervalCount is still
    // 1, so callers must check Result before using the rest.
    TrevanBody r;
    // Only the file's own bytes count; anything past its length reads as 0.
    const QByteArray data = body.left(std::max(0, length));
    int records = 0;
    // With the setting on, at least one record plus the footer is required: 144 + 220 = 364 bytes.
    if (setting > 0) {
        if (length < kTrevanIntervalSize + kTrevanFooterSize) {
            r.Result = TrevanBody::Outcome::TooShort;
            return r;
        }
        // Whole records only: a length of 652 gives (652 - 220) / 144 = 3 records with the footer
        // at 432. The division drops a remainder, and the footer is taken straight after the last
        // whole record.
        records = (length - kTrevanFooterSize) / kTrevanIntervalSize;
    } else if (length == kTrevanIntervalSize + kTrevanFooterSize) {
        // Without the setting, exactly 364 bytes still means one record before the footer. Any
        // other length above 220 is refused, because the footer's position would be unknown.
        records = 1;
    } else if (length > kTrevanFooterSize) {
        r.Result = TrevanBody::Outcome::WrongFooterLength;
        return r;
    }
    for (int i = 0; i < records; ++i)
        r.Records.push_back(ParseTrevanInterval(Slice(data, i * kTrevanIntervalSize, kTrevanIntervalSize)));
    // A file without records counts as one interval, which keeps the history length computed later
    // from being 0.
    r.IntervalCount = records > 0 ? records : 1;
    // A body shorter than 220 bytes with the setting off is not an error; it gets here with no
    // records and a zero-filled tail.
    r.Footer = Slice(data, records * kTrevanIntervalSize, kTrevanFooterSize);
    return r;
}

bool IsZephraModel(std::int32_t model)
{
    return model == kZephraWbvModel || model == kZephraHavModel;
}

QString TrevanModelText(std::int32_t model)
{
    return IsZephraModel(model) ? QStringLiteral("Zephra\u00B2") : QStringLiteral("Trevan(8)");
}

QString TrevanModelCode(std::int32_t model)
{
    return IsZephraModel(model) ? QString() : QStringLiteral("KT590");
}

QString TrevanModeText(std::int32_t mode)
{
    return mode == 0 ? QStringLiteral("WBV") : mode == 1 ? QStringLiteral("HARM") : QString();
}

QString TrevanFileName(const QByteArray& footer)
{
    QString name;
    for (int i = 0; i < 14; ++i) {
        // Zero bytes are skipped and do not end the name, so 'A', 0, 'B' gives "AB". The 14 bytes
        // end at 217, inside the 220-byte footer.
        const std::uint8_t b = ByteAt(footer, 204 + i);
        if (b != 0)
            name += MeterText(QByteArray(1, static_cast<char>(b)));
    }
    return name.trimmed();
}

LogListEntry MakeTrevanEntry(const TrevanHeader& h, const QByteArray& footer, const QString& groupBy)
{
    LogListEntry e;
    e.ModelText = TrevanModelText(h.Model);
    e.FamilyText = TrevanModelCode(h.Model);
    e.ModeText = TrevanModeText(h.Mode);
    FillStampTexts(e, h.Start[0], h.Start[1], h.Start[2], h.Start[3], h.Start[4], h.Start[5]);
    e.Name = TrevanFileName(footer);
    e.SerialNumber = QString::number(h.Serial);
    // Must follow FillStampTexts, which supplies DateText. For any other grouping GroupText keeps
    // its initial value.
    if (groupBy == QLatin1String("Date"))
        e.GroupText = e.DateText;
    return e;
}

std::shared_ptr<clsA8MeasurementData> MakeTrevanMeasurement(const TrevanHeader& h, const TrevanBody& body,
                                                            const LogListEntry& e, int fileNumber)
{
    auto m = std::make_shared<clsA8MeasurementData>();
    const QByteArray& f = body.Footer;
    // The family text is empty for the Zephra models; trimming then removes the leading space.
    // Other models give "KT590 Trevan(8)".
    m->Instrument = (e.FamilyText + QLatin1Char(' ') + e.ModelText).trimmed();
    m->ModeStr = e.ModeText;
    m->SerialNumber = h.Serial;
    m->VersionNumber = static_cast<std::int16_t>(h.HeaderVersion);
    // Pads to four digits: file 7 becomes "0007".
    m->Record = QStringLiteral("%1").arg(fileNumber, 4, 10, QLatin1Char('0'));
    m->UserRecord = e.Name.isEmpty() ? QStringLiteral("Record") : e.Name;
    // These three texts are fixed and do not come from the file.
    m->Employee = QStringLiteral("Employee");
    m->Tool = QStringLiteral("Tool");
    m->Location = QStringLiteral("Location");
    m->Range = h.Range;
    m->Units = h.Units;
    m->Note.clear();
    m->Include = QStringLiteral("Y");

    // Header fields.
    m->HeaderVersion = h.HeaderVersion;
    m->Model = h.Model;
    m->Language = h.Language;
    m->EnableTimeInterval = h.TimeInterval;
    m->Interval = h.Interval;
    m->Sensitivity = h.Sensitivity;
    m->Axis = h.Axis;
    m->Scaling = h.Scaling;
    m->EnableVectorSum = h.VectorSum;
    m->EnableDominantAxis = h.DominantAxis;
    m->EnableExposurePoints = h.ExposurePoints;
    m->EnableVDV = h.VDV;
    m->EnableCrestFactor = h.CrestFactor;
    m->ActionValue = h.Action;
    m->LimitValue = h.Limit;
    m->VDVActionValue = h.VDVAction;
    m->VDVlimitValue = h.VDVLimit;
    SetStamp(m->StartDate, m->StartTime, h.Start);
    SetStamp(m->FactoryCalDate, m->FactoryCalTime, h.FactoryCal);
    SetStamp(m->UserCalDate, m->UserCalTime, h.UserCal);
    m->BandPass = h.BandPass;

    // Footer fields.
    SetStamp(m->EndDate, m->EndTime, Stamp(f, 0));
    m->ElapsedTime = LongAt(f, 8);
    m->ExposureTime = LongAt(f, 12);
    for (size_t i = 0; i < 3; ++i) {
        const int k = static_cast<int>(i);
        m->AEq[i] = DoubleAt(f, 16 + 8 * k);
        m->Peak[i] = DoubleAt(f, 40 + 8 * k);
        m->VDV[i] = DoubleAt(f, 64 + 8 * k);
        m->CrestFactor[i] = DoubleAt(f, 148 + 8 * k);
        m->Overload[i] = LongAt(f, 172 + 4 * k);
        m->Underrange[i] = LongAt(f, 184 + 4 * k);
    }
    m->VectorSum = DoubleAt(f, 88);
    m->DominantAxis = DoubleAt(f, 96);
    m->DominantAxisDirection = LongAt(f, 104);
    m->ExposurePoints = LongAt(f, 108);
    m->ExposurePoints15m = LongAt(f, 112);
    m->ExposurePoints30m = LongAt(f, 116);
    m->ExposurePoints1hr = LongAt(f, 120);
    m->ExposurePoints8hr = LongAt(f, 124);
    m->VDVVectorSum = DoubleAt(f, 128);
    m->VDVDominantAxis = DoubleAt(f, 136);
    m->VDVDominantAxisDirection = LongAt(f, 144);
    // Any nonzero overload value counts as an overload on that axis.
    m->OverX = m->Overload[0] != 0 ? QStringLiteral("Y") : QStringLiteral("N");
    m->OverY = m->Overload[1] != 0 ? QStringLiteral("Y") : QStringLiteral("N");
    m->OverZ = m->Overload[2] != 0 ? QStringLiteral("Y") : QStringLiteral("N");
    m->TransducerRemoved = LongAt(f, 196);
    m->OverloadPercentage = LongAt(f, 200);
    for (int i = 0; i < 14; ++i) {
        const std::uint8_t b = ByteAt(f, 204 + i);
        // One entry per character, with zero bytes kept as empty entries, so positions survive
        // here, unlike in the joined name.
        m->FileName[static_cast<size_t>(i)] = b == 0 ? QString() : MeterText(QByteArray(1, static_cast<char>(b)));
    }
    m->FileName[14].clear();
    m->FileName[15].clear();

    // Only mode 1 gives type 1; mode 0 and unknown modes both give 2.
    m->iMeasurementType = h.Mode == 1 ? 1 : 2;
    m->Metric = 3;
    // Three records give 432; a file with no records gives 144, since its count is 1.
    m->HistoryLength = body.IntervalCount * kTrevanIntervalSize;
    // A single record is left out of the history. Each added interval is a new copy, so the
    // measurement does not depend on the body's lifetime.
    if (body.IntervalCount >= 2)
        for (const auto& record : body.Records)
            m->TimeHistory.Add(std::make_shared<clsA8TimeHistory>(record));
    return m;
}
