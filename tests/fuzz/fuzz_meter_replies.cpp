// Feeds arbitrary bytes to the decoders of meter replies: the family-A log header and body, and the family-B
// file header, body split and interval records, through to the measurements they build and the checks of what a
// measurement can hold.
#include "core/instrument/kelpa/KelpaLog.h"
#include "core/instrument/download/LogPlausibility.h"
#include "core/instrument/trevan/TrevanLog.h"

#include <QByteArray>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    static const QString keys[] = {"Date", "Employee", "Tool", "Location", "Record"};
    const QString& groupBy = keys[data[0] % 5];
    if (data[0] & 0x80) {
        const KelpaHeader header = ParseKelpaHeader(bytes.left(56));
        const KelpaBody body = ParseKelpaBody(bytes.mid(56));
        const LogListEntry entry = MakeKelpaEntry(header, body, groupBy);
        (void)MakeKelpaMeasurement(header, body, entry);
        (void)KelpaMeasurementType(entry.ModeText);
        (void)KelpaLogProblem(header, body);
    } else {
        const TrevanHeader header = ParseTrevanHeader(bytes.left(156));
        const QByteArray body = bytes.mid(152);
        const TrevanBody split = SplitTrevanBody(body, static_cast<std::int32_t>(body.size()), header.TimeInterval);
        if (split.Result == TrevanBody::Outcome::Ok) {
            const LogListEntry entry = MakeTrevanEntry(header, split.Footer, groupBy);
            (void)MakeTrevanMeasurement(header, split, entry, 1);
            (void)TrevanLogProblem(header, split);
        }
    }
    return 0;
}
