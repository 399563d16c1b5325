/*
 * Asks for one exposure time and keeps the dialog open until the entry is accepted or the user
 * cancels. exec writes the caller's hours and minutes into the field, and OK passes the text to
 * CheckExposureEntry, which either explains a refusal or supplies the new values. The public
 * members change only on acceptance, so after Cancel the caller still finds its own time there.
 */
#include "gui/editing/frmExposure.h"

#include "core/editing/ExposureEntry.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmExposure::frmExposure(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmExposure"));
    setWindowTitle(QStringLiteral("Edit Exposure Time"));
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(QStringLiteral("Enter new exposure time in HH:MM format:"), this);
    layout->addWidget(caption);
    // A plain field rather than a mask: a mask swallows what it does not take without a word, where the check
    // on OK says what is allowed.
    timeField = new QLineEdit(this);
    timeField->setObjectName(QStringLiteral("maskTime"));
    timeField->setPlaceholderText(QStringLiteral("HH:MM"));
    timeField->setAccessibleName(QStringLiteral("Exposure time"));
    timeField->setAccessibleDescription(QStringLiteral("Hours and minutes, from 00:00 to 24:00"));
    caption->setBuddy(timeField);
    layout->addWidget(timeField);
    problem = new QLabel(this);
    problem->setObjectName(QStringLiteral("lblProblem"));
    problem->setAccessibleName(QStringLiteral("Why the exposure time was refused"));
    problem->setWordWrap(true);
    problem->setTextFormat(Qt::PlainText);
    problem->setStyleSheet(QStringLiteral("color: #b00000;"));  // dark red: readable on the light dialog
    problem->setMaximumWidth(320);
    problem->hide();
    layout->addWidget(problem);
    // textEdited fires for the user's typing but not for setText, so the message goes away with
    // the first correction.
    connect(timeField, &QLineEdit::textEdited, problem, &QLabel::hide);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(ok, &QPushButton::clicked, this, &frmExposure::OK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
    // The dialog follows its layout's size, so it grows when the message appears and shrinks when
    // it is hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);  // a fixed border
}

int frmExposure::exec()
{
    // Both parts are padded to two digits: 7 hours and 5 minutes show as 07:05.
    timeField->setText(QStringLiteral("%1:%2").arg(iHours, 2, 10, QLatin1Char('0')).arg(iMins, 2, 10, QLatin1Char('0')));
    problem->hide();
    // Reset on each showing, so a true value left from an earlier OK cannot be read after a
    // Cancel.
    bUpdated = false;
    return QDialog::exec();
}

void frmExposure::OK()
{
    const ExposureEntry entry = CheckExposureEntry(timeField->text());
    if (!entry.Accepted) {
        problem->setText(entry.Problem);
        problem->show();
        timeField->setFocus();
        // With the whole text selected, the next key typed replaces the refused entry.
        timeField->selectAll();
        return;
    }
    iHours = static_cast<std::int16_t>(entry.Hours);
    iMins = static_cast<std::int16_t>(entry.Minutes);
    bUpdated = true;
    accept();
}
