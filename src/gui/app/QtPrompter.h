#pragma once
#include "core/app/Prompter.h"

#include <QString>

class QInputDialog;
class QWidget;

// Answers the program's questions with real Qt dialogs, modal over the active window.
class QtPrompter : public Prompter {
public:
    explicit QtPrompter(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }
    // The title of a message or question asked without one (the program's title).
    void SetDefaultTitle(const QString& title) { defaultTitle_ = title; }

    void ShowMessage(const QString& text, const QString& title, Icon icon) override;
    Answer Ask(const QString& text, const QString& title, Buttons buttons, Icon icon) override;
    std::optional<QString> InputText(const QString& prompt, const QString& title, const QString& defaultText) override;
    std::optional<QString> OpenFileName(const QString& title, const QString& folder, const QString& filters) override;
    std::optional<QString> SaveFileName(const QString& title, const QString& folder, const QString& filters,
                                        const QString& suggestedName) override;
    std::optional<QString> FolderName(const QString& title, const QString& folder) override;

    // Makes a text input dialog wide enough for its whole title and the whole text it offers for editing.
    static void FitInputDialog(QInputDialog& dialog);

private:
    QWidget* Parent() const;
    QString Title(const QString& title) const { return title.isEmpty() ? defaultTitle_ : title; }
    QWidget* parent_;
    QString defaultTitle_;
};
