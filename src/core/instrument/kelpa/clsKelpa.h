#pragma once
#include "core/instrument/download/MeterDriverBase.h"

// The first meter family's driver: one summary record per log, built into clsMeasurementData objects.
// Created after IdentifyInstrument found a first-family meter and left its port open; DownloadData closes it.
class clsKelpa : public MeterDriverBase {
public:
    clsKelpa(InstrumentLink& link, DriverWindows& windows) : MeterDriverBase(link, windows) {}

protected:
    QString Capture() override;
    QString UnexpectedErrorMessage(const QString& what) const override;
};
