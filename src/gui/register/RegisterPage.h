#pragma once
#include "register/RegisterPrinting.h"
#include "register/RegisterTables.h"

#include <QWidget>
#include <array>

class QChartView;
class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class RegisterSession;
struct Workspace;

// The Register page: every employee with their days measured and days above the action and limit values,
// one employee's days with a chart of the daily A(8) against the action and limit lines, each tool's median
// and highest magnitude, and the health-surveillance list. Each table exports as CSV or as a workbook, and
// prints (Print Preview, Save as PDF) as a report.
class RegisterPage : public QWidget {
    Q_OBJECT
public:
    enum Tab { EmployeesTab = 0, DaysTab, ToolsTab, SurveillanceTab };

    RegisterPage(Workspace& ws, RegisterSession& session, QWidget* parent = nullptr);

    // Reads the register again and fills every table.
    void Refresh();
    // Shows the days of one employee (kind 1 hand-arm, 2 whole-body).
    void ShowEmployee(const QString& name, int kind);
    QTabWidget* Tabs() const { return tabs; }
    const RegisterTable& Table(Tab tab) const { return tables[tab]; }
    // The printed report of a tab's table, as Print Preview and Save as PDF draw it.
    RegisterReport Report(Tab tab) const;

private:
    void FillTable(QTableWidget* view, const RegisterTable& table);
    void ShowDays();
    void ChangeDatabase();
    void ExportCsv();
    void ExportWorkbook(bool whole);
    QString ShownAddress() const;

    Workspace& ws;
    RegisterSession& session;
    std::array<RegisterTable, 4> tables;
    std::vector<EmployeeSummary> employees;
    std::vector<RegisterDay> shownDays;  // of the employee on the Days tab
    QDate surveillanceAsOf;
    QLabel* lblRegister = nullptr;
    QTabWidget* tabs = nullptr;
    std::array<QTableWidget*, 4> views{};
    QComboBox* cboEmployee = nullptr;
    QChartView* chart = nullptr;
    QSpinBox* spnMinDays = nullptr;
    QCheckBox* chkAddDownloads = nullptr;
};
