#pragma once
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>

class QGraphicsScene;
class QPagedPaintDevice;
class QSvgRenderer;

// A printer page addressed in centimetres from the top-left corner of the printable area, with a current
// font and a current position that text output advances, as the report layouts are written: a text either
// ends its line (the next one starts one line lower at x 0) or stays on it (the next one starts where it
// ended). A tab in a text moves to the next stop at least a blank's width on; stops lie from where the text
// starts as far apart as the word "Detector" is wide in the current font, so the labels of the reports ("Type:",
// "Filter:", "Range:", "125Hz:") line up their values at the first stop and "Detector:" with one tab meets
// "Type:" with two, and a label never touches its value.
class ReportPage {
public:
    // Begins painting on the device; Active() tells whether that worked.
    explicit ReportPage(QPagedPaintDevice& device);
    ~ReportPage();
    ReportPage(const ReportPage&) = delete;
    ReportPage& operator=(const ReportPage&) = delete;

    bool Active() const { return painter_.isActive(); }
    // Ends the document; false when the device reported a failure.
    bool End();
    // Starts a new page; the position goes to the top-left corner.
    bool NewPage();
    // The page being drawn, counted from 1 through the whole document.
    int PageNumber() const { return pageNumber_; }
    // The pages the whole document has, when known (a batch of reports numbers its pages through); 0 when not.
    int PageTotal() const { return pageTotal_; }
    void SetPageTotal(int total) { pageTotal_ = total; }
    // The title of the document: the first title a page frame was drawn with; a PDF carries it in its
    // document information.
    void NoteTitle(const QString& title)
    {
        if (title_.isEmpty())
            title_ = title;
    }
    QString Title() const { return title_; }

    // Printable width and height in centimetres.
    double ScaleWidth() const { return width_; }
    double ScaleHeight() const { return height_; }

    void SetFontName(const QString& family);
    void SetFontSize(double points);
    void SetFontBold(bool bold);
    void SetFontItalic(bool italic);
    QFont Font() const { return font_; }
    void SetFont(const QFont& font);
    // The colour of the text printed from now on (black at first).
    void SetTextColour(const QColor& colour);

    double CurrentX = 0.0;
    double CurrentY = 0.0;

    // Width and line height of a text in the current font, in centimetres.
    double TextWidth(const QString& text) const;
    double TextHeight(const QString& text) const;

    // Prints a text at the current position and ends the line (endLine) or stays after the text.
    void Print(const QString& text, bool endLine = true);
    // A straight line; width in dots of a 300-dpi printer, as a printer's line width is given.
    void Line(double x1, double y1, double x2, double y2, double width);
    // A picture scaled into a rectangle (centimetres).
    void PaintPicture(const QImage& picture, double x, double y, double w, double h);
    // A vector picture drawn into a rectangle (centimetres).
    void PaintPicture(QSvgRenderer& picture, double x, double y, double w, double h);
    // The source rectangle of a scene (a chart) drawn into a rectangle (centimetres) with the page's own
    // painter, so its lines and texts stay lines and texts at the device's resolution.
    void PaintScene(QGraphicsScene& scene, const QRectF& source, double x, double y, double w, double h);

    // Centimetres to device units and back.
    double Dev(double cm) const { return cm * dotsPerCm_; }
    double Cm(double dev) const { return dev / dotsPerCm_; }

private:
    void DrawRun(const QString& text);

    QPagedPaintDevice& device_;
    QPainter painter_;
    QFont font_;
    double dotsPerCm_ = 1.0;
    double width_ = 0.0;
    double height_ = 0.0;
    bool failed_ = false;
    int pageNumber_ = 1;
    int pageTotal_ = 0;
    QString title_;
};
