#pragma once
#include "core/register/DailyExposure.h"
#include "core/register/RegisterAddress.h"
#include "core/register/RegisterEntry.h"

#include <QString>
#include <QVariantList>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

class QSqlDatabase;
struct RegisterToolLine;
class QSqlError;
class RegisterWatchdog;

// The exposure register: every hand-arm and whole-body measurement added from datafiles, and the working
// days of each employee made from them, in an SQLite file or a PostgreSQL database (Qt SQL, one schema with
// a version number on both). A measurement is held once per employee under its fingerprint: the database's
// unique key (fingerprint, employee) decides, so two programs adding the same measurement at once still hold
// it once, and a row copied to a co-worker is held for both. Nothing is ever deleted: a removed or reassigned
// measurement stays, marked, and every change is written to an append-only history with the operating-system
// user and the program. Every statement binds its values; every write runs in one transaction.
// How Add treats a datafile added again with names corrected (outside the class, so it can be a default
// argument).
struct RegisterAddOptions {
    bool ApplyCorrections = false;  // reassign what the datafile now holds under another name
    // Called from the adding thread now and then with the steps done and the steps in all (each entry is one
    // step, each day made one more); false cancels the add, which then rolls back: nothing of it is held, and
    // Add fails with WasCancelled() true.
    std::function<bool(qint64 done, qint64 total)> Progress = {};
};

class RegisterStore {
public:
    static constexpr int CurrentSchemaVersion = 5;
    // Names, tools and locations longer than this (UTF-16 units) are cut with RegisterCutMark() when added,
    // so both engines hold the same text (a PostgreSQL index row holds no more than about 2,700 bytes).
    static constexpr int MaxTextLength = 200;

    RegisterStore();
    ~RegisterStore();
    RegisterStore(const RegisterStore&) = delete;
    RegisterStore& operator=(const RegisterStore&) = delete;

    // Connects and brings the schema up to date. False with the reason in LastError() (the address in a
    // message never shows a password).
    bool Open(const RegisterAddress& address);
    void Close();
    bool IsOpen() const { return open_; }
    QString LastError() const { return lastError_; }
    // The last failed Add was cancelled through its Progress callback.
    bool WasCancelled() const { return cancelled_; }

    // PostgreSQL: a connection that dropped (the server restarted, the network went away) is made again on the
    // next use. A call that finds the connection lost before it has written anything connects again once and
    // tries again; a change cut off in the middle is never made again by itself: it fails, saying that the
    // connection was lost and what the server, asked on a new connection, made of it (it undoes a transaction
    // it did not finish: nothing of it was written; or, lost in the moment of the commit, it was finished; or
    // not known yet). A server that stops answering ends the call after SetSilenceLimit; the next call connects
    // again.
    // The last call had to connect to the server again, and did (a cut-off change still fails: see
    // ConnectionLost). A window shows with it that its figures were read anew.
    bool Reconnected() const { return reconnected_; }
    // The last call failed because the connection to the server was lost or the server stopped answering.
    bool ConnectionLost() const { return connectionLost_; }
    // The longest a call waits on a PostgreSQL server that gives no answer (an add: between two steps of its
    // progress) before it is ended with a message: by default the server's own statement timeout, 300 s, and
    // 30 s more, since a server process that is stopped cannot end a statement itself.
    static constexpr std::chrono::milliseconds DefaultSilenceLimit{330000};
    void SetSilenceLimit(std::chrono::milliseconds limit) { silenceLimit_ = limit; }
    // The process on the PostgreSQL server that serves this connection; 0 for SQLite or without a connection.
    qint64 ServerProcess() const;
    QString AddressText() const { return addressText_; }
    // The schema version the database holds; 0 for an empty database, no value when it cannot be read.
    std::optional<int> SchemaVersion();

    // The program written to the history and beside each added measurement ("tremora-cli 1.2.0").
    void SetProgram(const QString& program) { program_ = program; }
    // The program set, or the application's name and version.
    QString Program() const;

