/*
 * Runs the modal settings dialog over the workspace's preferences. The constructor builds four
 * tabs, applies the form texts and calls Load, which copies the stored values into the controls.
 * While the dialog is open, the field lists are edited in `lists` and the action and limit values
 * in `buffer`; the criterion boxes are a view of `buffer` in the chosen unit. Accept checks the
 * criteria and then writes everything back to ws.Prefs, while Cancel leaves the preferences as
 * they were. The field mode and format last shown are the exception: ShowLists puts them into the
 * workspace at once.
 */
#include "gui/views/frmOptions.h"

#include "gui/app/ApplyFormTexts.h"
#include "core/app/PreferencesStore.h"
#include "core/app/Workspace.h"
#include "core/assessment/ValueFormat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// These texts are also the stored keys: Accept saves the chosen text and Load searches for it
// here, so rewording an item makes a stored choice unknown.
const QStringList GroupByItems{QStringLiteral("Record"), QStringLiteral("Employee"), QStringLiteral("Tool"),
                               QStringLiteral("Location"), QStringLiteral("Date")};
// The order carries meaning: modes count from 1, so mode 2 is the item at position 1. A log group
// is offered the first two items, which therefore have to stay in front.
const QStringList ModeItems{QStringLiteral("Hand-Arm Vibration"), QStringLiteral("Whole Body Vibration"),
                            QStringLiteral("Single Axis"), QStringLiteral("Custom"), QStringLiteral("VDV")};
// The position of an item, 0 to 2, is the target number that the field lists are looked up by.
const QStringList FormatItems{QStringLiteral("Screen"), QStringLiteral("Clipboard"), QStringLiteral("Print")};
// "Metric " ends in a space, and Accept stores the text as it stands. Load therefore compares
// these items trimmed and without regard to case.
const QStringList DisplayUnitItems{QStringLiteral("Metric "), QStringLiteral("Imperial"), QStringLiteral("dB"),
                                   QStringLiteral("g")};
const QStringList ReferenceItems{QStringLiteral("e*10 -6"), QStringLiteral("e*10 -5")};
const QString UnitsNote = QStringLiteral("The units the action and limit values are shown and typed in. Measured "
                                         "values are shown in the units each group was measured in.");
// Ten boxes make five pairs: pair k has its action value at 2k and its limit value at 2k + 1, and
// `buffer` and `criteria` use the same positions. Box 7, for example, is the limit value of pair
// 3, the custom RMS limit.
const char* const CriterionCaptions[10] = {
    "Action Value:",     "Limit Value:",                                                        // hand-arm
    "RMS Action Value:", "RMS Limit Value:", "VDV Action Value:", "VDV Limit Value:",         // whole-body
    "RMS Action Value:", "RMS Limit Value:", "VDV Action Value:", "VDV Limit Value:"};        // custom
// These bounds serve the slider's range, the two sample lines and the clamping of a stored width
// in Load, so they change together.
constexpr int MinLineWidth = 1;
constexpr int MaxLineWidth = 10;

QLineEdit* TextBox(const char* name)
{
    auto* box = new QLineEdit;
    box->setObjectName(QLatin1String(name));
    return box;
}

QPushButton* Button(const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption);
    button->setObjectName(QLatin1String(name));
    // A push button in a dialog is an auto-default button unless told otherwise, and would take
    // the Enter key from OK while it has the focus.
    button->setAutoDefault(false);
    return button;
}

QGroupBox* Frame(const char* name, const QString& caption)
{
    auto* frame = new QGroupBox(caption);
    frame->setObjectName(QLatin1String(name));
    return frame;
}

