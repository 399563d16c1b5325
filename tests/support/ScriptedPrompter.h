#pragma once
#include "core/app/Prompter.h"

#include <QString>
#include <deque>
#include <vector>

// A Prompter for tests: records every message, question and dialog it is shown, and answers from queues.
// An unscripted question is answered Cancel (or No for Yes/No); an unscripted dialog is cancelled.
class ScriptedPrompter : public Prompter {
public:
    struct Shown {
        QString Kind;  // "message", "ask", "input", "open", "save", "folder"
        QString Text;
        QString Title;
        Icon IconShown = Icon::None;
        Buttons ButtonsShown = Buttons::OK;
        QString Suggested = {};  // the name a save dialog suggests
    };

    std::vector<Shown> Log;
    std::deque<Answer> Answers;
    std::deque<std::optional<QString>> Inputs;     // for InputText
    std::deque<std::optional<QString>> FileNames;  // for OpenFileName, SaveFileName and FolderName

    void ShowMessage(const QString& text, const QString& title, Icon icon) override;
    Answer Ask(const QString& text, const QString& title, Buttons buttons, Icon icon) override;
    std::optional<QString> InputText(const QString& prompt, const QString& title, const QString& defaultText) override;
    std::optional<QString> OpenFileName(const QString& title, const QString& folder, const QString& filters) override;
    std::optional<QString> SaveFileName(const QString& title, const QString& folder, const QString& filters,
                                        const QString& suggestedName) override;
    std::optional<QString> FolderName(const QString& title, const QString& folder) override;

    // The texts of everything shown, in order.
    QStringList Texts() const;

private:
    std::optional<QString> NextFileName();
};
