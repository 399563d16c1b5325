#pragma once
#include "app/Prompter.h"

class QWidget;

// Answers the program's questions with real Qt dialogs, modal over the active window.
class QtPrompter : public Prompter {
public:
    explicit QtPrompter(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }

    void ShowMessage(const QString& text, const QString& title, Icon icon) override;
    Answer Ask(const QString& text, const QString& title, Buttons buttons, Icon icon) override;
    std::optional<QString> InputText(const QString& prompt, const QString& title, const QString& defaultText) override;
    std::optional<QString> OpenFileName(const QString& title, const QString& folder, const QString& filters) override;
    std::optional<QString> SaveFileName(const QString& title, const QString& folder, const QString& filters,
                                        const QString& suggestedName) override;
    std::optional<QString> FolderName(const QString& title, const QString& folder) override;

private:
    QWidget* Parent() const;
    QWidget* parent_;
};
