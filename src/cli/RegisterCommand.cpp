// tremora-cli register [--db DB] add [--reassign] FILE... | employees [--csv|--pdf OUT]
//                                | employee NAME [--csv|--pdf OUT] [--hand-arm|--whole-body] | tools [--csv|--pdf OUT]
//                                | surveillance [--min-days N] [--as-of DATE] [--csv|--pdf OUT] | export --xlsx OUT
//                                | measurements NAME [--removed] | unassigned | history [NAME]
//                                | reassign ID... --to NAME --reason TEXT | remove ID... --reason TEXT
//                                | rename-employee OLD NEW --reason TEXT | merge-employees FROM INTO --reason TEXT
// The exposure register from the command line: adds the measurements of datafiles and prints or exports the
// employees' days, or prints them as PDF reports; lists the measurements held and corrects them, every
// correction written to the register's history. DB is an SQLite file or postgresql://USER@HOST[:PORT]/DBNAME (the password from ~/.pgpass or PGPASSWORD, never
// from the command line, which every user sees in the list of processes); without it the
// register is TREMORA_REGISTER's, the preference RegisterDatabase's, or the user's own file.
#include "CliCommand.h"
#include "CommandLine.h"
#include "core/app/BuildInfo.h"
#include "core/app/PreferencesStore.h"
#include "core/app/Workspace.h"
#include "core/assessment/SafeText.h"
#include "core/datafiles/FileManager.h"
#include "core/register/RegisterEntries.h"
#include "core/register/RegisterReport.h"
#include "core/register/RegisterStore.h"
#include "core/register/RegisterWorkbook.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <functional>
#include <map>
#include <optional>
#include <variant>
#include <vector>

#ifdef TREMORA_CLI_REPORT
#include "gui/printing/RegisterPrinting.h"
#endif

