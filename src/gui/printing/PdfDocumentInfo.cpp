#include "gui/printing/PdfDocumentInfo.h"

#include <QRegularExpression>
#include <map>
#include <vector>

namespace {

// A PDF text string: UTF-16BE with its byte-order mark, in hexadecimal, so no character needs escaping.
QByteArray PdfText(const QString& text)
{
    QByteArray bytes("<FEFF");
    for (const QChar c : text)
        bytes += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return bytes + '>';
}

QByteArray PdfDate(const QDateTime& when)
{
    return "(D:" + when.toUTC().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + "Z)";
}

QByteArray XmlText(const QString& text)
{
    return text.toHtmlEscaped().toUtf8();
}

// Qt embeds each font as a subset of the glyphs drawn and tags the subset's name in its font descriptor
// ("QBCAAA+LiberationSans"), but leaves the tag out of the font dictionaries' BaseFont, which the PDF rules want
// to be the same name; readers then take the subset for the whole font (pdffonts says "sub no"). The font
// dictionaries (Type0 and their CID fonts, objects that are no streams) with the tagged name, by object number.
std::vector<std::pair<int, QByteArray>> TaggedFontObjects(const QByteArray& pdf)
{
    // Every object that is not a stream, by number: Qt writes "N 0 obj\n<< ... >>\nendobj" once for each.
    std::map<int, QByteArray> bodies;
    static const QRegularExpression start(QStringLiteral("(?:^|\n)(\\d+) 0 obj\n"));
    const QString text = QString::fromLatin1(pdf);
    for (auto it = start.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const qsizetype from = m.capturedEnd(0);
        const qsizetype end = text.indexOf(QLatin1String("\nendobj"), from);
        if (end < 0)
            break;
        const QByteArray body = pdf.mid(from, end - from);
        if (!body.contains("\nstream\n") && body.startsWith("<<"))
            bodies[m.captured(1).toInt()] = body;
    }
    const auto reference = [&](const QByteArray& body, const char* key) {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("/%1\\s*\\[?\\s*(\\d+) 0 R").arg(QLatin1String(key)))
                .match(QString::fromLatin1(body));
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    };
    static const QRegularExpression fontName(QStringLiteral("/FontName /([A-Z]{6})\\+([^\\s/\\[\\]<>()]+)"));
    const auto tagOf = [&](int descriptor) {
        const auto d = bodies.find(descriptor);
        const QRegularExpressionMatch m =
            d == bodies.end() ? QRegularExpressionMatch() : fontName.match(QString::fromLatin1(d->second));
        return m.hasMatch() ? std::make_pair(m.captured(1).toLatin1(), m.captured(2).toLatin1())
                            : std::make_pair(QByteArray(), QByteArray());
    };
    std::vector<std::pair<int, QByteArray>> tagged;
    for (const auto& [number, body] : bodies) {
        if (!body.contains("/Type /Font") || !body.contains("/BaseFont /"))
            continue;
        // A CID font names its descriptor; a Type0 font the CID font that does.
        int descriptor = reference(body, "FontDescriptor");
        if (descriptor < 0)
            if (const auto descendant = bodies.find(reference(body, "DescendantFonts")); descendant != bodies.end())
                descriptor = reference(descendant->second, "FontDescriptor");
        const auto [tag, name] = tagOf(descriptor);
        const QByteArray plain = "/BaseFont /" + name;
        const qsizetype at = body.indexOf(plain);
        if (tag.isEmpty() || at < 0)
            continue;
        // The name must end there: "/BaseFont /LiberationSans" is not "/BaseFont /LiberationSans-Bold".
        const qsizetype after = at + plain.size();
        if (after < body.size() && !QByteArray(" \n\r\t/[<(").contains(body.at(after)))
            continue;
        QByteArray changed = body;
        changed.insert(at + 11, tag + '+');
        tagged.emplace_back(number, changed);
    }
    return tagged;
}

}  // namespace

QByteArray PdfXmpMetadata(const PdfDocumentInfo& info)
{
    const QByteArray date = info.Created.toUTC().toString(Qt::ISODate).toLatin1();
    QByteArray xmp = "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
                     "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                     "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                     "<rdf:Description rdf:about=\"\" xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\">\n"
                     "<pdfaid:part>1</pdfaid:part>\n<pdfaid:conformance>B</pdfaid:conformance>\n"
                     "</rdf:Description>\n"
                     "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
                     "<dc:format>application/pdf</dc:format>\n";
    xmp += "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">" + XmlText(info.Title) +
           "</rdf:li></rdf:Alt></dc:title>\n";
    if (!info.Subject.isEmpty())
        xmp += "<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">" + XmlText(info.Subject) +
               "</rdf:li></rdf:Alt></dc:description>\n";
    if (!info.Author.isEmpty())
        xmp += "<dc:creator><rdf:Seq><rdf:li>" + XmlText(info.Author) + "</rdf:li></rdf:Seq></dc:creator>\n";
    xmp += "</rdf:Description>\n<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n";
    xmp += "<xmp:CreatorTool>" + XmlText(info.Creator) + "</xmp:CreatorTool>\n";
    xmp += "<xmp:CreateDate>" + date + "</xmp:CreateDate>\n";
    xmp += "<xmp:ModifyDate>" + date + "</xmp:ModifyDate>\n";
    xmp += "<xmp:MetadataDate>" + date + "</xmp:MetadataDate>\n";
    xmp += "</rdf:Description>\n<rdf:Description rdf:about=\"\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">\n";
    xmp += "<pdf:Producer>" + XmlText(info.Producer) + "</pdf:Producer>\n";
    xmp += "</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>";
    return xmp;
}

