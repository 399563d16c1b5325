// The start-up benchmark's yardstick: a minimal Qt Widgets program that shows one maximised window with a label
// and reports when it has been painted (see FirstPaint.h). Not a program for anything else.
#include "FirstPaint.h"

#include <QLabel>
#include <QVBoxLayout>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bench::FirstPaint probe([](QWidget& window) { return window.objectName() == QLatin1String("window"); });
    app.installEventFilter(&probe);
    QWidget window;
    window.setObjectName(QStringLiteral("window"));
    window.setWindowTitle(QStringLiteral("Minimal"));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Hello"), &window));
    window.showMaximized();
    return QApplication::exec();
}
