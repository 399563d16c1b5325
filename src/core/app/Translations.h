#pragma once
#include <QLocale>
#include <QString>
#include <QStringList>

class QCoreApplication;

// The languages the program speaks and how the running one is chosen. A language is one file,
// translations/tremora_<code>.ts, built into the program; Qt's own texts (file and print dialogs, message boxes'
// buttons) come from Qt's translations where installed.
//
// Which texts are translated: every text a person reads (windows, messages, reports, the command line's messages
// and help). Texts that files, meters, scripts or peers read stay as they are in every language: datafile
// layouts and field names, protocol strings, the machine-readable CSV headings, the dump format.

// The languages besides English, by code ("de", "fr").
QStringList TranslatedLanguages();

// The locale the program runs in: the language chosen in the settings (a code of TranslatedLanguages() or "en")
// when one is, otherwise the desktop's (Qt reads LANGUAGE, LC_ALL, LC_MESSAGES and LANG). Empty or unknown
// choices fall back to the desktop's.
QLocale ChosenLocale(const QString& chosenLanguage);

// Installs the program's and Qt's translations for `locale` into app, and makes locale the default for numbers
// and dates when it differs from the desktop's. Returns the language installed ("en" when none was needed or
// found).
QString InstallTranslations(QCoreApplication& app, const QLocale& locale);

// What a program does at its start, before it makes its Application: the translations of the language stored
// for the edition of productName, or of the desktop's. Returns the language installed.
QString InstallProgramTranslations(QCoreApplication& app, const QString& productName);

// The language stored in the "Preferences" section of the user's settings store of appName ("" when none).
QString StoredLanguage(const QString& appName);
void StoreLanguage(const QString& appName, const QString& language);
