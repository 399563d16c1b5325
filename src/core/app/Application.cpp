/*
 * Builds the Application record at start-up and serves the numbered texts from it. The edition
 * gives the names and title, the locale gives the separators, and the text table is read from the
 * resources. A lookup remaps the number for the edition, finds the text, translates it and fills
 * in its placeholders. Edition and AppTitle must be set before InitTables, which already looks up
 * a text once the table is loaded.
 */
#include "core/app/Application.h"

#include <QCoreApplication>
#include <QFile>

// Stays outside any namespace, because Q_INIT_RESOURCE declares a global function and would not
// link from inside one.
static void LoadTextResource()
{
    // The text table lives in the core library's resources; a static library must register them itself.
    Q_INIT_RESOURCE(core);
}

QHash<int, QString> ParseTextTable(const QByteArray& utf8)
{
    QHash<int, QString> table;
    const QString all = QString::fromUtf8(utf8);
    for (const QString& rawLine : all.split(QLatin1Char('\n'))) {
        QString line = rawLine;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        // A line with no tab, or with nothing before it, has no number and is skipped.
        if (tab <= 0)
            continue;
        bool ok = false;
        // The text runs from the first tab to the end of the line, so later tabs belong to it.
        // When a number occurs twice, the later line wins.
        const int number = line.left(tab).trimmed().toInt(&ok);
        if (ok)
            table.insert(number, line.mid(tab + 1));
    }
    return table;
}

Application InitApplication(const QString& productName, const QLocale& locale)
{
    Application app;
    app.Edition = SelectEdition(productName);
    const EditionInfo& info = app.Info();
    app.AppName = info.AppName;
    app.BrandName = info.BrandName;
    app.AppTitle = info.TitleWithPro ? app.AppName + QStringLiteral(" Pro") : app.AppName;
    app.Locale = locale;
    DeriveSeparators(app, locale);
    InitTables(app);
    return app;
}

void InitTables(Application& app)
{
    LoadTextResource();
    QFile file(QStringLiteral(":/texts/texts.tsv"));
    if (file.open(QIODevice::ReadOnly))
        app.Texts = ParseTextTable(file.readAll());
    // Without a table this is just the remapped number as text, for example "5003" for Halmere.
    app.HomepageAddress = LookupText(app, 5002);
}

void DeriveSeparators(Application& app, const QLocale& locale)
{
    // Taken from the locale itself rather than by picking characters out of a formatted sample:
    // locales that do not group four-digit numbers would otherwise yield a digit as separator.
    const QString decimal = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    // Qt may give a separator as a string of several characters or none; the first is kept, with a
    // point or a blank as fallback.
    app.DecimalSeparator = decimal.isEmpty() ? QLatin1Char('.') : decimal.at(0);
    app.ThousandsSeparator = group.isEmpty() ? QLatin1Char(' ') : group.at(0);
}

int RemapTextNumber(EditionId edition, int number)
{
    struct Row {
        int requested;
        int halmere, wenlow, ostrel, pellam, nimbry, dovreth;  // 0: unchanged
    };
    static const Row rows[] = {
        {1014, 0, 10000, 0, 0, 5108, 10009},
        {1016, 1018, 1019, 1020, 1021, 5101, 1022},
        {1017, 0, 10001, 0, 0, 5109, 10010},
        {1030, 0, 10002, 0, 0, 5110, 1037},
        {1067, 0, 10004, 0, 0, 5112, 1038},
        {5002, 5003, 5020, 5021, 5022, 5104, 5023},
        {5006, 5007, 5040, 5041, 5042, 5106, 5053},
        {5008, 5009, 5050, 5051, 5052, 5107, 5053},
    };
    for (const Row& row : rows) {
        if (row.requested != number)
            continue;
        // A 0 in the row keeps the requested number: 1014 becomes 10000 for Wenlow but stays 1014
        // for Halmere. The result is not looked up again, so remappings do not chain.
        int mapped = 0;
        switch (edition) {
        case EditionId::Fenwold: mapped = 0; break;
        case EditionId::Halmere: mapped = row.halmere; break;
        case EditionId::Wenlow: mapped = row.wenlow; break;
        case EditionId::Ostrel: mapped = row.ostrel; break;
        case EditionId::Pellam: mapped = row.pellam; break;
        case EditionId::Nimbry: mapped = row.nimbry; break;
        case EditionId::Dovreth: mapped = row.dovreth; break;
        }
        return mapped == 0 ? number : mapped;
    }
    return number;
}

QString LookupText(const Application& app, int number)
{
    const int used = RemapTextNumber(app.Edition, number);
    const auto it = app.Texts.constFind(used);
    if (it == app.Texts.constEnd())
        return QString::number(used);
    // Translated under its number (the table's texts reach the translators through translations/CMakeLists.txt).
    const QByteArray key = QByteArray::number(used);
    // The untranslated text is the key and the number tells equal texts apart. Placeholders are
    // filled in afterwards, so translations must keep "~" and "$".
    QString text = QCoreApplication::translate("Texts", it->toUtf8().constData(), key.constData());
    text = ReplaceText(text, QStringLiteral("~"), QStringLiteral("\r\n"));
    text = ReplaceText(text, QStringLiteral("$"), app.AppTitle);
    // Trim blanks only (not line breaks a "~" produced).
    qsizetype start = 0, end = text.size();
    while (start < end && text.at(start) == QLatin1Char(' '))
        ++start;
    while (end > start && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(start, end - start);
}

QString ReplaceText(const QString& text, const QString& find, const QString& replacement)
{
    // An empty find must stop here, since QString::replace would insert the replacement between
    // all the characters.
    if (find.isEmpty() || !text.contains(find))
        return text;
    QString result = text;
    return result.replace(find, replacement);
}
