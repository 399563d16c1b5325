#pragma once
#include "register/RegisterTables.h"

#include <optional>
#include <vector>

class RegisterStore;

// Every employee's days in one table: Employee, Type, Date, Measurements, A(8), Points, Tools, VDV.
std::optional<RegisterTable> AllDaysTable(RegisterStore& store, const std::vector<EmployeeSummary>& employees);

// The register's tables as a workbook shows them: employees, every day, health surveillance, tools.
// No value when the register cannot be read (the reason is the store's LastError()).
std::optional<std::vector<RegisterTable>> RegisterWorkbookTables(RegisterStore& store, const RegisterCriteria& criteria,
                                                                 int minDays, const QDate& today);
