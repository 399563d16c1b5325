#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// Every message box, question, input prompt and file or folder dialog a routine shows goes through this
// interface. The desktop program answers with real dialogs; tests answer from a script and record the texts.
class Prompter {
public:
    enum class Icon { None, Information, Warning, Critical, Question };
    enum class Buttons { OK, OKCancel, YesNo, YesNoCancel, RetryCancel };
    enum class Answer { OK, Cancel, Yes, No, Retry };

    virtual ~Prompter() = default;

    // A message with one OK button.
    virtual void ShowMessage(const QString& text, const QString& title, Icon icon) = 0;
    // A question; returns the button pressed (closing the box counts as Cancel, or No for YesNo).
    virtual Answer Ask(const QString& text, const QString& title, Buttons buttons, Icon icon) = 0;
    // A one-line input prompt; no value when cancelled.
    virtual std::optional<QString> InputText(const QString& prompt, const QString& title,
                                             const QString& defaultText) = 0;
    // Open- and save-file dialogs. filters as in Qt ("Datafiles (*.cd5);;All files (*)"); no value when cancelled.
    virtual std::optional<QString> OpenFileName(const QString& title, const QString& folder,
                                                const QString& filters) = 0;
    virtual std::optional<QString> SaveFileName(const QString& title, const QString& folder,
                                                const QString& filters, const QString& suggestedName) = 0;
    virtual std::optional<QString> FolderName(const QString& title, const QString& folder) = 0;
};
