#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>

// What a PDF says about itself in its document information and its XMP metadata, so archives and
// catalogues can file it without opening it.
struct PdfDocumentInfo {
    QString Title;
    QString Subject;
    // The company in the settings; left out when empty.
    QString Author;
    // The program and its version ("Tremora 1.0.0").
    QString Creator;
    // The producer Qt names in the file; the metadata repeats it so the two agree.
    QString Producer;
    QDateTime Created;
};

// The XMP packet of a PDF/A-1b document: the PDF/A identification (part 1, conformance B) and the document's
// title, subject, author, creator, producer and creation date.
QByteArray PdfXmpMetadata(const PdfDocumentInfo& info);

// Appends an incremental update to a complete PDF written by Qt: a document information dictionary and an XMP
// metadata stream with info's texts, and a catalogue that refers to the new stream. Qt's own metadata is
// written before the first page, when a report's title is not known yet; the update lets the title come from
// the drawing. False when pdf does not end in a trailer this can extend (it is then left unchanged).
bool AppendPdfDocumentInfo(QByteArray& pdf, const PdfDocumentInfo& info);
