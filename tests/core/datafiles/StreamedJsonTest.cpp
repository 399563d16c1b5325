/*
 * Checks the streaming JSON writer against Qt's own, byte for byte. Two helpers turn the same
 * folders into text: one joins the pieces WriteFoldersJson hands out, the other builds a whole
 * QJsonDocument as the reference. The tests feed both with sample files, odd folder shapes and
 * edge values, then compare AppendJsonDouble alone with Qt over many doubles. The last test
 * measures piece sizes instead of content. Random input comes from a fixed seed, so a failure
 * repeats on the next run.
 */
#include "ScriptedPrompter.h"
#include "core/app/Workspace.h"
#include "core/datafiles/FileManager.h"
#include "core/datafiles/FolderJson.h"
#include "testdata/FolderToJson.h"
#include "core/datafiles/JsonText.h"
#include "testdata/SyntheticData.h"
#include "core/model/clsA8MeasurementData.h"
#include "core/model/clsMeasurementData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <random>

namespace {

// Joins the pieces in the order they arrive. largestPiece is only ever raised, never reset, so the
// caller must set it to 0 first.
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
    // The indented form is the reference, so line breaks and indentation count in the comparison
    // as much as the values do.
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
        // A fresh workspace for each sample keeps the folders of one file out of the next
        // comparison.
        Workspace ws{InitApplication(QStringLiteral("Tremora")), prompter, clock};
        ASSERT_TRUE(OpenDatafile(ws, QStringLiteral(TREMORA_SOURCE_DIR "/resources/samples/") + QLatin1String(name)));
        EXPECT_EQ(Streamed(ws.OpenFolders), Whole(ws.OpenFolders));
    }

    // The collection grows from step to step, so the later comparisons also cover what stands
    // between folders, not just each folder alone.
    Collection<clsFolder> folders;
    EXPECT_EQ(Streamed(folders), Whole(folders));
    auto bare = std::make_shared<clsFolder>();
    // The name imitates the text of an empty Groups array. It must come out escaped inside the
    // name and must not be taken for structure.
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

// Numbers and texts at the edges of Qt's forms, in the measurements, interval records, snapshots and names.
TEST(StreamedJson, NumbersAndTextsAtTheEdgesOfQtsFormsAreWrittenAsQtWritesThem)
{
    const double inf = std::numeric_limits<double>::infinity();
    // 9007199254740992 is 2^53, above which doubles no longer hold every whole number; 5e-324 is
    // the smallest positive double. NaN and the infinities have no JSON number, and Qt writes null
    // for them.
    const std::vector<double> numbers{0.0, -0.0, 1e-7, 1e21, 0.1, -0.1, 1e-4, 1.2e-4, 1e-3, 1e15, 1e16,
                                      9007199254740992.0, 9007199254740994.0, 9.0072e15, -9.0072e15, 8.9e15,
                                      1e6, 1.2e6, 123456.5, 1e300, -1e-300, 5e-324, 1.7976931348623157e308,
                                      static_cast<double>(0.1f), 3.0, -3.0, 0.5, std::nan(""), inf, -inf};
    // The last text holds two surrogates that do not form a pair, so it is not valid UTF-16.
    const std::vector<QString> texts{
        QString(), QStringLiteral("plain"), QStringLiteral("quote \" back \\ slash /"),
        QStringLiteral("tab\tnew\nline\rfeed\fbell\bnul") + QChar(0) + QChar(0x1f) + QChar(0x7f),
        QStringLiteral("caf\u00e9 \u20ac 1\u00b0C \u00d8rsted"), QString::fromUtf8("\xf0\x9f\x98\x80 pair"),
        QString(QChar(0xd800)) + QStringLiteral("alone") + QChar(0xdc00)};
    auto hand = SyntheticData::HandArmDay(11, 6, 3);
    auto logs = SyntheticData::WholeBodyLogs(12, 2, 3);
    auto survey = SyntheticData::LocationSurvey(13, 2, 3);
    // One counter serves both lists and wraps round each by remainder, so a call to either lambda
    // moves the other on too.
    std::size_t n = 0;
    const auto next = [&] { return numbers[n++ % numbers.size()]; };
    const auto text = [&] { return texts[n++ % texts.size()]; };
    for (const auto& group : hand->Groups) {
        group->Name = text();
        for (const auto& row : group->Measurements) {
            // The cast is unchecked: it relies on the rows of this folder being
            // clsMeasurementData.
            auto& m = static_cast<clsMeasurementData&>(*row);
            m.ValueX = next(), m.ValueY = next(), m.ValueZ = next(), m.CrestFactor = next();
            m.Pmax = {next(), next(), next()};
            m.sHarm = static_cast<float>(next());
            m.Note = text(), m.Employee = text(), m.Tool = text();
            for (const auto& h : m.TimeHistory)
                h->AEqAverageX = static_cast<float>(next()), h->PmaxZ = static_cast<float>(next());
        }
    }
    for (const auto& group : logs->Groups)
        for (const auto& row : group->Measurements) {
            auto& m = static_cast<clsA8MeasurementData&>(*row);
            m.VectorSum = next(), m.AEq = {next(), next(), next()}, m.ModeStr = text();
            for (const auto& h : m.TimeHistory) {
                h->VDV = {next(), next(), next()}, h->VectorSum = next();
                h->SetOverload(1, text());
            }
        }
    for (const auto& location : *survey->Locations)
        for (const auto& data : location->LocationDatas)
            data->Value = static_cast<float>(next()), data->Filter = text();
    survey->Name = text();
    Collection<clsFolder> folders;
    for (const auto& folder : {hand, logs, survey})
        folders.Add(folder);
    // Item 1 is the hand-arm folder, added first. Each round gives its InsName the next text, so
    // this one field meets all of them.
    for (int round = 0; round < static_cast<int>(texts.size()); ++round) {
        folders.Item(1)->InsName = texts[static_cast<std::size_t>(round)];
        EXPECT_EQ(Streamed(folders), Whole(folders)) << "round " << round;
    }
}

