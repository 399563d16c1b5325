#pragma once
#include "core/instrument/download/DriverWindows.h"

#include <QString>
#include <QTextStream>

// The progress window of a download without a display: each new label and each log the driver starts reading
// is one line on the stream (tremora-cli's standard error). There is no Cancel: an interrupted program writes
// nothing.
class ConsoleProgressWindow : public ProgressWindow {
public:
    explicit ConsoleProgressWindow(QTextStream& out) : out_(out) {}

    void SetLabel(const QString& text) override;
    void ShowWindow() override {}
    void HideWindow() override {}
    void Unload() override {}
    // The bar's steps are the blocks of one log, too many for lines of their own.
    void ShowBar(std::int32_t) override {}
    void UpdateProgress(std::int32_t) override {}
    void HideBar() override {}
    void ReadingLog(int logNumber, int logCount) override;

private:
    QTextStream& out_;
    QString last_;
};
