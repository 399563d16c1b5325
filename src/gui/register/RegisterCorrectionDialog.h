#pragma once
#include <QDialog>
#include <QStringList>
#include <functional>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;

// A correction of the exposure register (reassign or remove measurements, rename or merge employees): what is
// changed, the employee it goes to when it has one, and the reason kept in the register's history. OK stays
// disabled, with a line saying what is missing, until the entries are valid; a correction the register refuses
// leaves the dialog open with the register's reason.
class RegisterCorrectionDialog : public QDialog {
    Q_OBJECT
public:
    // The employee the correction goes to: none (a removal), a name not in the register yet (a rename), one of the
    // register's employees (a merge), or either (a reassignment).
    enum class Target { None, NewName, Existing, AnyName };
    struct Setup {
        QString Title;
        QString Text;  // what is changed, in a sentence
        Target To = Target::None;
        QString ToLabel;    // "Reassign to:", ...
        QStringList Names;  // the register's employees
        QString From;       // the employee the measurements are under now: not a target
        bool ReasonRequired = false;
        // Makes the correction; an empty text when it was made, else why not.
        std::function<QString(const QString& to, const QString& reason)> Apply;
    };

    explicit RegisterCorrectionDialog(Setup setup, QWidget* parent = nullptr);

    QComboBox* ToBox() const { return to; }
    QLineEdit* Reason() const { return reason; }
    QPushButton* OkButton() const;
    QLabel* Hint() const { return hint; }
    QLabel* Error() const { return error; }
    // What keeps OK disabled ("" when the entries are valid).
    QString Missing() const;

private:
    void Check();
    void Accept();

    Setup setup;
    QComboBox* to = nullptr;
    QLineEdit* reason = nullptr;
    QLabel* hint = nullptr;
    QLabel* error = nullptr;
    QDialogButtonBox* buttons = nullptr;
};