// A short line of the given width, for the slider's thin and thick ends.
QLabel* SampleLine(const char* name, int penWidth)
{
    QPixmap pixmap(48, 20);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // The flat cap keeps both samples 40 pixels long. A square cap would lengthen the thick line
    // by half its width, 5 pixels, at each end.
    painter.setPen(QPen(Qt::black, penWidth, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(4, 10, 44, 10);
    // The painter has to let go of the pixmap before the label takes it over.
    painter.end();
    auto* label = new QLabel;
    label->setObjectName(QLatin1String(name));
    label->setPixmap(pixmap);
    return label;
}

// Asks for the selection and not for the current row, because a list can have a current row while
// nothing is selected. The result is -1 when no row is selected.
int SelectedRow(const QListWidget* list)
{
    const QList<QListWidgetItem*> items = list->selectedItems();
    return items.isEmpty() ? -1 : list->row(items.first());
}

void SelectRow(QListWidget* list, int row)
{
    // A row outside the list, -1 among them, means no selection. The current row and the selection
    // are separate states in a list widget, so both are reset.
    if (row < 0 || row >= list->count()) {
        list->setCurrentRow(-1);
        list->clearSelection();
        return;
    }
    list->setCurrentRow(row);
    list->item(row)->setSelected(true);
}

// Sets a box's text and its maximum length; a longer text already stored is kept whole rather than cut.
void SetLimitedText(QLineEdit* box, const QString& text, int maxLength)
{
    // The length comes first because setText cuts the text to the limit in force. A stored name of
    // 42 characters with a limit of 30 raises the box's limit to 42; a shorter one leaves it at
    // 30.
    box->setMaxLength(std::max(maxLength, static_cast<int>(text.size())));
    box->setText(text);
}

}  // namespace

frmOptions::frmOptions(Workspace& workspace, QWidget* parent)
    : QDialog(parent), ws(workspace), lists(workspace.Prefs.FieldLists)
{
    setObjectName(QStringLiteral("frmOptions"));
    setProperty("Tag", QStringLiteral("1059"));
    setModal(true);

    tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("TabControl"));
    tabs->setAccessibleName(QStringLiteral("Settings"));
    tabs->addTab(BuildGeneralTab(), QStringLiteral("General"));
    tabs->addTab(BuildFieldsTab(), QStringLiteral("Fields"));
    tabs->addTab(BuildDisplayTab(), QStringLiteral("Display"));
    tabs->addTab(BuildCriteriaTab(), QStringLiteral("Criteria"));

    okButton = new QPushButton(QStringLiteral("OK"));
    okButton->setObjectName(QStringLiteral("cmdOK"));
    okButton->setDefault(true);
    cancelButton = new QPushButton(QStringLiteral("Cancel"));
    cancelButton->setObjectName(QStringLiteral("cmdCancel"));
    cancelButton->setProperty("Tag", QStringLiteral("1065"));
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(okButton, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancelButton, QDialogButtonBox::RejectRole);
    // OK goes to the dialog's own Accept, which may refuse to close, while Cancel goes straight to
    // reject and writes nothing back.
    connect(okButton, &QPushButton::clicked, this, &frmOptions::Accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);

    // Both calls need the finished controls: Load fills boxes on all four tabs, so it has to stay
    // behind the last addTab.
    ApplyFormTexts(*this, ws.App, false);
    Load();
}

