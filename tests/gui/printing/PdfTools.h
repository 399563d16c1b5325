#pragma once
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// The PDF readers of poppler-utils, found by name on PATH. A missing tool fails the calling test with a message
// that says which package brings it.
inline QString PdfTool(const char* name)
{
    const QString path = QStandardPaths::findExecutable(QLatin1String(name));
    if (path.isEmpty())
        ADD_FAILURE() << name << " was not found on PATH; it comes with the poppler-utils package";
    return path;
}

inline QString RunPdfTool(const char* name, const QStringList& args)
{
    const QString tool = PdfTool(name);
    if (tool.isEmpty())
        return {};
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << name << " failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of every page, laid out as printed (pdftotext -layout); one entry per page.
inline QStringList PdfPages(const QString& pdf)
{
    QStringList pages = RunPdfTool("pdftotext", {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
                            .split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// The number of pictures in the document (pdfimages -list, after its two heading lines).
inline int PdfPictureCount(const QString& pdf)
{
    const QStringList lines =
        RunPdfTool("pdfimages", {QStringLiteral("-list"), pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return std::max(0, static_cast<int>(lines.size()) - 2);
}

// The texts of a page's lines with the blanks at either end removed.
inline QStringList PageLines(const QString& page)
{
    QStringList lines;
    for (const QString& line : page.split(QLatin1Char('\n')))
        lines << line.trimmed();
    return lines;
}
