/*
 * Reads and writes the records that the datafile layouts share, and takes a file from its path to
 * folders open in the workspace. A read goes through ReadReportingFailure, which opens the file,
 * hands the input to a layout's reader, finishes the folders it returned and reports a failure.
 * The record readers test each stored count against the bytes ahead, before a counted record and
 * again after the last one, and throw a CountMismatch when they disagree. The writers leave out
 * records marked "D" and write the fields in the order the readers take them. A change to a
 * record's fields therefore has to be made in its reader, its writer and its form in DatafileProbe
 * together.
 */
#include "core/datafiles/DatafileRecords.h"
#include "core/datafiles/DatafileProbe.h"

#include "core/app/Workspace.h"
#include "core/datafiles/DatafileNumbers.h"
#include "core/datafiles/DatafileText.h"
#include "core/model/FileNumber.h"
#include "core/folders/Grouping.h"
#include "core/model/Timestamp.h"
#include "core/model/clsFolder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <limits>

namespace DatafileRecords {

// Splits the item at its first slash: "3/Employee" gives 3 folders grouped by "Employee", and a
// later slash stays in the key. A bare "3" is also accepted and gets the default key.
Header ReadHeader(DatafileInput& in)
{
    const QString item = in.ReadItem();
    Header header;
    const qsizetype slash = item.indexOf(QLatin1Char('/'));
    const QString count = slash < 0 ? item : item.left(slash);
    header.GroupBy = slash < 0 ? QStringLiteral("Employee") : item.mid(slash + 1);
    const QByteArray countBytes = count.toLatin1();
    const std::string_view countView(countBytes.constData(), static_cast<std::size_t>(countBytes.size()));
    // The text is tested before it is parsed, because an unreadable number would otherwise be read
    // as 0 and the file would pass for one without folders.
    if (!IsNumberText(countView))
        throw DatafileError::TypeMismatch();
    header.Folders = RoundToInteger<std::int64_t>(ParseFileNumberBytes(countView));
    // A negative count such as "-1" is a number in form, so it needs its own refusal.
    if (header.Folders < 0)
        throw DatafileError::TypeMismatch();
    return header;
}

// Count and key go out as a single text, 3 and "Employee" as "3/Employee", which ReadHeader takes
// apart again. The count is written as given, so the caller must pass the number of folder records
// it then writes.
void WriteHeader(DatafileOutput& out, int folders, const QString& groupBy)
{
    out.Text(QString::number(folders) + QLatin1Char('/') + groupBy);
}

// Day, month, year: the order ReadDate expects.
void WriteDate(DatafileOutput& out, const clsDate& date)
{
    out.Integer(date.Day);
    out.Integer(date.Month);
    out.Integer(date.Year);
}

void WriteTime(DatafileOutput& out, const clsTime& time)
{
    out.Integer(time.Hour);
    out.Integer(time.Minute);
}

namespace {

// Only the header is looked at, so a location is recognised even when its readings are malformed.
// False also means that the look could not tell, which is why the callers combine it with a look
// for what else may stand there.
bool LocationNext(DatafileInput& in)
{
    return DatafileProbe::LookAhead(in, [](DatafileProbe::Probe& p) { return DatafileProbe::LocationInForm(p); });
}

bool ReadingNext(DatafileInput& in)
{
    return DatafileProbe::LookAhead(in, [](DatafileProbe::Probe& p) { return DatafileProbe::ReadingInForm(p); });
}

bool SnapshotNext(DatafileInput& in)
{
    return DatafileProbe::LookAhead(in, [](DatafileProbe::Probe& p) { return DatafileProbe::SnapshotInForm(p); });
}

// Takes one reading field by field, in the order WriteLocations writes them. The record's Number
// is not in the file; ReadLocation sets it. The surplus loop there calls this only to move past a
// reading and drops the result.
std::shared_ptr<clsLocationData> ReadReading(DatafileInput& in)
{
    auto data = std::make_shared<clsLocationData>();
    ReadTime(in, data->SampleTime);
    ReadDate(in, data->SampleDate);
    data->Value = static_cast<float>(in.ReadNumber());
    data->Detector = in.ReadLine();
    data->Filter = in.ReadLine();
    data->xType = in.ReadLine();
    data->Overload = in.ReadLine();
    data->ValueType = in.ReadLine();
    data->Include = in.ReadItem();
    // The two fixed items are read past without a test here; ReadingInForm is what compares them.
    in.ReadItemBytes();  // "NA"
    in.ReadItemBytes();  // "NA"
    return data;
}

// Reads a location header and its readings into the location, checking the reading count against the readings.
void ReadLocation(DatafileInput& in, clsLocation& location, const FollowingRecords& next)
{
    location.Name = in.ReadLine();
    location.Number = in.ReadInteger<std::int16_t>();
    location.Note = in.ReadLine();
    // Taken before the count is read, so a mismatch found many lines later still points at the
    // count itself.
    const std::int64_t readingsAt = in.Offset();
    const std::int64_t readings = in.ReadCount();
    in.ReadItemBytes();  // "NA"
    for (std::int64_t j = 0; j < readings; ++j) {
        // The end of the data is tested first: with nothing left there is no form to look at, and
        // the mismatch can be reported with j readings found.
        ExpectRecord(in, readingsAt, QT_TRANSLATE_NOOP("DatafileError", "location record count"), readings, j);
        // Counted too many: the next location or the group count stands where this reading should begin.
        if (!ReadingNext(in) && (LocationNext(in) || next.GroupsNext(in)))
            throw DatafileError::CountMismatch(readingsAt, QT_TRANSLATE_NOOP("DatafileError", "location record count"),
                                               readings, QString::number(j));
        // Reached also when the bytes lack the written form but nothing known to follow was
        // recognised either. The more lenient reading then decides, so an oddly written reading is
        // not mistaken for a wrong count.
        auto data = ReadReading(in);
        // Readings are numbered from 1 by their place in the location.
        data->Number = static_cast<std::int16_t>(j + 1);
        location.LocationDatas.Add(std::move(data));
    }
    // Counted too few: another reading stands where the next location or the group count should.
    if (ReadingNext(in) && !LocationNext(in) && !next.GroupsNext(in)) {
        // The surplus readings are read only to name the true number: a count of 2 with three
        // readings standing there ends with found at 3. The throw below follows in every case, so
        // none of them reaches the location.
        std::int64_t found = readings;
        do {
            ReadReading(in);
            ++found;
        } while (ReadingNext(in));
        throw DatafileError::CountMismatch(readingsAt, QT_TRANSLATE_NOOP("DatafileError", "location record count"),
                                           readings, QString::number(found));
    }
}

}  // namespace

// Fills the folder's locations and leaves the input at the group count. Bytes that fit both a
// location and the groups count as no contradiction: each check needs one look to succeed and the
// other to fail, so the stored count is believed when the looks are ambiguous.
void ReadLocations(DatafileInput& in, clsFolder& folder, const FollowingRecords& next)
{
    const std::int64_t locationsAt = in.Offset();
    const std::int64_t locations = in.ReadCount();
    for (std::int64_t i = 0; i < locations; ++i) {
        ExpectRecord(in, locationsAt, QT_TRANSLATE_NOOP("DatafileError", "location count"), locations, i);
        // Counted too many: the group count stands where this location should begin.
        if (!LocationNext(in) && next.GroupsNext(in))
            throw DatafileError::CountMismatch(locationsAt, QT_TRANSLATE_NOOP("DatafileError", "location count"),
                                               locations, QString::number(i));
        auto location = std::make_shared<clsLocation>();
        // The location is added only after it has been read whole, so a throw from here leaves no
        // partial location in the folder.
        ReadLocation(in, *location, next);
        folder.Locations->Add(std::move(location));
    }
    // Counted too few: another location stands where the group count should.
    if (LocationNext(in) && !next.GroupsNext(in)) {
        std::int64_t found = locations;
        do {
            // A throwaway location, since the folder is given up once the count is known to be
            // wrong. ReadLocation checks its reading count too, and a mismatch there is thrown in
            // place of this one.
            clsLocation extra;
            ReadLocation(in, extra, next);
            ++found;
        } while (LocationNext(in) && !next.GroupsNext(in));
        throw DatafileError::CountMismatch(locationsAt, QT_TRANSLATE_NOOP("DatafileError", "location count"), locations,
                                           QString::number(found));
    }
}

// Writes the locations not marked deleted, each followed by its readings not marked deleted. The
// folder itself is left unchanged, so the marked records stay in memory after a save.
void WriteLocations(DatafileOutput& out, const clsFolder& folder)
{
    const QLatin1String deleted("D");
    // The count stands ahead of the records, so it needs a pass of its own. Both passes must skip
    // by the same test: of three locations with one marked "D", 2 is written and two records
    // follow; otherwise the next read would report a mismatch.
    int count = 0;
    for (const auto& location : *folder.Locations)
        if (location->Delete != deleted)
            ++count;
    out.Integer(count);
    for (const auto& location : *folder.Locations) {
        if (location->Delete == deleted)
            continue;
        out.Text(location->Name);
        out.Integer(location->Number);
        out.Text(location->Note);
        // The readings are counted under the same rule, separately for each location.
        int readings = 0;
        for (const auto& data : location->LocationDatas)
            if (data->Delete != deleted)
                ++readings;
        out.Integer(readings);
        // LocationInForm compares this item with "NA"; with other text here the looks would no
        // longer recognise a location.
        out.Raw("NA");
        for (const auto& data : location->LocationDatas) {
            if (data->Delete == deleted)
                continue;
            // A reading has its time before its date, while an octave snapshot has them the other
            // way round.
            WriteTime(out, data->SampleTime);
            WriteDate(out, data->SampleDate);
            out.Real(data->Value);
            out.Text(data->Detector);
            out.Text(data->Filter);
            out.Text(data->xType);
            out.Text(data->Overload);
            out.Text(data->ValueType);
            out.Text(data->Include);
            out.Raw("NA");
            out.Raw("NA");
        }
    }
}

namespace {

// Turns a numeric name line into that number's text. Whole values become plain digits, so "12.0"
// is kept as "12"; a value such as 2.5, or one of 1e15 and above, is left to FormatFileNumber.
QString NumberName(std::string_view line)
{
    const double value = ParseFileNumberBytes(line);
    // The finite test and the bound come before the cast below: a NaN or a value outside the range
    // of qint64 has no defined conversion, and below 1e15 a double holds each whole number
    // exactly.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    return FormatFileNumber(value, -1);
}

}  // namespace

// Reads the folder's last shared section, so its end is checked against the next folder or the end
// of the file, not against groups. SnapshotInForm accepts any name line, so the looks work the
// same with and without numericNames.
void ReadOctaves(DatafileInput& in, clsFolder& folder, bool numericNames, const FollowingRecords& next)
{
    // One snapshot, read the same way for counted and for surplus records; the surplus loop drops
    // what it returns.
    auto readSnapshot = [&] {
        auto octave = std::make_shared<clsOctave>();
        if (numericNames)
            octave->Name = NumberName(in.ReadLineBytes());
        else
            octave->Name = in.ReadLine();
        ReadDate(in, octave->xDate);
        ReadTime(in, octave->Time);
        // The list gives the order of the bands in the file, lowest first, and WriteOctaves has to
        // list them in the same order. A swap in one of them would move values between bands
        // without any error.
        for (float* band : {&octave->Oct16, &octave->Oct31, &octave->Oct63, &octave->Oct125, &octave->Oct250,
                            &octave->Oct500, &octave->Oct1k, &octave->Oct2k, &octave->Oct4k, &octave->Oct8k})
            *band = static_cast<float>(in.ReadNumber());
        octave->xType = in.ReadLine();
        octave->Filter = in.ReadLine();
        octave->Range = in.ReadLine();
        octave->Note = in.ReadLine();
        return octave;
    };
    const std::int64_t snapshotsAt = in.Offset();
    const std::int64_t snapshots = in.ReadCount();
    for (std::int64_t i = 0; i < snapshots; ++i) {
        ExpectRecord(in, snapshotsAt, QT_TRANSLATE_NOOP("DatafileError", "snapshot count"), snapshots, i);
        // Counted too many: the next folder stands where this snapshot should begin.
        if (!SnapshotNext(in) && next.FolderNext(in))
            throw DatafileError::CountMismatch(snapshotsAt, QT_TRANSLATE_NOOP("DatafileError", "snapshot count"),
                                               snapshots, QString::number(i));
        folder.Octaves->Add(readSnapshot());
    }
    // Counted too few: another snapshot stands where the next folder or the end of the file should.
    if (SnapshotNext(in) && !next.FolderNext(in)) {
        // Starts from the stored count, as those snapshots have been read already: with 4 counted
        // and six present the loop runs twice and reports 6.
        std::int64_t found = snapshots;
        do {
            readSnapshot();
            ++found;
        } while (SnapshotNext(in) && !next.FolderNext(in));
        throw DatafileError::CountMismatch(snapshotsAt, QT_TRANSLATE_NOOP("DatafileError", "snapshot count"), snapshots,
                                           QString::number(found));
    }
}

// Writes the snapshots not marked deleted under a count made by the same test. The names go out as
// text, also those that ReadOctaves took from a number.
void WriteOctaves(DatafileOutput& out, const clsFolder& folder)
{
    const QLatin1String deleted("D");
    int count = 0;
    for (const auto& octave : *folder.Octaves)
        if (octave->Delete != deleted)
            ++count;
    out.Integer(count);
    for (const auto& octave : *folder.Octaves) {
        if (octave->Delete == deleted)
            continue;
        out.Text(octave->Name);
        WriteDate(out, octave->xDate);
        WriteTime(out, octave->Time);
        for (float band : {octave->Oct16, octave->Oct31, octave->Oct63, octave->Oct125, octave->Oct250,
                           octave->Oct500, octave->Oct1k, octave->Oct2k, octave->Oct4k, octave->Oct8k})
            out.Real(band);
        out.Text(octave->xType);
        out.Text(octave->Filter);
        out.Text(octave->Range);
        out.Text(octave->Note);
    }
}

// Needs a folder whose File is set. It is called once for each folder read, so after a file with
// several folders the last one is current.
void FinishFolder(Workspace& ws, const std::shared_ptr<clsFolder>& folder, bool measurementsSorted)
{
    if (!measurementsSorted)
        for (const auto& group : folder->Groups)
            SortMeasurements(group->Measurements);
    // The id is given before the tree is requested for this folder.
    folder->iTreeID = static_cast<std::int16_t>(ws.TakeNextTreeId());
    folder->bViewAllModes = false;
    // What was just read matches the file, so there is nothing to save yet.
    folder->File->DataSaved = true;
    ws.RequestTree(folder, false);
    ws.OpenFolders.Add(folder);
    ws.CurrentFolder = folder;
    // Taken after the Add, so the index counts from 1: with two folders open before, the new one
    // gets 3.
    ws.CurrentFolderIndex = ws.OpenFolders.Count();
}

// An empty label and the default look the same in the file, so LabelFromFile gives the default for
// both. Both calls need the same defaultName, or a label left at its default comes back under
// another name.
QString LabelToFile(const QString& value, const QString& defaultName)
{
    return value == defaultName ? QString() : value;
}

QString LabelFromFile(const QString& value, const QString& defaultName)
{
    return value.isEmpty() ? defaultName : value;
}

// The first file gets the bare time stamp; a second one with the same stamp gets " #2" after it, a
// third " #3". An id counts as taken only once a folder of its file is in OpenFolders.
QString NewFileId(Workspace& ws)
{
    const QString stamp = TimestampText(ws.Now());
    // Two files opened within one second must not count as one file, or saving one would write the other's
    // folders into it.
    auto taken = [&ws](const QString& id) {
        // Folders without a file have no id to compare and are passed over.
        for (const auto& folder : ws.OpenFolders)
            if (folder->File && folder->File->FileId == id)
                return true;
        return false;
    };
    QString id = stamp;
    for (int n = 2; taken(id); ++n)
        id = stamp + QStringLiteral(" #") + QString::number(n);
    return id;
}

}  // namespace DatafileRecords

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DatafileRecords {

namespace {

// Words the file type for the message about something that is not a regular file. A regular file
// is not tested for and would get the general wording at the end.
QString KindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return DatafileError::Tr(QT_TRANSLATE_NOOP("DatafileError", "a folder"));
    if (S_ISCHR(mode))
        return DatafileError::Tr(QT_TRANSLATE_NOOP("DatafileError", "a character device"));
    if (S_ISBLK(mode))
        return DatafileError::Tr(QT_TRANSLATE_NOOP("DatafileError", "a block device"));
    if (S_ISFIFO(mode))
        return DatafileError::Tr(QT_TRANSLATE_NOOP("DatafileError", "a FIFO"));
    if (S_ISSOCK(mode))
        return DatafileError::Tr(QT_TRANSLATE_NOOP("DatafileError", "a socket"));
    return DatafileError::Tr(QT_TRANSLATE_NOOP("DatafileError", "something other than a file"));
}

// The memory of this computer; a file larger than that cannot be held once read.
std::int64_t PhysicalMemory()
{
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGE_SIZE);
    // sysconf gives -1 for a value it cannot tell. The limit is then the largest integer, so no
    // file is refused for its size.
    if (pages <= 0 || pageSize <= 0)
        return std::numeric_limits<std::int64_t>::max();
    // Widened before multiplying, since the product can exceed a 32-bit long: 4194304 pages of
    // 4096 bytes are 17179869184 bytes.
    return static_cast<std::int64_t>(pages) * pageSize;
}

