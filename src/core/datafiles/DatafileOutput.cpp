#include "datafiles/DatafileOutput.h"

#include "datafiles/Cp1252.h"
#include "datafiles/DatafileNumbers.h"
#include "model/FileNumber.h"

#include <QFileInfo>
#include <charconv>
#include <cstring>

namespace {
// The output is written in pieces of this size; the room beyond it takes one field or line without a check
// in between.
constexpr std::size_t FlushSize = 1 << 20;
constexpr std::size_t Slack = 1 << 16;
}  // namespace

DatafileOutput::DatafileOutput(const QString& path) : file_(path)
{
    if (path.isEmpty())
        throw DatafileError::BadFileName();
    if (QFileInfo(path).isDir())
        throw DatafileError::AccessError();
    if (!file_.open(QIODevice::WriteOnly))
        Fail();
    capacity_ = FlushSize + Slack;
    buffer_ = std::make_unique_for_overwrite<char[]>(capacity_);
    pos_ = buffer_.get();
    limit_ = pos_ + capacity_;
}

DatafileOutput::~DatafileOutput()
{
    // Not committed: the temporary file is removed and the target stays as it was.
    if (file_.isOpen())
        file_.cancelWriting();
}

void DatafileOutput::Fail()
{
    const auto error = file_.error();
    file_.cancelWriting();
    switch (error) {
    case QFileDevice::ResourceError:
        throw DatafileError::DiskFull();
    case QFileDevice::PermissionsError:
        throw DatafileError::PermissionDenied();
    case QFileDevice::OpenError:
        throw DatafileError::AccessError();
    default:
        throw DatafileError::DeviceError();
    }
}

void DatafileOutput::MakeRoom(std::size_t n)
{
    // The line's text goes first, so what follows stays in order.
    const std::size_t line = line_.size();
    if (static_cast<std::size_t>(limit_ - pos_) < line + n) {
        Flush();
        if (capacity_ < line + n) {
            capacity_ = line + n + Slack;
            buffer_ = std::make_unique_for_overwrite<char[]>(capacity_);
            pos_ = buffer_.get();
            limit_ = pos_ + capacity_;
        }
    }
    if (line != 0) {
        std::memcpy(pos_, line_.data(), line);
        pos_ += line;
        line_.clear();
    }
}

void DatafileOutput::EndLineAt(char* p)
{
    p[0] = '\r';
    p[1] = '\n';
    pos_ = p + 2;
    if (static_cast<std::size_t>(pos_ - buffer_.get()) >= FlushSize)
        Flush();
}

void DatafileOutput::EndLine()
{
    EndLineAt(Room(2));
}

void DatafileOutput::Text(const QString& text)
{
    EndLineAt(PutCp1252Blanking(Room(static_cast<std::size_t>(text.size()) + 2), text));
}

void DatafileOutput::Raw(std::string_view bytes)
{
    char* p = Room(bytes.size() + 2);
    if (!bytes.empty())
        std::memcpy(p, bytes.data(), bytes.size());
    EndLineAt(p + bytes.size());
}

void DatafileOutput::Integer(std::int64_t value)
{
    char* p = Room(24);
    EndLineAt(std::to_chars(p, p + 22, value).ptr);
}

void DatafileOutput::Printed(std::int64_t value)
{
    char* p = Room(26);
    if (value >= 0)
        *p++ = ' ';
    p = std::to_chars(p, p + 22, value).ptr;
    *p++ = ' ';
    EndLineAt(p);
}

void DatafileOutput::GeneralNumber(double value, int decimals)
{
    const QByteArray general = FormatFileNumber(value, decimals).toLatin1();
    char* p = Room(static_cast<std::size_t>(general.size()));
    std::memcpy(p, general.constData(), static_cast<std::size_t>(general.size()));
    pos_ = p + general.size();
}

void DatafileOutput::Real(double value)
{
    Number(value, -1);
    EndLine();
}

void DatafileOutput::Real(float value)
{
    std::string text;
    AppendFileNumber(text, value, -1);
    Raw(text);
}

void DatafileOutput::Boolean(bool value)
{
    Raw(value ? "True" : "False");
}

void DatafileOutput::Flush()
{
    const qint64 size = pos_ - buffer_.get();
    if (size == 0)
        return;
    const qint64 written = file_.write(buffer_.get(), size);
    if (written != size)
        Fail();
    pos_ = buffer_.get();
}

void DatafileOutput::Commit()
{
    Room(0);  // a line left without its end
    Flush();
    if (!file_.flush())
        Fail();
    if (!file_.commit()) {
        const auto error = file_.error();
        throw error == QFileDevice::ResourceError ? DatafileError::DiskFull() : DatafileError::AccessError();
    }
}
