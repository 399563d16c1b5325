#pragma once
// Opens a file in LibreOffice headless with a given import filter and locale, as a user's spreadsheet would read
// it, and lists every cell of the result through openpyxl.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

// One line per cell of the first sheet: "row<TAB>column<TAB>type<TAB>value" with openpyxl's type ("n" a number,
// "d" a date, time or duration, "s" text, "f" a formula) and the value as Python writes it (a number's repr, a
// date or time as ISO text, a duration as its seconds, text with its non-ASCII characters escaped). `locale` (LC_ALL) is the one LibreOffice reads numbers in;
// empty for the environment's. On failure the list is empty and problem says why (no LibreOffice, no openpyxl, a
// failed conversion).
inline QStringList LibreOfficeCells(const QString& path, const QString& filter, const QString& locale, QString* problem)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        *problem = QStringLiteral("LibreOffice (soffice) is not installed");
        return {};
    }
    const QString dir = QFileInfo(path).absolutePath();
    const QString out = dir + QStringLiteral("/converted-") + (locale.isEmpty() ? QStringLiteral("default") : locale);
    QDir().mkpath(out);
    QProcess convert;
    if (!locale.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), locale);
        env.insert(QStringLiteral("LANG"), locale);
        convert.setProcessEnvironment(env);
    }
    // A profile of its own per locale (the profile keeps the locale it was made in), so a LibreOffice the user
    // runs is neither used nor disturbed.
    convert.start(soffice,
                  {QStringLiteral("-env:UserInstallation=file://") + out + QStringLiteral("/profile"),
                   QStringLiteral("--headless"), QStringLiteral("--infilter=") + filter, QStringLiteral("--convert-to"),
                   QStringLiteral("xlsx"), QStringLiteral("--outdir"), out, path});
    if (!convert.waitForFinished(180000) || convert.exitCode() != 0) {
        *problem = QStringLiteral("soffice failed: ") + QString::fromUtf8(convert.readAllStandardError());
        return {};
    }
    const QString xlsx = out + QLatin1Char('/') + QFileInfo(path).completeBaseName() + QStringLiteral(".xlsx");
    QProcess read;
    read.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral("-c"),
                QStringLiteral("import sys, datetime, openpyxl\n"
                               "for row in openpyxl.load_workbook(sys.argv[1]).active.iter_rows():\n"
                               "    for c in row:\n"
                               "        if c.value is not None:\n"
                               "            v = c.value\n"
                               "            if isinstance(v, (datetime.date, datetime.time)): v = v.isoformat()\n"
                               "            elif isinstance(v, datetime.timedelta): v = repr(v.total_seconds())\n"
                               "            elif c.data_type == 'n': v = repr(v)\n"
                               "            print('%d\\t%d\\t%s\\t%s' % (c.row, c.column, c.data_type,"
                               " v.encode('unicode_escape').decode()))\n"),
                xlsx});
    if (!read.waitForFinished(60000) || read.exitCode() != 0) {
        *problem = QStringLiteral("openpyxl failed: ") + QString::fromUtf8(read.readAllStandardError());
        return {};
    }
    return QString::fromUtf8(read.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
