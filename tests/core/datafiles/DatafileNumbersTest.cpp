#include "core/datafiles/Cp1252.h"
#include "core/datafiles/DatafileNumbers.h"
#include "testdata/SyntheticData.h"
#include "core/datafiles/TextReuse.h"
#include "core/model/clsA8MeasurementData.h"
#include "core/model/FileNumber.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace {

// The direct writer and the appending writer give the general form's text (which rounds on the value's exact
// digits); the direct writer may decline only where the value times its power of ten nears 2^63. `magnitude`
// is the value as the writers round it (a single-precision value's shortest form, widened).
template <typename T>
void ExpectWritersGiveTheGeneralText(T v, double magnitude, int decimals)
{
    char buffer[FileNumberRoom];
    const char* end = PutFileNumber(buffer, v, decimals);
    const int shown = decimals < 1 ? 14 : decimals;
    if (std::isfinite(v) && std::fabs(magnitude) * std::pow(10.0, shown) < 9.2e18) {
        ASSERT_NE(end, nullptr) << std::hexfloat << v << " " << decimals;
    }
    const std::string expected = FormatFileNumber(v, decimals).toStdString();
    if (end) {
        ASSERT_EQ(std::string(static_cast<const char*>(buffer), end), expected) << std::hexfloat << v << " " << decimals;
    }
    std::string appended;
    AppendFileNumber(appended, v, decimals);
    ASSERT_EQ(appended, expected) << std::hexfloat << v << " " << decimals;
}

}  // namespace

// The fast number forms give exactly what the general ones give.
TEST(DatafileNumbers, FastFormsAgreeWithTheGeneralOnes)
{
    std::mt19937_64 random(12345);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::vector<double> values = {0.0, -0.0, 0.5, 12, 123.25, 0.03125, -0.03125, 0.00005, -0.00004, 1e-300,
                                  2.5e15, 1e20, -7.77777777777777, 0.1, 1.0 / 3, 1e300};
    for (int i = 0; i < 20000; ++i)
        values.push_back(unit(random) * std::pow(10.0, static_cast<int>(random() % 16) - 6));
    for (int i = 0; i < 2000; ++i)  // exact halves at the fourth decimal
        values.push_back((2 * static_cast<double>(random() % 100000) + 1) / 32.0 / 10000.0 * 625);
    for (double v : values) {
        for (int decimals : {-1, 4}) {
            std::string fast;
            AppendFileNumber(fast, v, decimals);
            ASSERT_EQ(fast, FormatFileNumber(v, decimals).toStdString()) << v << " " << decimals;
            const float f = static_cast<float>(v);
            fast.clear();
            AppendFileNumber(fast, f, decimals);
            ASSERT_EQ(fast, FormatFileNumber(f, decimals).toStdString()) << f << " " << decimals;
        }
        const std::string text = FormatFileNumber(v, 4).toStdString();
        ASSERT_EQ(ParseFileNumberBytes(text), ParseFileNumber(QByteArray::fromStdString(text))) << text;
    }
    for (const char* text : {"", "-", ".", "TBA", " 42 ", "&H0C", "1E3", "1.5,2", "-0.0000", "1234567890123456789",
                             "00000000000000001.5", "1 000"})
        EXPECT_EQ(ParseFileNumberBytes(text), ParseFileNumber(QByteArray(text))) << text;
}

