#pragma once
#include "core/instrument/download/DriverWindows.h"

#include <QDialog>
#include <cstdint>

class QLabel;
class QProgressBar;
class QPushButton;
struct Workspace;

// The progress window of every instrument operation: a centred label, a bar hidden until asked for, and Cancel.
// Cancel, the close box and Escape set AbortRequested and unload the window. It is shown without blocking its
// caller but application-modal, so nothing else of the program can be started while a meter is being read,
// and it keeps itself in front of the other windows.
class frmProgress : public QDialog, public ProgressWindow {
    Q_OBJECT
public:
    explicit frmProgress(Workspace& ws, QWidget* parent = nullptr);

    // ProgressWindow. SetLabel and ShowWindow load an unloaded window again (which clears AbortRequested);
    // the bar operations do nothing on an unloaded window.
    void SetLabel(const QString& text) override;
    void ShowWindow() override;
    void HideWindow() override;
    void Unload() override;
    void ShowBar(std::int32_t total) override;
    void UpdateProgress(std::int32_t value) override;
    void HideBar() override;

    bool IsLoaded() const { return loaded; }
    QString LabelText() const;
    // The bar's value (0-100) and whether it is shown.
    int BarValue() const;
    bool BarVisible() const;

public slots:
    void reject() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void Load();
    void CentreOnScreen();

    Workspace& ws;
    bool loaded = false;
    bool barShown = false;
    std::int32_t total = 0;

    QLabel* lblProgress = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* cmdCancel = nullptr;
};
