#pragma once
#include "core/instrument/download/DriverWindows.h"

class InstrumentLink;
struct Workspace;

// The Download command without its windows, shared by the desktop program and tremora-cli: shows the
// progress window with "Identifying Instrument.", identifies the meter, runs the driver of its family (which
// lists the logs in the selection window and builds the folder of the chosen ones) and reports a failed
// identification through the Prompter. True when the driver ran to the end without a message; the folder it
// filled or made is then ws.CurrentFolder.
bool DownloadFromMeter(Workspace& ws, InstrumentLink& link, DriverWindows& windows);

