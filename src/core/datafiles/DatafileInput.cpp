#include "core/datafiles/DatafileInput.h"

#include "core/datafiles/Cp1252.h"
#include "core/datafiles/DatafileNumbers.h"
#include "core/model/FileNumber.h"

#include <algorithm>
#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
constexpr std::size_t ChunkSize = 1 << 20;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// The offset of the first CR or LF in the bytes, or n when there is none.
std::size_t LineEndIn(const char* base, std::size_t n)
{
    std::size_t i = 0;
    // Skip eight bytes at a time while none of them is below 0x0E (CR is 0x0D, LF 0x0A).
    while (i + 8 <= n) {
        std::uint64_t word;
        std::memcpy(&word, base + i, 8);
        if ((word - 0x0E0E0E0E0E0E0E0Eull) & ~word & 0x8080808080808080ull)
            break;
        i += 8;
    }
    while (i < n && !IsLineEnd(base[i]))
        ++i;
    return i;
}
}  // namespace

DatafileInput::DatafileInput(QIODevice& device) : device_(&device)
{
    if (!device.isSequential())
        size_ = device.size() - device.pos();
    // Small files get a small buffer; large ones are read a chunk at a time.
    buffer_.resize(size_ >= 0 ? static_cast<std::size_t>(std::clamp<std::int64_t>(size_ + 1, 4096, ChunkSize)) : ChunkSize);
    data_ = buffer_.data();
}

DatafileInput::DatafileInput(std::string_view bytes)
    : data_(bytes.data()), end_(bytes.size()), deviceDone_(true), size_(static_cast<std::int64_t>(bytes.size()))
{
}

void DatafileInput::SkipByteOrderMark()
{
    if (Offset() == 0 && Fill(3) && std::memcmp(data_ + pos_, "\xEF\xBB\xBF", 3) == 0)
        pos_ += 3;
}

void DatafileInput::LineTooLong() const
{
    DatafileError error = DatafileError::LineTooLong();
    error.Offset = Offset();
    throw error;
}

bool DatafileInput::Refill(std::size_t need)
{
    while (!deviceDone_ && end_ - pos_ < need) {
        if (pos_ > 0) {
            std::memmove(buffer_.data(), data_ + pos_, end_ - pos_);
            consumedBefore_ += static_cast<std::int64_t>(pos_);
            end_ -= pos_;
            pos_ = 0;
        }
        if (buffer_.size() < need)
            buffer_.resize(std::max(need, buffer_.size() * 2));
        data_ = buffer_.data();
        const qint64 got = device_->read(buffer_.data() + end_, static_cast<qint64>(buffer_.size() - end_));
        if (got < 0)
            throw DatafileError::DeviceError();
        if (got == 0)
            deviceDone_ = true;
        end_ += static_cast<std::size_t>(got);
    }
    return end_ - pos_ >= need;
}

bool DatafileInput::AtEnd()
{
    return !Fill(1);
}

bool DatafileInput::OnlyBlanksLeft()
{
    std::size_t k = 0;
    while (Fill(k + 1)) {
        const char c = data_[pos_ + k];
        if (!IsBlank(c) && !IsLineEnd(c))
            return false;
        // Blanks without end: the next read reports the overlong line.
        if (++k > lineLimit_)
            return false;
    }
    return true;
}

std::int64_t DatafileInput::Remaining()
{
    if (size_ >= 0)
        return std::max<std::int64_t>(0, size_ - consumedBefore_ - static_cast<std::int64_t>(pos_));
    return static_cast<std::int64_t>(end_ - pos_);
}

std::size_t DatafileInput::Find(std::size_t from, bool comma, bool quote)
{
    const bool lineOnly = !comma && !quote;
    std::size_t i = from;
    for (;;) {
        const char* base = data_ + pos_;
        const std::size_t avail = end_ - pos_;
        while (i < avail) {
            if (lineOnly) {
                // Skip eight bytes at a time while none of them is below 0x0E (CR is 0x0D, LF 0x0A).
                while (i + 8 <= avail) {
                    std::uint64_t word;
                    std::memcpy(&word, base + i, 8);
                    if ((word - 0x0E0E0E0E0E0E0E0Eull) & ~word & 0x8080808080808080ull)
                        break;
                    i += 8;
                }
                if (i >= avail)
                    break;
            }
            const char c = base[i];
            if (IsLineEnd(c) || (comma && c == ',') || (quote && c == '"'))
                return i;
            ++i;
        }
        // The stop is not in sight: a line that long is no field of a datafile, and is not read whole.
        if (avail > lineLimit_)
            LineTooLong();
        if (!Fill(avail + 1))
            return end_ - pos_;
    }
}

