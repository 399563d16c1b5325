#pragma once
#include "datafiles/DatafileError.h"

#include <QIODevice>
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Reads a datafile's fields from a device in chunks, so a large file is never held whole in memory.
// Line ends are CR LF, or CR or LF alone as older tools wrote them.
// Every read past the end of the data throws DatafileError::PastEnd().
class DatafileInput {
public:
    explicit DatafileInput(QIODevice& device);

    // True when no byte is left.
    bool AtEnd();
    // True when only blanks and line ends are left.
    bool OnlyBlanksLeft();
    // Bytes not yet read (known from the device's size; 0 for a sequential device at its end).
    std::int64_t Remaining();

    // The rest of the current line, without its line end (valid until the next read).
    std::string_view ReadLineBytes();
    // The next comma-separated item: blanks skipped, a quoted item runs to its closing quote, an unquoted
    // item loses its trailing blanks; the comma or line end that ends it is consumed.
    std::string_view ReadItemBytes();

    QString ReadLine();
    QString ReadItem();
    double ReadNumber();
    template <typename T>
    T ReadInteger();
    // A count of records that follow: must be a non-negative whole number.
    std::int64_t ReadCount();

    // Copies the next `count` lines as they stand, line ends included, to the end of `out`, and appends to
    // `ends` each line's end (the offset in `out` where its line end begins, or the end of the data).
    // Throws DatafileError::PastEnd() when fewer lines are left.
    void AppendLines(std::size_t count, std::string& out, std::vector<std::size_t>& ends);

private:
    // Makes at least `need` bytes available from pos_ (fewer only at the end of the device).
    bool Fill(std::size_t need) { return end_ - pos_ >= need || Refill(need); }
    bool Refill(std::size_t need);
    // Finds the first byte from pos_ + from that is one of the stops, filling as needed; returns its offset
    // from pos_, or the number of available bytes when the data ends first.
    std::size_t Find(std::size_t from, bool comma, bool quote);
    void SkipLineEndAt(std::size_t offset);

    QIODevice& device_;
    std::vector<char> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool deviceDone_ = false;
    std::int64_t consumedBefore_ = 0;  // bytes dropped from the buffer's front
    std::int64_t size_ = -1;
};
