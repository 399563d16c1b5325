/*
 * Lets the user edit the details of one log. exec copies the public fields into the line edits and
 * blocks; OK copies the edits back, but only once the date has parsed. Cancel changes none of the
 * public fields and leaves bUpdated false, so a caller fills the fields, calls exec and then looks
 * at bUpdated before reading anything back.
 */
#include "editing/frmLogDetails.h"

#include "app/DialogWidth.h"
#include "app/Prompter.h"
#include "model/GroupEditing.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

frmLogDetails::frmLogDetails(Prompter& prompter, QWidget* parent) : QDialog(parent), prompt(prompter)
{
    setObjectName(QStringLiteral("frmLogDetails"));
    setWindowTitle(QStringLiteral("Edit Log Information"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // Each edit made here also gets the dialog as its event filter, which is how eventFilter
    // learns of focus changes.
    auto box = [this, form](const char* name, const char* label) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        form->addRow(QLatin1String(label), edit);
        edit->installEventFilter(this);
        return edit;
    };
    record = box("Record", "Record:");
    employee = box("Employee", "Employee:");
    tool = box("Tool", "Tool:");
    location = box("Location", "Location:");
    groupDate = box("GroupDate", "Date:");
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    connect(ok, &QPushButton::clicked, this, &frmLogDetails::OK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Wide enough for the whole title in the window manager's title bar.
    layout->addStrut(DialogWidth::ForTitle(windowTitle(), this));
    // The window follows the layout's size, so the minimum widths set by FitFields widen the
    // dialog itself.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void frmLogDetails::FitFields()
{
    for (QLineEdit* edit : {record, employee, tool, location, groupDate})
        edit->setMinimumWidth(DialogWidth::ForLineEdit(edit, edit->text()));
}

int frmLogDetails::exec()
{
    record->setText(sRecord);
    employee->setText(sEmployee);
    tool->setText(sTool);
    location->setText(sLocation);
    groupDate->setText(dDate.FormDate());
    FitFields();
    // Cleared on each run, so an OK from an earlier run is not reported again after a Cancel.
    bUpdated = false;
    return QDialog::exec();
}

bool frmLogDetails::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && event->type() == QEvent::FocusIn && edit != groupDate) {
        edit->setProperty("Tag", edit->text());
        QTimer::singleShot(0, edit, &QLineEdit::selectAll);  // after the click that gave the focus
    } else if (edit == groupDate && event->type() == QEvent::FocusOut) {
        // Text that does not parse stays as typed, so the user can correct it; OK is where it gets
        // reported.
        if (const auto date = ParseLogDate(groupDate->text()))
            groupDate->setText(date->FormDate());
    }
    return QDialog::eventFilter(watched, event);
}

void frmLogDetails::OK()
{
    // The date is checked before any public field is written: on a bad date all of them keep their
    // old values and the dialog stays open.
    const auto date = ParseLogDate(groupDate->text());
    if (!date) {
        prompt.ShowMessage(QStringLiteral("Invalid Date entered"), windowTitle(), Prompter::Icon::Warning);
        return;
    }
    groupDate->setText(date->FormDate());
    sRecord = record->text();
    sEmployee = employee->text();
    sTool = tool->text();
    sLocation = location->text();
    dDate = *date;
    bUpdated = true;
    accept();
}
