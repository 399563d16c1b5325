#pragma once
#include "core/instrument/kelpa/KelpaLog.h"
#include "core/instrument/trevan/TrevanLog.h"

#include <QString>
#include <vector>

// Whether a decoded log can be a measurement at all. The meter protocol carries no checksum the program reads,
// so a garbled transfer arrives as data of the right length; these checks keep such a log out of the folder.
// Every value must be a finite number; r.m.s., peak, VDV, vector sums and crest factors must not be negative
// and must lie within what the meter's range can produce (with a wide margin); start and end must be real dates
// and times in order; the measured duration must fit between them and the interval records must fit the
// duration and the interval. A log whose results were never written (end and duration all zero) is kept as the
// empty log it is.

// What makes the log impossible, in a few words for the developer's eye; empty when every value is possible.
QString KelpaLogProblem(const KelpaHeader& header, const KelpaBody& body);
QString TrevanLogProblem(const TrevanHeader& header, const TrevanBody& body);

// The largest r.m.s. or peak acceleration in m/s² a meter of this range code (as mapped: 0 or 3) can report,
// with a wide margin.
double LargestPossibleValue(std::int32_t range);

// A log that was read but not downloaded: its place on the meter (from 1) and its name.
struct RejectedLog {
    int Number = 0;
    QString Name;
};
// "Log 3 (F0000003.DAT) from the meter holds values no measurement can have; it was not downloaded." for one
// log; "Logs 2 (A) and 3 (B) from the meter hold ..." for several. A name that is empty or not printable text
// is left out.
QString ImplausibleLogsMessage(const std::vector<RejectedLog>& logs);