QWidget* frmOptions::BuildGeneralTab()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);

    QGroupBox* program = Frame("frameProgram", QStringLiteral("Program Options"));
    auto* programForm = new QFormLayout(program);
    groupBy = new QComboBox;
    groupBy->setObjectName(QStringLiteral("cbGroupBy"));
    groupBy->addItems(GroupByItems);
    programForm->addRow(QStringLiteral("Group Downloaded Data By:"), groupBy);
    groupBy->setAccessibleName(QStringLiteral("Group Downloaded Data By"));
    csvLocale = new QCheckBox(QStringLiteral("CSV files use this computer's decimal separator"));
    csvLocale->setObjectName(QStringLiteral("chkCsvLocale"));
    csvLocale->setAccessibleName(QStringLiteral("CSV files use this computer's decimal separator"));
    csvLocale->setToolTip(QStringLiteral("Numbers in exported CSV files are written with \"%1\" as this computer writes "
                                         "them, and fields separated by \";\" where that is a comma. Otherwise "
                                         "numbers have \".\" and fields \",\", as most programs read them.")
                              .arg(ws.App.Locale.decimalPoint()));
    programForm->addRow(csvLocale);
    layout->addWidget(program);

    QGroupBox* companyFrame = Frame("frameCompany", QStringLiteral("Company Options"));
    auto* companyGrid = new QGridLayout(companyFrame);
    company = TextBox("txtCompany");
    company->setMaxLength(30);
    logo = TextBox("txtLogo");
    browseLogo = Button("cmdBrowse1", QStringLiteral("Browse"));
    // The frame's title would name both boxes and both Browse buttons alike for a screen reader.
    company->setAccessibleName(QStringLiteral("Company Name"));
    logo->setAccessibleName(QStringLiteral("Logo File"));
    browseLogo->setAccessibleName(QStringLiteral("Browse for the logo file"));
    companyGrid->addWidget(new QLabel(QStringLiteral("Company Name:")), 0, 0);
    companyGrid->addWidget(company, 0, 1);
    companyGrid->addWidget(new QLabel(QStringLiteral("Logo File:")), 1, 0);
    companyGrid->addWidget(logo, 1, 1);
    companyGrid->addWidget(browseLogo, 1, 2);
    companyGrid->setColumnStretch(1, 1);
    layout->addWidget(companyFrame);
    connect(browseLogo, &QPushButton::clicked, this, &frmOptions::BrowseLogo);

    QGroupBox* folders = Frame("frameDirectories", QStringLiteral("Working Directories"));
    auto* folderGrid = new QGridLayout(folders);
    dataDir = TextBox("txtDataDir");
    dataDir->setMaxLength(100);
    imageDir = TextBox("txtImageDir");
    imageDir->setMaxLength(100);
    browseDir = Button("cmdBrowse2", QStringLiteral("Browse"));
    dataDir->setAccessibleName(QStringLiteral("Folder for files"));
    imageDir->setAccessibleName(QStringLiteral("Folder for images"));
    browseDir->setAccessibleName(QStringLiteral("Browse for the working folders"));
    folderGrid->addWidget(new QLabel(QStringLiteral("Files:")), 0, 0);
    folderGrid->addWidget(dataDir, 0, 1);
    folderGrid->addWidget(new QLabel(QStringLiteral("Images:")), 1, 0);
    folderGrid->addWidget(imageDir, 1, 1);
    // One button beside both rows serves both folders; BrowseDirectory decides which box it fills.
    folderGrid->addWidget(browseDir, 0, 2, 2, 1, Qt::AlignVCenter);
    folderGrid->setColumnStretch(1, 1);
    layout->addWidget(folders);
    // Clicking Browse can move the focus to the button, so the box last entered has to be
    // remembered while the focus arrives there. The event filter does that.
    dataDir->installEventFilter(this);
    imageDir->installEventFilter(this);
    connect(browseDir, &QPushButton::clicked, this, &frmOptions::BrowseDirectory);

    // The meter's port is found by itself; the choice stays out of sight.
    serialFrame = Frame("frameSerial", QStringLiteral("Communication Options"));
    auto* serialForm = new QFormLayout(serialFrame);
    serial = new QComboBox;
    serial->setObjectName(QStringLiteral("cbSerial"));
    // Each item carries its port number as data, and Accept reads that number, not the caption.
    for (int port = 1; port <= 4; ++port)
        serial->addItem(QStringLiteral("COM %1").arg(port), port);
    serialForm->addRow(QStringLiteral("Download from Serial Port:"), serial);
    serial->setAccessibleName(QStringLiteral("Download from Serial Port"));
    layout->addWidget(serialFrame);
    // The hidden box still takes part in Load and Accept, so the stored port passes through the
    // dialog.
    serialFrame->hide();

    layout->addStretch(1);
    return page;
}

