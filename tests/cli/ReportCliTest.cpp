#include "../gui/printing/PdfTools.h"
#include "ScriptedPrompter.h"
#include "core/app/Application.h"
#include "core/app/BuildInfo.h"
#include "core/app/Workspace.h"
#include "core/app/FieldCatalogue.h"
#include "core/assessment/MeasurementExport.h"
#include "core/datafiles/FileManager.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// The macro expands to a string literal that the compiler joins to the rest of the path, so the
// program must be built in that folder before these tests run.
const QString ReportCli = QStringLiteral(TREMORA_BINARY_DIR "/bin/tremora-cli");

QString ReportSample(const char* name)
{
    return QStringLiteral(TREMORA_SOURCE_DIR "/resources/samples/") + QLatin1String(name);
}

struct ReportRun {
    // Stays -1 when the process does not start, runs out of time or crashes, so it can never be
    // mistaken for the codes 0, 1 and 2 that the tests expect.
    int Code = -1;
    QString Err;
};

// Runs the report command as on a server: no display, and a platform setting the program must not rely on.
ReportRun RunReport(const QStringList& args, const QString& configHome)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Settings are then looked up below the test's folder, as Tremora/Tremora.ini, and the
    // developer's own preferences cannot change the pages.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    // A fixed British locale keeps number formats equal to those of the workspace that the first
    // test builds in process. LC_ALL overrides LANG and the other LC_ variables that may be
    // inherited.
    env.insert(QStringLiteral("LANG"), QStringLiteral("en_GB.UTF-8"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_GB.UTF-8"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Qt's xcb plugin needs an X display, and DISPLAY has just been removed, so a program that
    // followed this setting would stop before writing a PDF.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    p.setProcessEnvironment(env);
    p.start(ReportCli, QStringList{QStringLiteral("report")} + args);
    ReportRun r;
    // False means that the process failed to start or was still running after two minutes. The
    // result then keeps Code -1 and an empty Err, and the QProcess destructor kills a process that
    // is still running.
    if (!p.waitForFinished(120000))
        return r;
    // exitCode has a meaning only after a normal exit, so a crash is turned into -1.
    r.Code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.Err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Returns the rest of the first line that begins with the label, without outer blanks: "Total
// A(8): 2.5" gives "2.5" for the label "Total A(8): ". The label must match from the first
// character of the line, and without such a line the result is empty.
QString ValueAfter(const QString& page, const QString& label)
{
    for (const QString& line : PageLines(page))
        if (line.startsWith(label))
            return line.mid(label.size()).trimmed();
    return {};
}

// A line of pdfinfo's output ("Title:           ...") without its label.
QString InfoField(const QString& info, const QString& field)
{
    for (const QString& line : info.split(QLatin1Char('\n')))
        if (line.startsWith(field + QLatin1Char(':')))
            return line.mid(field.size() + 1).trimmed();
    return {};
}

// The texts of the XMP elements named local in namespace uri, read as XML (so a packet that is not well formed
// shows as an error rather than a match).
QStringList XmpValues(const QString& xmp, const QString& uri, const QString& local, QString& error)
{
    QStringList values;
    QXmlStreamReader reader(xmp);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.namespaceUri() == uri &&
            reader.name() == local)
            values << reader.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
    }
    if (reader.hasError())
        error = reader.errorString();
    return values;
}

}  // namespace

