/*
 * Builds in-memory test data for the view tests: a workspace whose selection already points at one
 * empty group, and free functions that make measurements to put in it. The builders attach nothing
 * themselves; a test adds their results to the fixture's group and only then sets up a display,
 * which reads the group through the workspace's current selection. The values are constants, so
 * expected texts can be written out literally, and a test overrides the fields it cares about.
 */
#pragma once
#include "ScriptedPrompter.h"
#include "core/app/Application.h"
#include "core/model/Clock.h"
#include "core/app/Workspace.h"
#include "core/model/clsA8MeasurementData.h"
#include "core/model/clsFolder.h"
#include "core/model/clsGroup.h"
#include "core/model/clsMeasurementData.h"
#include "core/model/clsTimeHistory.h"

#include <QDateTime>
#include <QLocale>
#include <memory>

// A workspace with one folder and one group built in memory, selected as the tree would select it.
struct DisplayFixture {
    ScriptedPrompter prompter;
    FixedClock clock{QDateTime(QDate(2024, 3, 1), QTime(12, 0))};
    // Takes the prompter and the clock, so both must stay declared above it: members are
    // initialised in declaration order.
    Workspace ws{InitApplication(QStringLiteral("Tremora"), QLocale::c()), prompter, clock};
    std::shared_ptr<clsFolder> folder = std::make_shared<clsFolder>();
    std::shared_ptr<clsGroup> group = std::make_shared<clsGroup>();

    DisplayFixture(int mode, bool logGroup)
    {
        folder->Name = QStringLiteral("Site survey");
        // The log flag is set alike on folder, file and group, so that the three agree on which
        // kind of measurement they hold.
        folder->IsTrevan = logGroup;
        folder->File->IsTrevan = logGroup;
        group->Name = QStringLiteral("J. Smith");
        group->iMeasurementType = static_cast<std::int16_t>(mode);
        group->IsTrevan = logGroup;
        folder->Groups.Add(group);
        ws.OpenFolders.Add(folder);
        // Collections count from 1, so index 1 is the folder just added; each index must name the
        // same object as the pointer set beside it.
        ws.CurrentFolderIndex = 1;
        ws.CurrentFolder = folder;
        ws.CurrentItemIndex = 1;
        ws.CurrentGroup = group;
        ws.CurrentRow = 1;
        ws.CurrentMeasurementType = static_cast<std::int16_t>(mode);
        ws.SelectedTypeCode = static_cast<std::int16_t>(mode);
        ws.CurrentNodeKind = NodeKind::Group;
    }
};

// A downloaded measurement with the common fields filled in.
inline std::shared_ptr<clsMeasurementData> Downloaded(int number, int mode, double x, double y, double z)
{
    auto m = std::make_shared<clsMeasurementData>();
    m->Number = number;
    m->iMeasurementType = static_cast<std::int16_t>(mode);
    m->Metric = 2;
    m->Units = 0;
    m->Instrument = QStringLiteral("Tremora HV100");
    m->ValueX = x;
    m->ValueY = y;
    m->ValueZ = z;
    m->OverX = m->OverY = m->OverZ = QStringLiteral("N");
    m->Include = QStringLiteral("Y");
    m->StartDate = clsDate{12, 11, 22};
    m->StartTime = clsTime{9, 30, 0, 0};
    m->MeasurePeriod = clsTime{0, 5, 0, 0};
    // Eight hours makes the factor √(T / 8 h) equal to 1, so A(8) equals the magnitude it is
    // worked from.
    m->ExpTime = clsTime{8, 0, 0, 0};
    m->Employee = QStringLiteral("J. Smith");
    m->Tool = QStringLiteral("Breaker");
    m->Location = QStringLiteral("Yard");
    m->UserRecord = QStringLiteral("7");
    m->SerialNumber = QStringLiteral("12345");
    m->VersionNumber = QStringLiteral("2.10");
    m->CalibrationDue = QStringLiteral("05/04/2025");
    return m;
}

// Measurement 1, hand-arm, with a time history of `count` one-second records from 10:00:00 (x cycling through
// 0 to 3 in steps of 0.5, y 0.3, z 0.4, peaks 9, 8 and 7).
inline std::shared_ptr<clsMeasurementData> WithTimeHistory(int count)
{
    auto m = Downloaded(1, 1, 1.0, 1.0, 1.0);
    m->StartTime = clsTime{10, 0, 0, 0};
    m->HistoryInterval = 1;
    // Matches the number of records added below; a count of 0 gives an empty history.
    m->HistoryLength = count;
    for (int i = 1; i <= count; ++i) {
        auto r = std::make_shared<clsTimeHistory>();
        // The first record reads 0.5, the sixth 3.0 and the seventh 0, after which the cycle
        // repeats.
        r->AEqAverageX = static_cast<float>(i % 7) * 0.5f;
        r->AEqAverageY = 0.3f;
        r->AEqAverageZ = 0.4f;
        r->AmaxX = 9.0f;
        r->AmaxY = 8.0f;
        r->AmaxZ = 7.0f;
        m->TimeHistory.Add(r);
    }
    return m;
}

// A log measurement with its descriptive fields filled in; the acceleration results and exposure
// time are left for the caller to set.
inline std::shared_ptr<clsA8MeasurementData> LogMeasurement(int number, int mode)
{
    auto m = std::make_shared<clsA8MeasurementData>();
    m->Number = number;
    m->iMeasurementType = static_cast<std::int16_t>(mode);
    m->Metric = 2;
    m->Units = 0;
    m->Instrument = QStringLiteral("Tremora LX8");
    m->Include = QStringLiteral("Y");
    m->StartDate = clsDate{3, 2, 24};
    m->StartTime = clsTime{14, 5, 9, 0};
    m->Axis = {0, 1, 2};
    m->Employee = QStringLiteral("A. Jones");
    m->Tool = QStringLiteral("Dumper");
    m->Location = QStringLiteral("Quarry");
    m->UserRecord = QStringLiteral("3");
    m->SerialNumber = 123;
    m->VersionNumber = 105;
    // Day, month, two-digit year: 1 June 2025, later than the start date of 3 February 2024.
    m->FactoryCalDate = clsDate{1, 6, 25};
    return m;
}
