#include "gui/views/BandColours.h"
#include "gui/views/CalcGrid.h"

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QStyleOptionViewItem>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// The relative luminance and contrast ratio of the web accessibility guidelines, worked here from their
// definition: each sRGB channel c (0 to 1) is linearised as c / 12.92 up to 0.04045 and ((c + 0.055) / 1.055)^2.4
// above; L = 0.2126 R + 0.7152 G + 0.0722 B; the ratio is (L1 + 0.05) / (L2 + 0.05), L1 the lighter.
double Luminance(const QColor& colour)
{
    auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.red()) + 0.7152 * linear(colour.green()) + 0.0722 * linear(colour.blue());
}

double Contrast(const QColor& a, const QColor& b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A dark desktop theme: dark window and base, white text, set on the whole application while it lives.
class DarkTheme {
public:
    DarkTheme() : saved_(QApplication::palette())
    {
        QPalette dark;
        for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            dark.setColor(g, QPalette::Window, QColor(32, 32, 32));
            dark.setColor(g, QPalette::Base, QColor(24, 24, 24));
            dark.setColor(g, QPalette::AlternateBase, QColor(40, 40, 40));
            dark.setColor(g, QPalette::Button, QColor(48, 48, 48));
            dark.setColor(g, QPalette::Text, Qt::white);
            dark.setColor(g, QPalette::WindowText, Qt::white);
            dark.setColor(g, QPalette::ButtonText, Qt::white);
        }
        QApplication::setPalette(dark);
    }
    ~DarkTheme() { QApplication::setPalette(saved_); }
    DarkTheme(const DarkTheme&) = delete;
    DarkTheme& operator=(const DarkTheme&) = delete;

private:
    QPalette saved_;
};

// The delegate's view of a cell, as it paints it.
struct DelegateProbe : BandCellDelegate {
    using BandCellDelegate::BandCellDelegate;
    using BandCellDelegate::initStyleOption;
};

}  // namespace

// Under a dark theme every band cell reads: its own text colour against its band has a contrast of at least
// 4.5:1, measured on the model's colours and on the painted cell; and the band is told by more than colour.
TEST(BandCells, ReadInADarkThemeAndNameTheirBand)
{
    DarkTheme theme;
    // The white text of the theme on the pale bands is what made the points unreadable: 1.2:1 on green.
    ASSERT_LT(Contrast(Qt::white, BandColours::Green), 1.5);

    struct Band {
        BandLevel level;
        const char* text;
        const char* name;
    };
    const Band bands[] = {{BandLevel::Ok, "51", "OK"},
                          {BandLevel::Alert, "88", "Alert"},
                          {BandLevel::Warning, "150", "Warning"},
                          {BandLevel::Danger, "1,529", "Danger"}};
    GridModel model;
    model.Reset(5, 1, true);
    model.SetText(0, 0, QStringLiteral("Exposure Points"));
    for (int r = 1; r <= 4; ++r) {
        model.SetText(r, 0, QLatin1String(bands[r - 1].text));
        model.At(r, 0).Level = bands[r - 1].level;
    }
    CalcGrid grid;
    grid.ShowModel(model);
    grid.resize(300, 200);
    grid.show();
    const QImage painted = grid.viewport()->grab().toImage();
    DelegateProbe probe;

    for (int r = 1; r <= 4; ++r) {
        const Band& band = bands[r - 1];
        SCOPED_TRACE(band.name);
        const QModelIndex index = grid.model()->index(r - 1, 0);
        const QColor background = index.data(Qt::BackgroundRole).value<QColor>();
        const QColor text = index.data(Qt::ForegroundRole).value<QColor>();
        ASSERT_TRUE(background.isValid());
        ASSERT_TRUE(text.isValid());
        EXPECT_EQ(background, BandColours::ForLevel(band.level));
        EXPECT_GE(Contrast(text, background), 4.5) << text.name().toStdString() << " on "
                                                    << background.name().toStdString();

        // The painted cell: its most contrasting pixel is the text's, and it reads on the band.
        const QRect cell = grid.visualRect(index).adjusted(1, 1, -1, -1);
        double best = 1.0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                best = std::max(best, Contrast(painted.pixelColor(x, y), background));
        EXPECT_GE(best, 4.5);

        // The band in words for a screen reader and the tool tip, and as a symbol before the number.
        EXPECT_EQ(index.data(Qt::AccessibleDescriptionRole).toString(), QLatin1String(band.name));
        EXPECT_EQ(index.data(Qt::AccessibleTextRole).toString(),
                  QLatin1String(band.text) + QStringLiteral(", ") + QLatin1String(band.name));
        EXPECT_THAT(index.data(Qt::ToolTipRole).toString(), ContainsText(QLatin1String(band.name)));
        QStyleOptionViewItem option;
        option.initFrom(&grid);
        probe.initStyleOption(&option, index);
        EXPECT_EQ(option.text, BandColours::SymbolForLevel(band.level) + QLatin1Char(' ') + QLatin1String(band.text));
        EXPECT_EQ(option.palette.color(QPalette::Text), text);
        // The column is wide enough for the symbol and the number: the cell's text is not cut.
        EXPECT_GE(grid.columnWidth(0), grid.fontMetrics().horizontalAdvance(option.text));
    }

    // A cell without a band keeps the theme's colours, so it reads on the theme's base.
    GridModel plain;
    plain.Reset(2, 1, true);
    plain.SetText(1, 0, QStringLiteral("07:49"));
    grid.ShowModel(plain);
    const QModelIndex index = grid.model()->index(0, 0);
    EXPECT_FALSE(index.data(Qt::BackgroundRole).value<QColor>().isValid());
    EXPECT_FALSE(index.data(Qt::ForegroundRole).value<QColor>().isValid());
    EXPECT_FALSE(index.data(Qt::AccessibleDescriptionRole).isValid());
}

// The text colour is chosen by measure: black where it contrasts more, which on the pure red of the Danger band
// (5.3:1) beats white (4.0:1).
TEST(BandCells, TheTextColourIsTheOneWithTheHigherContrast)
{
    struct Case {
        QColor background;
        QColor expected;
    };
    const Case cases[] = {{BandColours::Green, Qt::black},  {BandColours::Yellow, Qt::black},
                          {BandColours::Orange, Qt::black}, {BandColours::Red, Qt::black},
                          {QColor(128, 0, 0), Qt::white},   {QColor(0, 0, 160), Qt::white}};
    for (const Case& c : cases) {
        EXPECT_EQ(BandColours::TextColourOn(c.background), c.expected) << c.background.name().toStdString();
        EXPECT_NEAR(BandColours::ContrastRatio(c.background, c.expected), Contrast(c.background, c.expected), 1e-4);
    }
    // By hand: red's luminance is 0.2126, so black gives 0.2626 / 0.05 = 5.25 and white 1.05 / 0.2626 = 4.0.
    EXPECT_NEAR(Contrast(Qt::black, BandColours::Red), 5.25, 0.01);
    EXPECT_NEAR(Contrast(Qt::white, BandColours::Red), 4.0, 0.01);
}
