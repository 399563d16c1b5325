#pragma once
#include <QDialog>

class QLabel;
class QTextBrowser;
class QToolButton;

// The program's own help window, for a computer without a web browser or PDF viewer: the help page in a
// QTextBrowser with Back, Forward and Contents, its links working inside the window (web and mail addresses go
// to the desktop). Not modal: the user reads it beside the main window.
class frmHelp : public QDialog {
    Q_OBJECT
public:
    explicit frmHelp(const QString& title, QWidget* parent = nullptr);

    // Shows the help page (a file) at a section's id (empty: its top), with a note above it (empty: none), and
    // brings the window to the front.
    void ShowSection(const QString& pagePath, const QString& section, const QString& note);
    QTextBrowser& Browser() const { return *txtHelp; }

private:
    void UpdateButtons();

    QTextBrowser* txtHelp = nullptr;
    QLabel* lblNote = nullptr;
    QToolButton* cmdBack = nullptr;
    QToolButton* cmdForward = nullptr;
    QToolButton* cmdContents = nullptr;
    QString page;
};