bool AppendPdfDocumentInfo(QByteArray& pdf, const PdfDocumentInfo& info)
{
    // The last trailer: the object count, the catalogue, the file's identifier and where its cross-reference
    // table starts.
    const qsizetype trailerAt = pdf.lastIndexOf("trailer");
    if (trailerAt < 0)
        return false;
    const QString trailer = QString::fromLatin1(pdf.mid(trailerAt));
    const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("/Size\\s+(\\d+)")).match(trailer);
    const QRegularExpressionMatch root = QRegularExpression(QStringLiteral("/Root\\s+(\\d+)\\s+0\\s+R")).match(trailer);
    const QRegularExpressionMatch id = QRegularExpression(QStringLiteral("/ID\\s*(\\[[^\\]]*\\])")).match(trailer);
    const QRegularExpressionMatch start = QRegularExpression(QStringLiteral("startxref\\s+(\\d+)")).match(trailer);
    if (!size.hasMatch() || !root.hasMatch() || !start.hasMatch())
        return false;
    const int first = size.captured(1).toInt();
    const QByteArray rootNumber = root.captured(1).toLatin1();

    // The catalogue as Qt wrote it, with its metadata replaced by the new stream.
    const qsizetype catalogAt = pdf.lastIndexOf("\n" + rootNumber + " 0 obj");
    if (catalogAt < 0)
        return false;
    const qsizetype open = pdf.indexOf("<<", catalogAt);
    const qsizetype close = pdf.indexOf("endobj", catalogAt);
    if (open < 0 || close < 0 || close < open)
        return false;
    QString catalog = QString::fromLatin1(pdf.mid(open, pdf.lastIndexOf(">>", close) + 2 - open));
    catalog.remove(QRegularExpression(QStringLiteral("/Metadata\\s+\\d+\\s+0\\s+R")));
    const int infoNumber = first;
    const int metadataNumber = first + 1;
    catalog.insert(2, QStringLiteral("\n/Metadata %1 0 R").arg(metadataNumber));

    QByteArray update;
    if (!pdf.endsWith('\n'))
        update += '\n';
    std::vector<qsizetype> offsets;
    const auto object = [&](int number, const QByteArray& body) {
        offsets.push_back(pdf.size() + update.size());
        update += QByteArray::number(number) + " 0 obj\n" + body + "\nendobj\n";
    };
    QByteArray dictionary = "<<\n/Title " + PdfText(info.Title) + '\n';
    if (!info.Subject.isEmpty())
        dictionary += "/Subject " + PdfText(info.Subject) + '\n';
    if (!info.Author.isEmpty())
        dictionary += "/Author " + PdfText(info.Author) + '\n';
    dictionary += "/Creator " + PdfText(info.Creator) + "\n/Producer " + PdfText(info.Producer) +
                  "\n/CreationDate " + PdfDate(info.Created) + "\n/ModDate " + PdfDate(info.Created) + "\n>>";
    object(infoNumber, dictionary);
    // PDF/A-1 wants the metadata stream unfiltered, so other programs can read it without decoding.
    const QByteArray xmp = PdfXmpMetadata(info);
    object(metadataNumber, "<<\n/Type /Metadata\n/Subtype /XML\n/Length " + QByteArray::number(xmp.size()) +
                               "\n>>\nstream\n" + xmp + "\nendstream");
    object(rootNumber.toInt(), catalog.toLatin1());
    std::vector<int> numbers{infoNumber, metadataNumber, rootNumber.toInt()};
    for (const auto& [number, body] : TaggedFontObjects(pdf)) {
        object(number, body);
        numbers.push_back(number);
    }

    // The objects' places, each in a subsection of its own (the new numbers and the replaced ones are apart).
    const qsizetype xrefAt = pdf.size() + update.size();
    update += "xref\n";
    for (std::size_t i = 0; i < numbers.size(); ++i)
        update += QByteArray::number(numbers[i]) + " 1\n" + QByteArray::number(offsets[i]).rightJustified(10, '0') +
                  " 00000 n \n";
    update += "trailer\n<<\n/Size " + QByteArray::number(first + 2) + "\n/Root " + rootNumber + " 0 R\n/Info " +
              QByteArray::number(infoNumber) + " 0 R\n";
    if (id.hasMatch())
        update += "/ID " + id.captured(1).toLatin1() + '\n';
    update += "/Prev " + start.captured(1).toLatin1() + "\n>>\nstartxref\n" + QByteArray::number(xrefAt) + "\n%%EOF\n";
    pdf += update;
    return true;
}
