#include "core/instrument/download/ConsoleProgressWindow.h"

void ConsoleProgressWindow::SetLabel(const QString& text)
{
    // The drivers set some labels again on the same step; one line says it.
    if (text == last_)
        return;
    last_ = text;
    out_ << text << Qt::endl;
}

void ConsoleProgressWindow::ReadingLog(int logNumber, int logCount)
{
    out_ << QStringLiteral("Reading log %1 of %2").arg(logNumber).arg(logCount) << Qt::endl;
}
