#include "DatafileTestSupport.h"
#include "core/datafiles/Cp1252.h"
#include "core/datafiles/DatafileText.h"
#include "testdata/SyntheticData.h"
#include "core/model/clsGroup.h"

QT_BEGIN_NAMESPACE
QT_END_NAMESPACE

namespace {

// Texts outside the datafiles' character set (Windows-1252) and what the file can hold of them. The expected
// texts are worked from the code page's table: Ł, Đ, đ, Ő, ř, Ş, İ and the Chinese characters are not in it;
// Ø, ø, é, á, ë, ß (Latin-1) and Š, Œ, œ, € (its 0x80 to 0x9F row) are.
TEST(DatafileText, NearestLettersTable)
{
    struct Case {
        const char* typed;     // UTF-8
        const char* nearest;   // UTF-8
        QStringList unheld;
    };
    const Case cases[] = {
        {"Zoë Łukasiewicz", "Zoë Lukasiewicz", {"Ł"}},
        {"Renée Løvstad", "Renée Løvstad", {}},
        {"Øystein Ødegård", "Øystein Ødegård", {}},
        {"Gauß Straße", "Gauß Straße", {}},
        {"Œuvre œil Štajn € 5", "Œuvre œil Štajn € 5", {}},
        {"Đorđe łaska", "Dorde laska", {"Đ", "đ", "ł"}},
        {"Dvořák Őrs Şahin İz", "Dvorák Ors Sahin Iz", {"ř", "Ő", "Ş", "İ"}},
        {"ﬁtter", "fitter", {"ﬁ"}},        // a ligature spelt out: longer than typed
        {"Ｂ－１２", "B-12", {"Ｂ", "－", "１", "２"}},  // full-width forms
        {"王小明", "???", {"王", "小", "明"}},
        {"Ana \xF0\x9F\x98\x80 Lee", "Ana ? Lee", {"\xF0\x9F\x98\x80"}},  // one "?" for a character of two halves
        {"", "", {}},
    };
    for (const Case& c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(NearestDatafileText(typed), QString::fromUtf8(c.nearest));
        EXPECT_EQ(UnheldCharacters(typed), c.unheld);
        EXPECT_EQ(DatafileCanHold(typed), c.unheld.isEmpty());
        // What the nearest text holds survives the code page unchanged.
        const QString nearest = NearestDatafileText(typed);
        EXPECT_EQ(DecodeCp1252(EncodeCp1252(nearest).toStdString()), nearest);
        EXPECT_EQ(UnheldCharactersNote(typed).isEmpty(), c.unheld.isEmpty());
    }
    EXPECT_EQ(UnheldCharactersNote(QString::fromUtf8("Zoë Łukasiewicz")),
              QString::fromUtf8("This character cannot be saved in the datafile: “Ł” (saved as “L”)."));
    EXPECT_EQ(UnheldCharactersNote(QString::fromUtf8("Đorđe 王")),
              QString::fromUtf8("These characters cannot be saved in the datafile: “Đ” (saved as “D”), “đ” (saved "
                                "as “d”), “王” (saved as “?”)."));
}

TEST(DatafileText, ReadBackIsWhatTheReaderGives)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Zoë Łukasiewicz", "Zoë Lukasiewicz"},
        {"Renée Løvstad", "Renée Løvstad"},
        {"  Zoë Łukasiewicz \t", "  Zoë Lukasiewicz \t"},  // a text line keeps its blanks
        {"two\r\nlines", "two  lines"},                 // line breaks are written as blanks
        {"王小明", "???"},
        {"", ""},
    };
    for (const auto& [typed, back] : cases)
        EXPECT_EQ(DatafileReadBack(QString::fromUtf8(typed)), QString::fromUtf8(back)) << typed;
}

class DatafileTextSave : public DatafileTest {
protected:
    // A hand-arm day whose first measurement carries the texts.
    std::shared_ptr<clsFolder> Day(const QString& employee, const QString& note)
    {
        auto folder = SyntheticData::HandArmDay(7, 2, 0);
        const auto& m = folder->Groups.Item(1)->Measurements.Item(1);
        m->Employee = employee;
        m->Note = note;
        return folder;
    }
    const clsMeasurementBase& FirstOpened(Workspace& other) const
    {
        return *other.OpenFolders.Item(1)->Groups.Item(1)->Measurements.Item(1);
    }
};

