// tremora-samplegen [--] DIR: writes the sample datafiles into DIR with the program's own writer:
//   hand-arm-day.cd5      a working day of hand-arm measurements (several employees and tools)
//   whole-body-logs.cd8   whole-body logs with interval records, in two folders
//   location-survey.cd3   a legacy machine-condition survey with octave snapshots
// The files are named without a folder so the log file, which records its own name, holds no local path.
#include "core/app/Application.h"
#include "core/app/BuildInfo.h"
#include "core/model/Clock.h"
#include "core/app/Prompter.h"
#include "core/app/Workspace.h"
#include "core/datafiles/FileManager.h"
#include "testdata/SyntheticData.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

namespace {

class PrintingPrompter : public Prompter {
public:
    void ShowMessage(const QString& text, const QString&, Icon) override { QTextStream(stderr) << text << Qt::endl; }
    Answer Ask(const QString& text, const QString& title, Buttons, Icon icon) override
    {
        ShowMessage(text, title, icon);
        return Answer::Cancel;
    }
    std::optional<QString> InputText(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> OpenFileName(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> SaveFileName(const QString&, const QString&, const QString&, const QString&) override
    {
        return {};
    }
    std::optional<QString> FolderName(const QString&, const QString&) override { return {}; }
};

bool Write(Workspace& ws, const QString& name, std::initializer_list<std::shared_ptr<clsFolder>> folders,
           bool log, bool legacy)
{
    auto file = std::make_shared<clsFile>();
    file->FileId = name;
    file->File_Name = name;
    file->IsTrevan = log;
    file->IsOldStyle = legacy;
    int first = 0;
    for (const auto& folder : folders) {
        folder->File = file;
        ws.OpenFolders.Add(folder);
        if (!first)
            first = ws.OpenFolders.Count();
    }
    return SaveDatafile(ws, first);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Read before anything is written: --help and a wrong call never make the folder.
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Print this help and exit."));
    const QCommandLineOption version(QStringLiteral("version"),
                                     QStringLiteral("Print the program's name and version and exit."));
    parser.addOptions({help, version});
    parser.addPositionalArgument(QStringLiteral("DIR"), QStringLiteral("The folder to write the samples into."));
    const char* const usage = "usage: tremora-samplegen [--] DIR\n";
    QTextStream out(stdout), err(stderr);
    if (!parser.parse(app.arguments())) {
        err << "tremora-samplegen: " << parser.errorText() << Qt::endl
            << usage << "Run 'tremora-samplegen --help' for the options." << Qt::endl;
        return 2;
    }
    if (parser.isSet(help)) {
        out << usage
            << "Writes the sample datafiles hand-arm-day.cd5, whole-body-logs.cd8 and location-survey.cd3 "
               "into DIR.\n  -h, --help     Print this help and exit.\n  --version      Print the program's name "
               "and version and exit.\n";
        return 0;
    }
    if (parser.isSet(version)) {
        out << "tremora-samplegen (" << InitApplication(BuildInfo::ProductName()).AppTitle << ") "
            << BuildInfo::VersionDisplayText() << Qt::endl;
        return 0;
    }
    if (parser.positionalArguments().size() != 1) {
        err << "tremora-samplegen: name the folder to write the samples into" << Qt::endl << usage;
        return 2;
    }
    const QString dir = parser.positionalArguments().front();
    if (!QDir().mkpath(dir) || !QDir::setCurrent(dir)) {
        err << "tremora-samplegen: cannot make or enter the folder " << dir << Qt::endl;
        return 1;
    }
    PrintingPrompter prompter;
    FixedClock clock(QDateTime(QDate(2024, 5, 2), QTime(17, 30)));
    Workspace ws(Application{}, prompter, clock);

    // The forklift and dumper drivers' morning and afternoon: four hours and three hours of two-minute records.
    auto morning = SyntheticData::WholeBodyLogs(21, 3, 120);
    auto afternoon = SyntheticData::WholeBodyLogs(22, 3, 90, 11 * 60 + 30);
    afternoon->Name = QStringLiteral("Quarry site 02/05/24 afternoon");
    // One working day of five employees, every third measurement with eight one-minute records.
    const bool ok = Write(ws, QStringLiteral("hand-arm-day.cd5"), {SyntheticData::HandArmDay(11, 18, 8)}, false, false) &&
                    Write(ws, QStringLiteral("whole-body-logs.cd8"), {morning, afternoon}, true, false) &&
                    Write(ws, QStringLiteral("location-survey.cd3"), {SyntheticData::LocationSurvey(31, 5, 8)}, false, true);
    return ok ? 0 : 1;
}
