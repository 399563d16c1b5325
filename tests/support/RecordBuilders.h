#pragma once
#include "core/model/clsA8MeasurementData.h"
#include "core/model/clsFolder.h"
#include "core/model/clsGroup.h"
#include "core/model/clsMeasurementData.h"

#include <QString>
#include <cstdint>
#include <initializer_list>
#include <memory>

// Builders for the records tests fill in, so that a test names only the fields that matter to it:
//
//     Make::Folder("Site").GroupedBy("Employee").With({
//         Make::Group("Adams", 1).Integration(2).With({Make::HandArm(2.5, 0, 0).Exposure(8).Included()}),
//     })
//
// Each builder starts from the record's own defaults and sets only what it is told; nothing is derived or
// checked. A builder converts to the shared record it fills (also to clsMeasurementBase for a measurement), so
// it can be passed where a record is wanted; Build() hands the record over where the type is left to `auto`.
namespace Make {

// The properties both measurement families share; Self is the family's builder, Record its record.
template <typename Self, typename Record>
class MeasurementFields {
public:
    // 1 hand-arm, 2 whole-body, 3 single axis.
    Self& Type(int type)
    {
        record_->iMeasurementType = static_cast<std::int16_t>(type);
        return self();
    }
    Self& Number(int number)
    {
        record_->Number = number;
        return self();
    }
    Self& Instrument(const QString& instrument)
    {
        record_->Instrument = instrument;
        return self();
    }
    Self& Employee(const QString& employee)
    {
        record_->Employee = employee;
        return self();
    }
    Self& Tool(const QString& tool)
    {
        record_->Tool = tool;
        return self();
    }
    Self& Location(const QString& location)
    {
        record_->Location = location;
        return self();
    }
    Self& UserRecord(const QString& userRecord)
    {
        record_->UserRecord = userRecord;
        return self();
    }
    Self& Note(const QString& note)
    {
        record_->Note = note;
        return self();
    }
    Self& Metric(int metric)
    {
        record_->Metric = static_cast<std::int16_t>(metric);
        return self();
    }
    Self& Units(int units)
    {
        record_->Units = units;
        return self();
    }
    // Include is "Y".
    Self& Included()
    {
        record_->Include = QStringLiteral("Y");
        return self();
    }
    // Two-digit years, as the meters deliver them.
    Self& StartedOn(int day, int month, int year)
    {
        record_->StartDate =
            clsDate{static_cast<std::int16_t>(day), static_cast<std::int16_t>(month), static_cast<std::int16_t>(year)};
        return self();
    }
    Self& StartedAt(int hour, int minute = 0, int second = 0)
    {
        record_->StartTime = clsTime{hour, static_cast<std::int16_t>(minute), static_cast<std::int16_t>(second), 0};
        return self();
    }

