#include "datafiles/DatafileOutput.h"

#include "datafiles/Cp1252.h"
#include "datafiles/DatafileNumbers.h"

#include <QFileInfo>

namespace {
constexpr std::size_t FlushSize = 1 << 20;
}

DatafileOutput::DatafileOutput(const QString& path) : file_(path)
{
    if (path.isEmpty())
        throw DatafileError::BadFileName();
    if (QFileInfo(path).isDir())
        throw DatafileError::AccessError();
    if (!file_.open(QIODevice::WriteOnly))
        Fail();
    buffer_.reserve(FlushSize + 4096);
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

void DatafileOutput::EndLine()
{
    buffer_ += "\r\n";
    FlushIfFull();
}

void DatafileOutput::Text(const QString& text)
{
    const std::size_t start = buffer_.size();
    AppendCp1252(buffer_, text);
    for (std::size_t i = start; i < buffer_.size(); ++i)
        if (buffer_[i] == '\r' || buffer_[i] == '\n')
            buffer_[i] = ' ';
    EndLine();
}

void DatafileOutput::Raw(std::string_view bytes)
{
    buffer_.append(bytes);
    EndLine();
}

void DatafileOutput::Integer(std::int64_t value)
{
    AppendFileInteger(buffer_, value);
    EndLine();
}

void DatafileOutput::Printed(std::int64_t value)
{
    AppendPrintedNumber(buffer_, value);
    EndLine();
}

void DatafileOutput::Real(double value)
{
    AppendFileNumber(buffer_, value, -1);
    EndLine();
}

void DatafileOutput::Real(float value)
{
    AppendFileNumber(buffer_, value, -1);
    EndLine();
}

void DatafileOutput::Boolean(bool value)
{
    buffer_ += value ? "True" : "False";
    EndLine();
}

void DatafileOutput::FlushIfFull()
{
    if (buffer_.size() >= FlushSize)
        Flush();
}

void DatafileOutput::Flush()
{
    if (buffer_.empty())
        return;
    const qint64 written = file_.write(buffer_.data(), static_cast<qint64>(buffer_.size()));
    if (written != static_cast<qint64>(buffer_.size()))
        Fail();
    buffer_.clear();
}

void DatafileOutput::Commit()
{
    Flush();
    if (!file_.flush())
        Fail();
    if (!file_.commit()) {
        const auto error = file_.error();
        throw error == QFileDevice::ResourceError ? DatafileError::DiskFull() : DatafileError::AccessError();
    }
}
