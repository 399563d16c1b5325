#pragma once
#include "datafiles/Cp1252.h"

#include <QString>
#include <array>
#include <string>
#include <string_view>
#include <vector>

// Texts of a datafile repeat from record to record (instrument, mode, flags, employees, tools). Each field
// (a slot) remembers its last few distinct texts; a text read again shares the remembered copy instead of
// taking memory of its own. The memory this takes is fixed by the number of slots.
class TextReuse {
public:
    explicit TextReuse(int slotCount) : slots_(static_cast<std::size_t>(slotCount)) {}

    QString Take(int slot, std::string_view bytes)
    {
        if (bytes.empty())
            return {};
        Slot& s = slots_[static_cast<std::size_t>(slot)];
        for (const Entry& e : s.Entries)
            if (e.Known && e.Bytes == bytes)
                return e.Text;
        Entry& e = s.Entries[s.Next];
        s.Next = (s.Next + 1) % s.Entries.size();
        e.Bytes.assign(bytes);
        e.Text = DecodeCp1252(bytes);
        e.Known = true;
        return e.Text;
    }

private:
    struct Entry {
        std::string Bytes;
        QString Text;
        bool Known = false;
    };
    struct Slot {
        std::array<Entry, 8> Entries;
        std::size_t Next = 0;
    };
    std::vector<Slot> slots_;
};
