#pragma once
#include <QDialog>

struct Application;

// The About box: the product line, the version, the edition's logo and its contact lines.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(const Application& app, QWidget* parent = nullptr);
};