QWidget* frmOptions::BuildFieldsTab()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);

    mode = new QComboBox;
    mode->setObjectName(QStringLiteral("cbMode"));
    format = new QComboBox;
    format->setObjectName(QStringLiteral("cbFormat"));
    format->addItems(FormatItems);
    // The labels name their boxes to a screen reader (which names a box by the item it shows otherwise).
    auto* modeLabel = new QLabel(QStringLiteral("Measurement Mode"));
    modeLabel->setBuddy(mode);
    auto* formatLabel = new QLabel(QStringLiteral("Data Format"));
    formatLabel->setBuddy(format);
    grid->addWidget(modeLabel, 0, 0);
    grid->addWidget(formatLabel, 0, 2);
    mode->setAccessibleName(QStringLiteral("Measurement Mode"));
    format->setAccessibleName(QStringLiteral("Data Format"));
    grid->addWidget(mode, 1, 0);
    grid->addWidget(format, 1, 2);

    available = new QListWidget;
    available->setObjectName(QStringLiteral("listAvailable"));
    current = new QListWidget;
    current->setObjectName(QStringLiteral("listCurrent"));
    available->setAccessibleName(QStringLiteral("Available Fields"));
    current->setAccessibleName(QStringLiteral("Current Fields"));
    for (QListWidget* list : {available, current})
        list->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->addWidget(new QLabel(QStringLiteral("Available Fields")), 2, 0);
    grid->addWidget(new QLabel(QStringLiteral("Current Fields")), 2, 2);
    grid->addWidget(available, 3, 0);
    grid->addWidget(current, 3, 2);

    addButton = Button("Add", QStringLiteral("Add >>"));
    removeButton = Button("Remove", QStringLiteral("<< Remove"));
    upButton = Button("Moveup", QStringLiteral("Move Up"));
    downButton = Button("Movedown", QStringLiteral("Move Down"));
    auto* middle = new QVBoxLayout;
    middle->addStretch(1);
    middle->addWidget(addButton);
    middle->addWidget(removeButton);
    middle->addStretch(1);
    grid->addLayout(middle, 3, 1);
    auto* right = new QVBoxLayout;
    right->addStretch(1);
    right->addWidget(upButton);
    right->addWidget(downButton);
    right->addStretch(1);
    grid->addLayout(right, 3, 3);

    vectorSum = new QCheckBox(QStringLiteral("Use Vector Sum to Calculate Exposure Points?"));
    vectorSum->setObjectName(QStringLiteral("chkVS"));
    // A row's exposure points come from the magnitude its A(8) is made of, whatever this older setting says, so
    // the two always agree; the box stays to show the stored setting and to say why it has no effect.
    vectorSum->setEnabled(false);
    vectorSum->setToolTip(QStringLiteral("Exposure points are always worked from the same magnitude as the A(8) "
                                         "(the dominant axis for whole-body vibration), so every row's points "
                                         "agree with its A(8). This older setting is kept but has no effect."));
    vectorSum->setAccessibleDescription(vectorSum->toolTip());
    grid->addWidget(vectorSum, 4, 0, 1, 4);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(3, 1);

    // The four buttons differ just in the list operation they hand over; ListButton does the
    // reading, refilling and reselecting for them all.
    connect(addButton, &QPushButton::clicked, this, [this] { ListButton(&OptionsFieldLists::Add); });
    connect(removeButton, &QPushButton::clicked, this, [this] { ListButton(&OptionsFieldLists::Remove); });
    connect(upButton, &QPushButton::clicked, this, [this] { ListButton(&OptionsFieldLists::MoveUp); });
    connect(downButton, &QPushButton::clicked, this, [this] { ListButton(&OptionsFieldLists::MoveDown); });
    // Position -1 stands for an empty box and has no mode. A mode that is already shown is passed
    // over too, since ShowLists would refill the lists and drop the selection.
    connect(mode, &QComboBox::currentIndexChanged, this, [this](int position) {
        if (position >= 0 && ModeAt(position) != shownMode)
            ShowLists(ModeAt(position), shownTarget);
    });
    connect(format, &QComboBox::currentIndexChanged, this, [this](int position) {
        if (position >= 0 && position != shownTarget)
            ShowLists(shownMode, position);
    });
    return page;
}

QWidget* frmOptions::BuildDisplayTab()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    QGroupBox* chart = Frame("frameGraph", QStringLiteral("Graph Chart Options"));
    auto* row = new QHBoxLayout(chart);
    width = new QSlider(Qt::Horizontal);
    width->setObjectName(QStringLiteral("sliderWidth"));
    width->setRange(MinLineWidth, MaxLineWidth);
    width->setSingleStep(1);
    width->setPageStep(1);
    width->setTickPosition(QSlider::TicksBelow);
    width->setTickInterval(1);
    row->addWidget(new QLabel(QStringLiteral("Chart Line Width:")));
    row->addWidget(SampleLine("lineThin", MinLineWidth));
    row->addWidget(width, 1);
    row->addWidget(SampleLine("lineThick", MaxLineWidth));
    layout->addWidget(chart);
    layout->addStretch(1);
    return page;
}

