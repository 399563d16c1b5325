/*
 * Copies measurements from a remembered group into another, either by a paste command or by a
 * drop. MarkCopyRange stores the rows in the workspace, and the source group is found again from
 * stored positions when pasting. A paste goes through CheckPasteMeasurements and puts its rows
 * into the current group, whereas PasteByDrag picks or creates a group for each row. Both work on
 * copies, number them after the target's highest Number, sort the receiving groups by start and
 * then clear the copy range, so another paste needs a new copy.
 */
#include "core/folders/MeasurementPaste.h"

#include "core/app/Workspace.h"
#include "core/folders/GroupEditing.h"
#include "core/folders/Grouping.h"
#include "core/model/clsFolder.h"
#include "core/model/clsGroup.h"
#include "core/model/clsMeasurementBase.h"

#include <algorithm>
#include <vector>

namespace {
void MarkUnsaved(clsFolder& folder)
{
    if (folder.File)
        folder.File->DataSaved = false;
}

void Inform(Workspace& ws, const QString& text)
{
    ws.Prompt().ShowMessage(text, ws.App.AppTitle, Prompter::Icon::Information);
}

void ClearCopyRange(Workspace& ws)
{
    // Zero in either field means that nothing is marked; CheckCopyRange and
    // PasteSelectedMeasurements test for it.
    ws.CopyFirstRow = 0;
    ws.CopyLastRow = 0;
}

// The date a date group's name stands for: day first as the program writes the names, else as the locale
// reads it.
std::optional<clsDate> GroupNameDate(const QString& name)
{
    // The day-first reading has to come first: in a month-first locale DateFromGroupName would
    // take "05/03/24" for 3 May instead of 5 March.
    if (auto d = ParseLogDate(name))
        return d;
    const clsDate d = DateFromGroupName(name);
    if (d.Day < 0 || d.Month < 0 || d.Year < 0)
        return std::nullopt;
    return d;
}

// Gives the measurement the grouping value the group's name stands for.
void TakeValueFromGroup(clsMeasurementBase& m, const QString& groupBy, const QString& name)
{
    if (groupBy == QLatin1String("Date")) {
        // When the name cannot be read as a date, the measurement keeps the start date it already
        // has.
        if (const auto d = GroupNameDate(name))
            m.StartDate = *d;
    } else if (groupBy == QLatin1String("Employee")) {
        m.Employee = name;
    } else if (groupBy == QLatin1String("Location")) {
        m.Location = name;
    } else if (groupBy == QLatin1String("Tool")) {
        m.Tool = name;
    } else if (groupBy == QLatin1String("Record")) {
        m.UserRecord = name;
    }
}

bool NameMatches(const clsMeasurementBase& m, const QString& groupBy, const QString& groupName)
{
    const QString value = GroupingValue(m, groupBy);
    // A date group's name only has to begin with the measurement's date text, so "05/03/24 B"
    // still matches the value "05/03/24". Other keys need the whole name to be equal.
    if (groupBy == QLatin1String("Date"))
        return groupName.left(value.size()) == value;
    return value == groupName;
}

bool IsLegacy(const clsFolder& folder)
{
    return (folder.File && folder.File->File_Name.contains(QLatin1String("cd3"))) ||
           folder.Name.contains(QLatin1String("KT310"));
}

// The empty side takes the settings of the other.
void Adopt(clsFolder& folder, clsGroup& group, const clsGroup& from)
{
    folder.IsTrevan = from.IsTrevan;
    if (folder.File)
        folder.File->IsTrevan = from.IsTrevan;
    group.IsTrevan = from.IsTrevan;
    group.iMeasurementType = from.iMeasurementType;
    group.Units = from.Units;
    group.iIntegration = from.iIntegration;
    MarkUnsaved(folder);
}
}  // namespace

void MarkCopyRange(Workspace& ws, int anchorRow, int endRow)
{
    // The selection may run upwards: anchor 7 and end 3 give rows 3 to 7, and in a group of five
    // the end is cut to 5. Without a current group, or with an empty one, the last row becomes 0,
    // which counts as no selection.
    ws.CopyFirstRow = std::min(anchorRow, endRow);
    ws.CopyLastRow = std::max(anchorRow, endRow);
    const int n = ws.CurrentGroup ? ws.CurrentGroup->Measurements.Count() : 0;
    if (ws.CopyLastRow > n)
        ws.CopyLastRow = n;
}

