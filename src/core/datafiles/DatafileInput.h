#pragma once
#include "core/datafiles/DatafileError.h"
#include "core/datafiles/DatafileNumbers.h"

#include <QIODevice>
#include <QString>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

// Reads a datafile's fields from a device in chunks, so a large file is never held whole in memory.
// Line ends are CR LF, or CR or LF alone as older tools wrote them.
// Every read past the end of the data throws DatafileError::PastEnd().
class DatafileInput {
public:
    explicit DatafileInput(QIODevice& device);
    // Reads the bytes, which must outlive it, as a whole device's data.
    explicit DatafileInput(std::string_view bytes);
    DatafileInput(const DatafileInput&) = delete;
    DatafileInput& operator=(const DatafileInput&) = delete;

    // Passes over a UTF-8 byte-order mark at the start of the data, which editors put before a saved text;
    // offsets stay those of the whole data.
    void SkipByteOrderMark();
    // True when no byte is left.
    bool AtEnd();
    // True when only blanks and line ends are left.
    bool OnlyBlanksLeft();
    // Bytes not yet read (known from the device's size; 0 for a sequential device at its end).
    std::int64_t Remaining();
    // The offset from the start of the data of the next byte to be read.
    std::int64_t Offset() const { return consumedBefore_ + static_cast<std::int64_t>(pos_); }

    // No line or item may be longer than this; a longer one throws DatafileError::LineTooLong() before the
    // input grows to hold it. Raised for the lines whose length grows with a count read before them.
    static constexpr std::size_t DefaultLineLimit = 4 << 20;
    std::size_t LineLimit() const { return lineLimit_; }
    void SetLineLimit(std::size_t limit) { lineLimit_ = limit; }

    // The rest of the current line, without its line end (valid until the next read).
    std::string_view ReadLineBytes();
    // The next comma-separated item: blanks skipped, a quoted item runs to its closing quote, an unquoted
    // item loses its trailing blanks; the comma or line end that ends it is consumed.
    std::string_view ReadItemBytes();

    // Consumes the next item, as ReadItemBytes does; at once when it is `usual` with CR LF after it.
    void SkipItem(std::string_view usual);

    QString ReadLine();
    QString ReadItem();
    // ParseFileNumberBytes of the next item.
    double ReadNumber();
    // RoundToInteger<T> of ReadNumber().
    template <typename T>
    T ReadInteger();
    // A count of records that follow: must be a non-negative whole number.
    std::int64_t ReadCount();

    // Copies the next `count` lines as they stand, line ends included, to the end of `out`, and appends to
    // `ends` each line's end (the offset in `out` where its line end begins, or the end of the data).
    // Throws DatafileError::PastEnd() when fewer lines are left.
    void AppendLines(std::size_t count, std::string& out, std::vector<std::size_t>& ends);

    // The next bytes as they stand, without consuming them: `want` of them, fewer only at the end of the data
    // (valid until the next read).
    std::string_view Peek(std::size_t want);
    // When `count` whole lines are left, copies them as they stand to the end of `out`, consumes them and
    // returns true; otherwise consumes nothing and returns false. A line end at the very end of the data
    // counts only when nothing follows it but the device's end.
    bool TakeLines(std::size_t count, std::string& out);
    // Makes the bytes the next ones to be read, before everything not read yet; for bytes taken out of this
    // input that are to be read after all.
    void PutBack(std::string_view bytes);

private:
    // Makes at least `need` bytes available from pos_ (fewer only at the end of the device).
    bool Fill(std::size_t need) { return end_ - pos_ >= need || Refill(need); }
    bool Refill(std::size_t need);
    // Finds the first byte from pos_ + from that is one of the stops, filling as needed; returns its offset
    // from pos_, or the number of available bytes when the data ends first.
    std::size_t Find(std::size_t from, bool comma, bool quote);
    void SkipLineEndAt(std::size_t offset);
    // Throws DatafileError::LineTooLong() placed where the line (or item) begins.
    [[noreturn]] void LineTooLong() const;
    // The general forms, for whatever the fast paths below leave.
    std::string_view ReadLineBytesSlow();
    std::string_view ReadItemBytesSlow();
    double ReadNumberSlow();
    template <typename T>
    T ReadIntegerSlow();
    // Consumes the item or line that ends at p (a comma, CR or LF with at least one byte after it).
    void ConsumeThrough(const char* p)
    {
        pos_ = static_cast<std::size_t>(p - data_) + (p[0] == '\r' && p[1] == '\n' ? 2 : 1);
    }