    std::shared_ptr<Record> Build() const { return record_; }
    operator std::shared_ptr<Record>() const { return record_; }
    operator std::shared_ptr<clsMeasurementBase>() const { return record_; }

protected:
    std::shared_ptr<Record> record_ = std::make_shared<Record>();

private:
    Self& self() { return static_cast<Self&>(*this); }
};

// A downloaded measurement of the first meter family (clsMeasurementData).
class MeasurementBuilder : public MeasurementFields<MeasurementBuilder, clsMeasurementData> {
public:
    // The r.m.s. on each axis (ValueX, ValueY, ValueZ).
    MeasurementBuilder& Rms(double x, double y, double z)
    {
        record_->ValueX = x;
        record_->ValueY = y;
        record_->ValueZ = z;
        return *this;
    }
    // The vibration dose value on each axis (ValueX175, ValueY175, ValueZ175).
    MeasurementBuilder& Vdv(double x, double y, double z)
    {
        record_->ValueX175 = x;
        record_->ValueY175 = y;
        record_->ValueZ175 = z;
        return *this;
    }
    // The daily exposure time the assessment scales to (ExpTime).
    MeasurementBuilder& Exposure(int hours, int minutes = 0)
    {
        record_->ExpTime = clsTime{hours, static_cast<std::int16_t>(minutes), 0, 0};
        return *this;
    }
    // How long the meter measured (MeasurePeriod).
    MeasurementBuilder& MeasuredFor(int hours, int minutes, int seconds = 0)
    {
        record_->MeasurePeriod =
            clsTime{hours, static_cast<std::int16_t>(minutes), static_cast<std::int16_t>(seconds), 0};
        return *this;
    }
    // OverX, OverY and OverZ are "N".
    MeasurementBuilder& NotOverloaded()
    {
        record_->OverX = record_->OverY = record_->OverZ = QStringLiteral("N");
        return *this;
    }
};

// A log of the second meter family (clsA8MeasurementData).
class LogBuilder : public MeasurementFields<LogBuilder, clsA8MeasurementData> {
public:
    // The r.m.s. of each slot (AEq), and which axis each slot holds (Axis).
    LogBuilder& Aeq(double slot0, double slot1, double slot2)
    {
        record_->AEq = {slot0, slot1, slot2};
        return *this;
    }
    LogBuilder& Axes(int slot0, int slot1, int slot2)
    {
        record_->Axis = {slot0, slot1, slot2};
        return *this;
    }
    LogBuilder& Vdv(double slot0, double slot1, double slot2)
    {
        record_->VDV = {slot0, slot1, slot2};
        return *this;
    }
    LogBuilder& ExposureSeconds(int seconds)
    {
        record_->ExposureTime = seconds;
        return *this;
    }
    LogBuilder& ElapsedSeconds(int seconds)
    {
        record_->ElapsedTime = seconds;
        return *this;
    }
    LogBuilder& SerialNumber(int serial)
    {
        record_->SerialNumber = serial;
        return *this;
    }
};

// A first-family measurement with nothing set.
inline MeasurementBuilder Measurement() { return {}; }
// A hand-arm measurement (type 1) of the given r.m.s. on each axis.
inline MeasurementBuilder HandArm(double x, double y, double z) { return Measurement().Type(1).Rms(x, y, z); }
// A whole-body measurement (type 2) of the given r.m.s. on each axis; add its doses with Vdv().
inline MeasurementBuilder WholeBody(double x, double y, double z) { return Measurement().Type(2).Rms(x, y, z); }
// A second-family log with nothing set.
inline LogBuilder Log() { return {}; }

// A group of measurements.
class GroupBuilder {
public:
    GroupBuilder(const QString& name, int type)
    {
        group_->Name = name;
        group_->iMeasurementType = static_cast<std::int16_t>(type);
    }
    GroupBuilder& Number(int number)
    {
        group_->Number = number;
        return *this;
    }
    GroupBuilder& Integration(int integration)
    {
        group_->iIntegration = static_cast<std::int16_t>(integration);
        return *this;
    }
    GroupBuilder& Units(int units)
    {
        group_->Units = static_cast<std::int16_t>(units);
        return *this;
    }
    // A group of second-family logs (IsTrevan).
    GroupBuilder& Logs(bool logs = true)
    {
        group_->IsTrevan = logs;
        return *this;
    }
    // Delete is "D".
    GroupBuilder& Deleted()
    {
        group_->Delete = QStringLiteral("D");
        return *this;
    }
    // Adds the measurements in order, their numbers as they are.
    GroupBuilder& With(std::initializer_list<std::shared_ptr<clsMeasurementBase>> measurements)
    {
        for (const auto& m : measurements)
            group_->Measurements.Add(m);
        return *this;
    }
    // Numbers the measurements held so far first, first + 1, ... in order.
    GroupBuilder& NumberedFrom(int first)
    {
        for (const auto& m : group_->Measurements)
            m->Number = first++;
        return *this;
    }

    std::shared_ptr<clsGroup> Build() const { return group_; }
    operator std::shared_ptr<clsGroup>() const { return group_; }

private:
    std::shared_ptr<clsGroup> group_ = std::make_shared<clsGroup>();
};

// A group named `name` of measurement type `type` (1 hand-arm, 2 whole-body, 3 single axis).
inline GroupBuilder Group(const QString& name, int type) { return {name, type}; }

// A folder of groups.
class FolderBuilder {
public:
    explicit FolderBuilder(const QString& name) { folder_->Name = name; }
    // "Date", "Location", "Tool", "Record" or "Employee".
    FolderBuilder& GroupedBy(const QString& groupBy)
    {
        folder_->GroupBy = groupBy;
        return *this;
    }
    FolderBuilder& TreeId(int id)
    {
        folder_->iTreeID = static_cast<std::int16_t>(id);
        return *this;
    }
    FolderBuilder& Instrument(const QString& name)
    {
        folder_->InsName = name;
        return *this;
    }
    // A folder of second-family logs: IsTrevan on the folder and on its file record.
    FolderBuilder& Logs(bool logs = true)
    {
        folder_->IsTrevan = logs;
        folder_->File->IsTrevan = logs;
        return *this;
    }
    FolderBuilder& ViewAllModes()
    {
        folder_->bViewAllModes = true;
        return *this;
    }
    FolderBuilder& FileId(const QString& id)
    {
        folder_->File->FileId = id;
        return *this;
    }
    FolderBuilder& FileName(const QString& path)
    {
        folder_->File->File_Name = path;
        return *this;
    }
    // The file record says the folder is saved, as after opening or saving it.
    FolderBuilder& Saved()
    {
        folder_->File->DataSaved = true;
        return *this;
    }
    // Adds the groups in order.
    FolderBuilder& With(std::initializer_list<std::shared_ptr<clsGroup>> groups)
    {
        for (const auto& g : groups)
            folder_->Groups.Add(g);
        return *this;
    }

    std::shared_ptr<clsFolder> Build() const { return folder_; }
    operator std::shared_ptr<clsFolder>() const { return folder_; }

private:
    std::shared_ptr<clsFolder> folder_ = std::make_shared<clsFolder>();
};

inline FolderBuilder Folder(const QString& name) { return FolderBuilder(name); }

}  // namespace Make