// The line (from 1) on which the byte at offset stands, counted from the start of the device; 0 when the device
// cannot be read again from its start.
std::int64_t LineAt(QIODevice& device, std::int64_t offset)
{
    // A negative offset means that the failure has no place. The device is moved from where it
    // stood, so this may run only after the reading is over.
    if (offset < 0 || device.isSequential() || !device.seek(0))
        return 0;
    std::int64_t line = 1;
    std::int64_t done = 0;
    // Kept across chunks, so a CR at the end of one chunk and its LF at the start of the next end
    // one line, not two. For "a\r\nb" and offset 3 the line goes up once, at the LF, and the
    // result is 2.
    char previous = 0;
    std::vector<char> chunk(1 << 16);
    while (done < offset) {
        // Never asks for bytes at or beyond the offset, so line ends after the place are not
        // counted.
        const qint64 got = device.read(chunk.data(), std::min<qint64>(static_cast<qint64>(chunk.size()), offset - done));
        // When the device ends early or fails, the line reached so far is returned.
        if (got <= 0)
            break;
        for (qint64 i = 0; i < got; ++i) {
            const char c = chunk[static_cast<std::size_t>(i)];
            // A line ends at an LF, or at a CR that no LF follows.
            if (c == '\n' || (previous == '\r' && c != '\n'))
                ++line;
            previous = c;
        }
        done += got;
    }
    return line;
}

}  // namespace

