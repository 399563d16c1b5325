#include "datafiles/Cp1252.h"
#include "datafiles/DatafileNumbers.h"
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
