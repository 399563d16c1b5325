#pragma once
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QString>
#include <QStringView>
#include <optional>

// The widths of texts in one font, as QFontMetrics::horizontalAdvance gives them, each measured once. Numbers,
// dates and times are measured by their shape: in a font whose ten digits have one advance and that kerns no
// digit with a digit or a sign, a text of digits and signs is exactly as wide as the same text with every digit
// a 0, so "12.34" and "98.76" cost one measure. A font that does not keep to that has every text measured.
class TextWidths {
public:
    explicit TextWidths(const QFont& font);

    const QFont& Font() const { return font_; }
    int Width(const QString& text);
    // Whether the font measures texts of digits by their shape.
    bool MeasuresByShape() const { return byShape_; }
    // The shape of a text of at most 16 digits and signs (every digit alike); none for any other text.
    static std::optional<quint64> ShapeOf(QStringView text);

private:
    QFont font_;
    QFontMetrics metrics_;
    bool byShape_ = false;
    QHash<quint64, int> shapes_;
    QHash<QString, int> texts_;
};
