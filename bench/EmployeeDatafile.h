/*
 * Fills one folder with synthetic hand-arm measurements dealt out in sequence to numbered employee
 * groups, then saves it as a datafile. The generator makes groups * perGroup measurements in one
 * go, and a running count decides which employee gets the next one.
 */
#pragma once

// A measurement datafile of hand-arm measurements grouped by employee, for the benchmarks that open or edit one:
// `groups` employees of `perGroup` synthetic measurements each, saved as the program saves.

#include "BenchSupport.h"
#include "core/app/Application.h"
#include "core/model/Clock.h"
#include "core/app/Workspace.h"
#include "core/datafiles/FileManager.h"
#include "testdata/SyntheticData.h"

#include <memory>

namespace bench {

inline bool SaveEmployeesDatafile(const QString& path, const QString& folderName, int seed, int groups, int perGroup,
                                  int nameDigits)
{
    QuietPrompter prompter;
    SystemClock clock;
    Workspace ws(InitApplication(QStringLiteral("Tremora")), prompter, clock);
    const auto day = SyntheticData::HandArmDay(seed, groups * perGroup, 0);
    auto folder = std::make_shared<clsFolder>();
    folder->Name = folderName;
    folder->GroupBy = QStringLiteral("Employee");
    folder->File->File_Name = path;
    folder->File->FileId = QStringLiteral("bench");
    int n = 0;
    std::shared_ptr<clsGroup> group;
    for (const auto& source : day->Groups)
        for (const auto& m : source->Measurements) {
            // With perGroup 3, n = 0, 1, 2 go to employee 1 and n = 3 opens employee 2. perGroup
            // must not be zero, as it divides here.
            if (n % perGroup == 0) {
                group = std::make_shared<clsGroup>(*source);
                group->Measurements.Clear();
                group->Name = QStringLiteral("Employee %1").arg(n / perGroup + 1, nameDigits, 10, QLatin1Char('0'));
                group->Number = n / perGroup + 1;
                folder->Groups.Add(group);
            }
            m->Employee = group->Name;
            m->Number = n % perGroup + 1;
            group->Measurements.Add(m);
            ++n;
        }
    ws.OpenFolders.Add(folder);
    // A group count other than `groups` returns false before SaveDatafile is called, so no file is
    // written.
    return folder->Groups.Count() == groups && SaveDatafile(ws, 1);
}

}  // namespace bench
