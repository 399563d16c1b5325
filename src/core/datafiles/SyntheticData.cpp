/*
 * Builds whole folders of made-up measurements in memory, with the random values of a call drawn
 * from one seeded Sequence. Each of the three builders sets the folder's own fields, then makes
 * records in loops, drawing values as it goes. Measurements go into groups through GroupFor, which
 * finds or creates the group, while locations and octaves are added to the folder directly.
 * Because the draws share one running state, adding, removing or reordering a draw changes the
 * values that follow it for the same seed.
 */
#include "datafiles/SyntheticData.h"

#include "model/clsA8MeasurementData.h"
#include "model/clsMeasurementData.h"

#include <QStringList>
#include <cmath>

namespace SyntheticData {

namespace {

// A small generator whose sequence is the same on every platform.
class Sequence {
public:
    // The product is 32-bit and wraps before it is widened to the 64-bit state; the + 1 gives seed
    // 0 a start of 1.
    explicit Sequence(std::uint32_t seed) : state_(seed * 2654435761u + 1) {}
    std::uint32_t Next()
    {
        // Unsigned 64-bit arithmetic wraps by definition, so overflow is part of the step. The
        // shift below keeps the upper 31 bits, which vary better than the low ones in a generator
        // of this kind, and gives 0 to 2147483647.
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(state_ >> 33);
    }
    // n must be above zero, as it is the divisor; the result is 0 to n - 1. A draw of 17 with n =
    // 5 gives 2.
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }
    // A value between low and high held to `decimals` decimals.
    double Between(double low, double high, int decimals)
    {
        const double scale = std::pow(10.0, decimals);
        // The divisor is 2 to the power 31, one more than the largest draw, so the fraction stays
        // below 1; rounding can still give high itself. A draw of 1073741824 between 0.5 and 9.0
        // is halfway, 4.75.
        const double x = low + (high - low) * (Next() / 2147483648.0);
        return std::round(x * scale) / scale;
    }

private:
    std::uint64_t state_;
};

// Used on sums and products of values that were already rounded, since binary floating point can
// leave stray digits in them.
double Round(double x, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(x * scale) / scale;
}

// The length of a list is the divisor when a text is drawn from it, so adding an entry changes
// what a seed picks: a draw of 7 is index 2 among five entries but index 1 among six. The lists
// are built during static initialisation, so the builders must not be called from another file's
// static initialisers.
const QStringList Employees = {QStringLiteral("Ann Baxter"), QStringLiteral("Carl Dunmore"),
                               QStringLiteral("Eilidh Fraser"), QStringLiteral("Gus O'Hara"),
                               QStringLiteral("Ren\u00e9e L\u00f8vstad")};
const QStringList Tools = {QStringLiteral("Angle grinder 230mm"), QStringLiteral("Breaker, hydraulic"),
                           QStringLiteral("Impact wrench"), QStringLiteral("Needle scaler"),
                           QStringLiteral("Orbital sander")};
const QStringList Locations = {QStringLiteral("Bay 1"), QStringLiteral("Bay 2"), QStringLiteral("Yard"),
                               QStringLiteral("Workshop")};
const QStringList Vehicles = {QStringLiteral("Forklift FL-3"), QStringLiteral("Dumper 6t"),
                              QStringLiteral("Excavator 14t"), QStringLiteral("Road sweeper")};

void SetDate(clsDate& date, int day, int month, int year)
{
    date.Day = static_cast<std::int16_t>(day);
    date.Month = static_cast<std::int16_t>(month);
    date.Year = static_cast<std::int16_t>(year);
}

// Nothing is range-checked or carried over: callers split a minute count into hour and minute
// themselves.
void SetTime(clsTime& time, int hour, int minute, int second = 0, int hundredths = 0)
{
    time.Hour = hour;
    time.Minute = static_cast<std::int16_t>(minute);
    time.Second = static_cast<std::int16_t>(second);
    time.Hundredths = static_cast<std::int16_t>(hundredths);
}

// Looks for a group with both the name and the type, so the same name under another type gets a
// group of its own. The pointer returned is the one the folder holds, so a caller's changes reach
// the stored group. The log flag matters only when the group is made here.
std::shared_ptr<clsGroup> GroupFor(clsFolder& folder, const QString& name, std::int16_t type, bool log)
{
    for (const auto& group : folder.Groups)
        if (group->Name == name && group->iMeasurementType == type)
            return group;
    auto group = std::make_shared<clsGroup>();
    group->Name = name;
    // Read before the group is added, so numbers run from 1 in order of creation.
    group->Number = folder.Groups.Count() + 1;
    group->iMeasurementType = type;
    group->iIntegration = 2;
    group->Units = 0;
    group->IsTrevan = log;
    folder.Groups.Add(group);
    return group;
}

}  // namespace

