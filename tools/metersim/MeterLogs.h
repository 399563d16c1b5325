#pragma once
#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <vector>

// The logs a simulated meter serves, encoded as the meter stores them.
struct SimLog {
    QByteArray Header;  // what LOG_HEADER returns: 56 bytes (family A) or 156 bytes (family B)
    QByteArray Body;    // the log's bytes from offset 52 (A) or 152 (B) on
};

struct SimMeter {
    char Family = 'A';
    std::int32_t Firmware = 0;
    std::int32_t Product = 0;  // family B only
    std::int32_t Model = 0;
    std::int32_t Serial = 0;
    std::vector<SimLog> Logs;
};

// A meter from a JSON description:
// {"family": "A"|"B", "usbInfo": {"firmware", "product", "model", "serial"}, "logs": [ ... ]}.
// A family-A log: model, serial, firmware, range, integration, filter, kind, units, start and end
// ("yy-mm-dd hh:mm:ss"), calDue ("yy-mm-dd"), period, avg/max/peak ([x, y, z]), crest, overload ([x, y, z]),
// name. A family-B file: header fields (model, headerVersion, serial, range, units, language, timeInterval,
// interval, mode, sensitivity, axis, scaling, vectorSum, dominantAxis, exposurePoints, vdv, crestFactor,
// action, limit, vdvAction, vdvLimit, start, factoryCal, userCal, bandPass; axis defaults to [0, 1, 2], the
// channels X, Y, Z), "intervals" (a list of interval
// records) and "footer". Either may give "bodyLength" to cut or pad the body, and "fileLength" to state a
// different length than the body's.
// Returns false with a reason in error when the description cannot be used.
bool LoadMeter(const QJsonObject& description, SimMeter& meter, QString& error);
// The built-in demo set of family 'A' or 'B'.
SimMeter DemoMeter(char family);
// The JSON text of the built-in demo set.
QByteArray DemoDescription(char family);
