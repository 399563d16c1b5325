#pragma once
#include "core/instrument/transport/SerialPort.h"

#include <QSerialPort>
#include <QString>

class Prompter;

// The event code under which a port error reaches the comm-event handler. The port facility reports
// no line events of its own, so every error it raises while open is an error event of its own code
// (1100 + the port's error number), which the handler shows as an unknown error.
int CommEventCodeFor(QSerialPort::SerialPortError error);

// The main window's handler of the port's event notifications. It keeps the event text, the error text and
// the last answer for its whole life; an error with no event text is shown with OK and Cancel, and Cancel
// closes the port.
class CommEventHandler {
public:
    CommEventHandler(Prompter& prompter, SerialPort& port) : prompter_(prompter), port_(port) {}

    // Connects the handler to the port's notifications. A lost connection (cable pulled, meter hung up) is left
    // to the operation that was using the line.
    void Attach();
    void HandleEvent(int eventCode);

    // The text stored for an event code ("" for send and receive).
    static QString TextFor(int eventCode, bool* isError = nullptr);

    QString EventText;
    QString ErrorText;
    int LastAnswer = 0;  // 1 OK, 2 Cancel, 0 none yet
    QByteArray ReceivedHolder;

private:
    Prompter& prompter_;
    SerialPort& port_;
};
