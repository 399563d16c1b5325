#include "core/datafiles/DatafileProbe.h"

namespace DatafileProbe {

namespace {

// The location header's reading count when the header is in form.
std::optional<std::int64_t> LocationHeaderInForm(Probe& p)
{
    p.In.ReadLineBytes();  // name
    if (!p.Number())
        return std::nullopt;
    p.In.ReadLineBytes();  // note
    const auto readings = p.Count();
    if (!readings || p.In.ReadItemBytes() != "NA")
        return std::nullopt;
    return readings;
}

}  // namespace

bool LocationInForm(Probe& p)
{
    return LocationHeaderInForm(p).has_value();
}

bool ReadingInForm(Probe& p)
{
    if (!p.Numbers(2 + 3 + 1))  // time, date, value
        return false;
    p.Lines(5);             // detector, filter, type, overload, value type
    p.In.ReadItemBytes();   // inclusion
    return p.In.ReadItemBytes() == "NA" && p.In.ReadItemBytes() == "NA";
}

bool LocationsInForm(Probe& p)
{
    const auto locations = p.Count();
    if (!locations)
        return false;
    for (std::int64_t l = 0; l < *locations; ++l) {
        const auto readings = LocationHeaderInForm(p);
        if (!readings)
            return false;
        for (std::int64_t r = 0; r < *readings; ++r)
            if (!ReadingInForm(p))
                return false;
    }
    return true;
}

bool SnapshotInForm(Probe& p)
{
    p.In.ReadLineBytes();           // name
    if (!p.Numbers(3 + 2 + 10))     // date, time, bands
        return false;
    p.Lines(4);                     // type, filter, range, note
    return true;
}

bool SnapshotsInForm(Probe& p)
{
    const auto snapshots = p.Count();
    if (!snapshots)
        return false;
    for (std::int64_t s = 0; s < *snapshots; ++s)
        if (!SnapshotInForm(p))
            return false;
    return true;
}

}  // namespace DatafileProbe
