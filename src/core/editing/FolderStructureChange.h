#pragma once
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

struct clsFolder;
struct clsGroup;
struct clsMeasurementBase;

// What an edit that adds, removes, moves or regroups rows and groups changed in one folder: the order of
// its groups, the rows of each group whose rows changed, the measurement numbers and group settings that
// changed, and the folder's own settings. Taken as a whole before the edit and cut down to the differences
// after it, so a step keeps only what the edit touched; the objects themselves are shared, never copied.
class FolderStructureChange {
public:
    // Before the edit (the whole folder is looked at once, and let go by After).
    void Before(const clsFolder& folder);
    // After the edit: keeps only what differs.
    void After(const clsFolder& folder);
    // Puts the folder's state of before (after false) or after the edit back.
    void Put(clsFolder& folder, bool after) const;
    // True when the edit changed nothing this records.
    bool Unchanged() const;
    // Whether the edit changed what the folder's nodes show: which groups there are and in what order, a group's
    // name or type, or the folder's own settings. Rows moved between groups that stay leave the nodes as they are.
    bool ChangesNodes() const;

private:
    struct GroupSettings {
        QString Name;
        std::int32_t Number = 0;
        std::int16_t iMeasurementType = 0;
        std::int16_t iIntegration = 0;
        std::int16_t Units = 0;
        bool IsTrevan = false;
        bool operator==(const GroupSettings&) const = default;
    };
    struct FolderSettings {
        QString Name;
        bool IsTrevan = false;
        bool FileIsTrevan = false;
        bool bViewAllModes = false;
        bool operator==(const FolderSettings&) const = default;
    };
    using Rows = std::vector<std::shared_ptr<clsMeasurementBase>>;
    struct GroupState {
        std::shared_ptr<clsGroup> Group;
        GroupSettings Settings;
        Rows Members;
        std::vector<std::int32_t> Numbers;
    };
    struct RowsChange {
        std::shared_ptr<clsGroup> Group;
        Rows Before, After;
        std::vector<std::int32_t> NumbersBefore, NumbersAfter;
    };
    struct SettingsChange {
        std::shared_ptr<clsGroup> Group;
        GroupSettings Before, After;
    };
    struct NumberChange {
        std::shared_ptr<clsMeasurementBase> Measurement;
        std::int32_t Before = 0, After = 0;
    };

    static GroupState StateOf(const std::shared_ptr<clsGroup>& group);
    static FolderSettings SettingsOf(const clsFolder& folder);
    static void PutSettings(clsGroup& group, const GroupSettings& settings);

    std::vector<GroupState> captured;  // between Before and After only
    std::vector<std::shared_ptr<clsGroup>> groupsBefore, groupsAfter;
    bool groupsChanged = false;
    std::vector<RowsChange> rows;
    std::vector<SettingsChange> settings;
    std::vector<NumberChange> numbers;
    FolderSettings folderBefore, folderAfter;
};
