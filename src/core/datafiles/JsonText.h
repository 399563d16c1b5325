#pragma once
#include <QString>
#include <QtGlobal>

#include <string>

// The JSON text QJsonDocument writes for single values, made without Qt's JSON classes so that large
// documents can be written quickly. Each appends to `out` exactly Qt's text for the value.

// A string: Qt's escapes (\" \\ \b \f \n \r \t, \u00XX for other control characters) and UTF-8 otherwise.
void AppendJsonString(std::string& out, const QString& text);
// A number given as a double: an integral value within 2^53 as an integer, any other finite value in the
// shortest form that reads back the same (QByteArray::number(d, 'g', QLocale::FloatingPointShortest)), and
// "null" for infinities and NaN.
void AppendJsonDouble(std::string& out, double value);
void AppendJsonInteger(std::string& out, qint64 value);
