/*
 * Windows that draw nothing: their overrides store what they are given in public fields, for a
 * test to read once the driver has run. RunModal() notes its flags and then returns what Answer
 * makes, or the result of TickAll() when no Answer is set. ScriptedDriverWindows joins both
 * windows and a status callback into the one DriverWindows that a driver is given.
 */
#pragma once
#include "core/instrument/download/DriverWindows.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <vector>

// Driver windows for tests: records what the drivers show and answers the selection from a script.
class ScriptedProgressWindow : public ProgressWindow {
public:
    QStringList Labels;
    bool Visible = false;
    bool Unloaded = false;
    std::vector<std::int32_t> BarTotals;
    // One entry per UpdateProgress(). HideBar() and Unload() clear nothing, so the values of
    // several bars run on in one list.
    std::vector<std::int32_t> BarValues;
    bool BarVisible = false;

    void SetLabel(const QString& text) override { Labels << text; }
    void ShowWindow() override { Visible = true; }
    void HideWindow() override { Visible = false; }
    void Unload() override
    {
        Visible = false;
        Unloaded = true;
    }
    void ShowBar(std::int32_t total) override
    {
        BarTotals.push_back(total);
        BarVisible = true;
    }
    void UpdateProgress(std::int32_t value) override { BarValues.push_back(value); }
    void HideBar() override { BarVisible = false; }
};

class ScriptedSelectionWindow : public LogSelectionWindow {
public:
    QString Label;
    std::vector<int> HiddenItems;
    QStringList Columns;
    std::vector<double> Widths;
    QString Marked;
    QString SortColumn;
    std::vector<LogRow> Rows;  // in the order added
    QString Caption;
    int ModalRuns = 0;
    bool Unloaded = false;
    bool ShownMerge = false, ShownCombine = false, ShownHaveFolder = false;

    // The answer: by default every row ticked, in sorted order, boxes as shown.
    std::function<LogSelection(ScriptedSelectionWindow&)> Answer;

    void SetMeterLabel(const QString& text) override { Label = text; }
    QString MeterLabel() const override { return Label; }
    void HideMenuItems(const std::vector<int>& indexes) override { HiddenItems = indexes; }
    void SetColumns(const QStringList& titles, const std::vector<double>& widths) override
    {
        Columns = titles;
        Widths = widths;
    }
    void MarkLogHeader(const QString& key) override { Marked = key; }
    void SortAscending(const QString& column) override { SortColumn = column; }
    void AddRow(const LogRow& row) override { Rows.push_back(row); }
    void SetCaption(const QString& text) override { Caption = text; }
    LogSelection RunModal(bool merge, bool combine, bool haveFolder) override
    {
        ++ModalRuns;
        ShownMerge = merge;
        ShownCombine = combine;
        ShownHaveFolder = haveFolder;
        // The count and flags are stored before this call, so Answer can read them from the window
        // it gets. It can also call TickAll() there and alter the result.
        if (Answer)
            return Answer(*this);
        return TickAll(merge, combine);
    }
    void Unload() override { Unloaded = true; }

    // The rows as the list shows them: sorted on the "TimeOrder" sub-item.
    std::vector<LogRow> SortedRows() const
    {
        std::vector<LogRow> rows = Rows;
        // Sorts a copy, so Rows keeps the order of adding; rows with equal times stay in that
        // order too. Index 8 is read from each row compared, so rows need at least nine sub-items.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const LogRow& a, const LogRow& b) { return a.SubItems[8] < b.SubItems[8]; });
        return rows;
    }
    LogSelection TickAll(bool merge, bool combine) const
    {
        LogSelection s;
        s.Accepted = true;
        s.MergeFolders = merge;
        s.CombineLogs = combine;
        for (const auto& row : SortedRows())
            s.TickedKeys.push_back(row.Key);
        return s;
    }
};

struct ScriptedDriverWindows {
    ScriptedProgressWindow Progress;
    ScriptedSelectionWindow Selection;
    QStringList StatusTexts;
    // Declared last because members are initialised in order and this one uses the three above.
    // The callback holds `this`, so the object must outlive the use of Windows.
    DriverWindows Windows{Progress, Selection, [this](const QString& t) { StatusTexts << t; }};
};
