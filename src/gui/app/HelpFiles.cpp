#include "gui/app/HelpFiles.h"

#include "core/app/Application.h"
#include "core/app/BuildInfo.h"
#include "core/app/Workspace.h"
#include "gui/printing/PdfDocumentInfo.h"

#include <QBuffer>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>
#include <QTextDocument>
#include <QUrl>

static void InitHelpResources() { Q_INIT_RESOURCE(gui); }

HelpFiles::HelpFiles(const Application& application) : app(application) {}

QString HelpFiles::Fill(const QString& resource) const
{
    InitHelpResources();
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QStringLiteral("{TITLE}"), app.AppTitle.toHtmlEscaped());
    text.replace(QStringLiteral("{APPNAME}"), app.AppName.toHtmlEscaped());
    text.replace(QStringLiteral("{BRAND}"), app.BrandName.toHtmlEscaped());
    text.replace(QStringLiteral("{VERSION}"), BuildInfo::VersionDisplayText());
    text.replace(QStringLiteral("{HOMEPAGE}"), app.HomepageAddress.toHtmlEscaped());
    text.replace(QStringLiteral("{SUPPORT}"), LookupText(app, 5008).toHtmlEscaped());
    return text;
}

QTemporaryDir* HelpFiles::Folder()
{
    if (!dir)
        dir = std::make_unique<QTemporaryDir>();
    return dir->isValid() ? dir.get() : nullptr;
}

QString HelpFiles::HelpFilePath()
{
    QTemporaryDir* folder = Folder();
    if (!folder)
        return {};
    const QString path = folder->filePath(QFileInfo(app.Info().HelpFile).fileName());
    if (QFileInfo::exists(path))
        return path;
    const QString text = Fill(QStringLiteral(":/help/help.html"));
    if (text.isEmpty())
        return {};
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly) || out.write(text.toUtf8()) < 0)
        return {};
    return path;
}

QString HelpFiles::ManualFilePath()
{
    QTemporaryDir* folder = Folder();
    if (!folder)
        return {};
    const QString path = folder->filePath(app.Info().ManualFile);
    if (QFileInfo::exists(path))
        return path;
    const QString text = Fill(QStringLiteral(":/help/manual.html"));
    if (text.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return {};
    PdfDocumentInfo info;
    info.Title = app.AppTitle + QStringLiteral(" User Manual");
    info.Subject = QStringLiteral("User manual");
    info.Creator = app.AppTitle + QLatin1Char(' ') + BuildInfo::VersionDisplayText();
    info.Producer = QStringLiteral("Qt ") + QString::fromLatin1(qVersion());
    info.Created = QDateTime::currentDateTime();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setTitle(info.Title);
        writer.setCreator(info.Creator);
        QTextDocument document;
        document.setHtml(text);
        document.print(&writer);
    }
    QByteArray pdf = buffer.data();
    QFile out(path);
    if (pdf.isEmpty() || !AppendPdfDocumentInfo(pdf, info) || !out.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
        out.write(pdf) != pdf.size())
        return {};
    return path;
}

bool OpenDocument(const Application& app, const QString& target)
{
    const QString what = target.isEmpty() ? app.HomepageAddress : target;
    if (what.isEmpty())
        return false;
    QUrl url;
    if (QFileInfo::exists(what))
        url = QUrl::fromLocalFile(QFileInfo(what).absoluteFilePath());
    else
        url = QUrl::fromUserInput(what);
    return url.isValid() && QDesktopServices::openUrl(url);
}

bool IsPdfReaderInstalled()
{
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                             QStringLiteral("application/pdf")});
    if (!query.waitForStarted(3000))
        return false;
    if (!query.waitForFinished(5000)) {
        query.kill();
        query.waitForFinished(1000);
        return false;
    }
    return query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0 &&
           !query.readAllStandardOutput().trimmed().isEmpty();
}

QString NoPdfViewerText(const QString& manual)
{
    return QStringLiteral("No program to show PDF documents was found on this computer.\n\n"
                          "Install a PDF viewer, for example the package evince or okular "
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

void ShowManual(Workspace& ws, HelpFiles& files)
{
    const QString manual = files.ManualFilePath();
    if (manual.isEmpty()) {
        ws.Prompt().ShowMessage(QStringLiteral("The manual could not be prepared."), ws.App.AppTitle,
                                Prompter::Icon::Information);
        return;
    }
    // The desktop's default viewer opens it (xdg-open). Starting xdg-open succeeds even when no program takes
    // PDF documents, so that is asked first: the user learns what to install instead of seeing nothing.
    if (!IsPdfReaderInstalled() || !OpenDocument(ws.App, manual))
        ws.Prompt().ShowMessage(NoPdfViewerText(manual), ws.App.AppTitle, Prompter::Icon::Information);
}

bool OpenWebAddress(Workspace& ws, const QString& address)
{
    if (OpenDocument(ws.App, address))
        return true;
    ws.Prompt().ShowMessage(NoBrowserText(address.isEmpty() ? ws.App.HomepageAddress : address), ws.App.AppTitle,
                            Prompter::Icon::Information);
    return false;
}

void ShowHelpContents(Workspace& ws, HelpFiles& files, const QString& title)
{
    const QString path = files.HelpFilePath();
    if (path.isEmpty()) {
        ws.Prompt().ShowMessage(QStringLiteral("Unable to display  help."), title, Prompter::Icon::Information);
        return;
    }
    OpenDocument(ws.App, path);
}
