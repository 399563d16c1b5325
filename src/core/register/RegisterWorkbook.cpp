#include "register/RegisterTables.h"

#include <QFileInfo>
#include <QSet>
#include <QTemporaryFile>
#include <cstdio>
#include <xlsxwriter.h>

namespace {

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

    // A temporary name beside the target, so a failed write never leaves half a workbook under its name.
    QTemporaryFile temporary(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!temporary.open())
        return fail(QStringLiteral("Cannot write %1: %2").arg(path, temporary.errorString()));
    const QByteArray temporaryName = QFile::encodeName(temporary.fileName());
    temporary.close();

    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE;
    lxw_workbook* book = workbook_new_opt(temporaryName.constData(), &options);
    if (!book)
        return fail(QStringLiteral("Cannot write %1.").arg(path));
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format* twoDecimals = workbook_add_format(book);
    format_set_num_format(twoDecimals, "0.00");
    lxw_format* oneDecimal = workbook_add_format(book);
    format_set_num_format(oneDecimal, "0.0");
    lxw_format* whole = workbook_add_format(book);
    format_set_num_format(whole, "0");
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "yyyy-mm-dd");

    QSet<QString> used;
    for (const RegisterTable& table : tables) {
        lxw_worksheet* sheet = workbook_add_worksheet(book, SheetName(table.Title, used).toUtf8().constData());
        if (!sheet)
            continue;
        for (int c = 0; c < table.Headings.size(); ++c) {
            worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), table.Headings[c].toUtf8().constData(), bold);
            worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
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
                    worksheet_write_number(sheet, row, col, static_cast<double>(v.toLongLong()), whole);
                    break;
                case RegisterTable::Column::TwoDecimals:
                    worksheet_write_number(sheet, row, col, v.toDouble(), twoDecimals);
                    break;
                case RegisterTable::Column::OneDecimal:
                    worksheet_write_number(sheet, row, col, v.toDouble(), oneDecimal);
                    break;
                case RegisterTable::Column::Date: {
                    const QDate d = v.toDate();
                    lxw_datetime when{d.year(), d.month(), d.day(), 0, 0, 0.0};
                    worksheet_write_datetime(sheet, row, col, &when, date);
                    break;
                }
                case RegisterTable::Column::Text:
                    // Always a string cell: a name that begins with "=" stays text and is never a formula.
                    worksheet_write_string(sheet, row, col, v.toString().toUtf8().constData(), nullptr);
                    break;
                }
            }
        }
    }
    const lxw_error result = workbook_close(book);
    if (result != LXW_NO_ERROR) {
        QFile::remove(temporary.fileName());
        return fail(QStringLiteral("Cannot write %1: %2").arg(path, QString::fromUtf8(lxw_strerror(result))));
    }
    if (std::rename(temporaryName.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        QFile::remove(temporary.fileName());
        return fail(QStringLiteral("Cannot write %1.").arg(path));
    }
    temporary.setAutoRemove(false);
    return true;
}
