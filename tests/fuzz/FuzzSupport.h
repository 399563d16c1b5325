#pragma once
#include "core/app/Application.h"
#include "core/model/Clock.h"
#include "core/app/Prompter.h"
#include "core/app/Workspace.h"
#include "core/datafiles/FileManager.h"
#include "testdata/FolderToJson.h"
#include "core/model/clsFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QJsonArray>
#include <cstdint>
#include <cstdlib>
#include <memory>

// A Prompter that only records, so nothing waits for an answer.
class RecordingPrompter : public Prompter {
public:
    int Messages = 0;
    QString Last;
    void ShowMessage(const QString& text, const QString&, Icon) override
    {
        ++Messages;
        Last = text;
    }
    Answer Ask(const QString&, const QString&, Buttons, Icon) override { return Answer::Cancel; }
    std::optional<QString> InputText(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> OpenFileName(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> SaveFileName(const QString&, const QString&, const QString&, const QString&) override
    {
        return {};
    }
    std::optional<QString> FolderName(const QString&, const QString&) override { return {}; }
};

// Runs one reader over the bytes. A reader must either succeed silently or fail with exactly one message.
template <typename Reader>
int FuzzReader(const std::uint8_t* data, std::size_t size, bool log, bool oldStyle, Reader read)
{
    RecordingPrompter prompter;
    FixedClock clock{QDateTime(QDate(2024, 1, 1), QTime(0, 0))};
    Workspace ws(Application{}, prompter, clock);
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    auto file = std::make_shared<clsFile>();
    file->FileId = QStringLiteral("fuzz");
    file->IsTrevan = log;
    file->IsOldStyle = oldStyle;
    const bool ok = read(ws, file, buffer);
    if (ok != (prompter.Messages == 0) || prompter.Messages > 1)
        std::abort();
    // A file whose counts disagree with its records opens nothing at all.
    if (!ok && prompter.Last.contains(QLatin1String(" expected ")) && !ws.OpenFolders.IsEmpty())
        std::abort();
    return 0;
}

// Reads the bytes as a measurement (or legacy) datafile in order and again on a second core: both readings
// must give the same folders and the same message.
inline int FuzzMeasurementReadings(const std::uint8_t* data, std::size_t size, bool oldStyle)
{
    QJsonArray folders[2];
    bool ok[2] = {};
    QString message[2];
    for (int cores = 0; cores < 2; ++cores)
        FuzzReader(data, size, false, oldStyle, [&](Workspace& ws, const std::shared_ptr<clsFile>& file, QIODevice& input) {
            ok[cores] = ReadMeasurementDatafile(ws, file, input, cores);
            folders[cores] = FoldersToJson(ws.OpenFolders);
            message[cores] = static_cast<RecordingPrompter&>(ws.Prompt()).Last;
            return ok[cores];
        });
    if (ok[0] != ok[1] || message[0] != message[1] || folders[0] != folders[1])
        std::abort();
    return 0;
}
