#pragma once
#include <QString>

// Facts fixed when the program was built.
namespace BuildInfo {
// The product name compiled in; it selects the edition at start.
QString ProductName();
int VersionMajor();
int VersionMinor();
int VersionRevision();
// Major, minor and revision run together ("1.0.0" gives "100"); stored with the settings.
QString VersionText();
// "1.0.0" for display.
QString VersionDisplayText();
}  // namespace BuildInfo
