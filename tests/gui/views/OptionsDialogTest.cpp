/*
 * Drives the settings dialog through its own widgets and checks what reaches the preferences. Each
 * test prepares a fixture workspace first, because the dialog takes its starting values from that
 * workspace when it is constructed. The tests then edit boxes, lists and tabs, and press OK or
 * Cancel. Prompts go to a scripted prompter whose log the tests count and compare, so a surplus
 * message fails a test just as a missing one does. Where storage matters, the resulting
 * preferences also make a trip through a temporary settings file.
 */
#include "DisplayFixture.h"
#include "core/app/PreferencesStore.h"
#include "gui/views/frmOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QStringList Items(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

QStringList Items(const QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// Returns the first selected row's text, or an empty string when nothing is selected, so an
// expected "" means that there must be no selection.
QString Selected(const QListWidget* list)
{
    const auto items = list->selectedItems();
    return items.isEmpty() ? QString() : items.first()->text();
}

// Selects the row with the text (an empty name clears the selection).
void Select(QListWidget* list, const QString& name)
{
    list->clearSelection();
    // The current row is reset as well as the selection, because Qt keeps the two separately and a
    // leftover current row could still count as a choice.
    list->setCurrentRow(-1);
    if (name.isEmpty())
        return;
    const auto found = list->findItems(name, Qt::MatchExactly);
    // A fatal assertion in a helper returns from the helper only. The calling test goes on with
    // nothing selected, so later failures in it may only be consequences of this one.
    ASSERT_FALSE(found.isEmpty()) << name.toStdString();
    list->setCurrentItem(found.first());
    found.first()->setSelected(true);
}

// Flattens the prompter's log to its texts in the order shown, so that one comparison covers
// number, order and wording.
QStringList Messages(const ScriptedPrompter& p)
{
    QStringList texts;
    for (const auto& shown : p.Log)
        texts << shown.Text;
    return texts;
}

// Types text into a box over its whole content, key by key.
void TypeOver(QLineEdit* box, const QString& text)
{
    // With everything selected, the first key replaces the old content and the rest append to it.
    // Sending single keys lets the dialog react to each intermediate text, as with a real user;
    // typing "0.3" passes through "0" and "0.".
    box->selectAll();
    QTest::keyClicks(box, text);
}

// The field order expected for an untouched hand-arm list. The row numbers in the move tests are
// counted from it: "Note" is row 4, "Inc" row 14 and "Exposure Points" row 15, the last of 16.
const QStringList DefaultHandArm{"No",  "Time", "Date",       "Duration",         "Note",
                                  "X",  "Y",    "Z",          "OL",               "Vector Sum",
                                  "Max Dur(AV)(rms)", "Max Dur(LV)(rms)", "Exp", "Ai(8)", "Inc",
                                  "Exposure Points"};

TEST(OptionsDialog, OpeningShowsThePreferences)
{
    DisplayFixture f(1, false);
    // The units box is locked while a folder is open, so the folders must go before the dialog is
    // built for the check near the end of this test to hold.
    f.ws.OpenFolders.Clear();
    Preferences& p = f.ws.Prefs;
    p.GroupBy = QStringLiteral("Employee");
    p.Company = QStringLiteral("Quarry Works Ltd");
    p.Logo = QStringLiteral("/srv/pictures/logo.png");
    p.DataPath = QStringLiteral("/srv/data/");
    p.ImagePath = QStringLiteral("/srv/data/Images");
    p.UsePort = 3;
    p.LineWidth = 4;
    p.WBV_ExpPoints = 1;
    frmOptions d(f.ws);

    EXPECT_EQ(d.windowTitle(), "Settings");
    EXPECT_EQ(d.cmdCancel()->text(), "Cancel");
    EXPECT_TRUE(d.cmdOK()->isDefault());
    EXPECT_EQ(d.TabControl()->currentIndex(), 0);
    EXPECT_EQ(d.TabControl()->tabText(3), "Criteria");
    EXPECT_EQ(Items(d.cbGroupBy()), (QStringList{"Record", "Employee", "Tool", "Location", "Date"}));
    EXPECT_EQ(d.cbGroupBy()->currentText(), "Employee");
    EXPECT_EQ(d.txtCompany()->text(), "Quarry Works Ltd");
    EXPECT_EQ(d.txtCompany()->maxLength(), 30);
    EXPECT_EQ(d.txtLogo()->text(), "/srv/pictures/logo.png");
    EXPECT_EQ(d.txtDataDir()->text(), "/srv/data/");
    EXPECT_EQ(d.txtImageDir()->maxLength(), 100);
    // The dialog is never shown here, so isVisible() would be false for every widget in it.
    // isHidden() tells whether the widget itself was hidden explicitly.
    EXPECT_TRUE(d.frameSerial()->isHidden());
    EXPECT_EQ(d.cbSerial()->currentText(), "COM 3");
    EXPECT_EQ(d.cbSerial()->currentData().toInt(), 3);

    EXPECT_EQ(Items(d.cbMode()),
              (QStringList{"Hand-Arm Vibration", "Whole Body Vibration", "Single Axis", "Custom", "VDV"}));
    EXPECT_EQ(Items(d.cbFormat()), (QStringList{"Screen", "Clipboard", "Print"}));
    EXPECT_EQ(Items(d.listCurrent()), DefaultHandArm);
    EXPECT_EQ(Items(d.listAvailable()).mid(0, 4), (QStringList{"Points [15m]", "Points [1h]", "Dominant", "Employee"}));
    EXPECT_TRUE(d.chkVS()->isHidden());  // shown for whole-body lists only
    EXPECT_TRUE(d.chkVS()->isChecked());
    // Index 1 is the whole-body mode. The mode numbers used elsewhere in these tests are one
    // higher than the box index.
    d.cbMode()->setCurrentIndex(1);
    EXPECT_FALSE(d.chkVS()->isHidden());
    // Points always follow the A(8)'s magnitude: the older setting is shown but cannot be changed.
    EXPECT_FALSE(d.chkVS()->isEnabled());
    EXPECT_FALSE(d.chkVS()->toolTip().isEmpty());

    EXPECT_EQ(d.sliderWidth()->value(), 4);
    EXPECT_EQ(d.cbDisplayUnits()->currentText(), "Metric ");  // the stored "Metric" compared trimmed
    EXPECT_EQ(Items(d.cbDisplayUnits()), (QStringList{"Metric ", "Imperial", "dB", "g"}));
    EXPECT_EQ(d.cbdBReferenceValue()->currentText(), "e*10 -5");
    QStringList shown;
    for (int i = 0; i < 10; ++i)
        shown << d.strCritValue(i)->text();
    // The ten boxes are five pairs: an even box holds an action value and the next odd box its
    // limit value. Box pair 2n and 2n+1 belongs to slot n of the stored arrays.
    EXPECT_EQ(shown, (QStringList{"2.5", "5", "0.5", "1.15", "9.1", "21", "0.5", "1.15", "9.1", "21"}));
    EXPECT_TRUE(d.strCritValue(0)->alignment() & Qt::AlignRight);
    EXPECT_FALSE(d.frameWholeBody()->isEnabled());  // shown, not edited
    EXPECT_FALSE(d.frameCustom()->isHidden());
    EXPECT_TRUE(d.cbDisplayUnits()->isEnabled());  // no folder open
    EXPECT_TRUE(f.prompter.Log.empty());
}

TEST(OptionsDialog, CriteriaInGravityUnitsAndAnInvalidEntry)
{
    DisplayFixture f(1, false);
    f.ws.Prefs.DisplayUnits = QStringLiteral("g");
    frmOptions d(f.ws);
    EXPECT_EQ(d.cbDisplayUnits()->currentText(), "g");
    // The preference stays in m/s² and only the display is converted: 2.5 / 9.807 = 0.2549, shown
    // as "0.25", and 5 / 9.807 = 0.5098, shown as "0.51".
    EXPECT_EQ(d.strCritValue(0)->text(), "0.25");  // 2.50 m/s²
    EXPECT_EQ(d.strCritValue(1)->text(), "0.51");

    TypeOver(d.strCritValue(0), QStringLiteral("0.3"));
    // The buffer holds m/s² whatever unit is displayed: 0.3 × 9.807 = 2.9421. The tight tolerance
    // fixes the factor at 9.807; 9.80665 would give 2.941995 and fail.
    EXPECT_NEAR(d.CriterionBuffer()[0], 2.9421, 1e-9);
    EXPECT_TRUE(f.prompter.Log.empty()) << Messages(f.prompter).join(" | ").toStdString();

    TypeOver(d.strCritValue(7), QStringLiteral("x"));
    ASSERT_EQ(f.prompter.Log.size(), 1u);
    EXPECT_EQ(f.prompter.Log[0].Text, "Error. Invalid character entered");
    EXPECT_EQ(f.prompter.Log[0].ButtonsShown, Prompter::Buttons::OK);
    // An unreadable entry is held as 0 while the box keeps the typed text, so from here on the
    // buffer and the box disagree until the boxes are rewritten.
    EXPECT_EQ(d.CriterionBuffer()[7], 0.0);
    EXPECT_EQ(d.strCritValue(7)->text(), "x");  // kept as typed

    // Another unit rewrites every box from the values held, not from the texts.
    d.cbDisplayUnits()->setCurrentIndex(0);
    // setCurrentIndex() does not emit activated(), which Qt reserves for a choice made by the
    // user, so the test has to emit it to trigger the conversion.
    emit d.cbDisplayUnits()->activated(0);
    EXPECT_EQ(d.strCritValue(0)->text(), "2.94");
    // The "x" is gone because the box is rewritten from the held 0.
    EXPECT_EQ(d.strCritValue(7)->text(), "0");
    d.cbDisplayUnits()->setCurrentIndex(2);
    emit d.cbDisplayUnits()->activated(2);
    EXPECT_EQ(d.strCritValue(1)->text(), "113.98");  // 5 m/s² against 1e-5 m/s²
    EXPECT_EQ(f.prompter.Log.size(), 1u);  // rewriting the boxes reads nothing back

    // The invalid entry counts as 0, which no criterion can be: OK is refused, naming the pair.
    d.cmdOK()->click();
    // One message from the typing and one from the refused OK.
    ASSERT_EQ(f.prompter.Log.size(), 2u);
    EXPECT_TRUE(f.prompter.Log[1].Text.startsWith("Custom RMS: action value ")) << f.prompter.Log[1].Text.toStdString();
    EXPECT_THAT(f.prompter.Log[1].Text, ContainsText("both values must be above 0"));
    // The refusal concerns box 7, yet the valid edit in box 0 is not stored either: the criteria
    // are taken together or not at all.
    EXPECT_EQ(f.ws.Prefs.ActionValue[0], 2.5);
    EXPECT_EQ(d.result(), 0);
    // 1.15 m/s² against 1e-5 m/s²: 20·log10(1.15 / 1e-5) = 20 × 5.06070 = 101.214 dB, typed to two places;
    // back: 1e-5 × 10^(101.21 / 20) = 1.14948 m/s².
    TypeOver(d.strCritValue(7), QStringLiteral("101.21"));
    d.cmdOK()->click();
    EXPECT_EQ(f.prompter.Log.size(), 2u);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // Box 0 shows about 109.37 dB by now, and converting that rounded text back would give roughly
    // 2.9410. Matching 2.9421 to 1e-9 shows that OK stores the held value and not the displayed
    // one.
    EXPECT_NEAR(f.ws.Prefs.ActionValue[0], 2.9421, 1e-9);
    // Box 7 is the limit box of slot 3, as 7 / 2 = 3 with remainder 1.
    EXPECT_NEAR(f.ws.Prefs.LimitValue[3], 1.14948, 1e-5);
    // A value that nobody typed over comes back exactly, although its display went from "0.51" g
    // through metric to "113.98" dB.
    EXPECT_EQ(f.ws.Prefs.LimitValue[0], 5.0);
    EXPECT_EQ(f.ws.Prefs.DisplayUnits, "dB");
}

// OK takes the criteria only when each action value is below its limit value and both are above 0; otherwise
// it says which pair, stays open on the Criteria tab and changes no preference.
TEST(OptionsDialog, CriteriaPairsAtAndPastTheirBounds)
{
    // actionBox is the index of the action value's box; the limit value goes into the box after
    // it. The pair and why texts are the parts of the refusal message that vary, and stay empty
    // for rows that are accepted.
    struct Case {
        int actionBox;
        const char* action;
        const char* limit;
        bool taken;
        const char* pair;
        const char* why;
    };
    // The rows straddle both bounds: 5 / 5 is refused while 4.99 / 5 passes, and 0 is refused
    // while 0.01 / 0.02 passes. Pairs at boxes 6 and 8 show that the message names the pair at
    // fault and not just the first one.
    const Case cases[] = {
        {0, "6", "5", false, "Hand Arm Vibration", "the action value must be below the limit value"},
        {0, "5", "5", false, "Hand Arm Vibration", "the action value must be below the limit value"},
        {0, "4.99", "5", true, "", ""},
        {0, "0", "5", false, "Hand Arm Vibration", "both values must be above 0"},
        {0, "-1", "5", false, "Hand Arm Vibration", "both values must be above 0"},
        {0, "2.5", "-5", false, "Hand Arm Vibration", "both values must be above 0"},
        {0, "0.01", "0.02", true, "", ""},
        {6, "1.2", "1.15", false, "Custom RMS", "the action value must be below the limit value"},
        {8, "21", "9.1", false, "Custom VDV", "the action value must be below the limit value"},
        {8, "9.1", "21", true, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " / " + c.limit);
        DisplayFixture f(1, false);
        frmOptions d(f.ws);
        // The dialog must really be on screen here, otherwise the later check that a refused OK
        // leaves it open could not succeed.
        d.show();
        const Preferences before = f.ws.Prefs;
        TypeOver(d.strCritValue(c.actionBox), QString::fromLatin1(c.action));
        TypeOver(d.strCritValue(c.actionBox + 1), QString::fromLatin1(c.limit));
        // Drops whatever was reported while the keys came in, so that the log holds only what OK
        // says.
        f.prompter.Log.clear();
        // Moves away from the Criteria tab first, so finding index 3 afterwards proves that the
        // refusal switched to it.
        d.TabControl()->setCurrentIndex(0);
        d.cmdOK()->click();
        // Two boxes per slot: box 0 gives slot 0, box 6 slot 3 and box 8 slot 4.
        const int slot = c.actionBox / 2;
        if (c.taken) {
            EXPECT_TRUE(f.prompter.Log.empty()) << Messages(f.prompter).join(" | ").toStdString();
            EXPECT_EQ(d.result(), QDialog::Accepted);
            // The fixture displays metric units, so the typed number is stored without conversion
            // and can be compared directly.
            EXPECT_DOUBLE_EQ(f.ws.Prefs.ActionValue[static_cast<size_t>(slot)], QString(c.action).toDouble());
            EXPECT_DOUBLE_EQ(f.ws.Prefs.LimitValue[static_cast<size_t>(slot)], QString(c.limit).toDouble());
            continue;
        }
        ASSERT_EQ(f.prompter.Log.size(), 1u);
        const QString text = f.prompter.Log[0].Text;
        EXPECT_EQ(text, QStringLiteral("%1: action value %2 and limit value %3 cannot be used; %4.\n\n"
                                       "Correct them, or press Cancel to keep the values in use.")
                            .arg(c.pair, c.action, c.limit, c.why));
        EXPECT_EQ(f.prompter.Log[0].IconShown, Prompter::Icon::Warning);
        EXPECT_TRUE(d.isVisible());
        EXPECT_NE(d.result(), QDialog::Accepted);
        EXPECT_EQ(d.TabControl()->currentIndex(), 3);
        EXPECT_EQ(f.ws.Prefs.ActionValue, before.ActionValue);
        EXPECT_EQ(f.ws.Prefs.LimitValue, before.LimitValue);
        // Preferences outside the criteria must not be written either when OK is refused.
        EXPECT_EQ(f.ws.Prefs.GroupBy, before.GroupBy);
    }
}

enum class Button { Add, Remove, Up, Down };

struct Step {
    Button button;
    const char* select;  // the name selected first: in Available for Add, in Current otherwise ("" none)
};

// One sequence of button presses on a fresh dialog. The target is the index in the format box: 0
// Screen, 1 Clipboard, 2 Print. The messages are the entire expected log, so an empty list also
// demands silence.
struct MoveCase {
    const char* what;
    int target;
    std::vector<Step> steps;
    QStringList messages;
    // Expected positions in Current Fields after the steps (name, row; row -1 for absent), and the selection.
    std::vector<std::pair<const char*, int>> positions;
    const char* selectedCurrent;
};

// The rules differ by target. On Screen, "Exposure Points" is pinned to the last row and cannot be
// removed; on Clipboard and Print it can be moved and removed. On Print, "Note" may not come
// first.
TEST(OptionsDialog, FieldListMovesPerTarget)
{
    const QString noRemoveEp = "Exposure Points must be selected in Current Fields and cannot be removed.";
    const QString noMoveEp = "Exposure Points must be the last item in Current Fields and is not moveable.";
    const QString epLast = "The selection will not move further, Exposure Points must be the last item.";
    const QString noteFirst = "Note cannot be printed first and therefore not advanced any higher in Current Fields.";
    // Adding "Dominant" while "Exposure Points" is last puts it at row 15 and pushes "Exposure
    // Points" to 16. Once "Exposure Points" has moved up to 14, the new field simply goes to the
    // end, row 16. "Note" starts at row 4, so four presses of Up reach row 0 on Screen; on Print
    // the first three reach row 1 and the fourth is refused with a message.
    const MoveCase cases[] = {
        {"remove Exposure Points", 0, {{Button::Remove, "Exposure Points"}}, {noRemoveEp}, {{"Exposure Points", 15}}, "Exposure Points"},
        {"remove Exposure Points", 1, {{Button::Remove, "Exposure Points"}}, {}, {{"Exposure Points", -1}, {"Inc", 14}}, "Inc"},
        {"remove Exposure Points", 2, {{Button::Remove, "Exposure Points"}}, {}, {{"Exposure Points", -1}}, "Inc"},
        {"move Exposure Points up", 0, {{Button::Up, "Exposure Points"}}, {noMoveEp}, {{"Exposure Points", 15}}, "Exposure Points"},
        {"move Exposure Points up", 1, {{Button::Up, "Exposure Points"}}, {}, {{"Exposure Points", 14}, {"Inc", 15}}, "Exposure Points"},
        {"move below Exposure Points", 0, {{Button::Down, "Inc"}}, {epLast}, {{"Inc", 14}, {"Exposure Points", 15}}, "Inc"},
        {"move below Exposure Points", 2, {{Button::Down, "Inc"}}, {}, {{"Inc", 15}, {"Exposure Points", 14}}, "Inc"},
        {"add before Exposure Points", 0, {{Button::Add, "Dominant"}}, {}, {{"Dominant", 15}, {"Exposure Points", 16}}, "Dominant"},
        {"add before Exposure Points", 1, {{Button::Add, "Dominant"}}, {}, {{"Dominant", 15}, {"Exposure Points", 16}}, "Dominant"},
        {"add before Exposure Points", 2, {{Button::Add, "Dominant"}}, {}, {{"Dominant", 15}, {"Exposure Points", 16}}, "Dominant"},
        {"add after a moved Exposure Points", 1, {{Button::Up, "Exposure Points"}, {Button::Add, "Dominant"}}, {}, {{"Dominant", 16}, {"Exposure Points", 14}}, "Dominant"},
        {"Note to the top", 0, {{Button::Up, "Note"}, {Button::Up, ""}, {Button::Up, ""}, {Button::Up, ""}}, {}, {{"Note", 0}, {"No", 1}}, "Note"},
        {"Note to the top", 2, {{Button::Up, "Note"}, {Button::Up, ""}, {Button::Up, ""}, {Button::Up, ""}}, {noteFirst}, {{"Note", 1}, {"No", 0}}, "Note"},
        {"first cannot go up", 1, {{Button::Up, "No"}}, {"The first item in Current Fields cannot be moved higher."}, {{"No", 0}}, "No"},
        {"last does not go down", 1, {{Button::Down, "Exposure Points"}}, {}, {{"Exposure Points", 15}}, "Exposure Points"},
        {"nothing selected", 0, {{Button::Add, ""}, {Button::Remove, ""}, {Button::Up, ""}, {Button::Down, ""}},
         {"Please select an item to Add from the Available Fields list.",
          "Please select an item to Remove from the Current Fields list.",
          "Please select an item from Current Fields to Move Up.",
          "Please select an item from Current Fields to Move Down."},
         {{"No", 0}}, ""},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " on target " + std::to_string(c.target));
        DisplayFixture f(1, false);
        frmOptions d(f.ws);
        // The target is chosen before any step, because the buttons work on the list being shown
        // and apply that target's rules.
        d.cbFormat()->setCurrentIndex(c.target);
        for (const Step& s : c.steps) {
            // An empty name keeps the selection the previous button left (or none at the start).
            if (*s.select || &s == &c.steps.front())
                Select(s.button == Button::Add ? d.listAvailable() : d.listCurrent(), QLatin1String(s.select));
            QPushButton* b = s.button == Button::Add      ? d.Add()
                             : s.button == Button::Remove ? d.Remove()
                             : s.button == Button::Up     ? d.Moveup()
                                                          : d.Movedown();
            b->click();
        }
        EXPECT_EQ(Messages(f.prompter), c.messages);
        const QStringList current = Items(d.listCurrent());
        // indexOf() gives -1 for a missing name, which is how a row expects a removed field to be
        // absent.
        for (const auto& [name, row] : c.positions)
            EXPECT_EQ(current.indexOf(QLatin1String(name)), row) << name;
        EXPECT_EQ(Selected(d.listCurrent()), QLatin1String(c.selectedCurrent));
        for (int i = 0; i < current.size(); ++i)  // nothing lost or doubled between the lists
            EXPECT_EQ(Items(d.listAvailable()).count(current[i]) + current.count(current[i]), 1) << current[i].toStdString();
    }
}

