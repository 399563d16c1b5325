/*
 * Edits the log details of one measurement on copies held in line edits. exec fills the fields
 * from the public members, and OK writes them back only after the date has been parsed. In
 * between, each change to one of the four text fields runs CheckCharacters, which shows or hides
 * the note and the replacement button together. UseNearestLetters changes the texts through the
 * same signal, so the note updates itself.
 */
#include "gui/editing/frmLogDetails.h"

#include "gui/app/DialogWidth.h"
#include "core/app/Prompter.h"
#include "core/datafiles/DatafileText.h"
#include "core/folders/GroupEditing.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

frmLogDetails::frmLogDetails(Prompter& prompter, QWidget* parent) : QDialog(parent), prompt(prompter)
{
    setObjectName(QStringLiteral("frmLogDetails"));
    setWindowTitle(QStringLiteral("Edit Log Information"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    auto box = [this, form](const char* name, const char* label) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        form->addRow(QLatin1String(label), edit);
        // Every field reports its focus changes to eventFilter, which treats the date field
        // differently from the others.
        edit->installEventFilter(this);
        return edit;
    };
    record = box("Record", "Record:");
    employee = box("Employee", "Employee:");
    tool = box("Tool", "Tool:");
    location = box("Location", "Location:");
    groupDate = box("GroupDate", "Date:");
    record->setAccessibleName(QStringLiteral("Record"));
    employee->setAccessibleName(QStringLiteral("Employee"));
    tool->setAccessibleName(QStringLiteral("Tool"));
    location->setAccessibleName(QStringLiteral("Location"));
    groupDate->setAccessibleName(QStringLiteral("Date"));
    layout->addLayout(form);
    characters = new QLabel(this);
    characters->setObjectName(QStringLiteral("lblCharacters"));
    characters->setAccessibleName(QStringLiteral("Characters the datafile cannot hold"));
    characters->setTextFormat(Qt::PlainText);
    characters->setWordWrap(true);
    characters->setStyleSheet(QStringLiteral("color: #b00000;"));  // dark red: readable on the light dialog
    characters->hide();
    layout->addWidget(characters);
    nearest = new QPushButton(QStringLiteral("Use Nearest Letters"), this);
    nearest->setObjectName(QStringLiteral("cmdNearest"));
    nearest->setAccessibleName(QStringLiteral("Use the nearest letters the datafile can hold"));
    // Without this the button could become the default one on gaining focus, and Enter would press
    // it instead of OK.
    nearest->setAutoDefault(false);
    nearest->hide();
    layout->addWidget(nearest, 0, Qt::AlignLeft);
    connect(nearest, &QPushButton::clicked, this, &frmLogDetails::UseNearestLetters);
    // textChanged also fires for setText, so the texts filled in by exec are checked before the
    // user types. The date is left out because ParseLogDate judges it.
    for (QLineEdit* edit : {record, employee, tool, location})
        connect(edit, &QLineEdit::textChanged, this, &frmLogDetails::CheckCharacters);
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
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The widths are minimums taken from the present texts, so this has to run after the fields are
// filled.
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
    // Cleared before showing, so that it is true afterwards only when OK accepted this showing's
    // entries.
    bUpdated = false;
    return QDialog::exec();
}

bool frmLogDetails::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    // Entering a text field stores its text as the Tag property and selects it all. The selection
    // waits for the event loop, since the mouse press that gave the focus would otherwise clear it
    // again.
    if (edit && event->type() == QEvent::FocusIn && edit != groupDate) {
        edit->setProperty("Tag", edit->text());
        QTimer::singleShot(0, edit, &QLineEdit::selectAll);  // after the click that gave the focus
    } else if (edit == groupDate && event->type() == QEvent::FocusOut) {
        // On leaving the date field, a readable date is rewritten in the standard form. An
        // unreadable one stays as typed, for OK to refuse.
        if (const auto date = ParseLogDate(groupDate->text()))
            groupDate->setText(date->FormDate());
    }
    return QDialog::eventFilter(watched, event);
}

void frmLogDetails::CheckCharacters()
{
    // One line per field, named by its label, so a long form shows where the characters stand.
    QStringList lines;
    const std::pair<QLineEdit*, const char*> fields[] = {
        {record, "Record"}, {employee, "Employee"}, {tool, "Tool"}, {location, "Location"}};
    for (const auto& [edit, name] : fields) {
        // An empty note means that the field has nothing to report, so it adds no line.
        const QString note = UnheldCharactersNote(edit->text());
        if (!note.isEmpty())
            lines << QLatin1String(name) + QStringLiteral(": ") + note;
    }
    characters->setText(lines.join(QLatin1Char('\n')));
    characters->setVisible(!lines.isEmpty());
    nearest->setVisible(!lines.isEmpty());
    // The note wraps at the dialog's width but never below 360 pixels: a width of 300 gives 360,
    // and 500 stays 500.
    characters->setMaximumWidth(std::max(width(), 360));
}

void frmLogDetails::UseNearestLetters()
{
    // Texts the datafile can already hold are not set again, so they stay exactly as typed.
    for (QLineEdit* edit : {record, employee, tool, location})
        if (!DatafileCanHold(edit->text()))
            edit->setText(NearestDatafileText(edit->text()));
    // The replaced texts may need a different width.
    FitFields();
}

void frmLogDetails::OK()
{
    // The date is checked before anything is stored, so a refusal leaves all public members
    // untouched and the dialog open.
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
