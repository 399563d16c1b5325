#include "MeterLogs.h"

#include "core/instrument/transport/ByteCodecs.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {

std::int32_t Int(const QJsonObject& o, const char* key, std::int32_t fallback = 0)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isString())  // allows "0x1000001"
        return static_cast<std::int32_t>(v.toString().toLongLong(nullptr, 0));
    return v.isDouble() ? static_cast<std::int32_t>(v.toDouble()) : fallback;
}

double Real(const QJsonObject& o, const char* key)
{
    return o.value(QLatin1String(key)).toDouble();
}

double Axis(const QJsonObject& o, const char* key, int i)
{
    return o.value(QLatin1String(key)).toArray().at(i).toDouble();
}

// "yy-mm-dd hh:mm:ss" (or "yy-mm-dd") as second, minute, hour, day, month, year.
std::array<int, 6> Stamp(const QJsonObject& o, const char* key)
{
    std::array<int, 6> s{};
    const QStringList parts = o.value(QLatin1String(key)).toString().split(QRegularExpression(QStringLiteral("[- :]")),
                                                                         Qt::SkipEmptyParts);
    const int order[6] = {5, 4, 3, 2, 1, 0};  // year, month, day, hour, minute, second
    for (int i = 0; i < parts.size() && i < 6; ++i)
        s[order[i]] = parts[i].toInt();
    return s;
}

void PutStamp(QByteArray& data, int offset, const std::array<int, 6>& s)
{
    for (int i = 0; i < 6; ++i)
        PutByte(data, offset + i, static_cast<std::uint8_t>(s[i]));
}

void PutName(QByteArray& data, int offset, const QString& name, int width)
{
    const QByteArray bytes = name.toLatin1();
    for (int i = 0; i < width; ++i)
        PutByte(data, offset + i, i < bytes.size() ? static_cast<std::uint8_t>(bytes[i]) : 0);
}

void FitBody(const QJsonObject& o, QByteArray& body)
{
    if (o.contains(QLatin1String("bodyLength"))) {
        const int n = Int(o, "bodyLength");
        body = body.left(n);
        if (body.size() < n)
            body.append(QByteArray(n - body.size(), '\0'));
    }
}

SimLog KelpaLog(const QJsonObject& o)
{
    SimLog log;
    QByteArray body(136, '\0');
    PutStamp(body, 0, Stamp(o, "end"));
    PutLong(body, 8, Int(o, "period"));
    for (int i = 0; i < 3; ++i) {
        PutDouble(body, 16 + 8 * i, Axis(o, "avg", i));
        PutDouble(body, 40 + 8 * i, Axis(o, "max", i));
        PutDouble(body, 64 + 8 * i, Axis(o, "peak", i));
        PutLong(body, 112 + 4 * i, static_cast<std::int32_t>(Axis(o, "overload", i)));
    }
    PutDouble(body, 104, Real(o, "crest"));
    PutName(body, 124, o.value(QLatin1String("name")).toString(), 8);
    FitBody(o, body);
    log.Body = body;

    QByteArray h(56, '\0');
    PutLong(h, 0, Int(o, "fileLength", 52 + static_cast<std::int32_t>(body.size())));
    PutLong(h, 4, Int(o, "firmware"));
    PutLong(h, 8, Int(o, "model"));
    PutLong(h, 12, Int(o, "serial"));
    PutLong(h, 16, Int(o, "range"));
    PutLong(h, 20, Int(o, "integration"));
    PutLong(h, 24, Int(o, "filter"));
    PutLong(h, 28, Int(o, "kind"));
    PutLong(h, 32, Int(o, "units"));
    const auto start = Stamp(o, "start");
    PutStamp(h, 36, start);
    const auto cal = Stamp(o, "calDue");
    PutByte(h, 45, static_cast<std::uint8_t>(cal[3]));
    PutByte(h, 46, static_cast<std::uint8_t>(cal[4]));
    PutByte(h, 47, static_cast<std::uint8_t>(cal[5]));
    log.Header = h;
    return log;
}

