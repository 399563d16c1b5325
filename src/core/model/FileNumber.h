#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <limits>

// The number text of the datafiles: "." as decimal separator and no grouping, in every locale.

// decimals -1: at least one and at most 14 decimals, trailing zeros after the first dropped.
// decimals n >= 1: exactly n decimals. Halves round away from zero.
QString FormatFileNumber(double value, int decimals);
// Single-precision values are written from their shortest single-precision text (0.1f gives "0.1").
QString FormatFileNumber(float value, int decimals);

// The number at the start of the text: leading blanks skipped, blanks, tabs and line feeds inside ignored,
// stops at the first character that cannot continue the number, "E" or "D" exponents, "&H" hexadecimal.
// A text that starts with no number gives 0; so does a number too large for a double.
double ParseFileNumber(const QString& text);
double ParseFileNumber(const QByteArray& text);

// ParseFileNumber rounded to the nearest integer (halves to even) and held within T's range.
template <typename T>
T ParseFileInteger(const QByteArray& text);
template <typename T>
T ParseFileInteger(const QString& text) { return ParseFileInteger<T>(text.toLatin1()); }

// Rounds to the nearest integer, halves to even, held within T's range (NaN gives 0).
template <typename T>
T RoundToInteger(double value);

extern template std::int16_t ParseFileInteger<std::int16_t>(const QByteArray&);
extern template std::int32_t ParseFileInteger<std::int32_t>(const QByteArray&);
extern template std::int64_t ParseFileInteger<std::int64_t>(const QByteArray&);
extern template std::int16_t RoundToInteger<std::int16_t>(double);
extern template std::int32_t RoundToInteger<std::int32_t>(double);
extern template std::int64_t RoundToInteger<std::int64_t>(double);
