#pragma once
#include "core/app/FieldCatalogue.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// The in-memory preference variables, named after their keys in the settings store.
struct Preferences {
    bool Toolbar = true;
    QString GroupBy = QStringLiteral("Date");
    QString DisplayUnits = QStringLiteral("Metric");
    QString dBReferenceValue = QStringLiteral("e*10 -5");
    QString Company;
    QString Logo;
    QString DataPath;
    QString ImagePath;
    int UsePort = 1;
    QString Default_Integration_Type;
    bool Use3D = false;
    // CSV files written by the desktop program use the user's decimal separator (with ";" between fields where
    // that is a comma) instead of "." and ",".
    bool CsvLocaleNumbers = false;
    int LineWidth = 1;
    int WBV_ExpPoints = 0;  // the vector-sum option for whole-body exposure points; non-zero = on

    // Criterion slots 0 hand-arm, 1 whole-body r.m.s., 2 whole-body VDV, 3 custom r.m.s., 4 custom VDV.
    // The whole-body VDV pair is the Directive 2002/44/EC's 9.1 and 21 m/s^1.75.
    std::array<double, 5> ActionValue{2.5, 0.5, 9.1, 0.5, 9.1};
    std::array<double, 5> LimitValue{5.0, 1.15, 21.0, 1.15, 21.0};

    // Signed field numbers per mode (index 1 to 5; 0 unused) and target (0 screen, 1 clipboard, 2 print):
    // positive shown, negative hidden, 0 after the last field. Start as the catalogue's defaults.
    FieldListTable FieldLists = DefaultFieldLists();

    // Column widths in twips per mode and field (number minus 1). The calculator grids write resized widths
    // back here; they are not stored, so every run starts with the catalogue's defaults.
    FieldWidthTable FieldWidths = DefaultFieldWidths();

    // Version text that last wrote the settings (read at load).
    QString StoredVersion;

    // The criterion pairs the settings store held that could not be used (an action value not below its limit
    // value, or one not above 0), replaced at load by the defaults: one line each, for the message at start.
    QStringList ReplacedCriteria;
};
