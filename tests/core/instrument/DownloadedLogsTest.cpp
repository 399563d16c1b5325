#include "instrument/DownloadedLogs.h"
#include "model/clsA8MeasurementData.h"
#include "model/clsFolder.h"
#include "model/clsMeasurementData.h"

#include <gtest/gtest.h>

namespace {

template <typename T>
std::shared_ptr<T> Log(int day, int hour, int year = 21)
{
    auto m = std::make_shared<T>();
    m->StartDate.Day = static_cast<std::int16_t>(day);
    m->StartDate.Month = 3;
    m->StartDate.Year = static_cast<std::int16_t>(year);
    m->StartTime.Hour = hour;
    m->StartTime.Minute = 15;
    m->StartTime.Second = 30;
    return m;
}

}  // namespace

TEST(DownloadedLogs, KeysOfBothFamiliesWithoutDeletedItems)
{
    clsFolder folder;
    auto kept = std::make_shared<clsGroup>();
    auto kelpa = Log<clsMeasurementData>(5, 9);
    kelpa->SerialNumber = QStringLiteral("40123");
    auto fourDigitYear = Log<clsMeasurementData>(6, 9, 2021);
    fourDigitYear->SerialNumber = QStringLiteral("40123");
    auto trevan = Log<clsA8MeasurementData>(5, 13);
    trevan->SerialNumber = 80042;
    auto deleted = Log<clsA8MeasurementData>(7, 13);
    deleted->SerialNumber = 80042;
    deleted->Delete = QStringLiteral("D");
    auto noSerial = Log<clsMeasurementData>(8, 9);
    for (const auto& m : std::initializer_list<std::shared_ptr<clsMeasurementBase>>{kelpa, fourDigitYear, trevan,
                                                                                  deleted, noSerial})
        kept->Measurements.Add(m);
    auto deletedGroup = std::make_shared<clsGroup>();
    deletedGroup->Delete = QStringLiteral("D");
    auto inDeletedGroup = Log<clsA8MeasurementData>(9, 13);
    inDeletedGroup->SerialNumber = 80042;
    deletedGroup->Measurements.Add(inDeletedGroup);
    folder.Groups.Add(kept);
    folder.Groups.Add(deletedGroup);

    const QSet<QString> keys = DownloadedLogKeys(folder);
    EXPECT_EQ(keys, (QSet<QString>{DownloadedLogKey(QStringLiteral("40123"), QStringLiteral("20210305091530")),
                                   DownloadedLogKey(QStringLiteral("40123"), QStringLiteral("20210306091530")),
                                   DownloadedLogKey(QStringLiteral("80042"), QStringLiteral("20210305131530"))}));
    // Another meter's log of the same moment is a different log.
    EXPECT_FALSE(keys.contains(DownloadedLogKey(QStringLiteral("40124"), QStringLiteral("20210305091530"))));
}
