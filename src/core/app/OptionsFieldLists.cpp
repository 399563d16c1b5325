/*
 * Holds an editable copy of the field lists as names and applies the button rules to it. The
 * constructor splits the signed field numbers into shown and hidden names, the four button methods
 * move names between or within those lists, and ToTable turns the result back into signed numbers.
 * The caller owns the selection; a button that changes a list also moves the selection so that it
 * follows the moved name.
 */
#include "core/app/OptionsFieldLists.h"

#include <algorithm>

// The rules below recognise these two fields by comparing names, so the texts must stay equal to
// what FieldName gives for them.
const QString OptionsFieldLists::ExposurePoints = QStringLiteral("Exposure Points");
const QString OptionsFieldLists::Note = QStringLiteral("Note");

namespace {
bool ValidSlot(int mode, int target) { return mode >= 1 && mode <= 5 && target >= 0 && target <= 2; }

// The row selected after the selected row `removed` left a list that now holds `count` rows: the same
// position, the one before when it was the last; none when the list is empty.
int ReselectAfterRemoval(int removed, int count)
{
    // Removing row 3 of four leaves count 3 and selects row 2; removing row 1 of four keeps row 1,
    // now the following name.
    if (count <= 0)
        return -1;
    return std::min(removed, count - 1);
}
}  // namespace

OptionsFieldLists::OptionsFieldLists(const FieldListTable& table)
{
    for (int mode = 1; mode <= 5; ++mode)
        for (int target = 0; target <= 2; ++target) {
            Lists& l = At(mode, target);
            // An entry list of 3, 1, -2, 0 puts the names of fields 3 and 1 in Current and that of
            // field 2 in Available; the 0 is filler and is skipped.
            for (int n : table[static_cast<size_t>(mode)][static_cast<size_t>(target)]) {
                if (n > 0)
                    l.Current << FieldName(mode, n);
                else if (n < 0)
                    l.Available << FieldName(mode, -n);
            }
        }
}

OptionsFieldLists::Lists& OptionsFieldLists::At(int mode, int target)
{
    if (!ValidSlot(mode, target))
        return lists[0][0];  // an unused slot, never written back
    return lists[static_cast<size_t>(mode)][static_cast<size_t>(target)];
}

const OptionsFieldLists::Lists& OptionsFieldLists::At(int mode, int target) const
{
    if (!ValidSlot(mode, target))
        return lists[0][0];
    return lists[static_cast<size_t>(mode)][static_cast<size_t>(target)];
}

QString OptionsFieldLists::Add(int mode, int target, Selection& selection)
{
    Lists& l = At(mode, target);
    // With nothing left to add the button does nothing and shows no message; the message below is
    // for a list that has rows but no valid selection.
    if (l.Available.isEmpty())
        return {};
    if (selection.Available < 0 || selection.Available >= l.Available.size())
        return QStringLiteral("Please select an item to Add from the Available Fields list.");
    const int from = selection.Available;
    const QString name = l.Available.takeAt(from);
    // A last "Exposure Points" stays last, whatever the target.
    int to = static_cast<int>(l.Current.size());
    // With three current rows ending in "Exposure Points", the new name goes in at position 2 and
    // pushes that field to position 3.
    if (!l.Current.isEmpty() && l.Current.last() == ExposurePoints)
        --to;
    l.Current.insert(to, name);
    selection.Current = to;
    selection.Available = ReselectAfterRemoval(from, static_cast<int>(l.Available.size()));
    // Nothing in this class sets the flag back, so moving a field up and down again still counts
    // as a change.
    changed = true;
    return {};
}

QString OptionsFieldLists::Remove(int mode, int target, Selection& selection)
{
    Lists& l = At(mode, target);
    if (l.Current.isEmpty())
        return {};
    if (selection.Current < 0 || selection.Current >= l.Current.size())
        return QStringLiteral("Please select an item to Remove from the Current Fields list.");
    const int from = selection.Current;
    // The field is locked in place for the screen list alone; from the clipboard and print lists
    // it can be removed.
    if (l.Current[from] == ExposurePoints && target == FieldTarget::Screen)
        return QStringLiteral("Exposure Points must be selected in Current Fields and cannot be removed.");
    const QString name = l.Current.takeAt(from);
    int to = selection.Available;
    // The name goes in before the selected available row. A position equal to the size is valid
    // and appends; -1 or a position beyond the end is turned into an append.
    if (to < 0 || to > l.Available.size())
        to = static_cast<int>(l.Available.size());
    l.Available.insert(to, name);
    selection.Available = to;
    selection.Current = ReselectAfterRemoval(from, static_cast<int>(l.Current.size()));
    changed = true;
    return {};
}

QString OptionsFieldLists::MoveUp(int mode, int target, Selection& selection)
{
    Lists& l = At(mode, target);
    const int i = selection.Current;
    if (i < 0 || i >= l.Current.size())
        return QStringLiteral("Please select an item from Current Fields to Move Up.");
    if (i == 0)
        return QStringLiteral("The first item in Current Fields cannot be moved higher.");
    if (l.Current[i] == ExposurePoints && target == FieldTarget::Screen)
        return QStringLiteral("Exposure Points must be the last item in Current Fields and is not moveable.");
    // From row 1 the swap would put Note on row 0 of the printed list, so it is refused here.
    if (l.Current[i] == Note && i == 1 && target == FieldTarget::Print)
        return QStringLiteral("Note cannot be printed first and therefore not advanced any higher in Current Fields.");
    l.Current.swapItemsAt(i, i - 1);
    selection.Current = i - 1;
    changed = true;
    return {};
}

QString OptionsFieldLists::MoveDown(int mode, int target, Selection& selection)
{
    Lists& l = At(mode, target);
    const int i = selection.Current;
    if (i < 0 || i >= l.Current.size())
        return QStringLiteral("Please select an item from Current Fields to Move Down.");
    const int last = static_cast<int>(l.Current.size()) - 1;
    // Unlike MoveUp on the first row, this ends without a message.
    if (i == last)
        return {};
    // The swap would lift "Exposure Points" off the last row of the screen list. For the other
    // targets it is allowed.
    if (i == last - 1 && l.Current[last] == ExposurePoints && target == FieldTarget::Screen)
        return QStringLiteral("The selection will not move further, Exposure Points must be the last item.");
    l.Current.swapItemsAt(i, i + 1);
    selection.Current = i + 1;
    changed = true;
    return {};
}

FieldListTable OptionsFieldLists::ToTable() const
{
    FieldListTable table;
    for (int mode = 1; mode <= 5; ++mode)
        for (int target = 0; target <= 2; ++target) {
            const Lists& l = At(mode, target);
            std::vector<int> list;
            // Shown names must be written before hidden ones. With fields 3 and 1 shown, field 2
            // hidden and a field count of 5, the list becomes 3, 1, -2, 0, 0, which the
            // constructor splits into the same two lists again.
            for (const QString& name : l.Current)
                if (const int n = FieldNumberOf(mode, name); n > 0)
                    list.push_back(n);
            for (const QString& name : l.Available)
                if (const int n = FieldNumberOf(mode, name); n > 0)
                    list.push_back(-n);
            while (static_cast<int>(list.size()) < FieldCount(mode))
                list.push_back(0);
            table[static_cast<size_t>(mode)][static_cast<size_t>(target)] = list;
        }
    return table;
}
