#include "RecordBuilders.h"
#include "core/model/clsA8MeasurementData.h"
#include "core/model/clsFolder.h"
#include "core/model/clsGroup.h"
#include "core/model/clsMeasurementData.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<clsMeasurementData> SampleMeasurement(int records)
{
    const auto m = Make::Measurement()
                       .Type(1)
                       .Instrument("Kelpa KT520S 4")
                       .Employee("Smith")
                       .StartedOn(3, 2, 24)
                       .Exposure(2)
                       .Included()
                       .Build();
    m->Pmax = {1.5, 2.5, 3.5};
    m->Filter = {4, 4, 4};
    for (int i = 0; i < records; ++i) {
        auto r = std::make_shared<clsTimeHistory>();
        r->AEqAverageX = static_cast<float>(i);
        r->PmaxZ = static_cast<float>(10 * i);
        m->TimeHistory.Add(r);
    }
    return m;
}

TEST(clsMeasurementData, CopyIsDeep)
{
    auto source = SampleMeasurement(3);
    clsMeasurementData copy;
    copy.Copy(*source);
    EXPECT_EQ(copy.Employee, "Smith");
    EXPECT_EQ(copy.Pmax[2], 3.5);
    EXPECT_EQ(copy.Filter[1], 4);
    EXPECT_EQ(copy.ExpTime.Hour, 2);
    ASSERT_EQ(copy.TimeHistory.Count(), 3);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(*copy.TimeHistory.Item(i), *source->TimeHistory.Item(i));
        EXPECT_NE(copy.TimeHistory.Item(i).get(), source->TimeHistory.Item(i).get());
    }
    copy.StartDate.Day = 9;
    EXPECT_EQ(source->StartDate.Day, 3);
    EXPECT_TRUE(copy.IsKelpa());
    EXPECT_FALSE(copy.IsKelpaS());  // the single-axis names are matched whole
}

TEST(clsGroup, CopyWithAndWithoutMeasurements)
{
    clsGroup source;
    source.Number = 4;
    source.Name = "Drill";
    source.Note = "note";
    source.iIntegration = 2;
    source.Units = 1;
    source.Delete = "D";
    source.iMeasurementType = 2;
    source.IsTrevan = true;
    source.Measurements.Add(SampleMeasurement(1));
    source.Measurements.Add(SampleMeasurement(0));

    clsGroup bare;
    bare.Copy(source, false);
    EXPECT_EQ(bare.Number, 4);
    EXPECT_EQ(bare.Name, "Drill");
    EXPECT_EQ(bare.Note, "note");
    EXPECT_EQ(bare.iIntegration, 2);
    EXPECT_EQ(bare.Units, 1);
    EXPECT_EQ(bare.Delete, "D");
    EXPECT_EQ(bare.iMeasurementType, 0);
    EXPECT_FALSE(bare.IsTrevan);
    EXPECT_EQ(bare.Measurements.Count(), 0);

    clsGroup full;
    full.Copy(source, true);
    ASSERT_EQ(full.Measurements.Count(), 2);
    EXPECT_FALSE(full.Measurements.Item(1)->IsLog());
    EXPECT_EQ(full.Measurements.Item(1)->TimeHistoryCount(), 1);
    EXPECT_NE(full.Measurements.Item(1).get(), source.Measurements.Item(1).get());

    clsGroup logs;
    logs.Measurements.Add(Make::Log().SerialNumber(1234));
    clsGroup logCopy;
    logCopy.Copy(logs, true);
    ASSERT_EQ(logCopy.Measurements.Count(), 1);
    auto copied = std::dynamic_pointer_cast<clsA8MeasurementData>(logCopy.Measurements.Item(1));
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->SerialNumber, 1234);
}

TEST(clsA8MeasurementData, CopyAndFileName)
{
    clsA8MeasurementData source;
    const QString name = "LOG0001.A8";
    for (int i = 0; i < 16; ++i)
        source.FileName[static_cast<size_t>(i)] = i < name.size() ? QString(name[i]) : QString(" ");
    EXPECT_EQ(source.FileNameStr(), "LOG0001.A8");
    EXPECT_EQ(clsA8MeasurementData().FileNameStr(), "");

    source.Padding[1] = "p1";
    source.Peak = {1, 2, 3};
    source.FactoryCalDate.Year = 21;
    for (int i = 0; i < 5; ++i) {
        auto r = std::make_shared<clsA8TimeHistory>();
        r->AEq[1] = i;
        r->SetOverload(2, QString::number(i));
        source.TimeHistory.Add(r);
    }
    clsA8MeasurementData copy;
    copy.Copy(source);
    EXPECT_EQ(copy.FileNameStr(), "LOG0001.A8");
    EXPECT_EQ(copy.Padding[1], "p1");
    EXPECT_EQ(copy.Peak[2], 3);
    ASSERT_EQ(copy.TimeHistory.Count(), 5);
    EXPECT_EQ(*copy.TimeHistory.Item(5), *source.TimeHistory.Item(5));
    EXPECT_NE(copy.TimeHistory.Item(5).get(), source.TimeHistory.Item(5).get());
    copy.FactoryCalDate.Year = 30;
    EXPECT_EQ(source.FactoryCalDate.Year, 21);

    clsA8MeasurementData empty;
    copy = clsA8MeasurementData();
    copy.Copy(empty);
    EXPECT_EQ(copy.TimeHistory.Count(), 0);
}

TEST(clsFolder, NewFolderAndSharedFile)
{
    clsFolder folder;
    EXPECT_FALSE(folder.bViewAllModes);
    EXPECT_TRUE(folder.GroupBy.isEmpty());
    ASSERT_TRUE(folder.File);
    EXPECT_FALSE(folder.File->DataSaved);
    EXPECT_EQ(folder.Locations->Count(), 0);

    auto file = std::make_shared<clsFile>();
    file->DataSaved = true;
    clsFolder a, b;
    a.File = file;
    b.File = file;
    a.File->DataSaved = false;
    EXPECT_FALSE(b.File->DataSaved);
}

TEST(Collection, CountedFromOne)
{
    Collection<int> c;
    c.Add(std::make_shared<int>(10));
    c.Add(std::make_shared<int>(20));
    c.Add(std::make_shared<int>(30));
    EXPECT_EQ(c.Count(), 3);
    EXPECT_EQ(*c.Item(1), 10);
    c.Remove(2);
    EXPECT_EQ(*c.Item(2), 30);
    c.Insert(1, std::make_shared<int>(5));
    EXPECT_EQ(*c.Item(1), 5);
    EXPECT_EQ(c.IndexOf(c.Item(3).get()), 3);
}

}  // namespace