QWidget* frmOptions::BuildCriteriaTab()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);

    QGroupBox* units = Frame("frameUnits", QStringLiteral("Units"));
    auto* unitsForm = new QFormLayout(units);
    displayUnits = new QComboBox;
    displayUnits->setObjectName(QStringLiteral("cbDisplayUnits"));
    displayUnits->addItems(DisplayUnitItems);
    reference = new QComboBox;
    reference->setObjectName(QStringLiteral("cbdBReferenceValue"));
    reference->addItems(ReferenceItems);
    unitsForm->addRow(QStringLiteral("Display Units:"), displayUnits);
    unitsForm->addRow(QStringLiteral("dB Reference Value:"), reference);
    displayUnits->setAccessibleName(QStringLiteral("Display Units"));
    reference->setAccessibleName(QStringLiteral("dB Reference Value"));
    // The choice is the unit of the action and limit values below; each group's values are shown in the units
    // its meter measured in, so the dialog says so rather than leave the choice looking ignored.
    auto* unitsNote = new QLabel(UnitsNote);
    unitsNote->setObjectName(QStringLiteral("lblUnitsNote"));
    unitsNote->setProperty("Tag", QStringLiteral("-"));
    unitsNote->setWordWrap(true);
    unitsForm->addRow(unitsNote);
    // The activated signal comes from a choice by the user and not from setCurrentIndex, so Load
    // can set both boxes without a rewrite for each and calls RewriteCriteria once itself.
    connect(displayUnits, &QComboBox::activated, this, [this](int) { RewriteCriteria(); });
    connect(reference, &QComboBox::activated, this, [this](int) { RewriteCriteria(); });

    handArmFrame = Frame("frameHAV", QStringLiteral("Hand Arm Vibration"));
    wholeBodyFrame = Frame("frameWBV", QStringLiteral("Whole Body Vibration"));
    customFrame = Frame("frameCustom", QStringLiteral("Custom"));
    auto* handArmForm = new QFormLayout(handArmFrame);
    auto* wholeBodyForm = new QFormLayout(wholeBodyFrame);
    auto* customForm = new QFormLayout(customFrame);
    for (int i = 0; i < 10; ++i) {
        auto* box = new QLineEdit;
        box->setObjectName(QStringLiteral("strCritValue%1").arg(i));
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        criteria[static_cast<size_t>(i)] = box;
        // Boxes 0 and 1 go to the hand-arm frame, 2 to 5 to the whole-body frame and 6 to 9 to the
        // custom one, in step with CriterionCaptions.
        QFormLayout* form = i < 2 ? handArmForm : i < 6 ? wholeBodyForm : customForm;
        form->addRow(QLatin1String(CriterionCaptions[i]), box);
        // The same captions stand in two frames; the frame's title tells them apart.
        const QGroupBox* frame = i < 2 ? handArmFrame : i < 6 ? wholeBodyFrame : customFrame;
        box->setAccessibleName(frame->title() + QLatin1Char(' ') +
                               QString(QLatin1String(CriterionCaptions[i])).remove(QLatin1Char(':')).trimmed());
        // This signal is also sent when the program sets the text, which is why CriterionEdited
        // looks at `loading` first.
        connect(box, &QLineEdit::textChanged, this, [this, i](const QString&) { CriterionEdited(i); });
    }
    // Shown for reference; the whole-body values follow the regulations and are not edited here.
    wholeBodyFrame->setEnabled(false);

    grid->addWidget(units, 0, 0);
    grid->addWidget(handArmFrame, 0, 1);
    grid->addWidget(wholeBodyFrame, 1, 0);
    grid->addWidget(customFrame, 1, 1);
    grid->setRowStretch(2, 1);
    return page;
}

// Without a current group the answer is false, so the dialog then offers the full list of modes.
bool frmOptions::LogGroupCurrent() const { return ws.CurrentGroup && ws.CurrentGroup->IsTrevan; }

