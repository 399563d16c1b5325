#pragma once
#include "core/model/clsDate.h"

#include <QDialog>

class Prompter;
class QLabel;
class QLineEdit;
class QPushButton;

// "Edit Log Information": record, employee, tool, location and date of one measurement. The caller fills
// the public fields, shows the dialog modally and reads them back when bUpdated. A text the datafile cannot
// hold is caught as it is typed or pasted: the dialog names the characters and offers the nearest letters.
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
    // What the dialog says of characters the datafile cannot hold, and the button that puts the nearest
    // letters in their place (both hidden while every text can be held).
    QLabel* lblCharacters() const { return characters; }
    QPushButton* cmdNearest() const { return nearest; }
    int exec() override;
    // Widens the fields so that what they hold shows whole (done by exec once they are filled).
    void FitFields();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OK();
    void CheckCharacters();
    void UseNearestLetters();

    Prompter& prompt;
    QLineEdit* record = nullptr;
    QLineEdit* employee = nullptr;
    QLineEdit* tool = nullptr;
    QLineEdit* location = nullptr;
    QLineEdit* groupDate = nullptr;
    QLabel* characters = nullptr;
    QPushButton* nearest = nullptr;
};
