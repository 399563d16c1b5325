/*
 * Duplicates a log measurement and assembles its file name from the single characters the meter
 * delivers. The copy is written out field by field, base class fields included, so a field added
 * to either struct needs its own line in Copy. Interval records are held by pointer and are
 * therefore duplicated one by one; after that, editing a record of one measurement leaves the
 * other alone.
 */
#include "core/model/clsA8MeasurementData.h"

QString clsA8MeasurementData::FileNameStr() const
{
    QString name;
    for (const QString& part : FileName)
        name += part;
    // Only the space character is trimmed, and blanks inside the name stay: " LOG 1  " has start 1
    // and end 6 and gives "LOG 1". If all is blank, start reaches end and the result is empty.
    qsizetype start = 0, end = name.size();
    while (start < end && name.at(start) == QLatin1Char(' '))
        ++start;
    while (end > start && name.at(end - 1) == QLatin1Char(' '))
        --end;
    return name.mid(start, end - start);
}

// Meant for a newly made object, as clsGroup::Copy supplies: the records are added to the target's
// TimeHistory, which is not emptied first.
void clsA8MeasurementData::Copy(const clsA8MeasurementData& o)
{
    HeaderVersion = o.HeaderVersion;
    Model = o.Model;
    SerialNumber = o.SerialNumber;
    Range = o.Range;
    Units = o.Units;
    Language = o.Language;
    EnableTimeInterval = o.EnableTimeInterval;
    Interval = o.Interval;
    iMeasurementType = o.iMeasurementType;
    Sensitivity = o.Sensitivity;
    EnableVectorSum = o.EnableVectorSum;
    EnableDominantAxis = o.EnableDominantAxis;
    EnableExposurePoints = o.EnableExposurePoints;
    EnableVDV = o.EnableVDV;
    EnableCrestFactor = o.EnableCrestFactor;
    ActionValue = o.ActionValue;
    LimitValue = o.LimitValue;
    VDVActionValue = o.VDVActionValue;
    VDVlimitValue = o.VDVlimitValue;
    StartDate.Copy(o.StartDate);
    StartTime.Copy(o.StartTime);
    FactoryCalDate.Copy(o.FactoryCalDate);
    FactoryCalTime.Copy(o.FactoryCalTime);
    UserCalDate.Copy(o.UserCalDate);
    UserCalTime.Copy(o.UserCalTime);
    EndDate.Copy(o.EndDate);
    EndTime.Copy(o.EndTime);
    BandPass = o.BandPass;
    Padding = o.Padding;
    ElapsedTime = o.ElapsedTime;
    ExposureTime = o.ExposureTime;
    VectorSum = o.VectorSum;
    DominantAxis = o.DominantAxis;
    DominantAxisDirection = o.DominantAxisDirection;
    ExposurePoints = o.ExposurePoints;
    ExposurePoints15m = o.ExposurePoints15m;
    ExposurePoints30m = o.ExposurePoints30m;
    ExposurePoints1hr = o.ExposurePoints1hr;
    ExposurePoints8hr = o.ExposurePoints8hr;
    VDVVectorSum = o.VDVVectorSum;
    VDVDominantAxis = o.VDVDominantAxis;
    VDVDominantAxisDirection = o.VDVDominantAxisDirection;
    Axis = o.Axis;
    Scaling = o.Scaling;
    AEq = o.AEq;
    Peak = o.Peak;
    VDV = o.VDV;
    CrestFactor = o.CrestFactor;
    Overload = o.Overload;
    Underrange = o.Underrange;
    TransducerRemoved = o.TransducerRemoved;
    OverloadPercentage = o.OverloadPercentage;
    FileName = o.FileName;
    Number = o.Number;
    Instrument = o.Instrument;
    ModeStr = o.ModeStr;
    AccelerometerStr = o.AccelerometerStr;
    RangeStr = o.RangeStr;
    VersionNumber = o.VersionNumber;
    HistoryLength = o.HistoryLength;
    Record = o.Record;
    UserRecord = o.UserRecord;
    Employee = o.Employee;
    Tool = o.Tool;
    Location = o.Location;
    OverX = o.OverX;
    OverY = o.OverY;
    OverZ = o.OverZ;
    Metric = o.Metric;
    Image = o.Image;
    Note = o.Note;
    sHarm = o.sHarm;
    sShiftVDV = o.sShiftVDV;
    Delete = o.Delete;
    Include = o.Include;
    // Adding the source's own pointers would make both measurements share their records. The
    // copied record still points to the same Flags set, which does no harm: the set is constant,
    // and SetFlag replaces it with a new one.
    for (const auto& record : o.TimeHistory) {
        auto copy = std::make_shared<clsA8TimeHistory>();
        copy->Copy(*record);
        TimeHistory.Add(copy);
    }
}
