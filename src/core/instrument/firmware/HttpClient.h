#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

// GET requests over HTTP and HTTPS. They are made by the program's network module (libtremora-http.so), loaded
// when the first client is made, so that the network libraries (and the Kerberos and proxy libraries they bring)
// are not loaded at every start of the program.

struct HttpFetchRequest {
    QUrl Url;
    QList<QPair<QByteArray, QByteArray>> Headers;  // besides "Accept-Encoding: identity"
    qint64 Limit = 0;                               // most bytes of body taken; a longer body is refused
    int IdleTimeoutMs = 30000;                      // nothing received for this long ends the fetch
    // The whole fetch ends after this long, however steadily a slow server trickles (0: no deadline). With
    // DeadlineBytesPerSecond, a stated body length adds the time it takes at that rate.
    int DeadlineMs = 0;
    qint64 DeadlineBytesPerSecond = 0;
    int MostRedirects = 10;
    // Whether a redirection to the address is followed.
    std::function<bool(const QUrl&)> RedirectAllowed;
    // Each piece of the body as it arrives (at most 1024 bytes), with the length the server stated (-1: none).
    std::function<void(qint64 statedLength, const QByteArray& piece)> OnPiece;
    // Looked at while the fetch waits: true ends it at once, as cancelled.
    std::function<bool()> Cancelled;
};

struct HttpFetchResult {
    bool Complete = false;     // the whole body arrived with a success status
    bool Aborted = false;      // cancelled
    bool Unreachable = false;  // the server could not be reached at all
    QString Error;             // why not, for the message
    qint64 Received = 0;
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // Waits, running events, until the reply has finished.
    virtual HttpFetchResult Fetch(const HttpFetchRequest& request) = 0;
    // Ends a running fetch at once (from an event handler while Fetch waits).
    virtual void Abort() = 0;
};

// A client of the network module, loaded from beside the program or from <prefix>/lib/tremora/http when installed
// (or from the path SetHttpModulePath gave). Null, with the reason in error, when the module cannot be loaded.
std::unique_ptr<HttpClient> MakeHttpClient(QString& error);
// Where the module is, for programs that do not sit beside it (the tests); set before the first client is made.
void SetHttpModulePath(const QString& path);

// The module's entry: a new client, owned by the caller.
using MakeHttpClientEntry = HttpClient* (*)();
