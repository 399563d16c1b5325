#pragma once
#include "RecordBuilders.h"
#include "ScriptedPrompter.h"
#include "core/app/Application.h"
#include "core/app/Workspace.h"
#include "core/model/clsA8MeasurementData.h"
#include "core/model/clsGroup.h"
#include "core/model/clsMeasurementData.h"

#include <QDateTime>
#include <QLocale>
#include <memory>

// A workspace in a British English locale with a scripted prompter and a group to fill.
struct AssessmentFixture {
    ScriptedPrompter prompter;
    FixedClock clock{QDateTime(QDate(2024, 2, 3), QTime(9, 7, 5))};
    Workspace ws{InitApplication(QStringLiteral("Tremora"), QLocale(QLocale::English, QLocale::UnitedKingdom)),
                 prompter, clock};
    std::shared_ptr<clsGroup> group = std::make_shared<clsGroup>();

    AssessmentFixture() { ws.CurrentGroup = group; }

    // A downloaded measurement with rms axis values, an exposure time and a measured period, included: what
    // AddDownloaded adds, for a test to name more fields before Add.
    static Make::MeasurementBuilder Downloaded(int mode, double x, double y, double z, int expHours, int expMinutes)
    {
        return Make::Measurement()
            .Type(mode)
            .Metric(2)
            .Instrument(QStringLiteral("Kelpa KT300 3"))
            .Rms(x, y, z)
            .Exposure(expHours, expMinutes)
            .MeasuredFor(0, 10)
            .Included()
            .NotOverloaded();
    }

    // Adds the measurement to the group, numbered after those there.
    std::shared_ptr<clsMeasurementData> Add(const std::shared_ptr<clsMeasurementData>& m)
    {
        group->Measurements.Add(m);
        m->Number = group->Measurements.Count();
        return m;
    }

    std::shared_ptr<clsMeasurementData> AddDownloaded(int mode, double x, double y, double z, int expHours,
                                                      int expMinutes)
    {
        return Add(Downloaded(mode, x, y, z, expHours, expMinutes));
    }

    // A log measurement with per-slot rms values and the meter's own magnitudes.
    std::shared_ptr<clsA8MeasurementData> AddLog(int mode, double aeq0, double aeq1, double aeq2, int exposureSeconds)
    {
        group->IsTrevan = true;
        const auto m = Make::Log()
                           .Type(mode)
                           .Metric(2)
                           .Instrument(QStringLiteral("Trevan A8"))
                           .Aeq(aeq0, aeq1, aeq2)
                           .Axes(0, 1, 2)
                           .ExposureSeconds(exposureSeconds)
                           .ElapsedSeconds(600)
                           .Included()
                           .Build();
        group->Measurements.Add(m);
        m->Number = group->Measurements.Count();
        return m;
    }
};
