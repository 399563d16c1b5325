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
#include "core/app/BuildInfo.h"
#include "core/app/PreferencesStore.h"
#include "core/app/Workspace.h"
#include "core/assessment/SafeText.h"
#include "core/datafiles/FileManager.h"
#include "core/register/RegisterEntries.h"
#include "core/register/RegisterReport.h"
#include "core/register/RegisterStore.h"
#include "core/register/RegisterWorkbook.h"

#include <QFileInfo>
#include <functional>
#include <map>

#ifdef TREMORA_CLI_REPORT
#include "gui/printing/RegisterPrinting.h"
#endif

namespace {

const char* const RegisterUsage =
    "usage: tremora-cli register [--db DB] add [--reassign] FILE...\n"
    "       tremora-cli register [--db DB] employees [--csv [--no-bom]|--pdf OUT]\n"
    "       tremora-cli register [--db DB] employee NAME [--csv|--pdf OUT] [--hand-arm|--whole-body]\n"
    "       tremora-cli register [--db DB] tools [--csv|--pdf OUT]\n"
    "       tremora-cli register [--db DB] surveillance [--min-days N] [--as-of YYYY-MM-DD] [--csv|--pdf OUT]\n"
    "       tremora-cli register [--db DB] export --xlsx OUT [--min-days N] [--as-of YYYY-MM-DD]\n"
    "       tremora-cli register [--db DB] measurements NAME [--hand-arm|--whole-body] [--removed] [--csv]\n"
    "       tremora-cli register [--db DB] unassigned [--csv]\n"
    "       tremora-cli register [--db DB] history [NAME] [--csv]\n"
    "       tremora-cli register [--db DB] reassign ID... --to NAME --reason TEXT\n"
    "       tremora-cli register [--db DB] remove ID... --reason TEXT\n"
    "       tremora-cli register [--db DB] rename-employee OLD NEW --reason TEXT\n"
    "       tremora-cli register [--db DB] merge-employees FROM INTO --reason TEXT\n"
    "Measurements are named by the Id that `measurements` and `unassigned` list. Nothing is deleted: a removed\n"
    "or reassigned measurement stays in the register, marked, and `history` lists every correction.\n"
    "CSV starts with a UTF-8 byte-order mark (--no-bom leaves it out); text cells a spreadsheet would take for a\n"
    "formula start with an apostrophe.";

int Usage(QTextStream& err)
{
    err << RegisterUsage << Qt::endl;
    return 2;
}

int Add(Workspace& ws, RegisterStore& store, const QStringList& files, bool reassign, QTextStream& out,
        QTextStream& err)
{
    if (files.isEmpty())
        return Usage(err);
    // File by file in one transaction, so only one datafile's measurements are held at a time; a file that
    // cannot be read is named, the rest are still read to name them too, and then nothing is added.
    RegisterExtract extract;
    int next = 0;
    bool failed = false;
    const auto source = [&](std::vector<RegisterEntry>& batch, QString& error) {
        while (next < files.size()) {
            const QString& file = files[next++];
            ws.OpenFolders.Clear();
            if (!OpenDatafile(ws, file)) {
                err << "tremora-cli: cannot read " << VisibleControls(file) << Qt::endl;
                failed = true;
                continue;
            }
            if (failed)
                continue;
            const QString path = QFileInfo(file).absoluteFilePath();
            extract.Entries.clear();
            for (const auto& folder : ws.OpenFolders)
                AddRegisterEntries(ws.Prefs, *folder, path, extract);
            ws.OpenFolders.Clear();
            batch.swap(extract.Entries);
            return true;
        }
        ws.OpenFolders.Clear();
        if (failed)
            error = QStringLiteral("tremora-cli: nothing was added");
        return false;
    };
    RegisterAddOptions options;
    options.ApplyCorrections = reassign;
    const auto result = store.AddFrom(source, files.size(), options);
    if (failed)
        return 1;
    if (!result) {
        err << store.LastError() << Qt::endl;
        return 1;
    }
    out << result->Added << " added, " << result->Held << " already held";
    if (extract.NoDate > 0)
        out << ", " << extract.NoDate << " skipped: no real date";
    if (extract.Skipped > extract.NoDate)
        out << ", " << extract.Skipped - extract.NoDate
            << " skipped (not hand-arm or whole-body, deleted, excluded or unreadable)";
    if (result->Unassigned > 0)
        out << ", " << result->Unassigned << " under no employee's name (see: register unassigned)";
    if (result->Cut > 0)
        out << ", " << result->Cut << " with a name, tool or location cut to " << RegisterStore::MaxTextLength
            << " characters";
    out << Qt::endl;
    for (const auto& c : result->Corrections) {
        const QString what = c.Count == 1 ? QStringLiteral("1 measurement") : QStringLiteral("%1 measurements").arg(c.Count);
        if (reassign)
            out << what << " of " << VisibleControls(c.SourceFile) << " reassigned from " << VisibleControls(c.From)
                << " to " << VisibleControls(c.To) << Qt::endl;
        else
            out << what << " of " << VisibleControls(c.SourceFile) << (c.Count == 1 ? " is" : " are")
                << " held under " << VisibleControls(c.From) << " and now " << (c.Count == 1 ? "reads " : "read ")
                << VisibleControls(c.To)
                << ": run again with --reassign to correct " << (c.Count == 1 ? "it" : "them") << Qt::endl;
    }
    return 0;
}

// Prints the table (--csv: as CSV, otherwise aligned) or writes its report as PDF.
int Output(Workspace& ws, const RegisterTable& table, const QString& pdf, bool csv,
           const std::function<RegisterReport()>& report, QTextStream& out, QTextStream& err)
{
    if (pdf.isEmpty()) {
        out << (csv ? CsvText(table) : AlignedText(table));
        return 0;
    }
#ifdef TREMORA_CLI_REPORT
    QString error;
    if (!WriteRegisterReportPdf(ws, pdf, report(), error)) {
        err << "tremora-cli: " << error << Qt::endl;
        return 1;
    }
    return 0;
#else
    (void)ws;
    (void)report;
    err << "tremora-cli: this build prints no PDF reports (built without the desktop program)" << Qt::endl;
    return 1;
#endif
}

}  // namespace

