#pragma once
#include <QString>
#include <QTemporaryDir>
#include <memory>

struct Application;
struct Workspace;

// The edition's help pages and manual, written from the program's resources into a private temporary folder
// on first use (the folder goes when the program ends).
class HelpFiles {
public:
    explicit HelpFiles(const Application& app);
    // The help page of the edition (its help file name), written on first use; empty when it cannot be written.
    QString HelpFilePath();
    // The edition's manual as a PDF (its manual file name), made on first use; empty when it cannot be made.
    QString ManualFilePath();

private:
    QString Fill(const QString& resource) const;
    // The private folder, made when help is first asked for (not at every start).
    QTemporaryDir* Folder();
    const Application& app;
    std::unique_ptr<QTemporaryDir> dir;
};

// Asks the desktop to open a file or a web or mail address with its default handler; an empty target opens
// the brand's homepage. False when the desktop could not open it.
bool OpenDocument(const Application& app, const QString& target);

// True when the desktop has a default application for PDF documents (xdg-mime).
bool IsPdfReaderInstalled();

// The manual command: opens the edition's manual with the desktop's PDF viewer; when there is none, or it
// cannot be started, a message says so, names a viewer package to install and where the manual was saved.
void ShowManual(Workspace& ws, HelpFiles& files);
// The messages shown when no PDF viewer, or no browser, could open a document.
QString NoPdfViewerText(const QString& manual);
QString NoBrowserText(const QString& address);

// Opens a web address (empty: the brand's homepage) in the browser, or says in a message that none opened.
bool OpenWebAddress(Workspace& ws, const QString& address);

// The help contents command; title is the main window's caption for the message when there is no help.
void ShowHelpContents(Workspace& ws, HelpFiles& files, const QString& title);