void frmOptions::Load()
{
    // Holds CriterionEdited off while the boxes do not yet show what `buffer` contains.
    loading = true;
    tabs->setCurrentIndex(0);

    // General.
    const int groupPosition = GroupByItems.indexOf(ws.Prefs.GroupBy);
    // An unknown stored key shows (and, on OK, stores) the default rather than nothing.
    groupBy->setCurrentIndex(groupPosition >= 0 ? groupPosition : GroupByItems.indexOf(QStringLiteral("Date")));
    SetLimitedText(company, ws.Prefs.Company, 30);
    csvLocale->setChecked(ws.Prefs.CsvLocaleNumbers);
    logo->setText(ws.Prefs.Logo);
    SetLimitedText(dataDir, ws.Prefs.DataPath, 100);
    SetLimitedText(imageDir, ws.Prefs.ImagePath, 100);
    // A port of 0 or less shows the first item and port 3 the item at position 2. Port 7 is beyond
    // the four items, so it shows the last one, COM 4, and keepPort makes Accept leave the stored
    // 7 alone.
    serial->setCurrentIndex(ws.Prefs.UsePort <= 0 ? 0 : std::min(ws.Prefs.UsePort, serial->count()) - 1);
    keepPort = ws.Prefs.UsePort > serial->count();

    // The units can be changed while no folder is open. ApplyEditionRule runs later and may
    // overrule this in either direction.
    const bool noFolders = ws.OpenFolders.IsEmpty();
    displayUnits->setEnabled(noFolders);
    reference->setEnabled(noFolders);

    // Fields.
    {
        // Filling an empty combo box selects its first item and signals it. Unblocked, that could
        // reach ShowLists, which would overwrite ws.OptionsFieldMode before it is read below. With
        // the signals blocked, ShowLists has to be called by hand at the end of this block.
        const QSignalBlocker blockMode(mode);
        const QSignalBlocker blockFormat(format);
        mode->clear();
        mode->addItems(LogGroupCurrent() ? ModeItems.mid(0, 2) : ModeItems);
        // A remembered mode the list does not offer (a log group is current) shows the first mode.
        int remembered = ws.OptionsFieldMode;
        // The count is the one just filled in: with a log group it is 2, so a remembered mode 4
        // becomes 1, while without one it stays 4 and selects position 3.
        if (remembered < 1 || remembered > mode->count())
            remembered = 1;
        int target = ws.OptionsFieldTarget;
        if (target < 0 || target > 2)
            target = 0;
        mode->setCurrentIndex(remembered - 1);
        format->setCurrentIndex(target);
        vectorSum->setChecked(ws.Prefs.WBV_ExpPoints != 0);
        ShowLists(remembered, target);
    }

    // Display.
    width->setValue(std::clamp(ws.Prefs.LineWidth, MinLineWidth, MaxLineWidth));

    // Criteria.
    const auto positionOf = [](const QComboBox* box, const QString& text) {
        for (int i = 0; i < box->count(); ++i)
            if (box->itemText(i).trimmed().toUpper() == text.trimmed().toUpper())
                return i;
        return -1;
    };
    displayUnits->setCurrentIndex(std::max(0, positionOf(displayUnits, ws.Prefs.DisplayUnits)));
    reference->setCurrentIndex(std::max(0, positionOf(reference, ws.Prefs.dBReferenceValue)));
    if (LogGroupCurrent() && reference->currentText() == ReferenceItems[1]) {
        // Log meters measure decibels against 1e-6 only.
        reference->removeItem(reference->currentIndex());
        reference->setCurrentIndex(0);
    }
    // Interleaves the two stored arrays into box order: for k = 2 the values go to positions 4 and
    // 5, the whole-body VDV pair.
    for (int k = 0; k < 5; ++k) {
        buffer[static_cast<size_t>(2 * k)] = ws.Prefs.ActionValue[static_cast<size_t>(k)];
        buffer[static_cast<size_t>(2 * k + 1)] = ws.Prefs.LimitValue[static_cast<size_t>(k)];
    }
    // Needs the unit boxes and `buffer` to be set already. It leaves `loading` false, so a later
    // step that changes a criterion box's text would be taken for an edit by the user.
    RewriteCriteria();

    // The edition rule comes first because ExplainUnits reads from the box whether it ended up
    // enabled.
    ApplyEditionRule();
    ExplainUnits();
    loading = false;
}

void frmOptions::ExplainUnits()
{
    // A greyed box says why it is greyed.
    QString why = UnitsNote;
    if (!displayUnits->isEnabled()) {
        const EditionId edition = ws.App.Edition;
        // Under an edition whose units are fixed, that reason is given even when folders are open,
        // since closing them would not free the choice. In the remaining cases the open folders
        // are what locks the boxes.
        why = edition != EditionId::Fenwold && edition != EditionId::Halmere && !LogGroupCurrent()
                  ? QStringLiteral("This edition shows the action and limit values in its own units.")
                  : QStringLiteral("Close every open datafile to change the units of the action and limit values.");
    }
    displayUnits->setToolTip(why);
    reference->setToolTip(why);
}

