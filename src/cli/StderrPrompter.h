#pragma once
#include "core/app/Prompter.h"

#include <QTextStream>

// Messages go to the error stream; questions are answered Cancel and dialogs are cancelled, since nobody
// is there to answer them.
class StderrPrompter : public Prompter {
public:
    explicit StderrPrompter(QTextStream& err) : err_(err) {}
    void ShowMessage(const QString& text, const QString& title, Icon) override
    {
        err_ << (title.isEmpty() ? QString() : title + QStringLiteral(": ")) << text << Qt::endl;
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
