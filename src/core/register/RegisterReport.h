#pragma once
#include "core/register/RegisterTables.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class RegisterStore;

// Called after each employee's days are read, with the employees read and the employees in all; false stops the
// reading, which then gives no value.
using RegisterReadProgress = std::function<bool(qint64 done, qint64 total)>;

// Every employee's days in one table: Employee, Type, Date, Measurements, A(8), Points, Tools, VDV.
std::optional<RegisterTable> AllDaysTable(RegisterStore& store, const std::vector<EmployeeSummary>& employees,
                                          const RegisterCriteria& criteria = RegisterCriteria{},
                                          const RegisterReadProgress& progress = {});

// The register's tables as a workbook shows them: employees, every day, health surveillance, tools.
// No value when the register cannot be read (the reason is the store's LastError()).
std::optional<std::vector<RegisterTable>> RegisterWorkbookTables(RegisterStore& store, const RegisterCriteria& criteria,
                                                                 int minDays, const QDate& today,
                                                                 const RegisterReadProgress& progress = {});

// A printed report of one of the exposure register's tables: the table the Register page shows and the CSV
// export writes (employees, an employee's days, tools, health surveillance), under a heading with the lines
// that say what it covers; an employee's days come with the chart of the daily A(8) against the action and
// limit values.
struct RegisterReport {
    RegisterTable Table;
    QString Heading;    // "Employees", "Gus O'Hara: hand-arm days", ...
    QStringList Notes;  // the register, the criteria, the date the list is made for
    struct Chart {
        std::vector<RegisterDay> Days;
        double Action = 0;
        double Limit = 0;
    };
    std::optional<Chart> DailyChart;
};

// The register's address as the page and the reports show it: a file in the home folder as ~/...
QString ShownRegisterAddress(const QString& address);

// The reports of the Register page's tables, with the lines that say what each covers: where the register is
// (`where`), the criteria the days are compared with, the date a surveillance list is made for.
RegisterReport EmployeesReport(const RegisterTable& table, const QString& where, const RegisterCriteria& criteria);
RegisterReport DaysReport(const RegisterTable& table, const QString& employee, int kind,
                          const std::vector<RegisterDay>& days, const QString& where, const RegisterCriteria& criteria);
RegisterReport ToolsReport(const RegisterTable& table, const QString& where);
RegisterReport SurveillanceReport(const RegisterTable& table, const QString& where, int minDays, const QDate& asOf);
