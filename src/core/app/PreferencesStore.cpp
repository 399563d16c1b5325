/*
 * Loads and saves the preferences and the main window's placement as an INI file through
 * QSettings. Loading reads the placement first, because the version text found there decides
 * whether LoadPreferences takes the stored field lists or the defaults. Values pass through small
 * typed readers that fall back to a default, and action and limit pairs are checked once more as
 * pairs. Pairs that had to be replaced are noted in the preferences, and ReportReplacedCriteria
 * shows them later. Saving writes the placement, then the preferences, and then syncs the store.
 */
#include "core/app/PreferencesStore.h"

#include "core/app/BuildInfo.h"
#include "core/app/Workspace.h"
#include "core/app/FieldCatalogue.h"
#include "core/model/FileNumber.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

// The first section holds the window placement and the version text. The toolbar flag travels with
// the placement but is stored in the second.
const QString SettingsSection = QStringLiteral("Settings");
const QString PreferencesSection = QStringLiteral("Preferences");
// The section "Preferences\Fields": QSettings writes it as the subgroup Fields of Preferences.
const QString FieldsSection = QStringLiteral("Preferences/Fields");

// The criterion keys by slot: action value, limit value; defaults in hundredths.
struct CriterionKey {
    const char* action;
    int actionDefault;
    const char* limit;
    int limitDefault;
};
// The position in this table is the criterion slot, so the order must match CriterionPairName,
// CriterionPairUnit and the arrays in Preferences. Slot 0 keeps its action value under
// "MaxDuration". A default of 910 stands for 9.1.
constexpr CriterionKey CriterionKeys[5] = {
    {"MaxDuration", 250, "HAV_LimitValue", 500},
    {"WBV_RMS_ActionValue", 50, "WBV_RMS_LimitValue", 115},
    {"WBV_VDV_ActionValue", 910, "WBV_VDV_LimitValue", 2100},
    {"Custom_RMS_ActionValue", 50, "Custom_RMS_LimitValue", 115},
    {"Custom_VDV_ActionValue", 910, "Custom_VDV_LimitValue", 2100},
};

// The stored text, or no value when the key is absent. An unquoted text with commas comes back from QSettings
// as a list; it is joined again.
std::optional<QString> ReadRaw(QSettings& store, const QString& key)
{
    const QVariant v = store.value(key);
    if (!v.isValid())
        return std::nullopt;
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}

// The fallback is for an absent key; a key stored with an empty text gives that empty text.
QString ReadText(QSettings& store, const QString& key, const QString& fallback)
{
    return ReadRaw(store, key).value_or(fallback);
}

// A stored number; the default when absent or not a number.
double ReadNumber(QSettings& store, const QString& key, double fallback)
{
    const std::optional<QString> text = ReadRaw(store, key);
    if (!text)
        return fallback;
    bool ok = false;
    // The C locale makes "." the decimal point whatever the user's settings are, which matches
    // what NumberText writes. Texts such as "inf" and "nan" can convert without an error, hence
    // the further test for a finite value.
    const double v = QLocale::c().toDouble(text->trimmed(), &ok);
    return ok && std::isfinite(v) ? v : fallback;
}

int ReadShort(QSettings& store, const QString& key, int fallback)
{
    // Reading by way of ReadNumber means that a text with decimals is converted instead of being
    // refused as a non-integer.
    const double v = ReadNumber(store, key, fallback);
    return RoundToInteger<std::int16_t>(v);
}

// "True"/"False", or a number (0 false, anything else true); the default for anything else.
bool ReadBool(QSettings& store, const QString& key, bool fallback)
{
    const std::optional<QString> text = ReadRaw(store, key);
    if (!text)
        return fallback;
    const QString t = text->trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    // A stored -1 therefore reads as true, and a text such as "yes" gives the fallback.
    return ok ? v != 0.0 : fallback;
}

// Fifteen significant digits hide the binary error of scaled values: 1.15 * 100.0 is slightly less
// than 115 as a double, yet it is written as "115".
QString NumberText(double v) { return QString::number(v, 'g', 15); }
QString BoolText(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

QString Key(const char* k) { return QString::fromLatin1(k); }

// A criterion value in a message: two decimals, as the Settings dialog shows them.
QString ValueText(double v) { return QLocale::c().toString(v, 'f', 2); }

}  // namespace

// The comparisons are strict, so 2.5 with 5.0 passes while 5.0 with 5.0 fails. Infinite values and
// NaN fail as well.
bool CriterionPairUsable(double action, double limit)
{
    return std::isfinite(action) && std::isfinite(limit) && action > 0 && limit > 0 && action < limit;
}

