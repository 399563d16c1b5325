#pragma once
#include "core/instrument/firmware/FirmwareUpdate.h"

#include <QDialog>

class InstrumentLink;
class QLabel;
class QProgressBar;
class QPushButton;
struct Workspace;

// "Update Instrument": shows the meter's firmware version and the outcome of the version check, and on Update
// downloads the offered image, converts it and sends it to the meter with a bar for each step. Exit, Escape and
// the close box set AbortRequested (ending a running fetch or transfer) and close the window.
class frmUpdateFirmware : public QDialog {
    Q_OBJECT
public:
    // link holds the identification, with the meter's port open.
    frmUpdateFirmware(Workspace& ws, InstrumentLink& link, QWidget* parent = nullptr);
    ~frmUpdateFirmware() override;

    // The update's logic; its settings (server, flasher library) may be changed before Update is pressed.
    FirmwareUpdate& Updater() { return update; }

    // Bar value and "Downloaded n%".
    void ShowDownloadProgress(int percent);
    void ShowUploadProgress(int percent);

    // The version check; run once when the window first shows.
    void CheckVersion();
    // True once the version check has shown its outcome.
    bool CheckDone() const { return checkDone; }
    // True while Update runs.
    bool Busy() const { return busy; }

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void GetFirmware();
    void CentreOnScreen();

    Workspace& ws;
    InstrumentLink& link;
    FirmwareUpdate update;
    bool checkStarted = false;
    bool checkDone = false;
    bool busy = false;

    QLabel* lblMainMessage = nullptr;
    QLabel* lblStep1Title = nullptr;
    QLabel* lblStep1Content = nullptr;
    QLabel* lblStep2Title = nullptr;
    QLabel* lblStep2Content = nullptr;
    QLabel* lblUpdateNotification = nullptr;
    QProgressBar* downloadProgressBar = nullptr;
    QLabel* lblDownloadProgress = nullptr;
    QProgressBar* uploadProgressBar = nullptr;
    QLabel* lblFirmwareUpdate = nullptr;
    QPushButton* cmdGetFirmware = nullptr;
    QPushButton* cmdExit = nullptr;
};