bool CheckCopyRange(Workspace& ws)
{
    if (ws.CopyFirstRow == 0 || ws.CopyLastRow == 0) {
        Inform(ws, QStringLiteral("Select row(s) and use Copy Measurement before Pasting Measurement(s)."));
        return false;
    }
    return true;
}

std::shared_ptr<clsFolder> CopySourceFolder(const Workspace& ws)
{
    const int f = ws.CopySourceFolderIndex;
    return f >= 1 && f <= ws.OpenFolders.Count() ? ws.OpenFolders.Item(f) : nullptr;
}

// Null when either stored position no longer lies within its collection, so the result must be
// tested before use.
std::shared_ptr<clsGroup> CopySourceGroup(const Workspace& ws)
{
    const auto folder = CopySourceFolder(ws);
    const int g = ws.CopySourceGroupIndex;
    return folder && g >= 1 && g <= folder->Groups.Count() ? folder->Groups.Item(g) : nullptr;
}

bool CheckPasteCompatibility(Workspace& ws, clsFolder& sourceFolder, clsGroup& source, clsFolder& targetFolder,
                             clsGroup& target)
{
    // Settings are adopted only by an empty group that is alone in its folder, because Adopt also
    // changes the folder's own flag, which further groups would share. The target is tried first,
    // so when both sides are empty it follows the source.
    if (targetFolder.Groups.Count() == 1 && target.Measurements.IsEmpty())
        Adopt(targetFolder, target, source);
    else if (sourceFolder.Groups.Count() == 1 && source.Measurements.IsEmpty())
        Adopt(sourceFolder, source, target);

    if (source.IsTrevan != target.IsTrevan) {
        Inform(ws, QStringLiteral("Error. 'From' and 'to' must both be Trevan groups or neither of them"));
        return false;
    }
    if (source.iMeasurementType != target.iMeasurementType) {
        Inform(ws, QStringLiteral("Error. Cannot copy to different measurement type"));
        return false;
    }
    if (source.Units != target.Units) {
        Inform(ws, QStringLiteral("Error. Cannot paste to ") + ws.Prefs.GroupBy +
                       QStringLiteral("s with different units"));
        return false;
    }
    if (source.iIntegration != target.iIntegration) {
        Inform(ws, QStringLiteral("Error. Cannot copy to different integration type"));
        return false;
    }
    return true;
}

bool PasteRefusedForLegacy(Workspace& ws, const clsFolder& sourceFolder, const clsFolder& targetFolder)
{
    // The target is tested first, so when both folders are of this kind the message names the
    // target.
    if (IsLegacy(targetFolder)) {
        Inform(ws, QStringLiteral("Cannot paste to KT310 folders"));
        return true;
    }
    if (IsLegacy(sourceFolder)) {
        Inform(ws, QStringLiteral("Cannot paste from KT310 folders"));
        return true;
    }
    return false;
}

std::vector<int> CopyRangeRows(const Workspace& ws)
{
    std::vector<int> rows;
    // Starting at 1 at the least keeps row 0 out of the list. A first row beyond the last one
    // gives an empty list.
    for (int r = std::max(ws.CopyFirstRow, 1); r <= ws.CopyLastRow; ++r)
        rows.push_back(r);
    return rows;
}

bool PasteSelectedMeasurements(Workspace& ws, const clsGroup& source, clsFolder& targetFolder, clsGroup& target)
{
    return PasteSelectedMeasurements(ws, source, targetFolder, target, CopyRangeRows(ws));
}

