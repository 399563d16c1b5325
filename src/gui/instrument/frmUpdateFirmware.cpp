/*
 * Takes the user through a firmware update: check, offer, transfer, result. The first show event
 * queues CheckVersion, whose result decides whether the Update button is enabled; the button runs
 * GetFirmware, which stays inside FirmwareUpdate::Update until it ends. Meanwhile the updater
 * reports back through the callbacks set in the constructor. Events are processed during this
 * work, so reject can run in the middle of it; it signals through ws.AbortRequested and the
 * updater's Cancel.
 */
#include "gui/instrument/frmUpdateFirmware.h"

#include "gui/app/EditionResources.h"
#include "core/app/Workspace.h"
#include "core/instrument/transport/InstrumentLink.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Orange marks the version found on opening, green a check that worked or a finished installation,
// and red a check that failed.
const QColor OrangeBand(255, 128, 0);
const QColor GreenBand(150, 255, 150);
const QColor ErrorBand(255, 150, 150);

QLabel* NewLabel(QWidget* parent, const char* name, const QString& text = {})
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

// A label does not fill its own background by default, hence the auto fill. The text is forced to
// black so that it stays readable on these light colours under a dark theme. It may be called
// again on the same label to change the colour.
void PaintBand(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    label->setAutoFillBackground(true);
    label->setMargin(8);
}

}  // namespace

