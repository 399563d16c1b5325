#pragma once
#include <QDialog>

class QLabel;

// "Full Size Image": a tool picture at its own size.
class frmToolImage : public QDialog {
    Q_OBJECT
public:
    explicit frmToolImage(QWidget* parent = nullptr);

    // Loads the picture file and makes the window's inner area exactly the picture's size; false when the
    // file is no picture.
    bool SetPicture(const QString& strPicture);
    QLabel* toolPic() const { return picture; }

private:
    QLabel* picture = nullptr;
};