TEST(OptionsDialog, AddAndRemoveReselectNeighbours)
{
    DisplayFixture f(3, false);
    // Set before construction, since the dialog picks its opening list from this remembered mode.
    // Mode 3 is "Single Axis", index 2 in the box.
    f.ws.OptionsFieldMode = 3;
    frmOptions d(f.ws);
    ASSERT_EQ(d.cbMode()->currentText(), "Single Axis");
    const QStringList available = Items(d.listAvailable());
    // Adding the last available field selects the one before it; the added field goes to the end.
    Select(d.listAvailable(), available.last());
    d.Add()->click();
    EXPECT_EQ(Items(d.listCurrent()).last(), available.last());
    EXPECT_EQ(Selected(d.listCurrent()), available.last());
    // The old last entry has left the available list, so the selection falls back to the entry
    // that stood just before it.
    EXPECT_EQ(Selected(d.listAvailable()), available[available.size() - 2]);
    // Removing puts the field before the selected available field and selects it there.
    Select(d.listAvailable(), available[1]);
    Select(d.listCurrent(), QStringLiteral("Date"));
    d.Remove()->click();
    // "Date" is inserted at row 1, where the selected field stood, and that field slides to row 2.
    EXPECT_EQ(Items(d.listAvailable())[1], "Date");
    EXPECT_EQ(Items(d.listAvailable())[2], available[1]);
    EXPECT_EQ(Selected(d.listAvailable()), "Date");
    EXPECT_EQ(Selected(d.listCurrent()), "Duration");  // the next field took its place
    EXPECT_TRUE(f.prompter.Log.empty());
}

