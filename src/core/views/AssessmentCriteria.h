#pragma once
#include <QLocale>
#include <QString>
#include <optional>
#include <vector>

struct Preferences;
struct clsMeasurementBase;

// The action and limit values a measurement is judged against, as the reports state them and the charts draw
// them. The criteria are held in m/s² (r.m.s., the A(8) basis) and m/s^1.75 (VDV); a table or chart shows them
// in the measurement's own unit.

struct CriterionPair {
    double Action = 0.0;
    double Limit = 0.0;
};
// The r.m.s. (A(8)) pair of a mode: hand-arm (1), whole-body (2), custom (4); none for any other mode.
std::optional<CriterionPair> RmsCriteria(const Preferences& prefs, int mode);
// The VDV pair of a mode: whole-body (2) and custom (4); none for any other mode.
std::optional<CriterionPair> VdvCriteria(const Preferences& prefs, int mode);

// The unit a measurement's acceleration values are shown in ("m/s²", "ft/s²", "g", "dB"), as the value formatting
// shows them: a log's values, and a VDV measurement's, as held in m/s²; empty when its values are no
// accelerations (displacement, velocity).
QString ShownAccelerationUnit(const clsMeasurementBase& m, bool logGroup);
// An acceleration in m/s² converted into that unit (2.5 m/s² is 2.5 / 9.807 g, as the values are shown); the value itself when the
// measurement shows no accelerations.
double AccelerationInShownUnit(double metresPerSecondSquared, const clsMeasurementBase& m, bool logGroup);

// A criterion as the reports write it: rounded to two decimals, in the shortest form ("2.5", "5", "1.15").
QString CriterionText(double value, const QLocale& locale);
// "Judged against: action value 2.5 m/s², limit value 5 m/s² (A(8))", for whole-body and custom measurements
// followed by "; action value 9.1 m/s^1.75, limit value 21 m/s^1.75 (VDV)"; the r.m.s. values are also given in
// the measurement's unit where that is not m/s² ("(0.25 g)"). A mode without criteria says so.
QString CriteriaInForceText(const Preferences& prefs, const clsMeasurementBase& m, bool logGroup,
                            const QLocale& locale);

// A labelled horizontal line of a chart: the action or the limit value in the chart's unit.
struct ReferenceLine {
    QString Label;   // "Action value 2.5 m/s²"
    double Value = 0.0;
    bool Limit = false;
};
// The action and limit lines of a chart of r.m.s. accelerations of the measurement (the hand-arm vector sum,
// the whole-body and custom axis values); none for another mode or a measurement that shows no accelerations.
std::vector<ReferenceLine> RmsReferenceLines(const Preferences& prefs, const clsMeasurementBase& m, bool logGroup,
                                             const QLocale& locale);
// The same lines for a mode in a chosen unit code (a group whose values are all shown in one unit).
std::vector<ReferenceLine> RmsReferenceLines(const Preferences& prefs, int mode, int metric, int units, bool logGroup,
                                             const QLocale& locale);