namespace {

// The help, the messages and the headings of the tables printed for reading are translated (context
// "RegisterCommand", the headings "RegisterTables"); what is typed (actions, option names, the synopses) and what
// scripts read (the CSV, its headings and cells, the exit codes) stay as they are in every language.

// The actions as they are typed.
const char* const RegisterActions =
    "  add [--reassign] FILE...\n"
    "  employees [--csv [--no-bom] [--csv-locale LOCALE]|--pdf OUT]\n"
    "  employee NAME [--csv|--pdf OUT] [--hand-arm|--whole-body]\n"
    "  tools [--csv|--pdf OUT]\n"
    "  surveillance [--min-days N] [--as-of YYYY-MM-DD] [--csv|--pdf OUT]\n"
    "  export --xlsx OUT [--min-days N] [--as-of YYYY-MM-DD]\n"
    "  measurements NAME [--hand-arm|--whole-body] [--removed] [--csv]\n"
    "  unassigned [--csv]\n"
    "  history [NAME] [--csv]\n"
    "  reassign ID... --to NAME --reason TEXT\n"
    "  remove ID... --reason TEXT\n"
    "  rename-employee OLD NEW --reason TEXT\n"
    "  merge-employees FROM INTO --reason TEXT\n";

// Serves both as the help text ParseRegister hands to CommandLine and as the message Usage prints.
// An action added to this file needs its synopsis in RegisterActions, its word counts in the arity
// map and a branch in RunRegister.
QString RegisterUsage()
{
    // The synopses are joined in between the translated pieces and are not themselves translated,
    // so a translation cannot alter what has to be typed.
    return QCoreApplication::translate("RegisterCommand", "Actions:") + QLatin1Char('\n') +
           QLatin1String(RegisterActions) +
           QCoreApplication::translate(
               "RegisterCommand",
               "Measurements are named by the Id that `measurements` and `unassigned` list. Nothing is deleted: a "
               "removed\nor reassigned measurement stays in the register, marked, and `history` lists every "
               "correction.\nCSV starts with a UTF-8 byte-order mark (--no-bom leaves it out); text cells a "
               "spreadsheet would take for a\nformula start with an apostrophe.") +
           QLatin1Char(' ') +
           QCoreApplication::translate(
               "RegisterCommand",
               "Numbers are written with \".\" between fields of \",\"; --csv-locale LOCALE\n(de_DE, fr_FR, ...) "
               "writes them with that locale's decimal separator, and \";\" between fields where it is \",\".");
}

// Returns 2, the code for a wrong call; a call that was right but failed ends with 1 elsewhere in
// this file.
int Usage(QTextStream& err)
{
    err << RegisterUsage() << Qt::endl;
    return 2;
}

// Reads the datafiles and passes their measurements to the store through a callback that the store
// pulls from, then prints one summary line and one line for each group of differing names. Returns
// 0 also when everything was already held, 1 when a file could not be read or the store failed.
int Add(Workspace& ws, RegisterStore& store, const QStringList& files, bool reassign, QTextStream& out,
        QTextStream& err)
{
    // ReadRegisterAction already demands at least one FILE, so this matters only to a caller that
    // has not been through the parser.
    if (files.isEmpty())
        return Usage(err);
    // File by file in one transaction, so only one datafile's measurements are held at a time; a file that
    // cannot be read is named, the rest are still read to name them too, and then nothing is added.
    RegisterExtract extract;
    // Both are captured by reference and live across the calls of the callback: `next` is the file
    // to take up next, and `failed`, once true, stays true to the end.
    int next = 0;
    bool failed = false;
    // Each call returns true with the entries of one readable file, or false at the end. With
    // files a, b, c and b unreadable, the first call delivers a; the second names b, still opens c
    // but takes nothing from it, sets the error and returns false.
    const auto source = [&](std::vector<RegisterEntry>& batch, QString& error) {
        while (next < files.size()) {
            const QString& file = files[next++];
            // Emptied before each file so that the loop over OpenFolders below sees the folders of
            // this file alone and does not enter earlier ones under its path.
            ws.OpenFolders.Clear();
            if (!OpenDatafile(ws, file)) {
                err << "tremora-cli: "
                    << QCoreApplication::translate("RegisterCommand", "cannot read %1").arg(VisibleControls(file))
                    << Qt::endl;
                failed = true;
                continue;
            }
            // This file could be read, but an earlier one could not, so extracting its entries
            // would be wasted work; it was opened only to find out whether it needs naming too.
            if (failed)
                continue;
            // The path is made absolute because it goes into the register with the entries, where
            // a path relative to today's working directory would mean nothing later.
            const QString path = QFileInfo(file).absoluteFilePath();
            // Only the entries are cleared. The counters NoDate and Skipped stay in the same
            // object and add up over all files, for the summary at the end.
            extract.Entries.clear();
            for (const auto& folder : ws.OpenFolders)
                AddRegisterEntries(ws.Prefs, *folder, path, extract);
            ws.OpenFolders.Clear();
            // Swapping hands the entries over without copying them. Whatever the batch held before
            // lands in extract.Entries and is cleared at the next file.
            batch.swap(extract.Entries);
            return true;
        }
        // The last file may have been a skipped one, whose folders are still open here; the
        // workspace is left empty in either case.
        ws.OpenFolders.Clear();
        if (failed)
            error = QStringLiteral("tremora-cli: ") + QCoreApplication::translate("RegisterCommand", "nothing was added");
        return false;
    };
    RegisterAddOptions options;
    // Without --reassign the store still reports the differing names in Corrections, but they are
    // only printed below as a hint to run again.
    options.ApplyCorrections = reassign;
    const auto result = store.AddFrom(source, files.size(), options);
    // Tested before the result, since the unreadable files were already named on the error stream
    // while the callback ran.
    if (failed)
        return 1;
    if (!result) {
        err << store.LastError() << Qt::endl;
        return 1;
    }
    // The clauses up to the line end form one sentence: the two counts are printed even when they
    // are 0, the others only when there is something to tell.
    out << QCoreApplication::translate("RegisterCommand", "%1 added, %2 already held")
               .arg(result->Added)
               .arg(result->Held);
    if (extract.NoDate > 0)
        out << QCoreApplication::translate("RegisterCommand", ", %1 skipped: no real date").arg(extract.NoDate);
    // Skipped includes the entries without a date, so they are taken off here to avoid counting
    // them twice. With Skipped 5 and NoDate 2 the line reads "2 skipped: no real date" and then 3
    // for the other reasons.
    if (extract.Skipped > extract.NoDate)
        out << QCoreApplication::translate("RegisterCommand",
                                           ", %1 skipped (not hand-arm or whole-body, deleted, excluded or "
                                           "unreadable)")
                   .arg(extract.Skipped - extract.NoDate);
    if (result->Unassigned > 0)
        out << QCoreApplication::translate("RegisterCommand",
                                           ", %1 under no employee's name (see: register unassigned)")
                   .arg(result->Unassigned);
    if (result->Cut > 0)
        out << QCoreApplication::translate("RegisterCommand", ", %1 with a name, tool or location cut to %2 characters")
                   .arg(result->Cut)
                   .arg(RegisterStore::MaxTextLength);
    out << Qt::endl;
    // One line for each group of measurements of the same file that moved, or would move, from one
    // name to another; c.Count is the size of the group.
    for (const auto& c : result->Corrections) {
        // File and employee names are free text, so they go through VisibleControls before they
        // are printed to a terminal.
        const QString file = VisibleControls(c.SourceFile), from = VisibleControls(c.From), to = VisibleControls(c.To);
        // Made a string because the form of arg() that takes several values at once accepts only
        // strings. That form fills all places in one pass, so a file name that itself contains
        // "%2" is not filled in again.
        const QString count = QString::number(c.Count);
        if (reassign)
            out << (c.Count == 1
                        ? QCoreApplication::translate("RegisterCommand", "1 measurement of %1 reassigned from %2 to %3")
                              .arg(file, from, to)
                        : QCoreApplication::translate("RegisterCommand",
                                                      "%1 measurements of %2 reassigned from %3 to %4")
                              .arg(count, file, from, to))
                << Qt::endl;
        else
            out << (c.Count == 1 ? QCoreApplication::translate("RegisterCommand",
                                                               "1 measurement of %1 is held under %2 and now reads "
                                                               "%3: run again with --reassign to correct it")
                                       .arg(file, from, to)
                                 : QCoreApplication::translate("RegisterCommand",
                                                               "%1 measurements of %2 are held under %3 and now read "
                                                               "%4: run again with --reassign to correct them")
                                       .arg(count, file, from, to))
                << Qt::endl;
    }
    return 0;
}

// Prints the table (--csv: as CSV, otherwise aligned) or writes its report as PDF.
int Output(Workspace& ws, const RegisterTable& table, const QString& pdf, bool csv, const CsvFormat& csvFormat,
           const std::function<RegisterReport()>& report, QTextStream& out, QTextStream& err)
{
    // An empty path means that no --pdf was given. `report` is not called on this branch, so plain
    // text and CSV never pay for building a report.
    if (pdf.isEmpty()) {
        out << (csv ? CsvText(table, csvFormat) : AlignedText(table));
        return 0;
    }
#ifdef TREMORA_CLI_REPORT
    // The report is built only here, at the moment it is written, and before the caller's locals
    // that `report` refers to go out of scope.
    QString error;
    if (!WriteRegisterReportPdf(ws, pdf, report(), error)) {
        err << "tremora-cli: " << error << Qt::endl;
        return 1;
    }
    return 0;
#else
    (void)ws;
    (void)report;
    // The option is still accepted by the parser in such a build, so the refusal comes only here,
    // after the table was read, with code 1.
    err << "tremora-cli: "
        << QCoreApplication::translate("RegisterCommand",
                                       "this build prints no PDF reports (built without the desktop program)")
        << Qt::endl;
    return 1;
#endif
}

// What the command line asks of the register.
struct RegisterRequest {
    // Db, Xlsx and Pdf are empty when their option was not given. Action is the first word as
    // typed and is compared with case.
    QString Db, Xlsx, Pdf, Action;
    bool Csv = false, Bom = true, Reassign = false, WithRemoved = false;
    CsvFormat Format;  // --csv-locale
    // A default Format looks like any other, so this flag records that --csv-locale was given;
    // ReadRegisterAction needs it to refuse the option without --csv.
    bool FormatGiven = false;
    // Empty means that the stored preference decides; a value that passed the parser is at least
    // 1.
    std::optional<int> MinDays;
    int Kind = 0;  // 0 every kind, 1 hand-arm, 2 whole-body
    // An invalid date, the default, stands for today; Table and ExportWorkbook put in the current
    // day.
    QDate AsOf;
    QStringList Words;  // after the action
    // Optional rather than plain strings, so that an option left out can be told from one given
    // with empty text.
    std::optional<QString> To, Reason;
    // Filled from Words for reassign and remove only, and each one is at least 1.
    std::vector<qint64> Ids;