    QIODevice* device_ = nullptr;  // none when reading bytes in memory
    std::vector<char> buffer_;     // the bytes read from the device
    const char* data_ = nullptr;   // the bytes being read: the buffer's, or those in memory
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool deviceDone_ = false;
    std::int64_t consumedBefore_ = 0;  // bytes dropped from the buffer's front
    std::int64_t size_ = -1;
    std::size_t lineLimit_ = DefaultLineLimit;
};

// The common cases are read here, straight from the buffer; everything else goes to the general forms.

namespace DatafileInputDetail {
// A mask with the high bit set in each byte of the word that is zero; the lowest set bit is exact.
inline std::uint64_t ZeroBytes(std::uint64_t word)
{
    return (word - 0x0101010101010101ull) & ~word & 0x8080808080808080ull;
}
inline bool IsStop(char c, bool comma) { return c == '\r' || c == '\n' || (comma && c == ','); }
}  // namespace DatafileInputDetail

inline std::string_view DatafileInput::ReadLineBytes()
{
    // Fast path: the line and the byte after its end are already in the buffer.
    const char* const base = data_ + pos_;
    const char* const end = data_ + end_;
    const char* p = base;
    if constexpr (std::endian::native == std::endian::little) {
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            const std::uint64_t stops = DatafileInputDetail::ZeroBytes(word ^ 0x0D0D0D0D0D0D0D0Dull) |
                                        DatafileInputDetail::ZeroBytes(word ^ 0x0A0A0A0A0A0A0A0Aull);
            if (stops != 0) {
                p += std::countr_zero(stops) / 8;
                if (end - p >= 2 && static_cast<std::size_t>(p - base) <= lineLimit_) {
                    ConsumeThrough(p);
                    return {base, static_cast<std::size_t>(p - base)};
                }
                return ReadLineBytesSlow();
            }
            p += 8;
        }
    }
    return ReadLineBytesSlow();
}

inline std::string_view DatafileInput::ReadItemBytes()
{
    // Fast path: an unquoted item whose end and the byte after it are already in the buffer.
    const char* base = data_ + pos_;
    const char* const end = data_ + end_;
    while (base < end && (*base == ' ' || *base == '\t'))
        ++base;
    if (base < end && *base != '"') {
        const char* p = base;
        while (p < end && !DatafileInputDetail::IsStop(*p, true))
            ++p;
        if (end - p >= 2 && static_cast<std::size_t>(p - base) <= lineLimit_) {
            const char* e = p;
            while (e > base && (e[-1] == ' ' || e[-1] == '\t'))
                --e;
            ConsumeThrough(p);
            return {base, static_cast<std::size_t>(e - base)};
        }
    }
    return ReadItemBytesSlow();
}

inline void DatafileInput::SkipItem(std::string_view usual)
{
    const std::size_t n = usual.size();
    if (end_ - pos_ >= n + 2 && std::memcmp(data_ + pos_, usual.data(), n) == 0 && data_[pos_ + n] == '\r' &&
        data_[pos_ + n + 1] == '\n') {
        pos_ += n + 2;
        return;
    }
    ReadItemBytes();
}

inline double DatafileInput::ReadNumber()
{
    // Fast path: a plain number that ends the item.
    const char* const base = data_ + pos_;
    const char* const end = data_ + end_;
    double value = 0.0;
    const char* p = ParseSimpleNumber(base, end, value);
    if (p != base && end - p >= 2 && DatafileInputDetail::IsStop(*p, true)) {
        ConsumeThrough(p);
        return value;
    }
    return ReadNumberSlow();
}

template <typename T>
inline T DatafileInput::ReadInteger()
{
    // Fast path: [-]digits (at most 15, so the number reading is exact) that end the item, blanks around them
    // as printed numbers have. The value is a whole number already, so rounding leaves only holding it within
    // T's range.
    const char* const base = data_ + pos_;
    const char* const end = data_ + end_;
    const char* p = base;
    while (p < end && *p == ' ')
        ++p;
    const bool negative = p < end && *p == '-';
    if (negative)
        ++p;
    const char* const digits = p;
    std::int64_t value = 0;
    while (p < end && static_cast<unsigned char>(*p - '0') < 10 && p - digits < 16) {
        value = value * 10 + (*p - '0');
        ++p;
    }
    const char* stop = p;
    while (stop < end && *stop == ' ')
        ++stop;
    if (p != digits && p - digits <= 15 && end - stop >= 2 && DatafileInputDetail::IsStop(*stop, true)) {
        ConsumeThrough(stop);
        if (negative)
            value = -value;
        if (value <= std::numeric_limits<T>::min())
            return std::numeric_limits<T>::min();
        if (value >= std::numeric_limits<T>::max())
            return std::numeric_limits<T>::max();
        return static_cast<T>(value);
    }
    return ReadIntegerSlow<T>();
}
