#include "platform/linux/SingleInstance.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

#include <unistd.h>

namespace tellhaven {

namespace {

constexpr auto reopenRequest = "reopen\n";
constexpr int answerWaitMs = 2000;
// Anything may connect to the socket; a line longer than this is no launch of ours.
constexpr qint64 maxMessageBytes = 4096;

}  // namespace

QString SingleInstance::defaultName() { return QStringLiteral("tellhaven-%1").arg(getuid()); }

SingleInstance::SingleInstance(const QString& name)
    : socket_(QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)).filePath(name)),
      lock_(socket_ + ".lock") {
    // Only a lock whose process has ended is stale, however old it is.
    lock_.setStaleLockTime(0);
}

bool SingleInstance::claim(std::function<void()> onReopen) {
    if (!lock_.tryLock(0)) return false;
    onReopen_ = std::move(onReopen);
    listen();
    return true;
}

void SingleInstance::listen() {
    // Holding the lock proves that a socket file left under this name belongs to a crashed instance.
    QLocalServer::removeServer(socket_);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::accept);
    if (!server_.listen(socket_))
        qWarning("Tellhaven: later launches cannot reach this one: %s", qPrintable(server_.errorString()));
}

void SingleInstance::accept() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        socket->setReadBufferSize(maxMessageBytes);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            while (socket->canReadLine())
                if (socket->readLine() == reopenRequest) onReopen_();
            // A full buffer without a line break holds the start of a message that is too long.
            if (socket->bytesAvailable() >= maxMessageBytes) socket->abort();
        });
    }
}

bool SingleInstance::askRunningToReopen() {
    QLocalSocket socket;
    socket.connectToServer(socket_);
    if (!socket.waitForConnected(answerWaitMs)) return false;
    socket.write(reopenRequest);
    const bool sent = socket.bytesToWrite() == 0 || socket.waitForBytesWritten(answerWaitMs);
    socket.disconnectFromServer();
    return sent;
}

}  // namespace tellhaven