    bool Is(const char* name) const { return Action == QLatin1String(name); }
    // These are the actions that accept --pdf. RunRegister also relies on it to send what is left
    // of them to Table, after it has dealt with `employee` itself.
    bool PrintsTable() const { return Is("employees") || Is("employee") || Is("surveillance") || Is("tools"); }
    // These actions demand --reason, and OpenRegister does not insist for them that the register
    // file exists already.
    bool Corrects() const { return Is("reassign") || Is("remove") || Is("rename-employee") || Is("merge-employees"); }
};

// Declares every option on the parser whatever the action is; which options go with which action
// is checked later in ReadRegisterAction. A new option has to be declared here before
// ReadRegisterValues can read it.
void AddRegisterOptions(CommandLine& line)
{
    // The descriptions arrive as plain literals marked with QT_TRANSLATE_NOOP, which lets Qt's
    // tools collect them, and are translated here at run time. The context must be the same in
    // both places or the translation is not found.
    const auto value = [&](const char* name, const char* valueName, const char* description) {
        line.Add(QCommandLineOption(QLatin1String(name), QCoreApplication::translate("RegisterCommand", description),
                                    QLatin1String(valueName)));
    };
    const auto flag = [&](const char* name, const char* description) {
        line.Add(QCommandLineOption(QLatin1String(name), QCoreApplication::translate("RegisterCommand", description)));
    };
    value(
        "db", "DB",
        QT_TRANSLATE_NOOP("RegisterCommand", "The register: an SQLite file or postgresql://USER@HOST[:PORT]/DBNAME."));
    flag("csv", QT_TRANSLATE_NOOP("RegisterCommand", "Print the table as CSV."));
    flag("no-bom", QT_TRANSLATE_NOOP("RegisterCommand", "With --csv: no UTF-8 byte-order mark."));
    value("csv-locale", "LOCALE",
          QT_TRANSLATE_NOOP("RegisterCommand",
                            "With --csv: numbers with the decimal separator of LOCALE (de_DE, fr_FR, ...)."));
    value("pdf", "OUT", QT_TRANSLATE_NOOP("RegisterCommand", "Print the table as a PDF report."));
    value("xlsx", "OUT", QT_TRANSLATE_NOOP("RegisterCommand", "With export: the workbook to write."));
    value("min-days", "N",
          QT_TRANSLATE_NOOP("RegisterCommand", "Days above the action value that call for surveillance."));
    value("as-of", "YYYY-MM-DD", QT_TRANSLATE_NOOP("RegisterCommand", "The day the surveillance's twelve months end."));
    flag("hand-arm", QT_TRANSLATE_NOOP("RegisterCommand", "Only the hand-arm days or measurements."));
    flag("whole-body", QT_TRANSLATE_NOOP("RegisterCommand", "Only the whole-body days or measurements."));
    flag("reassign",
         QT_TRANSLATE_NOOP("RegisterCommand", "With add: apply the corrections a corrected datafile shows."));
    flag("removed",
         QT_TRANSLATE_NOOP("RegisterCommand", "With measurements: list the removed and reassigned ones too."));
    value("to", "NAME", QT_TRANSLATE_NOOP("RegisterCommand", "With reassign: the employee to reassign to."));
    value("reason", "TEXT",
          QT_TRANSLATE_NOOP("RegisterCommand", "Why a correction is made (every correction needs one)."));
}

// Reads the arguments; the exit code when the command ends here (help, version, a wrong call).
// The options' values read into the request; the exit code of a wrong value (after saying why) instead.
std::optional<int> ReadRegisterValues(const CommandLine& line, RegisterRequest& r, QTextStream& err)
{
    // Values are only taken over and checked one by one here; whether they fit together and fit
    // the action is left to ReadRegisterAction, which needs the action's name for it.
    r.Db = line.Value(QStringLiteral("db"));
    r.Csv = line.IsSet(QStringLiteral("csv"));
    r.Bom = !line.IsSet(QStringLiteral("no-bom"));
    // Stays empty when no locale was asked for, and then Format keeps its default separators.
    std::optional<QLocale> locale;
    if (const auto code = ReadCsvLocale(line, locale, err))
        return code;
    if (locale) {
        r.Format = CsvFormatOf(*locale);
        r.FormatGiven = true;
    }
    r.Xlsx = line.Value(QStringLiteral("xlsx"));
    r.Pdf = line.Value(QStringLiteral("pdf"));
    r.Reassign = line.IsSet(QStringLiteral("reassign"));
    r.WithRemoved = line.IsSet(QStringLiteral("removed"));
    // Whole-body is tested first and so wins when both flags are set; with neither the result is
    // 0, every kind.
    r.Kind = line.IsSet(QStringLiteral("whole-body")) ? 2 : line.IsSet(QStringLiteral("hand-arm")) ? 1 : 0;
    if (line.IsSet(QStringLiteral("to")))
        r.To = line.Value(QStringLiteral("to"));
    if (line.IsSet(QStringLiteral("reason")))
        r.Reason = line.Value(QStringLiteral("reason"));
    if (line.IsSet(QStringLiteral("min-days"))) {
        bool ok = false;
        // toInt gives 0 and ok false for text such as "2.5" or "ten", while "0" and "-3" convert
        // but fall to the lower limit. The test below covers both cases before MinDays is used.
        r.MinDays = line.Value(QStringLiteral("min-days")).toInt(&ok);
        if (!ok || *r.MinDays < 1)
            return line.Wrong(
                err, QCoreApplication::translate("RegisterCommand", "--min-days takes a whole number of at least 1"));
    }
    if (line.IsSet(QStringLiteral("as-of"))) {
        // A date that has the right form but does not exist, such as 2023-02-30, comes back
        // invalid and is refused too.
        r.AsOf = QDate::fromString(line.Value(QStringLiteral("as-of")), Qt::ISODate);
        if (!r.AsOf.isValid())
            return line.Wrong(err, QCoreApplication::translate("RegisterCommand", "--as-of takes a date YYYY-MM-DD"));
    }
    return std::nullopt;
}

// The action and its words, and whether the options go with it; the exit code of a wrong call instead.
std::optional<int> ReadRegisterAction(const CommandLine& line, RegisterRequest& r, QTextStream& err)
{
    r.Words = line.Positional();
    if (r.Words.isEmpty())
        return line.Wrong(
            err, QCoreApplication::translate("RegisterCommand", "name an action (add, employees, employee, ...)"));
    // From here on Words holds only what follows the action: "rename-employee A B" leaves the two
    // words A and B.
    r.Action = r.Words.takeFirst();
    // How many words each action takes after it (-1: one or more).
    static const std::map<QString, std::pair<int, int>> arity{
        {QStringLiteral("add"), {1, -1}},
        {QStringLiteral("employees"), {0, 0}},
        {QStringLiteral("employee"), {1, 1}},
        {QStringLiteral("surveillance"), {0, 0}},
        {QStringLiteral("tools"), {0, 0}},
        {QStringLiteral("export"), {0, 0}},
        {QStringLiteral("measurements"), {1, 1}},
        {QStringLiteral("unassigned"), {0, 0}},
        {QStringLiteral("history"), {0, 1}},
        {QStringLiteral("reassign"), {1, -1}},
        {QStringLiteral("remove"), {1, -1}},
        {QStringLiteral("rename-employee"), {2, 2}},
        {QStringLiteral("merge-employees"), {2, 2}},
    };
    // The map is also the list of known actions, so whatever passes here is one of its keys;
    // RunRegister depends on that for its last branch.
    const auto known = arity.find(r.Action);
    if (known == arity.end())
        return line.Wrong(err, QCoreApplication::translate("RegisterCommand", "unknown action %1").arg(r.Action));
    const int n = static_cast<int>(r.Words.size());
    // For `history` with {0, 1} two names are too many; for `reassign` with {1, -1} the upper
    // limit is not tested. Correct, List and EmployeeDays index Words without a check of their own
    // because of this test.
    if (n < known->second.first || (known->second.second >= 0 && n > known->second.second))
        return line.Wrong(
            err, QCoreApplication::translate("RegisterCommand", "wrong number of arguments for %1").arg(r.Action));
    if (r.Is("export") && r.Xlsx.isEmpty())
        return line.Wrong(err, QCoreApplication::translate("RegisterCommand", "export needs --xlsx OUT"));
    // Refusing --pdf together with --csv also means that the later code can take Csv as false
    // whenever Pdf is set.
    if (!r.Pdf.isEmpty() && (r.Csv || !r.PrintsTable()))
        return line.Wrong(
            err, QCoreApplication::translate(
                     "RegisterCommand", "--pdf goes with employees, employee, tools or surveillance, not with --csv"));
    // Comparing the two truth values refuses both mistakes at once: reassign without --to, and
    // --to with another action. Correct can therefore dereference To for reassign.
    if (r.Is("reassign") != r.To.has_value())
        return line.Wrong(
            err, QCoreApplication::translate("RegisterCommand", "--to goes with reassign, and reassign needs it"));
    // The same comparison for --reason. After it Reason has a value for every correction, which
    // the test for a blank reason below and Correct both rely on.
    if (r.Corrects() != r.Reason.has_value())
        return line.Wrong(
            err, QCoreApplication::translate("RegisterCommand",
                                             "--reason goes with the corrections, and every correction needs it"));
    if (r.Reassign && !r.Is("add"))
        return line.Wrong(err, QCoreApplication::translate("RegisterCommand", "--reassign goes with add"));
    if (!r.Bom && !r.Csv)
        return line.Wrong(err, QCoreApplication::translate("RegisterCommand", "--no-bom goes with --csv"));
    if (r.FormatGiven && !r.Csv)
        return line.Wrong(err, QCoreApplication::translate("RegisterCommand", "--csv-locale goes with --csv"));
    // All words are converted before the register is opened, so one bad Id among several stops the
    // command before anything is changed.
    if (r.Is("reassign") || r.Is("remove")) {
        for (const QString& w : r.Words) {
            bool ok = false;
            const qint64 id = w.toLongLong(&ok);
            // toLongLong refuses "12a" and numbers too large for 64 bits; 0 and negative numbers
            // convert, so they need the second test.
            if (!ok || id < 1)
                return line.Wrong(
                    err, QCoreApplication::translate("RegisterCommand",
                                                     "%1 is no measurement Id (the numbers `register measurements "
                                                     "NAME` lists)")
                             .arg(w));
            r.Ids.push_back(id);
        }
    }
    // A reason such as "  " was given and so passed the comparison above, but would say nothing in
    // the history.
    if (r.Corrects() && r.Reason->trimmed().isEmpty())
        return line.Wrong(
            err, QCoreApplication::translate("RegisterCommand", "a correction needs a reason (--reason TEXT)"));
    return std::nullopt;
}


// Turns the arguments into a checked request, or into the exit code when there is nothing left to
// do: after the help or version text, or after a wrong call that was already explained on the
// error stream.
std::variant<RegisterRequest, int> ParseRegister(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    CommandLine line(QStringLiteral("register"), QStringLiteral("[--db DB] ACTION [ARGUMENTS]"), RegisterUsage());
    AddRegisterOptions(line);
    if (const auto done = line.Read(arguments, out, err))
        return *done;
    RegisterRequest r;
    // The values must be read before the action, whose checks look at Xlsx, Pdf, To, Reason, Csv
    // and the other fields set here.
    if (const auto code = ReadRegisterValues(line, r, err))
        return *code;
    if (const auto code = ReadRegisterAction(line, r, err))
        return *code;
    return r;
}

// A password on the command line is seen by every user in the list of processes and kept in the shell's history:
// it is refused before anything is opened. True when refused.
bool RefusePassword(const QString& db, QTextStream& err)
{
    // Only the text given with --db is examined. Empty text, text that is no register address, a
    // file and an address without a password all return false, and OpenRegister then deals with
    // them.
    const auto given = ParseRegisterAddress(db);
    if (db.trimmed().isEmpty() || !given || !given->Postgres || given->Password.isEmpty())
        return false;
    err << "tremora-cli: "
        << QCoreApplication::translate("RegisterCommand",
                                       "--db holds a password, which every user of this computer can read in the "
                                       "list of processes and the shell keeps in its history. Leave it out (%1) and "
                                       "put it in ~/.pgpass (HOST:PORT:DBNAME:USER:PASSWORD, mode 0600), or in the "
                                       "environment variable PGPASSWORD for one command, or give it when the "
                                       "Register page of the desktop program asks for it.")
               .arg(given->DisplayText())
        << Qt::endl;
    return true;
}

// Opens the register the request names (or the environment's, the preference's, the user's own); 0 when open.
int OpenRegister(Workspace& ws, const RegisterRequest& r, RegisterStore& store, QTextStream& err)
{
    QString error, warning;
    const auto address = ChooseRegisterAddress(ws.App.AppName, r.Db, &error, &warning);
    // Printed whether or not an address was found, and does not by itself stop the command.
    if (!warning.isEmpty())
        err << warning << Qt::endl;
    if (!address) {
        err << "tremora-cli: " << error << Qt::endl;
        return 1;
    }
    // Reading a register file that is not there (a mistyped --db) says so: opening it would make an empty one.
    const bool onlyReads = !r.Is("add") && !r.Corrects();
    // Applies to files only; whether a PostgreSQL register can be reached shows when it is opened.
    // `export` counts as reading here, since it writes the workbook and not the register.
    if (onlyReads && !address->Postgres && !QFileInfo::exists(address->FilePath)) {
        err << "tremora-cli: "
            << QCoreApplication::translate("RegisterCommand",
                                           "there is no register %1 (`tremora-cli register --db FILE add "
                                           "DATAFILE...` makes one)")
                   .arg(address->FilePath)
            << Qt::endl;
        return 1;
    }
    // Gives the store the name and version of this program; ExportWorkbook takes the same text
    // back from the store for the workbook.
    store.SetProgram(QStringLiteral("tremora-cli ") + BuildInfo::VersionDisplayText());
    if (!store.Open(*address)) {
        err << store.LastError() << Qt::endl;
        return 1;
    }
    return 0;
}

// Ends a reading action after a store call that returned no value. Call it directly after that
// call, so that LastError still speaks of it.
int Failed(const RegisterStore& store, QTextStream& err)
{
    err << store.LastError() << Qt::endl;
    return 1;
}

// reassign, remove, rename-employee, merge-employees: each written to the history with its reason.
int Correct(RegisterStore& store, const RegisterRequest& r, QTextStream& out, QTextStream& err)
{
    // Each branch gives the number of measurements changed, or no value when the store failed. The
    // order of the words matters: the old name or the one merged away comes first, the name that
    // remains second.
    std::optional<int> changed;
    if (r.Is("reassign"))
        changed = store.Reassign(r.Ids, *r.To, *r.Reason);
    else if (r.Is("remove"))
        changed = store.Remove(r.Ids, *r.Reason);
    else if (r.Is("rename-employee"))
        changed = store.RenameEmployee(r.Words[0], r.Words[1], *r.Reason);
    else
        changed = store.MergeEmployees(r.Words[0], r.Words[1], *r.Reason);
    if (!changed) {
        err << "tremora-cli: " << store.LastError() << Qt::endl;
        return 1;
    }
    // A count of 0 is a success as well and prints with the plural text, for example "0
    // measurements removed".
    const bool one = *changed == 1;
    const QString text =
        r.Is("remove")     ? (one ? QCoreApplication::translate("RegisterCommand", "1 measurement removed")
                                  : QCoreApplication::translate("RegisterCommand", "%1 measurements removed"))
        : r.Is("reassign") ? (one ? QCoreApplication::translate("RegisterCommand", "1 measurement reassigned")
                                  : QCoreApplication::translate("RegisterCommand", "%1 measurements reassigned"))
                           : (one ? QCoreApplication::translate("RegisterCommand", "1 measurement moved")
                                  : QCoreApplication::translate("RegisterCommand", "%1 measurements moved"));
    // The singular texts have no place for a number, and arg() on a text without one makes Qt
    // print a warning, so only the plural goes through it.
    out << (one ? text : text.arg(*changed)) << Qt::endl;
    return 0;
}

// measurements, unassigned, history: lists that print as text or CSV only.
int List(RegisterStore& store, const RegisterRequest& r, QTextStream& out, QTextStream& err)
{
    RegisterTable table;
    if (r.Is("history")) {
        // Without NAME an empty string is passed, which asks for the history of the whole
        // register.
        const auto changes = store.History(r.Words.isEmpty() ? QString() : r.Words[0]);
        if (!changes)
            return Failed(store, err);
        table = HistoryTable(*changes);
    } else {
        // The kind and --removed reach the store only for `measurements`; `unassigned` takes
        // neither.
        const auto list =
            r.Is("unassigned") ? store.Unassigned() : store.Measurements(r.Words[0], r.Kind, r.WithRemoved);
        if (!list)
            return Failed(store, err);
        table = r.Is("unassigned") ? UnassignedTable(*list) : MeasurementsTable(r.Words[0], *list);
    }
    // The byte-order mark, if wanted, was already written by RunRegister, so the table is printed
    // without one here.
    out << (r.Csv ? CsvText(table, r.Format) : AlignedText(table));
    return 0;
}

// employee NAME: the employee's days of one kind, or of every kind under its heading.
int EmployeeDays(Workspace& ws, RegisterStore& store, const RegisterRequest& r, const RegisterCriteria& criteria,
                 QTextStream& out, QTextStream& err)
{
    // Takes one of two ways: text or CSV without a chosen kind prints a table for each kind held,
    // while a chosen kind or a PDF prints a single table through Output.
    const QString name = r.Words.first();
    const auto kinds = store.KindsOf(name);
    if (!kinds)
        return Failed(store, err);
    // No kinds means that nothing is held under this name, which is reported as an unknown
    // employee instead of printing an empty table.
    if (kinds->empty()) {
        err << "tremora-cli: "
            << QCoreApplication::translate("RegisterCommand", "no employee %1 in the register %2")
                   .arg(VisibleControls(name), store.AddressText())
            << Qt::endl;
        return 1;
    }
    // Each kind is read and printed in turn, so when reading the second one fails, the first is
    // already on the output and the command still ends with 1.
    if (r.Kind == 0 && r.Pdf.isEmpty()) {
        for (std::size_t i = 0; i < kinds->size(); ++i) {
            const int k = (*kinds)[i];
            const auto days = store.Days(name, k, criteria);
            if (!days)
                return Failed(store, err);
            const RegisterTable table = DaysTable(name, k, *days);
            // The CSV's line stays English, as its headings do.
            const QString heading = r.Csv    ? KindName(k) + QStringLiteral(" days")
                                    : k == 2 ? QCoreApplication::translate("RegisterCommand", "Whole-body days")
                                             : QCoreApplication::translate("RegisterCommand", "Hand-arm days");
            // A blank line separates the tables, none comes before the first. CSV output uses
            // "\r\n" around the headings, text uses "\n". For kinds 1 and 2 as text: heading,
            // table, blank line, heading, table.
            out << (i > 0 ? (r.Csv ? "\r\n" : "\n") : "") << heading << (r.Csv ? "\r\n" : "\n")
                << (r.Csv ? CsvText(table, r.Format) : AlignedText(table));
        }
        return 0;
    }
    // A PDF report holds one kind, so without --hand-arm or --whole-body it takes the first one
    // held. The list is not empty here, as that case returned above.
    const int kind = r.Kind == 0 ? kinds->front() : r.Kind;
    // Catches a kind that was asked for but is not held, such as --whole-body for someone with
    // hand-arm days only, and says so rather than printing an empty table.
    if (std::find(kinds->begin(), kinds->end(), kind) == kinds->end()) {
        err << "tremora-cli: "
            << (kind == 2 ? QCoreApplication::translate("RegisterCommand", "%1 has no whole-body days in the register")
                          : QCoreApplication::translate("RegisterCommand", "%1 has no hand-arm days in the register"))
                   .arg(VisibleControls(name))
            << Qt::endl;
        return 1;
    }
    const auto days = store.Days(name, kind, criteria);
    if (!days)
        return Failed(store, err);
    const RegisterTable table = DaysTable(name, kind, *days);
    const QString shown = ShownRegisterAddress(store.AddressText());
    // The lambda refers to the locals of this function; that holds because Output calls it, if at
    // all, before it returns.
    return Output(
        ws, table, r.Pdf, r.Csv, r.Format, [&] { return DaysReport(table, name, kind, *days, shown, criteria); }, out, err);
}

// employees, surveillance, tools: tables that print as text, CSV or a PDF report.
int Table(Workspace& ws, RegisterStore& store, const RegisterRequest& r, const RegisterCriteria& criteria,
          QTextStream& out, QTextStream& err)
{
    // The register's address in the form shown to readers; the reports print it, text and CSV do
    // not use it.
    const QString shown = ShownRegisterAddress(store.AddressText());
    if (r.Is("employees")) {
        const auto lines = store.Employees(criteria);
        if (!lines)
            return Failed(store, err);
        // The second argument is true for text and also for a PDF, as the two options exclude each
        // other, and false for CSV, whose headings and cells must not change with the language.
        const RegisterTable table = EmployeesTable(*lines, !r.Csv);
        return Output(
            ws, table, r.Pdf, r.Csv, r.Format, [&] { return EmployeesReport(table, shown, criteria); }, out, err);
    }
    if (r.Is("surveillance")) {
        // The threshold and the day are settled once and given to both the query and the report,
        // so the report states the values its table was made with.
        const int n = r.MinDays.value_or(StoredSurveillanceDays(ws.App.AppName));
        const QDate day = r.AsOf.isValid() ? r.AsOf : ws.Now().Now().date();
        const auto lines = store.Surveillance(criteria, n, day);
        if (!lines)
            return Failed(store, err);
        const RegisterTable table = SurveillanceTable(*lines, !r.Csv);
        return Output(
            ws, table, r.Pdf, r.Csv, r.Format, [&] { return SurveillanceReport(table, shown, n, day); }, out, err);
    }
    // Reached for `tools` alone: RunRegister sends only table actions here and handles `employee`
    // before. The tools are read without criteria.
    const auto tools = store.Tools();
    if (!tools)
        return Failed(store, err);
    const RegisterTable table = ToolsTable(*tools);
    return Output(
        ws, table, r.Pdf, r.Csv, r.Format, [&] { return ToolsReport(table, shown); }, out, err);
}

// export --xlsx OUT: every table in one workbook.
int ExportWorkbook(Workspace& ws, RegisterStore& store, const RegisterRequest& r, const RegisterCriteria& criteria,
                   QTextStream& err)
{
    // The threshold and the day fall back to the same values as in Table, so the workbook and
    // `surveillance` agree when run with the same options on the same day.
    const auto tables =
        RegisterWorkbookTables(store, criteria, r.MinDays.value_or(StoredSurveillanceDays(ws.App.AppName)),
                               r.AsOf.isValid() ? r.AsOf : ws.Now().Now().date());
    if (!tables)
        return Failed(store, err);
    RegisterWorkbookOptions book;
    book.Title = QStringLiteral("Exposure register");
    book.Program = store.Program();
    QString error, warning;
    if (!WriteRegisterWorkbook(r.Xlsx, *tables, book, &error, &warning)) {
        err << "tremora-cli: " << error << Qt::endl;
        return 1;
    }
    // A warning comes with a workbook that was written, so it is shown but the exit code stays 0.
    if (!warning.isEmpty())
        err << "tremora-cli: " << warning << Qt::endl;
    return 0;
}

}  // namespace

