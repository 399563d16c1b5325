#pragma once
#include "core/app/Application.h"

#include <QString>

// What a Linux desktop needs to offer the program in its menus and to open datafiles with it: a desktop entry,
// the datafile types for the shared MIME database and the edition's icon at the usual sizes. They are made for
// the edition at build time and installed with the program.
namespace DesktopIntegration {

// The program's AppStream component id, a reverse-DNS name under the project's own GitHub organisation, and the
// name under which the entry, the icon, the types and the metadata are installed ("io.github.tremora.tremora.desktop",
// ...), as the desktop specifications ask: a desktop entry named after the component it launches.
inline constexpr const char* BaseName = "io.github.tremora.tremora";

// The datafile types: measurement (.cd5), legacy location survey (.cd3) and log (.cd8) datafiles.
struct DatafileType {
    const char* MimeType;
    const char* Extension;
    const char* Kind;  // "measurement datafile", ...
};
const DatafileType (&DatafileTypes())[3];

// The desktop entry (freedesktop.org desktop entry format) for the edition's program.
QString DesktopEntry(const Application& app);
// The shared-mime-info package describing the datafile types.
QString MimeTypes(const Application& app);
// Writes BaseName.desktop, mime/packages/BaseName.xml and icons/hicolor/<size>/apps/BaseName.{png,svg} below
// folder; false when something could not be written.
bool WriteDesktopFiles(const Application& app, const QString& folder);

}  // namespace DesktopIntegration
