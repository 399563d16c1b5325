#include "core/datafiles/DatafileOutput.h"

#include "core/datafiles/Cp1252.h"
#include "core/datafiles/DatafileText.h"
#include "core/datafiles/DatafileInput.h"
#include "core/datafiles/DatafileNumbers.h"
#include "core/datafiles/FolderSync.h"
#include "core/model/FileNumber.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {
// The output is written in pieces of this size, a whole number of the file system's blocks; the room
// beyond it takes one field or line without a check in between.
constexpr std::size_t FlushSize = 1 << 20;
constexpr std::size_t Slack = 1 << 16;
// Writes that skip the page cache start at and hold whole blocks of this size, from memory aligned to it.
constexpr std::size_t Block = 4096;
}  // namespace

void DatafileOutput::AlignedDelete::operator()(char* p) const
{
    ::operator delete[](p, std::align_val_t{Block});
}

#ifdef Q_OS_UNIX
class DatafileOutput::Writer {
public:
    Writer(int descriptor, bool direct) : descriptor_(descriptor), direct_(direct) {}
    ~Writer()
    {
        if (thread_.joinable()) {
            {
                const std::lock_guard lock(mutex_);
                stop_ = true;
            }
            ready_.notify_all();
            thread_.join();
        }
    }

    // Whether writes skip the page cache; they then hold whole blocks from aligned memory. Read only
    // while no piece is being written.
    bool Direct() const { return direct_; }

    // Waits until the piece handed over before is written; returns the error of a failed write, or 0.
    int Wait()
    {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return !busy_; });
        if (piece_) {
            spare_ = std::move(piece_);
            spareCapacity_ = pieceCapacity_;
        }
        return error_;
    }

    // A buffer of at least the capacity for the next piece (after Wait).
    Buffer TakeSpare(std::size_t capacity)
    {
        if (!spare_ || spareCapacity_ < capacity) {
            spare_.reset(static_cast<char*>(::operator new[](capacity, std::align_val_t{Block})));
            spareCapacity_ = capacity;
        }
        return std::move(spare_);
    }

    // Hands a piece over to be written (after Wait).
    void Start(Buffer buffer, std::size_t capacity, std::size_t size)
    {
        {
            const std::lock_guard lock(mutex_);
            piece_ = std::move(buffer);
            pieceCapacity_ = capacity;
            pieceSize_ = size;
            busy_ = true;
        }
        if (!thread_.joinable() && !alone_) {
            try {
                thread_ = std::thread([this] { Run(); });
            } catch (const std::system_error&) {
                alone_ = true;
            }
        }
        if (alone_) {
            // No thread to be had: written here and now.
            error_ = WriteAll(piece_.get(), pieceSize_);
            busy_ = false;
            return;
        }
        ready_.notify_all();
    }

    // Writes on the calling thread (after Wait); the error, or 0.
    int WriteAll(const char* bytes, std::size_t size)
    {
        while (size > 0) {
            const ssize_t written = ::write(descriptor_, bytes, size);
            if (written > 0) {
                bytes += written;
                size -= static_cast<std::size_t>(written);
                continue;
            }
            const int error = written < 0 ? errno : EIO;
            if (error == EINTR)
                continue;
            // A file system may take the flag but not the writes: then through the page cache.
            if (!(error == EINVAL && direct_ && EndDirect() == 0))
                return error;
        }
        return 0;
    }

    // Writes through the page cache from now on (after Wait); the error, or 0.
    int EndDirect()
    {
#ifdef O_DIRECT
        if (direct_) {
            direct_ = false;
            const int flags = ::fcntl(descriptor_, F_GETFL);
            if (flags == -1 || ::fcntl(descriptor_, F_SETFL, flags & ~O_DIRECT) != 0)
                return errno;
        }
#endif
        return 0;
    }

