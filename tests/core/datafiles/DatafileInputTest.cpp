#include "core/datafiles/DatafileInput.h"
#include "core/model/FileNumber.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

// A pipe-like device that hands out at most `step` bytes per read, so lines and CR LF pairs fall across
// the reader's refills at every position.
class TricklingDevice : public QIODevice {
public:
    TricklingDevice(QByteArray bytes, qint64 step) : bytes_(std::move(bytes)), step_(step) { open(ReadOnly); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 n = std::min({maxSize, step_, static_cast<qint64>(bytes_.size()) - at_});
        std::memcpy(data, bytes_.constData() + at_, static_cast<std::size_t>(n));
        at_ += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray bytes_;
    qint64 step_;
    qint64 at_ = 0;
};

const QByteArray Sample = "first\r\nsecond\nthird\rfourth\r\n\r\n\nseventh, with a comma\r\r\nninth\rtenth";

std::vector<std::string> LinesOneByOne(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    DatafileInput in(buffer);
    std::vector<std::string> lines;
    while (!in.AtEnd())
        lines.emplace_back(in.ReadLineBytes());
    return lines;
}

// The lines AppendLines copied from `start` on, cut at the ends it gave.
std::vector<std::string> LinesAt(const std::string& bytes, const std::vector<std::size_t>& ends, std::size_t start)
{
    std::vector<std::string> lines;
    for (const std::size_t end : ends) {
        lines.push_back(bytes.substr(start, end - start));
        start = end + (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

}  // namespace

// Copying many lines at once finds the same lines as reading them one by one, wherever the device's
// chunks end, and leaves the reader just after them.
TEST(DatafileInput, AppendLinesFindsTheLinesReadLineFinds)
{
    const std::vector<std::string> expected = LinesOneByOne(Sample + "\r\nafter");
    ASSERT_EQ(expected.size(), 11u);
    for (const qint64 step : {1, 2, 3, 5, 7, 4096}) {
        SCOPED_TRACE(step);
        TricklingDevice device(Sample + "\r\nafter", step);
        DatafileInput in(device);
        EXPECT_EQ(in.ReadLineBytes(), "first");
        std::string bytes = "kept";
        std::vector<std::size_t> ends;
        in.AppendLines(9, bytes, ends);
        EXPECT_EQ(bytes.substr(0, 4), "kept");
        EXPECT_EQ(LinesAt(bytes, ends, 4), std::vector<std::string>(expected.begin() + 1, expected.end() - 1));
        EXPECT_EQ(in.ReadLineBytes(), "after");
        EXPECT_TRUE(in.AtEnd());
    }
}

TEST(DatafileInput, AppendLinesPastTheEndFails)
{
    const std::vector<std::string> expected = LinesOneByOne(Sample);
    ASSERT_EQ(expected.size(), 10u);
    for (const qint64 step : {1, 4096}) {
        TricklingDevice device(Sample, step);
        DatafileInput in(device);
        std::string bytes;
        std::vector<std::size_t> ends;
        EXPECT_THROW(in.AppendLines(11, bytes, ends), DatafileError);
        // The last line needs no line end of its own.
        TricklingDevice again(Sample, step);
        DatafileInput whole(again);
        bytes.clear();
        ends.clear();
        whole.AppendLines(10, bytes, ends);
        EXPECT_EQ(LinesAt(bytes, ends, 0), expected);
    }
}

// Taking whole lines counts line ends as reading line by line does (CR LF, LF, CR alone, a CR at the very
// end), wherever the device's chunks end; lines put back are read again, before the rest.
TEST(DatafileInput, TakeLinesAndPutBackKeepTheReadingInStep)
{
    const QByteArray text = Sample + "\r\nafter\r";
    const std::vector<std::string> expected = LinesOneByOne(text);
    ASSERT_EQ(expected.size(), 11u);
    for (const qint64 step : {1, 2, 3, 5, 17, 4096}) {
        SCOPED_TRACE(step);
        TricklingDevice device(text, step);
        DatafileInput in(device);
        EXPECT_EQ(in.ReadLineBytes(), "first");
        std::string taken;
        ASSERT_TRUE(in.TakeLines(4, taken));
        ASSERT_TRUE(in.TakeLines(5, taken));
        // Only the last line is left, and it is one line, not two.
        EXPECT_FALSE(in.TakeLines(2, taken));
        EXPECT_EQ(LinesOneByOne(QByteArray::fromStdString(taken)),
                  std::vector<std::string>(expected.begin() + 1, expected.end() - 1));
        // Put back, the lines come again, then the last one; the bytes left are counted with them.
        in.PutBack(taken);
        if (step == 4096) {  // a sequential device's size is known only once it is read whole
            EXPECT_EQ(in.Remaining(), static_cast<std::int64_t>(text.size() - 7));
        }
        std::vector<std::string> rest;
        while (!in.AtEnd())
            rest.emplace_back(in.ReadLineBytes());
        EXPECT_EQ(rest, std::vector<std::string>(expected.begin() + 1, expected.end()));
    }
    // A last line without a line end is no whole line.
    DatafileInput unended(std::string_view("a\r\nb"));
    std::string taken;
    EXPECT_FALSE(unended.TakeLines(2, taken));
    EXPECT_TRUE(taken.empty());
    EXPECT_TRUE(unended.TakeLines(1, taken));
    EXPECT_EQ(taken, "a\r\n");
}

// Items and numbers read straight from the buffer equal the general reading, which a device handing out one
// byte at a time forces: the item, its number rounded and held within the field's range, and what is left of
// the line. Each item is read where the data ends just after it, a little later, and far from its end.
TEST(DatafileInput, ItemsAndNumbersReadFastAreTheGeneralReading)
{
    const std::vector<std::string> items = {
        "0",       " 0 ",     "7",     "  12  ",   "-3",     " -45 ",  "007",    "32767",  "32768",  "-32768",
        "-40000",  "99999999999", "123456789012345", "1234567890123456", "1 2", "- 3", "\t5\t", "", " ",
        "1.5",     "2.5",     "-2.5",  "1e3",      "&H10",   "12abc",  "\"8\"",  "-",      "+4",     "4.",
        "1234567", "12345678", "123456789", "-9999999", "00000001", "0000000012", "3.1415926", "0.12345678",
        "26.865",  "-8.765",   ".5",    "-.5",      "1234567.1234567", "1234567.12345678", "12345678.1",
        "7.0000000", "9.99999995", "0.5 ", " 12.25", "1.2.3",  "1..2",   "5.x",    "5x",     "12 ,",
        "TBA",     "TBA ",    " TBA",  "TB",  "TBAx",  "abcdefg", "abcdefgh", "abcdefghi", "Impact wrench ", "\"quoted, with a comma\"",
        "\"quoted\" then more", "a\"b", "  \"x\"  ", "\xe9t\xe9",
    };
    const std::vector<std::string> ends = {"\r\n", "\n", "\r", ",", ",9\r\n"};
    // What is left of the line after the item.
    auto restOf = [](DatafileInput& in) { return in.AtEnd() ? std::string("(end)") : std::string(in.ReadLineBytes()); };
    for (const std::string& item : items)
        for (const std::string& end : ends)
            for (const std::size_t padding : {std::size_t{0}, std::size_t{1}, std::size_t{4096}}) {
                const std::string text = item + end + std::string(padding, 'x');
                TricklingDevice device(QByteArray::fromStdString(text), 1);
                DatafileInput general(device);
                const std::string bytes(general.ReadItemBytes());
                const double number = ParseFileNumberBytes(bytes);
                const std::string rest = restOf(general);
                const std::string context = '[' + item + "] then [" + end + "] and " + std::to_string(padding);

                DatafileInput asItem(text);
                EXPECT_EQ(std::string(asItem.ReadItemBytes()), bytes) << context;
                EXPECT_EQ(restOf(asItem), rest) << context;
                DatafileInput skipped(text);
                skipped.SkipItem("TBA");
                EXPECT_EQ(restOf(skipped), rest) << context;
                DatafileInput asShort(text);
                EXPECT_EQ(asShort.ReadInteger<std::int16_t>(), RoundToInteger<std::int16_t>(number)) << context;
                EXPECT_EQ(restOf(asShort), rest) << context;
                DatafileInput asInt(text);
                EXPECT_EQ(asInt.ReadInteger<std::int32_t>(), RoundToInteger<std::int32_t>(number)) << context;
                EXPECT_EQ(restOf(asInt), rest) << context;
                DatafileInput asReal(text);
                EXPECT_EQ(asReal.ReadNumber(), number) << context;
                EXPECT_EQ(restOf(asReal), rest) << context;
            }
}
