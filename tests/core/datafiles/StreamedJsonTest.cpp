#include "ScriptedPrompter.h"
#include "app/Workspace.h"
#include "datafiles/FileManager.h"
#include "datafiles/FolderJson.h"
#include "datafiles/SyntheticData.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

QByteArray Streamed(const Collection<clsFolder>& folders, std::size_t* largestPiece = nullptr)
{
    QByteArray text;
    WriteFoldersJson(folders, [&](const QByteArray& piece) {
        text += piece;
        if (largestPiece)
            *largestPiece = std::max(*largestPiece, static_cast<std::size_t>(piece.size()));
    });
    return text;
}

QByteArray Whole(const Collection<clsFolder>& folders)
{
    return QJsonDocument(FoldersToJson(folders)).toJson(QJsonDocument::Indented);
}

// The streamed JSON is byte for byte the document's text: for the sample datafiles as read, and for folders
// with the shapes the sample files lack (no folders, a folder without groups, empty groups, texts that need
// escaping).
TEST(StreamedJson, IsTheDocumentsTextForTheSamplesAndEveryShape)
{
    for (const char* name : {"hand-arm-day.cd5", "whole-body-logs.cd8", "location-survey.cd3"}) {
        SCOPED_TRACE(name);
        ScriptedPrompter prompter;
        FixedClock clock{QDateTime(QDate(2024, 5, 6), QTime(10, 0))};
        Workspace ws{InitApplication(QStringLiteral("Tremora")), prompter, clock};
        ASSERT_TRUE(OpenDatafile(ws, QStringLiteral(TREMORA_SOURCE_DIR "/resources/samples/") + QLatin1String(name)));
        EXPECT_EQ(Streamed(ws.OpenFolders), Whole(ws.OpenFolders));
    }

    Collection<clsFolder> folders;
    EXPECT_EQ(Streamed(folders), Whole(folders));
    auto bare = std::make_shared<clsFolder>();
    bare->Name = QStringLiteral("Quote \" \\ \"Groups\": [\n    ] tab\t");
    folders.Add(bare);
    EXPECT_EQ(Streamed(folders), Whole(folders));
    auto day = SyntheticData::HandArmDay(3, 7, 4);
    day->Groups.Item(1)->Name = QStringLiteral("\"Measurements\": [\n    ]");
    day->Groups.Add(std::make_shared<clsGroup>());  // empty
    folders.Add(day);
    folders.Add(SyntheticData::WholeBodyLogs(4, 2, 5));
    folders.Add(SyntheticData::LocationSurvey(5));
    EXPECT_EQ(Streamed(folders), Whole(folders));
}

// No piece is more than a small part of the whole: the text of a large folder is never gathered.
TEST(StreamedJson, PiecesStaySmallWhateverTheFolderHolds)
{
    Collection<clsFolder> many;
    many.Add(SyntheticData::HandArmDay(8, 400, 12));
    std::size_t largest = 0;
    const QByteArray text = Streamed(many, &largest);
    EXPECT_GT(largest, 0u);
    EXPECT_LT(largest * 100, static_cast<std::size_t>(text.size()));
}

}  // namespace