// A settings file in a temporary directory that is deleted together with this object, so the
// object must outlive every round trip made through it.
struct SettingsFile {
    QTemporaryDir dir;
    QString Path() const { return dir.filePath(QStringLiteral("Tremora.ini")); }
    // Stores the preferences as the program does at exit and reads them back as at the next start.
    Preferences RoundTrip(const Preferences& prefs) const
    {
        // Saving and loading use the same version string, so the file is read by the version that
        // wrote it.
        const QString version = QStringLiteral("451");
        {
            // The inner scope destroys the writing store before the file is opened again, so the
            // values read back come through a new store.
            auto store = OpenSettingsFile(Path());
            SaveSettings(*store, prefs, WindowPlacement{}, false, version);
        }
        auto store = OpenSettingsFile(Path());
        Preferences back;
        LoadSettings(*store, back, version, QStringLiteral("/opt/tremora"), QStringLiteral("/home/user/Documents"));
        return back;
    }
};

TEST(OptionsDialog, SwitchingListsKeepsEditsAndOKSavesThem)
{
    DisplayFixture f(1, false);
    SettingsFile file;
    frmOptions d(f.ws);
    // Screen: Note moved to the top. Print: Exposure Points removed. Then back to Screen.
    Select(d.listCurrent(), QStringLiteral("Note"));
    // "Note" starts at row 4, so four presses bring it to the top. It stays selected between
    // presses, which is why it is selected only once.
    for (int i = 0; i < 4; ++i)
        d.Moveup()->click();
    d.cbFormat()->setCurrentIndex(2);
    // The edit made for Screen must not leak into Print: each pairing of mode and target has a
    // list of its own.
    EXPECT_EQ(Items(d.listCurrent()), DefaultHandArm);
    Select(d.listCurrent(), QStringLiteral("Exposure Points"));
    d.Remove()->click();
    d.cbMode()->setCurrentIndex(4);  // VDV, to leave and come back
    d.cbMode()->setCurrentIndex(0);
    // The removal survives a visit to another mode although OK has not been pressed, so the dialog
    // keeps unsaved edits for lists that are not on show.
    EXPECT_EQ(Items(d.listCurrent()).indexOf("Exposure Points"), -1);
    d.cbFormat()->setCurrentIndex(0);
    EXPECT_EQ(Items(d.listCurrent()).mid(0, 2), (QStringList{"Note", "No"}));

    // The remaining General and Display values.
    d.cbGroupBy()->setCurrentText(QStringLiteral("Location"));
    d.txtCompany()->setText(QStringLiteral("Acme"));
    d.txtImageDir()->setText(QStringLiteral("/srv/pics"));
    d.sliderWidth()->setValue(6);
    d.cbMode()->setCurrentIndex(1);
    d.chkVS()->setChecked(true);
    EXPECT_FALSE(d.chkCsvLocale()->isChecked());  // CSV numbers with "." unless asked
    d.chkCsvLocale()->setChecked(true);
    d.cbFormat()->setCurrentIndex(1);  // the vector-sum choice outlives a change of list
    EXPECT_TRUE(d.chkVS()->isChecked());
    d.cmdOK()->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);

    const Preferences saved = file.RoundTrip(f.ws.Prefs);
    const std::vector<int> screen = saved.FieldLists[1][FieldTarget::Screen];
    // Stored lists hold field numbers. "Note" is number 5, now ahead of "No" (1) and "Time" (2),
    // which matches the order seen on screen.
    EXPECT_EQ(std::vector<int>(screen.begin(), screen.begin() + 3), (std::vector<int>{5, 1, 2}));
    // The default 16 fields less the removed one. A removed field stays in the stored list under
    // its negated number, and SelectedFields() leaves it out.
    EXPECT_EQ(SelectedFields(saved.FieldLists[1][FieldTarget::Print]).size(), 15u);
    EXPECT_EQ(saved.FieldLists[1][FieldTarget::Print].back(), -19);  // hidden, after the others
    EXPECT_EQ(saved.FieldLists[1][FieldTarget::Clipboard], DefaultFieldList(1, 1));
    // The VDV list was shown but not edited, so passing through it must leave its defaults intact.
    EXPECT_EQ(saved.FieldLists[5], DefaultFieldLists()[5]);
    EXPECT_EQ(saved.GroupBy, "Location");
    EXPECT_EQ(saved.Company, "Acme");
    EXPECT_EQ(saved.ImagePath, "/srv/pics");
    EXPECT_EQ(saved.LineWidth, 6);
    EXPECT_EQ(saved.WBV_ExpPoints, 1);
    EXPECT_TRUE(saved.CsvLocaleNumbers);
    EXPECT_EQ(saved.UsePort, 1);
    EXPECT_FALSE(saved.Use3D);
    EXPECT_EQ(saved.ActionValue, f.ws.Prefs.ActionValue);
    EXPECT_EQ(saved.LimitValue, f.ws.Prefs.LimitValue);
}

