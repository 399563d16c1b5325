/*
 * Turns an operation's outcome into the text shown to the user, with nothing for a success or a
 * cancel.
 */
#include "core/instrument/transport/InstrumentResult.h"

QString InstrumentFailureDetail(const InstrumentResult& result)
{
    switch (result.Status) {
    case InstrumentStatus::Success:
    case InstrumentStatus::Cancelled: return {};
    case InstrumentStatus::Timeout: return QStringLiteral("TIMED OUT");
    // The description goes in last, so a percent marker inside it is not replaced.
    case InstrumentStatus::IoError: return QStringLiteral("%1: %2").arg(result.ErrorNumber).arg(result.ErrorText);
    case InstrumentStatus::NoDevice:
    case InstrumentStatus::NoAccess:
    case InstrumentStatus::ProtocolError: return result.ErrorText;
    }
    return result.ErrorText;
}

QString InstrumentErrorText(const InstrumentResult& result)
{
    // Tested first, so a bare "ERROR - " never appears for those two.
    return result.Ok() || result.Status == InstrumentStatus::Cancelled
               ? QString()
               : QStringLiteral("ERROR - ") + InstrumentFailureDetail(result);
}
