#include "gui/register/RegisterSession.h"

#include "core/app/BuildInfo.h"
#include "core/app/Workspace.h"

RegisterStore* RegisterSession::Store()
{
    if (store.IsOpen())
        return &store;
    if (!chosen) {
        QString error, warning;
        chosen = ChooseRegisterAddress(ws.App.AppName, QString(), &error, &warning);
        if (!warning.isEmpty())
            ws.Prompt().ShowMessage(warning, ws.App.AppTitle, Prompter::Icon::Warning);
        if (!chosen) {
            ws.Prompt().ShowMessage(error, ws.App.AppTitle, Prompter::Icon::Critical);
            return nullptr;
        }
    }
    store.SetProgram(QStringLiteral("tremora ") + BuildInfo::VersionDisplayText());
    if (!store.Open(*chosen)) {
        ws.Prompt().ShowMessage(store.LastError(), ws.App.AppTitle, Prompter::Icon::Critical);
        return nullptr;
    }
    return &store;
}

bool RegisterSession::Change(const QString& text, const QString& password)
{
    QString error;
    auto address = ParseRegisterAddress(text, &error);
    if (!address) {
        ws.Prompt().ShowMessage(error, ws.App.AppTitle, Prompter::Icon::Warning);
        return false;
    }
    if (address->Postgres && !password.isEmpty())
        address->Password = password;
    store.Close();
    chosen = address;
    if (!Store())
        return false;
    StoreRegisterDatabase(ws.App.AppName, text);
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
