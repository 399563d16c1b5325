#pragma once
#include "core/app/Preferences.h"

#include <QSettings>
#include <QString>
#include <memory>
#include <utility>

struct Workspace;

// The per-user settings store: an INI file per application name (the edition's AppName) with the sections
// "Settings" (window placement), "Preferences" and "Preferences\Fields". Every value is stored as text;
// criterion values as hundredths ("250" for 2.50), booleans as "True"/"False".

// The main window's placement, in twips, as plain numbers for the window to apply.
struct WindowPlacement {
    double MainLeft = 1000;
    double MainTop = 1000;
    double MainWidth = 6000;
    double MainHeight = 6000;
    double SplitterPosition = 2500;  // read default: left + width / 4
    bool SplitterStored = false;     // whether the store held a splitter position (one the user chose)
    QString Version;                 // the program version that last wrote the settings ("" when none)
    bool Toolbar = true;
    // Whether the window was maximised when it was closed ("Maximised"; a first start is maximised). The left,
    // top, width and height are then those it had before it was maximised, which a restore goes back to.
    bool Maximised = true;
};

// The user's store of an application: QSettings in INI format, per user, organisation and application
// both `appName`.
std::unique_ptr<QSettings> OpenSettingsStore(const QString& appName);
// A store in the given INI file.
std::unique_ptr<QSettings> OpenSettingsFile(const QString& filePath);

// Reads "MainLeft", "MainTop", "MainWidth", "MainHeight", "SplitterPosition", "Version" (section "Settings")
// and "Toolbar" (section "Preferences").
WindowPlacement LoadWindowPlacement(QSettings& store);
// Writes the placement unless the window is minimised, then "Version" as `runningVersion` and "Toolbar".
void SaveWindowPlacement(QSettings& store, const WindowPlacement& placement, bool bMinimised,
                         const QString& runningVersion);

// Reads the "Preferences" and "Preferences\Fields" sections into prefs. prefs.StoredVersion must hold the
// stored "Version": when it differs from `runningVersion`, the field lists and the vector-sum option keep
// their defaults and GroupBy becomes "Tool". DataPath and ImagePath that are not set (absent, empty, or the
// `programFolder` defaults that earlier versions stored) become `documentsFolder` + "/" and + "/Images".
// A criterion pair that is not CriterionPairUsable is replaced by the slot's defaults and noted in
// prefs.ReplacedCriteria.
void LoadPreferences(QSettings& store, Preferences& prefs, const QString& runningVersion,
                     const QString& programFolder, const QString& documentsFolder);
// Writes the preference variables back (not Default_Integration_Type, which is only read).
void SavePreferences(QSettings& store, const Preferences& prefs);

// The start-up reading: the placement, then the toolbar and stored version into prefs, then the preferences.
WindowPlacement LoadSettings(QSettings& store, Preferences& prefs, const QString& runningVersion,
                             const QString& programFolder, const QString& documentsFolder);
// The exit writing: the placement (unless minimised), the version and the toolbar, then the preferences.
void SaveSettings(QSettings& store, const Preferences& prefs, const WindowPlacement& placement, bool bMinimised,
                  const QString& runningVersion);

// The user's documents folder (the home folder when there is none): where the open and save dialogs start
// until the user sets a data folder.
QString DocumentsFolder();

// The same on the user's store of the workspace's AppName, the program's version and folder, and the
// documents folder.
WindowPlacement LoadSettings(Workspace& ws);

// The folder of the files that travel with the program (the tool pictures' "Images", the samples): the program's
// own folder in a build, <prefix>/share/tremora when the program is installed in <prefix>/bin.
QString ProgramDataFolder();
void SaveSettings(const Workspace& ws, const WindowPlacement& placement, bool bMinimised);

// The metric for new groups of types other than hand-arm and whole-body: the integer part of a numeric
// Default_Integration_Type, otherwise 2.
int DefaultIntegrationType(const Preferences& prefs);

// A criterion pair the assessment can use: both values above 0 and the action value below the limit value.
bool CriterionPairUsable(double action, double limit);
// The pair of a criterion slot (0 to 4) in messages: "Hand Arm Vibration", "Whole Body Vibration RMS",
// "Whole Body Vibration VDV", "Custom RMS", "Custom VDV".
QString CriterionPairName(int slot);
// The unit of a slot's values in m/s² or m/s^1.75 (the VDV slots 2 and 4).
QString CriterionPairUnit(int slot);
// The defaults of a slot: the action and limit values used when none is stored or the stored ones cannot be.
std::pair<double, double> DefaultCriterionPair(int slot);
// Once, at start: when LoadPreferences replaced criteria the store held (prefs.ReplacedCriteria), says which
// and what they are now, then forgets them. Saving the preferences stores the defaults, so the next start
// says nothing.
void ReportReplacedCriteria(Workspace& ws);

// The stored text of a field list: its non-zero entries joined by "," ("1,2,4,-3").
QString FieldListText(const std::vector<int>& list);
// A stored field-list text read into a list of `capacity` places: positive numbers in their order, then the
// negative ones in theirs, zeros after; 0, empty and non-numeric entries are dropped, extra entries are lost.
std::vector<int> ParseFieldListText(const QString& text, int capacity);