QByteArray IntervalRecord(const QJsonObject& o)
{
    QByteArray r(144, '\0');
    for (int i = 0; i < 3; ++i) {
        PutDouble(r, 8 * i, Axis(o, "aeq", i));
        PutDouble(r, 24 + 8 * i, Axis(o, "peak", i));
        PutDouble(r, 48 + 8 * i, Axis(o, "vdv", i));
        PutDouble(r, 112 + 8 * i, Axis(o, "crest", i));
        PutByte(r, 136 + i, static_cast<std::uint8_t>(Axis(o, "overload", i)));
        PutByte(r, 139 + i, static_cast<std::uint8_t>(Axis(o, "underrange", i)));
    }
    PutDouble(r, 72, Real(o, "vectorSum"));
    PutDouble(r, 80, Real(o, "dominantAxis"));
    PutLong(r, 88, Int(o, "dominantAxisDirection"));
    PutDouble(r, 92, Real(o, "vdvVectorSum"));
    PutDouble(r, 100, Real(o, "vdvDominantAxis"));
    PutLong(r, 108, Int(o, "vdvDominantAxisDirection"));
    return r;
}

QByteArray Footer(const QJsonObject& o)
{
    QByteArray f(220, '\0');
    PutStamp(f, 0, Stamp(o, "end"));
    PutLong(f, 8, Int(o, "elapsed"));
    PutLong(f, 12, Int(o, "exposure"));
    for (int i = 0; i < 3; ++i) {
        PutDouble(f, 16 + 8 * i, Axis(o, "aeq", i));
        PutDouble(f, 40 + 8 * i, Axis(o, "peak", i));
        PutDouble(f, 64 + 8 * i, Axis(o, "vdv", i));
        PutDouble(f, 148 + 8 * i, Axis(o, "crest", i));
        PutLong(f, 172 + 4 * i, static_cast<std::int32_t>(Axis(o, "overload", i)));
        PutLong(f, 184 + 4 * i, static_cast<std::int32_t>(Axis(o, "underrange", i)));
    }
    PutDouble(f, 88, Real(o, "vectorSum"));
    PutDouble(f, 96, Real(o, "dominantAxis"));
    PutLong(f, 104, Int(o, "dominantAxisDirection"));
    PutLong(f, 108, Int(o, "points"));
    PutLong(f, 112, Int(o, "points15m"));
    PutLong(f, 116, Int(o, "points30m"));
    PutLong(f, 120, Int(o, "points1hr"));
    PutLong(f, 124, Int(o, "points8hr"));
    PutDouble(f, 128, Real(o, "vdvVectorSum"));
    PutDouble(f, 136, Real(o, "vdvDominantAxis"));
    PutLong(f, 144, Int(o, "vdvDominantAxisDirection"));
    PutLong(f, 196, Int(o, "transducerRemoved"));
    PutLong(f, 200, Int(o, "overloadPercentage"));
    PutName(f, 204, o.value(QLatin1String("name")).toString(), 14);
    return f;
}