bool PasteSelectedMeasurements(Workspace& ws, const clsGroup& source, clsFolder& targetFolder, clsGroup& target,
                               const std::vector<int>& chosen)
{
    // Tested here as well, because this function can be called without CheckPasteMeasurements
    // before it.
    if (ws.CopyFirstRow == 0 || ws.CopyLastRow == 0) {
        ClearCopyRange(ws);
        Inform(ws, QStringLiteral("Error. No measurements selected"));
        return false;
    }
    // The rows are read before any is added, so copying a group into itself copies each row once.
    std::vector<std::shared_ptr<clsMeasurementBase>> rows;
    // Rows outside the source group are skipped silently, which covers a group that has shrunk
    // since the rows were chosen.
    for (int r : chosen)
        if (r >= 1 && r <= source.Measurements.Count())
            rows.push_back(source.Measurements.Item(r));
    for (const auto& row : rows) {
        auto copy = CopyMeasurement(*row);
        // The copy takes on the target's value, so that it agrees with the group it is placed in;
        // the source measurement keeps its own.
        TakeValueFromGroup(*copy, targetFolder.GroupBy, target.Name);
        // The highest Number is looked up again for each copy, so two rows pasted into a group
        // numbered 1 to 3 become 4 and 5. The sort below then renumbers those that change places.
        copy->Number = HighestMeasurementNumber(target) + 1;
        target.Measurements.Add(copy);
    }
    SortMeasurements(target.Measurements);
    MarkUnsaved(targetFolder);
    ClearCopyRange(ws);
    return !rows.empty();
}

bool CheckPasteMeasurements(Workspace& ws)
{
    // The checks run from cheap to consequential: range, source and current group come before
    // CheckPasteCompatibility, because that one may change an empty side's settings.
    if (!CheckCopyRange(ws))
        return false;
    const auto sourceFolder = CopySourceFolder(ws);
    const auto source = CopySourceGroup(ws);
    if (!sourceFolder || !source) {
        // The copied group was closed or deleted since: nothing is left to paste.
        ClearCopyRange(ws);
        Inform(ws, QStringLiteral("Select row(s) and use Copy Measurement before Pasting Measurement(s)."));
        return false;
    }
    if (!ws.CurrentFolder || !ws.CurrentGroup)
        return false;
    if (!CheckPasteCompatibility(ws, *sourceFolder, *source, *ws.CurrentFolder, *ws.CurrentGroup))
        return false;
    return !PasteRefusedForLegacy(ws, *sourceFolder, *ws.CurrentFolder);
}

bool PasteMeasurements(Workspace& ws)
{
    if (!CheckPasteMeasurements(ws))
        return false;
    MarkUnsaved(*ws.CurrentFolder);
    // The pointers can be followed without a test because CheckPasteMeasurements has just
    // confirmed the source and the current group.
    return PasteSelectedMeasurements(ws, *CopySourceGroup(ws), *ws.CurrentFolder, *ws.CurrentGroup);
}

DropCheck CheckDropTarget(const clsFolder& folder, const clsGroup& candidate, const clsMeasurementBase* candidateRow,
                          const clsGroup& source, const clsMeasurementBase& sourceRow)
{
    DropCheck check;
    // Units are compared between measurements, not groups. Without a candidate row, as in an empty
    // group, they count as not different.
    check.UnitsDiffer = candidateRow && candidateRow->Units != sourceRow.Units;
    check.NameMatch = NameMatches(sourceRow, folder.GroupBy, candidate.Name);
    check.TypeDiffers = candidate.iMeasurementType != source.iMeasurementType;
    check.IntegrationDiffers = candidate.iIntegration != source.iIntegration;
    check.KindDiffers = candidate.IsTrevan != source.IsTrevan;
    return check;
}

int PasteByDrag(Workspace& ws, const clsFolder& sourceFolder, const clsGroup& source, clsFolder& folder, int g)
{
    return PasteByDrag(ws, sourceFolder, source, folder, g, CopyRangeRows(ws));
}

