#pragma once
#include "core/datafiles/DatafileError.h"
#include "core/datafiles/DatafileNumbers.h"

#include <QSaveFile>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

// Writes a datafile's fields, one per line with CR LF, into a temporary file beside the target that
// replaces the target only when everything was written. Failures throw DatafileError; until Commit
// succeeds the old file is untouched.
class DatafileOutput {
public:
    explicit DatafileOutput(const QString& path);
    ~DatafileOutput();
    DatafileOutput(const DatafileOutput&) = delete;
    DatafileOutput& operator=(const DatafileOutput&) = delete;

    // A text field on a line of its own. Line breaks inside the text become blanks, so a text can never
    // split into two fields. Characters the file's character set cannot hold are written as their nearest
    // letters (NearestDatafileText), and the text is kept in ChangedTexts.
    void Text(const QString& text);
    // The texts written with nearest letters in place of characters the file cannot hold, each once, in the
    // order written (at most MaxChangedTexts of them; ChangedTextCount counts them all).
    const QStringList& ChangedTexts() const { return changedTexts_; }
    std::size_t ChangedTextCount() const { return changedTextCount_; }
    static constexpr qsizetype MaxChangedTexts = 50;
    // Raw bytes on a line of their own (already in file form).
    void Raw(std::string_view bytes)
    {
        char* p = Room(bytes.size() + 2);
        if (!bytes.empty())
            std::memcpy(p, bytes.data(), bytes.size());
        EndLineAt(p + bytes.size());
    }
    void Integer(std::int64_t value);
    // A "printed number": leading blank (or "-") and one trailing blank.
    void Printed(std::int64_t value);
    void Real(double value);
    void Real(float value);
    void Boolean(bool value);

    // Parts of a line made of several values: FormatFileNumber(value, decimals), that followed by a
    // separator, or one byte.
    template <typename Value>  // double or float
    void Number(Value value, int decimals)
    {
        if (char* end = PutFileNumber(Room(FileNumberRoom), value, decimals))
            pos_ = end;
        else
            GeneralNumber(value, decimals);
    }
    template <typename Value>
    void Number(Value value, int decimals, char separator)
    {
        if (char* end = PutFileNumber(Room(FileNumberRoom + 1), value, decimals)) {
            *end = separator;
            pos_ = end + 1;
        } else {
            GeneralNumber(value, decimals);
            Put(separator);
        }
    }
    void Put(char c)
    {
        *Room(1) = c;
        ++pos_;
    }
    // The rest of the line being built; EndLine writes it after the parts above and ends the line.
    std::string& Line() { return line_; }
    void EndLine();

    // Writes what is left and puts the file in place of the target.
    void Commit();

private:
    // Room for n more bytes at pos_, after what Line() holds.
    char* Room(std::size_t n)
    {
        if (!line_.empty() || static_cast<std::size_t>(limit_ - pos_) < n) [[unlikely]]
            MakeRoom(n);
        return pos_;
    }
    void MakeRoom(std::size_t n);
    void GeneralNumber(double value, int decimals);
    void GeneralNumber(float value, int decimals);
    // Ends a line whose bytes end at p.
    void EndLineAt(char* p)
    {
        p[0] = '\r';
        p[1] = '\n';
        pos_ = p + 2;
        if (pos_ >= flushAt_) [[unlikely]]
            Flush(false);
    }
    // Writes the buffer; all of it when last, else whole blocks, the rest moving to the front.
    void Flush(bool last);
    void Allocate(std::size_t capacity);
    [[noreturn]] void Fail();
    [[noreturn]] void Fail(int error);
    [[noreturn]] void Fail(const DatafileError& error);

    struct AlignedDelete {
        void operator()(char* p) const;
    };
    using Buffer = std::unique_ptr<char[], AlignedDelete>;
    // Writes the pieces of a large file on a thread of its own while the next piece is made.
    class Writer;

    QSaveFile file_;
    Buffer buffer_;
    std::size_t capacity_ = 0;
    char* pos_ = nullptr;
    char* limit_ = nullptr;
    char* flushAt_ = nullptr;
    std::string line_;
    std::unique_ptr<Writer> writer_;
    QStringList changedTexts_;
    QSet<QString> changedSeen_;
    std::size_t changedTextCount_ = 0;
};