// The installed version is read here, so the link must already hold the identification. The member
// named update hides QWidget::update() within this class; a repaint request has to name the base
// class.
frmUpdateFirmware::frmUpdateFirmware(Workspace& workspace, InstrumentLink& instrumentLink, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      ws(workspace), link(instrumentLink), update(workspace, instrumentLink)
{
    setObjectName(QStringLiteral("frmUpdateFirmware"));
    setWindowTitle(QStringLiteral("Update Instrument"));
    setWindowIcon(EditionIcon(ws.App.Edition));
    setModal(true);

    // The installed version in the same form as the offered one (1.20 beside 1.35).
    lblMainMessage = NewLabel(this, "lblMainMessage",
                              QStringLiteral("Your instrument has firmware version ") +
                                  FormatVersion(update.CurrentVersion(), ws.App.Locale));
    QFont bold = lblMainMessage->font();
    bold.setBold(true);
    bold.setPointSize(12);
    lblMainMessage->setFont(bold);
    PaintBand(lblMainMessage, OrangeBand);

    lblStep1Title = NewLabel(this, "lblStep1Title", QStringLiteral("STEP 1 "));
    lblStep1Content = NewLabel(this, "lblStep1Content",
                               QStringLiteral("Ensure instrument battery is fully charged (re-programming may take up "
                                              "to 20 minutes)"));
    lblStep2Title = NewLabel(this, "lblStep2Title", QStringLiteral("STEP2"));
    lblStep2Content = NewLabel(this, "lblStep2Content",
                               QStringLiteral("Click on 'Update' to begin. If Update is not available please see the "
                                              "green message box."));
    for (QLabel* l : {lblStep1Title, lblStep2Title}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    // A fixed width gives the wrapped text a definite height, which the fixed-size layout needs to
    // fit the window around it.
    for (QLabel* l : {lblStep1Content, lblStep2Content}) {
        l->setWordWrap(true);
        l->setFixedWidth(380);
    }

    lblUpdateNotification = NewLabel(this, "lblUpdateNotification");
    lblUpdateNotification->setWordWrap(true);
    // Keeps room for the outcome, which is still empty when the window opens.
    lblUpdateNotification->setMinimumHeight(48);
    PaintBand(lblUpdateNotification, GreenBand);

    downloadProgressBar = new QProgressBar(this);
    downloadProgressBar->setObjectName(QStringLiteral("downloadProgressBar"));
    lblDownloadProgress = NewLabel(this, "lblDownloadProgress");
    uploadProgressBar = new QProgressBar(this);
    uploadProgressBar->setObjectName(QStringLiteral("uploadProgressBar"));
    for (QProgressBar* bar : {downloadProgressBar, uploadProgressBar}) {
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setTextVisible(false);
    }
    lblFirmwareUpdate = NewLabel(this, "lblFirmwareUpdate");

    cmdGetFirmware = new QPushButton(QStringLiteral("Update"), this);
    cmdGetFirmware->setObjectName(QStringLiteral("cmdGetFirmware"));
    // Without this, Enter could press the button and start an update by accident.
    cmdGetFirmware->setAutoDefault(false);
    cmdGetFirmware->setEnabled(false);
    connect(cmdGetFirmware, &QPushButton::clicked, this, &frmUpdateFirmware::GetFirmware);
    cmdExit = new QPushButton(QStringLiteral("Exit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setAutoDefault(false);
    connect(cmdExit, &QPushButton::clicked, this, &frmUpdateFirmware::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblMainMessage);
    auto* steps = new QGridLayout;
    steps->addWidget(lblStep1Title, 0, 0);
    steps->addWidget(lblStep1Content, 0, 1);
    steps->addWidget(lblStep2Title, 1, 0);
    steps->addWidget(lblStep2Content, 1, 1);
    layout->addLayout(steps);
    layout->addWidget(lblUpdateNotification);
    auto* download = new QHBoxLayout;
    download->addWidget(downloadProgressBar, 1);
    download->addWidget(lblDownloadProgress);
    layout->addLayout(download);
    layout->addWidget(uploadProgressBar);
    layout->addWidget(lblFirmwareUpdate);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdGetFirmware);
    buttons->addWidget(cmdExit);
    layout->addLayout(buttons);
    // The window takes the layout's size, so longer outcome texts enlarge it and the user cannot
    // resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Gives the label its first text, "Downloaded 0%"; the bar is already at 0.
    ShowDownloadProgress(0);
    // The callbacks capture this window and are held by its own member, so they go when the window
    // goes.
    update.ShowDownloadProgress = [this](int percent) { ShowDownloadProgress(percent); };
    update.ShowUploadProgress = [this](int percent) { ShowUploadProgress(percent); };
    update.FlashStarting = [this] {
        lblFirmwareUpdate->setText(QStringLiteral("Flash Uploading - Please Wait..."));
        // Lets the text be painted before the flash step begins. It also delivers waiting clicks
        // and keys, so reject may run here.
        QApplication::processEvents();
    };
}

frmUpdateFirmware::~frmUpdateFirmware() = default;

// Expects 0 to 100. The bar ignores a value outside its range, while the label would still print
// it.
void frmUpdateFirmware::ShowDownloadProgress(int percent)
{
    downloadProgressBar->setValue(percent);
    lblDownloadProgress->setText(QStringLiteral("Downloaded %1%").arg(percent));
}

void frmUpdateFirmware::ShowUploadProgress(int percent)
{
    uploadProgressBar->setValue(percent);
    // The exchange of each block runs the events, which paints the bar.
}

void frmUpdateFirmware::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    CentreOnScreen();
    // A show event can come more than once, for instance after minimising. The window is centred
    // each time, but the check is queued once; the flag is set before the timer fires so that a
    // second event cannot queue another.
    if (!checkStarted) {
        checkStarted = true;
        // Once the window is up, so it shows while the list is fetched.
        QTimer::singleShot(0, this, &frmUpdateFirmware::CheckVersion);
    }
}

void frmUpdateFirmware::CentreOnScreen()
{
    const QScreen* where = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!where)
        return;
    // The size must be settled first, because the centring below uses width and height.
    adjustSize();
    move(where->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

void frmUpdateFirmware::CheckVersion()
{
    lblFirmwareUpdate->clear();
    downloadProgressBar->setValue(0);
    uploadProgressBar->setValue(0);
    // Disabled before the check, so Update cannot be pressed on the strength of an earlier result
    // while this one is pending.
    cmdGetFirmware->setEnabled(false);
    const VersionCheckResult result = update.CheckVersion();
    // The window is being closed, so the result is dropped and CheckDone stays false. The flag
    // must be clear when the check starts, or its outcome is never shown.
    if (ws.AbortRequested)
        return;
    lblUpdateNotification->setText(result.Outcome);
    // A list that could not be had is an error, not an outcome of the check.
    PaintBand(lblUpdateNotification, result.Failed ? ErrorBand : GreenBand);
    cmdGetFirmware->setEnabled(result.UpdateOffered);
    checkDone = true;
}

void frmUpdateFirmware::GetFirmware()
{
    // Update runs events, so a second call could arrive while the first is still on the stack;
    // busy turns it away. Chosen must be set because its version is read after success.
    if (busy || !update.Chosen)
        return;
    busy = true;
    cmdGetFirmware->setEnabled(false);
    // Paints the disabled button before the long call. Since busy is already set, a click still
    // waiting in the queue has no effect.
    QApplication::processEvents();
    ShowDownloadProgress(0);
    const FirmwareUpdate::Result result = update.Update();
    if (result == FirmwareUpdate::Result::Completed) {
        lblFirmwareUpdate->setText(QStringLiteral("Firmware update complete. Please restart instrument."));
        // Fills the bar whatever percentage was reported last. The button stays disabled from the
        // start of this method, so the same image is not offered again.
        uploadProgressBar->setValue(100);
        // The window no longer names the version the meter had: it has the one just sent, and nothing is offered.
        const QString installed = FormatVersion(update.Chosen->Version, ws.App.Locale);
        lblMainMessage->setText(QStringLiteral("Your instrument has firmware version ") + installed);
        PaintBand(lblMainMessage, GreenBand);
        lblUpdateNotification->setText(
            QStringLiteral("Firmware version %1 has been installed. Restart the instrument to use it.").arg(installed));
        PaintBand(lblUpdateNotification, GreenBand);
    } else {
        lblFirmwareUpdate->clear();
        uploadProgressBar->setValue(0);
        // A failed update may be tried again; an abandoned one ends with the window.
        cmdGetFirmware->setEnabled(result == FirmwareUpdate::Result::Failed);
    }
    // Reached on success, failure and abandonment alike; leaving it set would block a retry.
    busy = false;
}

void frmUpdateFirmware::reject()
{
    // Exit, Escape and the close box: a running fetch ends at once, a transfer before its next block.
    ws.AbortRequested = true;
    update.Cancel();
    QDialog::reject();
}
