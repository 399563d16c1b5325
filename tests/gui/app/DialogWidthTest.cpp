// Dialogs wide enough for their whole title and for the whole text of each field.
#include "ScriptedPrompter.h"
#include "gui/app/DialogWidth.h"
#include "gui/app/QtPrompter.h"
#include "gui/editing/frmLogDetails.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

void Settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// The room the line edit gives its text as it lays it out for painting (frame, text margins and the two
// pixels either side), against the width of the text and the cursor.
void ExpectTextWhole(const QLineEdit* edit)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    QRect room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    room = room.marginsRemoved(edit->textMargins());
    const int textWidth = edit->fontMetrics().horizontalAdvance(edit->text());
    EXPECT_GE(room.width() - 2 * 2, textWidth + 2) << edit->objectName().toStdString() << ": "
                                                 << edit->text().toStdString();
}

// At least the title's width in a bold font, with room for the window's icon and buttons beside it.
void ExpectTitleWhole(const QWidget* window)
{
    QFont bold = window->font();
    bold.setBold(true);
    const int titleWidth = QFontMetrics(bold).horizontalAdvance(window->windowTitle());
    EXPECT_GE(window->width(), titleWidth + 100) << window->windowTitle().toStdString();
}

}  // namespace

TEST(DialogWidth, EditLogInformationShowsItsTitleAndEveryFieldWhole)
{
    ScriptedPrompter prompter;
    frmLogDetails dialog(prompter);
    dialog.Record()->setText(QStringLiteral("Shift 2, bay 14, second visit"));
    dialog.Employee()->setText(QStringLiteral("Alexandra Montgomery-Whitfield"));
    dialog.Tool()->setText(QStringLiteral("Angle grinder 230mm"));
    dialog.Location()->setText(QStringLiteral("Fabrication shop, east wall, platform 3"));
    dialog.GroupDate()->setText(QStringLiteral("12/11/22"));
    dialog.FitFields();
    dialog.show();
    Settle();
    ExpectTitleWhole(&dialog);
    for (const QLineEdit* edit : {dialog.Record(), dialog.Employee(), dialog.Tool(), dialog.Location(), dialog.GroupDate()})
        ExpectTextWhole(edit);
    // Room to type more than a short name in each field.
    EXPECT_GE(dialog.Tool()->width(), DialogWidth::ForLineEdit(dialog.Tool(), QString(), 30));
}

TEST(DialogWidth, TheNameInputShowsItsTitleAndTheWholeName)
{
    const struct {
        const char* title;
        const char* prompt;
        const char* name;
    } cases[] = {{"Rename folder name", "Enter a new name for this folder.", "Site A"},
                 {"Rename Employee", "Enter the name of this Employee group",
                  "Alexandra Montgomery-Whitfield of the night shift, north yard"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        QtPrompter prompter;
        bool seen = false;
        QTimer::singleShot(0, [&seen] {
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            Settle();
            seen = true;
            ExpectTitleWhole(dialog);
            ExpectTextWhole(dialog->findChild<QLineEdit*>());
            dialog->reject();
        });
        EXPECT_FALSE(prompter.InputText(QLatin1String(c.prompt), QLatin1String(c.title), QLatin1String(c.name)));
        EXPECT_TRUE(seen);
    }
}