void DatafileInput::SkipLineEndAt(std::size_t offset)
{
    // offset is where a line end, a comma or the end of the data stands; consume it.
    if (!Fill(offset + 1)) {
        pos_ = end_;
        return;
    }
    const char c = data_[pos_ + offset];
    std::size_t length = 1;
    if (c == '\r' && Fill(offset + 2) && data_[pos_ + offset + 1] == '\n')
        length = 2;
    pos_ += offset + length;
}

std::string_view DatafileInput::ReadLineBytesSlow()
{
    {
        // The line and the byte after its end are already in the buffer.
        const char* base = data_ + pos_;
        const std::size_t avail = end_ - pos_;
        const std::size_t off = LineEndIn(base, avail);
        if (off > lineLimit_)
            LineTooLong();
        if (off + 1 < avail) {
            pos_ += off + (base[off] == '\r' && base[off + 1] == '\n' ? 2 : 1);
            return {base, off};
        }
    }
    if (AtEnd())
        throw DatafileError::PastEnd();
    const std::size_t off = Find(0, false, false);
    if (off > lineLimit_)
        LineTooLong();
    // Look at the line end before taking the view: filling may move the buffer.
    Fill(off + 2);
    const char* start = data_ + pos_;
    SkipLineEndAt(off);
    // SkipLineEndAt filled no further than above, so start is still valid.
    return {start, off};
}

std::string_view DatafileInput::ReadItemBytesSlow()
{
    {
        // An unquoted item whose end and the byte after it are already in the buffer.
        const char* base = data_ + pos_;
        const std::size_t avail = end_ - pos_;
        std::size_t k = 0;
        while (k < avail && IsBlank(base[k]))
            ++k;
        if (k < avail && base[k] != '"') {
            std::size_t stop = k;
            while (stop < avail && base[stop] != ',' && !IsLineEnd(base[stop]))
                ++stop;
            if (stop > lineLimit_)
                LineTooLong();
            if (stop + 1 < avail) {
                std::size_t e = stop;
                while (e > k && IsBlank(base[e - 1]))
                    --e;
                pos_ += stop + (base[stop] == '\r' && base[stop + 1] == '\n' ? 2 : 1);
                return {base + k, e - k};
            }
        }
    }
    if (AtEnd())
        throw DatafileError::PastEnd();
    std::size_t k = 0;
    while (Fill(k + 1) && IsBlank(data_[pos_ + k]))
        if (++k > lineLimit_)
            LineTooLong();
    if (Fill(k + 1) && data_[pos_ + k] == '"') {
        const std::size_t close = Find(k + 1, false, true);
        std::size_t next = close;
        if (Fill(close + 1) && data_[pos_ + close] == '"')
            next = Find(close + 1, true, false);
        if (next > lineLimit_)
            LineTooLong();
        Fill(next + 2);
        const char* start = data_ + pos_ + k + 1;
        const std::size_t length = close - (k + 1);
        SkipLineEndAt(next);
        return {start, length};
    }
    const std::size_t stop = Find(k, true, false);
    if (stop > lineLimit_)
        LineTooLong();
    Fill(stop + 2);
    std::size_t e = stop;
    while (e > k && IsBlank(data_[pos_ + e - 1]))
        --e;
    const char* start = data_ + pos_ + k;
    SkipLineEndAt(stop);
    return {start, e - k};
}

QString DatafileInput::ReadLine()
{
    return DecodeCp1252(ReadLineBytes());
}

QString DatafileInput::ReadItem()
{
    return DecodeCp1252(ReadItemBytes());
}

double DatafileInput::ReadNumberSlow()
{
    return ParseFileNumberBytes(ReadItemBytes());
}

template <typename T>
T DatafileInput::ReadIntegerSlow()
{
    return RoundToInteger<T>(ParseFileNumberBytes(ReadItemBytes()));
}

std::int64_t DatafileInput::ReadCount()
{
    const std::string_view item = ReadItemBytes();
    if (!item.empty() && item.size() <= 15) {
        // Plain digits: the count itself.
        std::int64_t count = 0;
        std::size_t i = 0;
        for (; i < item.size() && static_cast<unsigned char>(item[i] - '0') < 10; ++i)
            count = count * 10 + (item[i] - '0');
        if (i == item.size())
            return count;
    }
    if (!IsNumberText(item))
        throw DatafileError::TypeMismatch();
    const auto count = RoundToInteger<std::int64_t>(ParseFileNumberBytes(item));
    if (count < 0)
        throw DatafileError::TypeMismatch();
    return count;
}

template std::int16_t DatafileInput::ReadIntegerSlow<std::int16_t>();
template std::int32_t DatafileInput::ReadIntegerSlow<std::int32_t>();
template std::int64_t DatafileInput::ReadIntegerSlow<std::int64_t>();

namespace {
// The offset of the first CR or LF from `from`, or n when there is none; sixteen bytes at a time.
std::size_t NextLineEnd(const char* base, std::size_t from, std::size_t n)
{
    std::size_t i = from;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    while (i + 16 <= n) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i));
        const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
        if (mask != 0)
            return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
        i += 16;
    }
