#pragma once
#include "gui/printing/RegisterPrinting.h"
#include "core/register/RegisterTables.h"

#include <QWidget>
#include <array>

class QChartView;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class RegisterSession;
struct Workspace;

// The Register page: every employee with their days measured and days above the action and limit values, one
// employee's days of each kind with a chart of the daily A(8) against the action and limit lines, the employee's
// measurements (reassigned or removed from there), each tool's median and highest magnitude, the
// health-surveillance list as of a chosen date, the measurements under a meter's placeholder names, and the
// history of every correction. Each table exports as CSV or as a workbook, and prints (Print Preview, Save as PDF)
// as a report.
class RegisterPage : public QWidget {
    Q_OBJECT
public:
    enum Tab {
        EmployeesTab = 0,
        DaysTab,
        MeasurementsTab,
        ToolsTab,
        SurveillanceTab,
        UnassignedTab,
        HistoryTab,
        TabCount
    };

    RegisterPage(Workspace& ws, RegisterSession& session, QWidget* parent = nullptr);
    // The register's address as shown above the tabs (shortened to fit) and in full.
    QString RegisterText() const { return registerText; }

    // Reads the register again and fills every table.
    void Refresh();
    // Shows the days of one employee (kind 1 hand-arm, 2 whole-body).
    void ShowEmployee(const QString& name, int kind);
    QTabWidget* Tabs() const { return tabs; }
    const RegisterTable& Table(Tab tab) const { return tables[tab]; }
    QTableWidget* View(Tab tab) const { return views[tab]; }
    // The printed report of a tab's table, as Print Preview and Save as PDF draw it.
    RegisterReport Report(Tab tab) const;
    // The employee and kind the Days and Measurements tabs show ("" and 0 when none).
    QString ShownEmployee() const;
    int ShownKind() const;

    // The corrections, as their buttons and menu items start them: each shows its dialog, makes the change when it
    // is accepted and shows the figures again.
    void ReassignSelected(Tab from);  // the selected rows of the Measurements or the Unassigned tab
    void RemoveSelected(Tab from);
    void RenameEmployee();  // the employee selected on the Employees tab
    void MergeEmployees();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows registerText in lblRegister, shortened to the label's width.
    void ShowRegisterText();
    QWidget* MakeEmployeesPage();
    QWidget* MakeChooser(QComboBox*& employee, QComboBox*& kind, const QString& suffix);
    QWidget* MakeDaysPage();
    QWidget* MakeMeasurementsPage();
    QWidget* MakeSurveillancePage();
    QWidget* MakeUnassignedPage();
    void FillTable(QTableWidget* view, const RegisterTable& table);
    void FillChooser(QComboBox* employee, QComboBox* kind, const QString& name, int kindShown);
    void Choose(const QString& name, int kind);
    void ShowDays();
    void ShowMeasurements();
    // The line above the surveillance list: how many are on it, or why it is empty.
    QString SurveillanceText(std::size_t listed) const;
    // Whether any employee has a day from first to last (both included).
    bool AnyDayBetween(const QDate& first, const QDate& last) const;
    QString DaysSummaryText(const EmployeeSummary& e) const;
    const EmployeeSummary* Summary(const QString& name, int kind) const;
    QString SelectedEmployee() const;
    std::vector<qint64> SelectedIds(Tab from) const;
    void UpdateButtons();
    void ChangeDatabase();
    void ExportCsv();
    void ExportWorkbook(bool whole);
    QString ShownAddress() const;

    Workspace& ws;
    RegisterSession& session;
    std::array<RegisterTable, TabCount> tables;
    std::array<QTableWidget*, TabCount> views{};
    std::vector<EmployeeSummary> employees;
    QStringList people;                              // every employee's name once, in the order of the list
    std::vector<RegisterDay> shownDays;              // of the employee on the Days tab
    std::vector<HeldMeasurement> shownMeasurements;  // the rows of the Measurements tab
    std::vector<HeldMeasurement> unassigned;         // the rows of the Unassigned tab
    QString shownName;
    int shownKind = 0;
    QDate surveillanceAsOf;
    QLabel* lblRegister = nullptr;
    QString registerText;
    QTabWidget* tabs = nullptr;
    QComboBox* cboEmployee = nullptr;
    QComboBox* cboKind = nullptr;
    QComboBox* cboMeasurementsEmployee = nullptr;
    QComboBox* cboMeasurementsKind = nullptr;
    QLabel* lblDaysSummary = nullptr;
    QChartView* chart = nullptr;
    QCheckBox* chkShowRemoved = nullptr;
    QPushButton* cmdReassign = nullptr;
    QPushButton* cmdRemove = nullptr;
    QPushButton* cmdRename = nullptr;
    QPushButton* cmdMerge = nullptr;
    QPushButton* cmdAssign = nullptr;
    QPushButton* cmdRemoveUnassigned = nullptr;
    QLabel* lblUnassigned = nullptr;
    QSpinBox* spnMinDays = nullptr;
    QDateEdit* dteAsOf = nullptr;
    QLabel* lblSurveillance = nullptr;
    QCheckBox* chkAddDownloads = nullptr;
};