int RunRegister(Workspace& ws, const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QString db;
    bool csv = false;
    bool bom = true;
    QString xlsx;
    QString pdf;
    std::optional<int> minDays;
    int kind = 0;
    QDate asOf;
    QStringList words;
    bool reassign = false, withRemoved = false;
    std::optional<QString> to, reason;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--db") && i + 1 < arguments.size()) {
            db = arguments[++i];
        } else if (a.startsWith(QLatin1String("--db="))) {
            db = a.mid(5);
        } else if (a == QLatin1String("--csv")) {
            csv = true;
        } else if (a == QLatin1String("--no-bom")) {
            bom = false;
        } else if (a == QLatin1String("--xlsx") && i + 1 < arguments.size()) {
            xlsx = arguments[++i];
        } else if (a == QLatin1String("--pdf") && i + 1 < arguments.size()) {
            pdf = arguments[++i];
        } else if (a == QLatin1String("--min-days") && i + 1 < arguments.size()) {
            bool ok = false;
            minDays = arguments[++i].toInt(&ok);
            if (!ok || *minDays < 1) {
                err << "tremora-cli: --min-days takes a whole number of at least 1" << Qt::endl;
                return 2;
            }
        } else if (a == QLatin1String("--as-of") && i + 1 < arguments.size()) {
            asOf = QDate::fromString(arguments[++i], Qt::ISODate);
            if (!asOf.isValid()) {
                err << "tremora-cli: --as-of takes a date YYYY-MM-DD" << Qt::endl;
                return 2;
            }
        } else if (a == QLatin1String("--reassign")) {
            reassign = true;
        } else if (a == QLatin1String("--removed")) {
            withRemoved = true;
        } else if (a == QLatin1String("--to") && i + 1 < arguments.size()) {
            to = arguments[++i];
        } else if (a == QLatin1String("--reason") && i + 1 < arguments.size()) {
            reason = arguments[++i];
        } else if (a == QLatin1String("--hand-arm")) {
            kind = 1;
        } else if (a == QLatin1String("--whole-body")) {
            kind = 2;
        } else if (a.startsWith(QLatin1String("--"))) {
            return Usage(err);
        } else {
            words << a;
        }
    }
    if (words.isEmpty())
        return Usage(err);
    const QString action = words.takeFirst();
    const auto is = [&](const char* name) { return action == QLatin1String(name); };
    // How many words each action takes after it (-1: one or more).
    const std::map<QString, std::pair<int, int>> arity{
        {QStringLiteral("add"), {1, -1}},          {QStringLiteral("employees"), {0, 0}},
        {QStringLiteral("employee"), {1, 1}},      {QStringLiteral("surveillance"), {0, 0}},
        {QStringLiteral("tools"), {0, 0}},         {QStringLiteral("export"), {0, 0}},
        {QStringLiteral("measurements"), {1, 1}},  {QStringLiteral("unassigned"), {0, 0}},
        {QStringLiteral("history"), {0, 1}},       {QStringLiteral("reassign"), {1, -1}},
        {QStringLiteral("remove"), {1, -1}},       {QStringLiteral("rename-employee"), {2, 2}},
        {QStringLiteral("merge-employees"), {2, 2}},
    };
    const auto known = arity.find(action);
    if (known == arity.end())
        return Usage(err);
    const int n = static_cast<int>(words.size());
    const bool printsTable = is("employees") || is("employee") || is("surveillance") || is("tools");
    const bool corrects = is("reassign") || is("remove") || is("rename-employee") || is("merge-employees");
    if (n < known->second.first || (known->second.second >= 0 && n > known->second.second) ||
        (is("export") && xlsx.isEmpty()) || (!pdf.isEmpty() && (csv || !printsTable)) ||
        (is("reassign") != to.has_value()) || (corrects != reason.has_value()) || (reassign && !is("add")) ||
        (!bom && !csv))
        return Usage(err);
    std::vector<qint64> ids;
    if (is("reassign") || is("remove")) {
        for (const QString& w : words) {
            bool ok = false;
            const qint64 id = w.toLongLong(&ok);
            if (!ok || id < 1) {
                err << "tremora-cli: " << VisibleControls(w) << " is no measurement Id (the numbers `register measurements NAME` lists)"
                    << Qt::endl;
                return 2;
            }
            ids.push_back(id);
        }
    }
    if (corrects && reason->trimmed().isEmpty()) {
        err << "tremora-cli: a correction needs a reason (--reason TEXT)" << Qt::endl;
        return 2;
    }

    // A password on the command line is seen by every user in the list of processes and kept in the shell's
    // history: it is refused before anything is opened.
    if (const auto given = ParseRegisterAddress(db); !db.trimmed().isEmpty() && given && given->Postgres &&
                                                     !given->Password.isEmpty()) {
        err << "tremora-cli: --db holds a password, which every user of this computer can read in the list of "
               "processes and the shell keeps in its history. Leave it out ("
            << given->DisplayText()
            << ") and put it in ~/.pgpass (HOST:PORT:DBNAME:USER:PASSWORD, mode 0600), or in the environment "
               "variable PGPASSWORD for one command, or give it when the Register page of the desktop program "
               "asks for it."
            << Qt::endl;
        return 2;
    }

    // The user's criteria and points, as the desktop program has them; the store is only read.
    LoadSettings(ws);
    QString error, warning;
    const auto address = ChooseRegisterAddress(ws.App.AppName, db, &error, &warning);
    if (!warning.isEmpty())
        err << warning << Qt::endl;
    if (!address) {
        err << "tremora-cli: " << error << Qt::endl;
        return 1;
    }
    // Reading a register file that is not there (a mistyped --db) says so: opening it would make an empty one.
    const bool onlyReads = !is("add") && !corrects;
    if (onlyReads && !address->Postgres && !QFileInfo::exists(address->FilePath)) {
        err << "tremora-cli: there is no register " << address->FilePath
            << " (`tremora-cli register --db FILE add DATAFILE...` makes one)" << Qt::endl;
        return 1;
    }
    RegisterStore store;
    store.SetProgram(QStringLiteral("tremora-cli ") + BuildInfo::VersionDisplayText());
    if (!store.Open(*address)) {
        err << store.LastError() << Qt::endl;
        return 1;
    }
    const RegisterCriteria criteria = CriteriaOf(ws.Prefs);
    const auto failed = [&] {
        err << store.LastError() << Qt::endl;
        return 1;
    };

    if (is("add"))
        return Add(ws, store, words, reassign, out, err);
    // CSV starts with a byte-order mark, so spreadsheets read its accents and units right.
    if (csv && bom)
        out << QChar(0xFEFF);
    if (corrects) {
        std::optional<int> changed;
        if (is("reassign"))
            changed = store.Reassign(ids, *to, *reason);
        else if (is("remove"))
            changed = store.Remove(ids, *reason);
        else if (is("rename-employee"))
            changed = store.RenameEmployee(words[0], words[1], *reason);
        else
            changed = store.MergeEmployees(words[0], words[1], *reason);
        if (!changed) {
            err << "tremora-cli: " << store.LastError() << Qt::endl;
            return 1;
        }
        out << *changed << (*changed == 1 ? " measurement " : " measurements ")
            << (is("remove") ? "removed" : is("reassign") ? "reassigned" : "moved") << Qt::endl;
        return 0;
    }
    if (is("measurements") || is("unassigned")) {
        const auto list = is("unassigned") ? store.Unassigned() : store.Measurements(words[0], kind, withRemoved);
        if (!list)
            return failed();
        const RegisterTable table =
            is("unassigned") ? UnassignedTable(*list) : MeasurementsTable(words[0], *list);
        out << (csv ? CsvText(table) : AlignedText(table));
        return 0;
    }
    if (is("history")) {
        const auto changes = store.History(words.isEmpty() ? QString() : words[0]);
        if (!changes)
            return failed();
        const RegisterTable table = HistoryTable(*changes);
        out << (csv ? CsvText(table) : AlignedText(table));
        return 0;
    }
    if (action == QLatin1String("employees")) {
        const auto lines = store.Employees(criteria);
        if (!lines)
            return failed();
        const RegisterTable table = EmployeesTable(*lines, !csv);
        return Output(ws, table, pdf, csv, [&] { return EmployeesReport(table, ShownRegisterAddress(store.AddressText()), criteria); }, out, err);
    }
    if (action == QLatin1String("employee")) {
        const QString name = words.first();
        const auto kinds = store.KindsOf(name);
        if (!kinds)
            return failed();
        if (kinds->empty()) {
            err << "tremora-cli: no employee " << VisibleControls(name) << " in the register " << store.AddressText() << Qt::endl;
            return 1;
        }
        if (kind == 0 && pdf.isEmpty()) {
            // Every kind the employee has, each under its heading.
            for (std::size_t i = 0; i < kinds->size(); ++i) {
                const int k = (*kinds)[i];
                const auto days = store.Days(name, k, criteria);
                if (!days)
                    return failed();
                const RegisterTable table = DaysTable(name, k, *days);
                out << (i > 0 ? (csv ? "\r\n" : "\n") : "") << KindName(k) << " days" << (csv ? "\r\n" : "\n")
                    << (csv ? CsvText(table) : AlignedText(table));
            }
            return 0;
        }
        if (kind == 0)
            kind = kinds->front();
        if (std::find(kinds->begin(), kinds->end(), kind) == kinds->end()) {
            err << "tremora-cli: " << VisibleControls(name) << " has no " << KindName(kind).toLower() << " days in the register"
                << Qt::endl;
            return 1;
        }
        const auto days = store.Days(name, kind, criteria);
        if (!days)
            return failed();
        const RegisterTable table = DaysTable(name, kind, *days);
        return Output(ws, table, pdf, csv,
                      [&] { return DaysReport(table, name, kind, *days, ShownRegisterAddress(store.AddressText()), criteria); }, out, err);
    }
    if (action == QLatin1String("surveillance")) {
        const int n = minDays.value_or(StoredSurveillanceDays(ws.App.AppName));
        const QDate day = asOf.isValid() ? asOf : ws.Now().Now().date();
        const auto lines = store.Surveillance(criteria, n, day);
        if (!lines)
            return failed();
        const RegisterTable table = SurveillanceTable(*lines, !csv);
        return Output(ws, table, pdf, csv, [&] { return SurveillanceReport(table, ShownRegisterAddress(store.AddressText()), n, day); }, out,
                      err);
    }
    if (action == QLatin1String("tools")) {
        const auto tools = store.Tools();
        if (!tools)
            return failed();
        const RegisterTable table = ToolsTable(*tools);
        return Output(ws, table, pdf, csv, [&] { return ToolsReport(table, ShownRegisterAddress(store.AddressText())); }, out, err);
    }
    // export
    const auto tables = RegisterWorkbookTables(store, criteria, minDays.value_or(StoredSurveillanceDays(ws.App.AppName)),
                                               asOf.isValid() ? asOf : ws.Now().Now().date());
    if (!tables)
        return failed();
    RegisterWorkbookOptions book;
    book.Title = QStringLiteral("Exposure register");
    book.Program = store.Program();
    if (!WriteRegisterWorkbook(xlsx, *tables, book, &error, &warning)) {
        err << "tremora-cli: " << error << Qt::endl;
        return 1;
    }
    if (!warning.isEmpty())
        err << "tremora-cli: " << warning << Qt::endl;
    return 0;
}
