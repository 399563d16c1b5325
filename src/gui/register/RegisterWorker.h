#pragma once
#include "core/register/RegisterAddress.h"
#include "core/register/RegisterStore.h"

#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

// What every piece of work on the register hands back to the window besides its figures.
struct RegisterReply {
    bool Ok = false;
    QString Error;               // why not, when not Ok
    bool Cancelled = false;      // stopped by Cancel: nothing of it was kept
    bool Disconnected = false;   // the register's server cannot be reached now
    bool NeedsPassword = false;  // the server asks for a password and none was given or found
};

// Whether a failure to open a PostgreSQL register is the server asking for a password (none found, or the one
// given refused), and the question that asks for it.
bool AsksForPassword(const QString& error);
QString PasswordQuestion(const QString& error);

// How a piece of work runs.
struct RegisterJob {
    // A read: when it fails on a PostgreSQL register, the connection is opened again and it runs once more (a
    // write is never run twice: its failure is reported, and the next use finds the connection opened again).
    bool Again = false;
    // A write that may run again once the lost connection is opened again: an add (each measurement is held once
    // under its fingerprint, so a second run adds only what the first did not).
    bool Repeatable = false;
    // Work that reads nothing from the register (a table written to a file) runs even when it cannot be opened.
    bool NeedsStore = true;
    // The progress bar of Wait shows after this long: a short add or export is over before it would.
    int ProgressAfterMs = 400;
};

// The register's own thread: every query, add, correction and export runs there, on a RegisterStore opened in
// that thread (a Qt SQL connection belongs to the thread that made it), one after the other in the order asked.
// Results come back to the window's thread by queued calls, as plain structs. The window's thread never opens the
// register itself.
class RegisterWorker : public QObject {
    Q_OBJECT
public:
    // Steps done and steps in all; false asks the work to stop (then nothing of it is kept).
    using Progress = std::function<bool(qint64 done, qint64 total)>;
    template <class R>
    using Work = std::function<R(RegisterStore* store, const Progress& progress)>;

    explicit RegisterWorker(QObject* parent = nullptr);
    // Asks the running work to stop and waits for the thread to end.
    ~RegisterWorker() override;

    // The register used from the next work on; the thread's store is closed now and opened on next use.
    void SetAddress(const RegisterAddress& address, const QString& program);

    // Runs `work` in the thread; `done` then runs on this object's thread with its reply, unless `context` is
    // gone by then. R is a RegisterReply or a struct made from one.
    template <class R>
    void Run(QObject* context, Work<R> work, std::function<void(R)> done, RegisterJob job = {});

    // Runs `work` in the thread and waits for it with the event loop turning, so the window keeps drawing. With a
    // label, a progress bar with Cancel is shown over `parent` meanwhile (when it takes more than a moment).
    template <class R>
    R Wait(QWidget* parent, const QString& label, Work<R> work, RegisterJob job = {});

    // Asks the running add or export to stop.
    void Cancel() { cancel_ = true; }
    // Whether Cancel was pressed since the last Wait began (asked from the thread too).
    bool CancelAsked() const { return cancel_.load(); }
    // Pieces of work asked for and not yet handed back.
    int Pending() const { return pending_; }

signals:
    // From the thread, now and then while a piece of work runs.
    void Progressed(qint64 done, qint64 total);

private:
    void Post(std::function<void()> inThread);
    // In the thread: the store opened (a reply saying why not when it cannot be).
    bool Prepare(RegisterReply& reply);
    // In the thread, after a failure: whether the connection was lost (for a read: may have been) and has been
    // opened again (a reply marked Disconnected when the server cannot be reached).
    bool Recover(RegisterReply& reply, bool write);
    // The progress bar of Wait; null without a label.
    QWidget* MakeProgress(QWidget* parent, const QString& label, int afterMs);

    QThread thread_;
    QObject* inThread_ = nullptr;  // lives in the thread: the queued calls' receiver there
    // Only used in the thread.
    std::unique_ptr<RegisterStore> store_;
    RegisterAddress address_;
    QString program_;
    bool opened_ = false;  // this address was opened once: a later failure to open it is a lost connection
    Progress progress_;
    std::atomic<bool> cancel_{false};
    int pending_ = 0;  // on this object's thread
};

template <class R>
void RegisterWorker::Run(QObject* context, Work<R> work, std::function<void(R)> done, RegisterJob job)
{
    ++pending_;
    QPointer<QObject> guard(context);
    Post([this, work = std::move(work), done = std::move(done), guard, job]() mutable {
        R reply;
        if (!job.NeedsStore) {
            reply = work(nullptr, progress_);
        } else if (Prepare(reply)) {
            reply = work(store_.get(), progress_);
            if (!reply.Ok && !reply.Cancelled && Recover(reply, !job.Again) && (job.Again || job.Repeatable))
                reply = work(store_.get(), progress_);
        }
        QMetaObject::invokeMethod(
            this,
            [this, reply = std::move(reply), done = std::move(done), guard]() mutable {
                --pending_;
                if (guard)
                    done(std::move(reply));
            },
            Qt::QueuedConnection);
    });
}

template <class R>
R RegisterWorker::Wait(QWidget* parent, const QString& label, Work<R> work, RegisterJob job)
{
    std::optional<R> reply;
    QEventLoop loop;
    cancel_ = false;
    QWidget* progress = label.isEmpty() ? nullptr : MakeProgress(parent, label, job.ProgressAfterMs);
    Run<R>(
        &loop, std::move(work),
        [&](R r) {
            reply = std::move(r);
            loop.quit();
        },
        job);
    while (!reply)
        loop.exec();
    delete progress;
    return std::move(*reply);
}