// On success the file is open and nullopt is returned. Each failure found after the descriptor was
// opened closes it before returning, and a new check placed here must do the same.
std::optional<DatafileError> OpenForReading(QFile& file)
{
    const QString path = file.fileName();
    if (path.isEmpty())
        return DatafileError::BadFileName();
    // Opened without waiting, so a FIFO without a writer or a device cannot hold the program; only then is
    // what stands there looked at, through the descriptor, so it cannot change in between.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        // errno is looked at before any other call can change it. A missing folder on the path
        // counts as a missing file.
        switch (errno) {
        case ENOENT:
        case ENOTDIR:
            return DatafileError::FileNotFound();
        case EACCES:
        case EPERM:
            return DatafileError::PermissionDenied();
        case ENXIO: {
            // A socket, or a device without its driver.
            struct stat st {};
            // There is no descriptor to ask here, so the path is looked at instead. The result
            // only chooses the wording, as the file is refused either way.
            return DatafileError::NotRegularFile(
                ::stat(QFile::encodeName(path).constData(), &st) == 0
                    ? KindOf(st.st_mode)
                    : DatafileError::Tr(QT_TRANSLATE_NOOP("DatafileError", "something other than a file")));
        }
        default:
            return DatafileError::AccessError();
        }
    }
    struct stat st {};
    if (::fstat(descriptor, &st) != 0) {
        ::close(descriptor);
        return DatafileError::DeviceError();
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(descriptor);
        return DatafileError::NotRegularFile(KindOf(st.st_mode));
    }
    // Refused before any content is read, by the size the descriptor reports.
    if (static_cast<std::int64_t>(st.st_size) > PhysicalMemory()) {
        ::close(descriptor);
        return DatafileError::TooLarge();
    }
    // Not waiting was wanted only for the open, so the flag is taken off again while the others
    // are kept. If the flags cannot be read, the descriptor is used as it is.
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags != -1)
        ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
    // With AutoCloseHandle the QFile owns the descriptor from here on and closes it with itself;
    // the caller must not close it separately.
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return DatafileError::AccessError();
    }
    return std::nullopt;
}

