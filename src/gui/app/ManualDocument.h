#pragma once
#include <QByteArray>
#include <QString>

struct Application;

// The user manual has one source (docs/manual/manual.html). At build time tremora-manualgen makes from it the
// HTML help the program shows (numbered sections, a contents list, an anchor at each section) and each
// edition's PDF manual; this is the code both share.
namespace ManualDocument {

// The source with its sections numbered ("1. Getting started"), an anchor the help window can go to at each
// section's id, and the contents list (links to the numbered sections) in place of the CONTENTS mark.
QString BuildHelpPage(const QString& source);
// The edition's own texts in place of {TITLE}, {APPNAME}, {BRAND}, {VERSION}, {HOMEPAGE} and {SUPPORT}.
QString FillEditionTexts(const Application& app, QString text);
// The filled help page laid out as an A4 PDF/A-1b document titled "<title> User Manual"; empty on failure.
QByteArray ManualPdf(const Application& app, const QString& filledPage);
// The name of the edition's PDF among the built ones ("manuals/<edition>.pdf" below the resources' root).
QString BuiltPdfName(const Application& app);

}  // namespace ManualDocument