// The direct number writer gives the exact text for every value it takes, and takes every finite value
// within its range; the rest are left to the general form. The values crowd where a shortcut could slip:
// exact halves of the last decimal and their neighbours a few units in the last place away, the ends of the
// ranges, zeros of both signs, subnormals, and values that are no numbers.
TEST(DatafileNumbers, DirectWriterGivesTheExactTextNearHalvesAndAtTheEdges)
{
    std::mt19937_64 random(2024);
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> values = {0.0,     -0.0,     DBL_TRUE_MIN, -DBL_TRUE_MIN, DBL_MIN,   -DBL_MIN,
                                  DBL_MAX, -DBL_MAX, inf,          -inf,          std::nan(""), 1e300,
                                  0.00005, 0.00015,  -0.00005,     0.5,           9.99995,   0.99999999999999995};
    std::vector<double> centres;
    for (int decimals : {1, 2, 4, 8, 14}) {
        const double unit = std::pow(10.0, -decimals);
        // Exact halves: an odd number over 2^(decimals + 1), and smaller by powers of two.
        for (int i = 0; i < 150; ++i)
            centres.push_back(std::ldexp(static_cast<double>(2 * (random() % (1ull << 40)) + 1),
                                         -(decimals + 1) - static_cast<int>(random() % 30)));
        // The doubles nearest to halves, in every size up to the end of the ranges.
        for (int i = 0; i < 150; ++i) {
            const double whole = std::floor(std::pow(10.0, static_cast<double>(random() % 19)) *
                                            std::uniform_real_distribution<double>(0.0, 1.0)(random));
            centres.push_back((whole + 0.5) * unit);
        }
        // Around 2^32 and 2^63 units of the last decimal.
        for (double units : {4294967296.0, 4294967295.5, 9223372036854775808.0, 9223372036854775807.5})
            centres.push_back(units * unit);
    }
    for (double centre : centres) {
        double v = centre;
        for (int step = 0; step < 3; ++step)
            v = std::nextafter(v, 0.0);
        for (int step = 0; step < 7; ++step, v = std::nextafter(v, inf)) {
            values.push_back(v);
            values.push_back(-v);
        }
    }
    // Texts of a few decimals read back, as datafiles hold them, and any bits at all.
    for (int i = 0; i < 3000; ++i) {
        values.push_back(static_cast<double>(random() % 10000000) / std::pow(10.0, static_cast<double>(random() % 8)));
        values.push_back(std::bit_cast<double>(random()));
    }
    for (double v : values) {
        for (int decimals : {-1, 1, 2, 4, 8, 9, 16}) {
            ExpectWritersGiveTheGeneralText(v, v, decimals);
            if (::testing::Test::HasFatalFailure())
                return;
        }
    }
}

// Single-precision values are written from the double nearest to their shortest text; the direct writer
// gives that double's exact text, here too near halves and at the edges.
TEST(DatafileNumbers, DirectWriterOfSinglePrecisionGivesTheTextOfItsShortestForm)
{
    std::mt19937_64 random(77);
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> centres = {0.0f, FLT_TRUE_MIN, FLT_MIN, FLT_MAX, inf, std::nanf(""), 0.00005f, 0.03125f, 0.5f};
    for (int decimals : {1, 2, 4, 8}) {
        for (int i = 0; i < 150; ++i) {
            centres.push_back(std::ldexp(static_cast<float>(2 * (random() % (1u << 20)) + 1),
                                         -(decimals + 1) - static_cast<int>(random() % 20)));
            const double whole = std::floor(std::pow(10.0, static_cast<double>(random() % 10)) *
                                            std::uniform_real_distribution<double>(0.0, 1.0)(random));
            centres.push_back(static_cast<float>((whole + 0.5) / std::pow(10.0, decimals)));
        }
    }
    std::vector<float> values;
    for (float centre : centres) {
        float v = centre;
        for (int step = 0; step < 3; ++step)
            v = std::nextafter(v, 0.0f);
        for (int step = 0; step < 7; ++step, v = std::nextafter(v, inf)) {
            values.push_back(v);
            values.push_back(-v);
        }
    }
    for (int i = 0; i < 3000; ++i)
        values.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(random())));
    for (float v : values) {
        char shortest[64];
        double widened = 0.0;
        std::from_chars(shortest, std::to_chars(shortest, shortest + sizeof shortest, v).ptr, widened);
        for (int decimals : {-1, 1, 2, 4, 8}) {
            ExpectWritersGiveTheGeneralText(v, widened, decimals);
            if (::testing::Test::HasFatalFailure())
                return;
        }
    }
}

TEST(DatafileNumbers, CountTexts)
{
    for (const char* yes : {"0", "12", " 3 ", "1.5", "&H1F", "1E3", "-2"})
        EXPECT_TRUE(IsNumberText(yes)) << yes;
    for (const char* no : {"", " ", "TBA", "1x", "&H", "1E", "--1", "\x01"})
        EXPECT_FALSE(IsNumberText(no)) << no;
}

