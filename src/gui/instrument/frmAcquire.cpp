/*
 * Lists the logs on the meter and returns the ones the user ticks. The caller sets the columns,
 * adds the rows and then calls RunModal, which blocks until OkClick or reject closes the window
 * and reports the outcome through accepted. Ticks set by mouse, space bar, buttons or menu all go
 * through SetTick, and sorting goes through ApplySort. Each item carries its key and its
 * already-downloaded mark in column 0, so both move with the row when the order changes. The
 * workspace receives the two check box settings on OK and the abort flag on either way out.
 */
#include "gui/instrument/frmAcquire.h"

#include "gui/app/ApplyFormTexts.h"
#include "core/app/Workspace.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Removes one leading sort mark, so ">Date" becomes "Date". A title without the mark comes back
// unchanged.
QString Unmarked(const QString& title)
{
    return title.startsWith(QLatin1Char('>')) ? title.mid(1) : title;
}

// The number of a family-B row's mode, as the menu items count them.
int ModeNumber(const QString& mode)
{
    if (mode == QLatin1String("HARM"))
        return 1;
    if (mode == QLatin1String("WBV"))
        return 2;
    if (mode == QLatin1String("Single"))
        return 3;
    if (mode == QLatin1String("Custom"))
        return 4;
    // No type item in the menu has the number 0, so a row with an unknown mode is reached only by
    // the choice of every log.
    return 0;
}

}  // namespace

