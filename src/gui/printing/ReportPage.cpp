/*
 * Draws text, lines, images, SVG pictures and scenes onto a paged paint device, taking positions
 * and sizes in centimetres. The constructor opens the one painter and derives the scale that Dev
 * and Cm apply in the drawing and measuring calls. Text flows through Print and DrawRun, which
 * advance CurrentX and CurrentY; lines and pictures leave the position alone. Call End when the
 * drawing is done, since it reports a failed page break that the destructor would let pass.
 */
#include "gui/printing/ReportPage.h"

#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QPagedPaintDevice>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>

ReportPage::ReportPage(QPagedPaintDevice& device) : device_(device)
{
    font_ = QFont(QStringLiteral("Arial"));
    font_.setPointSizeF(10.0);
    // When the painter cannot begin, the scale stays 1 and the printable size 0, so a caller has
    // to ask Active before laying anything out.
    if (!painter_.begin(&device_))
        return;
    dotsPerCm_ = device_.logicalDpiX() / 2.54;
    width_ = device_.width() / dotsPerCm_;
    height_ = device_.height() / dotsPerCm_;
    painter_.setFont(font_);
    painter_.setPen(Qt::black);
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform);
}

ReportPage::~ReportPage()
{
    if (painter_.isActive())
        painter_.end();
}

bool ReportPage::End()
{
    if (!painter_.isActive())
        return false;
    // The painter is ended before the flag is looked at, so the document is closed even when a
    // page break failed earlier.
    return painter_.end() && !failed_;
}

bool ReportPage::NewPage()
{
    CurrentX = 0.0;
    CurrentY = 0.0;
    if (!device_.newPage()) {
        failed_ = true;
        return false;
    }
    ++pageNumber_;
    return true;
}

void ReportPage::SetFont(const QFont& font)
{
    font_ = font;
    painter_.setFont(font_);
}

void ReportPage::SetFontName(const QString& family)
{
    QFont f = font_;
    f.setFamilies({family});
    SetFont(f);
}

void ReportPage::SetFontSize(double points)
{
    QFont f = font_;
    f.setPointSizeF(points);
    SetFont(f);
}

void ReportPage::SetFontBold(bool bold)
{
    QFont f = font_;
    f.setBold(bold);
    SetFont(f);
}

void ReportPage::SetFontItalic(bool italic)
{
    QFont f = font_;
    f.setItalic(italic);
    SetFont(f);
}

double ReportPage::TextWidth(const QString& text) const
{
    const QFontMetricsF metrics(font_, &device_);
    return Cm(metrics.horizontalAdvance(text));
}

double ReportPage::TextHeight(const QString&) const
{
    const QFontMetricsF metrics(font_, &device_);
    return Cm(metrics.lineSpacing());
}

void ReportPage::SetTextColour(const QColor& colour) { painter_.setPen(colour); }

void ReportPage::DrawRun(const QString& text)
{
    if (text.isEmpty())
        return;
    const QFontMetricsF metrics(font_, &device_);
    // drawText takes the baseline, so the ascent is added to let CurrentY mean the top of the
    // line.
    painter_.drawText(QPointF(Dev(CurrentX), Dev(CurrentY) + metrics.ascent()), text);
    CurrentX += Cm(metrics.horizontalAdvance(text));
}

void ReportPage::Print(const QString& text, bool endLine)
{
    const QFontMetricsF metrics(font_, &device_);
    const double start = CurrentX;
    const double stop = std::max(Cm(metrics.horizontalAdvance(QStringLiteral("Detector"))), 0.01);
    const double blank = Cm(metrics.horizontalAdvance(QLatin1Char(' ')));
    const QStringList runs = text.split(QLatin1Char('\t'));
    for (int i = 0; i < runs.size(); ++i) {
        // With start 1.0, stops 1.5 apart and a blank of 0.1, text ending at 2.0 goes on at 2.5,
        // while text ending at 2.45 has less than a blank left and goes on at 4.0. The 1e-9 keeps
        // rounding from skipping a stop that was met exactly.
        if (i > 0)
            CurrentX = start + std::ceil((CurrentX + blank - start) / stop - 1e-9) * stop;
        DrawRun(runs.at(i));
    }
    if (endLine) {
        CurrentX = 0.0;
        CurrentY += Cm(metrics.lineSpacing());
    }
}

void ReportPage::Line(double x1, double y1, double x2, double y2, double width)
{
    QPen pen(Qt::black);
    // A width of 1 becomes 4 device units at 1200 dpi, so a line looks equally thick at every
    // resolution.
    pen.setWidthF(width * device_.logicalDpiX() / 300.0);
    painter_.save();
    painter_.setPen(pen);
    painter_.drawLine(QPointF(Dev(x1), Dev(y1)), QPointF(Dev(x2), Dev(y2)));
    painter_.restore();
}

void ReportPage::PaintPicture(const QImage& picture, double x, double y, double w, double h)
{
    if (picture.isNull() || w <= 0 || h <= 0)
        return;
    painter_.drawImage(QRectF(Dev(x), Dev(y), Dev(w), Dev(h)), picture);
}

void ReportPage::PaintScene(QGraphicsScene& scene, const QRectF& source, double x, double y, double w, double h)
{
    if (source.isEmpty() || w <= 0 || h <= 0)
        return;
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.setRenderHint(QPainter::TextAntialiasing);
    scene.render(&painter_, QRectF(Dev(x), Dev(y), Dev(w), Dev(h)), source, Qt::IgnoreAspectRatio);
    painter_.restore();
}

void ReportPage::PaintPicture(QSvgRenderer& picture, double x, double y, double w, double h)
{
    if (!picture.isValid() || w <= 0 || h <= 0)
        return;
    picture.render(&painter_, QRectF(Dev(x), Dev(y), Dev(w), Dev(h)));
}
