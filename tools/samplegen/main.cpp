// tremora-samplegen DIR: writes the sample datafiles into DIR with the program's own writer:
//   hand-arm-day.cd5      a working day of hand-arm measurements (several employees and tools)
//   whole-body-logs.cd8   whole-body logs with interval records, in two folders
//   location-survey.cd3   a legacy machine-condition survey with octave snapshots
// The files are named without a folder so the log file, which records its own name, holds no local path.
#include "core/app/Application.h"
#include "core/app/Clock.h"
#include "core/app/Prompter.h"
#include "core/app/Workspace.h"
#include "core/datafiles/FileManager.h"
#include "testdata/SyntheticData.h"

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
    if (app.arguments().size() != 2) {
        QTextStream(stderr) << "usage: tremora-samplegen DIR" << Qt::endl;
        return 2;
    }
    const QString dir = app.arguments().at(1);
    if (!QDir().mkpath(dir) || !QDir::setCurrent(dir)) {
        QTextStream(stderr) << "cannot use " << dir << Qt::endl;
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
