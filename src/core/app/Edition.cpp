/*
 * Holds the fixed table of editions and two searches through it: by product name, which picks the
 * edition, and by id, which gives that edition's names and files.
 */
#include "core/app/Edition.h"

const std::array<EditionInfo, 7>& Editions()
{
    // Another edition also needs a new EditionId, a larger array size here and in the header, and
    // a case in RemapTextNumber.
    static const std::array<EditionInfo, 7> editions{{
        {EditionId::Halmere, "Halmere_Tremora", "Halmere", "Tremora", "Halmere", true, true, "tremorapro.html", "manuals/TremoraPro.pdf", "halmere"},
        {EditionId::Wenlow, "Wenlow_Tremora", "Wenlow", "Tremora", "Wenlow", true, true, "Tremora.html", "manuals/Tremora.pdf", "wenlow"},
        {EditionId::Ostrel, "Ostrel_Tremora", "Ostrel", "Tremora", "Ostrel", true, true, "tremorapro.html", "manuals/TremoraPro.pdf", "ostrel"},
        {EditionId::Pellam, "Pellam_Tremora", "Pellam", "Tremora", "Pellam", true, true, "tremorapro.html", "manuals/TremoraPro.pdf", "pellam"},
        {EditionId::Nimbry, "ZephraPlus", "Nimbry", "Nimbry ZephraPlus", "Nimbry Instruments Plc", true, true, "ZephraPlusHelpFile.html", "manuals/ZephraPlusUserManual.pdf", "nimbry"},
        {EditionId::Dovreth, "Gravlo 100", "Dovreth", "Gravlo 100", "Dovreth Instruments UK Ltd", false, true, "Gravlo100.html", "manuals/Gravlo 100 UserManual.pdf", "dovreth"},
        {EditionId::Fenwold, "", "Fenwold", "Tremora", "Fenwold", true, false, "tremorapro.html", "manuals/TremoraPro.pdf", "fenwold"},
    }};
    return editions;
}

const EditionInfo& EditionInfoOf(EditionId id)
{
    for (const auto& e : Editions())
        if (e.Id == id)
            return e;
    // Relies on the maker's own edition staying last in the table.
    return Editions().back();
}

EditionId SelectEdition(const QString& productName)
{
    const QString name = productName.toLower();
    // The empty key is passed over and its edition reached through the final return; "ZEPHRAPLUS"
    // matches "ZephraPlus" and gives Nimbry.
    for (const auto& e : Editions())
        if (!e.Key.isEmpty() && e.Key.toLower() == name)
            return e.Id;
    return EditionId::Fenwold;
}