    using AddOptions = RegisterAddOptions;
    // Measurements of a datafile held under one employee that the same datafile now holds only under
    // another: a name corrected in the file.
    struct Correction {
        QString From;
        QString To;
        int Kind = 1;
        int Count = 0;
        QString SourceFile;
    };
    struct AddResult {
        int Added = 0;
        int Held = 0;        // already in the register
        int Unassigned = 0;  // of the added, under a placeholder name
        int Reassigned = 0;  // corrections applied
        int Cut = 0;         // of the given, measurements whose name, tool or location was cut to MaxTextLength
        std::vector<Correction> Corrections;  // found; applied only with AddOptions::ApplyCorrections
    };
    // Adds the entries in one transaction: all or none. A correction not applied leaves its measurements
    // as they are held (neither added nor counted as held).
    std::optional<AddResult> Add(const std::vector<RegisterEntry>& entries, const AddOptions& options = {});
    // Fills `batch` with the next entries to add (a datafile's, say); false when there are none left, or with
    // the reason in `error` when the next cannot be had.
    using EntrySource = std::function<bool(std::vector<RegisterEntry>& batch, QString& error)>;
    // Adds every batch the source gives in one transaction, batch by batch, so only one batch is held in
    // memory at a time: all or none, as Add. A source's error ends the add with nothing of it held, the error
    // in LastError(). The progress counts batches (of `batches`, when known).
    std::optional<AddResult> AddFrom(const EntrySource& source, qint64 batches, const AddOptions& options = {});

    // The employee's measurements of one kind (0: every kind), oldest first; removed ones only when asked.
    std::optional<std::vector<HeldMeasurement>> Measurements(const QString& employee, int kind = 0,
                                                             bool withRemoved = false);
    // Measurements under placeholder names, oldest first.
    std::optional<std::vector<HeldMeasurement>> Unassigned();
    // Corrections. Each returns how many measurements it changed, and writes the history in the same
    // transaction; the figures of the days concerned are made again from their measurements.
    // Moves held measurements (by id) to another employee; the old rows stay, marked as reassigned.
    std::optional<int> Reassign(const std::vector<qint64>& ids, const QString& toEmployee, const QString& reason);
    // Every measurement of `from` to `to`; fails when `to` has measurements already (that is a merge).
    std::optional<int> RenameEmployee(const QString& from, const QString& to, const QString& reason);
    // Every measurement of `from` to `into`, which must have measurements.
    std::optional<int> MergeEmployees(const QString& from, const QString& into, const QString& reason);
    // Marks measurements removed; a reason is required. They leave every figure at once.
    std::optional<int> Remove(const std::vector<qint64>& ids, const QString& reason);
    // The history of changes, newest first; with a name only the changes concerning that employee.
    std::optional<std::vector<RegisterChange>> History(const QString& employee = QString());

