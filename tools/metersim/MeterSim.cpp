/*
 * Plays a meter on the master side of a pseudo-terminal, so that a client can talk to it as to a
 * serial device. Open must succeed before Run, which polls the descriptor that Open leaves in
 * master_. Run gathers bytes in input_, cuts them into frames and passes each to the record file
 * and then to Handle, which picks the reply by command and sends it through Reply. The chosen
 * fault bends this path at single points. It all happens on one thread, so a delay before a reply
 * also holds back reading.
 */
#include "MeterSim.h"

#include "core/instrument/transport/ByteCodecs.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

void Sleep(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace

MeterSim::~MeterSim()
{
    if (record_)
        std::fclose(record_);
    // A hangup fault has already closed the master and set it to -1, so it is not closed twice.
    if (master_ >= 0)
        ::close(master_);
}

bool MeterSim::Open(QString& error)
{
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
        error = QStringLiteral("cannot open a pseudo-terminal: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    // The frames are binary. Without raw mode the terminal would echo replies back as if the
    // client had sent them, translate line ends and take the closing 03 for Ctrl-C.
    termios tio{};
    if (::tcgetattr(master_, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::tcsetattr(master_, TCSANOW, &tio);
    }
    const char* name = ::ptsname(master_);
    if (!name) {
        error = QStringLiteral("no device name for the pseudo-terminal");
        return false;
    }
    // ptsname returns a static buffer, so the name is copied at once.
    devicePath_ = QString::fromLocal8Bit(name);
    if (!options_.RecordPath.isEmpty()) {
        record_ = std::fopen(options_.RecordPath.toLocal8Bit().constData(), "a");
        if (!record_) {
            error = QStringLiteral("cannot write %1").arg(options_.RecordPath);
            return false;
        }
    }
    return true;
}

int MeterSim::Run()
{
    char buffer[4096];
    while (!hungUp_) {
        pollfd p{master_, POLLIN, 0};
        const int ready = ::poll(&p, 1, 100);
        if (ready < 0 && errno != EINTR)
            return 1;
        if (ready <= 0)
            continue;
        // Input is read before a hangup is looked at, so a request sent just before the client
        // closed is still handled. While no client has the line open, poll can return at once, and
        // the short sleeps keep the loop from spinning.
        if (p.revents & POLLIN) {
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n > 0) {
                input_.append(buffer, static_cast<int>(n));
                lineUsed_ = true;
            } else {
                // No client has the line open: EIO until one opens it again.
                LineClosed();
                Sleep(5);
                continue;
            }
        } else if (p.revents & (POLLHUP | POLLERR)) {
            LineClosed();
            Sleep(5);
            continue;
        }
        // Frames: 02, command, length, payload, 03. Anything before a start byte is dropped.
        for (;;) {
            const int start = input_.indexOf(char(0x02));
            if (start < 0) {
                input_.clear();
                break;
            }
            input_.remove(0, start);
            if (input_.size() < 3)
                break;
            // The cast keeps lengths above 127 from turning negative. The length alone finds the
            // end of a frame, so 02 or 03 inside a payload does not split it: with length 8 the
            // frame is 12 bytes. An incomplete frame stays in input_ for the next read.
            const int length = static_cast<std::uint8_t>(input_[2]);
            if (input_.size() < length + 4)
                break;
            const QByteArray frame = input_.left(length + 4);
            input_.remove(0, length + 4);
            // Recorded before it is handled, so the file also shows requests that a fault leaves
            // unanswered.
            Record(frame);
            Handle(frame);
            if (hungUp_)
                break;
        }
    }
    return 0;
}

// The client closed the line: a test waits for this mark instead of waiting a while to see nothing more come.
void MeterSim::LineClosed()
{
    if (!lineUsed_)
        return;
    lineUsed_ = false;
    if (record_ && options_.RecordCloses) {
        std::fprintf(record_, "closed\n");
        std::fflush(record_);
    }
}

void MeterSim::Record(const QByteArray& frame)
{
    if (!record_)
        return;
    std::fprintf(record_, "%s\n", frame.toHex(' ').constData());
    std::fflush(record_);
}

QByteArray MeterSim::Lead(std::uint8_t command) const
{
    QByteArray lead;
    lead.append(char(0x02));
    lead.append(static_cast<char>(command));
    lead.append(char(0x00));
    return lead;
}

void MeterSim::Reply(const QByteArray& bytes)
{
    // A write may take only part of the reply, so the rest is sent in further rounds. A full or
    // interrupted line is tried again; another error drops what is left.
    int written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) {
                Sleep(1);
                continue;
            }
            return;
        }
        written += static_cast<int>(n);
    }
}

