/*
 * Turns measurement codes into display texts by looking them up in constant tables held inside the
 * functions. A lookup with one index goes through At, which checks that index; a lookup with two
 * checks the row first, because At sees just the row it is handed. The functions share no state,
 * and the texts come back as stored, padding included.
 */
#include "core/app/NameTables.h"

#include <array>

namespace NameTables {

namespace {
// The index is tested while it is still signed, since a negative one cast to size_t would become a
// huge position past the end of the table.
template <typename Table>
QString At(const Table& table, int index)
{
    if (index < 0 || index >= static_cast<int>(table.size()))
        return {};
    return QString::fromUtf8(table[static_cast<size_t>(index)]);
}
}  // namespace

QString ModeNames(int index)
{
    // Entry 0 is a blank that puts code 1 on the first name. Codes below 1 are answered before the
    // table is read, and codes above 5 are stopped in At.
    static const std::array<const char*, 6> names{"", "Hand-Arm Vibration   ", "Whole Body Vibration ",
                                                  "Single               ", "Custom               ",
                                                  "VDV                  "};
    return index < 1 ? QString() : At(names, index);
}

QString ParameterNames(int parameter, int metric)
{
    // The row is the parameter and the column the metric: parameter 1 with metric 3 gives "Peak",
    // parameter 2 with metric 3 gives "VDV".
    static const std::array<std::array<const char*, 4>, 4> names{{
        {"Deq", "Veq", "AEq", "AEq"},
        {"Dmax", "Vmax", "Amax", "Peak"},
        {"Pmax", "Pmax", "Pmax", "VDV"},
        {"Crest Factor", "Crest Factor", "Crest Factor", "Crest Factor"},
    }};
    if (parameter < 0 || parameter > 3)
        return {};
    return At(names[static_cast<size_t>(parameter)], metric);
}

QString IntegrationNames(int metric)
{
    static const std::array<const char*, 4> names{"Displacement", "Velocity", "Acceleration", "Acceleration"};
    return At(names, metric);
}

// With units 1, metric 2 reads "fts-2" and metric 3 reads "g"; with units 2 the two are the other
// way round. Units 3 and 4 give "dB" for all four metrics.
QString UnitNames(int metric, int units)
{
    // [units][metric]
    static const std::array<std::array<const char*, 4>, 5> names{{
        {"mm", "mms-1", "ms-2", "ms-2"},
        {"mm", "mms-1", "fts-2", "g"},
        {"mm", "mms-1", "g", "fts-2"},
        {"dB", "dB", "dB", "dB"},
        {"dB", "dB", "dB", "dB"},
    }};
    if (units < 0 || units > 4)
        return {};
    return At(names[static_cast<size_t>(units)], metric);
}

QString FilterNames(int index)
{
    static const std::array<const char*, 17> names{"Wb", "Wc", "Wd", "We", "Wh", "Wj", "Wk", "Wm", "Ws",
                                                   "Fa", "Fb", "Fc", "F1", "Fk", "Wfl", "Wlp", "Whp"};
    return At(names, index);
}

QString SensitivityNames(int index)
{
    // Texts repeat: indexes 0, 3 and 7 share one text, so a text cannot be turned back into its
    // index.
    static const std::array<const char*, 11> names{"10  mV/g", "100 mV/g", "1000 mV/g", "10  mV/g",
                                                   "100 mV/g", "1  mV/g",  "4 mV/g",    "10  mV/g",
                                                   "100 mV/g", "1000 mV/g", "1000 mV/m/s^2"};
    return At(names, index);
}

QString RangeNames(int row, int column)
{
    // Columns 0, 1, 2, then the text shared by columns 3 and 4.
    static const std::array<std::array<const char*, 4>, 24> names{{
        {"66 - 140 dB", "46 - 120 dB", "60 - 131 dB", ""},
        {"80 - 154 dB", "60 - 134 dB", "", ""},
        {"86 - 160 dB", "66 - 140 dB", "", ""},
        {"100- 174 dB", "80 - 154 dB", "", ""},
        {"86  - 160 dB", "66 - 140 dB", "80 - 151 dB", ""},
        {"100 - 175 dB", "80 - 154 dB", "", ""},
        {"106 - 180 dB", "86 - 160 dB", "", ""},
        {"120 - 194 dB", "100- 174 dB", "", ""},
        {"0.06 -  328 fts-2", "0.006 -  33 fts-2", "0.03 -  115 fts-2", ""},
        {"0.30 - 1640 fts-2", "0.03 -  164 fts-2", "", ""},
        {"0.60 - 3280 fts-2", "0.06 - 328 fts-2", "", ""},
        {"3.00 -16400 fts-2", "0.3 - 1640 fts-2", "", ""},
        {"0.020 -  100 ms-2", "0.002 -  10 ms-2", "0.01 -  35 ms-2", "Low"},
        {"0.10  -  500 ms-2", "0.01  -  50 ms-2", "", ""},
        {"0.20  - 1000 ms-2", "0.02  - 100 ms-2", "", ""},
        {"1.00  - 5000 ms-2", "0.10  - 500 ms-2", "", "High"},
        {"0.002 -   10 g", "0.0002 -   1 g", "0.001 -   3.5 g", "Low"},
        {"0.01  -   50 g", "0.001  -   5 g", "", ""},
        {"0.02  -  100 g", "0.002  -  10 g", "", ""},
        {"0.10  -  500 g", "0.010  -  50 g", "", "High"},
        {"Low", "Low", "Low", "Low"},
        {"Medium Low", "Medium Low", "", ""},
        {"Medium High", "Medium High", "", ""},
        {"High", "High", "", "High"},
    }};
    if (row < 0 || row > 23 || column < 0 || column > 4)
        return {};
    // A row has four entries for five columns, so column 4 is folded onto entry 3: row 15 gives
    // "High" for both. A blank entry gives an empty text, just as a bad index does.
    return At(names[static_cast<size_t>(row)], column > 3 ? 3 : column);
}

}  // namespace NameTables
