#pragma once
#include "core/app/OptionsFieldLists.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;
class QTabWidget;
struct Workspace;

// The Settings dialog: how downloads are grouped, the company name and logo of reports, the working folders,
// the field lists of the tables per mode and output target, the chart line width, the criteria's display
// units and the action and limit values. It works on copies; OK writes them into the workspace's
// preferences (stored when the program ends), Cancel leaves everything as it was.
class frmOptions : public QDialog {
    Q_OBJECT
public:
    explicit frmOptions(Workspace& ws, QWidget* parent = nullptr);

    // The controls, by their names.
    QTabWidget* TabControl() const { return tabs; }
    QComboBox* cbGroupBy() const { return groupBy; }
    QLineEdit* txtCompany() const { return company; }
    QLineEdit* txtLogo() const { return logo; }
    QLineEdit* txtDataDir() const { return dataDir; }
    QLineEdit* txtImageDir() const { return imageDir; }
    QPushButton* cmdBrowse1() const { return browseLogo; }
    QPushButton* cmdBrowse2() const { return browseDir; }
    QGroupBox* frameSerial() const { return serialFrame; }
    QComboBox* cbSerial() const { return serial; }
    QComboBox* cbMode() const { return mode; }
    QComboBox* cbFormat() const { return format; }
    QListWidget* listAvailable() const { return available; }
    QListWidget* listCurrent() const { return current; }
    QPushButton* Add() const { return addButton; }
    QPushButton* Remove() const { return removeButton; }
    QPushButton* Moveup() const { return upButton; }
    QPushButton* Movedown() const { return downButton; }
    QCheckBox* chkVS() const { return vectorSum; }
    QCheckBox* chkCsvLocale() const { return csvLocale; }
    QSlider* sliderWidth() const { return width; }
    QComboBox* cbDisplayUnits() const { return displayUnits; }
    QComboBox* cbdBReferenceValue() const { return reference; }
    QLineEdit* strCritValue(int i) const { return criteria[static_cast<size_t>(i)]; }
    QGroupBox* frameHandArm() const { return handArmFrame; }
    QGroupBox* frameWholeBody() const { return wholeBodyFrame; }
    QGroupBox* frameCustom() const { return customFrame; }
    QPushButton* cmdOK() const { return okButton; }
    QPushButton* cmdCancel() const { return cancelButton; }

    // The criterion values being edited (m/s², m/s^1.75 for VDV), box by box.
    const std::array<double, 10>& CriterionBuffer() const { return buffer; }
    // The mode (1 to 5) whose lists the Fields tab shows.
    int ShownMode() const { return shownMode; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* BuildGeneralTab();
    QWidget* BuildFieldsTab();
    QWidget* BuildDisplayTab();
    QWidget* BuildCriteriaTab();
    void Load();
    void ApplyEditionRule();
    // The tooltip of the units boxes: what they set, or why they are greyed.
    void ExplainUnits();
    void ShowLists(int newMode, int newTarget);
    void FillListBoxes();
    void ListButton(QString (OptionsFieldLists::*move)(int, int, OptionsFieldLists::Selection&));
    void CriterionEdited(int box);
    void RewriteCriteria();
    void BrowseLogo();
    void BrowseDirectory();
    void Accept();
    // False, with a message naming the pair, when an action value is not below its limit value or a value is
    // not above 0.
    bool CriteriaUsable();
    bool LogGroupCurrent() const;
    int ModeAt(int position) const { return position + 1; }

    Workspace& ws;
    OptionsFieldLists lists;
    std::array<double, 10> buffer{};
    bool loading = false;
    bool imageDirMarked = false;  // cmdBrowse2 fills the image folder (else the data folder)
    bool keepPort = false;         // the stored port is beyond the hidden list, so OK leaves it as it is
    int shownMode = 1;
    int shownTarget = 0;

    QTabWidget* tabs = nullptr;
    QComboBox* groupBy = nullptr;
    QLineEdit* company = nullptr;
    QLineEdit* logo = nullptr;
    QLineEdit* dataDir = nullptr;
    QLineEdit* imageDir = nullptr;
    QPushButton* browseLogo = nullptr;
    QPushButton* browseDir = nullptr;
    QGroupBox* serialFrame = nullptr;
    QComboBox* serial = nullptr;
    QComboBox* mode = nullptr;
    QComboBox* format = nullptr;
    QListWidget* available = nullptr;
    QListWidget* current = nullptr;
    QPushButton* addButton = nullptr;
    QPushButton* removeButton = nullptr;
    QPushButton* upButton = nullptr;
    QPushButton* downButton = nullptr;
    QCheckBox* vectorSum = nullptr;
    QCheckBox* csvLocale = nullptr;
    QSlider* width = nullptr;
    QComboBox* displayUnits = nullptr;
    QComboBox* reference = nullptr;
    std::array<QLineEdit*, 10> criteria{};
    QGroupBox* handArmFrame = nullptr;
    QGroupBox* wholeBodyFrame = nullptr;
    QGroupBox* customFrame = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
};