SimLog TrevanFile(const QJsonObject& o)
{
    SimLog log;
    QByteArray body;
    for (const QJsonValue& v : o.value(QLatin1String("intervals")).toArray())
        body += IntervalRecord(v.toObject());
    body += Footer(o.value(QLatin1String("footer")).toObject());
    FitBody(o, body);
    log.Body = body;

    QByteArray h(156, '\0');
    PutLong(h, 0, Int(o, "fileLength", 152 + static_cast<std::int32_t>(body.size())));
    PutLong(h, 4, Int(o, "headerVersion"));
    PutLong(h, 8, Int(o, "model"));
    PutLong(h, 12, Int(o, "serial"));
    PutLong(h, 16, Int(o, "range"));
    PutLong(h, 20, Int(o, "units"));
    PutLong(h, 24, Int(o, "language"));
    PutLong(h, 28, Int(o, "timeInterval"));
    PutLong(h, 32, Int(o, "interval"));
    PutLong(h, 36, Int(o, "mode"));
    PutLong(h, 40, Int(o, "sensitivity"));
    // A tri-axial meter names its channels X, Y, Z (0, 1, 2) unless the description says otherwise.
    const bool axisGiven = o.contains(QLatin1String("axis"));
    for (int i = 0; i < 3; ++i) {
        PutLong(h, 44 + 4 * i, axisGiven ? static_cast<std::int32_t>(Axis(o, "axis", i)) : i);
        PutDouble(h, 56 + 8 * i, Axis(o, "scaling", i));
    }
    PutLong(h, 80, Int(o, "vectorSum"));
    PutLong(h, 84, Int(o, "dominantAxis"));
    PutLong(h, 88, Int(o, "exposurePoints"));
    PutLong(h, 92, Int(o, "vdv"));
    PutLong(h, 96, Int(o, "crestFactor"));
    PutDouble(h, 100, Real(o, "action"));
    PutDouble(h, 108, Real(o, "limit"));
    PutDouble(h, 116, Real(o, "vdvAction"));
    PutDouble(h, 124, Real(o, "vdvLimit"));
    PutStamp(h, 132, Stamp(o, "start"));
    PutStamp(h, 138, Stamp(o, "factoryCal"));
    PutStamp(h, 144, Stamp(o, "userCal"));
    PutLong(h, 152, Int(o, "bandPass"));
    log.Header = h;
    return log;
}

}  // namespace

bool LoadMeter(const QJsonObject& d, SimMeter& meter, QString& error)
{
    const QString family = d.value(QLatin1String("family")).toString(QStringLiteral("A")).toUpper();
    if (family != QLatin1String("A") && family != QLatin1String("B")) {
        error = QStringLiteral("family must be \"A\" or \"B\"");
        return false;
    }
    meter = {};
    meter.Family = family[0].toLatin1();
    const QJsonObject info = d.value(QLatin1String("usbInfo")).toObject();
    meter.Firmware = Int(info, "firmware");
    meter.Product = Int(info, "product");
    meter.Model = Int(info, "model");
    meter.Serial = Int(info, "serial");
    for (const QJsonValue& v : d.value(QLatin1String("logs")).toArray()) {
        if (!v.isObject()) {
            error = QStringLiteral("every log must be an object");
            return false;
        }
        meter.Logs.push_back(meter.Family == 'A' ? KelpaLog(v.toObject()) : TrevanFile(v.toObject()));
    }
    return true;
}