TEST(OptionsDialog, CancelLeavesEveryPreferenceAsItWas)
{
    DisplayFixture f(1, false);
    SettingsFile file;
    const Preferences before = f.ws.Prefs;
    // The comparison at the end is made between two stored copies, so anything the round trip
    // itself alters affects both sides alike.
    const Preferences storedBefore = file.RoundTrip(before);
    {
        // The dialog is destroyed before the checks, so a write made during its destruction would
        // be caught too.
        frmOptions d(f.ws);
        Select(d.listCurrent(), QStringLiteral("Note"));
        d.Remove()->click();
        d.txtCompany()->setText(QStringLiteral("Acme"));
        d.cbGroupBy()->setCurrentText(QStringLiteral("Record"));
        TypeOver(d.strCritValue(0), QStringLiteral("3.1"));
        d.sliderWidth()->setValue(9);
        d.cmdCancel()->click();
        EXPECT_EQ(d.result(), QDialog::Rejected);
    }
    EXPECT_EQ(f.ws.Prefs.FieldLists, before.FieldLists);
    EXPECT_EQ(f.ws.Prefs.Company, before.Company);
    EXPECT_EQ(f.ws.Prefs.ActionValue, before.ActionValue);
    // Repeats the check through the file, which covers what would be in force at the next start.
    const Preferences stored = file.RoundTrip(f.ws.Prefs);
    EXPECT_EQ(stored.FieldLists, storedBefore.FieldLists);
    EXPECT_EQ(stored.GroupBy, storedBefore.GroupBy);
    EXPECT_EQ(stored.LineWidth, storedBefore.LineWidth);
    EXPECT_EQ(stored.ActionValue, storedBefore.ActionValue);
}

