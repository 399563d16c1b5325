#pragma once
#include <QByteArray>
#include <QString>

// How an operation with the meter ended. The outcome travels as this status (and never as text) until a window
// or the command line shows it; InstrumentErrorText gives the text they show.
enum class InstrumentStatus {
    Success,
    NoDevice,       // no port could be opened, or none had a meter on it
    NoAccess,       // a port exists but this user may not open it
    Timeout,        // the meter did not answer (in full) within the limit
    ProtocolError,  // the meter answered something the protocol does not allow
    Cancelled,      // the user cancelled while the operation waited
    IoError,        // the port failed: ErrorNumber and ErrorText say how
};

// The outcome of one operation: its status, the bytes it received, and for a failure the port's error number
// and description, or what was wrong with the reply.
struct InstrumentResult {
    InstrumentStatus Status = InstrumentStatus::Success;
    QByteArray Bytes;
    int ErrorNumber = 0;
    QString ErrorText;

    bool Ok() const { return Status == InstrumentStatus::Success; }
    bool Failed() const { return Status != InstrumentStatus::Success && Status != InstrumentStatus::Cancelled; }

    static InstrumentResult Received(const QByteArray& bytes) { return {InstrumentStatus::Success, bytes, 0, {}}; }
    static InstrumentResult Of(InstrumentStatus status, const QString& text = {}) { return {status, {}, 0, text}; }
    static InstrumentResult PortFailure(int number, const QString& description)
    {
        return {InstrumentStatus::IoError, {}, number, description};
    }
};

// What a failure is, as the messages put it after their "ERROR - " or "Error Downloading Data:\n- ":
// "TIMED OUT", "10: Port is not open" (the port's number and description), a protocol fault's description
// ("Unexpected USB_INFO length returned"); empty for a success or a cancel.
QString InstrumentFailureDetail(const InstrumentResult& result);
// "ERROR - " and the detail: "ERROR - TIMED OUT", "ERROR - 10: Port is not open".
QString InstrumentErrorText(const InstrumentResult& result);