private:
    void Run()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            ready_.wait(lock, [this] { return busy_ || stop_; });
            if (busy_) {
                const char* bytes = piece_.get();
                const std::size_t size = pieceSize_;
                const bool failed = error_ != 0;
                lock.unlock();
                const int error = failed ? 0 : WriteAll(bytes, size);
                lock.lock();
                if (error != 0)
                    error_ = error;
                busy_ = false;
                ready_.notify_all();
            } else {
                return;
            }
        }
    }

    const int descriptor_;
    bool direct_;
    std::mutex mutex_;
    std::condition_variable ready_;
    Buffer piece_;
    std::size_t pieceCapacity_ = 0;
    std::size_t pieceSize_ = 0;
    bool busy_ = false;
    bool stop_ = false;
    int error_ = 0;
    Buffer spare_;
    std::size_t spareCapacity_ = 0;
    bool alone_ = false;
    std::thread thread_;
};
#else
class DatafileOutput::Writer {};
#endif

DatafileOutput::DatafileOutput(const QString& path) : file_(path)
{
    if (path.isEmpty())
        throw DatafileError::BadFileName();
    // Only a regular file is replaced: a device, FIFO, socket or folder at the path (or at the end of a
    // symbolic link there) is left as it is.
    if (const QString kind = NonRegularKind(path); !kind.isEmpty())
        throw DatafileError::NotRegularFile(kind);
    if (!file_.open(QIODevice::WriteOnly))
        Fail();
    Allocate(FlushSize + Slack);
#ifdef Q_OS_UNIX
    // The file is written through its descriptor, a large file's pieces on a thread of their own. Where
    // the file system allows, the writes go from the buffer to the device without a copy in the page
    // cache: the data has to reach the device before the file is put in place anyway.
    const int descriptor = file_.handle();
    bool direct = false;
#ifdef O_DIRECT
    const int flags = ::fcntl(descriptor, F_GETFL);
    direct = flags != -1 && ::fcntl(descriptor, F_SETFL, flags | O_DIRECT) == 0;
#endif
    writer_ = std::make_unique<Writer>(descriptor, direct);
#endif
}

DatafileOutput::~DatafileOutput()
{
    writer_.reset();
    // Not committed: the temporary file is removed and the target stays as it was.
    if (file_.isOpen())
        file_.cancelWriting();
}

void DatafileOutput::Allocate(std::size_t capacity)
{
    capacity_ = (capacity + Block - 1) / Block * Block;
    buffer_.reset(static_cast<char*>(::operator new[](capacity_, std::align_val_t{Block})));
    pos_ = buffer_.get();
    limit_ = pos_ + capacity_;
    flushAt_ = pos_ + FlushSize;
}

void DatafileOutput::Fail()
{
    const int systemError = errno;
    writer_.reset();
    const auto error = file_.error();
    file_.cancelWriting();
    // A file that may not be changed is refused before anything is written; say so rather than blame the device.
    const QFileInfo target(file_.fileName());
    if (target.exists() && !target.isWritable()) {
        DatafileError failure = DatafileError::PermissionDenied();
        failure.Cause = QCoreApplication::translate("DatafileOutput", "the file is read-only");
        throw failure;
    }
    if (systemError == EROFS) {
        DatafileError failure = DatafileError::PermissionDenied();
        failure.Cause = QCoreApplication::translate("DatafileOutput", "the disk it is on is read-only");
        throw failure;
    }
    switch (error) {
    case QFileDevice::ResourceError:
        throw DatafileError::DiskFull();
    case QFileDevice::PermissionsError:
        throw DatafileError::PermissionDenied();
    case QFileDevice::OpenError: {
        DatafileError failure = DatafileError::AccessError();
        failure.Cause = QCoreApplication::translate("DatafileOutput", "the file cannot be made there (%1)")
                            .arg(file_.errorString());
        throw failure;
    }
    default:
        throw DatafileError::DeviceError();
    }
}

void DatafileOutput::Fail(const DatafileError& error)
{
    writer_.reset();
    file_.cancelWriting();
    throw error;
}

void DatafileOutput::Fail(int error)
{
    writer_.reset();
    file_.cancelWriting();
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        throw DatafileError::DiskFull();
    case EACCES:
    case EPERM:
        throw DatafileError::PermissionDenied();
    default:
        throw DatafileError::DeviceError();
    }
}