// The list last shown is remembered in the workspace, not in the preferences, and is kept even
// when the dialog is cancelled. Box index 1 is remembered as mode 2, whereas the target is
// remembered as the plain index.
TEST(OptionsDialog, TheListShownLastIsShownAgain)
{
    DisplayFixture f(1, false);
    {
        frmOptions d(f.ws);
        d.cbMode()->setCurrentIndex(1);
        d.cbFormat()->setCurrentIndex(2);
        d.cmdCancel()->click();
    }
    EXPECT_EQ(f.ws.OptionsFieldMode, 2);
    EXPECT_EQ(f.ws.OptionsFieldTarget, 2);
    frmOptions again(f.ws);
    EXPECT_EQ(again.cbMode()->currentText(), "Whole Body Vibration");
    EXPECT_EQ(again.cbFormat()->currentText(), "Print");
    EXPECT_EQ(again.ShownMode(), 2);
    EXPECT_FALSE(again.chkVS()->isHidden());
}

TEST(OptionsDialog, ALogGroupOffersTwoModesAndTheOneReference)
{
    DisplayFixture f(2, true);
    f.group->Measurements.Add(LogMeasurement(1, 2));
    f.ws.OptionsFieldMode = 4;  // remembered from a downloaded group: not offered now
    f.ws.Prefs.dBReferenceValue = QStringLiteral("e*10 -5");
    frmOptions d(f.ws);
    EXPECT_EQ(Items(d.cbMode()), (QStringList{"Hand-Arm Vibration", "Whole Body Vibration"}));
    // A remembered mode that is not on offer falls back to the first entry.
    EXPECT_EQ(d.cbMode()->currentText(), "Hand-Arm Vibration");
    EXPECT_EQ(Items(d.listCurrent()), DefaultHandArm);
    EXPECT_EQ(Items(d.cbdBReferenceValue()), (QStringList{"e*10 -6"}));
    EXPECT_EQ(d.cbdBReferenceValue()->currentText(), "e*10 -6");
    d.cmdOK()->click();
    // OK stores the only reference on offer in place of the earlier "e*10 -5", although nobody
    // touched the box.
    EXPECT_EQ(f.ws.Prefs.dBReferenceValue, "e*10 -6");

    // With the 1e-6 reference stored, both stay on offer.
    DisplayFixture g(2, true);
    g.ws.Prefs.dBReferenceValue = QStringLiteral("e*10 -6");
    frmOptions d6(g.ws);
    EXPECT_EQ(Items(d6.cbdBReferenceValue()), (QStringList{"e*10 -6", "e*10 -5"}));
}

