#pragma once
#include <QProxyStyle>

// The platform's own style, with the arrows that open the hidden part of a tool bar or menu bar drawn from the
// program's picture. The style's arrows are image files whose reading makes Qt load every image format plugin to
// find a reader for them, a twentieth of the program's start, for an arrow that is seldom shown.
class ProgramStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

// Gives the application the program's style on top of the style it has now.
void UseProgramStyle();
