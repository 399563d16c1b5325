#pragma once
#include "core/register/RegisterAddress.h"
#include "core/register/RegisterStore.h"

#include <QString>

struct Workspace;

// The desktop program's connection to the exposure register: the register chosen by the settings (or for this
// session), opened on first use. A password typed for a PostgreSQL server is kept for the session only.
class RegisterSession {
public:
    explicit RegisterSession(Workspace& ws) : ws(ws) {}

    // The open register, or nullptr after a message saying why it could not be opened.
    RegisterStore* Store();
    // Uses another register from now on; the choice (without its password) is stored in the settings.
    bool Change(const QString& text, const QString& password);
    QString AddressText() const;
    RegisterCriteria Criteria() const;

private:
    Workspace& ws;
    RegisterStore store;
    std::optional<RegisterAddress> chosen;
};
