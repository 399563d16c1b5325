#include "testdata/SyntheticData.h"

#include "core/model/clsA8MeasurementData.h"
#include "core/model/clsMeasurementData.h"

#include <QDate>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace SyntheticData {

namespace {

// A small generator whose sequence is the same on every platform.
class Sequence {
public:
    explicit Sequence(std::uint32_t seed) : state_(seed * 2654435761u + 1) {}
    std::uint32_t Next()
    {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(state_ >> 33);
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }
    // A value between low and high held to `decimals` decimals.
    double Between(double low, double high, int decimals)
    {
        const double scale = std::pow(10.0, decimals);
        const double x = low + (high - low) * (Next() / 2147483648.0);
        return std::round(x * scale) / scale;
    }

private:
    std::uint64_t state_;
};

double Round(double x, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(x * scale) / scale;
}

const QStringList Employees = {QStringLiteral("Ann Baxter"), QStringLiteral("Carl Dunmore"),
                               QStringLiteral("Eilidh Fraser"), QStringLiteral("Gus O'Hara"),
                               QStringLiteral("Ren\u00e9e L\u00f8vstad")};

// A hand tool: the usual range of its vibration total value (m/s²), its crest factor and the place it is used.
struct HandTool {
    const char* Name;
    double Low, High;
    double CrestLow, CrestHigh;
    const char* Location;
};
const HandTool Drill{"Hammer drill SDS", 2.2, 3.8, 3.0, 5.0, "Bay 1"};
const HandTool Grinder{"Angle grinder 230mm", 4.8, 6.8, 2.5, 4.0, "Bay 2"};
const HandTool SmallGrinder{"Angle grinder 115mm", 3.8, 5.2, 2.5, 4.0, "Bay 2"};
const HandTool NeedleScaler{"Needle scaler", 8.5, 11.5, 5.0, 8.0, "Yard"};
const HandTool Breaker{"Breaker, hydraulic", 12.0, 14.5, 6.0, 10.0, "Yard"};
const HandTool Sander{"Orbital sander", 3.2, 4.2, 2.5, 3.5, "Workshop"};
const HandTool Wrench{"Impact wrench", 2.8, 3.8, 6.0, 9.0, "Workshop"};

// One task of the working day: who, with which tool, for how many minutes of trigger time (give or take
// five minutes).
struct Task {
    int Employee;
    const HandTool* Tool;
    int Minutes;
};
// The day in the order the measurements were taken. The employees' daily totals, by the usual points
// (100 at the action value of 2.5 m/s² over 8 hours): Ann Baxter and Renée Løvstad below 100, Carl Dunmore and
// Eilidh Fraser between 100 and 400, Gus O'Hara, on the breaker, above 400.
const Task Day[] = {
    {3, &Breaker, 90},     {1, &Grinder, 100},       {0, &Drill, 60},          {2, &NeedleScaler, 20},
    {4, &Sander, 60},      {3, &Breaker, 30},        {1, &SmallGrinder, 60},   {2, &Grinder, 75},
    {0, &Sander, 40},      {4, &Wrench, 30},         {3, &NeedleScaler, 15},   {2, &NeedleScaler, 15},
    {1, &Drill, 45},       {0, &Wrench, 20},         {4, &Drill, 45},          {2, &Drill, 30},
    {1, &Grinder, 30},     {3, &Wrench, 20},
};
constexpr int DayTasks = static_cast<int>(sizeof(Day) / sizeof(Day[0]));

// A vehicle: the usual range of the seat's vertical (z) and horizontal (x, y) rms values, how rough its ride is
// (the ratio of VDV to the rms estimate), the daily time in it and where it runs.
struct Vehicle {
    const char* Name;
    double ZLow, ZHigh, XYLow, XYHigh;
    double Roughness;
    int ExposureHours;
};
const Vehicle Forklift{"Forklift FL-3", 0.42, 0.62, 0.18, 0.30, 1.4, 6};
const Vehicle Dumper{"Dumper 6t", 0.80, 1.05, 0.35, 0.55, 1.4, 5};

// The vector sums and dominant axes (numbered 1 to 3) of weighted axis values, as a meter computes them.
struct Magnitudes {
    double VectorSum, Dominant, VdvVectorSum, VdvDominant;
    int Direction, VdvDirection;
};
Magnitudes Weighted(const double* aeq, const double* vdv, const double* k)
{
    double squares = 0, fourths = 0;
    Magnitudes r{0, 0, 0, 0, 1, 1};
    for (int a = 0; a < 3; ++a) {
        squares += std::pow(k[a] * aeq[a], 2);
        fourths += std::pow(k[a] * vdv[a], 4);
        if (k[a] * aeq[a] > r.Dominant) {
            r.Dominant = k[a] * aeq[a];
            r.Direction = a + 1;
        }
        if (k[a] * vdv[a] > r.VdvDominant) {
            r.VdvDominant = k[a] * vdv[a];
            r.VdvDirection = a + 1;
        }
    }
    r.VectorSum = Round(std::sqrt(squares), 4);
    r.Dominant = Round(r.Dominant, 4);
    r.VdvVectorSum = Round(std::pow(fourths, 0.25), 4);
    r.VdvDominant = Round(r.VdvDominant, 4);
    return r;
}

// Sets a log's or an interval record's vector sums and dominant axes from its own axis values.
template <class Record>
void SetMagnitudes(Record& record, const double* k)
{
    const Magnitudes w = Weighted(record.AEq.data(), record.VDV.data(), k);
    record.VectorSum = w.VectorSum;
    record.DominantAxis = w.Dominant;
    record.DominantAxisDirection = w.Direction;
    record.VDVVectorSum = w.VdvVectorSum;
    record.VDVDominantAxis = w.VdvDominant;
    record.VDVDominantAxisDirection = w.VdvDirection;
}

void SetDate(clsDate& date, int day, int month, int year)
{
    date.Day = static_cast<std::int16_t>(day);
    date.Month = static_cast<std::int16_t>(month);
    date.Year = static_cast<std::int16_t>(year);
}

void SetTime(clsTime& time, int hour, int minute, int second = 0, int hundredths = 0)
{
    time.Hour = hour;
    time.Minute = static_cast<std::int16_t>(minute);
    time.Second = static_cast<std::int16_t>(second);
    time.Hundredths = static_cast<std::int16_t>(hundredths);
}

std::shared_ptr<clsGroup> GroupFor(clsFolder& folder, const QString& name, std::int16_t type, bool log)
{
    for (const auto& group : folder.Groups)
        if (group->Name == name && group->iMeasurementType == type)
            return group;
    auto group = std::make_shared<clsGroup>();
    group->Name = name;
    group->Number = folder.Groups.Count() + 1;
    group->iMeasurementType = type;
    group->iIntegration = 2;
    group->Units = 0;
    group->IsTrevan = log;
    folder.Groups.Add(group);
    return group;
}

}  // namespace