// Parses the call, refuses a password, loads the settings, opens the register and passes the
// request to the function for its action. Returns 0 when done, 1 when reading, opening or writing
// failed, and 2 when the call is refused for a password; the parser supplies the code of other
// wrong calls.
int RunRegister(Workspace& ws, const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    const auto parsed = ParseRegister(arguments, out, err);
    if (const int* code = std::get_if<int>(&parsed))
        return *code;
    const RegisterRequest& r = std::get<RegisterRequest>(parsed);
    // Stands before the settings and the register are touched, so that a refused call has no
    // effect at all.
    if (RefusePassword(r.Db, err))
        return 2;
    // The user's criteria and points, as the desktop program has them; the store is only read.
    LoadSettings(ws);
    RegisterStore store;
    if (const int code = OpenRegister(ws, r, store, err); code != 0)
        return code;
    // Must come after LoadSettings, which fills the preferences these criteria are taken from.
    const RegisterCriteria criteria = CriteriaOf(ws.Prefs);
    // Comes before the byte-order mark below because `add` prints messages to be read, not a
    // table.
    if (r.Is("add"))
        return Add(ws, store, r.Words, r.Reassign, out, err);
    // CSV starts with a byte-order mark, so spreadsheets read its accents and units right.
    if (r.Csv && r.Bom)
        out << QChar(0xFEFF);
    if (r.Corrects())
        return Correct(store, r, out, err);
    if (r.Is("measurements") || r.Is("unassigned") || r.Is("history"))
        return List(store, r, out, err);
    if (r.Is("employee"))
        return EmployeeDays(ws, store, r, criteria, out, err);
    if (r.PrintsTable())
        return Table(ws, store, r, criteria, out, err);
    // Only `export` is left, since ReadRegisterAction lets no unknown action through. An action
    // added to its map without a branch above would end up here and be treated as an export.
    return ExportWorkbook(ws, store, r, criteria, err);
}
