/*
 * Each prompt builds a dialog, runs it modally and returns once the user has answered. Messages,
 * questions and text input take their title through Title(), which puts the default in place of an
 * empty one; the file and folder choosers pass theirs on as given. A cancelled input or chooser
 * comes back as nullopt, so callers can tell it from a real answer.
 */
#include "gui/app/QtPrompter.h"

#include "gui/app/DialogWidth.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>

#include <algorithm>

namespace {
QMessageBox::Icon ToQt(Prompter::Icon icon)
{
    switch (icon) {
    case Prompter::Icon::Information: return QMessageBox::Information;
    case Prompter::Icon::Warning: return QMessageBox::Warning;
    case Prompter::Icon::Critical: return QMessageBox::Critical;
    case Prompter::Icon::Question: return QMessageBox::Question;
    case Prompter::Icon::None: break;
    }
    // Reached by None, and by a value outside the enumeration.
    return QMessageBox::NoIcon;
}
}  // namespace

void QtPrompter::FitInputDialog(QInputDialog& dialog)
{
    // The title whole in the title bar, and the text to edit whole in its box. The dialog takes its width from
    // its layout, so the box is what is widened.
    auto* edit = dialog.findChild<QLineEdit*>();
    // The title and the text are both measured below, so they must be set on the dialog before
    // this call.
    if (!edit)
        return;
    const QMargins margins = dialog.layout() ? dialog.layout()->contentsMargins() : QMargins();
    // The title's width is that of the whole dialog, so the side margins come off to give the
    // box's share. If the title needs 400 pixels and the margins are 11 each, the box gets at
    // least 378, or more if its text is wider.
    const int forTitle = DialogWidth::ForTitle(dialog.windowTitle(), &dialog) - margins.left() - margins.right();
    edit->setMinimumWidth(std::max(forTitle, DialogWidth::ForLineEdit(edit, dialog.textValue())));
}

// Looked up at every prompt, so without a fixed parent the dialog belongs to the window active at
// that moment.
QWidget* QtPrompter::Parent() const { return parent_ ? parent_ : QApplication::activeWindow(); }

void QtPrompter::ShowMessage(const QString& text, const QString& title, Icon icon)
{
    QMessageBox box(ToQt(icon), Title(title), text, QMessageBox::Ok, Parent());
    box.exec();
}

Prompter::Answer QtPrompter::Ask(const QString& text, const QString& title, Buttons buttons, Icon icon)
{
    QMessageBox::StandardButtons standard;
    // Cancel is the escape button unless the set has none; OK and YesNo therefore name another of
    // their own buttons.
    QMessageBox::StandardButton escape = QMessageBox::Cancel;
    switch (buttons) {
    case Buttons::OK: standard = QMessageBox::Ok; escape = QMessageBox::Ok; break;
    case Buttons::OKCancel: standard = QMessageBox::Ok | QMessageBox::Cancel; break;
    case Buttons::YesNo: standard = QMessageBox::Yes | QMessageBox::No; escape = QMessageBox::No; break;
    case Buttons::YesNoCancel: standard = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    case Buttons::RetryCancel: standard = QMessageBox::Retry | QMessageBox::Cancel; break;
    }
    QMessageBox box(ToQt(icon), Title(title), text, standard, Parent());
    box.setEscapeButton(escape);
    switch (box.exec()) {
    case QMessageBox::Ok: return Answer::OK;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Retry: return Answer::Retry;
    // Cancel ends here. A YesNo question offers no Cancel, so its caller gets No instead.
    default: return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
}

std::optional<QString> QtPrompter::InputText(const QString& prompt, const QString& title, const QString& defaultText)
{
    QInputDialog dialog(Parent());
    dialog.setWindowTitle(Title(title));
    dialog.setLabelText(prompt);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextValue(defaultText);
    FitInputDialog(dialog);
    // Accepting an empty box returns an empty string, which is not the same as nullopt.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

std::optional<QString> QtPrompter::OpenFileName(const QString& title, const QString& folder, const QString& filters)
{
    const QString name = QFileDialog::getOpenFileName(Parent(), title, folder, filters);
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

std::optional<QString> QtPrompter::SaveFileName(const QString& title, const QString& folder, const QString& filters,
                                                const QString& suggestedName)
{
    // Folder "/data" with the suggestion "run.csv" starts the dialog at "/data/run.csv"; without a
    // suggestion it starts in the folder.
    const QString start = suggestedName.isEmpty() ? folder : QDir(folder).filePath(suggestedName);
    const QString name = QFileDialog::getSaveFileName(Parent(), title, start, filters);
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

std::optional<QString> QtPrompter::FolderName(const QString& title, const QString& folder)
{
    const QString name = QFileDialog::getExistingDirectory(Parent(), title, folder);
    if (name.isEmpty())
        return std::nullopt;
    return name;
}
