#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString Cli = QStringLiteral(TREMORA_BINARY_DIR "/bin/tremora-cli");

QString Sample(const char* name)
{
    return QStringLiteral(TREMORA_SOURCE_DIR "/resources/samples/") + QLatin1String(name);
}

struct CliResult {
    int Code = -1;
    QByteArray Out, Err;
};

CliResult RunCli(const QStringList& args)
{
    QProcess p;
    p.start(Cli, args);
    CliResult r;
    if (!p.waitForFinished(60000))
        return r;
    r.Code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.Out = p.readAllStandardOutput();
    r.Err = p.readAllStandardError();
    return r;
}

QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(Cli, DumpPrintsEveryPropertyByName)
{
    const CliResult r = RunCli({"dump", Sample("whole-body-logs.cd8")});
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    const QJsonArray folders = QJsonDocument::fromJson(r.Out).array();
    ASSERT_EQ(folders.size(), 2);
    const QJsonObject folder = folders[0].toObject();
    EXPECT_EQ(folder["GroupBy"].toString(), "Employee");
    EXPECT_TRUE(folder["IsTrevan"].toBool());
    const QJsonObject log = folder["Groups"].toArray()[0].toObject()["Measurements"].toArray()[0].toObject();
    EXPECT_EQ(log["Class"].toString(), "clsA8MeasurementData");
    EXPECT_EQ(log["ModeStr"].toString(), "WBV");
    EXPECT_EQ(log["iMeasurementType"].toInt(), 2);
    const QJsonArray records = log["TimeHistory"].toArray();
    ASSERT_EQ(records.size(), 120);
    EXPECT_TRUE(records[0].toObject().contains("VDVDominantAxisDirection"));
    EXPECT_EQ(records[0].toObject()["AEq"].toArray().size(), 3);

    const CliResult survey = RunCli({"dump", Sample("location-survey.cd3")});
    ASSERT_EQ(survey.Code, 0);
    const QJsonObject surveyFolder = QJsonDocument::fromJson(survey.Out).array()[0].toObject();
    EXPECT_EQ(surveyFolder["Locations"].toArray().size(), 5);
    EXPECT_EQ(surveyFolder["Octaves"].toArray().size(), 8);
    EXPECT_TRUE(surveyFolder["Octaves"].toArray()[0].toObject().contains("Oct1k"));
}

// Resaving a sample gives the same bytes for the kinds that do not record their own name.
TEST(Cli, ResaveWritesTheSameKind)
{
    QTemporaryDir dir;
    for (const char* name : {"hand-arm-day.cd5", "location-survey.cd3", "whole-body-logs.cd8"}) {
        const QString out = dir.filePath(QLatin1String(name));
        const CliResult r = RunCli({"resave", Sample(name), out});
        ASSERT_EQ(r.Code, 0) << name << r.Err.toStdString();
        if (!QString(name).endsWith(".cd8")) {
            EXPECT_EQ(Bytes(out), Bytes(Sample(name))) << name;
        }
        const CliResult a = RunCli({"dump", Sample(name)});
        const CliResult b = RunCli({"dump", out});
        QJsonArray fa = QJsonDocument::fromJson(a.Out).array(), fb = QJsonDocument::fromJson(b.Out).array();
        ASSERT_EQ(fa.size(), fb.size());
        for (int i = 0; i < fa.size(); ++i) {
            QJsonObject oa = fa[i].toObject(), ob = fb[i].toObject();
            oa.remove("File");
            ob.remove("File");
            EXPECT_EQ(oa, ob) << name;
        }
    }
}

TEST(Cli, UnreadableFileFailsWithTheMessageOnStderr)
{
    QTemporaryDir dir;
    const QString bad = dir.filePath("bad.cd5");
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("1/Employee\r\nonly a name\r\n");
    f.close();
    struct Case {
        QStringList args;
        const char* message;
    };
    const Case cases[] = {
        {{"dump", bad}, "62: Input past end of file"},
        {{"dump", dir.filePath("missing.cd8")}, "53: File not found"},
        {{"resave", bad, dir.filePath("out.cd5")}, "62: Input past end of file"},
        {{"dump", dir.filePath("notes.txt")}, "not a datafile"},
        {{"frobnicate"}, "unknown command"},
    };
    for (const auto& c : cases) {
        const CliResult r = RunCli(c.args);
        EXPECT_NE(r.Code, 0) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.Err.contains(c.message)) << r.Err.toStdString();
        EXPECT_TRUE(r.Out.isEmpty());
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("out.cd5")));
}
