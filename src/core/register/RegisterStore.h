#pragma once
#include "register/DailyExposure.h"
#include "register/RegisterAddress.h"
#include "register/RegisterEntry.h"

#include <QString>
#include <optional>
#include <vector>

class QSqlDatabase;
class QSqlError;

// The exposure register: every hand-arm and whole-body measurement added from datafiles, and the working
// days of each employee made from them, in an SQLite file or a PostgreSQL database (Qt SQL, one schema with
// a version number on both). A measurement is held once under its fingerprint: the database's unique key
// decides, so two programs adding the same measurement at once still hold it once. Every statement binds
// its values; every write runs in one transaction.
class RegisterStore {
public:
    static constexpr int CurrentSchemaVersion = 3;

    RegisterStore();
    ~RegisterStore();
    RegisterStore(const RegisterStore&) = delete;
    RegisterStore& operator=(const RegisterStore&) = delete;

    // Connects and brings the schema up to date. False with the reason in LastError() (the address in a
    // message never shows a password).
    bool Open(const RegisterAddress& address);
    void Close();
    bool IsOpen() const { return open_; }
    bool IsPostgres() const { return postgres_; }
    QString LastError() const { return lastError_; }
    QString AddressText() const { return addressText_; }
    // The schema version the database holds; 0 for an empty database, no value when it cannot be read.
    std::optional<int> SchemaVersion();

    struct AddResult {
        int Added = 0;
        int Held = 0;  // already in the register
    };
    // Adds the entries in one transaction: all or none.
    std::optional<AddResult> Add(const std::vector<RegisterEntry>& entries);

    // Every employee and kind with measured days, by name then kind. Each line is kept in the register for the
    // criteria it was last made with; only the lines of employees added to since, or all of them when the
    // criteria differ, are made again from their days.
    std::optional<std::vector<EmployeeSummary>> Employees(const RegisterCriteria& criteria);
    // The kinds (1 hand-arm, 2 whole-body) the employee has days of; empty for an unknown employee.
    std::optional<std::vector<int>> KindsOf(const QString& employee);
    // The employee's days of one kind, oldest first.
    std::optional<std::vector<RegisterDay>> Days(const QString& employee, int kind);
    // The daily points of the employee's last `count` days, oldest first.
    std::optional<std::vector<std::int64_t>> RecentPoints(const QString& employee, int kind, int count);
    // Employees with at least minDays days strictly above the action value in the twelve months up to today.
    std::optional<std::vector<SurveillanceLine>> Surveillance(const RegisterCriteria& criteria, int minDays,
                                                              const QDate& today);
    // Each tool's median and highest magnitude.
    std::optional<std::vector<ToolFigures>> Tools();

private:
    QSqlDatabase Database() const;
    bool Fail(const QString& what, const QSqlError& error);
    bool Begin();
    void Rollback();
    bool Migrate();

    QString connection_;
    QString addressText_;
    QString lastError_;
    bool postgres_ = false;
    bool open_ = false;
};