QString CriterionPairName(int slot)
{
    // Shown to the user; the settings store keys its values otherwise.
    static const char* const Names[5] = {QT_TRANSLATE_NOOP("PreferencesStore", "Hand Arm Vibration"),
                                         QT_TRANSLATE_NOOP("PreferencesStore", "Whole Body Vibration RMS"),
                                         QT_TRANSLATE_NOOP("PreferencesStore", "Whole Body Vibration VDV"),
                                         QT_TRANSLATE_NOOP("PreferencesStore", "Custom RMS"),
                                         QT_TRANSLATE_NOOP("PreferencesStore", "Custom VDV")};
    // The table holds the untranslated texts, merely marked for the translation tools. Translating
    // at each call lets the result follow the translator installed at that moment.
    return slot >= 0 && slot < 5 ? QCoreApplication::translate("PreferencesStore", Names[slot]) : QString();
}

QString CriterionPairUnit(int slot)
{
    // Slots 2 and 4 are the VDV criteria. Any other number, even one outside 0 to 4, gets the
    // r.m.s. unit.
    return slot == 2 || slot == 4 ? QStringLiteral("m/s^1.75") : QStringLiteral("m/s\u00B2");
}

std::pair<double, double> DefaultCriterionPair(int slot)
{
    // A slot outside the table is moved to the nearest end, so -1 gives the pair of slot 0.
    // CriterionPairName gives an empty text for such a slot instead.
    const CriterionKey& k = CriterionKeys[std::clamp(slot, 0, 4)];
    return {k.actionDefault / 100.0, k.limitDefault / 100.0};
}

void ReportReplacedCriteria(Workspace& ws)
{
    if (ws.Prefs.ReplacedCriteria.isEmpty())
        return;
    const QString text =
        QCoreApplication::translate("PreferencesStore",
                                    "The settings held action and limit values that cannot be used: an action value "
                                    "must be above 0 and below its limit value. These were replaced by their "
                                    "defaults:") +
        QStringLiteral("\n\n") + ws.Prefs.ReplacedCriteria.join(QLatin1Char('\n')) + QStringLiteral("\n\n") +
        QCoreApplication::translate("PreferencesStore", "The values can be changed in Settings, on the Criteria tab.");
    // The text is already built, so the list can be emptied before the message is shown. A second
    // call, even one made while the message is open, then finds nothing to report.
    ws.Prefs.ReplacedCriteria.clear();
    ws.Prompt().ShowMessage(text, ws.App.AppTitle, Prompter::Icon::Warning);
}

std::unique_ptr<QSettings> OpenSettingsStore(const QString& appName)
{
    // The application name also serves as the organisation name, so it gives both the folder and
    // the file name within the user's settings location. Loading and saving must pass the same
    // name to reach the same file.
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, appName, appName);
}

// Uses the same format as OpenSettingsStore but at a path of the caller's choice; the load and
// save functions that take a store work on either.
std::unique_ptr<QSettings> OpenSettingsFile(const QString& filePath)
{
    return std::make_unique<QSettings>(filePath, QSettings::IniFormat);
}

WindowPlacement LoadWindowPlacement(QSettings& store)
{
    WindowPlacement p;
    store.beginGroup(SettingsSection);
    p.MainLeft = ReadNumber(store, QStringLiteral("MainLeft"), 1000);
    p.MainTop = ReadNumber(store, QStringLiteral("MainTop"), 1000);
    p.MainWidth = ReadNumber(store, QStringLiteral("MainWidth"), 6000);
    p.MainHeight = ReadNumber(store, QStringLiteral("MainHeight"), 6000);
    // The fallback is computed from the left edge and the width, so both must be read before it.
    // With their own defaults it is 1000 + 6000 / 4 = 2500.
    p.SplitterPosition = ReadNumber(store, QStringLiteral("SplitterPosition"), p.MainLeft + p.MainWidth / 4);
    // Lets the caller tell a stored position from the computed one, which the number alone does
    // not show.
    p.SplitterStored = store.contains(QStringLiteral("SplitterPosition"));
    p.Version = ReadText(store, QStringLiteral("Version"), QString());
    p.Maximised = ReadBool(store, QStringLiteral("Maximised"), true);
    // Each group must be closed before the next is opened. QSettings nests open groups, so the
    // keys that follow would otherwise be looked up under Settings/Preferences.
    store.endGroup();
    store.beginGroup(PreferencesSection);
    p.Toolbar = ReadBool(store, QStringLiteral("Toolbar"), true);
    store.endGroup();
    return p;
}

