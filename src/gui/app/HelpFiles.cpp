/*
 * Gets the help page and the PDF manual out of the program's resources into files that other
 * programs can open, and asks the desktop to open them. HelpFiles makes the files; the free
 * functions below it choose the folder, ask whether a default application exists, open the
 * document and word the messages. ShowManual and OpenHelpOutside tie these together, and their
 * false result leaves the showing to the caller.
 */
#include "gui/app/HelpFiles.h"

#include "core/app/Application.h"
#include "core/app/Workspace.h"
#include "gui/app/ManualDocument.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

// Stands outside any namespace because Q_INIT_RESOURCE needs that. Calling it again does no harm,
// so each read may do so.
static void InitHelpResources()
{
    Q_INIT_RESOURCE(gui);
    Q_INIT_RESOURCE(manual);
}

namespace {
QByteArray ResourceBytes(const QString& name)
{
    InitHelpResources();
    QFile file(name);
    // A missing resource and an unreadable one both come back empty, which the callers take as not
    // available.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
}  // namespace

// Only a reference is kept, so the application must outlive this object.
HelpFiles::HelpFiles(const Application& application) : app(application) {}

QString HelpFiles::HelpPage() const
{
    const QByteArray page = ResourceBytes(QStringLiteral(":/help/manual.html"));
    return page.isEmpty() ? QString() : ManualDocument::FillEditionTexts(app, QString::fromUtf8(page));
}

QTemporaryDir* HelpFiles::Folder()
{
    if (!dir)
        dir = std::make_unique<QTemporaryDir>();
    // A folder that could not be made is kept as invalid, so later calls return null too and do
    // not try again.
    return dir->isValid() ? dir.get() : nullptr;
}

QString HelpFiles::HelpFilePath()
{
    QTemporaryDir* folder = Folder();
    if (!folder)
        return {};
    // Only the last part of the name is used, which keeps the page directly in the private folder.
    const QString path = folder->filePath(QFileInfo(app.Info().HelpFile).fileName());
    if (QFileInfo::exists(path))
        return path;
    const QString text = HelpPage();
    if (text.isEmpty())
        return {};
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly) || out.write(text.toUtf8()) < 0)
        return {};
    return path;
}

QString HelpFiles::ManualFilePath(const QString& dataFolder)
{
    // The leading colon makes the name a resource path.
    const QByteArray pdf = ResourceBytes(QLatin1Char(':') + ManualDocument::BuiltPdfName(app));
    if (pdf.isEmpty())
        return {};
    const QString folder = dataFolder.isEmpty()
                               ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                               : dataFolder;
    const QString path = QDir::cleanPath(QDir(folder).filePath(app.Info().ManualFile));
    // A manual saved by another version is replaced; the same one is left as it is.
    QFile saved(path);
    // The whole contents are compared, so a changed manual is noticed even when its size is the
    // same.
    if (saved.open(QIODevice::ReadOnly) && saved.readAll() == pdf)
        return path;
    saved.close();
    // The manual's file name may bring subfolders with it, so the parent of the full path is made,
    // not just the folder.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return {};
    // The old manual is replaced only at commit; if writing fails it stays as it was.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(pdf) != pdf.size() || !out.commit())
        return {};
    return path;
}

bool OpenDocument(const Application& app, const QString& target, const QString& section)
{
    const QString what = target.isEmpty() ? app.HomepageAddress : target;
    if (what.isEmpty())
        return false;
    QUrl url;
    // An existing file comes before any reading as an address. Otherwise fromUserInput completes
    // what was given, for example by adding http to a bare host name.
    if (QFileInfo::exists(what))
        url = QUrl::fromLocalFile(QFileInfo(what).absoluteFilePath());
    else
        url = QUrl::fromUserInput(what);
    // The section is set on the finished URL, because a # within a local path would be encoded as
    // part of the file name.
    if (!section.isEmpty())
        url.setFragment(section);
    return url.isValid() && QDesktopServices::openUrl(url);
}

bool HasDefaultApplication(const QString& mimeType)
{
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    // These waits block the caller: up to 3 seconds to start, 5 to finish and 1 more after a kill,
    // so about 9 seconds at worst.
    if (!query.waitForStarted(3000))
        return false;
    if (!query.waitForFinished(5000)) {
        query.kill();
        query.waitForFinished(1000);
        return false;
    }
    // A clean exit is not enough: empty output means that no default application was named.
    return query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0 &&
           !query.readAllStandardOutput().trimmed().isEmpty();
}

bool IsPdfReaderInstalled() { return HasDefaultApplication(QStringLiteral("application/pdf")); }

bool IsBrowserInstalled() { return HasDefaultApplication(QStringLiteral("text/html")); }

QString ManualFolder(const Workspace& ws)
{
    // The preference holds "/" and the like when it was never set; the documents folder stands in then.
    const QString folder = ws.Prefs.DataPath;
    if (folder.isEmpty() || !QFileInfo(folder).isDir() || QDir(folder).isRoot())
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return folder;
}

QString NoPdfViewerText(const QString& manual)
{
    return QStringLiteral("No program to show PDF documents was found on this computer, so the manual is shown "
                          "in the program's own help window.\n\n"
                          "To read it as a PDF document, install a PDF viewer, for example the package evince "
                          "(sudo apt install evince), then choose Manual again.\n\n"
                          "The manual has been saved as:\n") +
           QDir::toNativeSeparators(manual);
}

QString NoBrowserText(const QString& address)
{
    return QStringLiteral("No web browser could be started to show\n%1\n\n"
                          "Install a web browser, for example the package firefox-esr or chromium, "
                          "or open the address in the browser you use.")
        .arg(address);
}

QString NoBrowserHelpNote()
{
    return QStringLiteral("No web browser was found on this computer, so the help is shown here. To read it in "
                          "a browser, install the package firefox-esr (sudo apt install firefox-esr).");
}

bool ShowManual(Workspace& ws, HelpFiles& files)
{
    const QString manual = files.ManualFilePath(ManualFolder(ws));
    if (manual.isEmpty()) {
        ws.Prompt().ShowMessage(QStringLiteral("The manual could not be saved in %1.")
                                    .arg(QDir::toNativeSeparators(ManualFolder(ws))),
                                ws.App.AppTitle, Prompter::Icon::Information);
        return false;
    }
    // The desktop's default viewer opens it (xdg-open). Starting xdg-open succeeds even when no program takes
    // PDF documents, so that is asked first: the user learns what to install instead of seeing nothing.
    if (IsPdfReaderInstalled() && OpenDocument(ws.App, manual))
        return true;
    ws.Prompt().ShowMessage(NoPdfViewerText(manual), ws.App.AppTitle, Prompter::Icon::Information);
    return false;
}

bool OpenWebAddress(Workspace& ws, const QString& address)
{
    if (OpenDocument(ws.App, address))
        return true;
    // An empty address means the homepage, as in OpenDocument, so the message names what was
    // really tried.
    ws.Prompt().ShowMessage(NoBrowserText(address.isEmpty() ? ws.App.HomepageAddress : address), ws.App.AppTitle,
                            Prompter::Icon::Information);
    return false;
}

bool OpenHelpOutside(Workspace& ws, HelpFiles& files, const QString& title, const QString& section)
{
    const QString path = files.HelpFilePath();
    if (path.isEmpty()) {
        ws.Prompt().ShowMessage(QStringLiteral("Unable to display  help."), title, Prompter::Icon::Information);
        return false;
    }
    // As with the manual, xdg-open "succeeds" without a browser to start: ask the desktop first.
    return IsBrowserInstalled() && OpenDocument(ws.App, path, section);
}
