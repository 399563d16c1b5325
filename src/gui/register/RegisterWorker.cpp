#include "gui/register/RegisterWorker.h"

#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <algorithm>

bool AsksForPassword(const QString& error)
{
    // libpq's words when the server asks for a password and neither PGPASSWORD nor ~/.pgpass gives one, and when
    // the one given is refused.
    return error.contains(QLatin1String("no password supplied")) ||
           error.contains(QLatin1String("password authentication failed"));
}

QString PasswordQuestion(const QString& error)
{
    return error.contains(QLatin1String("no password supplied"))
               ? QStringLiteral("The register's server asks for a password, and none was found in PGPASSWORD or "
                                "~/.pgpass.")
               : QStringLiteral("The register's server did not accept the password.");
}

RegisterWorker::RegisterWorker(QObject* parent) : QObject(parent)
{
    thread_.setObjectName(QStringLiteral("Register"));
    inThread_ = new QObject;
    inThread_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, inThread_, &QObject::deleteLater);
    // Called in the thread by the add and the export: a few times a second at most, so the window's queue is not
    // flooded; false once Cancel was pressed.
    progress_ = [this, last = std::make_shared<QElapsedTimer>()](qint64 done, qint64 total) {
        if (!last->isValid() || last->elapsed() >= 50 || done >= total) {
            last->start();
            emit Progressed(done, total);
        }
        return !cancel_.load();
    };
    thread_.start();
}

RegisterWorker::~RegisterWorker()
{
    cancel_ = true;
    // The store is closed in the thread that opened it, after the work asked for before.
    Post([this] { store_.reset(); });
    thread_.quit();
    thread_.wait();
}

void RegisterWorker::Post(std::function<void()> inThread)
{
    QMetaObject::invokeMethod(inThread_, std::move(inThread), Qt::QueuedConnection);
}

void RegisterWorker::SetAddress(const RegisterAddress& address, const QString& program)
{
    Post([this, address, program] {
        if (store_)
            store_->Close();
        address_ = address;
        program_ = program;
        opened_ = false;
    });
}

bool RegisterWorker::Prepare(RegisterReply& reply)
{
    if (!store_)
        store_ = std::make_unique<RegisterStore>();
    if (store_->IsOpen())
        return true;
    if (address_.FilePath.isEmpty() && !address_.Postgres) {
        reply.Error = QStringLiteral("No register is chosen.");
        return false;
    }
    store_->SetProgram(program_);
    if (store_->Open(address_)) {
        opened_ = true;
        return true;
    }
    reply.Error = store_->LastError();
    reply.NeedsPassword = address_.Postgres && AsksForPassword(reply.Error);
    reply.Disconnected = address_.Postgres && opened_ && !reply.NeedsPassword;
    return false;
}

bool RegisterWorker::Recover(RegisterReply& reply, bool write)
{
    if (!address_.Postgres)
        return false;
    // A write that failed for its own reasons (a name refused, a conflict) leaves the connection standing: it is
    // not opened again. A read is cheap to repeat, so any failure of one opens the connection again first.
    // The probe: an open register always holds its schema's version, and a lost connection reads none (or, as no
    // table can be listed, 0).
    if (write && store_->IsOpen()) {
        const std::optional<int> version = store_->SchemaVersion();
        if (version && *version > 0)
            return false;
    }
    store_->Close();
    store_->SetProgram(program_);
    if (store_->Open(address_))
        return true;
    reply.NeedsPassword = AsksForPassword(store_->LastError());
    reply.Disconnected = !reply.NeedsPassword;
    return false;
}

QWidget* RegisterWorker::MakeProgress(QWidget* parent, const QString& label, int afterMs)
{
    auto* dialog = new QProgressDialog(label, QStringLiteral("Cancel"), 0, 0, parent);
    dialog->setObjectName(QStringLiteral("dlgRegisterProgress"));
    dialog->setWindowTitle(QStringLiteral("Exposure Register"));
    dialog->setAccessibleName(label);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAutoReset(false);
    dialog->setAutoClose(false);
    dialog->setMinimumDuration(afterMs);
    if (auto* cancel = dialog->findChild<QPushButton*>()) {
        cancel->setObjectName(QStringLiteral("cmdRegisterProgressCancel"));
        cancel->setAccessibleName(QStringLiteral("Cancel"));
    }
    // Shown until the work has stopped (an add rolls back first), so the window stays covered until then.
    disconnect(dialog, &QProgressDialog::canceled, dialog, &QProgressDialog::cancel);
    connect(dialog, &QProgressDialog::canceled, this, [this, dialog] {
        Cancel();
        dialog->setLabelText(QStringLiteral("Cancelling…"));
        if (auto* cancel = dialog->findChild<QPushButton*>())
            cancel->setEnabled(false);
    });
    connect(this, &RegisterWorker::Progressed, dialog, [dialog](qint64 done, qint64 total) {
        // The bar counts in thousandths: the steps may be more than an int holds.
        dialog->setMaximum(1000);
        dialog->setValue(total > 0 ? static_cast<int>(std::min<qint64>(1000, done * 1000 / total)) : 0);
    });
    // Without a step yet the bar runs to and fro, and it still shows after the moment (setValue starts its clock).
    dialog->setValue(0);
    return dialog;
}
