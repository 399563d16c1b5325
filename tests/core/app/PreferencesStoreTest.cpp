/*
 * Checks the way of the settings from an INI file into Preferences and WindowPlacement and back.
 * Most tests write the INI text by hand or start without a file, open it with OpenSettingsFile,
 * load it, compare the fields and in part save and load again. The SettingsStore tests go through
 * a Workspace instead, whose store lies in the user settings folder, so they first point QSettings
 * at a temporary one. The running version matters throughout: a stored version that differs from
 * it, or none, makes loading reset the field lists and the grouping.
 */
#include "ScriptedPrompter.h"
#include "core/app/Application.h"
#include "core/app/BuildInfo.h"
#include "core/app/PreferencesStore.h"
#include "core/app/Workspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Stands for the version of the running program. INI texts with Version=100 match it and so load
// without the resets of a version change.
const QString Running = QStringLiteral("100");
const QString ProgramFolder = QStringLiteral("/opt/tremora");
const QString Documents = QStringLiteral("/home/ann/Documents");

class PreferencesStoreTest : public ::testing::Test {
protected:
    // A new folder for each test, removed with the fixture, so no test sees the settings of
    // another.
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("Tremora.ini")); }

    // QSettings keeps a process-wide cache of each file it has read, refreshed only when the file's time stamp or
    // size changes; a file rewritten by other means within the same millisecond at the same size would be served
    // from that cache. A test that writes several stores by hand gives each one a name of its own.
    void WriteIni(const QByteArray& text) { WriteIni(path(), text); }
    // The ASSERT needs a function returning void, and its failure leaves only this helper, not the
    // test that called it. The file is closed when the QFile goes out of scope, so the text is on
    // disk before a store opens it.
    static void WriteIni(const QString& filePath, const QByteArray& text)
    {
        QFile file(filePath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // Reads the raw bytes past QSettings, to check what is really on disk. A file that can't be
    // opened gives an empty array.
    QByteArray ReadIni() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(PreferencesStoreTest, EmptyStoreGivesTheDefaults)
{
    auto store = OpenSettingsFile(path());
    Preferences prefs;
    prefs.FieldLists[1][0] = {1};  // replaced by the default
    const WindowPlacement p = LoadSettings(*store, prefs, Running, ProgramFolder, Documents);

    EXPECT_EQ(p.MainLeft, 1000);
    EXPECT_EQ(p.MainTop, 1000);
    EXPECT_EQ(p.MainWidth, 6000);
    EXPECT_EQ(p.MainHeight, 6000);
    EXPECT_EQ(p.SplitterPosition, 2500);
    EXPECT_EQ(p.Version, "");
    EXPECT_TRUE(p.Toolbar);
    EXPECT_TRUE(prefs.Toolbar);

    EXPECT_EQ(prefs.GroupBy, "Tool");  // no stored version counts as a version change
    EXPECT_EQ(prefs.DisplayUnits, "Metric");
    EXPECT_EQ(prefs.dBReferenceValue, "e*10 -5");
    EXPECT_EQ(prefs.DataPath, "/home/ann/Documents/");
    EXPECT_EQ(prefs.ImagePath, "/home/ann/Documents/Images");
    EXPECT_EQ(prefs.UsePort, 1);
    EXPECT_EQ(prefs.LineWidth, 1);
    EXPECT_FALSE(prefs.Use3D);
    EXPECT_FALSE(prefs.CsvLocaleNumbers);
    EXPECT_EQ(prefs.WBV_ExpPoints, 0);
    EXPECT_EQ(prefs.FieldLists, DefaultFieldLists());
    // The slots are hand-arm, whole-body RMS, whole-body VDV, custom RMS and custom VDV, in the
    // order of the arrays in Preferences.
    const double actions[] = {2.5, 0.5, 9.1, 0.5, 9.1};
    const double limits[] = {5.0, 1.15, 21.0, 1.15, 21.0};
    for (size_t slot = 0; slot < 5; ++slot) {
        EXPECT_DOUBLE_EQ(prefs.ActionValue[slot], actions[slot]) << slot;
        EXPECT_DOUBLE_EQ(prefs.LimitValue[slot], limits[slot]) << slot;
    }
    EXPECT_EQ(DefaultIntegrationType(prefs), 2);

    // Written back: everything but the read-only Default_Integration_Type.
    SaveSettings(*store, prefs, p, false, Running);
    EXPECT_TRUE(store->contains(QStringLiteral("Preferences/MaxDuration")));
    // Criteria are stored as whole hundredths, so the hand-arm action value 2.5 becomes 250. Its
    // key is MaxDuration, whatever that name suggests.
    EXPECT_EQ(store->value(QStringLiteral("Preferences/MaxDuration")).toString(), "250");
    EXPECT_EQ(store->value(QStringLiteral("Preferences/Fields/HARM_Screen")).toString(),
              "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,19,-16,-17,-18,-20,-21,-22,-23,-24,-25,-26,-27,-28,-29,-30,-31,-32");
    EXPECT_FALSE(store->contains(QStringLiteral("Preferences/Default_Integration_Type")));
}

// The whole-body VDV pair: an earlier version's 17/17 (the same number for action and limit) counts as not set;
// any other stored pair is the user's.
TEST_F(PreferencesStoreTest, WholeBodyVdvCriteria)
{
    struct Case {
        const char* stored;
        double action;
        double limit;
    };
    // Stored values are hundredths: 1700 is 17.0. Only the equal pair falls back to 9.1 and 21.0.
    // In the last case the limit is absent, so its default 21.0 joins the stored 17.0 and the pair
    // stays.
    const Case cases[] = {
        {"", 9.1, 21.0},
        {"WBV_VDV_ActionValue=1700\nWBV_VDV_LimitValue=1700\n", 9.1, 21.0},
        {"WBV_VDV_ActionValue=1700\nWBV_VDV_LimitValue=2100\n", 17.0, 21.0},
        {"WBV_VDV_ActionValue=1500\nWBV_VDV_LimitValue=1700\n", 15.0, 17.0},
        {"WBV_VDV_ActionValue=1700\n", 17.0, 21.0},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A file per case: the settings object of a path keeps what it read while the file's time is unchanged.
        const QString file = dir.filePath(QStringLiteral("case%1.ini").arg(++n));
        QFile ini(file);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QByteArray("[Preferences]\n") + c.stored);
        // The text must be out of the write buffer before the settings object opens the same path.
        ini.close();
        auto store = OpenSettingsFile(file);
        Preferences prefs;
        LoadSettings(*store, prefs, Running, ProgramFolder, Documents);
        EXPECT_DOUBLE_EQ(prefs.ActionValue[2], c.action) << c.stored;
        EXPECT_DOUBLE_EQ(prefs.LimitValue[2], c.limit) << c.stored;
    }
}

TEST_F(PreferencesStoreTest, StoredValuesFieldListsAndHundredths)
{
    // The backslash in a key is how QSettings writes the slash of a subgroup in an INI file.
    // Without quotes it reads a text with commas as a list of strings, with quotes as one string,
    // so HARM_Screen and WBV_Print cover both forms that a field list can arrive in.
    WriteIni("[Settings]\n"
             "MainLeft=120\nMainTop=240\nMainWidth=9000\nMainHeight=7000\nVersion=100\n"
             "[Preferences]\n"
             "Toolbar=False\nGroupBy=Employee\nMaxDuration=275\nHAV_LimitValue=abc\nUse3D=1\nLineWidth=3\n"
             "CsvLocaleNumbers=True\n"
             "UsePort=4\nDefault_Integration_Type=1.7\nCompany=Acme Ltd\n"
             "Fields\\HARM_Screen=3,-1,2,-4\n"
             "Fields\\WBV_Print=\"5,0,x,-2,7\"\n"
             "Fields\\VDV_Clipboard=\n"
             "Fields\\WBV_ExpPoints=1\n");
    auto store = OpenSettingsFile(path());
    Preferences prefs;
    const WindowPlacement p = LoadSettings(*store, prefs, Running, ProgramFolder, Documents);

    EXPECT_EQ(p.MainLeft, 120);
    // With no stored splitter position, it is set a quarter of the window's width from its left
    // edge: 120 + 2250 = 2370. The defaults follow the same rule: 1000 + 6000 / 4 = 2500.
    EXPECT_EQ(p.SplitterPosition, 120 + 9000 / 4);
    EXPECT_FALSE(prefs.Toolbar);
    EXPECT_EQ(prefs.GroupBy, "Employee");
    EXPECT_DOUBLE_EQ(prefs.ActionValue[0], 2.75);
    EXPECT_DOUBLE_EQ(prefs.LimitValue[0], 5.0);  // not a number: the default
    EXPECT_TRUE(prefs.Use3D);
    EXPECT_TRUE(prefs.CsvLocaleNumbers);
    EXPECT_EQ(prefs.LineWidth, 3);
    EXPECT_EQ(prefs.UsePort, 4);
    // The stored 1.7 is cut, not rounded: rounding would give 2, which is also the default.
    EXPECT_EQ(DefaultIntegrationType(prefs), 1);
    EXPECT_EQ(prefs.Company, "Acme Ltd");
    EXPECT_EQ(prefs.WBV_ExpPoints, 1);

    // The list has a fixed length of 32, filled up with zeros. From 3,-1,2,-4 the positive numbers
    // move to the front and both groups keep their own order: 3,2,-1,-4.
    std::vector<int> harm(32, 0);
    harm[0] = 3;
    harm[1] = 2;
    harm[2] = -1;
    harm[3] = -4;
    EXPECT_EQ(prefs.FieldLists[1][0], harm);
    // The 0 and the x in 5,0,x,-2,7 are dropped, and the 7 moves ahead of the -2, which leaves
    // 5,7,-2 and then zeros up to 31 entries.
    std::vector<int> wbv(31, 0);
    wbv[0] = 5;
    wbv[1] = 7;
    wbv[2] = -2;
    EXPECT_EQ(prefs.FieldLists[2][2], wbv);
    EXPECT_EQ(prefs.FieldLists[5][1], DefaultFieldList(5, 1));  // empty text keeps the default

    // Saved back in the same forms.
    SaveSettings(*store, prefs, p, false, Running);
    // Destroying the settings object writes its pending changes, so the file is complete before
    // the path is opened again.
    store.reset();
    auto again = OpenSettingsFile(path());
    again->beginGroup(QStringLiteral("Preferences"));
    EXPECT_EQ(again->value(QStringLiteral("MaxDuration")).toString(), "275");
    // As a double, 1.15 times 100 comes out just below 115, so cutting it to a whole number would
    // store 114. The expected 115 holds the saving code to rounding.
    EXPECT_EQ(again->value(QStringLiteral("WBV_RMS_LimitValue")).toString(), "115");
    EXPECT_EQ(again->value(QStringLiteral("Custom_VDV_ActionValue")).toString(), "910");
    // It was read from a 1 and goes back as True: flags are saved in one form, whichever form they
    // came in.
    EXPECT_EQ(again->value(QStringLiteral("Use3D")).toString(), "True");
    EXPECT_EQ(again->value(QStringLiteral("CsvLocaleNumbers")).toString(), "True");
    EXPECT_EQ(again->value(QStringLiteral("Toolbar")).toString(), "False");
    EXPECT_EQ(again->value(QStringLiteral("Fields/HARM_Screen")).toString(), "3,2,-1,-4");
    EXPECT_EQ(again->value(QStringLiteral("Fields/WBV_ExpPoints")).toString(), "1");
    again->endGroup();

    // A second load must give the same values as the first, so saving may lose nothing that
    // loading keeps. The criteria can be compared exactly because both loads work from the same
    // hundredths.
    Preferences reread;
    LoadSettings(*again, reread, Running, ProgramFolder, Documents);
    EXPECT_EQ(reread.FieldLists, prefs.FieldLists);
    EXPECT_EQ(reread.ActionValue, prefs.ActionValue);
    EXPECT_EQ(reread.LimitValue, prefs.LimitValue);
}

TEST_F(PreferencesStoreTest, UnsetDataAndImageFoldersStartInTheDocumentsFolder)
{
    struct Case {
        const char* ini;        // the [Preferences] lines
        const char* dataPath;   // expected
        const char* imagePath;  // expected
    };
    // In the last case the four backslashes of the literal are two in the file, which the INI
    // escape rules turn into one. That case also shows that a folder below the program folder
    // counts as set by the user: only the program folder itself and its Images folder are taken as
    // unset.
    const Case cases[] = {
        {"", "/home/ann/Documents/", "/home/ann/Documents/Images"},
        {"DataPath=\nImagePath=\n", "/home/ann/Documents/", "/home/ann/Documents/Images"},
        // The program's own folders, as earlier versions stored them by default, count as not set.
        {"DataPath=/opt/tremora/\nImagePath=/opt/tremora/Images\n", "/home/ann/Documents/",
         "/home/ann/Documents/Images"},
        // A folder the user set wins, also when it is the program folder's neighbour.
        {"DataPath=/srv/surveys/\nImagePath=/srv/pictures\n", "/srv/surveys/", "/srv/pictures"},
        {"DataPath=/opt/tremora/data/\nImagePath=\\\\Images\n", "/opt/tremora/data/", "\\Images"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString casePath = dir.filePath(QStringLiteral("case%1.ini").arg(++n));
        // The stored version equals the running one, which keeps the effects of a version change
        // out of these cases.
        WriteIni(casePath, QByteArray("[Settings]\nVersion=100\n[Preferences]\n") + c.ini);
        auto store = OpenSettingsFile(casePath);
        Preferences prefs;
        LoadSettings(*store, prefs, Running, ProgramFolder, Documents);
        EXPECT_EQ(prefs.DataPath, c.dataPath) << c.ini;
        EXPECT_EQ(prefs.ImagePath, c.imagePath) << c.ini;
    }
}

TEST(DocumentsFolder, IsTheUsersDocumentsFolderOrTheHomeFolder)
{
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    // Both variables point into an empty temporary folder, so the folders of the user who runs the
    // test have no influence on the result.
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toLocal8Bit());
    // Asked for twice, before and after Documents exists: at first the home folder is the answer,
    // then the new folder. Both answers are kept and compared only after the environment is
    // restored.
    const QString withoutDocuments = DocumentsFolder();
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("Documents")));
    const QString withDocuments = DocumentsFolder();
    qputenv("HOME", oldHome);
    // A null array means that the variable was not set at all. It is then removed again, since an
    // empty value would not be the same state.
    if (oldConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);

    EXPECT_EQ(withoutDocuments, QDir::cleanPath(home.path()));
    EXPECT_EQ(withDocuments, QDir::cleanPath(home.filePath(QStringLiteral("Documents"))));
}

