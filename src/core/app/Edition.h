#pragma once
#include <QString>
#include <array>

// The seven editions of the program. One is chosen at start from the product name and never changes.
enum class EditionId { Fenwold, Halmere, Wenlow, Ostrel, Pellam, Nimbry, Dovreth };

struct EditionInfo {
    EditionId Id;
    QString Key;         // product-name key, compared case-insensitively; empty for the maker's own edition
    QString Name;        // "Fenwold", "Halmere", ...
    QString AppName;
    QString BrandName;
    bool TitleWithPro;   // AppTitle is AppName + " Pro"
    bool ClearViewBackgrounds;
    QString HelpFile;    // in the program's folder
    QString ManualFile;  // in the program's folder
    QString ResourceName;  // lower-case folder name of the edition's pictures under resources/editions
};

// The editions in the order their keys are tested; the maker's own edition last.
const std::array<EditionInfo, 7>& Editions();
const EditionInfo& EditionInfoOf(EditionId id);
// The first edition whose key equals the product name (ignoring case); the maker's own when none does.
EditionId SelectEdition(const QString& productName);
