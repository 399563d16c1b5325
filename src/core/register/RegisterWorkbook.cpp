#include "register/RegisterTables.h"

#include "datafiles/FolderSync.h"

#include <QFileInfo>
#include <QSet>
#include <QTemporaryFile>
#include <cstdio>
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
    F(lxw_strerror)
#define TREMORA_XLSX_POINTER(name) decltype(&::name) name = nullptr;
    TREMORA_XLSX_FUNCTIONS(TREMORA_XLSX_POINTER)
#undef TREMORA_XLSX_POINTER
    QString problem;  // why it could not be loaded, empty once loaded
};

const WorkbookLibrary& Workbooks()
{
    static const WorkbookLibrary library = [] {
        WorkbookLibrary l;
        void* handle = dlopen(TREMORA_XLSXWRITER_SONAME, RTLD_NOW | RTLD_LOCAL);  // kept to the end
        if (!handle) {
            l.problem = QString::fromLocal8Bit(dlerror());
            return l;
        }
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
    QString name = title;
    for (QChar& c : name)
        if (QStringLiteral("[]:*?/\\").contains(c))
            c = QLatin1Char('_');
    name = name.trimmed().left(31);
    if (name.isEmpty())
        name = QStringLiteral("Sheet");
    QString unique = name;
    for (int n = 2; used.contains(unique.toLower()); ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        unique = name.left(31 - suffix.size()) + suffix;
    }
    used.insert(unique.toLower());
    return unique;
}

}  // namespace

bool WriteRegisterWorkbook(const QString& path, const std::vector<RegisterTable>& tables, QString* error)
{
    const auto fail = [&](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    const QFileInfo target(path);
    if (target.exists() && !target.isFile())
        return fail(QStringLiteral("%1 is not a regular file.").arg(path));
    const WorkbookLibrary& x = Workbooks();
    if (!x.problem.isEmpty())
        return fail(QStringLiteral("Cannot write %1: the workbook library is missing (%2).").arg(path, x.problem));

    // A temporary name beside the target, so a failed write never leaves half a workbook under its name.
    QTemporaryFile temporary(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!temporary.open())
        return fail(QStringLiteral("Cannot write %1: %2").arg(path, temporary.errorString()));
    const QByteArray temporaryName = QFile::encodeName(temporary.fileName());
    temporary.close();

    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE;
    lxw_workbook* book = x.workbook_new_opt(temporaryName.constData(), &options);
    if (!book)
        return fail(QStringLiteral("Cannot write %1.").arg(path));
    lxw_format* bold = x.workbook_add_format(book);
    x.format_set_bold(bold);
    lxw_format* twoDecimals = x.workbook_add_format(book);
    x.format_set_num_format(twoDecimals, "0.00");
    lxw_format* oneDecimal = x.workbook_add_format(book);
    x.format_set_num_format(oneDecimal, "0.0");
    lxw_format* whole = x.workbook_add_format(book);
    x.format_set_num_format(whole, "0");
    lxw_format* date = x.workbook_add_format(book);
    x.format_set_num_format(date, "yyyy-mm-dd");

    QSet<QString> used;
    for (const RegisterTable& table : tables) {
        lxw_worksheet* sheet = x.workbook_add_worksheet(book, SheetName(table.Title, used).toUtf8().constData());
        if (!sheet)
            continue;
        for (int c = 0; c < table.Headings.size(); ++c) {
            x.worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), table.Headings[c].toUtf8().constData(), bold);
            x.worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                 std::max<double>(10, table.Headings[c].size() + 2), nullptr);
        }
        for (std::size_t r = 0; r < table.Rows.size(); ++r) {
            const auto row = static_cast<lxw_row_t>(r + 1);
            for (std::size_t c = 0; c < table.Columns.size(); ++c) {
                const QVariant& v = table.Rows[r][c];
                const auto col = static_cast<lxw_col_t>(c);
                if (v.isNull())
                    continue;
                switch (table.Columns[c]) {
                case RegisterTable::Column::Whole:
                    x.worksheet_write_number(sheet, row, col, static_cast<double>(v.toLongLong()), whole);
                    break;
                case RegisterTable::Column::TwoDecimals:
                    x.worksheet_write_number(sheet, row, col, v.toDouble(), twoDecimals);
                    break;
                case RegisterTable::Column::OneDecimal:
                    x.worksheet_write_number(sheet, row, col, v.toDouble(), oneDecimal);
                    break;
                case RegisterTable::Column::Date: {
                    const QDate d = v.toDate();
                    lxw_datetime when{d.year(), d.month(), d.day(), 0, 0, 0.0};
                    x.worksheet_write_datetime(sheet, row, col, &when, date);
                    break;
                }
                case RegisterTable::Column::Text:
                    // Always a string cell: a name that begins with "=" stays text and is never a formula.
                    x.worksheet_write_string(sheet, row, col, v.toString().toUtf8().constData(), nullptr);
                    break;
                }
            }
        }
    }
    const lxw_error result = x.workbook_close(book);
    if (result != LXW_NO_ERROR) {
        QFile::remove(temporary.fileName());
        return fail(QStringLiteral("Cannot write %1: %2").arg(path, QString::fromUtf8(x.lxw_strerror(result))));
    }
    if (std::rename(temporaryName.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        QFile::remove(temporary.fileName());
        return fail(QStringLiteral("Cannot write %1.").arg(path));
    }
    temporary.setAutoRemove(false);
    SyncFolderOf(target.absoluteFilePath());
    return true;
}
