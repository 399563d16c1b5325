#pragma once
#include <QString>
#include <optional>

class QWidget;
struct Application;

// Gives a window and its controls their numbered texts. A control names its text by the number in its "Tag"
// property (or, for menu items, in its caption; for tool tips, in the tool tip). Tabs carry their Tag as tab
// data, list columns as the header item's Qt::UserRole data. With useSplashIcon the window takes the
// edition's splash icon. Nothing that fails is reported; the next control is handled.
void ApplyFormTexts(QWidget& window, const Application& app, bool useSplashIcon);

// The number a Tag or tool tip holds, read as datafile numbers are and rounded; none when it holds no number.
std::optional<int> TagNumber(const QString& text);
