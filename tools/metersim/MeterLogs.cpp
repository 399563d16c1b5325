#include "MeterLogs.h"

#include "instrument/ByteCodecs.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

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
    for (int i = 0; i < 3; ++i) {
        PutLong(h, 44 + 4 * i, static_cast<std::int32_t>(Axis(o, "axis", i)));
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
   "avg": [1.5, 1.0, 0.5], "max": [2.0, 1.5, 1.0], "peak": [6.0, 5.0, 4.0], "crest": 3.1, "name": "GR"},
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
    return QByteArrayLiteral(R"({
 "family": "B",
 "usbInfo": {"firmware": 310, "product": 1, "model": 590, "serial": 80042},
 "logs": [
  {"model": 5, "headerVersion": 3, "serial": 80042, "range": 1, "units": 0, "language": 0, "timeInterval": 1,
   "interval": 60, "mode": 1, "sensitivity": 10, "axis": [1, 1, 1], "scaling": [1.0, 1.0, 1.0], "vectorSum": 1,
   "dominantAxis": 1, "exposurePoints": 1, "vdv": 0, "crestFactor": 1, "action": 2.5, "limit": 5.0,
   "vdvAction": 9.1, "vdvLimit": 21.0, "start": "21-03-05 09:00:00", "factoryCal": "20-01-02 03:04:05",
   "userCal": "21-02-03 04:05:06", "bandPass": 2,
   "intervals": [
    {"aeq": [1.0, 1.1, 1.2], "peak": [5, 6, 7], "vdv": [0, 0, 0], "vectorSum": 1.9, "dominantAxis": 1.2,
     "dominantAxisDirection": 2, "crest": [3.0, 3.1, 3.2], "overload": [0, 1, 0], "underrange": [0, 0, 1]},
    {"aeq": [2.0, 2.1, 2.2], "peak": [8, 9, 10], "vectorSum": 3.6, "dominantAxis": 2.2,
     "dominantAxisDirection": 2, "crest": [4.0, 4.1, 4.2]},
    {"aeq": [1.5, 1.6, 1.7], "peak": [6, 7, 8], "vectorSum": 2.8, "dominantAxis": 1.7,
     "dominantAxisDirection": 2, "crest": [3.5, 3.6, 3.7]}
   ],
   "footer": {"end": "21-03-05 09:03:00", "elapsed": 180, "exposure": 180, "aeq": [1.5, 1.6, 1.7],
    "peak": [8, 9, 10], "vdv": [0, 0, 0], "vectorSum": 2.8, "dominantAxis": 1.7, "dominantAxisDirection": 2,
    "points": 12, "points15m": 1, "points30m": 2, "points1hr": 4, "points8hr": 33, "crest": [4.0, 4.1, 4.2],
    "overload": [0, 1, 0], "underrange": [0, 0, 0], "transducerRemoved": 0, "overloadPercentage": 3,
    "name": "GRINDER"}},
  {"model": 5, "headerVersion": 3, "serial": 80042, "range": 0, "units": 1, "timeInterval": 0, "mode": 0,
   "start": "21-03-05 13:30:00", "action": 0.5, "limit": 1.15, "vdvAction": 9.1, "vdvLimit": 21.0,
   "footer": {"end": "21-03-05 14:30:00", "elapsed": 3600, "exposure": 3600, "aeq": [0.3, 0.35, 0.6],
    "peak": [2, 2.5, 3], "vdv": [4.0, 4.5, 6.5], "vectorSum": 0.8, "dominantAxis": 0.6,
    "dominantAxisDirection": 3, "vdvVectorSum": 8.0, "vdvDominantAxis": 6.5, "vdvDominantAxisDirection": 3,
    "crest": [6, 7, 8], "name": "FORKLIFT"}},
  {"model": "0x1000001", "headerVersion": 4, "serial": 90001, "range": 1, "units": 0, "timeInterval": 0,
   "mode": 0, "start": "21-03-06 07:45:00",
   "footer": {"end": "21-03-06 08:45:00", "elapsed": 3600, "exposure": 3600, "aeq": [3.0, 2.0, 1.0],
    "peak": [12, 10, 8], "vectorSum": 3.7, "dominantAxis": 3.0, "dominantAxisDirection": 1,
    "crest": [4, 5, 8], "name": "BREAKER"}},
  {"model": 5, "headerVersion": 3, "serial": 80042, "range": 1, "units": 0, "timeInterval": 1, "interval": 30,
   "mode": 0, "start": "21-03-07 06:00:00",
   "intervals": [
    {"aeq": [0.2, 0.3, 0.4], "peak": [1, 1, 2], "vdv": [1.0, 1.2, 2.0], "vdvVectorSum": 2.6,
     "vdvDominantAxis": 2.0, "vdvDominantAxisDirection": 3},
    {"aeq": [0.25, 0.35, 0.45], "peak": [1, 2, 2], "vdv": [1.5, 1.7, 2.5]}
   ],
   "footer": {"end": "21-03-07 06:01:00", "elapsed": 60, "exposure": 60, "aeq": [0.22, 0.33, 0.44],
    "vdv": [1.8, 2.0, 3.0], "name": "TRUCK 7"}}
 ]})");
}

SimMeter DemoMeter(char family)
{
    SimMeter meter;
    QString error;
    LoadMeter(QJsonDocument::fromJson(DemoDescription(family)).object(), meter, error);
    return meter;
}
