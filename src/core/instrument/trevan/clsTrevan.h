#pragma once
#include "core/instrument/download/MeterDriverBase.h"

// The second meter family's driver: files with a settings header, interval records and a results footer,
// built into clsA8MeasurementData objects with clsA8TimeHistory intervals.
// Created after IdentifyInstrument found a second-family meter and left its port open; DownloadData closes it.
class clsTrevan : public MeterDriverBase {
public:
    clsTrevan(InstrumentLink& link, DriverWindows& windows) : MeterDriverBase(link, windows) {}

protected:
    QString Capture() override;
    QString UnexpectedErrorMessage(const QString& what) const override;
};
