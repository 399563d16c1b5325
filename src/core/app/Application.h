#pragma once
#include "core/app/Edition.h"

#include <QChar>
#include <QHash>
#include <QLocale>
#include <QString>

// The edition-dependent constants, set once at start and read-only afterwards.
struct Application {
    EditionId Edition = EditionId::Fenwold;
    QString AppName;
    QString AppTitle;
    QString BrandName;
    QString HomepageAddress;
    QChar DecimalSeparator = QLatin1Char('.');
    QChar ThousandsSeparator = QLatin1Char(',');
    QHash<int, QString> Texts;  // the numbered text table
    QLocale Locale;             // the user's locale: separators and digit grouping of what the user sees

    const EditionInfo& Info() const { return EditionInfoOf(Edition); }
};

// The start-up steps that need no window: select the edition from the product name, form the names and
// title, derive the separators of the locale and load the text table (InitTables).
Application InitApplication(const QString& productName, const QLocale& locale = QLocale());

// Fills what depends on the text table: HomepageAddress. (The name tables are fixed; see NameTables.)
void InitTables(Application& app);

// The locale's decimal and thousands separators.
void DeriveSeparators(Application& app, const QLocale& locale);

// The number remapped for the edition (numbers not remapped are returned unchanged).
int RemapTextNumber(EditionId edition, int number);

// The edition-remapped text of a number: "~" becomes CR LF, "$" the title, blanks trimmed.
// A number with no text gives the number itself as decimal text.
QString LookupText(const Application& app, int number);

// text with every occurrence of find replaced; unchanged when find does not occur.
QString ReplaceText(const QString& text, const QString& find, const QString& replacement);

// Reads "number<TAB>text" lines; "#" starts a comment line.
QHash<int, QString> ParseTextTable(const QByteArray& utf8);
