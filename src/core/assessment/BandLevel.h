#pragma once
#include <QString>
#include <QStringList>

// The severity band of a table cell, worked out from the numbers: an exposure points cell or a machine-alarm
// cell. Every output shows a band its own way (a colour on screen, a symbol on paper, a name on the
// clipboard) from this level, never from another output's colour or text.
enum class BandLevel { None = -1, Ok = 0, Alert = 1, Warning = 2, Danger = 3 };

// The level of a machine alarm's 0 to 3; None for any other number.
BandLevel AlarmBand(int level);
// The level of an exposure points cell: below 100 Ok; from 100 Warning; Danger from 400 for a hand-arm group
// (mode 1) and from 529 for any other group.
BandLevel PointsBand(int groupMode, long long points);
// The band's name on the clipboard, in the legend and on paper: "OK", "Alert", "Warning", "Danger"; empty
// for None.
QString BandCaption(BandLevel level);
// The four captions of the alarm legend, from Ok to Danger.
QStringList BandLegendCaptions();