// Lays the measurements along one clock, minuteOfDay, so each starts in the minute the one before
// it ended. Groups appear in the order their employees are first drawn, and an employee who is
// never drawn gets none.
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

    int minuteOfDay = 7 * 60 + 30;
    for (int i = 0; i < measurements; ++i) {
        auto m = std::make_shared<clsMeasurementData>();
        m->Instrument = QStringLiteral("Kelpa 3 K3");
        m->Mode = QStringLiteral("HAV");
        m->SerialNumber = QStringLiteral("30412");
        m->CalibrationDue = QStringLiteral("01/09/2024");
        m->VersionNumber = QStringLiteral("2.14");
        m->Record = QStringLiteral("R%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        // Every fourth record keeps the plain text and the three after it share a job: i = 4 gives
        // "Record", i = 5 to 7 give "Job 101".
        m->UserRecord = i % 4 == 0 ? QStringLiteral("Record") : QStringLiteral("Job %1").arg(100 + i / 4);
        m->Employee = Employees[s.Below(Employees.size())];
        m->Tool = Tools[s.Below(Tools.size())];
        m->Location = Locations[s.Below(Locations.size())];
        m->Image = i % 5 == 0 ? QStringLiteral("grinder.jpg") : QString();
        m->Range = static_cast<std::int16_t>(s.Below(4));
        m->Metric = 2;
        m->Units = 0;
        m->Accelerometer = static_cast<std::int16_t>(s.Below(3));
        m->OverX = QStringLiteral("N");
        m->OverY = s.Below(10) == 0 ? QStringLiteral("Y") : QStringLiteral("N");
        m->OverZ = QStringLiteral("N");
        m->Include = s.Below(8) == 0 ? QStringLiteral("N") : QStringLiteral("Y");
        m->iMeasurementType = 1;
        const int duration = 60 + s.Below(900);  // seconds
        SetDate(m->StartDate, 14, 3, 24);
        SetTime(m->StartTime, minuteOfDay / 60, minuteOfDay % 60, s.Below(60), s.Below(100));
        // Adds the measured minutes and a pause of 5 to 24 more, so start to end is longer than
        // MeasurePeriod. A duration of 200 s and a draw of 10 give 3 + 5 + 10 = 18, so a start at
        // 07:30 ends at 07:48. The longest step is 15 + 5 + 19 = 39, which ends the default 24
        // measurements by 23:06.
        minuteOfDay += duration / 60 + 5 + s.Below(20);
        SetDate(m->EndDate, 14, 3, 24);
        SetTime(m->EndTime, minuteOfDay / 60, minuteOfDay % 60, s.Below(60), s.Below(100));
        SetTime(m->MeasurePeriod, duration / 3600, duration / 60 % 60, duration % 60);
        SetTime(m->ExpTime, s.Below(4), 15 * s.Below(4));
        m->ValueX = s.Between(0.5, 9.0, 3);
        m->ValueY = s.Between(0.5, 9.0, 3);
        m->ValueZ = s.Between(0.5, 12.0, 3);
        m->CrestFactor = s.Between(2.0, 8.0, 2);
        for (int a = 0; a < 3; ++a) {
            m->Filter[a] = 1;
            m->Weighting[a] = 2;
            m->AEQAverage[a] = s.Between(0.5, 9.0, 3);
            // Each figure builds on the one before, so average, maximum and peak rise in that
            // order on every axis: 2.0 plus 1.5 gives 3.5, then 3.5 * 3 plus 4.0 gives 14.5.
            m->Amax[a] = Round(m->AEQAverage[a] + s.Between(0.5, 4.0, 3), 3);
            m->Pmax[a] = Round(m->Amax[a] * 3 + s.Between(1.0, 20.0, 2), 3);
        }
        m->EnableVDV = 0;
        m->Note = i % 6 == 0 ? QStringLiteral("Trigger held, partly; wet gloves") : QString();
        // Every third measurement, from the first on, gets a history. Its draws come from the same
        // sequence, so another intervalRecords also changes the values of the measurements that
        // follow.
        if (i % 3 == 0) {
            m->HistoryIntervalEnabled = 1;
            m->HistoryInterval = 60;
            for (int r = 0; r < intervalRecords; ++r) {
                auto h = std::make_shared<clsTimeHistory>();
                h->AEqAverageX = static_cast<float>(s.Between(0.5, 9.0, 3));
                h->AEqAverageY = static_cast<float>(s.Between(0.5, 9.0, 3));
                h->AEqAverageZ = static_cast<float>(s.Between(0.5, 12.0, 3));
                // The sum is rounded as a double and only then narrowed to float. At least 0.1 is
                // added, which keeps the maximum above the average.
                h->AmaxX = static_cast<float>(Round(h->AEqAverageX + s.Between(0.1, 3.0, 3), 3));
                h->AmaxY = static_cast<float>(Round(h->AEqAverageY + s.Between(0.1, 3.0, 3), 3));
                h->AmaxZ = static_cast<float>(Round(h->AEqAverageZ + s.Between(0.1, 3.0, 3), 3));
                h->PmaxX = static_cast<float>(s.Between(10.0, 90.0, 2));
                h->PmaxY = static_cast<float>(s.Between(10.0, 90.0, 2));
                h->PmaxZ = static_cast<float>(s.Between(10.0, 120.0, 2));
                m->TimeHistory.Add(h);
            }
        }
        auto group = GroupFor(*folder, m->Employee, 1, false);
        // Counted before Add, so numbers start at 1 within each group rather than across the
        // folder.
        m->Number = group->Measurements.Count() + 1;
        group->Measurements.Add(m);
    }
    return folder;
}

