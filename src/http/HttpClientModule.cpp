// libtremora-http.so, the program's network module: GET requests with Qt's network access, loaded by the program
// when it first fetches something (see core/instrument/firmware/HttpClient.h).
#include "core/instrument/firmware/HttpClient.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <limits>

namespace {

constexpr qint64 PieceSize = 1024;

// The reply's HTTP status as a person reads it: "HTTP 500 Internal Server Error".
QString StatusText(const QNetworkReply& reply)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return QStringLiteral("no HTTP status");
    return QStringLiteral("HTTP %1 %2")
        .arg(status.toInt())
        .arg(reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString())
        .trimmed();
}

// A size as a person reads it: "1 MB", "16 MB", or bytes below a megabyte.
QString SizeText(qint64 bytes)
{
    if (bytes >= (1 << 20) && bytes % (1 << 20) == 0)
        return QStringLiteral("%1 MB").arg(bytes >> 20);
    return QStringLiteral("%1 bytes").arg(bytes);
}

// Failures that say the server could not be reached at all, where the hint about the internet connection is
// the right one.
bool IsUnreachable(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::UnknownNetworkError:
        return true;
    default:
        return false;
    }
}

// The length the server stated, -1 when none (or not a number).
qint64 StatedLength(const QNetworkReply& reply)
{
    if (!reply.hasRawHeader("Content-Length"))
        return -1;
    bool ok = false;
    const qint64 length = reply.rawHeader("Content-Length").trimmed().toLongLong(&ok);
    return ok && length >= 0 ? length : -1;
}

class QtHttpClient final : public HttpClient {
public:
    HttpFetchResult Fetch(const HttpFetchRequest& r) override;
    void Abort() override
    {
        if (active)
            active->abort();
    }

private:
    QNetworkAccessManager network;
    QPointer<QNetworkReply> active;
};

