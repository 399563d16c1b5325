/*
 * Checks how a product string picks an edition, and how that edition then shapes the names, texts
 * and separators held in an Application. InitApplication fills the object from the product string,
 * and LookupText reads its Texts by number after an edition-specific remapping, so the same number
 * can give different wording. The remaining tests cover text replacement, separators taken from a
 * locale, and the fixed name tables with their out-of-range answers. Each test builds its own
 * objects, so they can run in any order.
 */
#include "core/app/Application.h"
#include "core/app/NameTables.h"

#include <cctype>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// One product string with the values InitApplication must derive from it. The rows below fill the
// fields by position, so a new field has to be added in the same place in every row.
struct EditionCase {
    const char* product;
    EditionId edition;
    const char* appName;
    // Not simply the name plus "Pro": for "Gravlo 100" the name and the title are the same.
    const char* title;
    const char* brand;
    const char* homepageMenu;  // LookupText(1016)
};

class EditionSelection : public ::testing::TestWithParam<EditionCase> {};

TEST_P(EditionSelection, NamesTitleAndTexts)
{
    const EditionCase& c = GetParam();
    // The locale is fixed so that the machine's own settings do not enter into the result.
    const Application app = InitApplication(QString::fromUtf8(c.product), QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_EQ(app.Edition, c.edition);
    EXPECT_EQ(app.AppName, QString::fromUtf8(c.appName));
    EXPECT_EQ(app.AppTitle, QString::fromUtf8(c.title));
    EXPECT_EQ(app.BrandName, QString::fromUtf8(c.brand));
    EXPECT_EQ(LookupText(app, 1016), QString::fromUtf8(c.homepageMenu));
    EXPECT_FALSE(app.HomepageAddress.isEmpty());
    // The address is text 5002 as looked up for this edition, so a change to that text changes
    // both.
    EXPECT_EQ(app.HomepageAddress, LookupText(app, 5002));
}

// An unknown product ("Something Else") falls back to Fenwold, and the lower-case and upper-case
// rows hold the match to ignoring case.
INSTANTIATE_TEST_SUITE_P(
    AllEditions, EditionSelection,
    ::testing::Values(
        EditionCase{"Tremora", EditionId::Fenwold, "Tremora", "Tremora Pro", "Fenwold", "Fenwold &Homepage"},
        EditionCase{"Something Else", EditionId::Fenwold, "Tremora", "Tremora Pro", "Fenwold", "Fenwold &Homepage"},
        EditionCase{"Halmere_Tremora", EditionId::Halmere, "Tremora", "Tremora Pro", "Halmere", "Halmere &Homepage"},
        EditionCase{"wenlow_tremora", EditionId::Wenlow, "Tremora", "Tremora Pro", "Wenlow", "Wenlow &Homepage"},
        EditionCase{"OSTREL_TREMORA", EditionId::Ostrel, "Tremora", "Tremora Pro", "Ostrel", "Ostrel &Homepage"},
        EditionCase{"Pellam_Tremora", EditionId::Pellam, "Tremora", "Tremora Pro", "Pellam", "Pellam &Homepage"},
        EditionCase{"ZEPHRAPLUS", EditionId::Nimbry, "Nimbry ZephraPlus", "Nimbry ZephraPlus Pro",
                    "Nimbry Instruments Plc", "Nimbry &Homepage"},
        EditionCase{"Gravlo 100", EditionId::Dovreth, "Gravlo 100", "Gravlo 100", "Dovreth Instruments UK Ltd",
                    "Dovreth &Homepage"}),
    [](const ::testing::TestParamInfo<EditionCase>& info) {
        // GoogleTest accepts only letters, digits and underscores here and needs each name to be
        // unique, so "Gravlo 100" becomes "Gravlo_100". Two products differing only in punctuation
        // would collide.
        std::string name;
        for (const char* p = info.param.product; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST(LookupText, RemapsPerEditionAndFallsBackToTheNumber)
{
    const Application fenwold = InitApplication("Tremora");
    const Application nimbry = InitApplication("ZephraPlus");
    const Application dovreth = InitApplication("Gravlo 100");
    const Application wenlow = InitApplication("Wenlow_Tremora");

    // A number without a text comes back as its own digits, not as an empty string.
    EXPECT_EQ(LookupText(fenwold, 9999), "9999");
    EXPECT_EQ(LookupText(fenwold, 1030), "Tremora Vibration");
    EXPECT_EQ(LookupText(nimbry, 1030), "Nimbry ZephraPlus Vibration");
    EXPECT_EQ(LookupText(dovreth, 1067), "About Gravlo 100");
    EXPECT_EQ(LookupText(wenlow, 1017), "&About Tremora for Linux");
    EXPECT_EQ(LookupText(fenwold, 1017), "&About Tremora for Linux...");
    // Trailing blank of the stored text is trimmed.
    EXPECT_EQ(LookupText(nimbry, 1014), "&Nimbry ZephraPlus");
    // The Dovreth edition gives its e-mail text for the telephone request too.
    EXPECT_EQ(LookupText(dovreth, 5006), LookupText(dovreth, 5008));
    // Fenwold keeps the two texts apart, so the equality above belongs to the edition and not to
    // the numbers.
    EXPECT_NE(LookupText(fenwold, 5006), LookupText(fenwold, 5008));
    // Every edition's contact texts exist.
    for (const char* product : {"Tremora", "Halmere_Tremora", "Wenlow_Tremora", "Ostrel_Tremora", "Pellam_Tremora",
                                "ZephraPlus", "Gravlo 100"}) {
        const Application app = InitApplication(product);
        // A missing text would come back as a number, so the result is compared with the number
        // after remapping, not the one asked for.
        for (int number : {5002, 5006, 5008})
            EXPECT_NE(LookupText(app, number), QString::number(RemapTextNumber(app.Edition, number))) << product;
    }
}

TEST(LookupText, EveryEditionSpeaksOfLinuxAndOfNoOtherPlatform)
{
    // Apart from ".exe", which must end at a word boundary, the words match anywhere and in any
    // case, so even an innocent "windows" or "registry" in a text fails the test.
    const QRegularExpression otherPlatform(
        QStringLiteral("windows|win32|registry|regedit|program files|my documents|explorer|\\.exe\\b|c:\\\\"),
        QRegularExpression::CaseInsensitiveOption);
    const std::pair<const char*, const char*> abouts[] = {
        {"Tremora", "&About Tremora for Linux..."},
        {"Halmere_Tremora", "&About Tremora for Linux..."},
        {"Wenlow_Tremora", "&About Tremora for Linux"},
        {"Ostrel_Tremora", "&About Tremora for Linux..."},
        {"Pellam_Tremora", "&About Tremora for Linux..."},
        {"ZephraPlus", "&About Nimbry ZephraPlus for Linux..."},
        {"Gravlo 100", "&About Gravlo 100 for Linux"},
    };
    for (const auto& [product, about] : abouts) {
        const Application app = InitApplication(product);
        EXPECT_EQ(LookupText(app, 1017), about) << product;
        // Walks the stored texts directly, so one that no lookup in these tests reaches is checked
        // too, and a failure prints its stored number.
        for (auto it = app.Texts.cbegin(); it != app.Texts.cend(); ++it)
            EXPECT_FALSE(otherPlatform.match(it.value()).hasMatch()) << it.key() << ": " << it.value().toStdString();
    }
}

TEST(LookupText, LineBreaksTitleAndBlanks)
{
    Application app = InitApplication("Gravlo 100");
    // Outer blanks go, "~" becomes a carriage return and line feed, and "$" becomes "Gravlo 100".
    app.Texts.insert(4242, "  First~Second of $  ");
    EXPECT_EQ(LookupText(app, 4242), "First\r\nSecond of Gravlo 100");
}

TEST(ReplaceText, ReplacesEveryOccurrenceOrNothing)
{
    EXPECT_EQ(ReplaceText("a-b-c", "-", "+"), "a+b+c");
    EXPECT_EQ(ReplaceText("abc", "x", "y"), "abc");
    // An empty search text leaves the input alone; QString's own replace would match between the
    // characters.
    EXPECT_EQ(ReplaceText("abc", "", "y"), "abc");
}

TEST(Separators, FollowTheLocale)
{
    Application app;
    DeriveSeparators(app, QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(app.DecimalSeparator, QLatin1Char(','));
    EXPECT_EQ(app.ThousandsSeparator, QLatin1Char('.'));
    // The same object is used again, so each call must overwrite both separators.
    DeriveSeparators(app, QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_EQ(app.DecimalSeparator, QLatin1Char('.'));
    EXPECT_EQ(app.ThousandsSeparator, QLatin1Char(','));
    // Spanish does not group four-digit numbers; the separators still come out right.
    DeriveSeparators(app, QLocale(QLocale::Spanish, QLocale::Spain));
    // The British call in between left the opposite values, so these cannot be leftovers from the
    // German one.
    EXPECT_EQ(app.DecimalSeparator, QLatin1Char(','));
    EXPECT_EQ(app.ThousandsSeparator, QLatin1Char('.'));
}

TEST(NameTables, AsTabled)
{
    // Mode names are padded to a fixed width: "Whole Body Vibration" has 20 characters and carries
    // one trailing blank.
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(NameTables::ModeNames(i).size(), 21) << i;
    EXPECT_EQ(NameTables::ModeNames(2), "Whole Body Vibration ");
    EXPECT_EQ(NameTables::ModeNames(0), "");
    EXPECT_EQ(NameTables::ParameterNames(1, 3), "Peak");
    EXPECT_EQ(NameTables::ParameterNames(2, 3), "VDV");
    EXPECT_EQ(NameTables::ParameterNames(0, 0), "Deq");
    EXPECT_EQ(NameTables::IntegrationNames(3), "Acceleration");
    EXPECT_EQ(NameTables::UnitNames(2, 1), "fts-2");
    EXPECT_EQ(NameTables::UnitNames(2, 2), "g");
    // Entries 1 and 2 are in the opposite order to row 2, so a unit index means nothing without
    // its row.
    EXPECT_EQ(NameTables::UnitNames(3, 1), "g");
    EXPECT_EQ(NameTables::UnitNames(3, 2), "fts-2");
    EXPECT_EQ(NameTables::UnitNames(1, 0), "mms-1");
    EXPECT_EQ(NameTables::UnitNames(0, 5), "");
    EXPECT_EQ(NameTables::FilterNames(16), "Whp");
    // An index past the end gives an empty string, as index 0 does for the modes.
    EXPECT_EQ(NameTables::FilterNames(17), "");
    // The double blank is part of the stored name.
    EXPECT_EQ(NameTables::SensitivityNames(0), "10  mV/g");
    EXPECT_EQ(NameTables::SensitivityNames(10), "1000 mV/m/s^2");
    EXPECT_EQ(NameTables::RangeNames(4, 0), "86  - 160 dB");
    EXPECT_EQ(NameTables::RangeNames(12, 3), "Low");
    EXPECT_EQ(NameTables::RangeNames(15, 4), "High");
    // Column 3 is empty here though row 12 has one, so the valid columns depend on the row.
    EXPECT_EQ(NameTables::RangeNames(13, 3), "");
    EXPECT_EQ(NameTables::RangeNames(23, 1), "High");
    EXPECT_EQ(NameTables::RangeNames(24, 0), "");
}

}  // namespace
