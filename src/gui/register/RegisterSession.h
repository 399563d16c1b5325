#pragma once
#include "core/register/RegisterAddress.h"
#include "core/register/RegisterStore.h"

#include <QString>
#include <memory>
#include <optional>

class QWidget;
class RegisterWorker;
struct Workspace;

// The desktop program's connection to the exposure register: the register chosen by the settings (or for this
// session), read and written only in the register's own thread (RegisterWorker). A password typed for a
// PostgreSQL server is kept for the session only, never in the settings.
class RegisterSession {
public:
    explicit RegisterSession(Workspace& ws);
    ~RegisterSession();

    // The register's thread, told the register to use on first call; nullptr after a message saying why no
    // register can be chosen.
    RegisterWorker* Worker();
    // Uses another register from now on when it opens; the choice (without its password) is then stored in the
    // settings. The wait for the opening keeps the window drawing.
    bool Change(const QString& text, const QString& password);
    // Asks for the password of the PostgreSQL register chosen, in a dialog over `parent` saying `why`; the register
    // is opened with it from the next use on. False when the dialog was cancelled or the register is not a server's.
    bool AskPassword(QWidget* parent, const QString& why);
    QString AddressText() const;
    bool IsPostgres() const { return chosen && chosen->Postgres; }
    RegisterCriteria Criteria() const;
    // The program written beside what this program adds and in the register's history ("tremora 1.2.0").
    static QString ProgramName();
    // How many changes were made to the register through this session: figures read before the latest change are
    // read again even when the same query is running.
    int Version() const { return version; }
    void Changed() { ++version; }

private:
    Workspace& ws;
    std::unique_ptr<RegisterWorker> worker;
    std::optional<RegisterAddress> chosen;
    bool told = false;  // the worker has the chosen address
    int version = 0;
};