// Starts the logs 70 minutes apart, the first at 06:45, whatever their length. Without interval
// records a log still has its summary values, and only the time history stays empty.
std::shared_ptr<clsFolder> WholeBodyLogs(std::uint32_t seed, int logs, int intervalRecords)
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

    for (int i = 0; i < logs; ++i) {
        auto m = std::make_shared<clsA8MeasurementData>();
        m->HeaderVersion = 3;
        m->Model = 8;
        m->SerialNumber = 80577;
        m->Range = 0;
        m->Units = 0;
        m->Language = 0;
        m->EnableTimeInterval = intervalRecords > 0 ? 1 : 0;
        m->Interval = 1;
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
        const int startMinute = 6 * 60 + 45 + i * 70;
        SetDate(m->StartDate, 2, 5, 24);
        SetTime(m->StartTime, startMinute / 60, startMinute % 60);  // log files keep hours and minutes
        SetDate(m->FactoryCalDate, 11, 1, 24);
        SetTime(m->FactoryCalTime, 10, 0);
        SetDate(m->UserCalDate, 2, 5, 24);
        SetTime(m->UserCalTime, 6, 30);
        m->BandPass = 1;
        // In seconds: one Interval for each record, or an hour when there are none. With 60
        // records the log that starts at 06:45 ends at 06:46; part minutes are dropped from the
        // end time.
        m->ElapsedTime = intervalRecords > 0 ? intervalRecords * m->Interval : 3600;
        const int endMinute = startMinute + m->ElapsedTime / 60;
        SetDate(m->EndDate, 2, 5, 24);
        SetTime(m->EndTime, endMinute / 60 % 24, endMinute % 60);
        m->ExposureTime = 4 * 3600;
        for (int a = 0; a < 3; ++a) {
            m->AEq[a] = s.Between(0.1, 0.9, 4);
            m->Peak[a] = Round(m->AEq[a] * 4 + s.Between(0.1, 2.0, 4), 4);
            m->VDV[a] = s.Between(1.0, 12.0, 4);
            m->CrestFactor[a] = s.Between(3.0, 9.0, 2);
            m->Overload[a] = 0;
            m->Underrange[a] = 0;
        }
        // Drawn on its own, like the exposure figures below, so it cannot be recalculated from the
        // axis values.
        m->VectorSum = s.Between(0.4, 1.2, 4);
        // The factors repeat those in Scaling and have to change with them. Averages of 0.5, 0.3
        // and 0.6 become 0.7, 0.42 and 0.6, so the result is 0.7. The product can have a fifth
        // decimal, hence the rounding to four that follows.
        m->DominantAxis = std::max({m->AEq[0] * 1.4, m->AEq[1] * 1.4, m->AEq[2]});
        m->DominantAxis = std::round(m->DominantAxis * 10000) / 10000;
        m->DominantAxisDirection = 2;
        m->ExposurePoints = s.Below(300);
        m->ExposurePoints15m = s.Below(40);
        m->ExposurePoints30m = s.Below(80);
        m->ExposurePoints1hr = s.Below(160);
        m->ExposurePoints8hr = s.Below(900);
        m->VDVVectorSum = s.Between(2.0, 15.0, 4);
        m->VDVDominantAxis = s.Between(2.0, 12.0, 4);
        m->VDVDominantAxisDirection = 2;
        m->TransducerRemoved = 0;
        m->OverloadPercentage = 0;
        // The name goes into 16 one-character texts, padded with spaces: "LOG0001.A8" fills ten
        // and leaves six blank.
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
        // Taken in turn, not drawn, so the default six logs make three groups of two.
        m->Employee = Employees[i % 3];
        m->Tool = Vehicles[s.Below(Vehicles.size())];
        m->Location = QStringLiteral("North face, bench 2");
        m->OverX = QStringLiteral("N");
        m->OverY = QStringLiteral("N");
        m->OverZ = QStringLiteral("N");
        m->Metric = 3;
        m->Include = QStringLiteral("Y");
        m->Note = i == 0 ? QStringLiteral("Haul road rough after rain, see photos") : QString();
        // Records with the same flags share them, as records read from a file do.
        const auto noFlags = std::make_shared<const clsA8TimeHistory::FlagTexts>(clsA8TimeHistory::FlagTexts{
            QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
            QStringLiteral("0")});
        for (int r = 0; r < intervalRecords; ++r) {
            auto h = std::make_shared<clsA8TimeHistory>();
            // Set before the axes are filled: assigned later, it would replace what SetOverload
            // had put in Flags.
            h->Flags = noFlags;
            for (std::size_t a = 0; a < 3; ++a) {
                h->AEq[a] = s.Between(0.05, 1.2, 4);
                h->Peak[a] = Round(h->AEq[a] * 3 + s.Between(0.1, 2.0, 4), 4);
                h->VDV[a] = s.Between(0.5, 14.0, 4);
                h->CrestFactor[a] = s.Between(2.0, 9.0, 4);
                // Drawn for each axis of each record. The default six logs of 60 records make 1080
                // draws, so about two overloads are to be expected.
                if (s.Below(500) == 0)
                    h->SetOverload(static_cast<int>(a), QStringLiteral("1"));
            }
            h->VectorSum = s.Between(0.1, 1.6, 4);
            h->DominantAxis = s.Between(0.1, 1.2, 4);
            h->DominantAxisDirection = 2;
            h->VDVVectorSum = s.Between(0.5, 16.0, 4);
            h->VDVDominantAxis = s.Between(0.5, 14.0, 4);
            h->VDVDominantAxisDirection = 2;
            m->TimeHistory.Add(h);
        }
        // Has to follow the number of records: 60 give 8640.
        m->HistoryLength = intervalRecords * 144;
        auto group = GroupFor(*folder, m->Employee, 2, true);
        // Replaces the value GroupFor gives a new group. Later logs of the same employee just
        // write it again.
        group->iIntegration = 3;
        m->Number = group->Measurements.Count() + 1;
        group->Measurements.Add(m);
    }
    return folder;
}

