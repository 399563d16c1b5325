/*
 * Asks for the details of one correction to the register and carries it out through a function the
 * caller supplies. The Setup decides which controls exist and which entries are valid. Each edit
 * runs Check, which shows what Missing reports and enables OK to match. Accept then calls the
 * supplied function, and the dialog closes when that returns an empty text; otherwise it stays
 * open with the text shown.
 */
#include "gui/register/RegisterCorrectionDialog.h"

#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Builds the controls from top to bottom as the setup asks for them. The setup is moved into the
// member first, and the rest reads that member, since the parameter has been emptied by then.
RegisterCorrectionDialog::RegisterCorrectionDialog(Setup s, QWidget* parent) : QDialog(parent), setup(std::move(s))
{
    setObjectName(QStringLiteral("dlgRegisterCorrection"));
    setWindowTitle(setup.Title);
    setAccessibleName(setup.Title);
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(setup.Text);
    text->setObjectName(QStringLiteral("lblCorrection"));
    text->setWordWrap(true);
    layout->addWidget(text);

    auto* form = new QFormLayout;
    // Without a target there is no name box and the pointer stays null; Missing and Accept test it
    // for that reason.
    if (setup.To != Target::None) {
        to = new QComboBox;
        to->setObjectName(QStringLiteral("cboCorrectionTo"));
        to->setAccessibleName(setup.ToLabel);
        QStringList names = setup.Names;
        // The present name is not offered, as moving measurements to where they are would change
        // nothing.
        names.removeAll(setup.From);
        // This box is not editable, so a merge can go to a listed employee and nowhere else.
        if (setup.To == Target::Existing) {
            to->addItems(names);
        } else {
            to->setEditable(true);
            if (setup.To == Target::AnyName)  // a rename names someone the register
                                              // does not hold yet
                to->addItems(names);
            // No suggestion is chosen beforehand, so an employee cannot be accepted by oversight.
            // A rename starts from the present name, ready for a spelling to be mended, and OK
            // stays disabled until the text differs.
            to->setCurrentIndex(-1);
            to->setEditText(setup.To == Target::NewName ? setup.From : QString());
            // An editable box completes without regard to case by default; matching case keeps a
            // typed name from turning into one that differs in its capitals.
            to->completer()->setCaseSensitivity(Qt::CaseSensitive);
        }
        to->setMinimumContentsLength(24);
        form->addRow(setup.ToLabel, to);
        connect(to, &QComboBox::currentTextChanged, this, &RegisterCorrectionDialog::Check);
    }
    reason = new QLineEdit;
    reason->setObjectName(QStringLiteral("txtCorrectionReason"));
    reason->setAccessibleName(QStringLiteral("Reason"));
    reason->setPlaceholderText(setup.ReasonRequired ? QStringLiteral("Required") : QStringLiteral("Recommended"));
    form->addRow(setup.ReasonRequired ? QStringLiteral("Reason (required):") : QStringLiteral("Reason:"), reason);
    layout->addLayout(form);
    connect(reason, &QLineEdit::textChanged, this, &RegisterCorrectionDialog::Check);

    auto* kept =
        new QLabel(QStringLiteral("Nothing is deleted: the register keeps the measurements as they were "
                                  "and records the change with your user name and the reason in its history."));
    kept->setWordWrap(true);
    layout->addWidget(kept);
    hint = new QLabel;
    hint->setObjectName(QStringLiteral("lblCorrectionHint"));
    hint->setWordWrap(true);
    layout->addWidget(hint);
    error = new QLabel;
    error->setObjectName(QStringLiteral("lblCorrectionError"));
    error->setWordWrap(true);
    error->setStyleSheet(QStringLiteral("color: #b00000"));
    error->hide();
    layout->addWidget(error);

    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdCorrectionOk"));
    buttons->button(QDialogButtonBox::Ok)->setAccessibleName(setup.Title);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCorrectionCancel"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &RegisterCorrectionDialog::Accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    setMinimumWidth(440);
    // Sets the first state of OK and the hint. It has to come last, since it uses the buttons, the
    // hint and the error label.
    Check();
}

QPushButton* RegisterCorrectionDialog::OkButton() const
{
    return buttons->button(QDialogButtonBox::Ok);
}

// Returns the first thing that stands in the way, the name before the reason, so the hint shows
// one request at a time. Names and reasons are trimmed first: blanks alone count as nothing
// entered.
QString RegisterCorrectionDialog::Missing() const
{
    if (to) {
        const QString name = to->currentText().trimmed();
        if (name.isEmpty())
            return setup.To == Target::Existing ? QStringLiteral("The register holds no other employee to merge with.")
                                                : QStringLiteral("Give the employee's name.");
        // The comparison heeds case, so changing just the capitals of a name counts as a new name.
        if (name == setup.From)
            return QStringLiteral("Give a name other than %1.").arg(setup.From);
        if (setup.To == Target::NewName && setup.Names.contains(name))
            return QStringLiteral(
                       "%1 already has measurements in the register: use Merge Employees to put the two together.")
                .arg(name);
    }
    if (setup.ReasonRequired && reason->text().trimmed().isEmpty())
        return QStringLiteral("A reason is required: it is kept in the register's history.");
    return QString();
}

// Runs on each edit. A refusal shown earlier belonged to the entries as they were then, so it is
// hidden again.
void RegisterCorrectionDialog::Check()
{
    const QString missing = Missing();
    hint->setText(missing);
    hint->setVisible(!missing.isEmpty());
    OkButton()->setEnabled(missing.isEmpty());
    error->hide();
}

void RegisterCorrectionDialog::Accept()
{
    if (!Missing().isEmpty())
        return;
    // The register makes the change in its own thread while the window keeps drawing: not asked twice meanwhile.
    buttons->setEnabled(false);
    // An empty text means success, and so does a setup without a function to call. The name and
    // reason are passed on trimmed, as Missing judged them.
    const QString failed =
        setup.Apply ? setup.Apply(to ? to->currentText().trimmed() : QString(), reason->text().trimmed()) : QString();
    // Enabled again before the outcome is looked at, so that after a refusal the user can mend the
    // entries or cancel.
    buttons->setEnabled(true);
    if (!failed.isEmpty()) {
        error->setText(failed);
        error->show();
        return;
    }
    accept();
}