TEST(Cp1252, EveryByteSurvivesAReadAndAWrite)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const QString text = DecodeCp1252(all);
    EXPECT_EQ(text[0x80], QChar(0x20AC));
    EXPECT_EQ(text[0x96], QChar(0x2013));
    EXPECT_EQ(text[0xE9], QChar(0xE9));
    EXPECT_EQ(EncodeCp1252(text).toStdString(), all);
    EXPECT_EQ(EncodeCp1252(QString::fromUtf8("\u4e2d\U0001F600")), "??");
}

// Texts are written a byte per character: ASCII and Latin-1 outside 0x80 to 0x9F as themselves, the code
// page's other characters as their byte, anything else (a surrogate pair counting as one) as "?".
TEST(Cp1252, TextsOfEveryKindAndLengthAreWrittenByteForByte)
{
    struct Case {
        QString text;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"", ""},
        {"0", "0"},
        {"Yes", "Yes"},
        {QString::fromUtf8("Caf\u00e9 \u00ff\u00a0"), "Caf\xe9 \xff\xa0"},
        {QString::fromUtf8("\u20ac5 \u2013\u0178"), "\x80" "5 \x96\x9f"},
        {QString(QChar(0x81)) + QChar(0x85), "\x81?"},
        {QString::fromUtf8("a\U0001F600b"), "a?b"},
        {QString(QChar(0xD800)) + "x" + QChar(0xDC00), "?x?"},
        {QString(70, 'x') + QString::fromUtf8("\u00e9\u20ac\u4e2d"), std::string(70, 'x') + "\xe9\x80?"},
        {QString(70, QChar(0xE9)) + QString::fromUtf8("\U0001F600"), std::string(70, '\xe9') + "?"},
    };
    for (const Case& c : cases) {
        std::string appended = "p";
        AppendCp1252(appended, c.text);
        EXPECT_EQ(appended, "p" + c.bytes) << c.text.toStdString();
        std::string put(static_cast<std::size_t>(c.text.size()) + 2, '\0');
        put.resize(static_cast<std::size_t>(PutCp1252(put.data(), c.text + "\r\n") - put.data()));
        EXPECT_EQ(put, c.bytes + "\r\n") << c.text.toStdString();
        put.assign(static_cast<std::size_t>(c.text.size()) + 2, '\0');
        put.resize(static_cast<std::size_t>(PutCp1252Blanking(put.data(), "\r" + c.text + "\n") - put.data()));
        EXPECT_EQ(put, " " + c.bytes + " ") << c.text.toStdString();
    }
}

// The values of generated logs, as the log datafile writes them (four decimals) and reads them back: the fast
// forms give the bytes and values of the general ones.
TEST(DatafileNumbers, GeneratedLogValuesWriteAndReadAsTheGeneralForms)
{
    const auto folder = SyntheticData::WholeBodyLogs(7, 3, 2000);
    std::vector<double> values;
    for (const auto& group : folder->Groups)
        for (const auto& m : group->Measurements)
            for (const auto& h : static_cast<const clsA8MeasurementData&>(*m).TimeHistory) {
                values.insert(values.end(), h->AEq.begin(), h->AEq.end());
                values.insert(values.end(), h->Peak.begin(), h->Peak.end());
                values.insert(values.end(), h->VDV.begin(), h->VDV.end());
                values.insert(values.end(), h->CrestFactor.begin(), h->CrestFactor.end());
                values.push_back(h->VectorSum);
                values.push_back(h->VDVVectorSum);
            }
    ASSERT_GT(values.size(), 10000u);
    std::string fast;
    std::string general;
    for (double v : values) {
        AppendFileNumber(fast, v, 4);
        fast.push_back('/');
        general += FormatFileNumber(v, 4).toStdString();
        general.push_back('/');
    }
    ASSERT_EQ(fast, general);
    const char* p = general.data();
    const char* const end = p + general.size();
    for (double v : values) {
        double read = -1.0;
        const char* next = ParseSimpleNumber(p, end, read);
        ASSERT_NE(next, p);
        ASSERT_EQ(*next, '/');
        EXPECT_EQ(read, ParseFileNumber(QByteArray(p, next - p))) << std::string(p, next);
        EXPECT_EQ(FormatFileNumber(read, 4), FormatFileNumber(v, 4));
        p = next + 1;
    }
}

