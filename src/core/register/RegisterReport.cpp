/*
 * Turns what the register store reads into tables for a workbook and into headed reports. The
 * workbook path reads employees first, then each one's days, then surveillance and tools, and
 * stops without a value at the first read that fails, so no half-filled workbook comes out. The
 * report functions read nothing: they wrap a table already made with note lines saying where the
 * register is and what the figures are compared with.
 */
#include "core/register/RegisterReport.h"

#include "core/register/RegisterStore.h"

#include <QDir>
#include <algorithm>

// With no employees the table still has its headings and no rows, and `progress` is not called.
// Headings, Columns, Units and each row must keep the same eight positions.
std::optional<RegisterTable> AllDaysTable(RegisterStore& store, const std::vector<EmployeeSummary>& employees,
                                          const RegisterCriteria& criteria, const RegisterReadProgress& progress)
{
    using C = RegisterTable::Column;
    RegisterTable t;
    t.Title = QStringLiteral("Days");
    t.Headings = {QStringLiteral("Employee"), QStringLiteral("Type"),   QStringLiteral("Date"),
                  QStringLiteral("Measurements"), QStringLiteral("A(8)"), QStringLiteral("Points"),
                  QStringLiteral("Tools"), QStringLiteral("VDV")};
    t.Columns = {C::Text, C::Text, C::Date, C::Whole, C::TwoDecimals, C::Whole, C::Text, C::TwoDecimals};
    t.Units = {QString(), QString(), QString(), QString(), QStringLiteral("m/s²"), QString(), QString(),
               QStringLiteral("m/s^1.75")};
    for (const auto& e : employees) {
        const auto days = store.Days(e.Employee, e.Kind, criteria);
        if (!days)
            return std::nullopt;
        const RegisterTable one = DaysTable(e.Employee, e.Kind, *days);
        // DaysTable's first five cells are taken in its own order, after the employee and the type
        // that a one-person table has no need of. Its sixth cell, the VDV, is read for whole-body
        // alone; hand-arm rows get an empty value so that the last column still exists.
        for (const auto& row : one.Rows)
            t.Rows.push_back({e.Employee, KindName(e.Kind), row[0], row[1], row[2], row[3], row[4],
                              e.Kind == 2 ? row[5] : QVariant()});
        // The place in the list comes from the element's address, so `e` must stay a reference
        // into `employees`: the first gives 0 + 1 = 1. A false answer after the last employee also
        // drops the finished table.
        const auto done = static_cast<qint64>(&e - employees.data()) + 1;
        if (progress && !progress(done, static_cast<qint64>(employees.size())))
            return std::nullopt;
    }
    return t;
}

std::optional<std::vector<RegisterTable>> RegisterWorkbookTables(RegisterStore& store, const RegisterCriteria& criteria,
                                                                 int minDays, const QDate& today,
                                                                 const RegisterReadProgress& progress)
{
    const auto employees = store.Employees(criteria);
    if (!employees)
        return std::nullopt;
    const auto days = AllDaysTable(store, *employees, criteria, progress);
    if (!days)
        return std::nullopt;
    const auto surveillance = store.Surveillance(criteria, minDays, today);
    if (!surveillance)
        return std::nullopt;
    const auto tools = store.Tools();
    if (!tools)
        return std::nullopt;
    // The order of the list is the order of the workbook's tables.
    return std::vector<RegisterTable>{EmployeesTable(*employees, true), *days, SurveillanceTable(*surveillance, true),
                                      ToolsTable(*tools)};
}

namespace {

QString Magnitude(double value)
{
    return QString::number(value, 'f', 2) + QStringLiteral(" m/s²");
}

// `kind` indexes the action and limit values directly, so it must be 1 or 2, not a zero-based
// number. VDV values are added for whole-body alone.
QString CriteriaLine(const RegisterCriteria& c, int kind)
{
    QString line = KindName(kind) + QStringLiteral(": action value (EAV) ") + Magnitude(c.Action[kind]) +
                   QStringLiteral(", limit value (ELV) ") + Magnitude(c.Limit[kind]) + QStringLiteral(" A(8)");
    if (kind == 2)
        line += QStringLiteral(", VDV %1 / %2 m/s^1.75")
                    .arg(QString::number(c.VdvAction, 'f', 2), QString::number(c.VdvLimit, 'f', 2));
    return line + QStringLiteral(" (a day is above a value when its figure, as shown to 2 decimals, is above it)");
}

QString RegisterLine(const QString& where)
{
    return QStringLiteral("Register: ") + where;
}

}  // namespace

QString ShownRegisterAddress(const QString& address)
{
    // The slash keeps a neighbouring folder from matching: with the home /home/ann, /home/ann/r.db
    // becomes ~/r.db, while /home/anna/r.db stays whole. A server's address does not start with
    // the home folder and is returned unchanged.
    const QString home = QDir::homePath() + QLatin1Char('/');
    return address.startsWith(home) ? QStringLiteral("~/") + address.mid(home.size()) : address;
}

RegisterReport EmployeesReport(const RegisterTable& table, const QString& where, const RegisterCriteria& criteria)
{
    RegisterReport r;
    r.Table = table;
    r.Heading = QStringLiteral("Employees");
    r.Notes = {RegisterLine(where), QStringLiteral("Days above: ") + CriteriaLine(criteria, 1) +
                                        QStringLiteral("; ") + CriteriaLine(criteria, 2)};
    return r;
}

RegisterReport DaysReport(const RegisterTable& table, const QString& employee, int kind,
                          const std::vector<RegisterDay>& days, const QString& where, const RegisterCriteria& criteria)
{
    RegisterReport r;
    r.Table = table;
    r.Heading = employee + QStringLiteral(": ") + KindName(kind).toLower() + QStringLiteral(" days");
    r.Notes = {RegisterLine(where), CriteriaLine(criteria, kind)};
    // The chart keeps its own copy of the days, so the caller's list may go away before the report
    // is drawn.
    r.DailyChart = RegisterReport::Chart{days, criteria.Action[kind], criteria.Limit[kind]};
    return r;
}

RegisterReport ToolsReport(const RegisterTable& table, const QString& where)
{
    RegisterReport r;
    r.Table = table;
    r.Heading = QStringLiteral("Tools");
    r.Notes = {RegisterLine(where), QStringLiteral("The median and the highest vibration magnitude of each tool's measurements")};
    return r;
}

RegisterReport SurveillanceReport(const RegisterTable& table, const QString& where, int minDays, const QDate& asOf)
{
    RegisterReport r;
    r.Table = table;
    r.Heading = QStringLiteral("Health surveillance");
    r.Notes = {RegisterLine(where), QStringLiteral("Employees with %1 or more days above the action value in the twelve "
                                                   "months up to %2")
                                        .arg(minDays)
                                        .arg(asOf.toString(Qt::ISODate))};
    return r;
}
