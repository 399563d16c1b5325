/*
 * Keeps a modeless-running but application-modal window in step with an operation that runs in its
 * caller. The window object is reused: the loaded flag marks whether a run is in progress, and
 * Load starts a run by clearing ws.AbortRequested and resetting the bar. Cancelling goes the other
 * way, setting the flag and unloading. A caller must therefore read AbortRequested before its next
 * SetLabel or ShowWindow, since either call starts a new run and clears it.
 */
#include "gui/instrument/frmProgress.h"

#include "gui/app/ApplyFormTexts.h"
#include "core/app/Workspace.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

frmProgress::frmProgress(Workspace& workspace, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      ws(workspace)
{
    setObjectName(QStringLiteral("frmProgress"));
    setProperty("Tag", QStringLiteral("3001"));
    setWindowModality(Qt::ApplicationModal);

    lblProgress = new QLabel(this);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    lblProgress->setProperty("Tag", QStringLiteral("2005"));
    lblProgress->setAlignment(Qt::AlignCenter);
    lblProgress->setWordWrap(true);
    lblProgress->setMinimumWidth(320);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);

    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setProperty("Tag", QStringLiteral("1065"));
    cmdCancel->setAutoDefault(false);
    connect(cmdCancel, &QPushButton::clicked, this, &frmProgress::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblProgress);
    layout->addWidget(ProgressBar1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdCancel);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    ApplyFormTexts(*this, ws.App, false);
    ProgressBar1->hide();
    // Makes the window follow the layout's size hint, so it grows and shrinks as the bar is shown
    // or hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    Load();
}

void frmProgress::Load()
{
    // A window already loaded is left alone, so a new label in mid-run neither wipes a pending
    // abort request nor resets the bar.
    if (loaded)
        return;
    loaded = true;
    ws.AbortRequested = false;
    barShown = false;
    ProgressBar1->hide();
    ProgressBar1->setValue(0);
}

void frmProgress::SetLabel(const QString& text)
{
    Load();
    lblProgress->setText(text);
    // Paints at once instead of waiting for the event loop, which the caller may not reach before
    // its next long step.
    if (isVisible())
        lblProgress->repaint();
}

void frmProgress::ShowWindow()
{
    Load();
    // Size and place are set only when the window appears; one already showing stays where the
    // user moved it.
    if (!isVisible()) {
        adjustSize();
        CentreOnScreen();
        show();
    }
    raise();
    activateWindow();
    repaint();
}

// Unlike Unload, this keeps the run: label, bar state and the abort flag survive until the window
// is shown again.
void frmProgress::HideWindow() { hide(); }

void frmProgress::Unload()
{
    hide();
    loaded = false;
    barShown = false;
    ProgressBar1->hide();
}

void frmProgress::ShowBar(std::int32_t barTotal)
{
    if (!loaded)
        return;
    // A total of zero or less still shows the bar, but UpdateProgress then leaves it at 0.
    total = barTotal;
    barShown = true;
    ProgressBar1->setValue(0);
    ProgressBar1->show();
}

void frmProgress::UpdateProgress(std::int32_t value)
{
    if (!loaded || !barShown || total <= 0)
        return;
    // Working in double avoids integer division and overflow of the product. Rounding down keeps
    // 100 for the real end: 199 of 200 gives 99. Values outside the range are clamped, so 250 of
    // 200 shows 100.
    const double percent = std::floor(static_cast<double>(value) / total * 100.0);
    ProgressBar1->setValue(static_cast<int>(std::clamp(percent, 0.0, 100.0)));
}

void frmProgress::HideBar()
{
    barShown = false;
    ProgressBar1->hide();
}

QString frmProgress::LabelText() const { return lblProgress->text(); }

int frmProgress::BarValue() const { return ProgressBar1->value(); }

// Answers from the flags, because the bar widget itself counts as invisible while its window is
// hidden.
bool frmProgress::BarVisible() const { return loaded && barShown; }

void frmProgress::reject()
{
    // Cancel, the close box and Escape: the waiting exchange sees the flag at its next turn.
    ws.AbortRequested = true;
    // Unload hides the window without QDialog::reject, so no finished or rejected signal is sent;
    // it leaves the abort flag set.
    Unload();
}

void frmProgress::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || isActiveWindow())
        return;
    // Back to the front when another window takes the focus, unless that window is a message or dialog
    // shown over it (a message box must stay readable).
    QTimer::singleShot(0, this, [this] {
        // Looked up in the queued call, when the change of activation is over and a newly opened
        // modal window is known.
        const QWidget* modal = QApplication::activeModalWidget();
        if (isVisible() && (!modal || modal == this))
            raise();
    });
}

void frmProgress::CentreOnScreen()
{
    const QScreen* where = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!where)
        return;
    const QRect area = where->availableGeometry();
    // Half the size is taken off the centre: a 400 by 120 window on a centre of (960, 540) goes to
    // (760, 480).
    move(area.center() - QPoint(width() / 2, height() / 2));
}