frmAcquire::frmAcquire(Workspace& workspace, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      ws(workspace)
{
    setObjectName(QStringLiteral("frmAcquire"));
    setWindowTitle(QStringLiteral("Download Data"));
    setSizeGripEnabled(true);

    // Select All and Clear All are buttons; the choice by type is the drop-down menu of a third one.
    cmdSelectAll = new QPushButton(QStringLiteral("&Select All"), this);
    cmdSelectAll->setObjectName(QStringLiteral("cmdSelectAll"));
    cmdSelectAll->setToolTip(QStringLiteral("Tick every log the folder does not hold yet"));
    cmdClearAll = new QPushButton(QStringLiteral("C&lear All"), this);
    cmdClearAll->setObjectName(QStringLiteral("cmdClearAll"));
    cmdClearAll->setToolTip(QStringLiteral("Clear every tick"));
    // Enter must not press these buttons while the user works in the list.
    for (QPushButton* b : {cmdSelectAll, cmdClearAll})
        b->setAutoDefault(false);
    // Menu index 0 stands for every log, whatever its mode.
    connect(cmdSelectAll, &QPushButton::clicked, this, [this] { CheckByMode(true, 0); });
    connect(cmdClearAll, &QPushButton::clicked, this, [this] { CheckByMode(false, 0); });
    cmdByType = new QToolButton(this);
    cmdByType->setObjectName(QStringLiteral("cmdByType"));
    cmdByType->setText(QStringLiteral("By &Type"));
    cmdByType->setAccessibleName(QStringLiteral("By Type"));
    cmdByType->setToolTip(QStringLiteral("Tick or clear the logs of one type"));
    cmdByType->setPopupMode(QToolButton::InstantPopup);
    mnuByType = new QMenu(cmdByType);
    mnuByType->setObjectName(QStringLiteral("mnuByType"));
    cmdByType->setMenu(mnuByType);
    // Item 0 of each set is every log, which the buttons do; the menu holds the types.
    const char* selectTexts[] = {"&Measurements", "Select &Hand-Arm Vibration", "Select &Whole Body Vibration",
                                 "Select &Single", "Select C&ustom"};
    const char* clearTexts[] = {"&Measurements", "Clear H&and-Arm Vibration", "Clear Wh&ole Body Vibration",
                                "Clear Si&ngle", "Clear Cus&tom"};
    // Item 0 of both sets is created but not put in the menu. HideMenuItems still uses its
    // visibility to show or hide the two buttons.
    for (int i = 0; i < 5; ++i) {
        mnuSelect[i] = new QAction(QLatin1String(selectTexts[i]), this);
        mnuClear[i] = new QAction(QLatin1String(clearTexts[i]), this);
        mnuSelect[i]->setObjectName(QStringLiteral("mnuSelect%1").arg(i));
        mnuClear[i]->setObjectName(QStringLiteral("mnuClear%1").arg(i));
        connect(mnuSelect[i], &QAction::triggered, this, [this, i] { CheckByMode(true, i); });
        connect(mnuClear[i], &QAction::triggered, this, [this, i] { CheckByMode(false, i); });
    }
    for (int i = 1; i < 5; ++i)
        mnuByType->addAction(mnuSelect[i]);
    mnuByType->addSeparator();
    for (int i = 1; i < 5; ++i)
        mnuByType->addAction(mnuClear[i]);

    lblKelpa = new QLabel(this);
    lblKelpa->setObjectName(QStringLiteral("lblKelpa"));
    lblCaption = new QLabel(this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    lblCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    listHeaders = new QTreeWidget(this);
    listHeaders->setObjectName(QStringLiteral("listHeaders"));
    listHeaders->setRootIsDecorated(false);
    listHeaders->setItemsExpandable(false);
    listHeaders->setUniformRowHeights(true);
    listHeaders->setAllColumnsShowFocus(true);
    listHeaders->setSelectionMode(QAbstractItemView::ExtendedSelection);
    listHeaders->setSelectionBehavior(QAbstractItemView::SelectRows);
    listHeaders->setSortingEnabled(false);  // the window sorts on its own rules (ColumnClick)
    listHeaders->header()->setSectionsClickable(true);
    listHeaders->header()->setStretchLastSection(false);
    listHeaders->installEventFilter(this);
    connect(listHeaders->header(), &QHeaderView::sectionClicked, this, &frmAcquire::ColumnClick);
    // The items are not user-checkable, so the view does not flip the box itself and one click
    // anywhere in the row toggles it exactly once.
    connect(listHeaders, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item, int) { SetTick(item, item->checkState(0) != Qt::Checked); });

    chkMergeFolders = new QCheckBox(QStringLiteral("Merge Folders"), this);
    chkMergeFolders->setObjectName(QStringLiteral("chkMergeFolders"));
    chkCombineLogs = new QCheckBox(QStringLiteral("Combine Logs"), this);
    chkCombineLogs->setObjectName(QStringLiteral("chkCombineLogs"));
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setProperty("Tag", QStringLiteral("1066"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setProperty("Tag", QStringLiteral("1065"));
    // With no default button in the dialog, Enter neither accepts nor cancels the selection.
    cmdOK->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &frmAcquire::OkClick);
    connect(cmdCancel, &QPushButton::clicked, this, &frmAcquire::reject);  // Escape answers Cancel too

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(lblKelpa);
    top->addStretch(1);
    top->addWidget(lblCaption);
    layout->addLayout(top);
    layout->addWidget(listHeaders, 1);
    auto* ticks = new QHBoxLayout;
    ticks->addWidget(cmdSelectAll);
    ticks->addWidget(cmdClearAll);
    ticks->addWidget(cmdByType);
    ticks->addStretch(1);
    layout->addLayout(ticks);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(chkMergeFolders);
    bottom->addWidget(chkCombineLogs);
    bottom->addStretch(1);
    bottom->addWidget(cmdOK);
    bottom->addWidget(cmdCancel);
    layout->addLayout(bottom);
    resize(860, 420);

    // Runs last, because it sets texts and states on the controls built above.
    Load();
}

void frmAcquire::Load()
{
    // The texts and check boxes are set once per loading. Unload and reject clear the flag, so the
    // next call that fills the window sets them afresh from the workspace.
    if (loaded)
        return;
    loaded = true;
    ApplyFormTexts(*this, ws.App, false);
    chkMergeFolders->setChecked(ws.MergeFolders);
    chkCombineLogs->setChecked(ws.CombineLogs);
    chkMergeFolders->setEnabled(ws.CurrentFolder != nullptr);
}

void frmAcquire::SetMeterLabel(const QString& text)
{
    Load();
    // This text is more than a caption: CheckByMode reads it to decide how a row's type is found.
    lblKelpa->setText(text);
    lblKelpa->show();
}

QString frmAcquire::MeterLabel() const { return lblKelpa->text(); }

void frmAcquire::HideMenuItems(const std::vector<int>& indexes)
{
    Load();
    // Numbers outside 0 to 4 are skipped.
    for (int i : indexes)
        if (i >= 0 && i < 5) {
            mnuSelect[static_cast<size_t>(i)]->setVisible(false);
            mnuClear[static_cast<size_t>(i)]->setVisible(false);
        }
    // Every log is the buttons' choice: item 0 hidden hides them.
    cmdSelectAll->setVisible(mnuSelect[0]->isVisible());
    cmdClearAll->setVisible(mnuClear[0]->isVisible());
}

// The widths are shares of the list's visible width, and a share of zero or less hides the column.
// Call this before AddRow, which fills only the columns that exist by then.
void frmAcquire::SetColumns(const QStringList& titles, const std::vector<double>& columnWidths)
{
    Load();
    listHeaders->setColumnCount(static_cast<int>(titles.size()));
    listHeaders->setHeaderLabels(titles);
    widths = columnWidths;
    ApplyWidths();
}

QStringList frmAcquire::ColumnTitles() const
{
    QStringList titles;
    const QTreeWidgetItem* header = listHeaders->headerItem();
    for (int c = 0; c < listHeaders->columnCount(); ++c)
        titles << header->text(c);
    return titles;
}

// Both titles are compared without the sort mark, so "Date" also finds ">Date". The result is -1
// when no column matches.
int frmAcquire::ColumnIndex(const QString& title) const
{
    const QTreeWidgetItem* header = listHeaders->headerItem();
    for (int c = 0; c < listHeaders->columnCount(); ++c)
        if (Unmarked(header->text(c)) == Unmarked(title))
            return c;
    return -1;
}

// Rewrites every title, so at most the columns matching the key carry the mark. A key that matches
// none removes the mark altogether.
void frmAcquire::MarkLogHeader(const QString& key)
{
    const QString wanted = Unmarked(key);
    QTreeWidgetItem* header = listHeaders->headerItem();
    for (int c = 0; c < listHeaders->columnCount(); ++c) {
        const QString title = Unmarked(header->text(c));
        header->setText(c, title == wanted ? QStringLiteral(">") + title : title);
    }
}

void frmAcquire::SortAscending(const QString& columnTitle)
{
    // An unknown title leaves the present sorting as it is.
    const int column = ColumnIndex(columnTitle);
    if (column < 0)
        return;
    sortColumn = column;
    sortOrder = Qt::AscendingOrder;
    sortingOn = true;
    ApplySort();
}

void frmAcquire::ColumnClick(int column)
{
    if (column < 0 || column >= listHeaders->columnCount())
        return;
    const QString title = listHeaders->headerItem()->text(column);
    const int timeOrder = ColumnIndex(QStringLiteral("TimeOrder"));
    // The day-first date text does not sort by time: "Date" sorts through the hidden "TimeOrder" key.
    const int key = Unmarked(title) == QLatin1String("Date") && timeOrder >= 0 ? timeOrder : column;
    // The comparison uses the key column, not the clicked one. Two clicks on "Date" both lead to
    // "TimeOrder", so the second reverses the order.
    if (sortingOn && sortColumn == key)
        sortOrder = sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    else
        sortOrder = Qt::AscendingOrder;
    sortColumn = key;
    sortingOn = true;
    ApplySort();
    // The mark goes on the column the user clicked, since the "TimeOrder" column that did the
    // sorting may be hidden.
    MarkLogHeader(title);
}

void frmAcquire::ApplySort()
{
    // The column is checked again here because SetColumns may have reduced the number of columns
    // since the sort was chosen. Cells compare as text, so a sort key column must hold text whose
    // order is the wanted one.
    if (sortingOn && sortColumn >= 0 && sortColumn < listHeaders->columnCount())
        listHeaders->sortItems(sortColumn, sortOrder);
}

void frmAcquire::AddRow(const LogRow& row)
{
    Load();
    auto* item = new QTreeWidgetItem;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);  // the window toggles ticks itself (row clicks)
    item->setText(0, row.Text);
    // Sub-items share the column's number, and entry 0 is not used because column 0 shows
    // row.Text. With 6 columns and 4 sub-items, columns 1 to 3 are filled and 4 and 5 stay empty.
    for (int c = 1; c < listHeaders->columnCount() && c < static_cast<int>(row.SubItems.size()); ++c)
        item->setText(c, row.SubItems[static_cast<size_t>(c)]);
    // TickedKeys returns this key, which identifies the log whatever its position in the list.
    item->setData(0, KeyRole, row.Key);
    item->setData(0, TagRole, row.Tag);
    item->setCheckState(0, Qt::Unchecked);
    item->setData(0, AlreadyDownloadedRole, row.AlreadyDownloaded);
    // The grey italics are only a sign. The row stays enabled and can still be ticked by a click.
    if (row.AlreadyDownloaded) {
        const QColor grey = palette().color(QPalette::Disabled, QPalette::Text);
        QFont italic = listHeaders->font();
        italic.setItalic(true);
        for (int c = 0; c < listHeaders->columnCount(); ++c) {
            item->setForeground(c, grey);
            item->setFont(c, italic);
            item->setToolTip(c, QStringLiteral("Already downloaded"));
        }
    }
    listHeaders->addTopLevelItem(item);
    // Sorting after each row keeps a chosen order while the list is being filled.
    ApplySort();
}

void frmAcquire::SetCaption(const QString& text)
{
    Load();
    lblCaption->setText(text);
}

LogSelection frmAcquire::RunModal(bool mergeFolders, bool combineLogs, bool haveCurrentFolder)
{
    Load();
    // The arguments take precedence over the workspace settings that Load put in the boxes.
    chkMergeFolders->setChecked(mergeFolders);
    chkCombineLogs->setChecked(combineLogs);
    chkMergeFolders->setEnabled(haveCurrentFolder);
    ApplySort();
    // Cleared before the window opens, so only OkClick during this showing can make the result an
    // accepted one.
    accepted = false;
    exec();
    LogSelection choice;
    choice.Accepted = accepted;
    // After a cancel the choice keeps its default keys and settings, so the caller must look at
    // Accepted first.
    if (accepted) {
        for (const QString& key : TickedKeys())
            choice.TickedKeys.push_back(key);
        choice.MergeFolders = chkMergeFolders->isChecked();
        choice.CombineLogs = chkCombineLogs->isChecked();
    }
    return choice;
}

void frmAcquire::Unload()
{
    // Closes through done and not reject, so unloading the window does not request an abort.
    if (isVisible())
        done(QDialog::Rejected);
    loaded = false;
}

QStringList frmAcquire::TickedKeys() const
{
    QStringList keys;
    // The keys come out from top to bottom as the rows stand now, so the sort order decides their
    // order.
    for (int i = 0; i < listHeaders->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = listHeaders->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            keys << item->data(0, KeyRole).toString();
    }
    return keys;
}

void frmAcquire::OkClick()
{
    if (TickedKeys().isEmpty()) {
        // With every log already held there is nothing to choose: say so rather than ask for a choice.
        bool allHeld = listHeaders->topLevelItemCount() > 0;
        // Stops at the first log that is not yet held. An empty list starts with allHeld false and
        // so gets the general message.
        for (int i = 0; allHeld && i < listHeaders->topLevelItemCount(); ++i)
            allHeld = listHeaders->topLevelItem(i)->data(0, AlreadyDownloadedRole).toBool();
        if (allHeld)
            ws.Prompt().ShowMessage(QStringLiteral("All logs on the meter are already in the folder"), ws.App.AppTitle,
                                    Prompter::Icon::Information);
        else
            ws.Prompt().ShowMessage(QStringLiteral("At least one file must be selected to download."),
                                    QStringLiteral("Error"), Prompter::Icon::Warning);
        // The window stays open for another try, and the workspace is unchanged.
        return;
    }
    // The settings are stored only on acceptance, so Cancel keeps the earlier ones.
    ws.MergeFolders = chkMergeFolders->isChecked();
    ws.CombineLogs = chkCombineLogs->isChecked();
    ws.AbortRequested = false;
    accepted = true;
    done(QDialog::Accepted);
}

// Overrides the dialog's own handler, so the Cancel button, Escape and the title bar's close
// button all set the abort flag. RunModal then returns a choice that is not accepted.
void frmAcquire::reject()
{
    ws.AbortRequested = true;
    accepted = false;
    if (isVisible())
        done(QDialog::Rejected);
    loaded = false;
}

void frmAcquire::SetTick(QTreeWidgetItem* item, bool ticked)
{
    if (!item)
        return;
    // The earlier state is read before it is overwritten. When nothing changes, the highlighting
    // is left alone. Ticking three clear rows in turn ends with all three ticked and only the last
    // one highlighted.
    const bool was = item->checkState(0) == Qt::Checked;
    item->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
    if (was == ticked)
        return;
    // A newly ticked row becomes the only highlighted row; clearing a tick leaves none highlighted.
    listHeaders->clearSelection();
    if (ticked)
        item->setSelected(true);
}

// Sets or clears the ticks of every row for index 0, or of one type for 1 to 4. The meter label
// selects the rule: for "Trevan(8)" the menu number is compared with the row's mode, and for other
// labels the start of the label supplies the mode to look for.
void frmAcquire::CheckByMode(bool value, int menuIndex)
{
    const QString label = lblKelpa->text();
    const int rows = listHeaders->topLevelItemCount();
    if (label != QLatin1String("Trevan(8)")) {
        QString mode;
        if (label.left(3) == QLatin1String("HAV"))
            mode = QStringLiteral("HARM");
        else if (label.left(6) == QLatin1String("Single"))
            mode = QStringLiteral("Single");
        for (int i = 0; i < rows; ++i) {
            QTreeWidgetItem* item = listHeaders->topLevelItem(i);
            // Here the mode text is in column 3. A label starting with "HAV" matches rows reading
            // "HARM". With a label that gives no mode, only index 0 reaches any row.
            if (menuIndex == 0 || (!mode.isEmpty() && item->text(3) == mode))
                TickByMenu(item, value);
        }
        return;
    }
    const int modeColumn = ColumnIndex(QStringLiteral("Mode"));
    for (int i = 0; i < rows; ++i) {
        QTreeWidgetItem* item = listHeaders->topLevelItem(i);
        // A row reading "WBV" has the number 2 and answers to menu item 2. Without a "Mode"
        // column, no row matches a type.
        if (menuIndex == 0 || (modeColumn >= 0 && ModeNumber(item->text(modeColumn)) == menuIndex))
            TickByMenu(item, value);
    }
}

void frmAcquire::TickByMenu(QTreeWidgetItem* item, bool value)
{
    // Select All leaves the logs the folder already holds unticked; a click on the row still ticks one.
    if (value && item->data(0, AlreadyDownloadedRole).toBool())
        return;
    SetTick(item, value);
}

// Turns the shares into pixels of the current viewport. At 800 pixels a share of 0.25 gives 200,
// while 0.01 gives 8 and is raised to the minimum of 20. A column without a share counts as 0 and
// is hidden.
void frmAcquire::ApplyWidths()
{
    QHeaderView* header = listHeaders->header();
    const int total = listHeaders->viewport()->width();
    for (int c = 0; c < listHeaders->columnCount(); ++c) {
        const double share = c < static_cast<int>(widths.size()) ? widths[static_cast<size_t>(c)] : 0.0;
        if (share <= 0) {
            header->hideSection(c);
        } else {
            header->showSection(c);
            header->resizeSection(c, std::max(qRound(share * total), 20));
        }
    }
}

void frmAcquire::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The widths set before the first showing were based on a viewport that had not yet been laid
    // out, so they are worked out again.
    ApplyWidths();
}

void frmAcquire::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The shares stay the same while the pixel widths follow the window.
    ApplyWidths();
}

bool frmAcquire::eventFilter(QObject* watched, QEvent* event)
{
    // The space bar toggles the tick of the current row, as a click does.
    if (watched == listHeaders && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        if (QTreeWidgetItem* item = listHeaders->currentItem())
            SetTick(item, item->checkState(0) != Qt::Checked);
        // The key is consumed even without a current row, so the list's own handling of the space
        // bar cannot alter the selection.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