HttpFetchResult QtHttpClient::Fetch(const HttpFetchRequest& r)
{
    HttpFetchResult fetched;
    const QUrl address = r.Url;
    QNetworkRequest request(address);
    // The body is counted against Content-Length, so it must arrive as sent.
    request.setRawHeader("Accept-Encoding", "identity");
    for (const auto& [name, value] : r.Headers)
        request.setRawHeader(name, value);
    // Every redirection is looked at before it is followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(r.MostRedirects);
    QNetworkReply* reply = network.get(request);
    active = reply;
    // What the server receives is held to the limit: Qt keeps no more than this unread.
    reply->setReadBufferSize(64 * 1024);
    QEventLoop loop;
    QString refusal;  // why the fetch was ended here
    auto refuse = [&](const QString& why) {
        if (refusal.isEmpty())
            refusal = why;
        reply->abort();
    };
    bool draining = false;
    auto drain = [&] {
        if (draining)
            return;
        draining = true;
        while (refusal.isEmpty() && reply->bytesAvailable() > 0) {
            const QByteArray piece = reply->read(PieceSize);
            if (piece.isEmpty())
                break;
            fetched.Received += piece.size();
            if (fetched.Received > r.Limit) {
                refuse(QStringLiteral("%1 sent more than %2").arg(reply->url().toString(), SizeText(r.Limit)));
                break;
            }
            if (r.OnPiece)
                r.OnPiece(StatedLength(*reply), piece);
        }
        draining = false;
    };
    // Nothing received for the idle time ends the fetch.
    QTimer idle;
    idle.setSingleShot(true);
    idle.setInterval(r.IdleTimeoutMs);
    QObject::connect(&idle, &QTimer::timeout, &loop, [&] {
        refuse(QStringLiteral("no data from %1 for %2 s").arg(reply->url().toString()).arg(r.IdleTimeoutMs / 1000.0));
    });
    // A server that sends a byte now and then keeps the idle timer from ever running out; the deadline ends it.
    QTimer deadline;
    deadline.setSingleShot(true);
    QElapsedTimer started;
    started.start();
    qint64 deadlineMs = r.DeadlineMs;
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        refuse(QStringLiteral("%1 did not finish within %2 s").arg(reply->url().toString()).arg(deadlineMs / 1000.0));
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        idle.start();
        drain();
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        idle.start();
        // A stated length over the limit is refused before the body comes.
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (length.isValid() && length.toLongLong() > r.Limit && status >= 200 && status <= 299)
            refuse(QStringLiteral("%1 is %2 long, more than %3")
                       .arg(reply->url().toString(), SizeText(length.toLongLong()), SizeText(r.Limit)));
        // A large body is given the time it takes at the slowest rate accepted, once its length is known.
        if (r.DeadlineMs > 0 && r.DeadlineBytesPerSecond > 0 && length.isValid() && length.toLongLong() > 0) {
            deadlineMs = r.DeadlineMs + length.toLongLong() * 1000 / r.DeadlineBytesPerSecond;
            deadline.start(static_cast<int>(std::max<qint64>(0, std::min<qint64>(deadlineMs - started.elapsed(),
                                                                                    std::numeric_limits<int>::max()))));
        }
    });
    // Every redirection is looked at: to where it leads, and whether it leads back to an address already asked.
    QUrl current = address;
    QList<QUrl> asked{address};
    QObject::connect(reply, &QNetworkReply::redirected, &loop, [&](const QUrl& target) {
        idle.start();
        if (asked.contains(target) || asked.size() > r.MostRedirects) {
            refuse(QStringLiteral("%1 redirects in a loop (%2)").arg(address.toString(), StatusText(*reply)));
        } else if (r.RedirectAllowed && !r.RedirectAllowed(target)) {
            refuse(QStringLiteral("%1 sends on to %2, which is not the firmware server")
                       .arg(current.toString(), target.toString()));
        } else {
            asked << target;
            current = target;
            emit reply->redirectAllowed();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Exit (or any cancel) sets the flag while the loop runs; the fetch ends at once.
    bool cancelled = false;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
        if (r.Cancelled && r.Cancelled()) {
            cancelled = true;
            reply->abort();
        }
    });
    if (!reply->isFinished()) {
        idle.start();
        if (r.DeadlineMs > 0)
            deadline.start(r.DeadlineMs);
        watch.start();
        loop.exec();
        watch.stop();
    }
    idle.stop();
    deadline.stop();
    // Read until the reply has finished, whatever the size of the pieces on the way.
    drain();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QString statusText = StatusText(*reply);
    const qint64 stated = StatedLength(*reply);
    if (cancelled || (r.Cancelled && r.Cancelled())) {
        fetched.Aborted = true;
        fetched.Error = QStringLiteral("cancelled");
    } else if (!refusal.isEmpty()) {
        fetched.Error = refusal;
    } else if (reply->error() == QNetworkReply::TooManyRedirectsError) {
        fetched.Error = QStringLiteral("%1 redirects in a loop (%2)").arg(address.toString(), statusText);
    } else if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299)) {
        fetched.Error = QStringLiteral("%1 answered %2").arg(reply->url().toString(), statusText);
    } else if (reply->error() != QNetworkReply::NoError) {
        fetched.Unreachable = IsUnreachable(reply->error());
        fetched.Error = QStringLiteral("%1: %2").arg(reply->url().toString(), reply->errorString());
    } else if (reply->hasRawHeader("Content-Length") && fetched.Received != stated) {
        fetched.Error = QStringLiteral("%1 of %2 bytes received from %3")
                            .arg(fetched.Received)
                            .arg(QString::fromLatin1(reply->rawHeader("Content-Length")), reply->url().toString());
    } else {
        fetched.Complete = true;
    }
    active = nullptr;
    reply->deleteLater();
    return fetched;
}

}  // namespace

extern "C" Q_DECL_EXPORT HttpClient* TremoraMakeHttpClient()
{
    return new QtHttpClient;
}