TEST(OptionsDialog, EditionRule)
{
    struct Case {
        const char* product;
        bool logGroup;
        bool modeEnabled, unitsEnabled, wholeBodyShown, customShown;
    };
    const Case cases[] = {
        {"Tremora", false, true, false, true, true},          // the maker's edition; a folder is open
        {"Halmere_Tremora", false, true, false, true, true},
        {"Wenlow_Tremora", false, false, false, false, false},
        {"Wenlow_Tremora", true, true, true, true, false},    // a log group brings the choices back
        {"Tremora", true, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.product) + (c.logGroup ? " log" : ""));
        DisplayFixture f(1, c.logGroup);
        // The application data is replaced before the dialog is built, since the product name
        // decides what the dialog enables and shows.
        f.ws.App = InitApplication(QLatin1String(c.product), QLocale::c());
        frmOptions d(f.ws);
        EXPECT_EQ(d.cbMode()->isEnabled(), c.modeEnabled);
        EXPECT_EQ(d.cbDisplayUnits()->isEnabled(), c.unitsEnabled);
        EXPECT_EQ(d.cbdBReferenceValue()->isEnabled(), c.unitsEnabled);
        EXPECT_EQ(!d.frameWholeBody()->isHidden(), c.wholeBodyShown);
        EXPECT_EQ(!d.frameCustom()->isHidden(), c.customShown);
        EXPECT_FALSE(d.frameHandArm()->isHidden());
        // A greyed units box says why; an enabled one what it sets.
        const QString tip = d.cbDisplayUnits()->toolTip();
        // Two reasons can lock the units box, and the edition takes precedence: a row locked by
        // its edition must not show the advice to close datafiles, even though a folder is open.
        // The three tips exclude one another, so each row expects exactly one.
        const bool edition = QLatin1String(c.product) == QLatin1String("Wenlow_Tremora") && !c.logGroup;
        EXPECT_EQ(tip.startsWith("Close every open datafile"), !c.unitsEnabled && !edition) << tip.toStdString();
        EXPECT_EQ(tip.startsWith("This edition"), edition) << tip.toStdString();
        EXPECT_EQ(tip.startsWith("The units the action and limit values"), c.unitsEnabled) << tip.toStdString();
        EXPECT_EQ(d.cbdBReferenceValue()->toolTip(), tip);
    }
    // With no folder open the maker's edition lets the units change.
    DisplayFixture f(1, false);
    f.ws.OpenFolders.Clear();
    f.ws.CurrentGroup.reset();
    EXPECT_TRUE(frmOptions(f.ws).cbDisplayUnits()->isEnabled());
}

