#pragma once
#include "core/app/ViewKinds.h"

#include <QImage>
#include <QPageLayout>
#include <QString>
#include <QStringList>

class QChartView;
class ReportPage;
struct Application;
struct LegacyChart;
struct LineChartModel;
struct MeasurementView;
struct Workspace;
struct clsMeasurementBase;

// Where a report's content is read from: the view of the current group as core builds it, with its open tab,
// for ViewKind::Measurement; the chart data of a location, a snapshot or a comparison for the location chart, the
// snapshot and the comparison views, from which each print builds a chart of its own, laid out for its place on
// the page.
struct ReportViews {
    const MeasurementView* Measurement = nullptr;
    const ::LegacyChart* LegacyChartData = nullptr;
    // For a caller that holds only a chart already drawn (no data): painted as it stands, scaled into its
    // place and never changed. LegacyChartData is used when both are given.
    QChartView* LegacyChart = nullptr;
};

// The printed reports of every view, drawn on a ReportPage in centimetres: the page frame, then the content of
// the view the workspace's CurrentView names. The desktop program's Print, Print Preview and Export as PDF
// and tremora-cli report all draw through it.
class PrintManager {
public:
    PrintManager(Workspace& ws, ReportPage& page, const ReportViews& views);

    // True when the view has a report (all but the home page).
    static bool Printable(ViewKind::Kind view);
    // The orientation a view's report is laid out for: the chart reports of a location or snapshot (the
    // location chart, snapshot and comparison views) put their texts below a chart as wide as the page and fit
    // a portrait page; the tables are wide.
    static QPageLayout::Orientation LaidOutOrientation(ViewKind::Kind view);
    // Draws the report of CurrentView from the current page on; false when the view has no report or its
    // content is missing.
    bool PrintView();

    // The page frame on the current page: logo, company name, title, the two rules, the footer and, unless
    // pnum is 0, "Page pnum" ("Page 3 of 12" when the page's document numbers its pages through). The company
    // name and title are set smaller where they would reach into the logo, the footer where it would reach the
    // page number.
    void PrintSetPage(const QString& Title, int pnum);
    // The page frame and the current group's name as sub-heading; leaves the report font bold at size 10.
    void PrintHeaderAndFooter(const QString& strSMText, int iPageNum);
    // The summary text block and the tool picture near the bottom of the page; returns the block's top. Its
    // columns start 6.5 cm apart, or further where a text needs it, in a smaller font where the last column
    // would reach the picture or the margin.
    double PrintSummary();

    struct ColumnFormat {
        double Width = 1.9;  // centimetres, nominal: the printed table gives each column the room its texts need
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
    struct ReportFlow;
    struct ReportSubject;
    struct TableNotes;

    // The report of the measurement display's open tab, one function per part: the calculator table of the tab
    // with its totals lines, the notes under it, the instruments and their calibration, and what each tab
    // prints besides (the history table, the cumulative and alarm grids, the history chart, the trend chart).
    bool PrintMeasurementReport();
    TableNotes PrintCalculatorPart(ReportFlow& flow, const ReportSubject& subject);
    void PrintTableNotes(ReportFlow& flow, const ReportSubject& subject, const TableNotes& notes);
    void PrintInstruments(ReportFlow& flow, const ReportSubject& subject, int first, int last);
    void PrintHistoryTablePart(ReportFlow& flow, const ReportSubject& subject);
    void PrintGridsPart(ReportFlow& flow, const ReportSubject& subject);
    void PrintHistoryGraphPart(ReportFlow& flow, const ReportSubject& subject);
    void PrintTrendPart(ReportFlow& flow, const ReportSubject& subject);
    bool PrintLocationTable();
    bool PrintLocationReport();
    bool PrintOctaveSnapshot();
    bool PrintOctaveComparison();

    // Paints the logo at the page's top left; returns its width.
    double PrintLogo();
    // A text centred on the page at y, in a smaller font (down to 10 points) where it would not fit between
    // the margins.
    void PrintCentred(const QString& text, double y);
    // Sets the current font's size to the largest from points down to minPoints at which the text fits room
    // and returns the text, shortened with an ellipsis where even minPoints is too large.
    QString FitText(const QString& text, double room, double points, double minPoints);
    QString PageNumberText(int pnum) const;
    // Draws a chart into a rectangle of the page (centimetres) as lines and text; the title is left out when
    // blankTitle.
    void PaintChart(QChartView& view, bool blankTitle, double x, double y, double w, double h);
    // Whether the views hold the chart of a location, snapshot or comparison report.
    bool HasLegacyChart() const;
    // That chart drawn into a rectangle of the page, without its title (the report prints the name above it).
    void PaintLegacyChart(double x, double y, double w, double h);
    // A chart of the measurement view drawn into a rectangle of the page.
    void PaintLineChart(const LineChartModel& chart, double x, double y, double w, double h);
    // The title line of the history table: which parameter it lists, in which unit.
    QString HistoryTableTitle(const clsMeasurementBase& m, int item) const;
    // The height a chart gets: its layout height, or less where the page would not hold it and what follows
    // (reserve centimetres) above the footer rule.
    double FittedChartHeight(double top, double wanted, double reserve) const;

    Workspace& ws;
    ReportPage& page;
    ReportViews views;
};