int PasteByDrag(Workspace& ws, const clsFolder& sourceFolder, const clsGroup& source, clsFolder& folder, int g,
                const std::vector<int>& chosen)
{
    if (!CheckCopyRange(ws))
        return 0;
    if (g < 1 || g > folder.Groups.Count())
        return 0;
    if (PasteRefusedForLegacy(ws, sourceFolder, folder)) {
        ClearCopyRange(ws);
        return 0;
    }
    const bool byDate = folder.GroupBy == QLatin1String("Date");
    // Held by pointer so that the tests below keep referring to the same group while others are
    // added to the folder.
    const std::shared_ptr<clsGroup> dropped = folder.Groups.Item(g);

    // Gathered before the first copy is added, so dropping a group onto itself does not run into
    // its own new rows.
    std::vector<std::shared_ptr<clsMeasurementBase>> rows;
    for (int r : chosen)
        if (r >= 1 && r <= source.Measurements.Count())
            rows.push_back(source.Measurements.Item(r));

    std::vector<std::shared_ptr<clsGroup>> made;     // groups this drop created
    std::vector<std::shared_ptr<clsGroup>> touched;  // groups that received rows
    std::shared_ptr<clsGroup> last;
    for (const auto& row : rows) {
        // Each row is placed by its own grouping value, so rows of different values never land in a group
        // that their values do not belong to.
        std::shared_ptr<clsGroup> target;
        // Worked out anew for each row, because the first copy placed in an empty dropped group
        // fills it, and later rows are then compared with that copy's units as well.
        const DropCheck onDropped = CheckDropTarget(
            folder, *dropped, dropped->Measurements.IsEmpty() ? nullptr : dropped->Measurements.Item(1).get(), source,
            *row);
        const bool sameKind = !onDropped.TypeDiffers && !onDropped.KindDiffers;
        // An empty group of the same type and kind takes the row when it bears the row's value or
        // has no name yet; an unnamed one is named after the copy further down.
        if (dropped->Measurements.IsEmpty() && sameKind && (onDropped.NameMatch || dropped->Name.isEmpty())) {
            target = dropped;
        } else if (!byDate && dropped->Measurements.IsEmpty() && sameKind) {
            // The empty group bears another name here. It keeps that name, adopts the source's
            // integration, and the copy gets the name as its value. Date folders are excluded
            // because a drop does not rewrite a measurement's date.
            dropped->iIntegration = source.iIntegration;
            target = dropped;
        } else if (!onDropped.AnyDiffers() && (!byDate || onDropped.NameMatch)) {
            // Outside date folders a different name is no obstacle, since the copy takes the
            // group's name. In a date folder the row's date must match.
            target = dropped;
        } else {
            // The search goes through measurements, so empty groups are not found. It includes
            // groups made earlier in this drop, which lets a second row dated 06/03/24 join the
            // group created for the first.
            for (const auto& group : folder.Groups) {
                for (const auto& m : group->Measurements) {
                    const DropCheck check = CheckDropTarget(folder, *group, m.get(), source, *row);
                    if (!check.AnyDiffers() && check.NameMatch) {
                        target = group;
                        break;
                    }
                }
                if (target)
                    break;
            }
            if (!target) {
                target = std::make_shared<clsGroup>();
                target->Copy(source, false);
                target->iMeasurementType = source.iMeasurementType;
                target->IsTrevan = source.IsTrevan;
                // Taken before the group is added, so that a Number brought along from the source
                // cannot count towards the highest.
                target->Number = HighestGroupNumber(folder) + 1;
                folder.Groups.Add(target);
                made.push_back(target);
            }
        }

        auto copy = CopyMeasurement(*row);
        // Read before the copy is added, because the copy still carries its source's Number and
        // would otherwise affect the maximum.
        copy->Number = HighestMeasurementNumber(*target) + 1;
        target->Measurements.Add(copy);
        const bool isNew = std::find(made.begin(), made.end(), target) != made.end();
        // A named group that existed before the drop passes its name to the copy instead. Date
        // folders skip that step, since the group was already chosen by date.
        if (isNew || target->Name.isEmpty())
            target->Name = GroupingValue(*copy, folder.GroupBy);  // a new group is named after what it holds
        else if (!byDate)
            TakeValueFromGroup(*copy, folder.GroupBy, target->Name);
        // Each group is listed once, so it is sorted once after all rows are placed, however many
        // it received.
        if (std::find(touched.begin(), touched.end(), target) == touched.end())
            touched.push_back(target);
        last = target;
    }
    // None of the chosen rows exists in the source, so nothing has been added and the copy range
    // stays marked.
    if (!last)
        return 0;
    for (const auto& group : touched)
        SortMeasurements(group->Measurements);
    ClearCopyRange(ws);
    MarkUnsaved(folder);
    folder.bViewAllModes = false;
    // With rows spread over several groups, the result is the position of the group that received
    // the last one.
    return folder.Groups.IndexOf(last.get());
}
