// What stands at a datafile's path besides a regular file, files that would grow without bound, files whose
// counts disagree with their records, and names of the other kind.
#include "DatafileTestSupport.h"
#include "testdata/SyntheticData.h"

#include <algorithm>
#include <QElapsedTimer>
#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>


namespace {

// The kind of thing at path (symbolic links followed), as stat's type bits; 0 when nothing is there.
mode_t KindAt(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

// Makes each kind of thing that is not a regular file; false when this system does not let the test make it.
bool MakeNode(const QString& path, mode_t kind, int* socketOut)
{
    const QByteArray p = QFile::encodeName(path);
    switch (kind) {
    case S_IFIFO:
        return ::mkfifo(p.constData(), 0600) == 0;
    case S_IFDIR:
        return ::mkdir(p.constData(), 0700) == 0;
    case S_IFCHR:
        // A second null device: nothing is lost if it were written, and the test sees whether it stayed one.
        return ::mknod(p.constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    case S_IFSOCK: {
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (s < 0 || static_cast<std::size_t>(p.size()) >= sizeof address.sun_path)
            return false;
        std::memcpy(address.sun_path, p.constData(), static_cast<std::size_t>(p.size()));
        *socketOut = s;
        return ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    default:
        return false;
    }
}

struct NodeCase {
    const char* name;
    mode_t kind;
    const char* words;  // what the message says it is
};

const NodeCase NodeCases[] = {
    {"FIFO", S_IFIFO, "it is a FIFO, not a regular file"},
    {"folder", S_IFDIR, "it is a folder, not a regular file"},
    {"character device", S_IFCHR, "it is a character device, not a regular file"},
    {"socket", S_IFSOCK, "it is a socket, not a regular file"},
};

// The folders' JSON without the labels that a legacy location datafile does not hold (a measurement datafile
// gives them their defaults).
QJsonArray WithoutLabels(QJsonArray folders)
{
    for (auto&& f : folders) {
        QJsonObject folder = f.toObject();
        QJsonArray groups = folder["Groups"].toArray();
        for (auto&& g : groups) {
            QJsonObject group = g.toObject();
            QJsonArray measurements = group["Measurements"].toArray();
            for (auto&& m : measurements) {
                QJsonObject o = m.toObject();
                for (const char* key : {"UserRecord", "Employee", "Tool", "Location"})
                    o.remove(key);
                m = o;
            }
            group["Measurements"] = measurements;
            g = group;
        }
        folder["Groups"] = groups;
        f = folder;
    }
    return folders;
}

// The lines of a datafile's bytes (without their ends).
QList<QByteArray> LinesOf(const QByteArray& bytes) { return bytes.split('\n'); }

// The bytes again with line `index` (from 0) replaced.
QByteArray WithLine(const QByteArray& bytes, int index, const QByteArray& line)
{
    QList<QByteArray> lines = LinesOf(bytes);
    lines[index] = line + "\r";
    return lines.join('\n');
}

}  // namespace

// Saving onto a FIFO, a folder, a device or a socket (directly or through a symbolic link) is refused with a
// message naming the path, and what stands there stays as it was; opening one is refused the same way, at once.
TEST_F(DatafileTest, OnlyRegularFilesAreWrittenOrRead)
{
    for (const NodeCase& c : NodeCases) {
        for (const bool throughLink : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (throughLink ? " through a link" : ""));
            const QString node = PathOf(QStringLiteral("%1-%2.cd5").arg(c.name).arg(throughLink).replace(' ', '-'));
            int socket = -1;
            if (!MakeNode(node, c.kind, &socket)) {
                std::cout << "[ note ] cannot make a " << c.name << " here (" << std::strerror(errno) << ")\n";
                continue;
            }
            QString path = node;
            if (throughLink) {
                path = node + QStringLiteral("-link.cd5");
                ASSERT_TRUE(QFile::link(node, path));
            }
            prompter.Log.clear();
            auto folder = SyntheticData::HandArmDay(4, 2, 0);
            EXPECT_FALSE(SaveAlone(folder, path));
            EXPECT_EQ(KindAt(node), c.kind);
            EXPECT_EQ(KindAt(path), c.kind);
            EXPECT_FALSE(folder->File->DataSaved);
            ASSERT_EQ(prompter.Log.size(), 1u);
            EXPECT_EQ(prompter.Log[0].Text,
                      QStringLiteral("Cannot save %1: %2 (75: Path/File access error)").arg(path, c.words));
            ws.OpenFolders.Clear();

            prompter.Log.clear();
            QElapsedTimer timer;
            timer.start();
            EXPECT_FALSE(OpenDatafile(ws, path));
            EXPECT_LT(timer.elapsed(), 5000);
            ASSERT_EQ(prompter.Log.size(), 1u);
            EXPECT_EQ(prompter.Log[0].Text,
                      QStringLiteral("Cannot open %1: %2 (75: Path/File access error)").arg(path, c.words));
            EXPECT_EQ(ws.OpenFolders.Count(), 0);
            if (socket >= 0)
                ::close(socket);
        }
    }
    // The endless device of every system, under a datafile's name.
    const QString zero = PathOf("z.cd8");
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    prompter.Log.clear();
    EXPECT_FALSE(OpenDatafile(ws, zero));
    ASSERT_EQ(prompter.Log.size(), 1u);
    EXPECT_TRUE(prompter.Log[0].Text.startsWith("Cannot open " + zero + ": it is a character device"));
}

// A line longer than any field, and a file larger than the computer's memory, fail with a message instead of
// being read whole; a text the reader would refuse is not written either.
TEST_F(DatafileTest, OverlongLinesAndFilesAreRefused)
{
    struct Case {
        const char* name;
        const char* file;
        QByteArray bytes;
        QString line;  // where the long line begins
    };
    const QByteArray endless(5 << 20, 'x');
    const QByteArray blanks(5 << 20, ' ');
    const Case cases[] = {
        {"a name line of 5 MB", "a.cd5", "1/Employee\r\n" + endless + "\r\n", "2"},
        {"a header of 5 MB without a line end", "b.cd8", endless, "1"},
        {"5 MB of blanks before a count", "c.cd5", "1/Employee\r\nF\r\nI\r\nS\r\n" + blanks + "1\r\n", "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.Log.clear();
        WriteBytes(PathOf(c.file), c.bytes);
        EXPECT_FALSE(OpenDatafile(ws, PathOf(c.file)));
        ASSERT_EQ(prompter.Log.size(), 1u);
        EXPECT_TRUE(prompter.Log[0].Text.startsWith("Cannot open " + PathOf(c.file) + ": line " + c.line + ": "))
            << prompter.Log[0].Text.toStdString();
        EXPECT_THAT(prompter.Log[0].Text, ContainsText("a line is longer than any field of a datafile"))
            << prompter.Log[0].Text.toStdString();
        EXPECT_EQ(ws.OpenFolders.Count(), 0);
    }

    auto folder = SyntheticData::HandArmDay(4, 2, 0);
    folder->Groups.Item(1)->Measurements.Item(1)->Note = QString(5 << 20, QLatin1Char('n'));
    prompter.Log.clear();
    EXPECT_FALSE(SaveAlone(folder, PathOf("note.cd5")));
    EXPECT_FALSE(QFile::exists(PathOf("note.cd5")));
    ASSERT_EQ(prompter.Log.size(), 1u);
    EXPECT_THAT(prompter.Log[0].Text, ContainsText("a text is longer than a datafile field can hold"));

    // A sparse file one byte larger than the memory: refused before a byte of it is read.
    const QString huge = PathOf("huge.cd5");
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const qint64 memory = qint64(::sysconf(_SC_PHYS_PAGES)) * ::sysconf(_SC_PAGE_SIZE);
        if (!f.resize(memory + 1))
            GTEST_SKIP() << "this file system holds no sparse file of " << memory + 1 << " bytes";
    }
    prompter.Log.clear();
    EXPECT_FALSE(OpenDatafile(ws, huge));
    ASSERT_EQ(prompter.Log.size(), 1u);
    EXPECT_EQ(prompter.Log[0].Text, "Cannot open " + huge +
                                        ": the file is larger than this computer's memory can hold (7: Out of memory)");
}

// A count that disagrees with the records after it fails the open, naming the count's line, the count and what
// the file holds; nothing of the file opens, not even the folders before the fault.
TEST_F(DatafileTest, CountsThatDisagreeWithTheRecordsFailTheOpen)
{
    // Two folders per file; every third measurement of the first family has 3 interval records, every log 3.
    QByteArray measurements, logs;
    int logGroups = 0;
    for (const bool log : {false, true}) {
        Workspace writer{Application{}, prompter, clock};
        auto first = log ? SyntheticData::WholeBodyLogs(1, 4, 3) : SyntheticData::HandArmDay(1, 8, 3);
        if (log)
            logGroups = first->Groups.Count();
        auto second = log ? SyntheticData::WholeBodyLogs(2, 2, 3) : SyntheticData::HandArmDay(2, 4, 3);
        auto file = std::make_shared<clsFile>();
        file->FileId = "1";
        file->File_Name = PathOf(log ? "two.cd8" : "two.cd5");
        file->IsTrevan = log;
        first->File = second->File = file;
        writer.OpenFolders.Add(first);
        writer.OpenFolders.Add(second);
        ASSERT_TRUE(SaveDatafile(writer, 1));
        (log ? logs : measurements) = ReadBytes(file->File_Name);
    }
    const QByteArray header = LinesOf(measurements)[0].chopped(1);
    ASSERT_TRUE(header.startsWith("2/"));
    // The first interval record count of each kind: in a measurement datafile the line before the nine interval
    // lines, in a log datafile 20 lines before the placeholder line.
    auto countLine = [](const QByteArray& bytes, bool log) {
        const QList<QByteArray> lines = LinesOf(bytes);
        for (int i = 1; i < lines.size(); ++i) {
            if (log && lines[i].startsWith("0.0000/0.0000/") && lines[i].contains("//////"))
                return i - 20;
            if (!log && lines[i - 1] == "3\r" && lines[i].count('/') == 2)
                return i - 1;
        }
        return -1;
    };
    const int inMeasurements = countLine(measurements, false);
    const int inLogs = countLine(logs, true);
    ASSERT_GT(inMeasurements, 0);
    ASSERT_GT(inLogs, 0);
    ASSERT_EQ(LinesOf(logs)[inLogs], "3\r");
    // The group headers of the first folder of the measurement datafile (it has no locations, so its group count
    // is line 11): after the group count or a measurement's four closing "TBA" lines stands a measurement (its
    // inclusion mark), a group header (its first measurement's inclusion mark its sixth line) or the folder's end.
    const QList<QByteArray> lines = LinesOf(measurements);
    ASSERT_EQ(lines[10], "0\r");
    const int groupCountLine = 11;
    auto mark = [&](int i) { return lines[i] == "Y\r" || lines[i] == "N\r"; };
    // Exactly four: nine stand in place of the interval lines of a measurement without interval records.
    auto closed = [&](int i) {
        return lines[i] != "TBA\r" && lines[i - 5] != "TBA\r" &&
               std::all_of(lines.begin() + i - 4, lines.begin() + i, [](const QByteArray& l) { return l == "TBA\r"; });
    };
    QList<int> headers;
    for (int i = groupCountLine + 1; i + 5 < lines.size(); ++i) {
        if (i != groupCountLine + 1 && !closed(i))
            continue;
        if (mark(i))
            continue;  // the next measurement of the group
        if (!mark(i + 5))
            break;  // the first folder's snapshot count
        headers.append(i);
    }
    const int groups = headers.size();
    ASSERT_GE(groups, 3);
    ASSERT_EQ(lines[groupCountLine].chopped(1).toInt(), groups);
    const int firstCount = headers.front() + 3, lastCount = headers.back() + 3;
    const int first = lines[firstCount].chopped(1).toInt(), last = lines[lastCount].chopped(1).toInt();
    ASSERT_GE(first, 1);
    ASSERT_GE(last, 1);
    // The group headers of the first folder of the log datafile: a number, type code, integration and units, the
    // measurement count, two empty lines and a log (twenty numbers) after them.
    const QList<QByteArray> logLines = LinesOf(logs);
    auto numeric = [&](int i) {
        bool ok = false;
        logLines[i].chopped(1).toDouble(&ok);
        return ok;
    };
    QList<int> logHeaders;
    for (int i = 1; i + 30 < logLines.size(); ++i) {
        bool header = numeric(i + 1) && numeric(i + 7) && logLines[i + 8] == "\r" && logLines[i + 9] == "\r";
        for (int j = i + 10; header && j < i + 30; ++j)
            header = numeric(j);
        if (header)
            logHeaders.append(i);
    }
    ASSERT_GE(logGroups, 2);
    ASSERT_GE(logHeaders.size(), logGroups + 1);
    const int logGroupCountLine = logHeaders.front() - 1;
    ASSERT_EQ(logLines[logGroupCountLine].chopped(1).toInt(), logGroups);
    const int firstLogCount = logHeaders[0] + 7, lastLogCount = logHeaders[logGroups - 1] + 7;
    const int firstLogs = logLines[firstLogCount].chopped(1).toInt(), lastLogs = logLines[lastLogCount].chopped(1).toInt();
    ASSERT_GE(firstLogs, 1);
    ASSERT_GE(lastLogs, 1);
    auto number = [](int n) { return QByteArray::number(n); };
    auto mismatch = [](const char* what, int line, int expected, int found) {
        return QStringLiteral("line %1: %2 expected %3, found %4").arg(line + 1).arg(QLatin1String(what)).arg(expected).arg(found);
    };

    struct Case {
        const char* name;
        const char* file;
        QByteArray bytes;
        QString message;
    };
    const Case cases[] = {
        {"a folder count below the folders", "low.cd5", WithLine(measurements, 0, "1/" + header.mid(2)),
         "line 1: folder count expected 1, found 2"},
        {"a folder count above the folders", "high.cd5", WithLine(measurements, 0, "3/" + header.mid(2)),
         "line 1: folder count expected 3, found 2"},
        {"a log folder count below the folders", "low.cd8", WithLine(logs, 0, "1/" + header.mid(2)),
         "line 1: folder count expected 1, found 2"},
        {"a group count above the groups of the first folder", "groups-high.cd5",
         WithLine(measurements, groupCountLine, number(groups + 1)), mismatch("group count", groupCountLine, groups + 1, groups)},
        {"a group count below the groups of the first folder", "groups-low.cd5",
         WithLine(measurements, groupCountLine, number(groups - 1)), mismatch("group count", groupCountLine, groups - 1, groups)},
        {"a group count of none in the first folder", "groups-none.cd5",
         WithLine(measurements, groupCountLine, "0"), mismatch("group count", groupCountLine, 0, groups)},
        {"a measurement count above a group's, another group after it", "first-high.cd5",
         WithLine(measurements, firstCount, number(first + 1)), mismatch("measurement count", firstCount, first + 1, first)},
        {"a measurement count below a group's, another group after it", "first-low.cd5",
         WithLine(measurements, firstCount, number(first - 1)), mismatch("measurement count", firstCount, first - 1, first)},
        {"a measurement count far above a group's", "first-far.cd5",
         WithLine(measurements, firstCount, number(first + 40)), mismatch("measurement count", firstCount, first + 40, first)},
        {"a measurement count above the last group's, the next folder after it", "last-high.cd5",
         WithLine(measurements, lastCount, number(last + 1)), mismatch("measurement count", lastCount, last + 1, last)},
        {"a measurement count below the last group's, the next folder after it", "last-low.cd5",
         WithLine(measurements, lastCount, number(last - 1)), mismatch("measurement count", lastCount, last - 1, last)},
        {"a log group count above the groups of the first folder", "groups-high.cd8",
         WithLine(logs, logGroupCountLine, number(logGroups + 1)), mismatch("group count", logGroupCountLine, logGroups + 1, logGroups)},
        {"a log group count below the groups of the first folder", "groups-low.cd8",
         WithLine(logs, logGroupCountLine, number(logGroups - 1)), mismatch("group count", logGroupCountLine, logGroups - 1, logGroups)},
        {"a log group count of none in the first folder", "groups-none.cd8",
         WithLine(logs, logGroupCountLine, "0"), mismatch("group count", logGroupCountLine, 0, logGroups)},
        {"a log count above a group's, another group after it", "first-high.cd8",
         WithLine(logs, firstLogCount, number(firstLogs + 1)), mismatch("measurement count", firstLogCount, firstLogs + 1, firstLogs)},
        {"a log count below a group's, another group after it", "first-low.cd8",
         WithLine(logs, firstLogCount, number(firstLogs - 1)), mismatch("measurement count", firstLogCount, firstLogs - 1, firstLogs)},
        {"a log count above the last group's, the next folder after it", "last-high.cd8",
         WithLine(logs, lastLogCount, number(lastLogs + 1)), mismatch("measurement count", lastLogCount, lastLogs + 1, lastLogs)},
        {"a log count below the last group's, the next folder after it", "last-low.cd8",
         WithLine(logs, lastLogCount, number(lastLogs - 1)), mismatch("measurement count", lastLogCount, lastLogs - 1, lastLogs)},
        {"interval records counted too many", "more.cd5", WithLine(measurements, inMeasurements, "100"),
         QStringLiteral("line %1: interval records expected 100, found 3").arg(inMeasurements + 1)},
        {"interval records counted too few", "fewer.cd5", WithLine(measurements, inMeasurements, "2"),
         QStringLiteral("line %1: interval records expected 2, found 3").arg(inMeasurements + 1)},
        {"log records counted too many", "more.cd8", WithLine(logs, inLogs, "100"),
         QStringLiteral("line %1: interval records expected 100, found 3").arg(inLogs + 1)},
        {"log records counted too few", "fewer.cd8", WithLine(logs, inLogs, "2"),
         QStringLiteral("line %1: interval records expected 2, found 3").arg(inLogs + 1)},
        {"log records counted where there are none", "none.cd8", WithLine(logs, inLogs, "0"),
         QStringLiteral("line %1: interval records expected 0, found 3").arg(inLogs + 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.Log.clear();
        WriteBytes(PathOf(c.file), c.bytes);
        Workspace reader{Application{}, prompter, clock};
        EXPECT_FALSE(OpenDatafile(reader, PathOf(c.file)));
        EXPECT_EQ(reader.OpenFolders.Count(), 0);
        ASSERT_EQ(prompter.Log.size(), 1u);
        EXPECT_EQ(prompter.Log[0].Text, "Cannot open " + PathOf(c.file) + ": " + c.message + " (13: Type mismatch)");
        EXPECT_EQ(prompter.Log[0].IconShown, Prompter::Icon::Critical);
    }
    // The files as written open whole.
    for (const auto& [name, bytes] : {std::pair{"whole.cd5", measurements}, std::pair{"whole.cd8", logs}}) {
        const QString path = PathOf(name);
        WriteBytes(path, bytes);
        bool ok = false;
        EXPECT_EQ(OpenedJson(path, &ok).size(), 2);
        EXPECT_TRUE(ok);
    }
}

// The counts of the records both layouts share: locations, their readings and octave snapshots, in the first of
// two folders (another record of the same kind, the group count or the next folder after them) and in the last.
TEST_F(DatafileTest, LocationAndSnapshotCountsThatDisagreeFailTheOpen)
{
    for (const bool log : {false, true}) {
        const char* const extension = log ? ".cd8" : ".cd5";
        SCOPED_TRACE(extension);
        QByteArray bytes;
        {
            Workspace writer{Application{}, prompter, clock};
            auto file = std::make_shared<clsFile>();
            file->FileId = "1";
            file->File_Name = PathOf(QStringLiteral("survey") + extension);
            file->IsTrevan = log;
            for (const std::uint32_t seed : {1u, 2u}) {
                auto folder = log ? SyntheticData::WholeBodyLogs(seed, 2, 3) : SyntheticData::HandArmDay(seed, 4, 3);
                const auto survey = SyntheticData::LocationSurvey(seed, 2, 2);
                folder->Locations = survey->Locations;
                folder->Octaves = survey->Octaves;
                // Names found once in the file: locations "Survey 1A", "Survey 1B", ...; snapshots 9101, 9102, ...
                int n = 0;
                for (const auto& location : *folder->Locations)
                    location->Name = QStringLiteral("Survey %1%2").arg(seed).arg(QChar(u'A' + n++));
                n = 0;
                for (const auto& octave : *folder->Octaves)
                    octave->Name = QString::number(9000 + 100 * seed + ++n);
                folder->File = file;
                writer.OpenFolders.Add(folder);
            }
            ASSERT_TRUE(SaveDatafile(writer, 1));
            bytes = ReadBytes(file->File_Name);
        }
        const QList<QByteArray> lines = LinesOf(bytes);
        auto lineOf = [&](const char* text) {
            const int i = static_cast<int>(lines.indexOf(QByteArray(text) + "\r"));
            EXPECT_GT(i, 0) << text;
            return i;
        };
        // A location header: name, number, note, reading count; the location count stands before the first.
        const int locations = lineOf("Survey 1A") - 1, firstReadings = lineOf("Survey 1A") + 3,
                  lastReadings = lineOf("Survey 1B") + 3;
        const int snapshots = lineOf("9101") - 1, lastSnapshots = lineOf("9201") - 1;
        ASSERT_FALSE(HasFailure());
        struct Case {
            const char* name;
            int line;
            const char* what;
        };
        const Case cases[] = {
            {"location count", locations, "location count"},
            {"readings of the first location, another location after them", firstReadings, "location record count"},
            {"readings of the last location, the group count after them", lastReadings, "location record count"},
            {"snapshots of the first folder, the next folder after them", snapshots, "snapshot count"},
            {"snapshots of the last folder, the end of the file after them", lastSnapshots, "snapshot count"},
        };
        for (const Case& c : cases) {
            const int written = lines[c.line].chopped(1).toInt();
            ASSERT_GE(written, 1) << c.name;
            for (const int change : {+1, -1}) {
                SCOPED_TRACE(std::string(c.name) + (change > 0 ? ", one more" : ", one fewer"));
                const QString path = PathOf(QStringLiteral("changed") + extension);
                WriteBytes(path, WithLine(bytes, c.line, QByteArray::number(written + change)));
                prompter.Log.clear();
                Workspace reader{Application{}, prompter, clock};
                EXPECT_FALSE(OpenDatafile(reader, path));
                EXPECT_EQ(reader.OpenFolders.Count(), 0);
                ASSERT_EQ(prompter.Log.size(), 1u);
                EXPECT_EQ(prompter.Log[0].Text, QStringLiteral("Cannot open %1: line %2: %3 expected %4, found %5 (13: Type mismatch)")
                                                    .arg(path)
                                                    .arg(c.line + 1)
                                                    .arg(QLatin1String(c.what))
                                                    .arg(written + change)
                                                    .arg(written));
            }
        }
        // As written, both folders open with their locations and snapshots.
        const QString path = PathOf(QStringLiteral("whole") + extension);
        WriteBytes(path, bytes);
        Workspace reader{Application{}, prompter, clock};
        ASSERT_TRUE(OpenDatafile(reader, path));
        ASSERT_EQ(reader.OpenFolders.Count(), 2);
        EXPECT_EQ(reader.OpenFolders.Item(1)->Locations->Count(), 2);
        EXPECT_EQ(reader.OpenFolders.Item(2)->Octaves->Count(), 2);
    }
}

// Save As writes the layout its name calls for where that layout holds the data, and refuses otherwise: nothing is
// written, and the file keeps its name and kind.
TEST_F(DatafileTest, TheNameChoosesTheLayoutWhereItCanHoldTheData)
{
    const QString samples = QStringLiteral(TREMORA_SOURCE_DIR "/resources/samples/");
    struct Case {
        const char* sample;
        const char* target;
        const char* refusal;  // "" when the file is written and reads back with the same folders
    };
    const Case cases[] = {
        {"hand-arm-day.cd5", "x.cd8", "a log datafile (.cd8) cannot hold measurements; name it .cd5"},
        {"hand-arm-day.cd5", "x.cd3",
         "a legacy location datafile (.cd3) cannot hold all the measurements' fields; name it .cd5"},
        {"hand-arm-day.cd5", "x.txt", "the name is of no datafile kind; name it .cd5"},
        {"whole-body-logs.cd8", "x.cd5", "only a log datafile (.cd8) can hold logs; name it .cd8"},
        {"whole-body-logs.cd8", "x.cd3", "only a log datafile (.cd8) can hold logs; name it .cd8"},
        {"hand-arm-day.cd5", "copy.cd5", ""},
        {"whole-body-logs.cd8", "copy.cd8", ""},
        {"location-survey.cd3", "copy.cd3", ""},
        {"location-survey.cd3", "full.cd5", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sample) + " as " + c.target);
        prompter.Log.clear();
        Workspace source{Application{}, prompter, clock};
        ASSERT_TRUE(OpenDatafile(source, samples + c.sample));
        const auto file = source.OpenFolders.Item(1)->File;
        const bool wasLog = file->IsTrevan, wasLegacy = file->IsOldStyle;
        const QString target = PathOf(c.target);
        const bool named = SetDatafileName(source, 1, target);
        if (*c.refusal) {
            EXPECT_FALSE(named);
            ASSERT_EQ(prompter.Log.size(), 1u);
            EXPECT_EQ(prompter.Log[0].Text, "Cannot save " + target + ": " + c.refusal);
            EXPECT_EQ(file->File_Name, samples + c.sample);
            EXPECT_EQ(file->IsTrevan, wasLog);
            EXPECT_EQ(file->IsOldStyle, wasLegacy);
            EXPECT_FALSE(QFile::exists(target));
            continue;
        }
        ASSERT_TRUE(named);
        ASSERT_TRUE(SaveDatafile(source, 1));
        bool ok = false;
        const QJsonArray back = OpenedJson(target, &ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(WithoutLabels(back), WithoutLabels(WithoutFiles(FoldersToJson(source.OpenFolders))));
        EXPECT_TRUE(prompter.Log.empty());
    }
}