// Applies two rules in a fixed order, so that the later one wins. Editions outside the two tested
// here lose the choice of mode and units and see the hand-arm criteria alone.
void frmOptions::ApplyEditionRule()
{
    const EditionId edition = ws.App.Edition;
    if (edition != EditionId::Fenwold && edition != EditionId::Halmere) {
        for (QComboBox* box : {mode, displayUnits, reference})
            box->setEnabled(false);
        wholeBodyFrame->hide();
        customFrame->hide();
    }
    // A log group overrides the edition rule above as well as the lock that Load sets for open
    // folders. It brings back the whole-body frame, but a custom frame hidden above stays hidden.
    if (LogGroupCurrent()) {
        for (QComboBox* box : {mode, displayUnits, reference})
            box->setEnabled(true);
        wholeBodyFrame->show();
    }
}

// Switches the Fields tab to another pair of mode and format, with nothing selected in either
// list. The pair is recorded in the workspace straight away, so the next Load returns to it even
// after Cancel.
void frmOptions::ShowLists(int newMode, int newTarget)
{
    shownMode = newMode;
    shownTarget = newTarget;
    ws.OptionsFieldMode = static_cast<std::int16_t>(newMode);
    ws.OptionsFieldTarget = static_cast<std::int16_t>(newTarget);
    available->clear();
    current->clear();
    const OptionsFieldLists::Lists& l = lists.At(shownMode, shownTarget);
    available->addItems(l.Available);
    current->addItems(l.Current);
    SelectRow(available, -1);
    SelectRow(current, -1);
    // Mode 2 is whole-body vibration, the one mode the setting belongs to.
    vectorSum->setVisible(shownMode == 2);
}

// Reloads both list boxes for the pair already shown. Clearing them loses the selection, so the
// caller reads it beforehand and sets it again afterwards.
void frmOptions::FillListBoxes()
{
    const OptionsFieldLists::Lists& l = lists.At(shownMode, shownTarget);
    available->clear();
    current->clear();
    available->addItems(l.Available);
    current->addItems(l.Current);
}

// Runs one list operation, passed as a member pointer. The selected rows go in by reference and
// may come back changed, so that a selection can follow a field that moved. The boxes are filled
// in the order of the lists, which makes a row number an index into them.
void frmOptions::ListButton(QString (OptionsFieldLists::*move)(int, int, OptionsFieldLists::Selection&))
{
    OptionsFieldLists::Selection selection{SelectedRow(available), SelectedRow(current)};
    const QString message = (lists.*move)(shownMode, shownTarget, selection);
    FillListBoxes();
    SelectRow(available, selection.Available);
    SelectRow(current, selection.Current);
    // The message waits until the boxes show the result, so the user reads it over the current
    // lists. An empty message means there is nothing to report.
    if (!message.isEmpty())
        ws.Prompt().ShowMessage(message, ws.App.AppTitle, Prompter::Icon::None);
}

// Takes each change of a box's text into `buffer`, converted from the unit and dB reference chosen
// at that moment.
void frmOptions::CriterionEdited(int box)
{
    if (loading)
        return;
    buffer[static_cast<size_t>(box)] = CriterionFromDisplay(ws, criteria[static_cast<size_t>(box)]->text(),
                                                            displayUnits->currentText(), reference->currentText());
}

// Writes the boxes anew from `buffer`, whose values do not depend on the chosen unit, so changing
// the unit changes the texts alone. The `loading` flag keeps these texts from being parsed back;
// otherwise what a text shows would replace the value it was made from, and repeated changes of
// unit could shift it.
void frmOptions::RewriteCriteria()
{
    loading = true;
    for (int i = 0; i < 10; ++i)
        criteria[static_cast<size_t>(i)]->setText(CriterionDisplayText(
            buffer[static_cast<size_t>(i)], displayUnits->currentText(), reference->currentText(), ws.App.Locale));
    loading = false;
}

bool frmOptions::eventFilter(QObject* watched, QEvent* event)
{
    // The mark changes when one of the two folder boxes gains the focus and stays put when another
    // control does, so it still holds when Browse is clicked. The event is passed on in either
    // case.
    if (event->type() == QEvent::FocusIn) {
        if (watched == imageDir)
            imageDirMarked = true;
        else if (watched == dataDir)
            imageDirMarked = false;
    }
    return QDialog::eventFilter(watched, event);
}

