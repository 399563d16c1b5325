#pragma once
#include "core/instrument/download/MeterDriverBase.h"
#include "core/instrument/download/LogBuilding.h"
#include "core/instrument/trevan/TrevanLog.h"

#include <map>

// The second meter family's driver: files with a settings header, interval records and a results footer,
// built into clsA8MeasurementData objects with clsA8TimeHistory intervals.
// Created after IdentifyInstrument found a second-family meter and left its port open; DownloadData closes it.
class clsTrevan : public MeterDriverBase {
public:
    clsTrevan(InstrumentLink& link, DriverWindows& windows)
        : MeterDriverBase(link, windows, {'B', true, 156, 152, true})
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
    // The file's body cannot be split into intervals and footer: the messages shown and the failure.
    InstrumentResult WrongFooterLength(int logNumber, const TrevanHeader& header, int length);
    InstrumentResult TooShort(int logNumber, const TrevanHeader& header, const QByteArray& body, int length) const;

    // The files kept, by their number on the meter.
    std::map<int, TrevanLogRead> logs_;
    // A kept file came from a Zephra model: the new folder's name says so.
    bool zephraSeen_ = false;
};