std::shared_ptr<clsFolder> HandArmDay(std::uint32_t seed, int measurements, int intervalRecords)
{
    Sequence s(seed);
    auto folder = std::make_shared<clsFolder>();
    folder->Name = QStringLiteral("Fabrication shop 14/03/24");
    folder->InsName = QStringLiteral("Kelpa 3 K3");
    folder->InsSerial = QStringLiteral("30412");
    folder->InsType = 3;
    SetDate(*folder->xDate, 14, 3, 24);
    SetTime(*folder->Time, 16, 42);
    folder->GroupBy = QStringLiteral("Employee");

    // A longer run than one day repeats the day on the following days.
    const QDate firstDay(2024, 3, 14);
    int secondOfDay = 7 * 3600 + 40 * 60;
    for (int i = 0; i < measurements; ++i) {
        const Task& task = Day[i % DayTasks];
        const HandTool& tool = *task.Tool;
        if (i % DayTasks == 0)
            secondOfDay = 7 * 3600 + 40 * 60 + s.Below(600);
        const QDate date = firstDay.addDays(i / DayTasks);
        const int day = date.day(), month = date.month(), year = date.year() % 100;

        auto m = std::make_shared<clsMeasurementData>();
        m->Instrument = QStringLiteral("Kelpa 3 K3");
        m->Mode = QStringLiteral("HAV");
        m->SerialNumber = QStringLiteral("30412");
        m->CalibrationDue = QStringLiteral("01/09/2024");
        m->VersionNumber = QStringLiteral("2.14");
        m->Record = QStringLiteral("R%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        m->UserRecord = i % 4 == 0 ? QStringLiteral("Record") : QStringLiteral("Job %1").arg(100 + i / 4);
        m->Employee = Employees[task.Employee];
        m->Tool = QString::fromUtf8(tool.Name);
        m->Location = QString::fromUtf8(tool.Location);
        m->Image = &tool == &Grinder ? QStringLiteral("grinder.jpg") : QString();
        m->Range = static_cast<std::int16_t>(tool.High > 10 ? 2 : 1);
        m->Metric = 2;
        m->Units = 0;
        m->Accelerometer = static_cast<std::int16_t>(tool.High > 10 ? 1 : 0);
        m->OverX = QStringLiteral("N");
        m->OverY = QStringLiteral("N");
        m->OverZ = &tool == &Breaker && s.Below(4) == 0 ? QStringLiteral("Y") : QStringLiteral("N");
        // Now and then a measurement is repeated and the first one left out of the totals.
        m->Include = i % 23 == 22 ? QStringLiteral("N") : QStringLiteral("Y");
        m->iMeasurementType = 1;

        // A representative spell of a few minutes is measured; the trigger time of the day is the exposure time.
        const bool withHistory = i % 3 == 0 && intervalRecords > 0;
        const int interval = intervalRecords <= 15 ? 60 : intervalRecords <= 90 ? 10 : 1;
        const int spell = 150 + s.Below(330);  // seconds
        const int duration = withHistory ? intervalRecords * interval : spell;
        SetDate(m->StartDate, day, month, year);
        SetTime(m->StartTime, secondOfDay / 3600 % 24, secondOfDay / 60 % 60, secondOfDay % 60, s.Below(100));
        const int end = secondOfDay + duration;
        SetDate(m->EndDate, day, month, year);
        SetTime(m->EndTime, end / 3600 % 24, end / 60 % 60, end % 60, s.Below(100));
        secondOfDay = end + 60 * (12 + s.Below(18));
        SetTime(m->MeasurePeriod, duration / 3600, duration / 60 % 60, duration % 60);
        const int minutes = std::max(5, task.Minutes + 5 * (s.Below(3) - 1));
        SetTime(m->ExpTime, minutes / 60, minutes % 60);

        // The total value split over the axes, the grip axis (z) usually the largest.
        const double total = s.Between(tool.Low, tool.High, 3);
        const double wx = s.Between(0.45, 0.75, 3), wy = s.Between(0.45, 0.8, 3), wz = s.Between(0.7, 1.0, 3);
        const double norm = std::sqrt(wx * wx + wy * wy + wz * wz);
        m->ValueX = Round(total * wx / norm, 3);
        m->ValueY = Round(total * wy / norm, 3);
        m->ValueZ = Round(total * wz / norm, 3);
        m->CrestFactor = s.Between(tool.CrestLow, tool.CrestHigh, 2);
        const double values[3] = {m->ValueX, m->ValueY, m->ValueZ};
        for (int a = 0; a < 3; ++a) {
            m->Filter[a] = 1;
            m->Weighting[a] = 2;
            m->AEQAverage[a] = values[a];
            m->Amax[a] = Round(values[a] * s.Between(1.15, 1.5, 3), 3);
            m->Pmax[a] = Round(values[a] * m->CrestFactor * s.Between(0.9, 1.1, 3), 3);
        }
        m->EnableVDV = 0;
        m->Note = i % DayTasks == 3 ? QStringLiteral("Trigger held, partly; wet gloves") : QString();
        if (i % 3 == 0) {
            m->HistoryIntervalEnabled = 1;
            m->HistoryInterval = static_cast<std::int16_t>(interval);
            // Each interval varies about the measurement's value: the grip shifts and the tool bites harder or
            // runs lighter; now and then the tool is set down for a moment.
            for (int r = 0; r < intervalRecords; ++r) {
                const double level = s.Below(12) == 0 ? s.Between(0.15, 0.35, 3) : s.Between(0.8, 1.2, 3);
                auto h = std::make_shared<clsTimeHistory>();
                h->AEqAverageX = static_cast<float>(Round(values[0] * level * s.Between(0.92, 1.08, 3), 3));
                h->AEqAverageY = static_cast<float>(Round(values[1] * level * s.Between(0.92, 1.08, 3), 3));
                h->AEqAverageZ = static_cast<float>(Round(values[2] * level * s.Between(0.92, 1.08, 3), 3));
                h->AmaxX = static_cast<float>(Round(h->AEqAverageX * s.Between(1.1, 1.4, 3), 3));
                h->AmaxY = static_cast<float>(Round(h->AEqAverageY * s.Between(1.1, 1.4, 3), 3));
                h->AmaxZ = static_cast<float>(Round(h->AEqAverageZ * s.Between(1.1, 1.4, 3), 3));
                h->PmaxX = static_cast<float>(Round(h->AEqAverageX * m->CrestFactor * s.Between(0.85, 1.15, 3), 2));
                h->PmaxY = static_cast<float>(Round(h->AEqAverageY * m->CrestFactor * s.Between(0.85, 1.15, 3), 2));
                h->PmaxZ = static_cast<float>(Round(h->AEqAverageZ * m->CrestFactor * s.Between(0.85, 1.15, 3), 2));
                m->TimeHistory.Add(h);
            }
        }
        auto group = GroupFor(*folder, m->Employee, 1, false);
        m->Number = group->Measurements.Count() + 1;
        group->Measurements.Add(m);
    }
    return folder;
}

std::shared_ptr<clsFolder> WholeBodyLogs(std::uint32_t seed, int logs, int intervalRecords, int firstMinute)
{
    Sequence s(seed);
    auto folder = std::make_shared<clsFolder>();
    folder->Name = QStringLiteral("Quarry site 02/05/24");
    folder->InsName = QStringLiteral("Trevan A8");
    folder->InsSerial = QStringLiteral("80577");
    folder->InsType = 8;
    SetDate(*folder->xDate, 2, 5, 24);
    SetTime(*folder->Time, 17, 5);
    folder->GroupBy = QStringLiteral("Employee");
    folder->IsTrevan = true;

    // A few hours of a shift: two minutes a record for a morning's or an afternoon's log, shorter records when
    // a log holds many.
    const int interval = intervalRecords <= 120 ? 120 : intervalRecords <= 240 ? 60 : intervalRecords <= 1440 ? 10 : 1;
    const double scaling[3] = {1.4, 1.4, 1.0};  // the x and y weighting factors of whole-body vibration
    for (int i = 0; i < logs; ++i) {
        const Vehicle& vehicle = i % 2 == 0 ? Forklift : Dumper;
        auto m = std::make_shared<clsA8MeasurementData>();
        m->HeaderVersion = 3;
        m->Model = 8;
        m->SerialNumber = 80577;
        m->Range = 0;
        m->Units = 0;
        m->Language = 0;
        m->EnableTimeInterval = intervalRecords > 0 ? 1 : 0;
        m->Interval = intervalRecords > 0 ? interval : 1;
        m->iMeasurementType = 2;
        m->Sensitivity = 100;
        m->Axis = {0, 1, 2};
        m->Scaling = {1.4, 1.4, 1.0};
        m->EnableVectorSum = 0;
        m->EnableDominantAxis = 1;
        m->EnableExposurePoints = 1;
        m->EnableVDV = 1;
        m->EnableCrestFactor = 1;
        m->ActionValue = 0.5;
        m->LimitValue = 1.15;
        m->VDVActionValue = 9.1;
        m->VDVlimitValue = 21.0;
        // Three drivers start one after the other; a fourth log is the first driver's next one.
        const int logMinutes = (intervalRecords > 0 ? intervalRecords * interval : 3600) / 60;
        const int startMinute = firstMinute + (i % 3) * 20 + (i / 3) * (logMinutes + 30) + s.Below(10);
        SetDate(m->StartDate, 2, 5, 24);
        SetTime(m->StartTime, startMinute / 60, startMinute % 60);  // log files keep hours and minutes
        SetDate(m->FactoryCalDate, 11, 1, 24);
        SetTime(m->FactoryCalTime, 10, 0);
        SetDate(m->UserCalDate, 2, 5, 24);
        SetTime(m->UserCalTime, 6, 30);
        m->BandPass = 1;
        m->ElapsedTime = intervalRecords > 0 ? intervalRecords * interval : 3600;
        const int endMinute = startMinute + m->ElapsedTime / 60;
        SetDate(m->EndDate, 2, 5, 24);
        SetTime(m->EndTime, endMinute / 60 % 24, endMinute % 60);
        m->ExposureTime = vehicle.ExposureHours * 3600;

        // The seat's level for this log; the records vary about it and the results are made from them.
        const double level[3] = {s.Between(vehicle.XYLow, vehicle.XYHigh, 4), s.Between(vehicle.XYLow, vehicle.XYHigh, 4),
                                 s.Between(vehicle.ZLow, vehicle.ZHigh, 4)};
        double sumSquares[3] = {0, 0, 0};
        double sumFourths[3] = {0, 0, 0};
        double peaks[3] = {0, 0, 0};
        bool overload[3] = {false, false, false};
        const auto noFlags = std::make_shared<const clsA8TimeHistory::FlagTexts>(clsA8TimeHistory::FlagTexts{
            QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
            QStringLiteral("0")});
        const int breakFrom = intervalRecords * 45 / 100, breakTo = breakFrom + std::max(intervalRecords / 16, 1);
        for (int r = 0; r < intervalRecords; ++r) {
            // Travel loaded or empty, waiting with the engine running, a break with the engine off, and now and
            // then a pothole or a kerb.
            const bool onBreak = intervalRecords >= 16 && r >= breakFrom && r < breakTo;
            const bool waiting = !onBreak && s.Below(8) == 0;
            const bool jolt = !onBreak && !waiting && s.Below(14) == 0;
            const double factor = onBreak ? s.Between(0.01, 0.03, 3) : waiting ? s.Between(0.12, 0.25, 3)
                                                                               : s.Between(0.75, 1.25, 3);
            auto h = std::make_shared<clsA8TimeHistory>();
            h->Flags = noFlags;
            for (std::size_t a = 0; a < 3; ++a) {
                const double aeq = std::max(Round(level[a] * factor * s.Between(0.9, 1.1, 3), 4), 0.0005);
                const double crest = jolt ? s.Between(9.0, 14.0, 2) : s.Between(3.5, 6.0, 2);
                const double roughness = jolt ? vehicle.Roughness * s.Between(1.25, 1.45, 3) : vehicle.Roughness;
                h->AEq[a] = aeq;
                h->CrestFactor[a] = crest;
                h->Peak[a] = Round(aeq * crest, 4);
                h->VDV[a] = Round(roughness * aeq * std::pow(interval, 0.25), 4);
                if (jolt && a == 2 && s.Below(60) == 0) {
                    h->SetOverload(static_cast<int>(a), QStringLiteral("1"));
                    overload[a] = true;
                }
                sumSquares[a] += aeq * aeq;
                sumFourths[a] += std::pow(h->VDV[a], 4);
                peaks[a] = std::max(peaks[a], h->Peak[a]);
            }
            SetMagnitudes(*h, scaling);
            m->TimeHistory.Add(h);
        }

        // The results over the whole log: the rms of the records' values, the fourth root of the sum of their
        // VDVs to the fourth power. A log without records gets results of the vehicle's level over an hour.
        for (int a = 0; a < 3; ++a) {
            if (intervalRecords > 0) {
                m->AEq[a] = Round(std::sqrt(sumSquares[a] / intervalRecords), 4);
                m->VDV[a] = Round(std::pow(sumFourths[a], 0.25), 4);
                m->Peak[a] = Round(peaks[a], 4);
            } else {
                m->AEq[a] = level[a];
                m->VDV[a] = Round(vehicle.Roughness * level[a] * std::pow(m->ElapsedTime, 0.25), 4);
                m->Peak[a] = Round(level[a] * s.Between(8.0, 12.0, 2), 4);
            }
            m->CrestFactor[a] = m->AEq[a] > 0 ? Round(m->Peak[a] / m->AEq[a], 2) : 0;
            m->Overload[a] = overload[a] ? 1 : 0;
            m->Underrange[a] = 0;
        }
        SetMagnitudes(*m, scaling);
        // The meter's own points of the dominant axis against the action value, over the exposure time and
        // the fixed times, rounded as it rounds them.
        const auto points = [&](double hours) {
            return static_cast<std::int32_t>(std::lround(std::pow(m->DominantAxis / m->ActionValue, 2) * hours / 8 * 100));
        };
        m->ExposurePoints = points(m->ExposureTime / 3600.0);
        m->ExposurePoints15m = points(0.25);
        m->ExposurePoints30m = points(0.5);
        m->ExposurePoints1hr = points(1);
        m->ExposurePoints8hr = points(8);
        m->TransducerRemoved = 0;
        m->OverloadPercentage = 0;
        const QString fileName = QStringLiteral("LOG%1.A8").arg(i + 1, 4, 10, QLatin1Char('0'));
        for (int c = 0; c < 16; ++c)
            m->FileName[static_cast<std::size_t>(c)] = c < fileName.size() ? QString(fileName[c]) : QStringLiteral(" ");
        m->Instrument = QStringLiteral("Trevan A8");
        m->ModeStr = QStringLiteral("WBV");
        m->AccelerometerStr = QStringLiteral("Seat pad 100mV/g");
        m->RangeStr = QStringLiteral("Low");
        m->VersionNumber = 3;
        m->Record = QStringLiteral("L%1").arg(i + 1);
        m->UserRecord = QStringLiteral("Record");
        m->Employee = Employees[i % 3];
        m->Tool = QString::fromUtf8(vehicle.Name);
        m->Location = &vehicle == &Dumper ? QStringLiteral("Haul road, north face") : QStringLiteral("Loading bay");
        m->OverX = QStringLiteral("N");
        m->OverY = QStringLiteral("N");
        m->OverZ = overload[2] ? QStringLiteral("Y") : QStringLiteral("N");
        m->Metric = 3;
        m->Include = QStringLiteral("Y");
        m->Note = i == 1 ? QStringLiteral("Haul road rough after rain, see photos") : QString();
        m->HistoryLength = intervalRecords * 144;
        auto group = GroupFor(*folder, m->Employee, 2, true);
        group->iIntegration = 3;
        m->Number = group->Measurements.Count() + 1;
        group->Measurements.Add(m);
    }
    return folder;
}

std::shared_ptr<clsFolder> LocationSurvey(std::uint32_t seed, int locations, int snapshots)
{
    Sequence s(seed);
    auto folder = std::make_shared<clsFolder>();
    folder->Name = QStringLiteral("Pump house survey");
    folder->InsName = QStringLiteral("Kelpa 1");
    folder->InsSerial = QStringLiteral("1187");
    folder->InsType = 1;
    SetDate(*folder->xDate, 21, 10, 98);
    SetTime(*folder->Time, 11, 20);
    folder->GroupBy = QStringLiteral("Employee");

    const QStringList names = {QStringLiteral("Pump 1 drive end"), QStringLiteral("Pump 1 non-drive end"),
                               QStringLiteral("Motor 2, bearing A"), QStringLiteral("Fan housing"),
                               QStringLiteral("Gearbox output")};
    const QStringList types = {QStringLiteral("ACC"), QStringLiteral("VEL"), QStringLiteral("DIS")};
    for (int l = 0; l < locations; ++l) {
        auto location = std::make_shared<clsLocation>();
        location->Name = names[l % names.size()];
        location->Number = static_cast<std::int16_t>(l + 1);
        location->Note = l == 1 ? QStringLiteral("Guard removed for access") : QString();
        const int readings = 3 + s.Below(6);
        for (int r = 0; r < readings; ++r) {
            auto data = std::make_shared<clsLocationData>();
            data->Number = static_cast<std::int16_t>(r + 1);
            SetTime(data->SampleTime, 9 + r, s.Below(60));
            SetDate(data->SampleDate, 1 + r, 6 + l % 4, 98);
            data->Value = static_cast<float>(s.Between(0.2, 25.0, 2));
            data->Detector = QStringLiteral("RMS");
            data->Filter = QStringLiteral("10Hz-1kHz");
            data->xType = types[l % types.size()];
            data->Overload = QStringLiteral("N");
            data->ValueType = QStringLiteral("Overall");
            data->Include = s.Below(6) == 0 ? QStringLiteral("N") : QStringLiteral("Y");
            location->LocationDatas.Add(data);
        }
        folder->Locations->Add(location);
    }
    for (int o = 0; o < snapshots; ++o) {
        auto octave = std::make_shared<clsOctave>();
        octave->Name = QString::number(o + 1);
        SetDate(octave->xDate, 21, 10, 98);
        SetTime(octave->Time, 10, 5 * o);
        for (float* band : {&octave->Oct16, &octave->Oct31, &octave->Oct63, &octave->Oct125, &octave->Oct250,
                            &octave->Oct500, &octave->Oct1k, &octave->Oct2k, &octave->Oct4k, &octave->Oct8k})
            *band = static_cast<float>(s.Between(0.01, 8.0, 3));
        octave->xType = types[o % types.size()];
        octave->Filter = o % 2 ? QStringLiteral("LIN") : QStringLiteral("A");
        octave->Range = o % 3 ? QStringLiteral("HI") : QStringLiteral("LO");
        octave->Note = o == 0 ? QStringLiteral("Baseline after overhaul") : QString();
        folder->Octaves->Add(octave);
    }
    // The legacy survey also held a few hand-arm readings of the maintenance crew.
    for (int i = 0; i < 3; ++i) {
        auto m = std::make_shared<clsMeasurementData>();
        // Legacy files hold no labels, ranges or units beyond these.
        m->Include = QStringLiteral("Y");
        m->iMeasurementType = 1;
        m->Units = 2;
        SetDate(m->StartDate, 21, 10, 98);
        SetTime(m->StartTime, 13, 10 * i);
        SetTime(m->ExpTime, 1, 30);
        SetTime(m->MeasurePeriod, 0, 5, 0);
        m->ValueX = s.Between(1.0, 6.0, 3);
        m->ValueY = s.Between(1.0, 6.0, 3);
        m->ValueZ = s.Between(1.0, 6.0, 3);
        m->OverX = m->OverY = m->OverZ = QStringLiteral("N");
        auto group = GroupFor(*folder, QStringLiteral("Employee"), 1, false);
        group->iIntegration = 0;
        group->Units = 0;
        m->Number = group->Measurements.Count() + 1;
        group->Measurements.Add(m);
    }
    return folder;
}

}  // namespace SyntheticData
