#pragma once
// Helpers of the firmware update tests: payloads, images made by tremora-firmware-pack, version lists and the
// frames a meter is expected to receive.
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>
#include <cstdint>
#include <optional>
#include <vector>

namespace firmware_test {

// Bytes 0, 1, 2, ... 255, 0, 1, ...: every frame byte value (start, end) appears inside the payload.
inline QByteArray Payload(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 7 + 3);
    return bytes;
}

// CRC-32 as zlib computes it, bit by bit.
inline std::uint32_t Crc32(const QByteArray& bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        crc ^= static_cast<std::uint8_t>(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline QByteArray Le32(std::uint32_t v)
{
    QByteArray b;
    for (int i = 0; i < 4; ++i)
        b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    return b;
}

// The image tremora-firmware-pack (at tool) makes of payload for family 'A' or 'B'; empty on failure.
inline QByteArray PackImage(const QString& tool, const QString& folder, char family, const QByteArray& payload)
{
    const QString in = QDir(folder).filePath(QStringLiteral("payload.bin"));
    const QString out = QDir(folder).filePath(QStringLiteral("image.bin"));
    QFile f(in);
    if (!f.open(QIODevice::WriteOnly) || f.write(payload) != payload.size())
        return {};
    f.close();
    QProcess p;
    p.start(tool, {QStringLiteral("--family"), QString(QLatin1Char(family)), in, out});
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    QFile image(out);
    return image.open(QIODevice::ReadOnly) ? image.readAll() : QByteArray();
}

// A version list with one kind holding versions given as {number, minimum, location}.
struct ListedVersion {
    QString Number, Minimum, Location;
};
inline QByteArray VersionList(const QString& kind, const std::vector<ListedVersion>& versions)
{
    QString xml = QStringLiteral("<?xml version=\"1.0\"?>\n<firmware>\n  <instrument name=\"other\">\n"
                                 "    <version><number>999</number><minimum/><location>/nowhere</location></version>\n"
                                 "  </instrument>\n  <instrument name=\"%1\">\n")
                      .arg(kind);
    for (const ListedVersion& v : versions)
        xml += QStringLiteral("    <version><number>%1</number><minimum>%2</minimum><location>%3</location>"
                              "</version>\n")
                   .arg(v.Number, v.Minimum, v.Location);
    xml += QStringLiteral("  </instrument>\n</firmware>\n");
    return xml.toUtf8();
}

// A recording with repeated USB_INFO frames at its start taken as one: a meter that answers late under load is
// asked again by the identification, which is not what these tests look at.
inline QStringList WithOneUsbInfo(QStringList frames)
{
    while (frames.size() > 1 && frames[0] == QLatin1String("02 01 00 03") && frames[1] == frames[0])
        frames.removeFirst();
    return frames;
}

// The line the simulated meter (started with --record-closes) writes to its record when the program closes the
// port after using it.
inline const QString SimClosedMark = QStringLiteral("closed");

// Every frame the simulated meter recorded in the file at path, once it holds at least `count` frames and the
// meter has seen the program close the port after the last of them (the meter reads everything sent before it
// sees the line closed, so nothing sent can come later); after five seconds, no value.
// With oneUsbInfo false, the frames come as recorded (a repeated identification stays).
inline std::optional<QStringList> RecordUntilClosed(const QString& path, int count, bool oneUsbInfo = true)
{
    QElapsedTimer t;
    t.start();
    do {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) {
            QStringList lines = QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            const bool closedLast = !lines.isEmpty() && lines.last() == SimClosedMark;
            lines.removeAll(SimClosedMark);
            const QStringList frames = oneUsbInfo ? WithOneUsbInfo(lines) : lines;
            if (closedLast && frames.size() >= count)
                return frames;
        }
        QThread::msleep(10);
    } while (t.elapsed() < 5000);
    return std::nullopt;
}

inline QString Hex(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex(' ')); }

// The frames (as the simulated meter records them) of a whole transfer of payload in blocks of the given sizes:
// FIRMWARE_START, the blocks and, for family A, the closing block with the payload's CRC-32.
inline QStringList TransferFrames(char family, const QByteArray& payload, const std::vector<int>& blockSizes)
{
    QStringList frames{QStringLiteral("02 06 00 03")};
    int offset = 0;
    for (int size : blockSizes) {
        frames << Hex(QByteArray("\x02\x05", 2) + char(size) + payload.mid(offset, size) + char(0x03));
        offset += size;
    }
    if (family == 'A')
        frames << Hex(QByteArray("\x02\x05\x0c", 3) + Le32(4096) + Le32(4) + Le32(Crc32(payload)) + char(0x03));
    return frames;
}

}  // namespace firmware_test
