#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <vector>

namespace tellhaven {

// A small HTTP server on 127.0.0.1 that answers each path as the test sets it and keeps every
// request it was sent. It serves from the test's own event loop.
class LoopbackFeedServer {
public:
    struct Response {
        int status = 200;
        QByteArray body;
        QMap<QByteArray, QByteArray> headers;
        // Without a length the body ends when the connection closes.
        bool announceLength = true;
        // Reads the request and never answers.
        bool stall = false;
        // Sends the head at once and the body only as the test drips it.
        bool dripped = false;
    };
    struct Request {
        QByteArray method;
        QByteArray path;
        QList<QPair<QByteArray, QByteArray>> headers;  // names in lower case, in order
    };

    LoopbackFeedServer() {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) serve(socket);
        });
    }

    QUrl url(const QString& path) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path));
    }
    void set(const QByteArray& path, Response response) { responses_[path] = std::move(response); }
    void serve(const QByteArray& path, const QByteArray& body, int status = 200) {
        Response response;
        response.status = status;
        response.body = body;
        set(path, response);
    }
    // The body ends only when the connection closes.
    void serveUnannounced(const QByteArray& path, const QByteArray& body) {
        Response response;
        response.body = body;
        response.announceLength = false;
        set(path, response);
    }
    void redirect(const QByteArray& path, const QUrl& to) {
        Response response;
        response.status = 302;
        response.headers["Location"] = to.toEncoded();
        set(path, response);
    }
    void stall(const QByteArray& path) {
        Response response;
        response.stall = true;
        set(path, response);
    }

    const QList<Request>& requests() const { return requests_; }

    // Sends the next `bytes` of every dripped body, and ends each that is complete.
    void drip(qsizetype bytes = 1) {
        for (Drip& drip : drips_) {
            if (!drip.socket || drip.rest.isEmpty()) continue;
            drip.socket->write(drip.rest.first(std::min(bytes, drip.rest.size())));
            drip.rest.remove(0, std::min(bytes, drip.rest.size()));
            if (drip.rest.isEmpty()) drip.socket->disconnectFromHost();
        }
    }

private:
    void serve(QTcpSocket* socket) {
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0) return;
            const QList<QByteArray> lines = buffer->first(end).split('\n');
            buffer->clear();
            Request request;
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            request.method = first.value(0);
            request.path = first.value(1);
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines[i].indexOf(':');
                if (colon > 0) request.headers.append({lines[i].first(colon).trimmed().toLower(), lines[i].sliced(colon + 1).trimmed()});
            }
            requests_.append(request);
            Response missing;
            missing.status = 404;
            const Response response = responses_.value(request.path, missing);
            if (response.stall) return;
            QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + " Status\r\nConnection: close\r\n";
            if (response.announceLength) head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
            for (auto it = response.headers.begin(); it != response.headers.end(); ++it) head += it.key() + ": " + it.value() + "\r\n";
            if (response.dripped) {
                socket->write(head + "\r\n");
                drips_.push_back({socket, response.body});
                return;
            }
            socket->write(head + "\r\n" + response.body);
            socket->disconnectFromHost();
        });
    }

    struct Drip {
        QPointer<QTcpSocket> socket;
        QByteArray rest;
    };

    QTcpServer server_;
    QMap<QByteArray, Response> responses_;
    QList<Request> requests_;
    std::vector<Drip> drips_;
};

}  // namespace tellhaven
