/*
 * Ties the serial port, its link, its event handler and the download journal into one object.
 */
#include "gui/instrument/InstrumentConnection.h"

#include "core/app/Workspace.h"

// Port is declared first and therefore built before Link and Events, which are both given it.
InstrumentConnection::InstrumentConnection(Workspace& ws)
    : Link(ws, Port), Events(ws.Prompt(), Port), Journal(DownloadJournal::DefaultFolder())
{
    Events.Attach();
}

QString SimulatedMeterNotice()
{
    if (qEnvironmentVariable("TREMORA_SIMULATED_METER") != QLatin1String("1"))
        return {};
    return QStringLiteral("Simulated meter attached (demo data)");
}
