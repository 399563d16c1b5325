#pragma once
#include <QString>

// Runs the program for the edition that productName selects, until its main window closes.
int Main(const QString& productName);