// Any double, written alone, is Qt's text for it: random bit patterns (every magnitude), random decimals of
// a few digits (the values datafiles hold) and values that came from a float.
TEST(StreamedJson, AnyDoubleIsWrittenAsQtWritesIt)
{
    std::mt19937_64 random(20240506);
    std::vector<double> values;
    for (int i = 0; i < 60000; ++i) {
        // Patterns that decode to NaN or infinity are dropped, leaving finite numbers only.
        const double bits = std::bit_cast<double>(random());
        if (std::isfinite(bits))
            values.push_back(bits);
        // One to seven digits, scaled by a power of ten from -22 to 21: mantissa 125 with scale -2
        // gives 1.25 or -1.25.
        const int digits = static_cast<int>(random() % 7) + 1;
        const int scale = static_cast<int>(random() % 44) - 22;
        const auto mantissa = static_cast<double>(random() % static_cast<std::uint64_t>(std::pow(10, digits)));
        const double decimal = mantissa * std::pow(10.0, scale) * (random() % 2 ? 1 : -1);
        values.push_back(decimal);
        // Widening a float exposes its rounding: 0.1 becomes 0.10000000149011612, which needs far
        // more digits.
        values.push_back(static_cast<double>(static_cast<float>(decimal)));
    }
    QJsonArray array;
    for (const double v : values)
        array.append(v);
    const QByteArray qt = QJsonDocument(array).toJson(QJsonDocument::Compact);
    // Compact text such as [1,2.5] has no spaces, and numbers contain no commas, so removing the
    // brackets and splitting gives one text per value, in order.
    const QList<QByteArray> qtTexts = qt.mid(1, qt.size() - 2).split(',');
    ASSERT_EQ(qtTexts.size(), static_cast<qsizetype>(values.size()));
    int wrong = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        std::string mine;
        AppendJsonDouble(mine, values[i]);
        // Every mismatch is counted, but only the first five are printed.
        if (mine != qtTexts[static_cast<qsizetype>(i)].toStdString() && ++wrong <= 5)
            ADD_FAILURE() << "wrote " << mine << " where Qt writes " << qtTexts[static_cast<qsizetype>(i)].constData();
    }
    EXPECT_EQ(wrong, 0);
}

// No piece is more than a small part of the whole, and pieces do not grow with the folder: the text of a
// large folder is never gathered.
TEST(StreamedJson, PiecesStaySmallWhateverTheFolderHolds)
{
    std::size_t largest[2] = {0, 0};
    QByteArray text[2];
    for (int i = 0; i < 2; ++i) {
        Collection<clsFolder> many;
        // The second folder is made with four times the count of the first. Pieces that grew in
        // step with it would be about four times as large and break the limit of twice below.
        many.Add(SyntheticData::HandArmDay(8, i == 0 ? 250 : 1000, 12));
        text[i] = Streamed(many, &largest[i]);
        EXPECT_GT(largest[i], 0u);
    }
    // The largest piece must stay under one hundredth of the whole text.
    EXPECT_LT(largest[1] * 100, static_cast<std::size_t>(text[1].size()));
    EXPECT_LT(largest[1], 2 * largest[0]);
}

}  // namespace
