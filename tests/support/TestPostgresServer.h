#pragma once
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

// A PostgreSQL server of the tests' own: a new cluster in a temporary folder (made and run as the user
// "nobody" when the tests run as root, since the server refuses root), listening on 127.0.0.1 at a free
// port and on a Unix socket in that folder, with password authentication for the user "tremora". The
// server is told to end when the test program ends, even by a crash; Stop() ends it at once.
class TestPostgresServer {
public:
    static constexpr const char* User = "tremora";
    static constexpr const char* Password = "register-test-secret";

    TestPostgresServer() = default;
    ~TestPostgresServer();
    TestPostgresServer(const TestPostgresServer&) = delete;
    TestPostgresServer& operator=(const TestPostgresServer&) = delete;

    // The server of this test program, started on first use; null when it cannot start (the reason in
    // StartError()).
    static TestPostgresServer* Shared();
    static QString StartError();
    static void StopShared();

    bool Start(QString* error);
    void Stop();
    // Stops the server and starts it again on the same port and data folder, with the settings given since.
    bool Restart(QString* error);
    // Server settings ("name=value") for the next start, beside the tests' own.
    void SetSettings(const QStringList& settings) { settings_ = settings; }
    // Hands a file made in SocketFolder() to the server's user (a key the server reads must be its own).
    bool GiveToServer(const QString& path);

    int Port() const { return port_; }
    QString SocketFolder() const { return folder_ ? folder_->path() : QString(); }
    // A new, empty database; its name is returned (empty on failure, the reason in `error`).
    QString CreateDatabase(QString* error);
    // postgresql://tremora[:password]@127.0.0.1:PORT/NAME
    QString Url(const QString& database, bool withPassword = true) const;

private:
    // Starts the server on the cluster made by Start and waits until it takes connections.
    bool Launch(QString* error);
    bool RunTool(const QString& tool, const QStringList& args, QString* error, bool asServerUser);

    std::unique_ptr<QTemporaryDir> folder_;
    QString bin_;
    QProcess server_;
    QStringList settings_;
    int port_ = 0;
    int databases_ = 0;
    bool running_ = false;
};
