#pragma once
#include <QDialog>
#include <cstdint>

class QLabel;
class QLineEdit;

// "Edit Exposure Time": one hours-and-minutes field. The caller puts the time in iHours and iMins, shows the
// dialog modally and reads them back when bUpdated. An entry that is not a time from 00:00 to 24:00 is refused
// with a message in the dialog, which stays open.
class frmExposure : public QDialog {
    Q_OBJECT
public:
    explicit frmExposure(QWidget* parent = nullptr);

    std::int16_t iHours = 0;
    std::int16_t iMins = 0;
    bool bUpdated = false;

    QLineEdit* maskTime() const { return timeField; }
    // Why the last entry was refused (hidden while there is nothing to say).
    QLabel* lblProblem() const { return problem; }
    int exec() override;

private:
    void OK();

    QLineEdit* timeField = nullptr;
    QLabel* problem = nullptr;
};
