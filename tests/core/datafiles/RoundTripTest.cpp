#include "DatafileTestSupport.h"
#include "testdata/SyntheticData.h"
#include "core/model/clsMeasurementData.h"

namespace {

struct KindCase {
    const char* name;
    const char* file;
    std::shared_ptr<clsFolder> (*make)();
};

std::shared_ptr<clsFolder> HandArm() { return SyntheticData::HandArmDay(7, 12, 5); }
std::shared_ptr<clsFolder> Logs() { return SyntheticData::WholeBodyLogs(7, 3, 4); }
std::shared_ptr<clsFolder> Survey() { return SyntheticData::LocationSurvey(7); }

class RoundTrip : public DatafileTest, public ::testing::WithParamInterface<KindCase> {};

}  // namespace

// What is written reads back equal, field by field, and a second save writes the same bytes.
TEST_P(RoundTrip, ReadsBackEqualAndSavesTheSameBytes)
{
    const KindCase c = GetParam();
    auto folder = c.make();
    const QString first = PathOf(c.file);
    ASSERT_TRUE(SaveAlone(folder, first));
    EXPECT_TRUE(prompter.Log.empty());
    EXPECT_TRUE(folder->File->DataSaved);

    Workspace other{Application{}, prompter, clock};
    ASSERT_TRUE(OpenDatafile(other, first));
    ASSERT_EQ(other.OpenFolders.Count(), 1);
    const auto& opened = other.OpenFolders.Item(1);
    QJsonObject expected = WithoutFile(*folder);
    QJsonObject actual = WithoutFile(*opened);
    // A folder read back shows only the types it has.
    expected["bViewAllModes"] = false;
    EXPECT_EQ(QJsonDocument(actual).toJson().toStdString(), QJsonDocument(expected).toJson().toStdString());

    // Opened and saved, again and again, the file stays byte for byte the same. (A log file also records
    // whether it was saved before, so its first save from unsaved data differs in that line alone.)
    const QByteArray written = ReadBytes(first);
    ASSERT_TRUE(SaveDatafile(other, 1));
    const QByteArray resaved = ReadBytes(first);
    if (!folder->IsTrevan) {
        EXPECT_EQ(resaved, written);
    }
    Workspace third{Application{}, prompter, clock};
    ASSERT_TRUE(OpenDatafile(third, first));
    ASSERT_TRUE(SaveDatafile(third, 1));
    EXPECT_EQ(ReadBytes(first), resaved);
    EXPECT_TRUE(prompter.Log.empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, RoundTrip,
                         ::testing::Values(KindCase{"measurement", "day.cd5", &HandArm},
                                           KindCase{"log", "logs.cd8", &Logs},
                                           KindCase{"legacy", "survey.cd3", &Survey}),
                         [](const auto& info) { return std::string(info.param.name); });

// A file large enough (over a megabyte) that the reader makes its measurements in an arena reads back to
// the same bytes.
TEST_F(DatafileTest, LargeMeasurementFileSavesTheSameBytesAfterOpening)
{
    const QString path = PathOf("large.cd5");
    ASSERT_TRUE(SaveAlone(SyntheticData::HandArmDay(3, 3000, 1), path));
    const QByteArray written = ReadBytes(path);
    ASSERT_GT(written.size(), 1 << 20);

    Workspace other{Application{}, prompter, clock};
    ASSERT_TRUE(OpenDatafile(other, path));
    other.OpenFolders.Item(1)->File->File_Name = PathOf("again.cd5");
    ASSERT_TRUE(SaveDatafile(other, 1));
    EXPECT_EQ(ReadBytes(PathOf("again.cd5")), written);
    EXPECT_TRUE(prompter.Log.empty());
}
