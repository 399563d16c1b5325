/*
 * Picks the language the program runs in and loads its texts. The code stored for an application
 * name becomes a locale, and the catalogues for that locale go into the application, which owns
 * the translators that stay installed.
 */
#include "core/app/Translations.h"

#include "core/app/Edition.h"
#include "core/app/PreferencesStore.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QStringList TranslatedLanguages()
{
    return {QStringLiteral("de"), QStringLiteral("fr")};
}

QLocale ChosenLocale(const QString& chosenLanguage)
{
    const QLocale desktop = QLocale::system();
    // English is not in TranslatedLanguages(), so it has to be settled before that check. An
    // English desktop keeps its own variety, such as en_US; any other gets British English.
    if (chosenLanguage == QLatin1String("en"))
        return desktop.language() == QLocale::English ? desktop : QLocale(QLocale::English, QLocale::UnitedKingdom);
    if (!TranslatedLanguages().contains(chosenLanguage))
        return desktop;
    const QLocale chosen(chosenLanguage);
    // The desktop's own country when it speaks the chosen language (de_AT stays Austrian), else the language's.
    return desktop.language() == chosen.language() ? desktop : chosen;
}

QString InstallTranslations(QCoreApplication& app, const QLocale& locale)
{
    if (locale != QLocale::system())
        QLocale::setDefault(locale);
    QString installed = QStringLiteral("en");
    auto* own = new QTranslator(&app);
    if (own->load(locale, QStringLiteral("tremora"), QStringLiteral("_"), QStringLiteral(":/i18n"))) {
        app.installTranslator(own);
        // Only the part before the underscore is reported, so a catalogue marked "de_DE" counts as
        // "de".
        installed = own->language().section(QLatin1Char('_'), 0, 0);
    } else {
        delete own;
    }
    // Qt's own texts, from the catalogue of its modules that Qt installs beside its libraries.
    auto* qt = new QTranslator(&app);
    // Qt's texts are loaded only when the program's own were, so English messages don't get
    // buttons in another language.
    if (installed != QLatin1String("en") &&
        qt->load(locale, QStringLiteral("qt"), QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(qt);
    else
        delete qt;
    return installed;
}

QString InstallProgramTranslations(QCoreApplication& app, const QString& productName)
{
    const QString appName = EditionInfoOf(SelectEdition(productName)).AppName;
    return InstallTranslations(app, ChosenLocale(StoredLanguage(appName)));
}

QString StoredLanguage(const QString& appName)
{
    return OpenSettingsStore(appName)->value(QStringLiteral("Preferences/Language")).toString();
}

void StoreLanguage(const QString& appName, const QString& language)
{
    // The store lasts until the end of this statement; its destructor writes the change out.
    OpenSettingsStore(appName)->setValue(QStringLiteral("Preferences/Language"), language);
}
