// tremora-cli register [--db DB] add FILE... | employees [--csv|--pdf OUT]
//                                | employee NAME [--csv|--pdf OUT] [--hand-arm|--whole-body] | tools [--csv|--pdf OUT]
//                                | surveillance [--min-days N] [--as-of DATE] [--csv|--pdf OUT] | export --xlsx OUT
// The exposure register from the command line: adds the measurements of datafiles and prints or exports the
// employees' days, or prints them as PDF reports. DB is an SQLite file or postgresql://USER[:PASSWORD]@HOST[:PORT]/DBNAME; without it the
// register is TREMORA_REGISTER's, the preference RegisterDatabase's, or the user's own file.
#include "CliCommand.h"
#include "app/PreferencesStore.h"
#include "app/Workspace.h"
#include "datafiles/FileManager.h"
#include "register/RegisterEntries.h"
#include "register/RegisterReport.h"
#include "register/RegisterStore.h"

#include <QFileInfo>
#include <functional>

#ifdef TREMORA_CLI_REPORT
#include "register/RegisterPrinting.h"
#endif

namespace {

const char* const RegisterUsage =
    "usage: tremora-cli register [--db DB] add FILE...\n"
    "       tremora-cli register [--db DB] employees [--csv|--pdf OUT]\n"
    "       tremora-cli register [--db DB] employee NAME [--csv|--pdf OUT] [--hand-arm|--whole-body]\n"
    "       tremora-cli register [--db DB] tools [--csv|--pdf OUT]\n"
    "       tremora-cli register [--db DB] surveillance [--min-days N] [--as-of YYYY-MM-DD] [--csv|--pdf OUT]\n"
    "       tremora-cli register [--db DB] export --xlsx OUT [--min-days N] [--as-of YYYY-MM-DD]";

int Usage(QTextStream& err)
{
    err << RegisterUsage << Qt::endl;
    return 2;
}

int Add(Workspace& ws, RegisterStore& store, const QStringList& files, QTextStream& out, QTextStream& err)
{
    if (files.isEmpty())
        return Usage(err);
    RegisterExtract extract;
    bool failed = false;
    for (const QString& file : files) {
        ws.OpenFolders.Clear();
        if (!OpenDatafile(ws, file)) {
            err << "tremora-cli: cannot read " << file << Qt::endl;
            failed = true;
            continue;
        }
        const QString source = QFileInfo(file).absoluteFilePath();
        for (const auto& folder : ws.OpenFolders)
            AddRegisterEntries(ws.Prefs, *folder, source, extract);
    }
    ws.OpenFolders.Clear();
    if (failed)
        return 1;
    const auto result = store.Add(extract.Entries);
    if (!result) {
        err << store.LastError() << Qt::endl;
        return 1;
    }
    out << result->Added << " added, " << result->Held << " already held";
    if (extract.Skipped > 0)
        out << ", " << extract.Skipped << " skipped (not hand-arm or whole-body, deleted, excluded or unreadable)";
    out << Qt::endl;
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
    QString xlsx;
    QString pdf;
    std::optional<int> minDays;
    int kind = 0;
    QDate asOf;
    QStringList words;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--db") && i + 1 < arguments.size()) {
            db = arguments[++i];
        } else if (a.startsWith(QLatin1String("--db="))) {
            db = a.mid(5);
        } else if (a == QLatin1String("--csv")) {
            csv = true;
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
    const bool known = action == QLatin1String("add") || action == QLatin1String("employees") ||
                       action == QLatin1String("employee") || action == QLatin1String("surveillance") ||
                       action == QLatin1String("tools") || action == QLatin1String("export");
    if (!known || (action == QLatin1String("employee") && words.size() != 1) ||
        (action != QLatin1String("employee") && action != QLatin1String("add") && !words.isEmpty()) ||
        (action == QLatin1String("export") && xlsx.isEmpty()) ||
        (!pdf.isEmpty() && (csv || action == QLatin1String("add") || action == QLatin1String("export"))))
        return Usage(err);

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
    RegisterStore store;
    if (!store.Open(*address)) {
        err << store.LastError() << Qt::endl;
        return 1;
    }
    const RegisterCriteria criteria = CriteriaOf(ws.Prefs);
    const auto failed = [&] {
        err << store.LastError() << Qt::endl;
        return 1;
    };

    if (action == QLatin1String("add"))
        return Add(ws, store, words, out, err);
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
            err << "tremora-cli: no employee " << name << " in the register " << store.AddressText() << Qt::endl;
            return 1;
        }
        if (kind == 0)
            kind = kinds->front();
        if (std::find(kinds->begin(), kinds->end(), kind) == kinds->end()) {
            err << "tremora-cli: " << name << " has no " << KindName(kind).toLower() << " days in the register"
                << Qt::endl;
            return 1;
        }
        const auto days = store.Days(name, kind);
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
    if (!WriteRegisterWorkbook(xlsx, *tables, &error)) {
        err << "tremora-cli: " << error << Qt::endl;
        return 1;
    }
    return 0;
}
