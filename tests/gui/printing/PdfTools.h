#pragma once
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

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

// A word of a page as pdftotext -bbox places it, in points from the page's top-left corner.
struct PdfWord {
    QString Text;
    double XMin = 0, YMin = 0, XMax = 0, YMax = 0;
};

struct PdfPageWords {
    double Width = 0, Height = 0;
    std::vector<PdfWord> Words;
};

// The words of every page (pdftotext -bbox).
inline std::vector<PdfPageWords> PdfWords(const QString& pdf)
{
    const QString html = RunPdfTool("pdftotext", {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression pageTag(QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">"));
    static const QRegularExpression wordTag(QStringLiteral(
        "<word xMin=\"([0-9.-]+)\" yMin=\"([0-9.-]+)\" xMax=\"([0-9.-]+)\" yMax=\"([0-9.-]+)\">([^<]*)</word>"));
    std::vector<PdfPageWords> pages;
    for (const QString& line : html.split(QLatin1Char('\n'))) {
        if (const auto m = pageTag.match(line); m.hasMatch()) {
            pages.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), {}});
        } else if (const auto w = wordTag.match(line); w.hasMatch() && !pages.empty()) {
            QString text = w.captured(5);
            text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
                .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
                .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            pages.back().Words.push_back({text, w.captured(1).toDouble(), w.captured(2).toDouble(),
                                          w.captured(3).toDouble(), w.captured(4).toDouble()});
        }
    }
    return pages;
}

// What a report page draws past its rules: every word that crosses the left or right margin rule (1.5 cm in
// from the printable area, which starts 5 mm in from the paper's edge), that straddles the rule under the title
// or the one over the footer, or that is drawn over another word of its line. Empty when the pages are clean.
inline QStringList WordsPastTheirRules(const QString& pdf)
{
    constexpr double PointsPerCm = 72.0 / 2.54;
    constexpr double Tolerance = 0.5;  // points
    const double inset = (0.5 + 1.5) * PointsPerCm;
    QStringList faults;
    const std::vector<PdfPageWords> pages = PdfWords(pdf);
    if (pages.empty())
        faults << QStringLiteral("no pages");
    for (size_t p = 0; p < pages.size(); ++p) {
        const PdfPageWords& page = pages[p];
        const double left = inset, right = page.Width - inset;
        const double top = (0.5 + 4.0) * PointsPerCm, bottom = page.Height - inset;
        auto where = [&](const PdfWord& w) {
            return QStringLiteral("page %1: \"%2\" at x %3-%4, y %5-%6")
                .arg(p + 1)
                .arg(w.Text)
                .arg(w.XMin, 0, 'f', 1)
                .arg(w.XMax, 0, 'f', 1)
                .arg(w.YMin, 0, 'f', 1)
                .arg(w.YMax, 0, 'f', 1);
        };
        for (const PdfWord& w : page.Words) {
            if (w.XMin < left - Tolerance || w.XMax > right + Tolerance)
                faults << where(w) + QStringLiteral(" crosses a margin rule");
            for (const double rule : {top, bottom})
                if (w.YMin < rule - Tolerance && w.YMax > rule + Tolerance)
                    faults << where(w) + QStringLiteral(" crosses a horizontal rule");
        }
        for (size_t i = 0; i < page.Words.size(); ++i)
            for (size_t j = i + 1; j < page.Words.size(); ++j) {
                const PdfWord& a = page.Words[i];
                const PdfWord& b = page.Words[j];
                const double sharedHeight = std::min(a.YMax, b.YMax) - std::max(a.YMin, b.YMin);
                const double sharedWidth = std::min(a.XMax, b.XMax) - std::max(a.XMin, b.XMin);
                if (sharedHeight > 0.5 * std::min(a.YMax - a.YMin, b.YMax - b.YMin) && sharedWidth > Tolerance)
                    faults << where(a) + QStringLiteral(" overlaps ") + where(b);
            }
    }
    return faults;
}
