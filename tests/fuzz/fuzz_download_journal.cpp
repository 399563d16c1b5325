// Feeds arbitrary bytes to the recovery journal's reader as a journal left behind by a program that stopped, and
// recovers it as a user who answers Yes to every question. Whatever the bytes, nothing may be lost without a
// word: a message about logs that could not be recovered means a copy of the journal is kept, byte for byte;
// and a journal that is neither followed by a recovered folder nor kept was one with nothing in it to lose (no
// message was needed).
#include "FuzzSupport.h"
#include "core/instrument/journal/DownloadJournal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class YesPrompter : public RecordingPrompter {
public:
    Answer Ask(const QString&, const QString&, Buttons, Icon) override { return Answer::Yes; }
};

QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("download-journal"));
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("20240314-101742-000.journal"));
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return 0;
    }
    YesPrompter prompter;
    FixedClock clock{QDateTime(QDate(2024, 3, 14), QTime(10, 30))};
    Workspace ws(Application{}, prompter, clock);
    DownloadJournal journal(folder);
    const int made = OfferRecovery(ws, journal);
    if (made != ws.OpenFolders.Count() || made > 1)
        std::abort();
    const QStringList copies = QDir(folder).entryList({QStringLiteral("*.damaged")}, QDir::Files);
    if (prompter.Messages > 0 && (copies.size() != 1 || Read(QDir(folder).filePath(copies.value(0))) != bytes))
        std::abort();
    if (!QFile::exists(path) && copies.isEmpty() && prompter.Messages > 0)
        std::abort();
    // A recovered folder is followed by the journal itself, which stays until the folder is saved.
    if (made == 1 && !QFile::exists(path))
        std::abort();
    return 0;
}
