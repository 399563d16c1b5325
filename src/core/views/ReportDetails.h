#pragma once
#include "core/views/GridModel.h"

#include <QLocale>
#include <QString>

struct clsGroup;

// What a printed measurement report states beside its tables, so that it can be read on its own.

// The instrument table of measurements first to last (1-based) of the group: number, date, instrument, serial
// number, calibration due date (marked when overdue, the remark saying since when), measured duration and
// exposure time. The header row holds the headings.
GridModel InstrumentTable(const clsGroup& group, int first, int last, const QLocale& locale);

// The words for a printed column heading of a catalogue field ("vector sum" for "Vector Sum"); empty for a
// field whose heading says it in words already.
QString FieldHeadingWords(const QString& fieldName);