// The callers pass their loop index as found, which equals the number of records already read.
// With a count of 5 and three records, the call with index 3 throws and reports 3.
void ExpectRecord(DatafileInput& in, std::int64_t countOffset, const char* what, std::int64_t expected, std::int64_t found)
{
    if (in.OnlyBlanksLeft())
        throw DatafileError::CountMismatch(countOffset, what, expected, QString::number(found));
}

// True only when the whole file was read. False can still leave folders open, namely those
// completed before the failure, so the caller must not take it to mean that nothing changed in the
// workspace.
bool ReadReportingFailure(Workspace& ws, const std::shared_ptr<clsFile>& file, QIODevice& input, const FolderReader& read)
{
    std::vector<std::shared_ptr<clsFolder>> folders;
    std::optional<DatafileError> failure;
    // Stays -1 when the failure comes from outside the reader's own errors, and LineAt then gives
    // 0, for no line.
    std::int64_t at = -1;
    try {
        DatafileInput in(input);
        in.SkipByteOrderMark();
        // The inner try keeps the input alive in its handler, which needs the offset. The outer
        // one takes errors from setting up the input, and running out of memory anywhere in the
        // reading.
        try {
            read(ws, file, in, folders);
        } catch (const DatafileError& error) {
            // An error without an offset is placed one byte before where reading stands. If
            // reading stopped at 120, just after a line end, byte 119 still belongs to the line of
            // the faulty field, while 120 would already be on the next.
            failure = error;
            // Where reading stopped: the fault is in the field just read.
            at = error.Offset >= 0 ? error.Offset : std::max<std::int64_t>(0, in.Offset() - 1);
        }
    } catch (const DatafileError& error) {
        failure = error;
    } catch (const std::bad_alloc&) {
        failure = DatafileError::OutOfMemory();
    }
    // A file that contradicts its own counts opens nothing, as its records may be assigned
    // wrongly. After other failures the folders in the list are whole and can be opened. The true
    // tells FinishFolder that the reader has sorted the measurements.
    if (!(failure && failure->Contradiction))
        for (const auto& folder : folders)
            FinishFolder(ws, folder, true);
    if (!failure)
        return true;
    // Only faults of the contents have a place in the file.
    const bool placed = failure->Number == 13 || failure->Number == 62;
    ReportDatafileError(ws, *failure, file->File_Name, false, placed ? LineAt(input, at) : 0);
    return false;
}