// Plain numbers with runs of digits of every length read as the general reading reads them; what is not a
// plain number is left to it.
TEST(DatafileNumbers, PlainNumbersOfEveryLengthReadAsTheGeneralReading)
{
    std::mt19937_64 random(99);
    std::vector<std::string> texts = {"0.", ".5", "1.2345", "-0.00001", "12.3456789", "1234.56789012345",
                                      "1.2345678901234567", "0.1234x", "1.23a4", "1.234:", "1.2/3", "99999.9999/"};
    for (int i = 0; i < 20000; ++i) {
        std::string text = random() % 4 == 0 ? "-" : "";
        const int whole = static_cast<int>(random() % 6);
        const int fraction = static_cast<int>(random() % 14);
        for (int k = 0; k < whole; ++k)
            text.push_back(static_cast<char>('0' + random() % 10));
        if (fraction > 0 || random() % 2 == 0)
            text.push_back('.');
        for (int k = 0; k < fraction; ++k)
            text.push_back(static_cast<char>('0' + random() % 10));
        if (random() % 8 == 0)  // a byte next to the digits that is not one: ':' and '/' border them
            text.insert(random() % (text.size() + 1), 1, "/:a0-"[random() % 5]);
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        double value = -1.0;
        const char* end = text.data() + text.size();
        const char* stop = ParseSimpleNumber(text.data(), end, value);
        if (stop != text.data() && stop == end) {  // read whole as a plain number
            EXPECT_EQ(value, ParseFileNumber(QByteArray::fromStdString(text))) << text;
        }
        EXPECT_EQ(ParseFileNumberBytes(text), ParseFileNumber(QByteArray::fromStdString(text))) << text;
    }
}

// Texts come back as read whatever a slot remembers. A slot whose texts kept changing shares again soon after
// its texts repeat, and a slot's texts are its own.
TEST(TextReuse, TextsComeBackAsReadAndRepeatsShare)
{
    TextReuse texts(2);
    for (int i = 0; i < 100; ++i) {
        const std::string changing = "R" + std::to_string(i);
        EXPECT_EQ(texts.Take(0, changing), DecodeCp1252(changing)) << i;
        EXPECT_EQ(texts.Take(1, "Impact wrench"), QStringLiteral("Impact wrench")) << i;
    }
    const std::string tool = "Angle grinder \xe9";
    std::vector<QString> taken;
    for (int i = 0; i < 40; ++i) {
        taken.push_back(texts.Take(0, tool));
        EXPECT_EQ(taken.back(), DecodeCp1252(tool)) << i;
    }
    EXPECT_EQ(taken[38].constData(), taken[39].constData());
    EXPECT_EQ(texts.Take(1, "Impact wrench").constData(), texts.Take(1, "Impact wrench").constData());
    EXPECT_NE(texts.Take(1, tool).constData(), taken[39].constData());
}

TEST(Cp1252, OneByteTextsAreTheDecodedByte)
{
    TextReuse texts(1);
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        const std::string_view bytes(&byte, 1);
        EXPECT_EQ(DecodeCp1252Char(byte), DecodeCp1252(bytes)) << b;
        QString taken = texts.Take(0, bytes);
        EXPECT_EQ(taken, DecodeCp1252(bytes)) << b;
        taken += QLatin1Char('x');  // a copy that changes leaves the shared text alone
        EXPECT_EQ(texts.Take(0, bytes), DecodeCp1252(bytes)) << b;
    }
    EXPECT_EQ(texts.Take(0, "Yes"), QStringLiteral("Yes"));
    EXPECT_EQ(texts.Take(0, "No"), QStringLiteral("No"));
    EXPECT_EQ(texts.Take(0, "Yes"), QStringLiteral("Yes"));
    EXPECT_TRUE(texts.Take(0, "").isEmpty());
}
