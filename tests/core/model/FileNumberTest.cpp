/*
 * Checks how numbers are written to and read from file text, with a decimal point whatever the
 * locale. The fixture switches both Qt and the C library to German around each of its tests, so
 * code that followed either locale would write or expect a comma. Integer parsing and the round
 * trip run outside the fixture.
 */
#include "core/model/FileNumber.h"

#include <QLocale>
#include <clocale>
#include <gtest/gtest.h>

namespace {

// Runs the number texts under a locale that writes "," as its decimal separator.
class FileNumberUnderCommaLocale : public ::testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // The returned text may be overwritten by the next setlocale call, so it is copied into
        // saved before the switch.
        const char* c = std::setlocale(LC_ALL, nullptr);
        saved = c ? c : "C";
        std::setlocale(LC_ALL, "de_DE.UTF-8");
    }
    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        std::setlocale(LC_ALL, saved.c_str());
    }
    std::string saved;
};

TEST_F(FileNumberUnderCommaLocale, Formats)
{
    // -1 writes as many decimals as needed, at least one and at most 14. 1/32768 is
    // 0.000030517578125 with 15 decimals, so the final 5 is an exact half and the text ends in
    // 7813. A result that rounds to zero loses its minus sign.
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {0.5, -1, "0.5"},
        {12, -1, "12.0"},
        {123.25, -1, "123.25"},
        {0.123456, 4, "0.1235"},
        {-0.00004, 4, "0.0000"},
        {2.5, 1, "2.5"},
        {0.125, 2, "0.13"},    // exact half rounds away from zero
        {-0.125, 2, "-0.13"},
        {1.005, 2, "1.00"},    // 1.005 is just below the half in binary
        {1234567.0, -1, "1234567.0"},
        {1.0 / 3.0, -1, "0.33333333333333"},
        {9.99999999999999999, -1, "10.0"},
        {-7.25, -1, "-7.25"},
        {0, -1, "0.0"},
        // Exact halves where value x 10^decimals is beyond 2^53: decided on exact digits, still away from zero.
        {100000.0 + 1.0 / 32768, -1, "100000.00003051757813"},
        {-100000.0 - 1.0 / 32768, -1, "-100000.00003051757813"},
        {551500746.9931640625, 9, "551500746.993164063"},
        {1e20 + 65536, 2, "100000000000000065536.00"},
        {-1e-300, 4, "0.0000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFileNumber(c.value, c.decimals), QString::fromLatin1(c.text)) << c.value << " " << c.decimals;
    // 0.1f widened to double is about 0.10000000149, so a float has to be written from its own
    // precision.
    EXPECT_EQ(FormatFileNumber(0.1f, -1), "0.1");
    EXPECT_EQ(FormatFileNumber(2.75f, 4), "2.7500");
}

TEST_F(FileNumberUnderCommaLocale, Parses)
{
    // Reading stops at the first character that does not fit, so "3,75" gives 3, but blanks
    // between digits are skipped. D works as an exponent letter like E, and an overflow gives 0.
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"0.1235", 0.1235},
        {"TBA", 0},
        {"", 0},
        {" 42 ", 42},
        {"&H0C", 12},
        {"&hff", 255},
        {"1 2 3", 123},
        {"\t-4.5\n", -4.5},
        {"3,75", 3},
        {"1.5E3", 1500},
        {"2D-2", 0.02},
        {"7E", 7},
        {"+8", 8},
        {".5", 0.5},
        {"1.2.3", 1.2},
        {"-", 0},
        {"1e999", 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ParseFileNumber(QByteArray(c.text)), c.value) << c.text;
    EXPECT_DOUBLE_EQ(ParseFileNumber(QString("12.5")), 12.5);
}

TEST(ParseFileInteger, RoundsHalvesToEvenAndStaysInRange)
{
    EXPECT_EQ(ParseFileInteger<std::int16_t>(QByteArray("2.5")), 2);
    EXPECT_EQ(ParseFileInteger<std::int16_t>(QByteArray("3.5")), 4);
    EXPECT_EQ(ParseFileInteger<std::int16_t>(QByteArray("-2.5")), -2);
    EXPECT_EQ(ParseFileInteger<std::int16_t>(QByteArray("99999999")), 32767);
    EXPECT_EQ(ParseFileInteger<std::int32_t>(QByteArray("-1e300")), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(ParseFileInteger<std::int32_t>(QByteArray("junk")), 0);
}

TEST(FileNumber, RoundTripsMeasuredValues)
{
    for (double v : {0.0, 1e-7, 0.1, 2.5, 3.14159265358979, 1234.5678, 1e9 + 0.25, -17.75}) {
        const QString text = FormatFileNumber(v, -1);
        // 5e-15 is half a unit of the 14th decimal, the most that rounding the text can lose; the
        // relative part covers larger values.
        EXPECT_NEAR(ParseFileNumber(text), v, 1e-14 * std::max(1.0, std::fabs(v)) + 5e-15) << text.toStdString();
    }
}

}  // namespace