TEST_F(PreferencesStoreTest, VersionChangeResetsListsAndGroupsByTool)
{
    WriteIni("[Settings]\nVersion=99\n"
             "[Preferences]\nGroupBy=Record\nMaxDuration=300\n"
             "Fields\\HARM_Screen=1,2\nFields\\WBV_ExpPoints=1\n");
    auto store = OpenSettingsFile(path());
    Preferences prefs;
    const WindowPlacement p = LoadSettings(*store, prefs, Running, ProgramFolder, Documents);
    EXPECT_EQ(p.Version, "99");
    EXPECT_EQ(prefs.GroupBy, "Tool");
    EXPECT_EQ(prefs.FieldLists, DefaultFieldLists());
    EXPECT_EQ(prefs.WBV_ExpPoints, 0);
    EXPECT_DOUBLE_EQ(prefs.ActionValue[0], 3.0);  // the criteria are still read

    // The exit of that run stores the running version.
    SaveSettings(*store, prefs, p, false, Running);
    // The stored version now matches, so this load resets nothing: Tool comes from the file, where
    // the save has replaced Record.
    Preferences next;
    EXPECT_EQ(LoadSettings(*store, next, Running, ProgramFolder, Documents).Version, Running);
    EXPECT_EQ(next.GroupBy, "Tool");
}