namespace {

QJsonArray Triple(double x, double y, double z)
{
    return QJsonArray{x, y, z};
}

double Round(double x, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(x * scale) / scale;
}

// A small generator whose sequence is the same on every platform, for the records of the long demo log.
class Sequence {
public:
    explicit Sequence(std::uint32_t seed) : state_(seed * 2654435761u + 1) {}
    // A value between low and high held to `decimals` decimals.
    double Between(double low, double high, int decimals)
    {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        const double x = low + (high - low) * (static_cast<std::uint32_t>(state_ >> 33) / 2147483648.0);
        return Round(x, decimals);
    }

private:
    std::uint64_t state_;
};

// The axes combined as the meter combines them: x and y of whole-body vibration weighted by 1.4, the sum of
// the weighted rms values squared and of the weighted VDVs to the fourth power, and the dominant axis of each.
struct CombinedAxes {
    double vectorSquares = 0, vdvFourths = 0, dominant = 0, vdvDominant = 0;
    int direction = 1, vdvDirection = 1;
};

CombinedAxes CombineAxes(const double aeq[3], const double vdv[3], bool wholeBody)
{
    const double k[3] = {wholeBody ? 1.4 : 1.0, wholeBody ? 1.4 : 1.0, 1.0};
    CombinedAxes c;
    for (int a = 0; a < 3; ++a) {
        c.vectorSquares += std::pow(k[a] * aeq[a], 2);
        c.vdvFourths += std::pow(k[a] * vdv[a], 4);
        if (k[a] * aeq[a] > c.dominant) {
            c.dominant = k[a] * aeq[a];
            c.direction = a + 1;
        }
        if (k[a] * vdv[a] > c.vdvDominant) {
            c.vdvDominant = k[a] * vdv[a];
            c.vdvDirection = a + 1;
        }
    }
    return c;
}

// The results a meter writes in the footer, made from its interval records: each axis's rms over the records
// and the fourth root of the sum of their VDVs to the fourth power; the vector sum and dominant axis of the
// weighted axes (CombineAxes); points of the vector sum (hand-arm) or of
// the dominant axis (whole-body) against the action value over the exposure and the fixed times.
QJsonObject FooterOf(const QJsonArray& records, const QString& end, int elapsed, int exposure, bool wholeBody,
                     double action, const QString& name)
{
    double squares[3] = {0, 0, 0}, fourths[3] = {0, 0, 0}, peaks[3] = {0, 0, 0};
    for (const QJsonValue& v : records) {
        const QJsonObject r = v.toObject();
        for (int a = 0; a < 3; ++a) {
            squares[a] += std::pow(r.value(QLatin1String("aeq")).toArray().at(a).toDouble(), 2);
            fourths[a] += std::pow(r.value(QLatin1String("vdv")).toArray().at(a).toDouble(), 4);
            peaks[a] = std::max(peaks[a], r.value(QLatin1String("peak")).toArray().at(a).toDouble());
        }
    }
    double aeq[3], vdv[3], crest[3];
    for (int a = 0; a < 3; ++a) {
        aeq[a] = Round(std::sqrt(squares[a] / records.size()), 3);
        vdv[a] = Round(std::pow(fourths[a], 0.25), 3);
        crest[a] = Round(peaks[a] / aeq[a], 2);
    }
    const CombinedAxes axes = CombineAxes(aeq, vdv, wholeBody);
    const double vectorSum = Round(std::sqrt(axes.vectorSquares), 3);
    const double dominant = Round(axes.dominant, 3);
    const int direction = axes.direction;
    const double magnitude = wholeBody ? dominant : vectorSum;
    const auto points = [&](double hours) { return std::lround(std::pow(magnitude / action, 2) * hours / 8 * 100); };
    QJsonObject f{{"end", end}, {"elapsed", elapsed}, {"exposure", exposure},
                  {"aeq", Triple(aeq[0], aeq[1], aeq[2])}, {"peak", Triple(peaks[0], peaks[1], peaks[2])},
                  {"crest", Triple(crest[0], crest[1], crest[2])}, {"vectorSum", vectorSum},
                  {"dominantAxis", dominant}, {"dominantAxisDirection", direction},
                  {"points", static_cast<int>(points(exposure / 3600.0))}, {"points15m", static_cast<int>(points(0.25))},
                  {"points30m", static_cast<int>(points(0.5))}, {"points1hr", static_cast<int>(points(1))},
                  {"points8hr", static_cast<int>(points(8))}, {"name", name}};
    if (wholeBody) {
        f.insert(QStringLiteral("vdv"), Triple(vdv[0], vdv[1], vdv[2]));
        f.insert(QStringLiteral("vdvVectorSum"), Round(std::pow(axes.vdvFourths, 0.25), 3));
        f.insert(QStringLiteral("vdvDominantAxis"), Round(axes.vdvDominant, 3));
        f.insert(QStringLiteral("vdvDominantAxisDirection"), axes.vdvDirection);
    }
    return f;
}

// An interval record of the three axes' rms values and peaks (and VDVs for whole-body logs).
QJsonObject Record(const double aeq[3], const double peak[3], const double vdv[3], bool wholeBody)
{
    const CombinedAxes axes = CombineAxes(aeq, vdv, wholeBody);
    QJsonObject r{{"aeq", Triple(aeq[0], aeq[1], aeq[2])}, {"peak", Triple(peak[0], peak[1], peak[2])},
                  {"vdv", Triple(vdv[0], vdv[1], vdv[2])}, {"vectorSum", Round(std::sqrt(axes.vectorSquares), 3)},
                  {"dominantAxis", Round(axes.dominant, 3)}, {"dominantAxisDirection", axes.direction},
                  {"crest", Triple(Round(peak[0] / aeq[0], 2), Round(peak[1] / aeq[1], 2), Round(peak[2] / aeq[2], 2))}};
    if (wholeBody) {
        r.insert(QStringLiteral("vdvVectorSum"), Round(std::pow(axes.vdvFourths, 0.25), 3));
        r.insert(QStringLiteral("vdvDominantAxis"), Round(axes.vdvDominant, 3));
        r.insert(QStringLiteral("vdvDominantAxisDirection"), axes.vdvDirection);
    }
    return r;
}

// The family-B demo set: a grinder measured for fifteen minutes in one-minute records; a forklift over a
// morning (results only, in imperial units); a hydraulic breaker on a meter of the partner model; and a site
// dumper over three hours of a shift in two-minute records.
QJsonObject DemoTrevan()
{
    const QJsonObject common{{"model", 5}, {"headerVersion", 3}, {"serial", 80042}, {"language", 0},
                             {"sensitivity", 10}, {"axis", Triple(0, 1, 2)}, {"scaling", Triple(1.0, 1.0, 1.0)},
                             {"dominantAxis", 1}, {"exposurePoints", 1}, {"crestFactor", 1},
                             {"factoryCal", "20-01-02 03:04:05"}, {"userCal", "21-02-03 04:05:06"}, {"bandPass", 2}};
    const auto with = [&](std::initializer_list<std::pair<QString, QJsonValue>> fields) {
        QJsonObject o = common;
        for (const auto& [key, value] : fields)
            o.insert(key, value);
        return o;
    };

    // Grinding a weld seam: the disc bites harder or lighter; twice the grinder is set down for a moment.
    const double grinder[15][3] = {{3.42, 2.95, 4.31}, {3.81, 3.12, 4.66}, {3.55, 2.88, 4.12}, {1.10, 0.92, 1.35},
                                   {3.96, 3.30, 4.87}, {4.12, 3.41, 5.02}, {3.68, 3.05, 4.49}, {3.74, 3.18, 4.58},
                                   {3.29, 2.71, 4.05}, {0.85, 0.70, 1.02}, {3.88, 3.26, 4.71}, {4.05, 3.37, 4.94},
                                   {3.61, 2.99, 4.40}, {3.47, 2.90, 4.25}, {3.70, 3.08, 4.53}};
    QJsonArray grinderRecords;
    for (int r = 0; r < 15; ++r) {
        const double* aeq = grinder[r];
        const double peak[3] = {Round(aeq[0] * 3.6, 2), Round(aeq[1] * 3.8, 2), Round(aeq[2] * 3.5, 2)};
        const double none[3] = {0, 0, 0};
        QJsonObject record = Record(aeq, peak, none, false);
        if (r == 0) {
            record.insert(QStringLiteral("overload"), Triple(0, 1, 0));
            record.insert(QStringLiteral("underrange"), Triple(0, 0, 1));
        }
        grinderRecords.append(record);
    }
    QJsonObject grinderFooter =
        FooterOf(grinderRecords, QStringLiteral("21-03-05 09:15:00"), 900, 5400, false, 2.5, QStringLiteral("GRINDER"));
    grinderFooter.insert(QStringLiteral("overload"), Triple(0, 1, 0));
    grinderFooter.insert(QStringLiteral("overloadPercentage"), 7);  // one minute of fifteen

    // Results only: the forklift's four hours, x and y weighted by 1.4 for the dominant axis and the sums.
    const QJsonObject forkliftFooter{
        {"end", "21-03-05 10:30:00"}, {"elapsed", 14400}, {"exposure", 21600}, {"aeq", Triple(0.24, 0.28, 0.52)},
        {"peak", Triple(1.45, 1.62, 3.38)}, {"crest", Triple(6.04, 5.79, 6.5)}, {"vdv", Triple(3.81, 4.45, 8.26)},
        {"vectorSum", 0.733}, {"dominantAxis", 0.52}, {"dominantAxisDirection", 3}, {"points", 81},
        {"points15m", 3}, {"points30m", 7}, {"points1hr", 14}, {"points8hr", 108}, {"vdvVectorSum", 9.14},
        {"vdvDominantAxis", 8.26}, {"vdvDominantAxisDirection", 3}, {"name", "FORKLIFT"}};

    // Results only: twenty minutes on the breaker, an hour of it a day.
    const QJsonObject breakerFooter{
        {"end", "21-03-06 08:05:00"}, {"elapsed", 1200}, {"exposure", 3600}, {"aeq", Triple(8.2, 6.1, 9.4)},
        {"peak", Triple(71.3, 55.0, 88.4)}, {"crest", Triple(8.7, 9.02, 9.4)}, {"vectorSum", 13.886},
        {"dominantAxis", 9.4}, {"dominantAxisDirection", 3}, {"points", 386}, {"points15m", 96},
        {"points30m", 193}, {"points1hr", 386}, {"points8hr", 3085}, {"name", "BREAKER"}};

    // The dumper on the haul road: travel loaded and empty, waiting with the engine running, a break with the
    // engine off, and now and then a pothole (a high crest factor and a VDV out of proportion).
    Sequence s(590);
    QJsonArray dumperRecords;
    for (int r = 0; r < 90; ++r) {
        const bool onBreak = r >= 42 && r < 50;
        const bool waiting = !onBreak && r % 9 == 4;
        const bool jolt = !onBreak && !waiting && r % 11 == 2;
        const double level = onBreak ? s.Between(0.01, 0.03, 3) : waiting ? s.Between(0.12, 0.25, 3)
                                                                         : s.Between(0.75, 1.25, 3);
        const double seat[3] = {0.40, 0.46, 0.90};
        double aeq[3], peak[3], vdv[3];
        for (int a = 0; a < 3; ++a) {
            aeq[a] = std::max(Round(seat[a] * level * s.Between(0.9, 1.1, 3), 3), 0.001);
            peak[a] = Round(aeq[a] * (jolt ? s.Between(9.0, 14.0, 2) : s.Between(3.5, 6.0, 2)), 3);
            const double roughness = jolt ? s.Between(2.0, 2.4, 3) : 1.55;
            vdv[a] = Round(roughness * aeq[a] * std::pow(120.0, 0.25), 3);
        }
        dumperRecords.append(Record(aeq, peak, vdv, true));
    }
    const QJsonObject dumperFooter =
        FooterOf(dumperRecords, QStringLiteral("21-03-07 09:00:00"), 10800, 18000, true, 0.5, QStringLiteral("DUMPER"));

    const QJsonArray logs{
        with({{"range", 1}, {"units", 0}, {"timeInterval", 1}, {"interval", 60}, {"mode", 1}, {"vectorSum", 1},
              {"vdv", 0}, {"action", 2.5}, {"limit", 5.0}, {"vdvAction", 9.1}, {"vdvLimit", 21.0},
              {"start", "21-03-05 09:00:00"}, {"intervals", grinderRecords}, {"footer", grinderFooter}}),
        with({{"range", 0}, {"units", 1}, {"timeInterval", 0}, {"mode", 0}, {"vectorSum", 0}, {"vdv", 1},
              {"action", 0.5}, {"limit", 1.15}, {"vdvAction", 9.1}, {"vdvLimit", 21.0},
              {"scaling", Triple(1.4, 1.4, 1.0)}, {"start", "21-03-05 06:30:00"}, {"footer", forkliftFooter}}),
        QJsonObject{{"model", "0x1000001"}, {"headerVersion", 4}, {"serial", 90001}, {"range", 1}, {"units", 0},
                    {"timeInterval", 0}, {"mode", 0}, {"vectorSum", 1}, {"action", 2.5}, {"limit", 5.0},
                    {"start", "21-03-06 07:45:00"}, {"footer", breakerFooter}},
        with({{"range", 1}, {"units", 0}, {"timeInterval", 1}, {"interval", 120}, {"mode", 0}, {"vectorSum", 0},
              {"vdv", 1}, {"action", 0.5}, {"limit", 1.15}, {"vdvAction", 9.1}, {"vdvLimit", 21.0},
              {"scaling", Triple(1.4, 1.4, 1.0)}, {"start", "21-03-07 06:00:00"}, {"intervals", dumperRecords},
              {"footer", dumperFooter}}),
    };
    return QJsonObject{{"family", "B"},
                       {"usbInfo", QJsonObject{{"firmware", 310}, {"product", 1}, {"model", 590}, {"serial", 80042}}},
                       {"logs", logs}};
}

}  // namespace

