#pragma once
#include <QImage>
#include <QWidget>

struct Application;

// The start-up picture: no caption, centred on the screen, the edition's splash at its top-left corner.
class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(const Application& app, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture;
};
