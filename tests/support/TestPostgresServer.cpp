/*
 * Runs a private PostgreSQL server in a temporary folder. Shared() starts one on demand and keeps
 * it until StopShared(). Start() prepares the folder, has initdb create the data and picks a port;
 * Launch() then runs postgres and waits until it takes connections. Restart() launches again on
 * the same folder and port, so the databases remain. CreateDatabase() and Url() then give a test
 * something to connect to.
 */
#include "TestPostgresServer.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <csignal>
#include <pwd.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

std::unique_ptr<TestPostgresServer>& SharedServer()
{
    // Destroyed at normal exit, which stops a server that StopShared() was not called for.
    static std::unique_ptr<TestPostgresServer> server;
    return server;
}

QString& SharedError()
{
    // Empty as long as no start has failed; Shared() relies on that.
    static QString error;
    return error;
}

// The newest installed server's programs (Debian keeps them per major version).
QString ServerBinFolder()
{
    const QDir versions(QStringLiteral("/usr/lib/postgresql"));
    QStringList names = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Compared as numbers, since as text "9" would rank above "10". A name that is not a number
    // counts as 0 and goes last. The loop then passes over versions without initdb.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
    for (const QString& v : names)
        if (QFile::exists(versions.filePath(v + QStringLiteral("/bin/initdb"))))
            return versions.filePath(v + QStringLiteral("/bin"));
    return QString();
}

int FreePort()
{
    QTcpServer probe;
    // Port 0 makes the system pick an unused one. The probe closes on return, which frees the port
    // for postgres; 0 is returned when listening fails.
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

// The command that runs `program` as the server's user: "nobody" when we are root.
void AsServerUser(QString& program, QStringList& args, bool endWithParent)
{
    // initdb and postgres refuse to run as root, hence the switch; for other users the command
    // stays as it is.
    if (geteuid() != 0)
        return;
    const passwd* nobody = getpwnam("nobody");
    QStringList wrapped{QStringLiteral("--reuid=%1").arg(nobody ? nobody->pw_uid : 65534),
                        QStringLiteral("--regid=%1").arg(nobody ? nobody->pw_gid : 65534), QStringLiteral("--clear-groups")};
    // Left to setpriv because a change of user clears a death signal set earlier.
    if (endWithParent)
        wrapped << QStringLiteral("--pdeathsig=SIGQUIT");
    // The "--" keeps setpriv from reading the program's options as its own: `postgres -D x`
    // becomes `setpriv ... -- postgres -D x`. setpriv then replaces itself with the program, so
    // the process id QProcess knows is the server's.
    wrapped << QStringLiteral("--") << program << args;
    program = QStringLiteral("setpriv");
    args = wrapped;
}

}  // namespace

TestPostgresServer* TestPostgresServer::Shared()
{
    auto& server = SharedServer();
    // A failed start is remembered, so later calls return null at once instead of going through
    // initdb again. After StopShared() a new server can be started.
    if (!server && SharedError().isEmpty()) {
        auto s = std::make_unique<TestPostgresServer>();
        QString error;
        if (s->Start(&error))
            server = std::move(s);
        else
            SharedError() = error.isEmpty() ? QStringLiteral("the server did not start") : error;
    }
    return server.get();
}

QString TestPostgresServer::StartError()
{
    return SharedError();
}

void TestPostgresServer::StopShared()
{
    SharedServer().reset();
}

TestPostgresServer::~TestPostgresServer()
{
    // Runs before the members are destroyed, so the temporary folder is not removed under a
    // running server.
    Stop();
}

bool TestPostgresServer::RunTool(const QString& tool, const QStringList& toolArgs, QString* error, bool asServerUser)
{
    QString program = bin_ + QLatin1Char('/') + tool;
    QStringList args = toolArgs;
    // For initdb, which must own the data it creates. Client tools only connect and can run as the
    // current user.
    if (asServerUser)
        AsServerUser(program, args, false);
    QProcess p;
    p.setWorkingDirectory(folder_->path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), QString::fromLatin1(Password));
    p.setProcessEnvironment(env);
    // Puts the tool's error output into what readAll() returns for the message below.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(180000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (error)
            *error = tool + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAll()) + p.errorString();
        return false;
    }
    return true;
}

