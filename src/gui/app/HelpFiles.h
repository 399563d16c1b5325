#pragma once
#include <QString>
#include <QTemporaryDir>
#include <memory>

struct Application;
struct Workspace;

// The edition's help page and PDF manual, both built from the manual's one source (see ManualDocument.h).
// The help page is written into a private temporary folder on first use, for a browser to show (the folder goes
// when the program ends); the PDF manual is saved in the user's data folder, where it can be found again.
class HelpFiles {
public:
    explicit HelpFiles(const Application& app);
    // The help page filled with the edition's texts.
    QString HelpPage() const;
    // The help page as a file (its help file name), written on first use; empty when it cannot be written.
    QString HelpFilePath();
    // The edition's PDF manual saved below dataFolder under the edition's manual file name (the documents folder
    // when dataFolder is empty), written again when the saved one differs from the program's; empty when it
    // cannot be saved.
    QString ManualFilePath(const QString& dataFolder);

private:
    // The private folder, made when help is first asked for (not at every start).
    QTemporaryDir* Folder();
    const Application& app;
    std::unique_ptr<QTemporaryDir> dir;
};

// Asks the desktop to open a file (with an optional #section) or a web or mail address with its default handler;
// an empty target opens the brand's homepage. False when the desktop could not open it.
bool OpenDocument(const Application& app, const QString& target, const QString& section = QString());

// True when the desktop has a default application for the MIME type (xdg-mime), e.g. "application/pdf".
bool HasDefaultApplication(const QString& mimeType);
// True when the desktop has a default application for PDF documents.
bool IsPdfReaderInstalled();
// True when the desktop has a default application for web pages.
bool IsBrowserInstalled();

// The folder the manual is saved in: the data folder of the preferences, or the documents folder.
QString ManualFolder(const Workspace& ws);

// The manual command: opens the edition's manual with the desktop's PDF viewer. When there is none, or it
// cannot be started, a message says so, names the Debian package of a viewer and where the manual was saved,
// and the function returns false: the caller shows the manual in the program's own help window instead.
bool ShowManual(Workspace& ws, HelpFiles& files);
// The messages shown when no PDF viewer, or no browser, could open a document.
QString NoPdfViewerText(const QString& manual);
QString NoBrowserText(const QString& address);
// The line the program's own help window shows when no browser could show the help.
QString NoBrowserHelpNote();

// Opens a web address (empty: the brand's homepage) in the browser, or says in a message that none opened.
bool OpenWebAddress(Workspace& ws, const QString& address);

// The help command: the help page at a section (empty: its top) in the desktop's browser. False when there is
// no browser or it could not be started: the caller shows the page in the program's own help window instead.
// title is the main window's caption for the message when the help cannot be written.
bool OpenHelpOutside(Workspace& ws, HelpFiles& files, const QString& title, const QString& section);
