/*
 * Holds the session's choice of register and passes it to the worker, which does the opening in
 * its own thread. Worker() makes the choice on first use; Change() replaces it and AskPassword()
 * amends it, both telling the worker themselves. SetAddress only queues the new address, so a
 * failure to open shows in the reply to the next piece of work.
 */
#include "gui/register/RegisterSession.h"

#include "core/app/BuildInfo.h"
#include "core/app/Workspace.h"
#include "gui/register/RegisterWorker.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QString RegisterSession::ProgramName()
{
    return QStringLiteral("tremora ") + BuildInfo::VersionDisplayText();
}

RegisterSession::RegisterSession(Workspace& workspace) : ws(workspace), worker(std::make_unique<RegisterWorker>()) {}

// Defined here because the unique_ptr needs the complete RegisterWorker, which the header only
// declares.
RegisterSession::~RegisterSession() = default;

// A failed choice leaves `chosen` empty, so the next call tries again and may show its message
// again.
RegisterWorker* RegisterSession::Worker()
{
    if (!chosen) {
        QString error, warning;
        chosen = ChooseRegisterAddress(ws.App.AppName, QString(), &error, &warning);
        // A warning can come with a usable address, so it is shown before the result is looked at.
        if (!warning.isEmpty())
            ws.Prompt().ShowMessage(warning, ws.App.AppTitle, Prompter::Icon::Warning);
        if (!chosen) {
            ws.Prompt().ShowMessage(error, ws.App.AppTitle, Prompter::Icon::Critical);
            return nullptr;
        }
    }
    if (!told) {
        worker->SetAddress(*chosen, ProgramName());
        told = true;
    }
    return worker.get();
}

bool RegisterSession::Change(const QString& text, const QString& password)
{
    QString error;
    auto address = ParseRegisterAddress(text, &error);
    if (!address) {
        ws.Prompt().ShowMessage(error, ws.App.AppTitle, Prompter::Icon::Warning);
        return false;
    }
    // A password given separately replaces one from the address text; an empty one leaves that in
    // place.
    if (address->Postgres && !password.isEmpty())
        address->Password = password;
    worker->SetAddress(*address, ProgramName());
    // The work itself does nothing: the worker must open the store before running it, so Ok means
    // that the register opened. It runs after the queued SetAddress and thus meets the new
    // address.
    const RegisterReply opened = worker->Wait<RegisterReply>(nullptr, QString(), [](RegisterStore*, const auto&) {
        RegisterReply reply;
        reply.Ok = true;
        return reply;
    });
    // Without an earlier choice `told` is still false, so the next Worker() call replaces the
    // address that failed here.
    if (!opened.Ok) {
        ws.Prompt().ShowMessage(opened.Error, ws.App.AppTitle, Prompter::Icon::Critical);
        // The register used before stays in use.
        if (chosen)
            worker->SetAddress(*chosen, ProgramName());
        return false;
    }
    chosen = address;
    told = true;
    // Figures read from the former register now count as out of date.
    Changed();
    StoreRegisterDatabase(ws.App.AppName, text);
    return true;
}

bool RegisterSession::AskPassword(QWidget* parent, const QString& why)
{
    if (!chosen || !chosen->Postgres)
        return false;
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("dlgRegisterPassword"));
    dialog.setWindowTitle(ws.App.AppTitle);
    dialog.setAccessibleName(QStringLiteral("Register password"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* text = new QLabel(why + QStringLiteral("\n\n") +
                            QStringLiteral("&Password of %1 (kept until the program ends, never stored):")
                                .arg(chosen->DisplayText()));
    text->setObjectName(QStringLiteral("lblRegisterPassword"));
    text->setWordWrap(true);
    auto* box = new QLineEdit;
    box->setObjectName(QStringLiteral("txtRegisterPassword"));
    box->setEchoMode(QLineEdit::Password);
    box->setAccessibleName(QStringLiteral("Password"));
    // The ampersand in the label gives its shortcut key, which moves the focus to the label's
    // buddy.
    text->setBuddy(box);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdRegisterPasswordOk"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdRegisterPasswordCancel"));
    layout->addWidget(text);
    layout->addWidget(box);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    dialog.setMinimumWidth(420);
    // An empty password counts as cancelling. True means only that one was typed; whether the
    // server accepts it shows when the register is next opened.
    if (dialog.exec() != QDialog::Accepted || box->text().isEmpty())
        return false;
    chosen->Password = box->text();
    worker->SetAddress(*chosen, ProgramName());
    return true;
}

QString RegisterSession::AddressText() const
{
    return chosen ? chosen->DisplayText() : QString();
}

RegisterCriteria RegisterSession::Criteria() const
{
    return CriteriaOf(ws.Prefs);
}
