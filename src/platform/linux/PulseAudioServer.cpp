#include "platform/linux/PulseAudioServer.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace tellhaven {

namespace {

// A socket file that is left over from a server that has ended refuses the connection.
bool acceptsConnections(const QString& path) {
    const QByteArray name = path.toLocal8Bit();
    sockaddr_un address{};
    if (name.isEmpty() || std::size_t(name.size()) >= sizeof address.sun_path) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

}  // namespace

bool PulseAudioServer::isRunning() {
    return isRunning(QProcessEnvironment::systemEnvironment(), QStringLiteral("/var/run/pulse/native"));
}

bool PulseAudioServer::isRunning(const QProcessEnvironment& environment, const QString& systemSocket) {
    if (!environment.value("PULSE_SERVER").isEmpty()) return true;
    QString runtime = environment.value("PULSE_RUNTIME_PATH");
    if (runtime.isEmpty() && !environment.value("XDG_RUNTIME_DIR").isEmpty())
        runtime = environment.value("XDG_RUNTIME_DIR") + "/pulse";
    // Without either libpulse also tries a folder under ~/.config that only old set-ups use.
    return (!runtime.isEmpty() && acceptsConnections(runtime + "/native")) || acceptsConnections(systemSocket);
}

}  // namespace tellhaven
