#pragma once
#include "core/app/Application.h"
#include "core/model/Clock.h"
#include "core/app/Preferences.h"
#include "core/app/Prompter.h"
#include "core/app/TreeBuilder.h"
#include "core/app/ViewKinds.h"
#include "core/model/Collection.h"
#include "core/model/clsFolder.h"
#include "core/model/clsGroup.h"
#include "core/model/clsOctave.h"

#include <cstdint>
#include <memory>

// What the running program holds: the edition's constants, the preferences, the open folders, the current
// selection and the program-wide flags. Created once by the entry point and handed down; tests make their own.
struct Workspace {
    Workspace(Application app, Prompter& prompter, const Clock& clock)
        : App(std::move(app)), prompt(&prompter), clock(&clock) {}

    Application App;
    Preferences Prefs;

    Prompter& Prompt() const { return *prompt; }
    const Clock& Now() const { return *clock; }
    void SetPrompter(Prompter& p) { prompt = &p; }

    // The folder tree; nullptr until a window provides one (building nodes is then skipped).
    TreeBuilder* Tree = nullptr;
    void RequestTree(const std::shared_ptr<clsFolder>& folder, bool bRebuildMode) const
    {
        if (Tree)
            Tree->BuildTree(folder, bRebuildMode);
    }

    Collection<clsFolder> OpenFolders;
    std::int32_t NextTreeId = 0;
    // Increments the counter and returns the new value (ids start at 1 and are never reused).
    std::int32_t TakeNextTreeId() { return ++NextTreeId; }

    // Current selection.
    std::int32_t CurrentFolderIndex = 0;
    std::shared_ptr<clsFolder> CurrentFolder;
    std::int32_t CurrentItemIndex = 0;
    std::shared_ptr<clsGroup> CurrentGroup;
    std::shared_ptr<clsOctave> CurrentOctave;
    std::int32_t CurrentRow = 0;
    std::int16_t CurrentMeasurementType = 0;
    std::int16_t SelectedTypeCode = -1;
    std::int16_t TargetGroupIndex = 0;
    bool TargetIsNotGroup = true;
    QString CurrentNodeKey;
    NodeKind CurrentNodeKind = NodeKind::None;  // the kind of the node selected in the tree
    ViewKind::Kind CurrentView = ViewKind::Home;
    bool CompareMode = false;
    QString CompareFirstKey;
    std::int16_t CompareFirstFolderIndex = 0;
    std::int16_t CompareFirstSnapshotIndex = 0;
    std::int32_t CopyFirstRow = 0;
    std::int32_t CopyLastRow = 0;
    std::int32_t CopySourceFolderIndex = 0;
    std::int32_t CopySourceGroupIndex = 0;
    std::int32_t CopySourceRow = 0;
    bool DragActive = false;

    // The mode (1 to 5) and output target (0 to 2) the Settings dialog's Fields tab showed last; the next
    // opening starts there.
    std::int16_t OptionsFieldMode = 1;
    std::int16_t OptionsFieldTarget = 0;

    // Program-wide flags.
    bool AbortRequested = false;
    bool InstrumentResponded = false;
    bool MergeFolders = false;
    bool CombineLogs = false;

private:
    Prompter* prompt;
    const Clock* clock;
};