void SaveWindowPlacement(QSettings& store, const WindowPlacement& placement, bool bMinimised,
                         const QString& runningVersion)
{
    store.beginGroup(SettingsSection);
    // While the window is minimised the stored position, size, splitter and maximised state are
    // left as they were. The version and the toolbar flag are written in either case.
    if (!bMinimised) {
        store.setValue(QStringLiteral("MainLeft"), NumberText(placement.MainLeft));
        store.setValue(QStringLiteral("MainTop"), NumberText(placement.MainTop));
        store.setValue(QStringLiteral("MainWidth"), NumberText(placement.MainWidth));
        store.setValue(QStringLiteral("MainHeight"), NumberText(placement.MainHeight));
        store.setValue(QStringLiteral("SplitterPosition"), NumberText(placement.SplitterPosition));
        store.setValue(QStringLiteral("Maximised"), BoolText(placement.Maximised));
    }
    // This marks the stored field lists as belonging to the running version. SavePreferences has
    // to follow, as it does in SaveSettings; otherwise the next load would accept lists that
    // another version wrote.
    store.setValue(QStringLiteral("Version"), runningVersion);
    store.endGroup();
    store.beginGroup(PreferencesSection);
    store.setValue(QStringLiteral("Toolbar"), BoolText(placement.Toolbar));
    store.endGroup();
}

// The filler zeros are left out, so 3, 1, -2, 0, 0 is stored as "3,1,-2". A list of nothing but
// zeros gives an empty text, which LoadPreferences treats as not stored.
QString FieldListText(const std::vector<int>& list)
{
    QStringList parts;
    for (int n : list)
        if (n != 0)
            parts << QString::number(n);
    return parts.join(QLatin1Char(','));
}

// Shown fields are moved ahead of hidden ones, with the order inside each group kept. Parts that
// are not whole numbers are skipped: "3,-2,x,1" with capacity 5 gives 3, 1, -2, 0, 0.
std::vector<int> ParseFieldListText(const QString& text, int capacity)
{
    std::vector<int> positives;
    std::vector<int> negatives;
    for (const QString& part : text.split(QLatin1Char(','))) {
        bool ok = false;
        const int n = part.trimmed().toInt(&ok);
        if (!ok || n == 0)
            continue;
        (n > 0 ? positives : negatives).push_back(n);
    }
    // The list has the full length from the start, so places that are not filled stay 0. A
    // capacity below 0 counts as 0.
    std::vector<int> list(static_cast<size_t>(capacity > 0 ? capacity : 0), 0);
    size_t place = 0;
    for (const auto* part : {&positives, &negatives})
        for (int n : *part)
            if (place < list.size())
                list[place++] = n;
    return list;
}

