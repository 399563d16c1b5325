#pragma once
#include <QDialog>
#include <cstdint>

class QLineEdit;

// "Edit Exposure Time": one hours-and-minutes field. The caller puts the time in iHours and iMins, shows the
// dialog modally and reads them back when bUpdated.
class frmExposure : public QDialog {
    Q_OBJECT
public:
    explicit frmExposure(QWidget* parent = nullptr);

    std::int16_t iHours = 0;
    std::int16_t iMins = 0;
    bool bUpdated = false;

    QLineEdit* maskTime() const { return timeField; }
    int exec() override;

private:
    void OK();

    QLineEdit* timeField = nullptr;
};
