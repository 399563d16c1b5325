#pragma once
#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <QUrl>

// A small HTTP/1.1 server on 127.0.0.1 for tests, served from the thread's event loop. Each path answers
// with what the test put there: a body with a status, or a body cut short of its stated Content-Length (the
// connection then drops). Unknown paths answer 404. Every request's head is kept.
class TestHttpServer : public QObject {
public:
    struct Answer {
        Answer(int status = 200, QByteArray body = {}, int cutAfter = -1, QList<int> pieces = {})
            : Status(status), Body(std::move(body)), CutAfter(cutAfter), Pieces(std::move(pieces))
        {
        }
        int Status = 200;
        QByteArray Body;
        // When >= 0: only this many bytes of the body are sent before the connection is closed, though the
        // Content-Length states the whole body.
        int CutAfter = -1;
        // When not empty: the body is sent in pieces of these sizes (the rest last), 50 ms apart.
        QList<int> Pieces;
        // When not empty: sent as the Location header (with a 3xx status, a redirection).
        QByteArray Location;
        // The head is sent, then nothing, with the connection left open.
        bool Stall = false;
        // No Content-Length: the body runs to the closing of the connection.
        bool NoLength = false;
        // When >= 0: the Content-Length stated instead of the body's (the connection drops after the body).
        qint64 StatedLength = -1;
    };

    TestHttpServer()
    {
        QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                socket->setParent(this);
                QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { OnData(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    bool Listen() { return server_.listen(QHostAddress::LocalHost, 0); }
    void Close() { server_.close(); }
    // "http://127.0.0.1:port"
    QString Address() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }
    QString Url(const QString& path) const { return Address() + path; }

    void Serve(const QString& path, const QByteArray& body, int status = 200) { answers_[path] = {status, body, -1, {}}; }
    void ServeCut(const QString& path, const QByteArray& body, int cutAfter) { answers_[path] = {200, body, cutAfter, {}}; }
    void ServeInPieces(const QString& path, const QByteArray& body, const QList<int>& pieces)
    {
        answers_[path] = {200, body, -1, pieces};
    }
    void ServeRedirect(const QString& path, const QString& location, int status = 302)
    {
        Answer a{status, {}, -1, {}};
        a.Location = location.toLatin1();
        answers_[path] = a;
    }
    void ServeStalled(const QString& path, qint64 statedLength = 100)
    {
        Answer a{200, {}, -1, {}};
        a.Stall = true;
        a.StatedLength = statedLength;
        answers_[path] = a;
    }
    void ServeWithoutLength(const QString& path, const QByteArray& body)
    {
        Answer a{200, body, -1, {}};
        a.NoLength = true;
        answers_[path] = a;
    }
    void ServeStatedLength(const QString& path, const QByteArray& body, qint64 statedLength)
    {
        Answer a{200, body, -1, {}};
        a.StatedLength = statedLength;
        answers_[path] = a;
    }

    // The head (request line and headers) of each request, in order.
    QList<QByteArray> Requests;

private:
    void OnData(QTcpSocket* socket)
    {
        QByteArray& buffer = pending_[socket];
        buffer += socket->readAll();
        const int end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = buffer.left(end);
        pending_.remove(socket);
        Requests << head;
        const QList<QByteArray> requestLine = head.split('\r').value(0).split(' ');
        const QString path = QUrl(QString::fromLatin1(requestLine.value(1))).path();
        const Answer answer = answers_.value(path, Answer{404, QByteArrayLiteral("not here"), -1, {}});
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(answer.Status) + ' ' + Reason(answer.Status) + "\r\n";
        reply += "Content-Type: application/octet-stream\r\n";
        if (!answer.NoLength)
            reply += "Content-Length: " +
                     QByteArray::number(answer.StatedLength >= 0 ? answer.StatedLength : answer.Body.size()) + "\r\n";
        if (!answer.Location.isEmpty())
            reply += "Location: " + answer.Location + "\r\n";
        reply += "Connection: close\r\n\r\n";
        if (answer.Stall) {
            socket->write(reply);
            socket->flush();
            return;
        }
        if (!answer.Pieces.isEmpty()) {
            socket->write(reply);
            SendPieces(socket, answer.Body, answer.Pieces);
            return;
        }
        reply += answer.CutAfter >= 0 ? answer.Body.left(answer.CutAfter) : answer.Body;
        socket->write(reply);
        socket->flush();
        socket->disconnectFromHost();
    }

    void SendPieces(QTcpSocket* socket, const QByteArray& rest, QList<int> pieces)
    {
        QPointer<QTcpSocket> guard(socket);
        const int size = pieces.isEmpty() ? rest.size() : std::min<int>(pieces.takeFirst(), rest.size());
        socket->write(rest.left(size));
        socket->flush();
        if (size >= rest.size()) {
            socket->disconnectFromHost();
            return;
        }
        QTimer::singleShot(50, this, [this, guard, rest, size, pieces] {
            if (guard)
                SendPieces(guard, rest.mid(size), pieces);
        });
    }

    static QByteArray Reason(int status)
    {
        switch (status) {
        case 200: return "OK";
        case 302: return "Found";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        case 503: return "Service Unavailable";
        default: return "Status";
        }
    }

    QTcpServer server_;
    QHash<QString, Answer> answers_;
    QHash<QTcpSocket*, QByteArray> pending_;
};
