#pragma once
// Looks at the bytes ahead of a datafile's reading, to tell whether they have the written form of a record.
//
// A count that disagrees with the records after it is found by the form of what stands where a counted record
// should begin or end: the written form, stricter than the reading (which reads an unreadable number as 0), is
// what the program's writer puts there. Each layout's reader says what its own records look like; the records
// both layouts share (locations, their readings and octave snapshots) are looked at here.
//
// Each look reads a copy of the bytes ahead (never more than MostProbeBytes), so the reading goes on from where
// it was.
#include "core/datafiles/DatafileError.h"
#include "core/datafiles/DatafileInput.h"
#include "core/datafiles/DatafileNumbers.h"
#include "core/model/FileNumber.h"

#include <cstdint>
#include <limits>
#include <new>
#include <optional>
#include <string_view>

namespace DatafileProbe {

constexpr std::size_t FirstProbeBytes = 64 * 1024;
constexpr std::size_t MostProbeBytes = 64 << 20;
// Empty groups and folders followed through in one look.
constexpr int MostProbeDepth = 4;

// The bytes looked at end before the data does: the look needs more of them.
struct NeedMore {};

struct Probe {
    DatafileInput In;
    bool Whole;  // the bytes reach the end of the data

    bool AtEnd()
    {
        if (!In.OnlyBlanksLeft())
            return false;
        if (!Whole)
            throw NeedMore{};
        return true;
    }
    bool Number() { return IsNumberText(In.ReadItemBytes()); }
    bool Numbers(int n)
    {
        for (int i = 0; i < n; ++i)
            if (!Number())
                return false;
        return true;
    }
    std::optional<std::int64_t> Count()
    {
        const std::string_view item = In.ReadItemBytes();
        if (!IsNumberText(item))
            return std::nullopt;
        const auto count = RoundToInteger<std::int64_t>(ParseFileNumberBytes(item));
        return count < 0 ? std::nullopt : std::optional(count);
    }
    void Lines(int n)
    {
        for (int i = 0; i < n; ++i)
            In.ReadLineBytes();
    }
    // A probe of the same bytes from where this one stands, for looking at one possibility without moving on.
    Probe Copy() { return Probe{DatafileInput(In.Peek(std::numeric_limits<std::size_t>::max())), Whole}; }
};

// Runs the look on the bytes ahead, more of them while it needs more; false when it cannot tell.
template <typename Look>
bool LookAhead(DatafileInput& in, Look&& look)
{
    for (std::size_t window = FirstProbeBytes;; window *= 4) {
        const std::string_view bytes = in.Peek(window);
        const bool whole = bytes.size() < window;
        std::string_view view = bytes;
        if (!whole) {
            // Whole lines only, so no number is read cut short.
            const std::size_t lastEnd = view.find_last_of("\r\n");
            view = lastEnd == std::string_view::npos ? std::string_view{} : view.substr(0, lastEnd + 1);
        }
        try {
            Probe probe{DatafileInput(view), whole};
            return look(probe);
        } catch (const NeedMore&) {
        } catch (const DatafileError& error) {
            // Past the end of the bytes looked at (or a line that reaches it): more are needed.
            if (whole || error.Number != 62)
                return false;
        } catch (const std::bad_alloc&) {
            return false;
        }
        if (whole || window >= MostProbeBytes)
            return false;
    }
}

// One location header: name, number, note, reading count and "NA" (the readings not looked at).
bool LocationInForm(Probe& p);
// One reading of a location: time, date and value as numbers, five texts, the inclusion item and two "NA".
bool ReadingInForm(Probe& p);
// A folder's location count and its locations with their readings.
bool LocationsInForm(Probe& p);
// One octave snapshot: a name, date, time and ten bands as numbers, four texts.
bool SnapshotInForm(Probe& p);
// A folder's snapshot count and its snapshots.
bool SnapshotsInForm(Probe& p);

}  // namespace DatafileProbe
