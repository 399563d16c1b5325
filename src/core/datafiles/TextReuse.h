#pragma once
#include "core/datafiles/Cp1252.h"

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
//
// A field whose text changes from record to record (a record number) would only cost the looking: after a run
// of misses the slot stops looking, and looks again at every sixteenth text, so it is back in use soon after its
// texts repeat again.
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
    static constexpr std::size_t Remembered = 8;
    static constexpr int MissesBeforeResting = 8;
    static constexpr unsigned LookEvery = 16;

    QString TakeLonger(int slot, std::string_view bytes)
    {
        if (bytes.empty())
            return {};
        if (bytes.size() == 1)
            return singles_[static_cast<unsigned char>(bytes[0])] = DecodeCp1252Char(bytes[0]);
        Slot& s = slots_[static_cast<std::size_t>(slot)];
        if (s.Misses >= MissesBeforeResting && ++s.Rested % LookEvery != 0)
            return DecodeCp1252(bytes);
        const Key key = KeyOf(bytes);
        // The text last taken in this slot is the likeliest one.
        std::size_t found = s.Last;
        if (!Same(s, found, key, bytes)) {
            found = Remembered;
            for (std::size_t i = 0; i < Remembered; ++i)
                if (Same(s, i, key, bytes)) {
                    found = i;
                    break;
                }
        }
        if (found < Remembered) {
            s.Last = found;
            s.Misses = 0;
            return s.Texts[found];
        }
        ++s.Misses;
        s.Last = s.Next;
        s.Next = (s.Next + 1) % Remembered;
        s.Keys[s.Last] = key;
        s.Bytes[s.Last].assign(bytes);
        s.Texts[s.Last] = DecodeCp1252(bytes);
        return s.Texts[s.Last];
    }

    // The length with the first and the last eight bytes: the whole text when it has at most 16 bytes.
    struct Key {
        std::uint64_t Head = 0;
        std::uint64_t Tail = 0;
        std::size_t Size = 0;  // 0: no text remembered
    };
    // The keys side by side, so a look through them takes few cache lines.
    struct Slot {
        std::array<Key, Remembered> Keys;
        std::array<std::string, Remembered> Bytes;
        std::array<QString, Remembered> Texts;
        std::size_t Next = 0;
        std::size_t Last = 0;
        int Misses = 0;  // in a row
        unsigned Rested = 0;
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
    static bool Same(const Slot& s, std::size_t i, const Key& key, std::string_view bytes)
    {
        const Key& k = s.Keys[i];
        return k.Size == key.Size && k.Head == key.Head && k.Tail == key.Tail &&
               (key.Size <= 16 || std::memcmp(s.Bytes[i].data() + 8, bytes.data() + 8, key.Size - 16) == 0);
    }
    std::vector<Slot> slots_;
    std::array<QString, 256> singles_;  // one-character texts, made when first met; they take no memory
};
