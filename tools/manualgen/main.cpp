// Makes the user manual from its one source at build time:
//   tremora-manualgen SOURCE.html OUTFOLDER
// writes OUTFOLDER/help/manual.html (the help page the program shows, its edition texts still to be filled)
// and OUTFOLDER/manuals/<edition>.pdf, each edition's PDF manual, laid out by the same QTextDocument.
#include "core/app/Application.h"
#include "core/app/Edition.h"
#include "gui/app/ManualDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <cstdio>

namespace {
bool Write(const QString& path, const QByteArray& bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
}
}  // namespace

int main(int argc, char** argv)
{
    // Laying out texts needs the fonts of a GUI application, but no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication program(argc, argv);
    const QStringList args = program.arguments().mid(1);
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: tremora-manualgen SOURCE.html OUTFOLDER\n");
        return 2;
    }
    QFile source(args[0]);
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args[0]));
        return 1;
    }
    const QString page = ManualDocument::BuildHelpPage(QString::fromUtf8(source.readAll()));
    const QDir out(args[1]);
    if (!Write(out.filePath(QStringLiteral("help/manual.html")), page.toUtf8())) {
        std::fprintf(stderr, "cannot write the help page below %s\n", qPrintable(args[1]));
        return 1;
    }
    for (const EditionInfo& edition : Editions()) {
        // The maker's own edition has no key: any other product name selects it.
        const Application app = InitApplication(edition.Key.isEmpty() ? QStringLiteral("Tremora") : edition.Key);
        const QByteArray pdf = ManualDocument::ManualPdf(app, ManualDocument::FillEditionTexts(app, page));
        if (pdf.isEmpty() || !Write(out.filePath(ManualDocument::BuiltPdfName(app)), pdf)) {
            std::fprintf(stderr, "cannot make the manual of %s\n", qPrintable(edition.Name));
            return 1;
        }
    }
    return 0;
}
