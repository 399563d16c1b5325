#pragma once
#include <QDate>
#include <QString>

// The date the Register page's health-surveillance list is made for: the preference SurveillanceAsOf of the
// "Preferences" section, an ISO date, or today (`today`) when it is not set or not a date. Choosing today clears
// it, so that a list left at today keeps following the calendar on later days.
QDate StoredSurveillanceAsOf(const QString& appName, const QDate& today);
void StoreSurveillanceAsOf(const QString& appName, const QDate& asOf, const QDate& today);

// "1 day", "2 days": a count with its noun in the singular or the plural.
QString CountText(qint64 count, const QString& one, const QString& many);
