/*
 * Builds the dialog around one masked time field. exec fills the field from iHours and iMins, and
 * OK writes them back only once ParseExposureText has accepted the text. Cancelling leaves both
 * values as the caller set them and bUpdated false.
 */
#include "editing/frmExposure.h"

#include "model/GroupEditing.h"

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
    layout->addWidget(new QLabel(QStringLiteral("Enter new exposure time in HH:MM format:"), this));
    timeField = new QLineEdit(this);
    timeField->setObjectName(QStringLiteral("maskTime"));
    timeField->setInputMask(QStringLiteral("99:99"));
    layout->addWidget(timeField);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    // Goes to the class's own OK rather than straight to accept, so the text is parsed before the
    // dialog can close.
    connect(ok, &QPushButton::clicked, this, &frmExposure::OK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);  // a fixed border
}

int frmExposure::exec()
{
    // Each part is padded to two digits to fill the mask: 7 hours and 5 minutes show as 07:05.
    timeField->setText(QStringLiteral("%1:%2").arg(iHours, 2, 10, QLatin1Char('0')).arg(iMins, 2, 10, QLatin1Char('0')));
    bUpdated = false;
    return QDialog::exec();
}

void frmExposure::OK()
{
    // Blank places of the mask count as zeros.
    QString text = timeField->text();
    text.replace(QLatin1Char(' '), QLatin1Char('0'));
    const auto time = ParseExposureText(text);
    // Text that can't be parsed keeps the dialog open, with iHours, iMins and bUpdated unchanged.
    if (!time)
        return;
    iHours = static_cast<std::int16_t>(time->first);
    iMins = static_cast<std::int16_t>(time->second);
    bUpdated = true;
    accept();
}