void frmOptions::BrowseLogo()
{
    const std::optional<QString> name =
        ws.Prompt().OpenFileName(LookupText(ws.App, 2167), QCoreApplication::applicationDirPath(),
                                 QStringLiteral("Picture Files (*.png *.jpg *.jpeg *.svg *.bmp)"));
    // No name means that nothing was chosen, and the box keeps its text. A chosen file reaches the
    // preferences through Accept.
    if (name)
        logo->setText(*name);
}

void frmOptions::BrowseDirectory()
{
    QLineEdit* target = imageDirMarked ? imageDir : dataDir;
    const QString title = imageDirMarked ? QStringLiteral("Select your default Image File directory")
                                         : QStringLiteral("Select your default Working File directory");
    const std::optional<QString> name = ws.Prompt().FolderName(title, target->text());
    // Keeps the part before the first null character; a name without one is taken whole.
    if (name)
        target->setText(name->section(QChar(0), 0, 0));
}

// Checks the five pairs in order and stops at the first that cannot be used, so the user gets one
// message at a time. The numbers come from `buffer`, while the message quotes the boxes, in the
// unit the user sees.
bool frmOptions::CriteriaUsable()
{
    for (int k = 0; k < 5; ++k) {
        const double action = buffer[static_cast<size_t>(2 * k)];
        const double limit = buffer[static_cast<size_t>(2 * k + 1)];
        if (CriterionPairUsable(action, limit))
            continue;
        QLineEdit* actionBox = criteria[static_cast<size_t>(2 * k)];
        QLineEdit* limitBox = criteria[static_cast<size_t>(2 * k + 1)];
        // Written as "not above 0" so that a value that is not a number counts here as well.
        // Action 0 with limit 5 gets the first reason, action 5 with limit 2.5 the second.
        const QString why = !(action > 0) || !(limit > 0)
                                ? QStringLiteral("both values must be above 0")
                                : QStringLiteral("the action value must be below the limit value");
        ws.Prompt().ShowMessage(QStringLiteral("%1: action value %2 and limit value %3 cannot be used; %4.\n\n"
                                               "Correct them, or press Cancel to keep the values in use.")
                                    .arg(CriterionPairName(k), actionBox->text().trimmed(), limitBox->text().trimmed(), why),
                                ws.App.AppTitle, Prompter::Icon::Warning);
        // Position 3 is the Criteria tab and depends on the order of the addTab calls. The tab is
        // opened before the box takes the focus, so that the box is in view.
        tabs->setCurrentIndex(3);
        actionBox->setFocus();
        actionBox->selectAll();
        return false;
    }
    return true;
}

void frmOptions::Accept()
{
    // Nothing is taken while a pair cannot be used: the dialog stays open on it.
    if (!CriteriaUsable())
        return;
    Preferences& p = ws.Prefs;
    p.GroupBy = groupBy->currentText();
    p.Company = company->text();
    p.CsvLocaleNumbers = csvLocale->isChecked();
    p.Logo = logo->text();
    p.DataPath = dataDir->text();
    p.ImagePath = imageDir->text();
    // A port beyond the list is shown as the last item, and storing that item would replace the
    // user's real port.
    if (!keepPort)
        p.UsePort = serial->currentData().toInt();
    // The box is disabled, so this hands back what Load read, reduced to 0 or 1.
    p.WBV_ExpPoints = vectorSum->isChecked() ? 1 : 0;
    p.FieldLists = lists.ToTable();
    // No control stands for this setting; each accepted dialog turns it off.
    p.Use3D = false;
    p.LineWidth = width->value();
    p.DisplayUnits = displayUnits->currentText();
    p.dBReferenceValue = reference->currentText();
    // The reverse of the copy in Load: positions 2k and 2k + 1 go back to entry k of the two
    // arrays, with no conversion of units.
    for (int k = 0; k < 5; ++k) {
        p.ActionValue[static_cast<size_t>(k)] = buffer[static_cast<size_t>(2 * k)];
        p.LimitValue[static_cast<size_t>(k)] = buffer[static_cast<size_t>(2 * k + 1)];
    }
    // Closes the dialog with the Accepted result, after the last preference is written, so a
    // caller that sees this result finds ws.Prefs complete.
    accept();
}