void DatafileOutput::MakeRoom(std::size_t n)
{
    // The line's text goes first, so what follows stays in order.
    const std::size_t line = line_.size();
    if (static_cast<std::size_t>(limit_ - pos_) < line + n) {
        Flush(false);
        const std::size_t kept = static_cast<std::size_t>(pos_ - buffer_.get());
        if (capacity_ - kept < line + n) {
            auto old = std::move(buffer_);
            Allocate(kept + line + n + Slack);
            std::memcpy(pos_, old.get(), kept);
            pos_ += kept;
        }
    }
    if (line != 0) {
        std::memcpy(pos_, line_.data(), line);
        pos_ += line;
        line_.clear();
    }
}

void DatafileOutput::EndLine()
{
    EndLineAt(Room(2));
}

void DatafileOutput::Text(const QString& text)
{
    if (!DatafileCanHold(text)) [[unlikely]] {
        // Nearest letters rather than "?", and a note of the text so the save can name it. The nearest text can
        // be longer (a ligature spelt out), so the room is taken for it.
        if (!changedSeen_.contains(text)) {
            changedSeen_.insert(text);
            ++changedTextCount_;
            if (changedTexts_.size() < MaxChangedTexts)
                changedTexts_ << text;
        }
        const QString nearest = NearestDatafileText(text);
        if (static_cast<std::size_t>(nearest.size()) > DatafileInput::DefaultLineLimit)
            Fail(DatafileError::TextTooLong());
        EndLineAt(PutCp1252Blanking(Room(static_cast<std::size_t>(nearest.size()) + 2), nearest));
        return;
    }
    // A text longer than the reader takes would make a file that cannot be opened again.
    if (static_cast<std::size_t>(text.size()) > DatafileInput::DefaultLineLimit)
        Fail(DatafileError::TextTooLong());
    EndLineAt(PutCp1252Blanking(Room(static_cast<std::size_t>(text.size()) + 2), text));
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

void DatafileOutput::GeneralNumber(float value, int decimals)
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
    Number(value, -1);
    EndLine();
}

void DatafileOutput::Boolean(bool value)
{
    Raw(value ? "True" : "False");
}

void DatafileOutput::Flush(bool last)
{
    const auto size = static_cast<std::size_t>(pos_ - buffer_.get());
#ifdef Q_OS_UNIX
    if (const int error = writer_->Wait())
        Fail(error);
    // Writes that skip the page cache hold whole blocks; the rest waits for the next piece, and the last
    // piece of the file goes through the page cache.
    const std::size_t whole = writer_->Direct() ? size / Block * Block : size;
    if (last) {
        int error = writer_->WriteAll(buffer_.get(), whole);
        if (error == 0 && whole < size && (error = writer_->EndDirect()) == 0)
            error = writer_->WriteAll(buffer_.get() + whole, size - whole);
        if (error != 0)
            Fail(error);
        pos_ = buffer_.get();
        return;
    }
    if (whole == 0)
        return;
    Buffer next = writer_->TakeSpare(capacity_);
    std::memcpy(next.get(), buffer_.get() + whole, size - whole);
    writer_->Start(std::move(buffer_), capacity_, whole);
    buffer_ = std::move(next);
    pos_ = buffer_.get() + (size - whole);
    limit_ = buffer_.get() + capacity_;
    flushAt_ = buffer_.get() + FlushSize;
#else
    if (size > 0 && file_.write(buffer_.get(), static_cast<qint64>(size)) != static_cast<qint64>(size))
        Fail();
    pos_ = buffer_.get();
#endif
}

void DatafileOutput::Commit()
{
    Room(0);  // a line left without its end
    Flush(true);
    writer_.reset();
    if (!file_.flush())
        Fail();
    if (!file_.commit()) {
        if (file_.error() == QFileDevice::ResourceError)
            throw DatafileError::DiskFull();
        DatafileError failure = DatafileError::AccessError();
        failure.Cause = QCoreApplication::translate("DatafileOutput", "the new file cannot be put in its place (%1)")
                            .arg(file_.errorString());
        throw failure;
    }
    // The file is complete and in place; the folder is synced so the rename outlasts a power cut.
    SyncFolderOf(file_.fileName());
}
