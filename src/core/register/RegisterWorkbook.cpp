#include "core/register/RegisterWorkbook.h"

#include "core/datafiles/FolderSync.h"
#include "core/datafiles/OutputTarget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryFile>
#include <algorithm>
#include <functional>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>
#include <dlfcn.h>
#include <xlsxwriter.h>

namespace {

// The workbook library is loaded when the first workbook is written, not linked: it brings a cryptography
// library whose loading would cost every start of the desktop program and tremora-cli a few milliseconds.
struct WorkbookLibrary {
#define TREMORA_XLSX_FUNCTIONS(F)                                                                                  \
    F(workbook_new_opt)                                                                                            \
    F(workbook_add_format)                                                                                         \
    F(workbook_add_worksheet)                                                                                      \
    F(workbook_close)                                                                                              \
    F(format_set_bold)                                                                                             \
    F(format_set_num_format)                                                                                       \
    F(worksheet_write_string)                                                                                      \
    F(worksheet_write_number)                                                                                      \
    F(worksheet_write_datetime)                                                                                    \
    F(worksheet_set_column)                                                                                        \
    F(worksheet_freeze_panes)                                                                                      \
    F(worksheet_autofilter)                                                                                        \
    F(workbook_set_properties)                                                                                     \
    F(lxw_strerror)
#define TREMORA_XLSX_POINTER(name) decltype(&::name) name = nullptr;
    TREMORA_XLSX_FUNCTIONS(TREMORA_XLSX_POINTER)
#undef TREMORA_XLSX_POINTER
    QString problem;  // why it could not be loaded, empty once loaded
};

// The static is initialised once, on the first call, and a failure is kept as well: a library
// installed later is found only after a restart. Callers must see an empty problem before they use
// a pointer.
const WorkbookLibrary& Workbooks()
{
    static const WorkbookLibrary library = [] {
        WorkbookLibrary l;
        // RTLD_NOW makes an unresolved symbol fail here rather than in the middle of a write, and
        // RTLD_LOCAL keeps the library's symbols out of later lookups by others.
        void* handle = dlopen(TREMORA_XLSXWRITER_SONAME, RTLD_NOW | RTLD_LOCAL);  // kept to the end
        if (!handle) {
            l.problem = QString::fromLocal8Bit(dlerror());
            return l;
        }
// The first missing function ends the lookup, so the pointers after it stay null and problem names
// the one that was lacking.
#define TREMORA_XLSX_RESOLVE(name)                                                                                 \
    l.name = reinterpret_cast<decltype(l.name)>(dlsym(handle, #name));                                             \
    if (!l.name) {                                                                                                 \
        l.problem = QStringLiteral(TREMORA_XLSXWRITER_SONAME " lacks " #name);                                    \
        return l;                                                                                                  \
    }
        TREMORA_XLSX_FUNCTIONS(TREMORA_XLSX_RESOLVE)
#undef TREMORA_XLSX_RESOLVE
        return l;
    }();
    return library;
}
#undef TREMORA_XLSX_FUNCTIONS

// A sheet name the format allows: at most 31 characters, none of []:*?/\, not empty, unique in the book.
QString SheetName(const QString& title, QSet<QString>& used)
{
    // Forbidden characters are replaced before the trim and the cut, so "A/B: x" becomes "A_B_ x".
    QString name = title;
    for (QChar& c : name)
        if (QStringLiteral("[]:*?/\\").contains(c))
            c = QLatin1Char('_');
    name = name.trimmed().left(31);
    if (name.isEmpty())
        name = QStringLiteral("Sheet");
    // The name is shortened to make room for the number: a second 31-character title keeps 27
    // characters and gains " (2)", 31 again. Lower-case keys are compared because spreadsheets
    // treat names that differ only in case as the same.
    QString unique = name;
    for (int n = 2; used.contains(unique.toLower()); ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        unique = name.left(31 - suffix.size()) + suffix;
    }
    used.insert(unique.toLower());
    return unique;
}

// The name of the part-th sheet of a table (from 1): the table's own, then "Days (2)", "Days (3)", ...
QString PartName(const QString& title, std::size_t part, QSet<QString>& used)
{
    if (part == 1)
        return SheetName(title, used);
    const QString suffix = QStringLiteral(" (%1)").arg(part);
    return SheetName(title.trimmed().left(31 - static_cast<int>(suffix.size())) + suffix, used);
}

QString HeadingOf(const RegisterTable& table, int column)
{
    const QString unit = table.Units.value(column);
    return unit.isEmpty() ? table.Headings[column] : table.Headings[column] + QStringLiteral(" (") + unit + QLatin1Char(')');
}

// The mode a new file gets: 0666 less the process's umask (read from /proc, which leaves the umask alone
// for the other threads).
mode_t NewFileMode()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return static_cast<mode_t>(0666 & ~mask);
            }
        }
    }
    const mode_t mask = umask(022);
    umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

// The zip archive's little-endian fields.
quint32 Read32(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return quint32(u[0]) | quint32(u[1]) << 8 | quint32(u[2]) << 16 | quint32(u[3]) << 24;
}
quint16 Read16(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return static_cast<quint16>(u[0] | u[1] << 8);
}
void Put32(QByteArray& b, int at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>(v >> (8 * i));
}
void Put16(QByteArray& b, int at, quint16 v)
{
    b[at] = static_cast<char>(v);
    b[at + 1] = static_cast<char>(v >> 8);
}

quint32 Crc32(const QByteArray& data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char ch : data) {
        crc ^= static_cast<unsigned char>(ch);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The library names another vendor's program as the workbook's application, with no way to change it: the
// archive is copied to `out` entry by entry (each as it is, still compressed), but for docProps/app.xml, which
// names `program` instead. False when the archive is not of the plain form the library writes.
bool WithApplication(const QString& in, QFile& out, const QString& program)
{
    QFile source(in);
    if (!source.open(QIODevice::ReadOnly) || source.size() < 22)
        return false;
    // The end record: the last 22 bytes, the library writes no archive comment.
    source.seek(source.size() - 22);
    const QByteArray end = source.read(22);
    if (end.size() != 22 || Read32(end.constData()) != 0x06054b50u)
        return false;
    const quint16 entries = Read16(end.constData() + 10);
    const quint32 directorySize = Read32(end.constData() + 12);
    const quint32 directoryAt = Read32(end.constData() + 16);
    source.seek(directoryAt);
    const QByteArray directory = source.read(directorySize);
    if (directory.size() != static_cast<int>(directorySize))
        return false;

    const QString escaped = program.toHtmlEscaped();
    const QByteArray app =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
        "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
        "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\"><Application>" +
        escaped.toUtf8() +
        "</Application><DocSecurity>0</DocSecurity><ScaleCrop>false</ScaleCrop><LinksUpToDate>false</LinksUpToDate>"
        "<SharedDoc>false</SharedDoc><HyperlinksChanged>false</HyperlinksChanged></Properties>";
    const quint32 appCrc = Crc32(app);

    QByteArray newDirectory;
    int at = 0;
    QByteArray buffer;
    for (int e = 0; e < entries; ++e) {
        if (at + 46 > directory.size() || Read32(directory.constData() + at) != 0x02014b50u)
            return false;
        QByteArray record = directory.mid(at, 46);
        const quint16 nameSize = Read16(record.constData() + 28);
        const int recordSize = 46 + nameSize + Read16(record.constData() + 30) + Read16(record.constData() + 32);
        record = directory.mid(at, recordSize);
        at += recordSize;
        const QByteArray name = record.mid(46, nameSize);
        const quint16 flags = Read16(record.constData() + 8);
        const quint32 packed = Read32(record.constData() + 20);
        const quint32 localAt = Read32(record.constData() + 42);
        if (flags & 0x0008)
            return false;  // sizes after the data: not what the library writes
        const qint64 newAt = out.pos();
        source.seek(localAt);
        QByteArray local = source.read(30);
        if (local.size() != 30 || Read32(local.constData()) != 0x04034b50u)
            return false;
        const int localNameAndExtra = Read16(local.constData() + 26) + Read16(local.constData() + 28);
        if (name == "docProps/app.xml") {
            // Stored as it is: a few hundred bytes.
            local = local.left(30) + name;
            Put16(local, 8, 0);  // compression: none
            Put32(local, 14, appCrc);
            Put32(local, 18, static_cast<quint32>(app.size()));
            Put32(local, 22, static_cast<quint32>(app.size()));
            Put16(local, 26, nameSize);
            Put16(local, 28, 0);
            if (out.write(local) != local.size() || out.write(app) != app.size())
                return false;
            Put16(record, 10, 0);
            Put32(record, 16, appCrc);
            Put32(record, 20, static_cast<quint32>(app.size()));
            Put32(record, 24, static_cast<quint32>(app.size()));
        } else {
            qint64 left = localNameAndExtra + qint64(packed);
            if (out.write(local) != local.size())
                return false;
            while (left > 0) {
                buffer = source.read(std::min<qint64>(left, 1 << 20));
                if (buffer.isEmpty() || out.write(buffer) != buffer.size())
                    return false;
                left -= buffer.size();
            }
        }
        if (newAt > 0xFFFFFFFFll)
            return false;
        Put32(record, 42, static_cast<quint32>(newAt));
        newDirectory += record;
    }
    const qint64 newDirectoryAt = out.pos();
    if (newDirectoryAt > 0xFFFFFFFFll)
        return false;
    QByteArray newEnd = end;
    Put32(newEnd, 12, static_cast<quint32>(newDirectory.size()));
    Put32(newEnd, 16, static_cast<quint32>(newDirectoryAt));
    return out.write(newDirectory) == newDirectory.size() && out.write(newEnd) == newEnd.size() && out.flush() &&
           ::fsync(out.handle()) == 0;
}

// The cell formats of a register workbook.
struct WorkbookFormats {
    lxw_format* Bold = nullptr;
    lxw_format* TwoDecimals = nullptr;
    lxw_format* OneDecimal = nullptr;
    lxw_format* Whole = nullptr;
    lxw_format* Date = nullptr;
};

WorkbookFormats AddFormats(const WorkbookLibrary& x, lxw_workbook* book)
{
    WorkbookFormats f;
    f.Bold = x.workbook_add_format(book);
    x.format_set_bold(f.Bold);
    f.TwoDecimals = x.workbook_add_format(book);
    x.format_set_num_format(f.TwoDecimals, "0.00");
    f.OneDecimal = x.workbook_add_format(book);
    x.format_set_num_format(f.OneDecimal, "0.0");
    f.Whole = x.workbook_add_format(book);
    x.format_set_num_format(f.Whole, "0");
    f.Date = x.workbook_add_format(book);
    x.format_set_num_format(f.Date, "yyyy-mm-dd");
    return f;
}

// One cell of a table's row, by its column's kind; a text beyond a cell's bound is cut and counted.
lxw_error WriteCell(const WorkbookLibrary& x, lxw_worksheet* sheet, const WorkbookFormats& f, lxw_row_t row,
                    lxw_col_t col, RegisterTable::Column kind, const QVariant& v, int& cut)
{
    switch (kind) {
    case RegisterTable::Column::Whole:
        return x.worksheet_write_number(sheet, row, col, static_cast<double>(v.toLongLong()), f.Whole);
    case RegisterTable::Column::TwoDecimals:
        return x.worksheet_write_number(sheet, row, col, v.toDouble(), f.TwoDecimals);
    case RegisterTable::Column::OneDecimal:
        return x.worksheet_write_number(sheet, row, col, v.toDouble(), f.OneDecimal);
    case RegisterTable::Column::Date: {
        const QDate d = v.toDate();
        lxw_datetime when{d.year(), d.month(), d.day(), 0, 0, 0.0};
        return x.worksheet_write_datetime(sheet, row, col, &when, f.Date);
    }
    case RegisterTable::Column::Text:
        break;
    }
    // Always a string cell: a name that begins with "=" stays text and is never a formula.
    QString text = v.toString();
    if (CutText(text, WorkbookCellCharacters))
        ++cut;
    return x.worksheet_write_string(sheet, row, col, text.toUtf8().constData(), nullptr);
}

// A table on as many sheets as its rows need, each with the headings, the columns' widths, frozen headings and
// a filter. False when the workbook has no room for another sheet, or when rowWritten (asked after each row)
// says to stop, which sets `stopped`; a cell's failure is kept in `written`.
bool WriteTable(const WorkbookLibrary& x, lxw_workbook* book, const WorkbookFormats& f, const RegisterTable& table,
                std::size_t rowsPerSheet, QSet<QString>& used, int& cut, lxw_error& written,
                const std::function<bool()>& rowWritten, bool& stopped)
{
    const auto check = [&](lxw_error e) {
        if (e != LXW_NO_ERROR && written == LXW_NO_ERROR)
            written = e;
    };
    const int columns = static_cast<int>(table.Columns.size());
    QStringList headings;
    for (int c = 0; c < columns; ++c)
        headings << HeadingOf(table, c);
    // Columns as wide as their widest text (a heading in bold a little wider), between 8 and 60 characters.
    std::vector<double> widths;
    for (int c = 0; c < columns; ++c)
        widths.push_back(headings[c].size() + 2.0);
    for (std::size_t r = 0; r < table.Rows.size(); ++r)
        for (int c = 0; c < columns; ++c)
            widths[c] = std::max<double>(widths[c], table.CellText(r, static_cast<std::size_t>(c)).size() + 1.0);

    const std::size_t parts = std::max<std::size_t>(1, (table.Rows.size() + rowsPerSheet - 1) / rowsPerSheet);
    for (std::size_t part = 0; part < parts; ++part) {
        lxw_worksheet* sheet = x.workbook_add_worksheet(book, PartName(table.Title, part + 1, used).toUtf8().constData());
        if (!sheet)
            return false;
        for (int c = 0; c < columns; ++c)
            x.worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                   std::clamp(widths[c], 8.0, 60.0), nullptr);
        for (int c = 0; c < columns; ++c)
            check(x.worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), headings[c].toUtf8().constData(), f.Bold));
        const std::size_t first = part * rowsPerSheet;
        const std::size_t last = std::min(table.Rows.size(), first + rowsPerSheet);
        for (std::size_t r = first; r < last; ++r) {
            for (int c = 0; c < columns; ++c) {
                const QVariant& v = table.Rows[r][static_cast<std::size_t>(c)];
                if (!v.isNull())
                    check(WriteCell(x, sheet, f, static_cast<lxw_row_t>(r - first + 1), static_cast<lxw_col_t>(c),
                                    table.Columns[static_cast<std::size_t>(c)], v, cut));
            }
            if (!rowWritten()) {
                stopped = true;
                return false;
            }
        }
        x.worksheet_freeze_panes(sheet, 1, 0);
        if (columns > 0)
            check(x.worksheet_autofilter(sheet, 0, 0, static_cast<lxw_row_t>(last - first),
                                         static_cast<lxw_col_t>(columns - 1)));
    }
    return true;
}

}  // namespace

