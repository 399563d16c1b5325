// The program speaks German and French: its own texts, Qt's own (the buttons of a message box) and the numbers
// of the locale, in the real main window and in a message box.
#include "ScriptedPrompter.h"
#include "core/app/Application.h"
#include "core/app/Translations.h"
#include "core/app/Workspace.h"
#include "gui/window/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

// Installs a language's translations for one test and takes them away again, with the default locale.
class Language {
public:
    explicit Language(const QString& code)
    {
        installed_ = InstallTranslations(*QCoreApplication::instance(), ChosenLocale(code));
    }
    ~Language()
    {
        for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
        QLocale::setDefault(saved_);
    }
    QString Installed() const { return installed_; }

private:
    QLocale saved_;
    QString installed_;
};

QAction* MenuItem(frmMain& window, const char* name)
{
    QAction* item = window.findChild<QAction*>(QLatin1String(name));
    EXPECT_NE(item, nullptr) << name;
    return item;
}

struct LanguageCase {
    const char* code;
    const char* print;   // the File menu's Print, from the numbered texts
    const char* exit;    // its Exit
    const char* cancel;  // Qt's own Cancel button
    const char* number;  // 1234.5 in the locale
};

TEST(Translations, MainWindowAndQtsOwnDialogsSpeakTheLanguage)
{
    for (const LanguageCase& c : {LanguageCase{"de", "&Drucken", "&Beenden", "Abbrechen", "1.234,5"},
                                  LanguageCase{"fr", "&Imprimer", "&Quitter", "Annuler", "1\u202f234,5"}}) {
        SCOPED_TRACE(c.code);
        const Language language{QString::fromLatin1(c.code)};
        ASSERT_EQ(language.Installed(), QLatin1String(c.code));
        ScriptedPrompter prompter;
        FixedClock clock{QDateTime(QDate(2024, 5, 6), QTime(10, 0))};
        Workspace ws{InitApplication(QStringLiteral("Tremora")), prompter, clock};
        EXPECT_EQ(LookupText(ws.App, 1008), QString::fromUtf8(c.print));
        frmMain window(ws);
        if (QAction* print = MenuItem(window, "mnuFilePrint")) {
            EXPECT_EQ(print->text(), QString::fromUtf8(c.print));
        }
        if (QAction* exit = MenuItem(window, "mnuFileExit")) {
            EXPECT_EQ(exit->text(), QString::fromUtf8(c.exit));
        }
        // A message box's buttons are Qt's: they come from Qt's own translations.
        QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("q"),
                        QMessageBox::Ok | QMessageBox::Cancel);
        ASSERT_NE(box.button(QMessageBox::Cancel), nullptr);
        EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QString::fromUtf8(c.cancel));
        EXPECT_EQ(QLocale().toString(1234.5, 'f', 1), QString::fromUtf8(c.number));
    }
}

// An English choice, an unknown one and none at all leave the program in English.
TEST(Translations, EnglishOrAnUnknownChoiceInstallsNone)
{
    for (const char* code : {"en", "xx", ""}) {
        SCOPED_TRACE(code);
        const Language language{QString::fromLatin1(code)};
        EXPECT_EQ(language.Installed(), QStringLiteral("en"));
        const Application app = InitApplication(QStringLiteral("Tremora"));
        EXPECT_EQ(LookupText(app, 1008), QStringLiteral("&Print"));
    }
}

}  // namespace
