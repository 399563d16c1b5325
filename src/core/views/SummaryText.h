#pragma once
#include <QLocale>
#include <QString>

struct clsFolder;
struct clsMeasurementBase;

// The plain text of the measurement summary and the character runs that are formatted.
struct SummaryText {
    QString Text;            // lines end in CR LF, columns are separated by TAB
    int HeadingStart = 1;    // bold and 2 points larger
    int HeadingLength = 20;
    int RuleStart = 0;       // blue
    int RuleLength = 83;
    int WarningStart = -1;   // red and bold (an overdue calibration); -1 when none
    int WarningLength = 0;
};

// True when the folder's summary is left as it is (a legacy location datafile or a KT310 folder).
bool SummaryLeftUntouched(const clsFolder& folder);

// The summary of one measurement. A log measurement without a range text gets it computed and stored. A
// measurement taken after its meter's calibration was due ends with a line that says since when.
// locale gives the decimal separator of the version and the date separator of the calibration date.
SummaryText BuildSummaryText(clsMeasurementBase& measurement, const QLocale& locale);

// The mode text of a measurement as the summary shows it (21 characters for a log measurement and for a
// first-family single-axis mode).
QString SummaryModeText(const clsMeasurementBase& measurement);
