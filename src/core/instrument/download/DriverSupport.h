#pragma once
#include "core/app/Edition.h"
#include "core/model/clsFolder.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

struct Workspace;
struct LogListEntry;

// Helpers the two meter drivers share.

// The number with at least two digits.
QString TwoDigits(int value);
// Date text (dd/mm/yy), time text (hh:mm:ss) and sort key ("20yymmddhhmmss") of a meter time stamp.
void FillStampTexts(LogListEntry& entry, int second, int minute, int hour, int day, int month, int year);
// Meter text bytes (single-byte code page) as text.
QString MeterText(const QByteArray& bytes);
// The first-family folder name prefix of the edition ("Kelpa ", ...).
QString KelpaFolderPrefix(EditionId edition);

// Header mappings of both families.
std::int32_t MapRange(std::int32_t range);  // 0 stays 0, anything else 3
std::int32_t MapUnits(std::int32_t units);  // 0 stays 0, 1 becomes 2, others unchanged

// The group that receives a log: with combineLogs the first group of this name, type and units; otherwise a new
// group (appended), whose name is made unique with " (1)", " (2)", ... when combineLogs is off or a group of this
// name and type but other units came first.
std::shared_ptr<clsGroup> ChooseGroup(clsFolder& folder, const QString& name, std::int16_t measurementType,
                                      std::int16_t units, std::int16_t integration, bool combineLogs,
                                      bool isTrevan);
// One more than the highest measurement number of the group (1 in an empty group).
std::int32_t NextMeasurementNumber(const clsGroup& group);
// The last steps of a download: current folder, sorting, unsaved mark, tree request.
void FinishDownloadFolder(Workspace& ws, const std::shared_ptr<clsFolder>& folder, bool merged);