TEST(OptionsDialog, BrowseButtonsFillTheBoxesAndCancelKeepsThem)
{
    DisplayFixture f(1, false);
    f.ws.Prefs.DataPath = QStringLiteral("/srv/data/");
    f.ws.Prefs.ImagePath = QStringLiteral("/srv/img");
    frmOptions d(f.ws);
    // The scripted answers are used up in order, one for each file or folder prompt, with nullopt
    // standing for a cancelled one. A click added or removed below shifts every later answer.
    f.prompter.FileNames = {QStringLiteral("/srv/logo.svg"), std::nullopt, QStringLiteral("/srv/new-data"),
                            QStringLiteral("/srv/new-img"), std::nullopt};
    d.cmdBrowse1()->click();
    EXPECT_EQ(d.txtLogo()->text(), "/srv/logo.svg");
    d.cmdBrowse1()->click();  // cancelled
    EXPECT_EQ(d.txtLogo()->text(), "/srv/logo.svg");
    ASSERT_EQ(f.prompter.Log.size(), 2u);
    EXPECT_EQ(f.prompter.Log[0].Kind, "open");
    EXPECT_EQ(f.prompter.Log[0].Title, "Company Logo File");

    // This one button serves both directory boxes and fills the one it currently points at.
    d.cmdBrowse2()->click();  // the data folder until the image box had the focus
    EXPECT_EQ(d.txtDataDir()->text(), "/srv/new-data");
    QFocusEvent focusImages(QEvent::FocusIn);
    // The focus event is delivered directly because the dialog is never shown, so setFocus() could
    // not give the box real focus. The choice then sticks, and the next two clicks both address
    // the image box.
    QApplication::sendEvent(d.txtImageDir(), &focusImages);
    d.cmdBrowse2()->click();
    EXPECT_EQ(d.txtImageDir()->text(), "/srv/new-img");
    d.cmdBrowse2()->click();  // cancelled
    EXPECT_EQ(d.txtImageDir()->text(), "/srv/new-img");
    // Two logo prompts and three folder prompts; cancelled ones are logged as well.
    ASSERT_EQ(f.prompter.Log.size(), 5u);
    EXPECT_EQ(f.prompter.Log[2].Title, "Select your default Working File directory");
    EXPECT_EQ(f.prompter.Log[3].Title, "Select your default Image File directory");
    EXPECT_EQ(f.prompter.Log[3].Kind, "folder");
}

TEST(OptionsDialog, StoredValuesOutsideTheControlsAreKept)
{
    DisplayFixture f(1, false);
    // 125 characters, more than the 100 the image path box accepts. The path must come back whole
    // as long as the user has not edited it.
    const QString longPath = QStringLiteral("/srv/") + QString(120, QLatin1Char('d'));
    f.ws.Prefs.DataPath = longPath;
    f.ws.Prefs.UsePort = 7;  // a port beyond the hidden list
    f.ws.Prefs.GroupBy = QStringLiteral("Shift");
    frmOptions d(f.ws);
    // The grouping is the exception among these values: an unknown name cannot be shown, the box
    // settles on "Date", and OK then stores that.
    EXPECT_EQ(d.cbGroupBy()->currentText(), "Date");
    d.cmdOK()->click();
    EXPECT_EQ(f.ws.Prefs.DataPath, longPath);
    EXPECT_EQ(f.ws.Prefs.UsePort, 7);
    EXPECT_EQ(f.ws.Prefs.GroupBy, "Date");
}

}  // namespace
