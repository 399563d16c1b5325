#pragma once
#include <QDate>
#include <QString>

struct Workspace;
struct clsFolder;

// What the save dialogs start with: the folder of the datafile in use and a name made of what is saved and when.
namespace SuggestedNames {

// "<subject> <yyyy-mm-dd>.<extension>" (the subject alone when date is null), with the characters a file name
// cannot hold on the desktops the program runs on (/ \ : * ? " < > |) turned into "-"; "Untitled" stands in for
// an empty subject.
QString FileName(const QString& subject, const QDate& date, const QString& extension);
// The folder of the folder's datafile when it has one on the disk; else the data folder of the preferences.
QString DialogFolder(const clsFolder* folder, const QString& dataFolder);
// The same for the current folder of the workspace.
QString DialogFolder(const Workspace& ws);
// The name with ".<extension>" added when it ends in none (a name typed without an extension); a name that
// has one is kept as it is.
QString WithExtension(const QString& path, const QString& extension);

}  // namespace SuggestedNames