// Fills three separate parts of one folder: locations with readings, octaves and grouped
// measurements. The last part has a fixed size, so zero locations and zero snapshots still give
// three measurements.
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
        // Names repeat after the fifth location, so only Number tells the sixth from the first.
        location->Name = names[l % names.size()];
        location->Number = static_cast<std::int16_t>(l + 1);
        location->Note = l == 1 ? QStringLiteral("Guard removed for access") : QString();
        // Three to eight readings, which keeps the sample hours below between 9 and 16 and the
        // days between 1 and 8.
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
        // The order of this list is the order of the draws, so moving a band changes the values a
        // seed gives.
        for (float* band : {&octave->Oct16, &octave->Oct31, &octave->Oct63, &octave->Oct125, &octave->Oct250,
                            &octave->Oct500, &octave->Oct1k, &octave->Oct2k, &octave->Oct4k, &octave->Oct8k})
            *band = static_cast<float>(s.Between(0.01, 8.0, 3));
        // Type, filter and range follow from o alone and repeat after six snapshots, so the
        // default count shows each combination once; "LO" comes only with "ACC".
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
        // These readings carry no employee, so a fixed name gathers all three in one group.
        auto group = GroupFor(*folder, QStringLiteral("Employee"), 1, false);
        group->iIntegration = 0;
        group->Units = 0;
        m->Number = group->Measurements.Count() + 1;
        group->Measurements.Add(m);
    }
    return folder;
}

}  // namespace SyntheticData
