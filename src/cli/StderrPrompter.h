#pragma once
#include "core/app/Prompter.h"

#include <QRegularExpression>
#include <QTextStream>

// Messages go to the error stream; questions are answered Cancel and dialogs are cancelled, since nobody
// is there to answer them. The windows' texts are shared with the desktop program; on the command line they go
// without the window title (the edition's name) and without the old numbered error codes ("(53: File not
// found)"), which say nothing the words do not, and begin with the program's name as other commands' do.
class StderrPrompter : public Prompter {
public:
    explicit StderrPrompter(QTextStream& err) : err_(err) {}
    void ShowMessage(const QString& text, const QString&, Icon) override
    {
        static const QRegularExpression code(QStringLiteral(" ?\\(\\d+: [^()\\n]*\\)"));
        err_ << "tremora-cli: " << QString(text).remove(code) << Qt::endl;
    }
    Answer Ask(const QString& text, const QString& title, Buttons buttons, Icon icon) override
    {
        ShowMessage(text, title, icon);
        return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
    std::optional<QString> InputText(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> OpenFileName(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> SaveFileName(const QString&, const QString&, const QString&, const QString&) override
    {
        return {};
    }
    std::optional<QString> FolderName(const QString&, const QString&) override { return {}; }

private:
    QTextStream& err_;
};