#endif
    return i + LineEndIn(base + i, n - i);
}
}  // namespace

void DatafileInput::AppendLines(std::size_t count, std::string& out, std::vector<std::size_t>& ends)
{
    std::size_t done = 0;
    while (done < count) {
        if (AtEnd())
            throw DatafileError::PastEnd();
        // Whole lines found in the buffer are copied at once; at least the byte after the last line end is
        // there, so a CR LF is never split.
        const char* base = data_ + pos_;
        const std::size_t avail = end_ - pos_;
        const std::size_t startOut = out.size();
        std::size_t i = 0;
        std::size_t taken = 0;
        while (done < count) {
            const std::size_t e = NextLineEnd(base, i, avail);
            if (e - i > lineLimit_)
                LineTooLong();
            if (e + 1 >= avail)
                break;
            ends.push_back(startOut + e);
            i = e + (base[e] == '\r' && base[e + 1] == '\n' ? 2 : 1);
            taken = i;
            ++done;
        }
        if (taken > 0) {
            out.append(base, taken);
            pos_ += taken;
            continue;
        }
        // One line that reaches the end of the buffer: the general reading moves it into view.
        const std::string_view line = ReadLineBytes();
        const std::size_t at = out.size();
        out.append(line);
        ends.push_back(at + line.size());
        out.append("\r\n");
        ++done;
    }
}

std::string_view DatafileInput::Peek(std::size_t want)
{
    Fill(want);
    return {data_ + pos_, std::min(want, end_ - pos_)};
}

namespace {
// The set bits of the word (the processor's own count is not assumed).
std::size_t BitCount64(std::uint64_t x)
{
    x -= (x >> 1) & 0x5555555555555555ull;
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<std::size_t>((x * 0x0101010101010101ull) >> 56);
}
}  // namespace

bool DatafileInput::TakeLines(std::size_t count, std::string& out)
{
    // A line ends at an LF, or at a CR that no LF follows; `scan` runs ahead of `taken`, the end of the last
    // whole line found.
    std::size_t lines = 0;
    std::size_t taken = 0;
    std::size_t scan = 0;
    while (lines < count) {
        const std::size_t avail = end_ - pos_;
        const char* const base = data_ + pos_;
#if defined(__SSE2__)
        // Sixty-four bytes at a time, while the byte after them is there too.
        const __m128i cr = _mm_set1_epi8('\r');
        const __m128i lf = _mm_set1_epi8('\n');
        while (scan + 65 <= avail) {
            std::uint64_t lfs = 0;
            std::uint64_t crs = 0;
            for (int k = 0; k < 4; ++k) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + scan + 16 * k));
                lfs |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)))) << (16 * k);
                crs |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr)))) << (16 * k);
            }
            // A CR ends its line unless an LF follows it.
            const std::uint64_t lfNext = (lfs >> 1) | (static_cast<std::uint64_t>(base[scan + 64] == '\n') << 63);
            std::uint64_t ends = lfs | (crs & ~lfNext);
            const std::size_t found = BitCount64(ends);
            if (lines + found >= count) {
                for (std::size_t k = count - lines; k > 1; --k)
                    ends &= ends - 1;
                taken = scan + static_cast<std::size_t>(std::countr_zero(ends)) + 1;
                lines = count;
                break;
            }
            lines += found;
            scan += 64;
        }
        if (lines == count)
            break;
#endif
        while (lines < count && scan < avail) {
            const char c = base[scan];
            if (c == '\r' && scan + 1 == avail)
                break;  // whether an LF follows is not known yet
            ++scan;
            if (c == '\n' || (c == '\r' && base[scan] != '\n')) {
                ++lines;
                taken = scan;
            }
        }
        if (lines == count)
            break;
        // Lines longer than any field are left to the reading in order, which reports them.
        if (scan - taken > 4 * lineLimit_ + (64u << 20))
            return false;
        if (!Fill(avail + 1)) {
            // The end of the data: a CR as its last byte ends a line.
            if (scan < avail) {
                ++lines;
                taken = ++scan;
            }
            if (lines < count)
                return false;
        }
    }
    out.append(data_ + pos_, taken);
    pos_ += taken;
    return true;
}

void DatafileInput::PutBack(std::string_view bytes)
{
    if (bytes.empty())
        return;
    std::vector<char> joined;
    joined.reserve(std::max(buffer_.size(), bytes.size() + (end_ - pos_)));
    joined.insert(joined.end(), bytes.begin(), bytes.end());
    joined.insert(joined.end(), data_ + pos_, data_ + end_);
    consumedBefore_ += static_cast<std::int64_t>(pos_) - static_cast<std::int64_t>(bytes.size());
    end_ = joined.size();
    pos_ = 0;
    joined.resize(std::max(joined.capacity(), end_));
    buffer_ = std::move(joined);
    data_ = buffer_.data();
}
