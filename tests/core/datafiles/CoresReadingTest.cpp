// A measurement datafile read on a second core gives exactly what the reading in order gives: the same
// folders, the same error and the same folders kept before it, whatever the file holds.
#include "DatafileTestSupport.h"
#include "testdata/SyntheticData.h"

#include <QBuffer>
#include <QRegularExpression>

namespace {

struct Reading {
    bool Ok = false;
    QJsonArray Folders;
    QStringList Messages;
};

class CoresReading : public DatafileTest {
protected:
    // A file of two folders of hand-arm measurements, some with interval records.
    QByteArray SampleFile()
    {
        const QString path = PathOf("sample.cd5");
        auto first = SyntheticData::HandArmDay(3, 180, 4);
        auto second = SyntheticData::HandArmDay(4, 120, 0);
        Adopt(first, path);
        Adopt(second, path);
        second->File = first->File;
        EXPECT_TRUE(SaveDatafile(ws, ws.OpenFolders.Count()));
        return ReadBytes(path);
    }

    Reading Read(const QByteArray& bytes, int otherCores)
    {
        ScriptedPrompter shown;
        Workspace other{Application{}, shown, clock};
        QBuffer input;
        input.setData(bytes);
        input.open(QIODevice::ReadOnly);
        auto file = std::make_shared<clsFile>();
        file->File_Name = PathOf("read.cd5");
        Reading r;
        r.Ok = ReadMeasurementDatafile(other, file, input, otherCores);
        r.Folders = WithoutFiles(FoldersToJson(other.OpenFolders));
        for (const auto& s : shown.Log)
            r.Messages << s.Text;
        return r;
    }
};

// The nth match of the pattern in the bytes (from 0), or -1.
qsizetype NthMatch(const QByteArray& bytes, const QByteArray& pattern, int n)
{
    qsizetype at = -1;
    for (int i = 0; i <= n; ++i) {
        at = bytes.indexOf(pattern, at + 1);
        if (at < 0)
            return -1;
    }
    return at;
}

}  // namespace

TEST_F(CoresReading, GivesWhatTheReadingInOrderGives)
{
    const QByteArray sample = SampleFile();
    ASSERT_GT(sample.size(), 100000);
    // Where each change is made: a line that begins a measurement (its inclusion flag) deep in a group.
    const qsizetype middle = NthMatch(sample, "\r\nY\r\n", 90);
    const qsizetype later = NthMatch(sample, "\r\nY\r\n", 200);
    ASSERT_GT(middle, 0);
    ASSERT_GT(later, middle);
    // The first group's count: the line before its type code and its first measurement's inclusion flag.
    const qsizetype count =
        QRegularExpression(QStringLiteral("\r\n(\\d+)\r\n1\r\nY\r\n")).match(QString::fromLatin1(sample)).capturedStart(1);
    ASSERT_GT(count, 0);

    struct Change {
        const char* name;
        std::function<QByteArray(QByteArray)> apply;
    };
    const std::vector<Change> changes = {
        {"unchanged", [](QByteArray b) { return b; }},
        {"LF line ends", [](QByteArray b) { return b.replace("\r\n", "\n"); }},
        {"CR line ends", [](QByteArray b) { return b.replace("\r\n", "\r"); }},
        {"CR line ends from the middle on",
         [&](QByteArray b) { return b.left(middle) + b.mid(middle).replace("\r\n", "\r"); }},
        {"LF line ends in one stretch",
         [&](QByteArray b) { return b.left(middle) + b.mid(middle, 3000).replace("\r\n", "\n") + b.mid(middle + 3000); }},
        // One line fewer: the item shares its line with the next one.
        {"two items on one line", [&](QByteArray b) { return b.replace(middle, 5, "\r\nY,"); }},
        {"a quoted item with a comma", [&](QByteArray b) { return b.replace(middle, 5, "\r\n\"Y,1\"\r\n"); }},
        {"a blank line between measurements", [&](QByteArray b) { return b.insert(middle, "\r\n"); }},
        {"a stray text where a number belongs", [&](QByteArray b) { return b.replace(later + 5, 2, "x\r"); }},
        {"cut in a measurement", [&](QByteArray b) { return b.left(later + 40); }},
        {"cut after a CR", [&](QByteArray b) { return b.left(later + 1); }},
        {"cut in the second folder", [&](QByteArray b) { return b.left(b.size() - 2000); }},
        {"the last line end missing", [](QByteArray b) { return b.left(b.size() - 2); }},
        {"more measurements counted than written", [&](QByteArray b) { return b.replace(count, 0, "9"); }},
        {"fewer measurements counted than written", [&](QByteArray b) { return b.replace(count, 1, ""); }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        const QByteArray bytes = change.apply(sample);
        const Reading inOrder = Read(bytes, 0);
        const Reading onCores = Read(bytes, 1);
        EXPECT_EQ(onCores.Ok, inOrder.Ok);
        EXPECT_EQ(onCores.Messages, inOrder.Messages);
        EXPECT_EQ(onCores.Folders, inOrder.Folders);
    }
    // The unchanged file is read whole, and the changed ones do not all fail alike.
    EXPECT_TRUE(Read(sample, 1).Ok);
    EXPECT_EQ(Read(sample, 1).Folders.size(), 2);
    EXPECT_FALSE(Read(sample.left(later + 40), 1).Ok);
    EXPECT_EQ(Read(sample.left(sample.size() - 2000), 1).Folders.size(), 1);
}