// A failure to open is reported without a line, since no contents were read. The QFile lives here
// until the other overload returns, which includes its second pass to find the line.
bool ReadReportingFailure(Workspace& ws, const std::shared_ptr<clsFile>& file, const FolderReader& read)
{
    QFile input(file->File_Name);
    if (const auto failure = OpenForReading(input)) {
        ReportDatafileError(ws, *failure, file->File_Name, false);
        return false;
    }
    return ReadReportingFailure(ws, file, input, read);
}

// The output collects the changed texts while it is written, so this has to be called after the
// writing and before the result replaces the file.
bool AgreeToNearestLetters(Workspace& ws, const DatafileOutput& out, const clsFile& file)
{
    const QStringList& changed = out.ChangedTexts();
    if (changed.isEmpty())
        return true;
    // Each character is named once, in the order of first appearance, however many texts contain
    // it.
    QStringList characters;
    for (const QString& text : changed)
        for (const QString& c : UnheldCharacters(text))
            if (!characters.contains(c))
                characters << c;
    // The texts as typed and as the file will hold them; a long list is cut, saying how many more there are.
    constexpr qsizetype Shown = 8;
    QStringList lines;
    for (qsizetype i = 0; i < changed.size() && i < Shown; ++i)
        lines << QStringLiteral("    ") +
                     QCoreApplication::translate("DatafileRecords", "\u201C%1\u201D saved as \u201C%2\u201D")
                         .arg(changed[i], DatafileReadBack(changed[i]));
    // Measured against the output's full count, not the length of its list: with 11 changed texts
    // and 8 shown, the last line says 3 more.
    const std::size_t more = out.ChangedTextCount() - static_cast<std::size_t>(std::min(changed.size(), Shown));
    if (more > 0)
        lines << QStringLiteral("    ") + QCoreApplication::translate("DatafileRecords", "and %1 more").arg(more);
    // Each character in the language's quotation marks.
    QStringList quoted;
    for (const QString& c : characters)
        quoted << QCoreApplication::translate("DatafileRecords", "\u201C%1\u201D").arg(c);
    // Both values are given to one arg call, which fills the places in a single pass, so a "%2"
    // within the file name is not taken for a placeholder.
    const QString text =
        (characters.size() == 1 ? QCoreApplication::translate("DatafileRecords",
                                                              "The datafile %1 cannot hold the character %2 "
                                                              "(its character set is Windows-1252).")
                                : QCoreApplication::translate("DatafileRecords",
                                                              "The datafile %1 cannot hold the characters %2 "
                                                              "(its character set is Windows-1252)."))
            .arg(QFileInfo(file.File_Name).fileName(), quoted.join(QStringLiteral(", "))) +
        QStringLiteral("\n\n") + lines.join(QLatin1Char('\n')) + QStringLiteral("\n\n") +
        QCoreApplication::translate("DatafileRecords",
                                    "Save with the nearest letters the file can hold?\n"
                                    "Yes: save with the nearest letters. No: do not save.");
    // Any answer other than Yes counts as a refusal, and the caller must then not save.
    return ws.Prompt().Ask(text, ws.App.AppTitle, Prompter::Buttons::YesNo, Prompter::Icon::Warning) ==
           Prompter::Answer::Yes;
}

// The true marks the failure as one of writing, where the readers pass false. No line is given, as
// a write failure has no place in the contents.
void ReportWriteFailure(Workspace& ws, const DatafileError& error, const clsFile& file)
{
    ReportDatafileError(ws, error, file.File_Name, true);
}

}  // namespace DatafileRecords
