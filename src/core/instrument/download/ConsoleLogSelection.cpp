/*
 * Stands in for the selection window by collecting what the driver sets and answering in RunModal.
 * SetColumns has to come before SortAscending, which looks its title up in the stored columns, and
 * the rows have to be added before RunModal. RunModal prints the rows, turns the wanted numbers
 * into pointers into rows_, puts them in list order and returns their keys. Those pointers hold
 * only while rows_ does not change.
 */
#include "core/instrument/download/ConsoleLogSelection.h"

#include "core/app/Workspace.h"

#include <algorithm>

namespace {

// Drops one leading '>' so that a marked and an unmarked title compare equal: ">Date" and "Date"
// both give "Date".
QString Unmarked(const QString& title)
{
    return title.startsWith(QLatin1Char('>')) ? title.mid(1) : title;
}

// The log number of a row key "k<number>"; 0 for any other key.
int LogNumberOf(const QString& key)
{
    bool ok = false;
    // "k12" gives 12, while "k", "k0" and "x12" give 0.
    const int number = key.mid(1).toInt(&ok);
    return key.startsWith(QLatin1Char('k')) && ok && number > 0 ? number : 0;
}

}  // namespace

ConsoleLogSelection::ConsoleLogSelection(Workspace& ws, QTextStream& out, std::vector<int> logNumbers)
    : ws_(ws), out_(out), logNumbers_(std::move(logNumbers))
{
}

void ConsoleLogSelection::SortAscending(const QString& columnTitle)
{
    // A title that matches no column leaves -1, and RunModal then skips the sorting. If two
    // columns match, the last one wins.
    sortColumn_ = -1;
    for (int c = 0; c < columns_.size(); ++c)
        if (Unmarked(columns_[c]) == Unmarked(columnTitle))
            sortColumn_ = c;
}

QString ConsoleLogSelection::CellText(const LogRow& row, int column)
{
    if (column == 0)
        return row.Text;
    // SubItems is indexed by the column's own position, so its element 0 is never read here. A
    // missing cell counts as empty text and sorts first.
    return column > 0 && column < static_cast<int>(row.SubItems.size()) ? row.SubItems[static_cast<size_t>(column)]
                                                                          : QString();
}

LogSelection ConsoleLogSelection::RunModal(bool mergeFolders, bool combineLogs, bool)
{
    out_ << QStringLiteral("Logs on the meter (%1):").arg(label_) << Qt::endl;
    for (const LogRow& row : rows_) {
        // Each row must bring at least four SubItems, as 1 to 3 are read without a check.
        QString line = QStringLiteral("%1  %2 %3  %4  %5")
                           .arg(LogNumberOf(row.Key), 4)
                           .arg(row.Text, row.SubItems[1], row.SubItems[3].leftJustified(6), row.SubItems[2]);
        if (row.AlreadyDownloaded)
            line += QStringLiteral("  (already downloaded)");
        out_ << line << Qt::endl;
    }

    LogSelection choice;
    std::vector<const LogRow*> ticked;
    if (logNumbers_.empty()) {
        // Every log, as Select All ticks them: those the folder holds stay unticked.
        for (const LogRow& row : rows_)
            if (!row.AlreadyDownloaded)
                ticked.push_back(&row);
        // With five rows of which two are held, three are ticked; with all five held, all five
        // are.
        if (ticked.empty())
            for (const LogRow& row : rows_)
                ticked.push_back(&row);
    } else {
        for (int number : logNumbers_) {
            const auto found = std::find_if(rows_.begin(), rows_.end(),
                                            [number](const LogRow& row) { return LogNumberOf(row.Key) == number; });
            // One unknown number drops the whole request: asking for 2 and 9 on a meter with five
            // logs downloads neither.
            if (found == rows_.end()) {
                ws_.Prompt().ShowMessage(rows_.empty() ? QStringLiteral("There is no log %1 on the meter.").arg(number)
                                                       : QStringLiteral("There is no log %1 on the meter; its logs are "
                                                                        "numbered 1 to %2.")
                                                             .arg(number)
                                                             .arg(rows_.size()),
                                         QStringLiteral("Error"), Prompter::Icon::Warning);
                return choice;
            }
            // A repeated number counts once: 3, 1, 3 ticks logs 3 and 1.
            if (std::find(ticked.begin(), ticked.end(), &*found) == ticked.end())
                ticked.push_back(&*found);
        }
    }
    // Reached with nothing ticked only when the meter gave no rows and no numbers were asked for.
    if (ticked.empty()) {
        ws_.Prompt().ShowMessage(QStringLiteral("At least one file must be selected to download."),
                                 QStringLiteral("Error"), Prompter::Icon::Warning);
        return choice;
    }
    // In the list's order: rows sorted on the sort column, rows of equal text in the order they were added.
    if (sortColumn_ >= 0) {
        // All rows are sorted first and the ticked ones picked out afterwards. Sorting the ticked
        // ones directly would leave rows of equal text in the order the numbers were typed.
        std::vector<const LogRow*> order;
        for (const LogRow& row : rows_)
            order.push_back(&row);
        const int column = sortColumn_;
        std::stable_sort(order.begin(), order.end(), [column](const LogRow* a, const LogRow* b) {
            // Cells compare as text, so "10" comes before "9" unless the column is padded.
            return CellText(*a, column) < CellText(*b, column);
        });
        std::vector<const LogRow*> sorted;
        for (const LogRow* row : order)
            if (std::find(ticked.begin(), ticked.end(), row) != ticked.end())
                sorted.push_back(row);
        ticked = std::move(sorted);
    }
    // Set only here, so the early returns above hand back a choice that was never accepted.
    choice.Accepted = true;
    for (const LogRow* row : ticked)
        choice.TickedKeys.push_back(row->Key);
    // The boxes as offered: OK without touching them.
    choice.MergeFolders = mergeFolders;
    choice.CombineLogs = combineLogs;
    return choice;
}
