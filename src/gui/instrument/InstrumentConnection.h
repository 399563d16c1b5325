#pragma once
#include "core/instrument/transport/CommEventHandler.h"
#include "core/instrument/journal/DownloadJournal.h"
#include "core/instrument/transport/InstrumentLink.h"
#include "core/instrument/transport/QtSerialPortDevice.h"

struct Workspace;

// The main window's serial port (`Comm`) with the exchanges over it and the handler of its event
// notifications. The port is closed while no instrument operation runs.
struct InstrumentConnection {
    explicit InstrumentConnection(Workspace& ws);

    QtSerialPortDevice Port;
    InstrumentLink Link;
    CommEventHandler Events;
    // The recovery journal of the downloads, in the user's state folder.
    DownloadJournal Journal;
};

// The status bar text that says the program talks to the simulated meter (TREMORA_SIMULATED_METER set to 1
// by the run script when it started one); empty otherwise.
QString SimulatedMeterNotice();
