/*
 * Duplicates a first-family measurement, base class fields included, so that original and copy can
 * be edited independently. Plain values, texts and per-axis arrays are assigned, while interval
 * records are cloned because the collection holds them by pointer. A new field in either struct
 * has to be added to Copy by hand.
 */
#include "core/model/clsMeasurementData.h"

void clsMeasurementData::Copy(const clsMeasurementData& o)
{
    Instrument = o.Instrument;
    Mode = o.Mode;
    SerialNumber = o.SerialNumber;
    CalibrationDue = o.CalibrationDue;
    // Taken over as stored, not counted; TimeHistoryCount is what counts the records.
    HistoryLength = o.HistoryLength;
    Record = o.Record;
    UserRecord = o.UserRecord;
    Employee = o.Employee;
    Tool = o.Tool;
    Location = o.Location;
    Image = o.Image;
    Range = o.Range;
    Metric = o.Metric;
    Units = o.Units;
    OverX = o.OverX;
    OverY = o.OverY;
    OverZ = o.OverZ;
    Accelerometer = o.Accelerometer;
    Filter = o.Filter;
    Weighting = o.Weighting;
    Pmax = o.Pmax;
    AEQAverage = o.AEQAverage;
    Amax = o.Amax;
    StartDate.Copy(o.StartDate);
    StartTime.Copy(o.StartTime);
    EndDate.Copy(o.EndDate);
    EndTime.Copy(o.EndTime);
    MeasurePeriod.Copy(o.MeasurePeriod);
    HistoryIntervalEnabled = o.HistoryIntervalEnabled;
    HistoryInterval = o.HistoryInterval;
    HistoryTruncated = o.HistoryTruncated;
    ValueX = o.ValueX;
    ValueY = o.ValueY;
    ValueZ = o.ValueZ;
    CrestFactor = o.CrestFactor;
    ExpTime.Copy(o.ExpTime);
    ValueX175 = o.ValueX175;
    ValueY175 = o.ValueY175;
    ValueZ175 = o.ValueZ175;
    sHarm = o.sHarm;
    sShiftVDV = o.sShiftVDV;
    iMeasurementType = o.iMeasurementType;
    iSelectedMainTab = o.iSelectedMainTab;
    Number = o.Number;
    Note = o.Note;
    Delete = o.Delete;
    Include = o.Include;
    VersionNumber = o.VersionNumber;
    EnableVDV = o.EnableVDV;
    // Expects a target without records, such as the new object clsGroup::Copy makes, since these
    // are added to what is there.
    for (const auto& record : o.TimeHistory) {
        auto copy = std::make_shared<clsTimeHistory>();
        copy->Copy(*record);
        TimeHistory.Add(copy);
    }
}
