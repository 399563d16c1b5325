#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

// One interval record of a second-family log. Per-axis arrays are indexed 0, 1, 2 for X, Y, Z.
struct clsA8TimeHistory {
    // The overload and under-range texts of the three axes, in that order. The records of a log nearly all
    // carry the same six texts, so records share one unchangeable set; a change makes a new set.
    using FlagTexts = std::array<QString, 6>;

    std::array<double, 3> AEq{};
    std::array<double, 3> Peak{};
    std::array<double, 3> VDV{};
    std::array<double, 3> CrestFactor{};
    double VectorSum = 0;
    double DominantAxis = 0;
    double VDVVectorSum = 0;
    double VDVDominantAxis = 0;
    std::int32_t DominantAxisDirection = 0;
    std::int32_t VDVDominantAxisDirection = 0;
    std::shared_ptr<const FlagTexts> Flags;  // null: all six empty

    // Overload indication of an axis (0 to 2) as decimal text, "0" = none.
    QString Overload(int axis) const { return Flag(axis); }
    void SetOverload(int axis, const QString& text) { SetFlag(axis, text); }
    // Under-range indication of an axis (0 to 2) as decimal text.
    QString Underrange(int axis) const { return Flag(3 + axis); }
    void SetUnderrange(int axis, const QString& text) { SetFlag(3 + axis, text); }

    void Copy(const clsA8TimeHistory& obj) { *this = obj; }
    // Equal values, the texts compared as texts.
    bool operator==(const clsA8TimeHistory& o) const
    {
        if (AEq != o.AEq || Peak != o.Peak || VDV != o.VDV || CrestFactor != o.CrestFactor ||
            VectorSum != o.VectorSum || DominantAxis != o.DominantAxis || VDVVectorSum != o.VDVVectorSum ||
            VDVDominantAxis != o.VDVDominantAxis || DominantAxisDirection != o.DominantAxisDirection ||
            VDVDominantAxisDirection != o.VDVDominantAxisDirection)
            return false;
        for (int i = 0; i < 6; ++i)
            if (Flag(i) != o.Flag(i))
                return false;
        return true;
    }

private:
    QString Flag(int i) const { return Flags ? (*Flags)[static_cast<std::size_t>(i)] : QString(); }
    void SetFlag(int i, const QString& text)
    {
        auto changed = Flags ? std::make_shared<FlagTexts>(*Flags) : std::make_shared<FlagTexts>();
        (*changed)[static_cast<std::size_t>(i)] = text;
        Flags = std::move(changed);
    }
};