    // Every employee and kind with measured days, by name then kind. Each line is kept in the register for the
    // criteria it was last made with; only the lines of employees added to since, or all of them when the
    // criteria differ, are made again from their days.
    std::optional<std::vector<EmployeeSummary>> Employees(const RegisterCriteria& criteria);
    // The kinds (1 hand-arm, 2 whole-body) the employee has days of; empty for an unknown employee.
    std::optional<std::vector<int>> KindsOf(const QString& employee);
    // The employee's days of one kind, oldest first, with points and the border flags by the criteria.
    std::optional<std::vector<RegisterDay>> Days(const QString& employee, int kind,
                                                 const RegisterCriteria& criteria = RegisterCriteria{});
    // The daily points of the employee's last `count` days, oldest first.
    std::optional<std::vector<std::int64_t>> RecentPoints(const QString& employee, int kind, int count,
                                                          const RegisterCriteria& criteria = RegisterCriteria{});
    // Employees with at least minDays days above the action value of their kind (AboveShown) in the twelve
    // months up to `today` (the window's last day).
    std::optional<std::vector<SurveillanceLine>> Surveillance(const RegisterCriteria& criteria, int minDays,
                                                              const QDate& today);
    // Each tool's median and highest magnitude.
    std::optional<std::vector<ToolFigures>> Tools();

private:
    // What a call writes, for the message when its connection is lost in the middle.
    enum class Writes { Nothing, Additions, Changes };
    // Runs a public call (which calls itself again through `call`) with the connection made again where it was
    // lost and the silent server's bound watched.
    template <typename Call>
    auto Linked(Writes writes, Call call) -> decltype(call());
    bool ConnectionBroken() const;
    bool Reconnect();
    // After a lost connection: connects again and asks whether the transaction begun was finished (no value when
    // that is not known yet), ending the old connection's server process first.
    std::optional<bool> TransactionFinished(qint64 backend);
    using DayKey = std::tuple<QString, int, QString>;  // employee, kind, day
    struct AddRun;
    struct HeldRow;
    struct EmployeeRemake;
    struct LineChange;
    using DayBatch = std::vector<std::pair<const DayKey*, const DaySums*>>;
    bool WriteNewDays(AddRun& run, DayBatch& batch, std::map<std::pair<QString, int>, LineChange>& lines);
    bool GrowDays(AddRun& run, const DayBatch& batch, std::map<std::pair<QString, int>, LineChange>& lines);
    bool GrowEmployeeLines(AddRun& run, const std::map<std::pair<QString, int>, LineChange>& changes);
    bool ReadEmployeeLines(const RegisterCriteria& criteria, std::vector<EmployeeSummary>& lines,
                           std::vector<EmployeeRemake>& remakes);
    bool RemakeEmployeeLines(const RegisterCriteria& criteria, std::vector<EmployeeSummary>& lines,
                             std::vector<EmployeeRemake>& remakes);
    void KeepEmployeeLines(const RegisterCriteria& criteria, const std::vector<EmployeeSummary>& lines,
                           const std::vector<EmployeeRemake>& remakes);
    std::optional<std::vector<RegisterToolLine>> ReadToolLines(bool lock);
    bool GrowTools(const std::map<std::pair<QString, int>, std::vector<double>>& added);
    bool MarkToolsStale(const std::set<std::pair<QString, int>>& tools);
    std::optional<AddResult> RunAdd(const std::function<bool(AddRun&)>& body, const AddOptions& options);
    bool AddBatch(AddRun& run, const std::vector<RegisterEntry>& entries);
    bool FindHeld(const std::map<QString, std::set<QString>>& names, std::map<QString, std::vector<HeldRow>>& held);
    bool InsertRows(AddRun& run, const std::vector<const RegisterEntry*>& rows, std::map<DayKey, DaySums>& days);
    bool WriteDays(AddRun& run, const std::map<DayKey, DaySums>& days);
    bool ApplyCorrections(AddRun& run);
    bool StepCancelled(AddRun& run);
    bool Cancel();
    QSqlDatabase Database() const;
    bool Fail(const QString& what, const QSqlError& error);
    // Starts a transaction; `write` first checks, once per opening, that an SQLite file is sound.
    bool Begin(bool write = true);
    bool CheckForWriting();
    void Rollback();
    bool Migrate();
    bool WriteMissingFigures();
    bool WriteDayFigures(const QString& employee, int kind, const QString& day, const DaySums& sums);
    bool RemakeDay(const QString& employee, int kind, const QString& day);
    bool AddHistory(const RegisterChange& change);
    std::optional<qint64> HoldUnder(const QString& fingerprint, int kind, const QString& to, const QVariantList& values,
                                    const QString& now, const QString& reason);
    std::optional<int> MoveMeasurements(const std::vector<qint64>& ids, const QString& to, const QString& action,
                                        const QString& reason, bool writeEach);
    std::optional<std::vector<HeldMeasurement>> ReadMeasurements(const QString& where, const QVariantList& values);
    bool RemakeDays(const std::set<std::tuple<QString, int, QString>>& days);
    std::optional<int> MoveEmployee(const QString& from, const QString& to, const QString& reason, bool merge);

    QString connection_;
    QString addressText_;
    QString lastError_;
    QString program_;
    bool postgres_ = false;
    bool open_ = false;
    bool checked_ = false;  // the SQLite file passed its check since it was opened
    bool cancelled_ = false;
    bool inCall_ = false;  // a public call runs: its own calls are not linked again
    bool began_ = false;   // the running call began a transaction
    qint64 transaction_ = 0;  // its number on the PostgreSQL server
    bool reconnected_ = false;
    bool connectionLost_ = false;
    std::chrono::milliseconds silenceLimit_ = DefaultSilenceLimit;
    std::unique_ptr<RegisterWatchdog> watchdog_;
};