// The caller must have set prefs.StoredVersion beforehand, because the choice between stored and
// default field lists rests on it.
void LoadPreferences(QSettings& store, Preferences& prefs, const QString& runningVersion,
                     const QString& programFolder, const QString& documentsFolder)
{
    store.beginGroup(PreferencesSection);
    prefs.GroupBy = ReadText(store, QStringLiteral("GroupBy"), QStringLiteral("Date"));
    prefs.DisplayUnits = ReadText(store, QStringLiteral("DisplayUnits"), QStringLiteral("Metric"));
    prefs.dBReferenceValue = ReadText(store, QStringLiteral("dBReferenceValue"), QStringLiteral("e*10 -5"));
    prefs.Company = ReadText(store, QStringLiteral("Company"), QString());
    prefs.Logo = ReadText(store, QStringLiteral("Logo"), QString());
    // A folder the user has not set starts in the documents folder. An empty text, or the program's own
    // folder that earlier versions wrote back as their default, counts as not set.
    const auto folderPreference = [&](const QString& key, const QString& suffix) {
        const QString stored = ReadText(store, key, QString());
        // Both paths are cleaned before they are compared, so a trailing slash makes no
        // difference: "/opt/app" matches the program folder "/opt/app" with "/" added. A folder
        // the user did set is returned exactly as stored.
        if (stored.isEmpty() || QDir::cleanPath(stored) == QDir::cleanPath(programFolder + suffix))
            return documentsFolder + suffix;
        return stored;
    };
    prefs.DataPath = folderPreference(QStringLiteral("DataPath"), QStringLiteral("/"));
    prefs.ImagePath = folderPreference(QStringLiteral("ImagePath"), QStringLiteral("/Images"));
    prefs.UsePort = ReadShort(store, QStringLiteral("UsePort"), 1);
    prefs.Default_Integration_Type = ReadText(store, QStringLiteral("Default_Integration_Type"), QString());
    store.endGroup();

    // The defaults go in first, so a list that is absent or empty in the store keeps its default
    // while its neighbours are still read.
    prefs.FieldLists = DefaultFieldLists();
    prefs.WBV_ExpPoints = 0;
    // This test has to come after GroupBy is read above, since it replaces that value. The other
    // preferences read above keep what the store held.
    if (prefs.StoredVersion != runningVersion) {
        // The first run of another version starts from the default lists and groups by tool.
        prefs.GroupBy = QStringLiteral("Tool");
    } else {
        store.beginGroup(FieldsSection);
        prefs.WBV_ExpPoints = ReadShort(store, QStringLiteral("WBV_ExpPoints"), 0);
        for (int mode = 1; mode <= 5; ++mode) {
            for (int target = 0; target <= 2; ++target) {
                const QString text = ReadText(store, FieldListKey(mode, target), QString());
                if (!text.isEmpty())
                    prefs.FieldLists[static_cast<size_t>(mode)][static_cast<size_t>(target)] =
                        ParseFieldListText(text, FieldCount(mode));
            }
        }
        store.endGroup();
    }

    store.beginGroup(PreferencesSection);
    prefs.Use3D = ReadBool(store, QStringLiteral("Use3D"), false);
    prefs.CsvLocaleNumbers = ReadBool(store, QStringLiteral("CsvLocaleNumbers"), false);
    prefs.LineWidth = ReadShort(store, QStringLiteral("LineWidth"), 1);
    for (size_t slot = 0; slot < 5; ++slot) {
        const CriterionKey& k = CriterionKeys[slot];
        // The store holds hundredths, and so do the defaults passed here, so one division serves
        // both: 250 becomes 2.5.
        prefs.ActionValue[slot] = ReadNumber(store, Key(k.action), k.actionDefault) / 100.0;
        prefs.LimitValue[slot] = ReadNumber(store, Key(k.limit), k.limitDefault) / 100.0;
    }
    // Earlier versions stored 17 as both the whole-body VDV action and limit value, which makes the time to the
    // action value the time to the limit; that pair counts as never set.
    if (prefs.ActionValue[2] == 17.0 && prefs.LimitValue[2] == 17.0) {
        prefs.ActionValue[2] = CriterionKeys[2].actionDefault / 100.0;
        prefs.LimitValue[2] = CriterionKeys[2].limitDefault / 100.0;
    }
    // A pair no assessment can use (a hand-edited file, a value typed before the dialog checked them) would
    // colour a row above the limit green; its defaults are used instead, and the start says so.
    prefs.ReplacedCriteria.clear();
    for (int slot = 0; slot < 5; ++slot) {
        // These are references into the preferences, so assigning the defaults at the end of the
        // loop changes the stored pair. The message line has to be built before that, while they
        // still hold the rejected values.
        double& action = prefs.ActionValue[static_cast<size_t>(slot)];
        double& limit = prefs.LimitValue[static_cast<size_t>(slot)];
        if (CriterionPairUsable(action, limit))
            continue;
        const auto [defaultAction, defaultLimit] = DefaultCriterionPair(slot);
        const QString unit = CriterionPairUnit(slot);
        // The unit is the fifth argument and fills %5 wherever it occurs; the default limit value
        // is the sixth. For slot 0 with 6 and 5 the line ends in "now 2.50 and 5.00" and the unit.
        prefs.ReplacedCriteria << QCoreApplication::translate("PreferencesStore",
                                                              "%1: action value %2 %5 and limit value %3 %5, now %4 "
                                                              "and %6 %5")
                                      .arg(CriterionPairName(slot), ValueText(action), ValueText(limit),
                                           ValueText(defaultAction), unit, ValueText(defaultLimit));
        action = defaultAction;
        limit = defaultLimit;
    }
    store.endGroup();
}