TEST_F(PreferencesStoreTest, MinimisedWindowLeavesThePlacement)
{
    WriteIni("[Settings]\nMainLeft=10\nMainTop=20\nMainWidth=3000\nMainHeight=4000\nSplitterPosition=900\n");
    auto store = OpenSettingsFile(path());
    WindowPlacement moved;
    moved.MainLeft = 500;
    moved.SplitterPosition = 1500;
    moved.Toolbar = false;
    // The true says that the window is minimised. Position and splitter then stay as stored, 10
    // and 900 rather than 500 and 1500, while the version and the toolbar flag are still written.
    SaveWindowPlacement(*store, moved, true, Running);
    WindowPlacement p = LoadWindowPlacement(*store);
    EXPECT_EQ(p.MainLeft, 10);
    EXPECT_EQ(p.SplitterPosition, 900);
    EXPECT_EQ(p.Version, Running);
    EXPECT_FALSE(p.Toolbar);

    // The same placement, now not minimised, replaces the stored numbers.
    SaveWindowPlacement(*store, moved, false, Running);
    p = LoadWindowPlacement(*store);
    EXPECT_EQ(p.MainLeft, 500);
    EXPECT_EQ(p.SplitterPosition, 1500);
}

TEST_F(PreferencesStoreTest, EmptyListIsWrittenAsEmptyText)
{
    auto store = OpenSettingsFile(path());
    Preferences prefs;
    // Zeros are unused places, so a list of 21 zeros holds no field. Its key must still be
    // written, with nothing after the equals sign.
    prefs.FieldLists[3][2] = std::vector<int>(21, 0);
    SavePreferences(*store, prefs);
    // QSettings may hold changes back, and ReadIni looks at the file itself, so they have to be
    // written out first.
    store->sync();
    EXPECT_EQ(store->value(QStringLiteral("Preferences/Fields/SingleAxis_Print")).toString(), "");
    EXPECT_THAT(ReadIni(), ContainsText("SingleAxis_Print="));
}

