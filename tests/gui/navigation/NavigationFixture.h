/*
 * Gives navigation tests a workspace, small folders held in memory and a way to click tree nodes.
 * ReadFolder puts a folder together from Group and Measurement and draws its tree id from the
 * workspace, but leaves it out of the open folders. A test that needs it there adds it and asks
 * for its tree itself.
 */
#pragma once
#include "ScriptedPrompter.h"
#include "core/app/Application.h"
#include "core/app/Workspace.h"
#include "core/model/clsFolder.h"
#include "core/model/clsMeasurementData.h"
#include "gui/navigation/TreeManager.h"
#include "gui/window/frmMain.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

// Clicks a node of the window's data tree as a user would, scrolled into view first.
inline void ClickTreeNode(frmMain& window, const QString& key)
{
    QTreeWidgetItem* node = window.Tree().GetNodeFromKey(key);
    // A failed ASSERT_NE returns from this helper only, so the calling test carries on after a
    // missing node.
    ASSERT_NE(node, nullptr) << key.toStdString();
    QTreeWidget& tv = window.TreeView();
    // visualItemRect is in viewport coordinates; for a node scrolled out of view the click would
    // land outside the visible area.
    tv.scrollToItem(node);
    QTest::mouseClick(tv.viewport(), Qt::LeftButton, {}, tv.visualItemRect(node).center());
}

// A workspace of the maker's edition with a scripted prompter, and small folders built in memory.
struct NavigationFixture {
    // The prompter and clock must stay declared above ws: members are built in declaration order,
    // and ws is constructed from both.
    ScriptedPrompter prompter;
    FixedClock clock{QDateTime(QDate(2024, 5, 6), QTime(10, 0))};
    Workspace ws{InitApplication(QStringLiteral("Tremora")), prompter, clock};

    static std::shared_ptr<clsMeasurementData> Measurement(int type, const QString& employee, const QString& tool,
                                                           int day = 1, int hour = 9)
    {
        auto m = std::make_shared<clsMeasurementData>();
        m->iMeasurementType = static_cast<std::int16_t>(type);
        m->Employee = employee;
        m->Tool = tool;
        m->Location = QStringLiteral("Location");
        m->UserRecord = QStringLiteral("Record");
        m->StartDate.Day = static_cast<std::int16_t>(day);
        m->StartDate.Month = 3;
        m->StartDate.Year = 24;
        m->StartTime.Hour = static_cast<std::int16_t>(hour);
        return m;
    }

    static std::shared_ptr<clsGroup> Group(const QString& name, int type, std::initializer_list<std::shared_ptr<clsMeasurementData>> ms)
    {
        auto g = std::make_shared<clsGroup>();
        g->Name = name;
        g->iMeasurementType = static_cast<std::int16_t>(type);
        g->iIntegration = 2;
        int n = 0;
        for (const auto& m : ms) {
            // Numbers run from 1 in list order and are written into the shared object, so a
            // measurement given to two groups keeps the later number.
            m->Number = ++n;
            g->Measurements.Add(m);
        }
        return g;
    }

    // A folder read from a file: grouped by employee, two hand-arm groups and one whole-body group.
    std::shared_ptr<clsFolder> ReadFolder(const QString& name = QStringLiteral("Site A"))
    {
        auto f = std::make_shared<clsFolder>();
        f->Name = name;
        f->GroupBy = QStringLiteral("Employee");
        f->iTreeID = static_cast<std::int16_t>(ws.TakeNextTreeId());
        f->File->FileId = QStringLiteral("file-") + name;
        f->File->DataSaved = true;
        // The order here decides the group keys. The index runs across types, so whole-body Brown,
        // third in the list, is E/id/2/3.
        f->Groups.Add(Group(QStringLiteral("Adams"), 1, {Measurement(1, "Adams", "Drill", 1, 9), Measurement(1, "Adams", "Grinder", 2, 8)}));
        f->Groups.Add(Group(QStringLiteral("Brown"), 1, {Measurement(1, "Brown", "Drill", 1, 10)}));
        f->Groups.Add(Group(QStringLiteral("Brown"), 2, {Measurement(2, "Brown", "Dumper", 3, 7)}));
        return f;
    }
};
