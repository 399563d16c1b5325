#pragma once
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

    // A downloaded measurement with rms axis values, an exposure time and a measured period, included.
    std::shared_ptr<clsMeasurementData> AddDownloaded(int mode, double x, double y, double z, int expHours,
                                                      int expMinutes)
    {
        auto m = std::make_shared<clsMeasurementData>();
        m->iMeasurementType = static_cast<std::int16_t>(mode);
        m->Metric = 2;
        m->Units = 0;
        m->Instrument = QStringLiteral("Kelpa KT300 3");
        m->ValueX = x;
        m->ValueY = y;
        m->ValueZ = z;
        m->ExpTime.Hour = expHours;
        m->ExpTime.Minute = static_cast<std::int16_t>(expMinutes);
        m->MeasurePeriod.Minute = 10;
        m->Include = QStringLiteral("Y");
        m->OverX = m->OverY = m->OverZ = QStringLiteral("N");
        group->Measurements.Add(m);
        m->Number = group->Measurements.Count();
        return m;
    }

    // A log measurement with per-slot rms values and the meter's own magnitudes.
    std::shared_ptr<clsA8MeasurementData> AddLog(int mode, double aeq0, double aeq1, double aeq2, int exposureSeconds)
    {
        group->IsTrevan = true;
        auto m = std::make_shared<clsA8MeasurementData>();
        m->iMeasurementType = static_cast<std::int16_t>(mode);
        m->Metric = 2;
        m->Instrument = QStringLiteral("Trevan A8");
        m->AEq = {aeq0, aeq1, aeq2};
        m->Axis = {0, 1, 2};
        m->ExposureTime = exposureSeconds;
        m->ElapsedTime = 600;
        m->Include = QStringLiteral("Y");
        group->Measurements.Add(m);
        m->Number = group->Measurements.Count();
        return m;
    }
};