TEST(FieldListText, ParseKeepsPositivesFirstAndCapacity)
{
    // The second argument is the length of the result. Four numbers for a length of 6 leave two
    // zeros at the end; five numbers for a length of 3 lose the last two, here the negative ones.
    EXPECT_EQ(ParseFieldListText("3,-1,2,-4", 6), (std::vector<int>{3, 2, -1, -4, 0, 0}));
    EXPECT_EQ(ParseFieldListText("1,2,3,-4,-5", 3), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ParseFieldListText("-3,-1", 3), (std::vector<int>{-3, -1, 0}));
    EXPECT_EQ(FieldListText({1, 2, 4, -3, 0, 0}), "1,2,4,-3");
    EXPECT_EQ(FieldListText({0, 0}), "");
}

// Criteria read from the settings file at and past their bounds: a pair whose action value is not below its
// limit value, or with a value not above 0, is replaced by the slot's defaults and said once at start; the
// exit stores the defaults, so the next start says nothing. One real INI file per case, in the user store of
// the test's own configuration folder.
TEST(SettingsStore, ImpossibleCriteriaFromTheFileAreReplacedAndSaidOnce)
{
    struct Case {
        const char* stored;  // lines of [Preferences], hundredths
        int slot;
        double action;  // after loading
        double limit;
        QStringList said;  // the replaced pairs' lines of the message (none: no message)
    };
    const QString ms2 = QString::fromUtf8(" m/s²");
    // A missing half of a pair takes its default before the check, so one stored value can spoil
    // the pair: WBV_RMS_ActionValue=120 is 1.20 against the default limit of 1.15. Both halves are
    // then replaced, even the one that was usable. Equal values fail (500 and 500), while one
    // hundredth below passes (499 and 500).
    const Case cases[] = {
        {"MaxDuration=600\nHAV_LimitValue=500\n", 0, 2.5, 5.0,
         {"Hand Arm Vibration: action value 6.00" + ms2 + " and limit value 5.00" + ms2 + ", now 2.50 and 5.00" + ms2}},
        {"MaxDuration=500\nHAV_LimitValue=500\n", 0, 2.5, 5.0,
         {"Hand Arm Vibration: action value 5.00" + ms2 + " and limit value 5.00" + ms2 + ", now 2.50 and 5.00" + ms2}},
        {"MaxDuration=499\nHAV_LimitValue=500\n", 0, 4.99, 5.0, {}},
        {"MaxDuration=1\nHAV_LimitValue=2\n", 0, 0.01, 0.02, {}},
        {"MaxDuration=0\n", 0, 2.5, 5.0,
         {"Hand Arm Vibration: action value 0.00" + ms2 + " and limit value 5.00" + ms2 + ", now 2.50 and 5.00" + ms2}},
        {"MaxDuration=-100\n", 0, 2.5, 5.0,
         {"Hand Arm Vibration: action value -1.00" + ms2 + " and limit value 5.00" + ms2 + ", now 2.50 and 5.00" + ms2}},
        {"HAV_LimitValue=-500\n", 0, 2.5, 5.0,
         {"Hand Arm Vibration: action value 2.50" + ms2 + " and limit value -5.00" + ms2 + ", now 2.50 and 5.00" + ms2}},
        {"WBV_RMS_ActionValue=120\n", 1, 0.5, 1.15,
         {"Whole Body Vibration RMS: action value 1.20" + ms2 + " and limit value 1.15" + ms2 + ", now 0.50 and 1.15" +
          ms2}},
        {"Custom_VDV_ActionValue=2500\n", 4, 9.1, 21.0,
         {"Custom VDV: action value 25.00 m/s^1.75 and limit value 21.00 m/s^1.75, now 9.10 and 21.00 m/s^1.75"}},
        {"MaxDuration=600\nCustom_RMS_LimitValue=40\n", 3, 0.5, 1.15,
         {"Hand Arm Vibration: action value 6.00" + ms2 + " and limit value 5.00" + ms2 + ", now 2.50 and 5.00" + ms2,
          "Custom RMS: action value 0.50" + ms2 + " and limit value 0.40" + ms2 + ", now 0.50 and 1.15" + ms2}},
        // The pair earlier versions stored for whole-body VDV counts as never set, without a word.
        {"WBV_VDV_ActionValue=1700\nWBV_VDV_LimitValue=1700\n", 2, 9.1, 21.0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        QTemporaryDir config;
        // The path is set for the whole process and must be in place before a store is opened. A
        // new folder per case keeps the values saved by one case out of the next.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
        ScriptedPrompter prompter;
        FixedClock clock{QDateTime(QDate(2024, 1, 1), QTime(0, 0))};
        Workspace ws(InitApplication(QStringLiteral("Tremora")), prompter, clock);
        // Asking the store for its file name keeps this test free of the folder layout. The folder
        // has to be made by hand, as QFile creates a file but not the folders above it.
        const QString file = OpenSettingsStore(ws.App.AppName)->fileName();
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
        {
            // The inner block closes the file before LoadSettings reads it.
            QFile ini(file);
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
            // The build's own version is stored, so the load is not treated as a version change.
            ini.write(QByteArray("[Settings]\nVersion=") + BuildInfo::VersionText().toLatin1() + "\n[Preferences]\n" +
                      c.stored);
        }
        LoadSettings(ws);
        const auto slot = static_cast<size_t>(c.slot);
        EXPECT_DOUBLE_EQ(ws.Prefs.ActionValue[slot], c.action);
        EXPECT_DOUBLE_EQ(ws.Prefs.LimitValue[slot], c.limit);
        // Checks all five pairs, not just the slot of the case, so a replacement can't leave
        // another pair unusable.
        for (size_t k = 0; k < 5; ++k)
            EXPECT_TRUE(CriterionPairUsable(ws.Prefs.ActionValue[k], ws.Prefs.LimitValue[k])) << k;

        ReportReplacedCriteria(ws);
        // Cases without a message end here; the save and the second start below are only for
        // replaced pairs.
        if (c.said.isEmpty()) {
            EXPECT_TRUE(prompter.Log.empty()) << prompter.Texts().join(" | ").toStdString();
            continue;
        }
        ASSERT_EQ(prompter.Log.size(), 1u);
        EXPECT_EQ(prompter.Log[0].Kind, "message");
        EXPECT_EQ(prompter.Log[0].IconShown, Prompter::Icon::Warning);
        // All replaced pairs share one message with a line for each, in slot order: the case with
        // hand-arm and custom RMS has two lines, yet the log holds one entry.
        EXPECT_EQ(prompter.Log[0].Text,
                  "The settings held action and limit values that cannot be used: an action value must be above 0 "
                  "and below its limit value. These were replaced by their defaults:\n\n" +
                      c.said.join('\n') + "\n\nThe values can be changed in Settings, on the Criteria tab.");
        ReportReplacedCriteria(ws);  // said once
        EXPECT_EQ(prompter.Log.size(), 1u);

        // The exit stores the defaults; the next start reads them and says nothing.
        SaveSettings(ws, WindowPlacement{}, false);
        // The second workspace uses the same prompter, so a log that still has one entry shows
        // that this start added no message.
        Workspace next(InitApplication(QStringLiteral("Tremora")), prompter, clock);
        LoadSettings(next);
        ReportReplacedCriteria(next);
        EXPECT_EQ(prompter.Log.size(), 1u) << prompter.Texts().join(" | ").toStdString();
        EXPECT_EQ(next.Prefs.ActionValue, ws.Prefs.ActionValue);
        EXPECT_EQ(next.Prefs.LimitValue, ws.Prefs.LimitValue);
    }
}

TEST(SettingsStore, UserStoreIsAnIniFileNamedAfterTheApplication)
{
    QTemporaryDir dir;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    ScriptedPrompter prompter;
    FixedClock clock{QDateTime(QDate(2024, 1, 1), QTime(0, 0))};
    Workspace ws(InitApplication(QStringLiteral("Gravlo 100")), prompter, clock);
    ws.Prefs.Company = QStringLiteral("Dovreth site");
    WindowPlacement placement;
    placement.MainWidth = 8000;
    // The false says that the window is not minimised; otherwise the width of 8000 would not be
    // stored.
    SaveSettings(ws, placement, false);

    const QString expected = dir.filePath(QStringLiteral("Gravlo 100/Gravlo 100.ini"));
    EXPECT_EQ(OpenSettingsStore(ws.App.AppName)->fileName(), expected);
    EXPECT_TRUE(QFile::exists(expected));

    // A fresh workspace shares only the settings file with the first, so the values checked below
    // must have come through it.
    Workspace other(InitApplication(QStringLiteral("Gravlo 100")), prompter, clock);
    const WindowPlacement read = LoadSettings(other);
    EXPECT_EQ(read.MainWidth, 8000);
    // The placement that was saved had no version set: saving writes the running version by
    // itself.
    EXPECT_EQ(read.Version, BuildInfo::VersionText());
    EXPECT_EQ(other.Prefs.Company, "Dovreth site");
}

}  // namespace
