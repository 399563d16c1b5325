/*
 * Chooses the message after a failed identification by whether a meter responded.
 * InstrumentLink::Identify sets both InstrumentResponded and PortAccessHint, so it must have run
 * first; the given message is used only when a meter responded.
 */
#include "core/instrument/transport/IdentifyFailure.h"

#include "core/app/Workspace.h"
#include "core/instrument/transport/InstrumentLink.h"

QString IdentifyFailureText(const InstrumentLink& link, const QString& message)
{
    const Workspace& ws = link.ws();
    if (ws.InstrumentResponded)
        return message.isEmpty() ? QStringLiteral("Undefined error.  Could not get meter information") : message;
    QString text = ws.App.AppTitle + QStringLiteral(" failed to connect to your instrument.  Please ensure your "
                                                    "download cable is connected and try again.");
    if (!link.PortAccessHint.isEmpty())
        text += QStringLiteral("\n\n") + link.PortAccessHint;
    return text;
}
