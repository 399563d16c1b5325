#pragma once
#include "core/instrument/download/DriverWindows.h"

#include <QString>
#include <QTextStream>
#include <vector>

struct Workspace;

// The log selection window of a download without a display. It prints the meter's logs as a numbered list
// (the number is the log's place on the meter, as the keys "k1", "k2", ... count) and answers the selection
// from the command line: the given log numbers, or every log (but those already downloaded into the current
// folder, unless that leaves none), with the Merge Folders and Combine Logs boxes as
// they were offered (from the workspace's flags). The chosen logs are returned in the order the desktop list
// shows them (sorted on the column the driver asked for), so the folder is built exactly as the Download
// command builds it. A number that is not on the meter is reported through the Prompter and answers Cancel.
class ConsoleLogSelection : public LogSelectionWindow {
public:
    // logNumbers empty: every log.
    ConsoleLogSelection(Workspace& ws, QTextStream& out, std::vector<int> logNumbers);

    void SetMeterLabel(const QString& text) override { label_ = text; }
    QString MeterLabel() const override { return label_; }
    void HideMenuItems(const std::vector<int>&) override {}
    void SetColumns(const QStringList& titles, const std::vector<double>&) override { columns_ = titles; }
    void MarkLogHeader(const QString&) override {}
    void SortAscending(const QString& columnTitle) override;
    void AddRow(const LogRow& row) override { rows_.push_back(row); }
    void SetCaption(const QString&) override {}
    LogSelection RunModal(bool mergeFolders, bool combineLogs, bool haveCurrentFolder) override;
    void Unload() override {}

    // The rows as the driver added them.
    const std::vector<LogRow>& Rows() const { return rows_; }

private:
    // The text of a row in the column at 0-based position column (0 is the row's own text).
    static QString CellText(const LogRow& row, int column);

    Workspace& ws_;
    QTextStream& out_;
    std::vector<int> logNumbers_;
    QString label_;
    QStringList columns_;
    int sortColumn_ = -1;
    std::vector<LogRow> rows_;
};
