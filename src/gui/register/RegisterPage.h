#pragma once
#include "gui/printing/RegisterPrinting.h"
#include "core/register/RegisterStore.h"
#include "core/register/RegisterTables.h"

#include <QDateTime>
#include <QWidget>
#include <array>
#include <deque>
#include <functional>
#include <optional>

class QChartView;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QTimer;
class RegisterSession;
class RegisterWorker;
struct RegisterReply;
struct Workspace;

// The Register page: every employee with their days measured and days above the action and limit values, one
// employee's days of each kind with a chart of the daily A(8) against the action and limit lines, the employee's
// measurements (reassigned or removed from there), each tool's median and highest magnitude, the
// health-surveillance list as of a chosen date, the measurements under a meter's placeholder names, and the
// history of every correction. Each table exports as CSV or as a workbook, and prints (Print Preview, Save as PDF)
// as a report.
//
// Every read and change of the register runs in the register's own thread: the page shows what it has, with a
// busy bar while a query runs, and fills its tables when the figures come back. When the register's server
// cannot be reached, the figures shown are marked as from the last time they were read, and the page asks again
// every few seconds while it is shown.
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

    // Reads the register again, in the register's thread, and fills every table when the figures come back. The
    // same query asked again while it runs is not asked twice; a different one asked meanwhile is run next, and the
    // running one's figures are then not shown.
    void Refresh();
    // A query of the page runs.
    bool Busy() const;
    // The figures shown are from before the register's server could no longer be reached.
    bool Stale() const { return stale; }
    // Seconds between the attempts to reach the register's server again while the page is shown.
    static constexpr int ReconnectSeconds = 3;
    // Shows the days of one employee (kind 1 hand-arm, 2 whole-body).
    void ShowEmployee(const QString& name, int kind);
    QTabWidget* Tabs() const { return tabs; }
    const RegisterTable& Table(Tab tab) const { return tables[tab]; }
    QTableWidget* View(Tab tab) const { return views[tab]; }
    // View, Find in Register (Ctrl+F, the desktop's Find): the filter of the table in front, or of the
    // employees from a tab without one, its text selected so typing replaces it.
    void Find();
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
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows registerText in lblRegister, shortened to the label's width.
    void ShowRegisterText();
    // What a query of the page was asked with: the same asked again while it runs is not asked twice.
    struct FiguresAsked {
        RegisterCriteria Criteria;
        int MinDays = 0;
        QDate AsOf;
        int Version = 0;
    };
    struct EmployeeAsked {
        QString Name;
        int Kind = 0;
        bool WithRemoved = false;
        RegisterCriteria Criteria;
        int Version = 0;
    };
    // What the window does with figures that came back, a little at a time: a step of one kind or the other.
    enum StepKind { FiguresStep, EmployeeStep };
    struct Step {
        int Kind = FiguresStep;
        std::function<void()> Run;
    };
    void Later(int kind, std::function<void()> step);
    void Forget(int kind);  // the steps of figures that newer figures replace
    void RunSteps();
    struct FiguresReply;
    struct EmployeeReply;
    static bool Same(const FiguresAsked& a, const FiguresAsked& b);
    static bool Same(const EmployeeAsked& a, const EmployeeAsked& b);

    QWidget* MakeEmployeesPage();
    QWidget* MakeChooser(QComboBox*& employee, QComboBox*& kind, const QString& suffix);
    QWidget* MakeDaysPage();
    QWidget* MakeMeasurementsPage();
    QWidget* MakeSurveillancePage();
    QWidget* MakeUnassignedPage();
    void FillTable(QTableWidget* view, const RegisterTable& table);
    void ResizeColumns(QTableWidget* view);
    void FillChooser(QComboBox* employee, QComboBox* kind, const QString& name, int kindShown);
    void Choose(const QString& name, int kind);
    void StartFigures(const FiguresAsked& asked);
    void ShowFigures(const FiguresAsked& asked, FiguresReply& reply);
    // Reads the days and the measurements of the employee shown (cleared at once when none is).
    void ShowEmployeeFigures();
    void StartEmployee(const EmployeeAsked& asked);
    void ShowDays(const EmployeeSummary* e, const std::vector<RegisterDay>& days);
    void ShowMeasurements(const std::vector<HeldMeasurement>& held);
    EmployeeAsked EmployeeWanted() const;
    // A failed query or change: the password asked for, the figures marked stale, or a message.
    void Failed(const RegisterReply& reply, bool critical = true);
    void MarkStale(bool on);
    void ShowBusy();
    // A correction in the register's thread, waited for; "" when made, else why not.
    QString Correct(std::function<std::optional<int>(RegisterStore&)> change);
    // The line above the surveillance list: how many are on it, or why it is empty.
    QString SurveillanceText(std::size_t listed) const;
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
    QProgressBar* barBusy = nullptr;
    QLabel* lblBusy = nullptr;
    QLabel* lblStale = nullptr;
    QTimer* reconnect = nullptr;
    QTimer* stepper = nullptr;
    std::deque<Step> steps;
    std::optional<FiguresAsked> figuresRunning, figuresNext;
    std::optional<EmployeeAsked> employeeRunning;
    bool anyDayInWindow = false;  // a day of the register falls in the surveillance list's twelve months
    bool stale = false;
    bool askingPassword = false;
    QDateTime figuresAt;  // when the figures shown were read
};