// The toolbar flag and the version are written by SaveWindowPlacement instead.
// Default_Integration_Type is read at load but not written here, so its entry in the store stays
// as it is.
void SavePreferences(QSettings& store, const Preferences& prefs)
{
    store.beginGroup(PreferencesSection);
    store.setValue(QStringLiteral("GroupBy"), prefs.GroupBy);
    store.setValue(QStringLiteral("DisplayUnits"), prefs.DisplayUnits);
    store.setValue(QStringLiteral("dBReferenceValue"), prefs.dBReferenceValue);
    store.setValue(QStringLiteral("Company"), prefs.Company);
    store.setValue(QStringLiteral("Logo"), prefs.Logo);
    store.setValue(QStringLiteral("DataPath"), prefs.DataPath);
    store.setValue(QStringLiteral("ImagePath"), prefs.ImagePath);
    store.setValue(QStringLiteral("UsePort"), QString::number(prefs.UsePort));
    store.endGroup();

    store.beginGroup(FieldsSection);
    store.setValue(QStringLiteral("WBV_ExpPoints"), QString::number(prefs.WBV_ExpPoints));
    for (int mode = 1; mode <= 5; ++mode)
        for (int target = 0; target <= 2; ++target)
            store.setValue(FieldListKey(mode, target),
                           FieldListText(prefs.FieldLists[static_cast<size_t>(mode)][static_cast<size_t>(target)]));
    store.endGroup();

    store.beginGroup(PreferencesSection);
    store.setValue(QStringLiteral("LineWidth"), QString::number(prefs.LineWidth));
    store.setValue(QStringLiteral("Use3D"), BoolText(prefs.Use3D));
    store.setValue(QStringLiteral("CsvLocaleNumbers"), BoolText(prefs.CsvLocaleNumbers));
    for (size_t slot = 0; slot < 5; ++slot) {
        const CriterionKey& k = CriterionKeys[slot];
        // Scales back to the hundredths that LoadPreferences divides by 100; NumberText removes
        // the rounding noise of the multiplication.
        store.setValue(Key(k.action), NumberText(prefs.ActionValue[slot] * 100.0));
        store.setValue(Key(k.limit), NumberText(prefs.LimitValue[slot] * 100.0));
    }
    store.endGroup();
}

WindowPlacement LoadSettings(QSettings& store, Preferences& prefs, const QString& runningVersion,
                             const QString& programFolder, const QString& documentsFolder)
{
    // The placement has to be loaded first, since it supplies the version text that
    // LoadPreferences compares with the running version.
    const WindowPlacement placement = LoadWindowPlacement(store);
    prefs.Toolbar = placement.Toolbar;
    prefs.StoredVersion = placement.Version;
    LoadPreferences(store, prefs, runningVersion, programFolder, documentsFolder);
    return placement;
}

void SaveSettings(QSettings& store, const Preferences& prefs, const WindowPlacement& placement, bool bMinimised,
                  const QString& runningVersion)
{
    SaveWindowPlacement(store, placement, bMinimised, runningVersion);
    SavePreferences(store, prefs);
    // Writes pending changes to the file now instead of leaving it to the moment the store is
    // destroyed.
    store.sync();
}

// The result is cleaned and so has no trailing slash unless it is the root. LoadPreferences relies
// on this when it appends "/" or "/Images". The home folder stands in when the system names no
// documents folder or the named one does not exist.
QString DocumentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return QDir::cleanPath(documents);
    return QDir::cleanPath(QDir::homePath());
}

// The store is opened for this call alone and closed on return. The application object must
// already exist, because the program folder is taken from it.
WindowPlacement LoadSettings(Workspace& ws)
{
    auto store = OpenSettingsStore(ws.App.AppName);
    return LoadSettings(*store, ws.Prefs, BuildInfo::VersionText(), QCoreApplication::applicationDirPath(),
                        DocumentsFolder());
}

void SaveSettings(const Workspace& ws, const WindowPlacement& placement, bool bMinimised)
{
    auto store = OpenSettingsStore(ws.App.AppName);
    SaveSettings(*store, ws.Prefs, placement, bMinimised, BuildInfo::VersionText());
}

// The preference is kept as text and converted on use. An empty or non-numeric text gives 2;
// decimals are cut off towards zero, so "1.9" gives 1.
int DefaultIntegrationType(const Preferences& prefs)
{
    bool ok = false;
    const double v = QLocale::c().toDouble(prefs.Default_Integration_Type.trimmed(), &ok);
    if (!ok || !std::isfinite(v))
        return 2;
    return static_cast<int>(std::trunc(v));
}

// An Images folder beside the program decides for the program's own folder. Otherwise the shared
// folder one level up is used if it exists, so a program in /usr/bin looks under /usr/share;
// failing that, the program folder is the answer again.
QString ProgramDataFolder()
{
    const QDir program(QCoreApplication::applicationDirPath());
    if (program.exists(QStringLiteral("Images")))
        return program.path();
    const QString shared = QDir::cleanPath(program.absoluteFilePath(QStringLiteral("../share/tremora")));
    return QFileInfo(shared).isDir() ? shared : program.path();
}
