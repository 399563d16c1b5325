#pragma once
// Checks on Qt's types that say why they fail. Included in every test source by the test build (see
// tests/CMakeLists.txt).
// - Qt's text types print as the text itself, not as a list of 2-byte objects.
// - EXPECT_THAT(text, ContainsText("part")) prints the text and the part it lacks, where
//   EXPECT_TRUE(text.contains("part")) would print only "false". It takes anything with contains(): a QString,
//   QByteArray, QStringList or a set.
#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLatin1String>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <gmock/gmock.h>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << '"' << bytes.toStdString() << '"';
}

inline void PrintTo(QLatin1String text, std::ostream* out)
{
    *out << '"' << std::string(text.data(), static_cast<std::size_t>(text.size())) << '"';
}

inline void PrintTo(const QRegularExpression& pattern, std::ostream* out)
{
    *out << "/" << pattern.pattern().toStdString() << "/";
}

inline void PrintTo(const QJsonObject& object, std::ostream* out)
{
    *out << QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

inline void PrintTo(const QStringList& texts, std::ostream* out)
{
    *out << '{';
    for (qsizetype i = 0; i < texts.size(); ++i) {
        *out << (i ? ", " : "");
        PrintTo(texts[i], out);
    }
    *out << '}';
}

MATCHER_P(ContainsText, part, std::string(negation ? "does not contain " : "contains ") + ::testing::PrintToString(part))
{
    return arg.contains(part);
}