// A save that would change texts asks first and names them: Yes writes the nearest letters, and the file reads
// back exactly what DatafileReadBack said it would; No leaves the old file byte for byte.
TEST_F(DatafileTextSave, SaveAsksBeforeWritingNearestLetters)
{
    const QString employee = QString::fromUtf8("Zoë Łukasiewicz");
    const QString note = QString::fromUtf8("王 checked the grip");
    const QString path = PathOf("day.cd5");
    WriteBytes(path, "the old file\r\n");

    // No: nothing written, the folder still unsaved.
    auto folder = Day(employee, note);
    folder->File->DataSaved = false;
    prompter.Answers = {Prompter::Answer::No};
    Adopt(folder, path);
    EXPECT_FALSE(SaveDatafile(ws, ws.OpenFolders.Count()));
    EXPECT_EQ(ReadBytes(path), "the old file\r\n");
    EXPECT_FALSE(folder->File->DataSaved);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);  // no temporary file left behind
    ASSERT_EQ(prompter.Log.size(), 1u);
    const ScriptedPrompter::Shown asked = prompter.Log[0];
    EXPECT_EQ(asked.Kind, "ask");
    EXPECT_EQ(asked.ButtonsShown, Prompter::Buttons::YesNo);
    // In the order the file holds them: a measurement's note before its employee.
    EXPECT_EQ(asked.Text, QString::fromUtf8("The datafile day.cd5 cannot hold the characters “王”, “Ł” (its character "
                                            "set is Windows-1252).\n\n"
                                            "    “王 checked the grip” saved as “? checked the grip”\n"
                                            "    “Zoë Łukasiewicz” saved as “Zoë Lukasiewicz”\n\n"
                                            "Save with the nearest letters the file can hold?\n"
                                            "Yes: save with the nearest letters. No: do not save."))
        << asked.Text.toStdString();

    // Yes: written with the nearest letters, in the code page's bytes.
    prompter.Log.clear();
    prompter.Answers = {Prompter::Answer::Yes};
    ASSERT_TRUE(SaveDatafile(ws, ws.OpenFolders.Count()));
    EXPECT_TRUE(folder->File->DataSaved);
    ASSERT_EQ(prompter.Log.size(), 1u);
    const QByteArray bytes = ReadBytes(path);
    EXPECT_THAT(bytes, ContainsText("\r\nZo\xEB Lukasiewicz\r\n")) << bytes.left(400).toStdString();
    EXPECT_THAT(bytes, ContainsText("\r\n? checked the grip\r\n"));
    EXPECT_THAT(bytes, ::testing::Not(ContainsText("?ukasiewicz")));

    // Read back: the texts DatafileReadBack gave, and saved again the same bytes without a question.
    Workspace other{Application{}, prompter, clock};
    prompter.Log.clear();
    ASSERT_TRUE(OpenDatafile(other, path));
    EXPECT_EQ(FirstOpened(other).Employee, DatafileReadBack(employee));
    EXPECT_EQ(FirstOpened(other).Employee, QString::fromUtf8("Zoë Lukasiewicz"));
    EXPECT_EQ(FirstOpened(other).Note, DatafileReadBack(note));
    const QString again = PathOf("again.cd5");
    other.OpenFolders.Item(1)->File->File_Name = again;
    ASSERT_TRUE(SaveDatafile(other, 1));
    EXPECT_TRUE(prompter.Log.empty());
    EXPECT_EQ(ReadBytes(again), bytes);
}

// Texts the code page holds are saved without a question, each byte its character's.
TEST_F(DatafileTextSave, HeldTextsSaveWithoutAsking)
{
    const QString employee = QString::fromUtf8("Renée Løvstad");
    auto folder = Day(employee, QString::fromUtf8("Œuvre — 5 €"));
    ASSERT_TRUE(SaveAlone(folder, PathOf("held.cd5")));
    EXPECT_TRUE(prompter.Log.empty());
    const QByteArray bytes = ReadBytes(PathOf("held.cd5"));
    EXPECT_THAT(bytes, ContainsText("\r\nRen\xE9" "e L\xF8vstad\r\n"));
    EXPECT_THAT(bytes, ContainsText("\r\n\x8Cuvre \x97 5 \x80\r\n"));
    Workspace other{Application{}, prompter, clock};
    ASSERT_TRUE(OpenDatafile(other, PathOf("held.cd5")));
    EXPECT_EQ(FirstOpened(other).Employee, employee);
}

// The log datafile asks the same way.
TEST_F(DatafileTextSave, LogDatafileAsksToo)
{
    auto folder = SyntheticData::WholeBodyLogs(3, 1, 4);
    folder->Groups.Item(1)->Measurements.Item(1)->Tool = QString::fromUtf8("Łopata");
    prompter.Answers = {Prompter::Answer::No};
    EXPECT_FALSE(SaveAlone(folder, PathOf("logs.cd8")));
    EXPECT_FALSE(QFile::exists(PathOf("logs.cd8")));
    ASSERT_EQ(prompter.Log.size(), 1u);
    EXPECT_THAT(prompter.Log[0].Text, ContainsText(QString::fromUtf8("“Łopata” saved as “Lopata”")));
    prompter.Answers = {Prompter::Answer::Yes};
    ASSERT_TRUE(SaveDatafile(ws, ws.OpenFolders.Count()));
    Workspace other{Application{}, prompter, clock};
    ASSERT_TRUE(OpenDatafile(other, PathOf("logs.cd8")));
    EXPECT_EQ(other.OpenFolders.Item(1)->Groups.Item(1)->Measurements.Item(1)->Tool, "Lopata");
}

}  // namespace
