#include "register/RegisterReport.h"

#include "register/RegisterStore.h"

#include <algorithm>

std::optional<RegisterTable> AllDaysTable(RegisterStore& store, const std::vector<EmployeeSummary>& employees)
{
    using C = RegisterTable::Column;
    RegisterTable t;
    t.Title = QStringLiteral("Days");
    t.Headings = {QStringLiteral("Employee"), QStringLiteral("Type"),   QStringLiteral("Date"),
                  QStringLiteral("Measurements"), QStringLiteral("A(8)"), QStringLiteral("Points"),
                  QStringLiteral("Tools"), QStringLiteral("VDV")};
    t.Columns = {C::Text, C::Text, C::Date, C::Whole, C::TwoDecimals, C::Whole, C::Text, C::TwoDecimals};
    for (const auto& e : employees) {
        const auto days = store.Days(e.Employee, e.Kind);
        if (!days)
            return std::nullopt;
        const RegisterTable one = DaysTable(e.Employee, e.Kind, *days);
        for (const auto& row : one.Rows)
            t.Rows.push_back({e.Employee, KindName(e.Kind), row[0], row[1], row[2], row[3], row[4],
                              e.Kind == 2 ? row[5] : QVariant()});
    }
    return t;
}

std::optional<std::vector<RegisterTable>> RegisterWorkbookTables(RegisterStore& store, const RegisterCriteria& criteria,
                                                                 int minDays, const QDate& today)
{
    const auto employees = store.Employees(criteria);
    if (!employees)
        return std::nullopt;
    const auto days = AllDaysTable(store, *employees);
    if (!days)
        return std::nullopt;
    const auto surveillance = store.Surveillance(criteria, minDays, today);
    if (!surveillance)
        return std::nullopt;
    const auto tools = store.Tools();
    if (!tools)
        return std::nullopt;
    return std::vector<RegisterTable>{EmployeesTable(*employees, true), *days, SurveillanceTable(*surveillance, true),
                                      ToolsTable(*tools)};
}
