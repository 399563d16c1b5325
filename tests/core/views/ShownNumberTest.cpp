/*
 * Checks that ShownNumberReader turns number text back into its value using the grouping and
 * decimal marks of the given locale, and reports failure with a value of 0.
 */
#include "core/views/ShownNumber.h"

#include <gtest/gtest.h>

TEST(ShownNumber, ReadsTheNumbersTheLocalePrints)
{
    struct Case {
        QLocale locale;
        QString text;
        double value;
        bool ok;
    };
    const QLocale english(QLocale::English, QLocale::UnitedKingdom);
    const QLocale german(QLocale::German, QLocale::Germany);
    const Case cases[] = {
        {english, "1,234.56", 1234.56, true}, {english, "0.12", 0.12, true},   {english, "-20.00", -20.0, true},
        {english, "822", 822, true},          {german, "1.234,56", 1234.56, true}, {german, "0,25", 0.25, true},
        {english, "", 0, false},              {english, ">24 hrs", 0, false},   {english, "Yes", 0, false},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected flag, so a Read that never sets it fails the
        // check.
        bool ok = !c.ok;
        EXPECT_DOUBLE_EQ(ShownNumberReader(c.locale).Read(c.text, &ok), c.value) << c.text.toStdString();
        EXPECT_EQ(ok, c.ok) << c.text.toStdString();
    }
    // What a locale prints, it reads back.
    for (const QLocale& l : {english, german, QLocale(QLocale::French, QLocale::France)}) {
        // Five whole digits bring in the group separator: the English text is "-12,345.67", the
        // German "-12.345,67".
        const QString shown = l.toString(-12345.67, 'f', 2);
        EXPECT_DOUBLE_EQ(ShownNumberReader(l).Read(shown), -12345.67) << shown.toStdString();
    }
}
