#pragma once
#include "datafiles/Cp1252.h"

#include <QString>
#include <array>
#include <cstdint>
#include <cstring>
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
        const Key key = KeyOf(bytes);
        // The text last taken in this slot is the likeliest one.
        if (Same(s.Entries[s.Last], key, bytes))
            return s.Entries[s.Last].Text;
        for (std::size_t i = 0; i < s.Entries.size(); ++i)
            if (Same(s.Entries[i], key, bytes)) {
                s.Last = i;
                return s.Entries[i].Text;
            }
        s.Last = s.Next;
        Entry& e = s.Entries[s.Next];
        s.Next = (s.Next + 1) % s.Entries.size();
        e.Bytes.assign(bytes);
        e.Text = DecodeCp1252(bytes);
        e.Id = key;
        return e.Text;
    }

    // The length with the first and the last eight bytes: the whole text when it has at most 16 bytes.
    struct Key {
        std::uint64_t Head = 0;
        std::uint64_t Tail = 0;
        std::size_t Size = 0;  // 0: no text remembered
    };
    struct Entry {
        Key Id;
        std::string Bytes;
        QString Text;
    };
    struct Slot {
        std::array<Entry, 8> Entries;
        std::size_t Next = 0;
        std::size_t Last = 0;
    };
    static Key KeyOf(std::string_view bytes)
    {
        Key key;
        key.Size = bytes.size();
        if (bytes.size() >= 8) {
            std::memcpy(&key.Head, bytes.data(), 8);
            std::memcpy(&key.Tail, bytes.data() + bytes.size() - 8, 8);
        } else {
            std::memcpy(&key.Head, bytes.data(), bytes.size());
        }
        return key;
    }
    static bool Same(const Entry& e, const Key& key, std::string_view bytes)
    {
        return e.Id.Size == key.Size && e.Id.Head == key.Head && e.Id.Tail == key.Tail &&
               (key.Size <= 16 || std::memcmp(e.Bytes.data() + 8, bytes.data() + 8, key.Size - 16) == 0);
    }
    std::vector<Slot> slots_;
    std::array<QString, 256> singles_;  // one-character texts, made when first met; they take no memory
};
