/*
 * Turns the arguments of one tremora-cli command into option values, an early exit code or an
 * error with its usage. The constructor registers the help and version options, a command adds its
 * own through Add, and Read must run after that and before values are asked for. Add feeds both
 * the parser and options_, the list from which HelpText is built. ReadCsvLocale and
 * OpenDatafileFor are further checks for commands; the first reports through Wrong.
 */
#include "CommandLine.h"

#include "core/app/Application.h"
#include "core/app/BuildInfo.h"
#include "core/assessment/SafeText.h"
#include "core/datafiles/FileManager.h"
#include "core/register/RegisterTables.h"

#include <QCoreApplication>

// The texts a person reads are translated (context "Cli"); the option names, the command names and the
// synopses (what is typed) stay as they are in every language.

CommandLine::CommandLine(const QString& command, const QString& synopsis, const QString& description)
    : command_(command), synopsis_(synopsis), description_(description)
{
    // -abc would be read as -a -b -c; no command has short options of its own but -h.
    parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    Add(QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                           QCoreApplication::translate("Cli", "Print this help and exit.")));
    Add(QCommandLineOption(QStringLiteral("version"),
                           QCoreApplication::translate("Cli", "Print the program's name and version and exit.")));
}

void CommandLine::Add(const QCommandLineOption& option)
{
    parser_.addOption(option);
    options_.push_back(option);
}

// Uses parse, which unlike QCommandLineParser::process neither prints nor exits, so the caller
// keeps control of the exit code. A parse error comes first: --help beside an unknown option
// returns 2. With both --help and --version, only the help is printed.
std::optional<int> CommandLine::Read(const QStringList& args, QTextStream& out, QTextStream& err)
{
    // The parser takes the program's name first.
    if (!parser_.parse(QStringList{QStringLiteral("tremora-cli")} + args))
        return Wrong(err, parser_.errorText());
    if (parser_.isSet(QStringLiteral("help"))) {
        out << HelpText();
        return 0;
    }
    if (parser_.isSet(QStringLiteral("version"))) {
        out << VersionLine(QStringLiteral("tremora-cli")) << Qt::endl;
        return 0;
    }
    return std::nullopt;
}

int CommandLine::Wrong(QTextStream& err, const QString& message) const
{
    err << "tremora-cli " << command_ << ": " << VisibleControls(message) << Qt::endl
        << QCoreApplication::translate("Cli", "usage: tremora-cli %1 %2").arg(command_, synopsis_) << Qt::endl
        << QCoreApplication::translate("Cli", "Run 'tremora-cli %1 --help' for the options.").arg(command_) << Qt::endl;
    return 2;
}

QString CommandLine::HelpText() const
{
    QString text = QCoreApplication::translate("Cli", "usage: tremora-cli %1 %2").arg(command_, synopsis_) +
                   QStringLiteral("\n\n") + description_ + QStringLiteral("\n\n") +
                   QCoreApplication::translate("Cli", "Options:") + QLatin1Char('\n');
    for (const QCommandLineOption& option : options_) {
        // A hidden option is still accepted by the parser; it is only left out of this list.
        if (option.flags() & QCommandLineOption::HiddenFromHelp)
            continue;
        QStringList names;
        for (const QString& name : option.names())
            names << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
        QString left = names.join(QStringLiteral(", "));
        if (!option.valueName().isEmpty())
            left += QLatin1Char(' ') + option.valueName();
        // Pads the names to 26 characters but never cuts them: "-h, --help" has 10, so 16 spaces
        // follow, then the separating one. A longer entry pushes its description to the right.
        text +=
            QStringLiteral("  ") + left.leftJustified(26) + QLatin1Char(' ') + option.description() + QLatin1Char('\n');
    }
    return text;
}

std::optional<int> ReadCsvLocale(const CommandLine& line, std::optional<QLocale>& locale, QTextStream& err)
{
    // Cleared first, so that a locale left by the caller cannot pass for one given on the command
    // line. An empty result with an empty locale therefore means the option was absent.
    locale.reset();
    if (!line.IsSet(QStringLiteral("csv-locale")))
        return std::nullopt;
    const QString name = line.Value(QStringLiteral("csv-locale"));
    locale = CsvLocaleNamed(name);
    if (!locale)
        return line.Wrong(err, QCoreApplication::translate(
                                   "Cli", "--csv-locale takes a locale name such as de_DE or en_US, not %1")
                                   .arg(VisibleControls(name)));
    return std::nullopt;
}

QString VersionLine(const QString& program)
{
    // The edition's full name, as the menu entry, the window title and the software centre's metadata give it.
    return QStringLiteral("%1 (%2) %3")
        .arg(program, InitApplication(BuildInfo::ProductName()).AppTitle, BuildInfo::VersionDisplayText());
}

bool OpenDatafileFor(Workspace& ws, const QString& command, const QString& path, QTextStream& err)
{
    // The name is checked before anything is opened. Past this point a false result comes from
    // OpenDatafile, and nothing more is written to err here.
    if (DatafileKindOfName(path) == DatafileKind::None) {
        err << "tremora-cli " << command << ": "
            << QCoreApplication::translate("Cli",
                                           "%1 is not a datafile: name a measurement (.cd5), legacy survey "
                                           "(.cd3) or log (.cd8) datafile")
                   .arg(VisibleControls(path))
            << Qt::endl;
        return false;
    }
    return OpenDatafile(ws, path);
}
