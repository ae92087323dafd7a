#include "platform/linux/SingleInstance.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace tellhaven {

namespace {

constexpr auto reopenRequest = "reopen\n";
constexpr int answerWaitMs = 2000;
// Anything may connect to the socket; a line longer than this is no launch of ours.
constexpr qint64 maxMessageBytes = 4096;

// A folder itself, not a link to one, owned by this user and closed to everyone else.
bool isPrivate(const QString& folder) {
    struct stat info {};
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder) || lstat(QFile::encodeName(folder).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == getuid() && (info.st_mode & 07777) == 0700;
}

}  // namespace

QString SingleInstance::defaultName() { return QStringLiteral("tellhaven-%1").arg(getuid()); }

std::optional<QString> SingleInstance::privateFolder(const QString& runtimeFolder, const QString& cacheFolder) {
    if (isPrivate(runtimeFolder)) return runtimeFolder;
    if (cacheFolder.isEmpty() || !QDir::isAbsolutePath(cacheFolder) || !QDir().mkpath(cacheFolder)) return std::nullopt;
    const QString own = QDir(cacheFolder).filePath("tellhaven");
    // An existing entry is left as it is: it serves only when it is already what would be made.
    mkdir(QFile::encodeName(own).constData(), 0700);
    if (isPrivate(own)) return own;
    return std::nullopt;
}

std::optional<QString> SingleInstance::privateFolder() {
    return privateFolder(qEnvironmentVariable("XDG_RUNTIME_DIR"),
                         QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation));
}

SingleInstance::SingleInstance(const QString& name, std::optional<QString> folder)
    : socket_(folder ? std::optional(QDir(*folder).filePath(name)) : std::nullopt) {
    if (!socket_) return;
    lock_ = std::make_unique<QLockFile>(*socket_ + ".lock");
    // Only a lock whose process has ended is stale, however old it is.
    lock_->setStaleLockTime(0);
}

bool SingleInstance::claim(std::function<void()> onReopen) {
    if (!lock_) {
        qWarning("Tellhaven: no private folder for the single-instance lock; another launch may run beside this one");
        return true;
    }
    if (!lock_->tryLock(0)) return false;
    onReopen_ = std::move(onReopen);
    listen();
    return true;
}

void SingleInstance::listen() {
    // Holding the lock proves that a socket file left under this name belongs to a crashed instance.
    QLocalServer::removeServer(*socket_);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::accept);
    if (!server_.listen(*socket_))
        qWarning("Tellhaven: later launches cannot reach this one: %s", qPrintable(server_.errorString()));
}

void SingleInstance::accept() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        socket->setReadBufferSize(maxMessageBytes);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A launch sends one request: the first line is all that is read, whatever follows it.
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->canReadLine()) {
                const bool reopen = socket->readLine(maxMessageBytes + 1) == reopenRequest;
                socket->disconnect(this);
                socket->abort();
                if (reopen) onReopen_();
            } else if (socket->bytesAvailable() >= maxMessageBytes) {
                // A full buffer without a line break holds the start of a message that is too long.
                socket->abort();
            }
        });
    }
}

bool SingleInstance::askRunningToReopen() {
    if (!socket_) return false;
    QLocalSocket socket;
    socket.connectToServer(*socket_);
    if (!socket.waitForConnected(answerWaitMs)) return false;
    socket.write(reopenRequest);
    const bool sent = socket.bytesToWrite() == 0 || socket.waitForBytesWritten(answerWaitMs);
    socket.disconnectFromServer();
    return sent;
}

}  // namespace tellhaven
