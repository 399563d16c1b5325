/*
 * Defines the columns of the measurement tables and answers questions about them by mode and field
 * number. The catalogues are built once, on first use, from a shared head, the fields of the mode
 * and a common tail; names, widths and default lists are all derived from them. A field's number
 * is its position plus one, so inserting or moving a field renumbers those after it and changes
 * what stored lists mean. Functions taking a mode or field number answer out-of-range values with
 * an empty or zero result.
 */
#include "core/app/FieldCatalogue.h"

#include <QStringList>
#include <algorithm>
#include <array>

namespace {

// The name points to a string literal, so copying a definition from one list to another is cheap
// and the pointer stays valid.
struct FieldDef {
    const char* name;
    int width;
};

// The numbers in shown count from 1 and must lie within fields; they are written by hand below and
// have to follow any change to the fields.
struct ModeCatalogue {
    std::vector<FieldDef> fields;
    std::vector<int> shown;  // field numbers shown by default, in order
};

// These 13 fields follow the mode's own fields, so their numbers differ by mode: Employee is 20
// for hand-arm but 9 for single axis.
const std::vector<FieldDef>& CommonTail()
{
    static const std::vector<FieldDef> tail{
        {"Employee", 2400}, {"Location", 2400},   {"Record", 800},      {"Tool", 3000},   {"Serial No.", 1200},
        {"Instrument", 1200}, {"Version", 1200},  {"Fac Cal Due", 1200}, {"Units", 1200}, {"Mode", 2400},
        {"Integration", 1200}, {"Range", 1700},   {"Sensitivity", 1200},
    };
    return tail;
}

// Both ends are included; a last below first gives an empty list.
std::vector<int> Range(int first, int last)
{
    std::vector<int> numbers;
    for (int n = first; n <= last; ++n)
        numbers.push_back(n);
    return numbers;
}

std::vector<int> Join(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<FieldDef> WithTail(std::vector<FieldDef> fields)
{
    const auto& tail = CommonTail();
    fields.insert(fields.end(), tail.begin(), tail.end());
    return fields;
}

// Slot 0 stays empty so that the mode number can be used directly as the index.
const std::array<ModeCatalogue, 6>& Catalogues()
{
    static const std::array<ModeCatalogue, 6> catalogues = [] {
        const std::vector<FieldDef> head{
            {"No", 500}, {"Time", 550}, {"Date", 800}, {"Duration", 1100}, {"Note", 2400},
        };
        std::array<ModeCatalogue, 6> c;

        // 1 Hand-arm vibration.
        std::vector<FieldDef> hav = head;
        hav.insert(hav.end(), {{"X", 900},
                               {"Y", 900},
                               {"Z", 900},
                               {"OL", 500},
                               {"Vector Sum", 1000},
                               {"Max Dur(AV)(rms)", 1400},
                               {"Max Dur(LV)(rms)", 1400},
                               {"Exp", 500},
                               {"Ai(8)", 1000},
                               {"Inc", 500},
                               {"Points [15m]", 1000},
                               {"Points [1h]", 1000},
                               {"Dominant", 1000},
                               {"Exposure Points", 1500}});
        // The head gives 1 to 5 and the fields above 6 to 19. Shown are 1 to 15 and 19 (Exposure
        // Points); both Points fields and Dominant (16 to 18) start hidden, as does the tail.
        c[1] = {WithTail(hav), Join(Range(1, 15), {19})};

        // 2 Whole-body vibration.
        std::vector<FieldDef> wbv(hav.begin(), hav.begin() + 9);
        // The nine fields copied from hand-arm end at OL, which leaves out Vector Sum. The fields
        // after it are therefore one number lower than there: Exp is 12, not 13.
        wbv.insert(wbv.end(), {{"Max Dur(AV)(rms)", 1400},
                               {"Max Dur(LV)(rms)", 1400},
                               {"Exp", 500},
                               {"Ai(8)", 1000},
                               {"Inc", 500},
                               {"Points [15m]", 1000},
                               {"Points [1h]", 1000},
                               {"Dominant", 1000},
                               {"Exposure Points", 1500}});
        c[2] = {WithTail(wbv), Join(Range(1, 14), {17, 18})};

        // 3 Single axis.
        std::vector<FieldDef> single = head;
        single.insert(single.end(), {{"X", 900}, {"OL", 500}, {"Inc", 500}});
        c[3] = {WithTail(single), Range(1, 8)};

        // 4 Custom.
        std::vector<FieldDef> custom(hav.begin(), hav.begin() + 15);
        // The 15 copied fields end at Inc, which makes these two 16 and 17.
        custom.insert(custom.end(), {{"Dominant", 1000}, {"Exposure Points", 1500}});
        custom = WithTail(custom);
        // Added after the tail, which ends at 30, so the Points fields are 31 to 34 here and do
        // not disturb the numbers before them.
        custom.insert(custom.end(),
                      {{"Points [15m]", 1000}, {"Points [30m]", 1000}, {"Points [1h]", 1000}, {"Points [8h]", 1000}});
        c[4] = {custom, Range(1, 17)};

        // 5 VDV.
        std::vector<FieldDef> vdv = head;
        vdv.insert(vdv.end(), {{"X (vdv)", 900},
                               {"Y (vdv)", 900},
                               {"Z (vdv)", 900},
                               {"OL", 500},
                               {"Max Dur(AV)(vdv)", 1400},
                               {"Max Dur(LV)(vdv)", 1400},
                               {"Exp", 500},
                               {"Shift VDV", 1500},
                               {"Inc", 500},
                               {"Dominant", 1000}});
        c[5] = {WithTail(vdv), Range(1, 15)};
        return c;
    }();
    return catalogues;
}

// Gives null for a mode or number outside the catalogue. The pointer stays valid, since the
// catalogues are static and never change after they are built.
const FieldDef* Field(int mode, int fieldNumber)
{
    if (mode < 1 || mode > 5)
        return nullptr;
    const auto& fields = Catalogues()[static_cast<size_t>(mode)].fields;
    if (fieldNumber < 1 || fieldNumber > static_cast<int>(fields.size()))
        return nullptr;
    return &fields[static_cast<size_t>(fieldNumber - 1)];
}

}  // namespace

int FieldCount(int mode)
{
    if (mode < 1 || mode > 5)
        return 0;
    return static_cast<int>(Catalogues()[static_cast<size_t>(mode)].fields.size());
}

QString FieldName(int mode, int fieldNumber)
{
    // Made once and shared: a table fill asks for the name of every cell.
    static const std::array<QStringList, 6> names = [] {
        // Filled in catalogue order, so that position n - 1 here is field n there.
        std::array<QStringList, 6> made;
        for (int m = 1; m <= 5; ++m)
            for (const FieldDef& f : Catalogues()[static_cast<size_t>(m)].fields)
                made[static_cast<size_t>(m)] << QString::fromLatin1(f.name);
        return made;
    }();
    if (mode < 1 || mode > 5)
        return {};
    const QStringList& list = names[static_cast<size_t>(mode)];
    return fieldNumber >= 1 && fieldNumber <= list.size() ? list[fieldNumber - 1] : QString();
}

// Numbers do not carry over between modes: "Points [15m]" is 16 in mode 1 and 31 in mode 4. An
// invalid mode has a field count of 0, so the loop does not run and the result is 0.
int FieldNumberOf(int mode, const QString& name)
{
    for (int n = 1; n <= FieldCount(mode); ++n)
        if (FieldName(mode, n) == name)
            return n;
    return 0;
}

int DefaultFieldWidth(int mode, int fieldNumber)
{
    const FieldDef* f = Field(mode, fieldNumber);
    return f ? f->width : 0;
}

QChar FieldAlignment(int mode, int fieldNumber)
{
    Q_UNUSED(mode);
    Q_UNUSED(fieldNumber);
    return QLatin1Char('^');
}

std::vector<int> DefaultFieldList(int mode, int target)
{
    if (mode < 1 || mode > 5 || target < 0 || target > 2)
        return {};
    const ModeCatalogue& c = Catalogues()[static_cast<size_t>(mode)];
    // Fields not shown follow as negative numbers in catalogue order. Mode 3 gives 1 to 8, then -9
    // to -21. The target is checked for range but does not alter the list.
    std::vector<int> list = c.shown;
    for (int n = 1; n <= static_cast<int>(c.fields.size()); ++n)
        if (std::find(c.shown.begin(), c.shown.end(), n) == c.shown.end())
            list.push_back(-n);
    return list;
}

FieldListTable DefaultFieldLists()
{
    FieldListTable lists;
    for (int mode = 1; mode <= 5; ++mode)
        for (int target = 0; target <= 2; ++target)
            lists[static_cast<size_t>(mode)][static_cast<size_t>(target)] = DefaultFieldList(mode, target);
    return lists;
}

FieldWidthTable DefaultFieldWidths()
{
    // Slot 0 stays empty; field n of a mode is at position n - 1.
    FieldWidthTable widths;
    for (int mode = 1; mode <= 5; ++mode)
        for (int n = 1; n <= FieldCount(mode); ++n)
            widths[static_cast<size_t>(mode)].push_back(DefaultFieldWidth(mode, n));
    return widths;
}

QString FieldListKey(int mode, int target)
{
    // The empty first entry lines the names up with modes 1 to 5. The range check below must come
    // before either array is indexed.
    static const char* const modes[] = {"", "HARM", "WBV", "SingleAxis", "Custom", "VDV"};
    static const char* const targets[] = {"Screen", "Clipboard", "Print"};
    if (mode < 1 || mode > 5 || target < 0 || target > 2)
        return {};
    return QString::fromLatin1(modes[mode]) + QLatin1Char('_') + QString::fromLatin1(targets[target]);
}

std::vector<int> SelectedFields(const std::vector<int>& list)
{
    std::vector<int> shown;
    // Stops at the first entry that is zero or negative, even if positive ones follow: {3, 1, -2,
    // 4} gives {3, 1}. Hidden fields must therefore come after the shown ones, as DefaultFieldList
    // arranges them.
    for (int n : list) {
        if (n <= 0)
            break;
        shown.push_back(n);
    }
    return shown;
}