void MeterSim::Handle(const QByteArray& frame)
{
    if (options_.Fault == QLatin1String("silence"))
        return;
    const auto command = static_cast<std::uint8_t>(frame[1]);
    const QByteArray payload = frame.mid(3, static_cast<std::uint8_t>(frame[2]));
    const bool familyB = meter_.Family == 'B';
    const QByteArray trailer(1, char(0x03));

    switch (command) {
    case 0x01: {  // USB_INFO
        if (options_.Fault == QLatin1String("reopen") && !usbInfoIgnored_) {
            // The first request goes unanswered; a request after the client reopened the line is answered.
            usbInfoIgnored_ = true;
            return;
        }
        QByteArray r = Lead(command) + LongToBytes(meter_.Firmware);
        if (familyB)
            r += LongToBytes(meter_.Product);
        r += LongToBytes(meter_.Model) + LongToBytes(meter_.Serial);
        if (options_.Fault == QLatin1String("usbinfo-length"))
            r += QByteArray(2, '\0');
        Reply(r + trailer);
        return;
    }
    case 0x02:  // LOG_COUNT
        Reply(Lead(command) + LongToBytes(static_cast<std::int32_t>(meter_.Logs.size())) + trailer);
        return;
    case 0x03: {  // LOG_HEADER
        const int index = LongAt(payload, 0);
        // An index outside the logs is answered with a header of zeros in the family's size.
        QByteArray header(familyB ? 156 : 56, '\0');
        if (index >= 0 && index < static_cast<int>(meter_.Logs.size()))
            header = meter_.Logs[static_cast<size_t>(index)].Header;
        Reply(Lead(command) + header + trailer);
        return;
    }
    case 0x04: {  // LOG_DATA
        const int index = LongAt(payload, 0);
        const int offset = LongAt(payload, 4);
        const int base = familyB ? 152 : 52;
        QByteArray data;
        if (index >= 0 && index < static_cast<int>(meter_.Logs.size())) {
            const SimLog& log = meter_.Logs[static_cast<size_t>(index)];
            const int length = LongAt(log.Header, 0);
            // The block ends at the length stated in the header, not at the end of Body, and a
            // shorter Body is filled up with zeros. Family A with length 400: offset 52 gives 255
            // bytes from the start of Body, offset 307 gives the last 93, offset 400 gives none.
            const int count = std::clamp(length - offset, 0, 255);
            data = log.Body.mid(std::max(0, offset - base), count);
            if (data.size() < count)
                data.append(QByteArray(count - data.size(), '\0'));
        }
        // With HangupAfter 1 the first block is served and the second request closes the line.
        if (options_.Fault == QLatin1String("hangup") && dataReplies_ >= options_.HangupAfter) {
            ::close(master_);
            master_ = -1;
            hungUp_ = true;
            return;
        }
        if (options_.BlockDelayMs > 0)
            Sleep(options_.BlockDelayMs);
        if (options_.Fault == QLatin1String("late-data"))
            Sleep(options_.LateMs);
        ++dataReplies_;
        // Drops the last two data bytes and the trailer: a block of 93 bytes goes out as 94 bytes
        // instead of 97.
        if (options_.Fault == QLatin1String("short-data")) {
            Reply(Lead(command) + data.left(std::max(0, static_cast<int>(data.size()) - 2)));
            return;
        }
        // Only the data changes; the framing and the length stay right.
        if (options_.Fault == QLatin1String("garbled-data"))
            for (char& c : data)
                c = static_cast<char>(c ^ 0x5A);
        Reply(Lead(command) + data + trailer);
        return;
    }
    case 0x05:  // FIRMWARE_DATA: acknowledged with five bytes
        if (options_.BlockDelayMs > 0)
            Sleep(options_.BlockDelayMs);
        Reply(Lead(command) + QByteArray(1, char(0x06)) + trailer);
        return;
    case 0x06:  // FIRMWARE_START: acknowledged with four bytes
        Reply(Lead(command) + trailer);
        return;
    default:
        return;
    }
}
