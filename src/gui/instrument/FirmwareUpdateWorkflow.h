#pragma once

class InstrumentLink;
class QWidget;
struct Workspace;

// Help, "Update Instrument...": identifies the meter behind the progress window, then shows the firmware window
// modally over parent, or the identification's failure. The port is closed when the window closes.
void RunFirmwareUpdate(Workspace& ws, InstrumentLink& link, QWidget* parent);