QString WorkbookCancelled()
{
    return QStringLiteral("The export was cancelled; nothing was written.");
}

bool WriteRegisterWorkbook(const QString& path, const std::vector<RegisterTable>& tables,
                           const RegisterWorkbookOptions& options, QString* error, QString* warning)
{
    const auto fail = [&](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    if (warning)
        warning->clear();
    const OutputTarget output = ResolveOutputTarget(path);
    if (!output.Error.isEmpty())
        return fail(output.Error);
    // Beside the file written (where its links lead), or for standard output in the temporary folder.
    const QFileInfo target(output.StandardOutput ? QDir::temp().filePath(QStringLiteral("tremora-workbook"))
                                                 : output.Path);
    const WorkbookLibrary& x = Workbooks();
    if (!x.problem.isEmpty())
        return fail(QStringLiteral("Cannot write %1: the workbook library is missing (%2).").arg(path, x.problem));
    const std::size_t rowsPerSheet = std::max<std::size_t>(2, std::min<std::size_t>(options.SheetRows, 1048576)) - 1;

    // A temporary name beside the target, so a failed write never leaves half a workbook under its name.
    QTemporaryFile temporary(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!temporary.open())
        return fail(QStringLiteral("Cannot write %1: %2").arg(path, temporary.errorString()));
    const QByteArray temporaryName = QFile::encodeName(temporary.fileName());
    temporary.close();

    // Row after row: each row goes to the sheet's file when the next begins, so memory stays that of one row
    // whatever the size of the table.
    lxw_workbook_options bookOptions{};
    bookOptions.constant_memory = LXW_TRUE;
    lxw_workbook* book = x.workbook_new_opt(temporaryName.constData(), &bookOptions);
    if (!book)
        return fail(QStringLiteral("Cannot write %1.").arg(path));
    const QByteArray title = options.Title.toUtf8();
    const QByteArray program = options.Program.toUtf8();
    lxw_doc_properties properties{};
    properties.title = const_cast<char*>(title.constData());
    properties.author = const_cast<char*>(program.constData());
    x.workbook_set_properties(book, &properties);
    const WorkbookFormats formats = AddFormats(x, book);
    int cut = 0;
    lxw_error written = LXW_NO_ERROR;
    QSet<QString> used;
    qint64 rowsInAll = 0, rowsDone = 0;
    for (const RegisterTable& table : tables)
        rowsInAll += static_cast<qint64>(table.Rows.size());
    // Asked every thousand rows: often enough to stop within a moment, seldom enough to cost nothing.
    const auto goOn = [&] { return !options.Progress || options.Progress(rowsDone, rowsInAll); };
    const auto rowWritten = [&] { return ++rowsDone % 1000 != 0 || goOn(); };
    const auto stop = [&] {
        x.workbook_close(book);
        QFile::remove(temporary.fileName());
        return fail(WorkbookCancelled());
    };
    if (!goOn())
        return stop();
    for (const RegisterTable& table : tables) {
        bool stopped = false;
        if (!WriteTable(x, book, formats, table, rowsPerSheet, used, cut, written, rowWritten, stopped)) {
            if (stopped)
                return stop();
            x.workbook_close(book);
            QFile::remove(temporary.fileName());
            return fail(QStringLiteral("Cannot write %1: the workbook has no room for the sheet %2.").arg(path, table.Title));
        }
    }
    const lxw_error result = x.workbook_close(book);
    if (result != LXW_NO_ERROR || written != LXW_NO_ERROR) {
        QFile::remove(temporary.fileName());
        return fail(QStringLiteral("Cannot write %1: %2")
                        .arg(path, QString::fromUtf8(x.lxw_strerror(result != LXW_NO_ERROR ? result : written))));
    }
    // The copy that names this program; made for its owner alone, the workbook then gets the mode of any new file.
    QTemporaryFile named(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (output.StandardOutput) {
        const bool copied = named.open() && WithApplication(temporary.fileName(), named, options.Program) &&
                            named.seek(0) && WriteStandardOutput(named.readAll());
        QFile::remove(temporary.fileName());
        if (!copied)
            return fail(QStringLiteral("Cannot write the workbook to standard output."));
        return true;
    }
    const bool renamed = named.open() && WithApplication(temporary.fileName(), named, options.Program) &&
                         chmod(QFile::encodeName(named.fileName()).constData(), NewFileMode()) == 0 &&
                         std::rename(QFile::encodeName(named.fileName()).constData(),
                                     QFile::encodeName(target.absoluteFilePath()).constData()) == 0;
    QFile::remove(temporary.fileName());
    if (!renamed)
        return fail(QStringLiteral("Cannot write %1: %2").arg(path, named.errorString()));
    named.setAutoRemove(false);
    SyncFolderOf(target.absoluteFilePath());
    if (cut > 0 && warning)
        *warning = QStringLiteral("%1: %2 longer than a workbook cell's %3 characters %4 cut to fit, ending in %5")
                       .arg(path, cut == 1 ? QStringLiteral("1 text") : QStringLiteral("%1 texts").arg(cut),
                            QString::number(WorkbookCellCharacters), cut == 1 ? QStringLiteral("was") : QStringLiteral("were"),
                            RegisterCutMark());
    return true;
}
