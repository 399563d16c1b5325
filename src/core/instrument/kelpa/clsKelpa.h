#pragma once
#include "core/instrument/download/MeterDriverBase.h"
#include "core/instrument/download/LogBuilding.h"

#include <map>

// The first meter family's driver: one summary record per log, built into clsMeasurementData objects.
// Created after IdentifyInstrument found a first-family meter and left its port open; DownloadData closes it.
class clsKelpa : public MeterDriverBase {
public:
    clsKelpa(InstrumentLink& link, DriverWindows& windows)
        : MeterDriverBase(link, windows, {'A', false, 56, 52, false})
    {
    }

protected:
    void ClearLogs() override;
    int BodyLength(const QByteArray& header) const override;
    LogVerdict TakeLog(int logNumber, const QByteArray& header, const QByteArray& body) override;
    void FillList() override;
    QString Fingerprint(int logNumber) const override;
    QString LogName(int logNumber) const override;
    QString FolderName() const override;
    void AddLog(clsFolder& folder, int logNumber, bool combine) override;
    QString UnexpectedErrorMessage(const QString& what) const override;

private:
    // The logs kept, by their number on the meter.
    std::map<int, KelpaLogRead> logs_;
    // Whether the meter is a hand-arm one, from the last log whose model code says.
    bool harm_ = true;
};
