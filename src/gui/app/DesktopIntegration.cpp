/*
 * Builds the desktop entry and the MIME description as text, then writes them and the edition's
 * icons below one folder. The table of datafile types feeds both texts, so the types the entry
 * claims to open are the ones the MIME description defines. Writing goes on after a failure, and
 * the result tells whether everything succeeded.
 */
#include "gui/app/DesktopIntegration.h"

#include "gui/app/EditionResources.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QPixmap>
#include <QSaveFile>

namespace DesktopIntegration {

// Returns a reference to the whole array, so its length stays part of the type and range-for works
// on it.
const DatafileType (&DatafileTypes())[3]
{
    static const DatafileType types[3] = {
        {"application/x-tremora-measurements", "cd5", "measurement datafile"},
        {"application/x-tremora-survey", "cd3", "location survey datafile"},
        {"application/x-tremora-logs", "cd8", "log datafile"},
    };
    return types;
}

QString DesktopEntry(const Application& app)
{
    QString mimeTypes;
    for (const DatafileType& type : DatafileTypes())
        mimeTypes += QLatin1String(type.MimeType) + QLatin1Char(';');
    // The %F in Exec passes through arg() untouched, since only % followed by a digit is a
    // placeholder; the desktop puts the chosen files there.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Version=1.0\n"
                          "Name=%1\n"
                          "GenericName=Vibration exposure workbench\n"
                          "Comment=Download a vibration meter's logs and assess hand-arm and whole-body exposure\n"
                          "Icon=%2\n"
                          "Exec=tremora %F\n"
                          "TryExec=tremora\n"
                          "Terminal=false\n"
                          "StartupNotify=true\n"
                          "StartupWMClass=tremora\n"
                          "Categories=Qt;Science;Engineering;\n"
                          "Keywords=vibration;exposure;hand-arm;whole-body;A(8);VDV;meter;\n"
                          "MimeType=%3\n")
        .arg(app.AppTitle, QLatin1String(BaseName), mimeTypes);
}

QString MimeTypes(const Application& app)
{
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                  "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n");
    for (const DatafileType& type : DatafileTypes()) {
        // The title is escaped because a character such as & in it would break the XML.
        text += QStringLiteral("  <mime-type type=\"%1\">\n"
                               "    <comment>%2 %3</comment>\n"
                               "    <sub-class-of type=\"text/plain\"/>\n"
                               "    <generic-icon name=\"%4\"/>\n"
                               "    <glob pattern=\"*.%5\"/>\n"
                               "  </mime-type>\n")
                    .arg(QLatin1String(type.MimeType), app.AppTitle.toHtmlEscaped(), QLatin1String(type.Kind),
                         QLatin1String(BaseName), QLatin1String(type.Extension));
    }
    return text + QStringLiteral("</mime-info>\n");
}

namespace {
bool WriteText(const QString& path, const QString& text)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // QSaveFile writes to a temporary file and puts it in place at commit, so a failed write
    // leaves an earlier file whole.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0 && file.commit();
}
}  // namespace

bool WriteDesktopFiles(const Application& app, const QString& folder)
{
    const QDir dir(folder);
    const QString base = QLatin1String(BaseName);
    bool ok = WriteText(dir.filePath(base + QStringLiteral(".desktop")), DesktopEntry(app));
    // The call stands before "&& ok" so that it runs even when an earlier step failed; the other
    // way round it would be skipped.
    ok = WriteText(dir.filePath(QStringLiteral("mime/packages/") + base + QStringLiteral(".xml")), MimeTypes(app)) && ok;

    const QString icons = dir.filePath(QStringLiteral("icons/hicolor"));
    const QString scalable = icons + QStringLiteral("/scalable/apps/") + base + QStringLiteral(".svg");
    // QFile::copy does not overwrite, so a copy from an earlier run must go first.
    QFile::remove(scalable);
    ok = QDir().mkpath(QFileInfo(scalable).absolutePath()) && QFile::copy(EditionIconFile(app.Edition), scalable) &&
         QFile::setPermissions(scalable, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther) &&
         ok;
    const QIcon icon = EditionIcon(app.Edition);
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        // Both %1 take the size, so 48 gives the folder 48x48.
        const QString path = icons + QStringLiteral("/%1x%1/apps/").arg(size) + base + QStringLiteral(".png");
        ok = QDir().mkpath(QFileInfo(path).absolutePath()) && icon.pixmap(size, size).save(path, "PNG") && ok;
    }
    return ok;
}

}  // namespace DesktopIntegration
