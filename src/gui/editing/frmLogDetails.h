#pragma once
#include "model/clsDate.h"

#include <QDialog>

class Prompter;
class QLineEdit;

// "Edit Log Information": record, employee, tool, location and date of one measurement. The caller fills
// the public fields, shows the dialog modally and reads them back when bUpdated.
class frmLogDetails : public QDialog {
    Q_OBJECT
public:
    explicit frmLogDetails(Prompter& prompter, QWidget* parent = nullptr);

    QString sRecord;
    QString sEmployee;
    QString sTool;
    QString sLocation;
    clsDate dDate;
    bool bUpdated = false;

    QLineEdit* Record() const { return record; }
    QLineEdit* Employee() const { return employee; }
    QLineEdit* Tool() const { return tool; }
    QLineEdit* Location() const { return location; }
    QLineEdit* GroupDate() const { return groupDate; }
    int exec() override;
    // Widens the fields so that what they hold shows whole (done by exec once they are filled).
    void FitFields();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OK();

    Prompter& prompt;
    QLineEdit* record = nullptr;
    QLineEdit* employee = nullptr;
    QLineEdit* tool = nullptr;
    QLineEdit* location = nullptr;
    QLineEdit* groupDate = nullptr;
};