// Every report is a PDF archives can keep: qpdf finds its structure sound, its document information names its
// title, subject, author (the company in the settings) and the program, its catalogue's XMP metadata identifies
// it as PDF/A-1b and repeats the title, and every font is embedded as a subset under its tagged name. What this
// small check cannot do that a full PDF/A validator does (none is in Debian): the PDF/A-1 rules on the content
// itself (no transparency, blend modes or LZW anywhere, every colour in the output intent's space, the ICC
// profile well formed), the fonts' programs and width tables against each other and every glyph used present,
// every document information entry against its XMP twin and the XMP against its schemas, the file's header and
// trailer bytes, and the rules on annotations, actions and forms.
TEST(CliReport, ReportsAreDescribedArchivablePdfs)
{
    QTemporaryDir config;
    QDir(config.path()).mkpath(QStringLiteral("Tremora"));
    QFile ini(config.filePath(QStringLiteral("Tremora/Tremora.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Settings]\nVersion=" + BuildInfo::VersionText().toLatin1() +
              "\n[Preferences]\nCompany=Northern Quarries & S\xC3\xB8ns plc\n");
    ini.close();
    const QString company = QStringLiteral("Northern Quarries & S\u00F8ns plc");
    const QString creator = InitApplication(QStringLiteral("Tremora")).AppTitle + QLatin1Char(' ') +
                            BuildInfo::VersionDisplayText();
    const struct {
        QStringList args;
        const char* title;
    } cases[] = {
        {{ReportSample("hand-arm-day.cd5"), "--group", "Carl Dunmore", "--tab", "cumulative"},
         "Hand-arm vibration - Cumulative Data"},
        {{ReportSample("hand-arm-day.cd5"), "--all-groups"}, "Hand-arm vibration - Calculator"},
        {{ReportSample("location-survey.cd3"), "--location", "Fan housing"}, "Location Data Table"},
        {{ReportSample("location-survey.cd3"), "--snapshot", "3"}, "Octave Snapshot"},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const QString pdf = config.filePath(QStringLiteral("a%1.pdf").arg(++i));
        const ReportRun r = RunReport(c.args + QStringList{"--out", pdf}, config.path());
        ASSERT_EQ(r.Code, 0) << r.Err.toStdString();

        const QString qpdf = QStandardPaths::findExecutable(QStringLiteral("qpdf"));
        ASSERT_FALSE(qpdf.isEmpty()) << "qpdf was not found on PATH; it comes with the qpdf package";
        QProcess check;
        check.start(qpdf, {QStringLiteral("--check"), pdf});
        ASSERT_TRUE(check.waitForFinished(60000));
        const QString checked = QString::fromUtf8(check.readAllStandardOutput() + check.readAllStandardError());
        // 0: no errors and no warnings (3 would be warnings, 2 errors).
        EXPECT_EQ(check.exitCode(), 0) << checked.toStdString();
        EXPECT_THAT(checked, ContainsText(QStringLiteral("No syntax or stream encoding errors found"))) << checked.toStdString();

        // The catalogue names the colour space the pages are meant for (PDF/A's output intent) and the metadata.
        QProcess catalog;
        catalog.start(qpdf, {QStringLiteral("--show-object=trailer"), pdf});
        ASSERT_TRUE(catalog.waitForFinished(60000));
        const QString trailer = QString::fromLatin1(catalog.readAllStandardOutput());
        const QString root = QRegularExpression(QStringLiteral("/Root (\\d+) 0 R")).match(trailer).captured(1);
        ASSERT_FALSE(root.isEmpty()) << trailer.toStdString();
        catalog.start(qpdf, {QStringLiteral("--show-object=") + root, pdf});
        ASSERT_TRUE(catalog.waitForFinished(60000));
        const QString catalogue = QString::fromLatin1(catalog.readAllStandardOutput());
        EXPECT_THAT(catalogue, ContainsText(QStringLiteral("/OutputIntents [ "))) << catalogue.toStdString();
        EXPECT_THAT(catalogue, ContainsText(QStringLiteral("/Metadata "))) << catalogue.toStdString();

        const QString info = RunPdfTool("pdfinfo", {pdf});
        EXPECT_TRUE(InfoField(info, QStringLiteral("Title")).startsWith(QLatin1String(c.title))) << info.toStdString();
        EXPECT_EQ(InfoField(info, QStringLiteral("Subject")), QStringLiteral("Vibration measurement report"));
        EXPECT_EQ(InfoField(info, QStringLiteral("Author")), company);
        EXPECT_EQ(InfoField(info, QStringLiteral("Creator")), creator);

        const QString xmp = RunPdfTool("pdfinfo", {QStringLiteral("-meta"), pdf});
        QString error;
        const QString pdfaid = QStringLiteral("http://www.aiim.org/pdfa/ns/id/");
        EXPECT_EQ(XmpValues(xmp, pdfaid, QStringLiteral("part"), error), QStringList{QStringLiteral("1")});
        EXPECT_EQ(XmpValues(xmp, pdfaid, QStringLiteral("conformance"), error), QStringList{QStringLiteral("B")});
        const QString dc = QStringLiteral("http://purl.org/dc/elements/1.1/");
        EXPECT_EQ(XmpValues(xmp, dc, QStringLiteral("title"), error),
                  QStringList{InfoField(info, QStringLiteral("Title"))});
        EXPECT_EQ(XmpValues(xmp, dc, QStringLiteral("creator"), error), QStringList{company});
        EXPECT_TRUE(error.isEmpty()) << error.toStdString() << "\n" << xmp.toStdString();

        // PDF/A keeps every font in the file: pdffonts' "emb" column says yes for each.
        const QStringList fonts =
            RunPdfTool("pdffonts", {pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
        EXPECT_FALSE(fonts.isEmpty());
        // Each a subset: its name carries the six-letter tag ("QBCAAA+LiberationSans") and the "sub" column
        // says yes, as the "emb" and "uni" columns do.
        static const QRegularExpression subset(QStringLiteral("^[A-Z]{6}\\+\\S+\\s.*\\syes\\s+yes\\s+yes\\s"));
        for (const QString& font : fonts)
            EXPECT_TRUE(subset.match(font).hasMatch()) << font.toStdString();
    }
}

TEST(CliReport, AllGroupsGiveOneCalculatorReportEachInTreeOrderWithTheScreensTotals)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("day.pdf"));
    const ReportRun r = RunReport({ReportSample("hand-arm-day.cd5"), "--all-groups", "--out", pdf}, dir.path());
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.isEmpty()) << r.Err.toStdString();
    const QStringList pages = PdfPages(pdf);

    // The same file in this process: its hand-arm groups in collection order, with their totals.
    ScriptedPrompter prompter;
    FixedClock clock{QDateTime(QDate(2024, 1, 1), QTime(0, 0))};
    Workspace ws(InitApplication(QStringLiteral("Tremora"), QLocale(QLocale::English, QLocale::UnitedKingdom)),
                 prompter, clock);
    ASSERT_TRUE(OpenDatafile(ws, ReportSample("hand-arm-day.cd5")));
    const auto& groups = ws.OpenFolders.Item(1)->Groups;
    ASSERT_EQ(pages.size(), groups.Count());
    for (int g = 1; g <= groups.Count(); ++g) {
        const clsGroup& group = *groups.Item(g);
        SCOPED_TRACE(group.Name.toStdString());
        const QString& page = pages[g - 1];
        EXPECT_THAT(page, ContainsText(QStringLiteral("Hand-arm vibration - Calculator")));
        EXPECT_THAT(page, ContainsText(group.Name));
        // The batch numbers its pages through.
        EXPECT_THAT(page, ContainsText(QStringLiteral("Page %1 of %2").arg(g).arg(groups.Count())));
        const MeasurementTable table = BuildMeasurementTable(
            ws, group, 1, FieldTarget::Screen, SelectedFields(ws.Prefs.FieldLists[1][FieldTarget::Screen]));
        const int a8 = static_cast<int>(table.Names.indexOf(QStringLiteral("Ai(8)")));
        const int points = static_cast<int>(table.Names.indexOf(QStringLiteral("Exposure Points")));
        ASSERT_TRUE(a8 >= 0 && points >= 0);
        // The sample's groups are each one day's: one totals line, its A(8) with its unit.
        ASSERT_EQ(table.Totals.size(), 1u);
        EXPECT_EQ(ValueAfter(page, QStringLiteral("Total A(8): ")), table.Totals[0].value(a8).trimmed() + " m/s²");
        EXPECT_EQ(ValueAfter(page, QStringLiteral("Tot Exposure Points: ")), table.Totals[0].value(points).trimmed());
    }
}

TEST(CliReport, ReadsTheCompanyNameAndDrawsTheChosenTabAndRow)
{
    QTemporaryDir config;
    QDir(config.path()).mkpath(QStringLiteral("Tremora"));
    QFile ini(config.filePath(QStringLiteral("Tremora/Tremora.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Settings]\nVersion=" + BuildInfo::VersionText().toLatin1() +
              "\n[Preferences]\nCompany=Northern Quarries plc\n");
    ini.close();
    const QString pdf = config.filePath(QStringLiteral("carl.pdf"));
    const ReportRun r = RunReport(
        {ReportSample("hand-arm-day.cd5"), "--group", "Carl Dunmore", "--tab", "cumulative", "--row", "2", "--out", pdf},
        config.path());
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    const QStringList pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_THAT(pages[0], ContainsText(QStringLiteral("Northern Quarries plc")));
    EXPECT_THAT(pages[0], ContainsText(QStringLiteral("Hand-arm vibration - Cumulative Data")));
    EXPECT_THAT(pages[0], ContainsText(QStringLiteral("Log Information:")));
    int rows = 0;
    for (const QString& line : PageLines(pages[0]))
        if (line.startsWith(QStringLiteral("2 ")) && line.contains(QStringLiteral("10:49")))
            ++rows;
    EXPECT_EQ(rows, 1);
}

TEST(CliReport, LocationAndSnapshotReports)
{
    QTemporaryDir dir;
    const struct {
        QStringList args;
        const char* title;
        const char* text;
        int pictures;
    } cases[] = {
        {{"--location", "Fan housing"}, "Location Data Table", "20.99ms-2", 0},
        {{"--location", "Fan housing", "--chart"}, "Location Report", "Acceleration", 0},
        {{"--snapshot", "3"}, "Octave Snapshot", "um", 0},
        {{"--compare", "1", "4"}, "Octave Comparison", "4 / (1)", 0},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const QString pdf = dir.filePath(QStringLiteral("r%1.pdf").arg(++i));
        const ReportRun r =
            RunReport(QStringList{ReportSample("location-survey.cd3")} + c.args + QStringList{"--out", pdf}, dir.path());
        ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
        const QStringList pages = PdfPages(pdf);
        ASSERT_EQ(pages.size(), 1);
        EXPECT_THAT(pages[0], ContainsText(QLatin1String(c.title)));
        EXPECT_THAT(pages[0], ContainsText(QLatin1String(c.text)));
        EXPECT_EQ(PdfPictureCount(pdf), c.pictures);
    }
}

TEST(CliReport, EveryReportKindStaysWithinItsRules)
{
    // A company name as long as a user may type, and the logo of the preferences.
    QTemporaryDir config;
    QDir(config.path()).mkpath(QStringLiteral("Tremora"));
    QFile ini(config.filePath(QStringLiteral("Tremora/Tremora.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Settings]\nVersion=" + BuildInfo::VersionText().toLatin1() +
              "\n[Preferences]\nCompany=Northern Quarries and Aggregates Holdings plc, Eastern Region\n");
    ini.close();
    const QString day = ReportSample("hand-arm-day.cd5");
    const QString logs = ReportSample("whole-body-logs.cd8");
    const QString survey = ReportSample("location-survey.cd3");
    // The sample file comes first in each list, and the trace below leaves it out with mid(1). The
    // remaining arguments also decide the expected picture count: contains compares whole
    // elements, so only the list with "cumulative" as an argument expects 1.
    const QStringList cases[] = {
        {day, "--all-groups"},
        {day, "--group", "Carl Dunmore", "--tab", "cumulative"},
        {day, "--group", "Carl Dunmore", "--tab", "trend"},
        {logs, "--all-groups"},
        {logs, "--group", "Ann Baxter", "--tab", "vdv"},
        {logs, "--group", "Ann Baxter", "--tab", "history-table"},
        {logs, "--group", "Ann Baxter", "--tab", "history-graph"},
        {survey, "--location", "Fan housing"},
        {survey, "--location", "Fan housing", "--chart"},
        {survey, "--snapshot", "3"},
        {survey, "--compare", "1", "4"},
    };
    int i = 0;
    for (const QStringList& c : cases) {
        SCOPED_TRACE(c.mid(1).join(QLatin1Char(' ')).toStdString());
        const QString pdf = config.filePath(QStringLiteral("k%1.pdf").arg(++i));
        const ReportRun r = RunReport(c + QStringList{"--out", pdf}, config.path());
        ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
        // The helper's list must be empty, even with the long company name written above.
        EXPECT_EQ(WordsPastTheirRules(pdf), QStringList());
        // Charts are lines and text; the only picture is the cumulative tab's tool picture.
        EXPECT_EQ(PdfPictureCount(pdf), c.contains(QStringLiteral("cumulative")) ? 1 : 0);
    }
}

TEST(CliReport, SaysWhatIsMissingAndWritesNothing)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.pdf"));
    const QString day = ReportSample("hand-arm-day.cd5");
    const QString survey = ReportSample("location-survey.cd3");
    const struct {
        QStringList args;
        int code;
        const char* message;
    } cases[] = {
        {{dir.filePath(QStringLiteral("absent.cd5")), "--all-groups", "--out", out}, 1, "the file does not exist"},
        {{day, "--group", "Nobody", "--out", out}, 1, "no group named \"Nobody\""},
        {{day, "--group", "Carl Dunmore", "--tab", "vdv", "--out", out}, 1, "has no vdv tab"},
        {{day, "--group", "Carl Dunmore", "--row", "9", "--out", out}, 1, "has 4 measurements, not 9"},
        {{survey, "--location", "Boiler", "--out", out}, 1, "no location named \"Boiler\""},
        {{survey, "--snapshot", "99", "--out", out}, 1, "no snapshot named \"99\""},
        {{survey, "--compare", "1", "2", "--out", out}, 1, "not the same type"},
        {{day, "--group", "Carl Dunmore"}, 2, "usage: tremora-cli report"},
        {{day, "--all-groups", "--snapshot", "1", "--out", out}, 2, "usage: tremora-cli report"},
        {{day, "--group", "Carl Dunmore", "--tab", "pie", "--out", out}, 2, "usage: tremora-cli report"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const ReportRun r = RunReport(c.args, dir.path());
        EXPECT_EQ(r.Code, c.code) << r.Err.toStdString();
        EXPECT_THAT(r.Err, ContainsText(QLatin1String(c.message))) << r.Err.toStdString();
        EXPECT_FALSE(QFile::exists(out));
    }
    // A folder that does not exist: the message says so and nothing is left behind.
    const ReportRun r =
        RunReport({day, "--all-groups", "--out", dir.filePath(QStringLiteral("gone/day.pdf"))}, dir.path());
    EXPECT_EQ(r.Code, 1);
    EXPECT_THAT(r.Err, ContainsText(QStringLiteral("does not exist"))) << r.Err.toStdString();
}
