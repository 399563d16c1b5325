#include "core/datafiles/IntervalLines.h"

#include "core/datafiles/DatafileNumbers.h"
#include "core/model/clsMeasurementData.h"

#include <algorithm>
#include <limits>

namespace {

using Field = float clsTimeHistory::*;
constexpr Field LineFields[9] = {
    &clsTimeHistory::AEqAverageX, &clsTimeHistory::AEqAverageY, &clsTimeHistory::AEqAverageZ,
    &clsTimeHistory::AmaxX,       &clsTimeHistory::AmaxY,       &clsTimeHistory::AmaxZ,
    &clsTimeHistory::PmaxX,       &clsTimeHistory::PmaxY,       &clsTimeHistory::PmaxZ,
};

// The least a record takes in the nine lines: one digit and one separator in each.
constexpr std::int64_t LeastBytesPerRecord = 18;
// The most a value takes in an interval line: a float's largest value with four decimals, a sign and a separator.
constexpr std::size_t MostBytesPerValue = 48;

}  // namespace

std::vector<std::string_view> SplitIntervalLine(std::string& line)
{
    char separator = ',';
    if (line.find('/') != std::string::npos) {
        // Older writers in a locale with a decimal comma: "0,1234/0,5678".
        std::replace(line.begin(), line.end(), ',', '.');
        separator = '/';
    }
    std::vector<std::string_view> parts;
    const std::string_view view(line);
    std::size_t start = 0;
    for (std::size_t i = 0; i <= view.size(); ++i)
        if (i == view.size() || view[i] == separator) {
            parts.push_back(view.substr(start, i - start));
            start = i + 1;
        }
    // A line that begins with a separator or a label has no value in its first position.
    if (!parts.empty() && !IsNumberText(parts.front()))
        parts.erase(parts.begin());
    return parts;
}

void ReadIntervalLines(DatafileInput& in, clsMeasurementData& m)
{
    const std::int64_t countAt = in.Offset();
    const std::int64_t count = in.ReadCount();
    if (count == 0) {
        for (int k = 0; k < 9; ++k)
            in.SkipItem("TBA");
        return;
    }
    if (count > in.Remaining() / LeastBytesPerRecord || count > std::numeric_limits<int>::max())
        throw DatafileError::PastEnd();
    m.TimeHistory.Reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i)
        m.TimeHistory.Add(std::make_shared<clsTimeHistory>());
    // The lines grow with the count: room for each value in its longest written form.
    const std::size_t limit = in.LineLimit();
    in.SetLineLimit(std::max<std::size_t>(limit, static_cast<std::size_t>(count) * MostBytesPerValue + 1024));
    std::string line;
    for (const Field field : LineFields) {
        line.assign(in.ReadLineBytes());
        auto parts = SplitIntervalLine(line);
        // A separator after the last value adds an empty part, which is no record.
        if (parts.size() == static_cast<std::size_t>(count) + 1 && parts.back().empty())
            parts.pop_back();
        if (parts.size() != static_cast<std::size_t>(count)) {
            in.SetLineLimit(limit);
            throw DatafileError::CountMismatch(countAt, QT_TRANSLATE_NOOP("DatafileError", "interval records"), count,
                                               QString::number(parts.size()));
        }
        for (std::size_t r = 0; r < parts.size(); ++r)
            (*m.TimeHistory.Item(static_cast<int>(r + 1))).*field = static_cast<float>(ParseFileNumberBytes(parts[r]));
    }
    in.SetLineLimit(limit);
}

void WriteIntervalLines(DatafileOutput& out, const clsMeasurementData& m)
{
    const int count = m.TimeHistory.Count();
    out.Integer(count);
    if (count == 0) {
        for (int k = 0; k < 9; ++k)
            out.Raw("TBA");
        return;
    }
    for (const Field field : LineFields) {
        for (int r = 1; r < count; ++r)
            out.Number((*m.TimeHistory.Item(r)).*field, 4, '/');
        out.Number((*m.TimeHistory.Item(count)).*field, 4);
        out.EndLine();
    }
}
