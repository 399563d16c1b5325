/*
 * Turns numeric port events into stored texts and, for errors, a question to the user. Attach
 * routes the port's notifications into HandleEvent, which looks up the text with TextFor, stores
 * it and may close the port on the answer. The stored texts outlast the event that set them, so
 * what one event shows depends on those before it.
 */
#include "core/instrument/transport/CommEventHandler.h"

#include "core/app/Prompter.h"

int CommEventCodeFor(QSerialPort::SerialPortError error)
{
    // TextFor has no case from 1100 up, so these codes take its default branch and cannot be
    // mistaken for the numbered events below.
    return 1100 + static_cast<int>(error);
}

QString CommEventHandler::TextFor(int code, bool* isError)
{
    bool error = true;
    QString text;
    switch (code) {
    case 1: error = false; break;
    case 2: error = false; break;
    case 3: error = false; text = QStringLiteral("Change in CTS Detected"); break;
    case 4: error = false; text = QStringLiteral("Change in DSR Detected"); break;
    case 5: error = false; text = QStringLiteral("Change in CD Detected"); break;
    case 6: error = false; text = QStringLiteral("The Phone is Ringing"); break;
    case 7: error = false; text = QStringLiteral("End of File Detected"); break;
    case 1001: text = QStringLiteral("Break Received"); break;
    case 1002: text = QStringLiteral("CTS Timeout"); break;
    case 1003: text = QStringLiteral("DSR Timeout"); break;
    case 1004: text = QStringLiteral("Framing Error"); break;
    case 1006: text = QStringLiteral("Overrun Error"); break;
    case 1007: text = QStringLiteral("Carrier Detect Timeout"); break;
    case 1008: text = QStringLiteral("Receive Buffer Overflow"); break;
    case 1009: text = QStringLiteral("Parity Error"); break;
    case 1010: text = QStringLiteral("Transmit Buffer Full"); break;
    case 1011: text = QStringLiteral("Error retrieving DCB"); break;
    default: text = QStringLiteral("Unknown error or event"); break;
    }
    // Callers that want just the text may pass null.
    if (isError)
        *isError = error;
    return text;
}

void CommEventHandler::Attach()
{
    // The callback captures this, so the handler must live as long as the port can still call it.
    port_.OnCommEvent = [this](int code, const PortError& error) {
        // A lost line ends the exchange that was waiting on it, and the download says so in one message; asking
        // here as well would stack a second box on it.
        if (error.ConnectionLost)
            return;
        HandleEvent(code);
    };
}

void CommEventHandler::HandleEvent(int code)
{
    bool isError = false;
    const QString text = TextFor(code, &isError);
    if (code == 2) {
        // Each receive event replaces the bytes held from the one before.
        ReceivedHolder = port_.Read();
    } else if (!text.isEmpty()) {
        if (isError)
            ErrorText = text;
        else
            EventText = text;
    }
    // Tests the stored texts, not this event's: once an event text is kept no question is asked,
    // and a kept error text is asked about again at the next event.
    if (EventText.isEmpty() && !ErrorText.isEmpty()) {
        const auto answer = prompter_.Ask(ErrorText, QStringLiteral("Click Cancel to quit, OK to ignore."),
                                          Prompter::Buttons::OKCancel, Prompter::Icon::Critical);
        LastAnswer = answer == Prompter::Answer::OK ? 1 : 2;
        if (answer != Prompter::Answer::OK)
            port_.Close();
    }
}
