#pragma once
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <optional>
#include <vector>

struct Workspace;

// The command line of one tremora-cli command, read by Qt's parser with the conventions of every Tremora program:
// `--opt=value` and `--opt value` alike, `--` ends the options, an unknown option is named in the error, and
// `--help` and `--version` work on every command. A command adds its options, calls Read, then asks for values.
class CommandLine {
public:
    // command: the command's name ("dump"); synopsis: its arguments after the name; description: what it does.
    CommandLine(const QString& command, const QString& synopsis, const QString& description);

    // Adds an option; its first name is the one the parser is asked by.
    void Add(const QCommandLineOption& option);
    // Reads the arguments after the command's name. Returns the exit code when the command is done here: 0 after
    // printing the help or the version on `out`, 2 after a wrong call, with the error and where to find the
    // usage on `err`. Nothing: go on.
    std::optional<int> Read(const QStringList& args, QTextStream& out, QTextStream& err);

    bool IsSet(const QString& name) const { return parser_.isSet(name); }
    QString Value(const QString& name) const { return parser_.value(name); }
    QStringList Values(const QString& name) const { return parser_.values(name); }
    QStringList Positional() const { return parser_.positionalArguments(); }

    // A wrong call: "tremora-cli COMMAND: message" and where to read the usage, on `err`; returns 2.
    int Wrong(QTextStream& err, const QString& message) const;
    // The command's help: its usage line, description and options.
    QString HelpText() const;

private:
    QString command_, synopsis_, description_;
    QCommandLineParser parser_;
    std::vector<QCommandLineOption> options_;
};

// The locale named by --csv-locale (none when the option is not given) into `locale`; the exit code of a name
// that is no locale, after saying so on `err`, instead.
std::optional<int> ReadCsvLocale(const CommandLine& line, std::optional<QLocale>& locale, QTextStream& err);

// "PROGRAM (PRODUCT) VERSION": the program, the full name of the edition it was built for and the version.
QString VersionLine(const QString& program);

// Opens a datafile for a command; false after saying why on `err` (the reader's own messages go through the
// workspace's prompter, a name of no datafile kind is named here, with the kinds there are).
bool OpenDatafileFor(Workspace& ws, const QString& command, const QString& path, QTextStream& err);
