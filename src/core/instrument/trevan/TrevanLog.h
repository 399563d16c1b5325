#pragma once
#include "core/instrument/download/LogListEntry.h"
#include "core/model/clsA8MeasurementData.h"
#include "core/model/clsA8TimeHistory.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

// The second meter family's file layout: a 156-byte header, then from file offset 152 on optional 144-byte
// interval records and a 220-byte footer. These work on plain byte buffers.

constexpr int kTrevanIntervalSize = 144;
constexpr int kTrevanFooterSize = 220;

struct TrevanHeader {
    std::int32_t Length = 0;
    std::int32_t HeaderVersion = 0;
    std::int32_t Model = 0;
    std::int32_t Serial = 0;
    std::int32_t Range = 0;  // mapped: 0 or 3
    std::int32_t Units = 0;  // mapped: 0->0, 1->2
    std::int32_t Language = 0;
    std::int32_t TimeInterval = 0;  // above 0: the body holds interval records
    std::int32_t Interval = 0;
    std::int32_t Mode = 0;  // 0 whole-body, 1 hand-arm; forced by the two one-mode models
    std::int32_t Sensitivity = 0;
    std::array<std::int32_t, 3> Axis{};
    std::array<double, 3> Scaling{};
    std::int32_t VectorSum = 0, DominantAxis = 0, ExposurePoints = 0, VDV = 0, CrestFactor = 0;
    double Action = 0, Limit = 0, VDVAction = 0, VDVLimit = 0;
    std::array<int, 6> Start{}, FactoryCal{}, UserCal{};  // second, minute, hour, day, month, year
    std::int32_t BandPass = 0;
};

// The split body of one file.
struct TrevanBody {
    enum class Outcome {
        Ok,
        WrongFooterLength,  // no interval setting, but more than a footer and not one record and a footer
        TooShort,           // interval setting on, but no room for one interval record and the footer
    };
    Outcome Result = Outcome::Ok;
    std::vector<clsA8TimeHistory> Records;  // every complete record read, in file order
    int IntervalCount = 1;                  // the number of records, or 1 when there are none
    QByteArray Footer;                      // 220 bytes (zero-padded)
};

constexpr std::int32_t kZephraWbvModel = 0x1000000;
constexpr std::int32_t kZephraHavModel = 0x1000001;

TrevanHeader ParseTrevanHeader(const QByteArray& header);
// bodyLength is the file length less 152 (the body bytes that belong to the file).
TrevanBody SplitTrevanBody(const QByteArray& body, std::int32_t bodyLength, std::int32_t timeIntervalSetting);
clsA8TimeHistory ParseTrevanInterval(const QByteArray& record);
// True for the two models that make "Zephra²".
bool IsZephraModel(std::int32_t model);
QString TrevanModelText(std::int32_t model);
QString TrevanModelCode(std::int32_t model);
// "WBV" for 0, "HARM" for 1, else empty.
QString TrevanModeText(std::int32_t mode);
// The 14 name characters of a footer (a zero byte gives an empty character), joined and trimmed.
QString TrevanFileName(const QByteArray& footer);
LogListEntry MakeTrevanEntry(const TrevanHeader& header, const QByteArray& footer, const QString& groupBy);
// The measurement of file number j (Number left 0); intervals become interval objects only when there are two
// or more.
std::shared_ptr<clsA8MeasurementData> MakeTrevanMeasurement(const TrevanHeader& header, const TrevanBody& body,
                                                            const LogListEntry& entry, int fileNumber);
