#pragma once
#include <QString>
#include <QStringList>

// Texts as the datafiles can hold them. The datafiles are in a single-byte character set (Windows-1252, see
// Cp1252.h); a character outside it cannot be written as it is. It is written as its nearest letter instead
// (the letter without its accent, "Ł" as "L", "ő" as "o"), or as "?" when it has none (a Chinese character).

// True when every character of the text is in the datafiles' character set.
bool DatafileCanHold(const QString& text);
// The characters of the text the character set does not hold, each once, in the order they first stand
// (a character outside the basic plane as one entry of its two halves).
QStringList UnheldCharacters(const QString& text);
// The text with each character the set does not hold replaced by its nearest letters: its compatibility
// decomposition without the combining marks, or a letter of a small table for the letters that do not
// decompose (Ł, Đ, Ħ, ı, Ŧ, ...); "?" when nothing of the set is left.
QString NearestDatafileText(const QString& text);
// The text as a datafile reads it back after a save: the nearest letters, with line breaks written as blanks,
// written as a text field and read as the reader reads one.
QString DatafileReadBack(const QString& text);

// What a dialog says of a typed text that the datafile cannot hold, naming the characters and what they would
// be saved as: "This character cannot be saved in the datafile: “Ł” (saved as “L”)." Empty when it can be held.
QString UnheldCharactersNote(const QString& text);

class Prompter;
// A text typed into a one-line prompt (a note, a name): when the datafile cannot hold it, says which characters
// and what they would be saved as, and offers the nearest letters. Yes gives the nearest text, No the text as
// typed (the save then asks again). A text that can be held comes back at once.
QString OfferNearestLetters(Prompter& prompter, const QString& typed, const QString& title);
