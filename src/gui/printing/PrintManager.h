#pragma once
#include <QImage>
#include <QPageLayout>
#include <QString>
#include <QStringList>

class QChartView;
class ReportPage;
struct Application;
struct LineChartModel;
struct MeasurementView;
struct Workspace;

// Where a report's content is read from: the view of the current group as core builds it, with its open tab,
// for view 20; the chart of a location, a snapshot or a comparison for views 1, 2 and 3.
struct ReportViews {
    const MeasurementView* Measurement = nullptr;
    QChartView* LegacyChart = nullptr;
};

// The printed reports of every view, drawn on a ReportPage in centimetres: the page frame, then the content of
// the view the workspace's CurrentView names. The desktop program's Print, Print Preview and Export as PDF
// and tremora-cli report all draw through it.
class PrintManager {
public:
    PrintManager(Workspace& ws, ReportPage& page, const ReportViews& views);

    // True when CurrentView has a report (20, 10, 3, 2, 1).
    static bool Printable(int view);
    // The orientation a view's report is laid out for: the chart reports of a location or snapshot (views 1,
    // 2 and 3) put their texts below a chart as wide as the page and fit a portrait page; the tables are wide.
    static QPageLayout::Orientation LaidOutOrientation(int view);
    // Draws the report of CurrentView from the current page on; false when the view has no report or its
    // content is missing.
    bool PrintView();

    // The page frame on the current page: logo, company name, title, the two rules, the footer and, unless
    // pnum is 0, "Page pnum".
    void PrintSetPage(const QString& Title, int pnum);
    // The page frame and the current group's name as sub-heading; leaves the report font bold at size 10.
    void PrintHeaderAndFooter(const QString& strSMText, int iPageNum);
    // The summary text block and the tool picture near the bottom of the page.
    void PrintSummary();

    struct ColumnFormat {
        double Width = 1.9;  // centimetres
        QString Heading;
    };
    // The printed heading and width of a catalogue field.
    static ColumnFormat PrintColumnFormat(const QString& fieldName);
    // The footer line of the page frame.
    static QString FooterText(const Application& app);
    // A note cut into the lines it is printed on: at the last blank once a line passes 25 characters; a
    // word longer than that is cut at the width.
    static QStringList WrapNote(const QString& note);
    // The caption of a measurement-display tab as the report title gives it.
    static QString TabCaption(int tab);

private:
    bool PrintMeasurementReport();
    bool PrintLocationTable();
    bool PrintLocationReport();
    bool PrintOctaveSnapshot();
    bool PrintOctaveComparison();

    void PrintLogo();
    void PrintCentred(const QString& text, double y);
    // The chart's picture for a place of the given size (centimetres), rendered off screen; the title is
    // left out when blankTitle.
    QImage ChartPicture(QChartView& view, bool blankTitle, double widthCm, double heightCm) const;
    // A chart of the measurement view drawn off screen for the page.
    QImage LineChartPicture(const LineChartModel& chart, double widthCm, double heightCm) const;
    // The height a chart gets: its layout height, or less where the page would not hold it and what follows
    // (reserve centimetres) above the footer rule.
    double FittedChartHeight(double top, double wanted, double reserve) const;

    Workspace& ws;
    ReportPage& page;
    ReportViews views;
};
