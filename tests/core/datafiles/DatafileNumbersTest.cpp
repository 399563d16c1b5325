#include "datafiles/Cp1252.h"
#include "datafiles/DatafileNumbers.h"
#include "datafiles/SyntheticData.h"
#include "datafiles/TextReuse.h"
#include "model/clsA8MeasurementData.h"
#include "model/FileNumber.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>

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
        if (stop != text.data() && stop == end)  // read whole as a plain number
            EXPECT_EQ(value, ParseFileNumber(QByteArray::fromStdString(text))) << text;
        EXPECT_EQ(ParseFileNumberBytes(text), ParseFileNumber(QByteArray::fromStdString(text))) << text;
    }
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
