// Draws the editions' splash pictures at build time, so that the program shows a ready picture at start-up
// instead of laying out and drawing the vector picture's texts before its main window.
//   tremora-splashpictures OUT IN.svg [OUT IN.svg ...]
// Each picture is drawn at the vector picture's own size on a transparent background and written as a
// splash picture file (see SplashPictureFile.h): pixels as they are held in memory, which the program reads
// back with a copy. The resource compiler compresses them.
#include "gui/app/SplashPictureFile.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv)
{
    // Drawing texts needs the fonts of a GUI application, but no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.size() % 2 != 0) {
        std::fprintf(stderr, "usage: tremora-splashpictures OUT IN.svg [OUT IN.svg ...]\n");
        return 2;
    }
    for (qsizetype i = 0; i < args.size(); i += 2) {
        QSvgRenderer renderer(args[i + 1]);
        if (!renderer.isValid()) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(args[i + 1]));
            return 1;
        }
        QImage image(renderer.defaultSize(), SplashPictureFile::Format);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            renderer.render(&painter);
        }
        QSaveFile out(args[i]);
        if (!out.open(QIODevice::WriteOnly) || out.write(SplashPictureFile::Write(image)) < 0 || !out.commit()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(args[i]));
            return 1;
        }
    }
    return 0;
}