bool TestPostgresServer::Start(QString* error)
{
    bin_ = ServerBinFolder();
    if (bin_.isEmpty()) {
        *error = QStringLiteral("no PostgreSQL server is installed (the package postgresql)");
        return false;
    }
    folder_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tremora-pg-XXXXXX"));
    if (!folder_->isValid()) {
        *error = QStringLiteral("cannot make a temporary folder");
        return false;
    }
    const QString base = folder_->path();
    const QString pwfile = base + QStringLiteral("/pw");
    {
        // The inner scope closes the file, so the password is written out before initdb reads it.
        QFile f(pwfile);
        if (!f.open(QIODevice::WriteOnly)) {
            *error = QStringLiteral("cannot write the password file");
            return false;
        }
        f.write(Password);
    }
    // The temporary folder is open to its owner only, so nobody could neither enter it nor create
    // the data there unless it is handed over.
    if (geteuid() == 0) {
        const passwd* nobody = getpwnam("nobody");
        const uid_t uid = nobody ? nobody->pw_uid : 65534;
        const gid_t gid = nobody ? nobody->pw_gid : 65534;
        if (chown(QFile::encodeName(base).constData(), uid, gid) != 0 ||
            chown(QFile::encodeName(pwfile).constData(), uid, gid) != 0) {
            *error = QStringLiteral("cannot hand the temporary folder to nobody");
            return false;
        }
    }
    // The C locale makes the sort order the same on every machine. Skipping the sync saves time on
    // data that need not survive a crash.
    if (!RunTool(QStringLiteral("initdb"),
                 {QStringLiteral("-D"), base + QStringLiteral("/data"), QStringLiteral("-U"), QString::fromLatin1(User),
                  QStringLiteral("--pwfile=") + pwfile, QStringLiteral("-A"), QStringLiteral("scram-sha-256"),
                  QStringLiteral("--no-sync"), QStringLiteral("--locale=C"), QStringLiteral("-E"), QStringLiteral("UTF8")},
                 error, true))
        return false;

    // Picked once, here, so that URLs already handed out still hold after Restart().
    port_ = FreePort();
    return Launch(error);
}

bool TestPostgresServer::Restart(QString* error)
{
    Stop();
    return Launch(error);
}

bool TestPostgresServer::Launch(QString* error)
{
    const QString base = folder_->path();
    QString program = bin_ + QStringLiteral("/postgres");
    // -k puts the Unix socket into the temporary folder, where the wait below looks for it.
    // fsync=off gives up crash durability for speed.
    QStringList args{QStringLiteral("-D"), base + QStringLiteral("/data"), QStringLiteral("-p"), QString::number(port_),
                     QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-k"), base,
                     QStringLiteral("-c"), QStringLiteral("fsync=off"), QStringLiteral("-c"),
                     QStringLiteral("max_connections=40")};
    AsServerUser(program, args, true);
    server_.setWorkingDirectory(base);
    server_.setProcessChannelMode(QProcess::MergedChannels);
    server_.setStandardOutputFile(base + QStringLiteral("/server.log"));
    // Not running as root, the server is our own child: it is told to end when we do.
    if (geteuid() != 0)
        server_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGQUIT); });
    server_.start(program, args);
    if (!server_.waitForStarted(30000)) {
        *error = QStringLiteral("cannot start postgres: ") + server_.errorString();
        return false;
    }
    // Set before the wait, because Stop() does nothing without it and the failure path below needs
    // it to end the process.
    running_ = true;
    // Ready when it takes connections.
    for (int i = 0; i < 600; ++i) {
        if (server_.state() == QProcess::NotRunning)
            break;
        // The cheap checks come first. For port 5433 the file is .s.PGSQL.5433. pg_isready has the
        // last word, since a server still starting up can accept a TCP connection and yet refuse
        // sessions. The pauses alone give it about 60 seconds (600 times 100 ms).
        if (QFile::exists(base + QStringLiteral("/.s.PGSQL.") + QString::number(port_))) {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port_));
            if (s.waitForConnected(1000) &&
                RunTool(QStringLiteral("pg_isready"),
                        {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(port_)},
                        nullptr, false))
                return true;
        }
        QThread::msleep(100);
    }
    // The server's output goes to this file, not to a pipe. It is read before Stop(), so shutdown
    // messages stay out of the error.
    QFile log(base + QStringLiteral("/server.log"));
    log.open(QIODevice::ReadOnly);
    *error = QStringLiteral("postgres did not start: ") + QString::fromLocal8Bit(log.readAll());
    Stop();
    return false;
}

void TestPostgresServer::Stop()
{
    // Makes repeated calls harmless: Restart(), a failed Launch() and the destructor may each call
    // this.
    if (!running_)
        return;
    running_ = false;
    // A fast shutdown: open sessions are ended, nothing is kept.
    if (server_.state() != QProcess::NotRunning) {
        ::kill(static_cast<pid_t>(server_.processId()), SIGINT);
        // Waiting lets the port and the data folder be released before Restart() launches again.
        if (!server_.waitForFinished(30000)) {
            server_.kill();
            server_.waitForFinished(5000);
        }
    }
}

QString TestPostgresServer::CreateDatabase(QString* error)
{
    // The process id keeps parallel test programs apart and the counter keeps calls apart: process
    // 4711 with databases_ at 2 gets register_4711_3. The counter also rises when createdb fails,
    // so no name is tried twice.
    const QString name = QStringLiteral("register_%1_%2").arg(getpid()).arg(++databases_);
    if (!RunTool(QStringLiteral("createdb"),
                 {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(port_),
                  QStringLiteral("-U"), QString::fromLatin1(User), name},
                 error, false))
        return QString();
    return name;
}

QString TestPostgresServer::Url(const QString& database, bool withPassword) const
{
    return QStringLiteral("postgresql://%1%2@127.0.0.1:%3/%4")
        .arg(QString::fromLatin1(User),
             withPassword ? QLatin1Char(':') + QString::fromLatin1(Password) : QString())
        .arg(port_)
        .arg(database);
}
