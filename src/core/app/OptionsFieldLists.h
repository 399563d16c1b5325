#pragma once
#include "core/app/FieldCatalogue.h"

#include <QString>
#include <QStringList>
#include <array>

// The Settings dialog's edit copy of the field lists: for every mode (1 to 5) and target (0 Screen,
// 1 Clipboard, 2 Print) the names of the shown fields ("Current Fields") and of the hidden ones ("Available
// Fields"), in order, with the rules of the Fields tab's four buttons. Nothing reaches the preferences until
// ToTable is written back.
class OptionsFieldLists {
public:
    struct Lists {
        QStringList Current;
        QStringList Available;
    };
    // The selected row of each list box; -1 when none is selected.
    struct Selection {
        int Available = -1;
        int Current = -1;
    };

    // Current: the names of the positive entries in order; available: those of the negative entries.
    explicit OptionsFieldLists(const FieldListTable& table);

    Lists& At(int mode, int target);
    const Lists& At(int mode, int target) const;

    // The buttons "Add >>", "<< Remove", "Move Up" and "Move Down" on the lists of one mode and target. Each
    // changes the lists and the selection as the button does and returns the message to show (OK button
    // only), empty when there is none. Changed() tells whether any button changed a list.
    QString Add(int mode, int target, Selection& selection);
    QString Remove(int mode, int target, Selection& selection);
    QString MoveUp(int mode, int target, Selection& selection);
    QString MoveDown(int mode, int target, Selection& selection);
    bool Changed() const { return changed; }

    // The signed field-number lists: the current names as their field numbers, then the available names as
    // minus their field numbers, then 0 up to the mode's number of fields. A name that is not one of the
    // mode's fields is dropped.
    FieldListTable ToTable() const;

    static const QString ExposurePoints;  // "Exposure Points"
    static const QString Note;            // "Note"

private:
    std::array<std::array<Lists, 3>, 6> lists;
    bool changed = false;
};
