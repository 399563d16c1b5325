#pragma once

// The entry point of the report module, libtremora-reports-cli.so: runs tremora-cli with these arguments
// (report ..., or register ... --pdf OUT) and returns the exit code. It makes the application itself, on the
// offscreen platform, so it is called before any application exists.
using ReportModuleEntry = int (*)(int argc, char** argv);
inline constexpr const char* ReportModuleEntryName = "TremoraReportCliMain";
inline constexpr const char* ReportModuleFileName = "libtremora-reports-cli.so";

// Loads the report module from beside the program (the build) or from ../lib/tremora/reports (an install) and
// runs the command in it; when the module is missing or cannot be loaded, says so on the error stream and
// returns 1.
int RunInReportModule(int argc, char** argv);
