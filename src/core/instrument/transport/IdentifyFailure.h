#pragma once
#include <QString>

class InstrumentLink;

// What a failed identification tells the user: the identification's message (or "Undefined error.  Could not
// get meter information" when it has none) when the meter answered, otherwise that the program failed to
// connect, with the hint about port permissions when there is one.
QString IdentifyFailureText(const InstrumentLink& link, const QString& message);