QByteArray DemoDescription(char family)
{
    if (family == 'A')
        return QByteArrayLiteral(R"({
 "family": "A",
 "usbInfo": {"firmware": 215, "model": 7, "serial": 40123},
 "logs": [
  {"model": 7, "serial": 40123, "firmware": 215, "range": 1, "integration": 0, "filter": 3, "units": 0,
   "start": "21-03-05 09:15:30", "end": "21-03-05 10:17:35", "calDue": "22-04-01", "period": 3725,
   "avg": [2.5, 1.25, 0.75], "max": [3.5, 2.25, 1.5], "peak": [12.0, 9.5, 7.25], "crest": 4.8,
   "overload": [0, 1, 0], "name": "DRILL"},
  {"model": 1, "serial": 40123, "firmware": 215, "range": 0, "integration": 0, "filter": 3, "units": 1,
   "start": "21-03-05 11:00:00", "end": "21-03-05 11:30:00", "calDue": "22-04-01", "period": 1800,
   "avg": [3.2, 2.6, 4.1], "max": [4.4, 3.5, 5.6], "peak": [14.5, 11.8, 19.2], "crest": 4.7, "name": "GR"},
  {"model": 0, "serial": 40124, "firmware": 120, "range": 1, "integration": 1, "filter": 0, "kind": 2,
   "units": 0, "start": "21-03-06 08:00:00", "end": "21-03-06 08:05:00", "period": 300,
   "avg": [0.004, 0, 0], "max": [0.006, 0, 0], "peak": [0.02, 0, 0], "crest": 5.0, "name": "MOTOR1"},
  {"model": 2, "serial": 40125, "firmware": 120, "range": 0, "integration": 2, "filter": 1, "kind": 3,
   "units": 0, "start": "21-03-06 09:00:00", "end": "21-03-06 09:01:00", "period": 60,
   "avg": [0.00002, 0, 0], "max": [0.00003, 0, 0], "peak": [0.0001, 0, 0], "crest": 4.0, "name": "PUMP"},
  {"model": 0, "serial": 40124, "firmware": 120, "range": 0, "integration": 0, "filter": 2, "kind": 1,
   "units": 0, "start": "21-03-06 10:00:00", "end": "21-03-06 10:02:00", "period": 120,
   "avg": [3.2, 0, 0], "max": [4.1, 0, 0], "peak": [15.5, 0, 0], "crest": 4.8, "name": ""}
 ]})");
    return QJsonDocument(DemoTrevan()).toJson(QJsonDocument::Indented);
}

SimMeter DemoMeter(char family)
{
    SimMeter meter;
    QString error;
    LoadMeter(QJsonDocument::fromJson(DemoDescription(family)).object(), meter, error);
    return meter;
}
