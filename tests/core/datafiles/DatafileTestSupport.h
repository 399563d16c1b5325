#pragma once
#include "ScriptedPrompter.h"
#include "core/app/Application.h"
#include "core/model/Clock.h"
#include "core/app/Workspace.h"
#include "core/datafiles/FileManager.h"
#include "testdata/FolderToJson.h"
#include "core/model/clsFolder.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A clean workspace, a temporary folder and helpers to write, save and open datafiles.
class DatafileTest : public ::testing::Test {
protected:
    QString PathOf(const QString& name) const { return dir.filePath(name); }

    static void WriteBytes(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    static QByteArray ReadBytes(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return f.readAll();
    }
    // Lines joined with CR LF, ending with CR LF.
    static QByteArray Lines(const QStringList& lines)
    {
        QByteArray bytes;
        for (const auto& l : lines)
            bytes += l.toLatin1() + "\r\n";
        return bytes;
    }

    // Opens a folder in the workspace as if it had been downloaded, ready to be saved to path.
    std::shared_ptr<clsFolder> Adopt(const std::shared_ptr<clsFolder>& folder, const QString& path)
    {
        folder->File = std::make_shared<clsFile>();
        folder->File->FileId = QString::number(ws.TakeNextTreeId());
        folder->File->File_Name = path;
        folder->File->IsTrevan = folder->IsTrevan || path.endsWith(QLatin1String(".cd8"));
        folder->File->IsOldStyle = path.endsWith(QLatin1String(".cd3"));
        folder->iTreeID = static_cast<std::int16_t>(ws.NextTreeId);
        ws.OpenFolders.Add(folder);
        return folder;
    }

    // Saves the folder alone to path; true on success.
    bool SaveAlone(const std::shared_ptr<clsFolder>& folder, const QString& path)
    {
        Adopt(folder, path);
        return SaveDatafile(ws, ws.OpenFolders.Count());
    }

    // Opens path in a fresh workspace and returns the JSON of the folders it added (file records left out).
    QJsonArray OpenedJson(const QString& path, bool* ok = nullptr)
    {
        Workspace other{Application{}, prompter, clock};
        const bool opened = OpenDatafile(other, path);
        if (ok)
            *ok = opened;
        return WithoutFiles(FoldersToJson(other.OpenFolders));
    }

    // The folders' JSON without their file records.
    static QJsonArray WithoutFiles(QJsonArray folders)
    {
        for (auto&& f : folders) {
            QJsonObject o = f.toObject();
            o.remove("File");
            f = o;
        }
        return folders;
    }

    static QJsonObject WithoutFile(const clsFolder& folder)
    {
        QJsonObject o = FolderToJson(folder);
        o.remove("File");
        return o;
    }

    QTemporaryDir dir;
    ScriptedPrompter prompter;
    FixedClock clock{QDateTime(QDate(2024, 2, 3), QTime(9, 7, 5))};
    Workspace ws{Application{}, prompter, clock};
};
