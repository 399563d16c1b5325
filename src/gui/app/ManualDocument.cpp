/*
 * Turns the manual's HTML source into a help page, fills in an edition's texts and lays the result
 * out as a PDF. BuildHelpPage works on the structure alone and needs no edition, while
 * FillEditionTexts replaces marks and leaves the rest of the text as it was. ManualPdf does
 * neither step itself, so the page it gets must have been through both. Nothing is kept between
 * calls except the compiled patterns.
 */
#include "gui/app/ManualDocument.h"

#include "core/app/Application.h"
#include "core/app/BuildInfo.h"
#include "gui/printing/PdfDocumentInfo.h"

#include <QBuffer>
#include <QDateTime>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextDocument>

namespace ManualDocument {

QString BuildHelpPage(const QString& source)
{
    // <h2 id="x">Title</h2>: numbered, and given a named anchor, which is what a QTextBrowser scrolls to.
    static const QRegularExpression section(QStringLiteral("<h2 id=\"([^\"]+)\">(.*?)</h2>"));
    // The page is rebuilt piece by piece: the text before each heading, the rewritten heading, and
    // after the loop the tail. `from` is the end of the last heading copied, so a source without a
    // match is copied whole.
    QString page;
    QString contents = QStringLiteral("<h2>Contents</h2>\n<ol>\n");
    qsizetype from = 0;
    int number = 0;
    for (auto it = section.globalMatch(source); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        ++number;
        const QString id = m.captured(1);
        const QString title = m.captured(2);
        page += source.mid(from, m.capturedStart() - from);
        // As the first section, <h2 id="start">Start</h2> becomes <h2 id="start"><a
        // name="start"></a>1. Start</h2>.
        page += QStringLiteral("<h2 id=\"%1\"><a name=\"%1\"></a>%2. %3</h2>").arg(id).arg(number).arg(title);
        // The title goes in without its number, because the <ol> numbers its items itself in the
        // same order.
        contents += QStringLiteral("<li><a href=\"#%1\">%2</a></li>\n").arg(id, title);
        from = m.capturedEnd();
    }
    page += source.mid(from);
    contents += QStringLiteral("</ol>");
    // Every other id (a subsection's) gets its anchor too, so links to it work in the help window.
    static const QRegularExpression subsection(QStringLiteral("<h3 id=\"([^\"]+)\">"));
    page.replace(subsection, QStringLiteral("<h3 id=\"\\1\"><a name=\"\\1\"></a>"));
    page.replace(QStringLiteral("<!--CONTENTS-->"), contents);
    return page;
}

QString FillEditionTexts(const Application& app, QString text)
{
    // Names and addresses are plain text and the page is HTML, so an "&" in a title has to become
    // "&amp;" here.
    text.replace(QStringLiteral("{TITLE}"), app.AppTitle.toHtmlEscaped());
    text.replace(QStringLiteral("{APPNAME}"), app.AppName.toHtmlEscaped());
    text.replace(QStringLiteral("{BRAND}"), app.BrandName.toHtmlEscaped());
    text.replace(QStringLiteral("{VERSION}"), BuildInfo::VersionDisplayText());
    text.replace(QStringLiteral("{HOMEPAGE}"), app.HomepageAddress.toHtmlEscaped());
    text.replace(QStringLiteral("{SUPPORT}"), LookupText(app, 5008).toHtmlEscaped());
    return text;
}

QByteArray ManualPdf(const Application& app, const QString& filledPage)
{
    PdfDocumentInfo info;
    info.Title = app.AppTitle + QStringLiteral(" User Manual");
    info.Subject = QStringLiteral("User manual");
    info.Creator = app.AppTitle + QLatin1Char(' ') + BuildInfo::VersionDisplayText();
    info.Producer = QStringLiteral("Qt ") + QString::fromLatin1(qVersion());
    info.Created = QDateTime::currentDateTime();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The block ends the writer's life before the buffer is read, so the bytes taken below are
        // the finished document.
        QPdfWriter writer(&buffer);
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setTitle(info.Title);
        writer.setCreator(info.Creator);
        QTextDocument document;
        document.setHtml(filledPage);
        document.print(&writer);
    }
    QByteArray pdf = buffer.data();
    // An empty result is tested first, so the document information is only added to a PDF that
    // exists.
    if (pdf.isEmpty() || !AppendPdfDocumentInfo(pdf, info))
        return {};
    return pdf;
}

QString BuiltPdfName(const Application& app)
{
    return QStringLiteral("manuals/%1.pdf").arg(app.Info().ResourceName);
}

}  // namespace ManualDocument
