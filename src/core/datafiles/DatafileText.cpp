#include "core/datafiles/DatafileText.h"

#include "core/app/Prompter.h"
#include "core/datafiles/Cp1252.h"
#include "core/datafiles/DatafileInput.h"

#include <QCoreApplication>
#include <string>

namespace {

// The one character (or the two halves of one outside the basic plane) at i; its length.
qsizetype CharacterLength(const QString& text, qsizetype i)
{
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
}

bool Held(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return true;
    // The code page's own characters of 0x80 to 0x9F; the five bytes it leaves undefined decode to the control
    // characters of their number, which are written back as the same byte.
    const QString one(QChar{c});
    return EncodeCp1252(one) != QByteArrayLiteral("?");
}

bool HeldAll(const QString& text)
{
    for (const QChar ch : text)
        if (!Held(ch.unicode()))
            return false;
    return true;
}

// Letters that do not decompose into a letter and a mark.
char16_t TableLetter(char16_t c)
{
    switch (c) {
    case 0x0141: return u'L';  // Ł
    case 0x0142: return u'l';  // ł
    case 0x0110: return u'D';  // Đ
    case 0x0111: return u'd';  // đ
    case 0x0126: return u'H';  // Ħ
    case 0x0127: return u'h';  // ħ
    case 0x0131: return u'i';  // ı
    case 0x0166: return u'T';  // Ŧ
    case 0x0167: return u't';  // ŧ
    case 0x0138: return u'k';  // ĸ
    case 0x0182: return u'b';  // Ƃ
    case 0x0180: return u'b';  // ƀ
    case 0x01A4: return u'P';  // Ƥ
    case 0x0197: return u'I';  // Ɨ
    case 0x0268: return u'i';  // ɨ
    case 0x2010: case 0x2011: case 0x2012: case 0x2212: return u'-';  // hyphens and the minus sign
    default: return 0;
    }
}

// The nearest held text for one character the set does not hold.
QString Nearest(const QString& character)
{
    if (character.size() == 1)
        if (const char16_t letter = TableLetter(character[0].unicode()))
            return QString(QChar{letter});
    QString nearest;
    for (const QChar ch : character.normalized(QString::NormalizationForm_KD)) {
        const QChar::Category category = ch.category();
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
            category == QChar::Mark_Enclosing)
            continue;
        if (Held(ch.unicode()))
            nearest += ch;
        else if (const char16_t letter = TableLetter(ch.unicode()))
            nearest += QChar{letter};
        else
            return QStringLiteral("?");
    }
    return nearest.isEmpty() ? QStringLiteral("?") : nearest;
}

}  // namespace

bool DatafileCanHold(const QString& text) { return HeldAll(text); }

QStringList UnheldCharacters(const QString& text)
{
    QStringList found;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = CharacterLength(text, i);
        const QString character = text.mid(i, n);
        if (!HeldAll(character) && !found.contains(character))
            found << character;
        i += n;
    }
    return found;
}

QString NearestDatafileText(const QString& text)
{
    if (HeldAll(text))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = CharacterLength(text, i);
        const QString character = text.mid(i, n);
        out += HeldAll(character) ? character : Nearest(character);
        i += n;
    }
    return out;
}

QString DatafileReadBack(const QString& text)
{
    // Written as the writer writes a text field, then read as the reader reads one.
    QString line = NearestDatafileText(text);
    line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    QByteArray bytes = EncodeCp1252(line);
    bytes += "\r\n";
    const std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    try {
        DatafileInput in(view);
        return in.ReadLine();
    } catch (const DatafileError&) {
        return line.trimmed();
    }
}

QString UnheldCharactersNote(const QString& text)
{
    const QStringList characters = UnheldCharacters(text);
    if (characters.isEmpty())
        return {};
    QStringList parts;
    for (const QString& c : characters)
        parts << QCoreApplication::translate("DatafileText", "\u201C%1\u201D (saved as \u201C%2\u201D)")
                     .arg(c, Nearest(c));
    return (characters.size() == 1
                ? QCoreApplication::translate("DatafileText", "This character cannot be saved in the datafile: %1.")
                : QCoreApplication::translate("DatafileText", "These characters cannot be saved in the datafile: %1."))
        .arg(parts.join(QStringLiteral(", ")));
}

QString OfferNearestLetters(Prompter& prompter, const QString& typed, const QString& title)
{
    if (DatafileCanHold(typed))
        return typed;
    const QString nearest = NearestDatafileText(typed);
    const QString text = UnheldCharactersNote(typed) + QStringLiteral("\n\n") +
                         QCoreApplication::translate("DatafileText",
                                                     "Use \u201C%1\u201D instead?\nYes: use the nearest letters. No: "
                                                     "keep the text as typed (saving will ask again).")
                             .arg(nearest);
    return prompter.Ask(text, title, Prompter::Buttons::YesNo, Prompter::Icon::Warning) == Prompter::Answer::Yes
               ? nearest
               : typed;
}
