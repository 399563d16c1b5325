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
        if (bytes.size() == 1) {
            // The commonest case in long runs of records, kept small enough to be inlined.
            const QString& single = singles_[static_cast<unsigned char>(bytes[0])];
            if (!single.isNull()) [[likely]]
                return single;
        }
        return TakeLonger(slot, bytes);
    }

private:
    QString TakeLonger(int slot, std::string_view bytes)
    {
        if (bytes.empty())
            return {};
        if (bytes.size() == 1)
            return singles_[static_cast<unsigned char>(bytes[0])] = DecodeCp1252Char(bytes[0]);
        Slot& s = slots_[static_cast<std::size_t>(slot)];
        // The text last taken in this slot is the likeliest one.
        if (Same(s.Entries[s.Last], bytes))
            return s.Entries[s.Last].Text;
        for (std::size_t i = 0; i < s.Entries.size(); ++i)
            if (Same(s.Entries[i], bytes)) {
                s.Last = i;
                return s.Entries[i].Text;
            }
        s.Last = s.Next;
        Entry& e = s.Entries[s.Next];
        s.Next = (s.Next + 1) % s.Entries.size();
        e.Bytes.assign(bytes);
        e.Text = DecodeCp1252(bytes);
        e.Known = true;
        return e.Text;
    }

    struct Entry {
        std::string Bytes;
        QString Text;
        bool Known = false;
    };
    struct Slot {
        std::array<Entry, 8> Entries;
        std::size_t Next = 0;
        std::size_t Last = 0;
    };
    static bool Same(const Entry& e, std::string_view bytes)
    {
        return e.Known && e.Bytes.size() == bytes.size() &&
               (bytes.size() == 1 ? e.Bytes[0] == bytes[0] : std::string_view(e.Bytes) == bytes);
    }
    std::vector<Slot> slots_;
    std::array<QString, 256> singles_;  // one-character texts, made when first met; they take no memory
};
