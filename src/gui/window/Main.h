#pragma once
#include <QString>
#include <QStringList>

struct Application;
struct Workspace;
class frmMain;

// What the command line asks of the start: the datafiles to open and whether to download at once.
struct StartupRequest {
    QStringList Files;
    bool Download = false;
};

// Runs the program for the edition that productName selects, until its main window closes. The datafiles named
// on the command line (by a file manager's double-click, for example) are opened as File, Open opens them; without
// a request they are read from the application's arguments.
int Main(const QString& productName);
int Main(const QString& productName, const StartupRequest& request);

// Gives the application the edition's name, version and icon. No display name is set: the toolkit would append
// it to every window caption, and the captions already name the program where it belongs.
void SetApplicationIdentity(const Application& app);

// Opens each datafile of files (relative paths from the working folder) in the window, as File, Open does, with
// Open's message for one that cannot be read; the first group of the first file opened is shown.
void OpenStartupFiles(frmMain& window, const QStringList& files, Workspace& ws);
