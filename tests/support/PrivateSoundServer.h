#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace tellhaven {

// A PulseAudio server of the test's own, living in a temporary folder, with two microphones, "mic"
// (silent) and "tone" (a steady 440 Hz sine at -9 dBFS), an output "out", and the programs that
// record from it. Needs no desktop, session bus or root.
class PrivateSoundServer {
public:
    static bool installed() { return !QStandardPaths::findExecutable("pulseaudio").isEmpty(); }

    PrivateSoundServer() { start(); }
    ~PrivateSoundServer() {
        for (auto& client : clients_) client->kill(), client->waitForFinished();
        stop();
    }

    QByteArray address() const { return "unix:" + socket().toUtf8(); }
    bool started() const { return started_; }

    // Starts the server, or starts it again at the same address; true once it takes connections.
    bool start() {
        server_ = std::make_unique<QProcess>();
        server_->setProcessEnvironment(environment());
        server_->start("pulseaudio", {"-n", "--daemonize=no", "--exit-idle-time=-1", "--disable-shm=yes",
                                      "--use-pid-file=no", "--log-level=info", "--log-target=stderr",
                                      "-L", "module-null-source source_name=mic",
                                      "-L", "module-sine-source source_name=tone frequency=440",
                                      "-L", "module-null-sink sink_name=out",
                                      "-L", "module-native-protocol-unix socket=" + socket() + " auth-anonymous=1"});
        started_ = waitFor(*server_, "Daemon startup complete.");
        return started_;
    }
    void stop() {
        if (!server_) return;
        server_->kill();
        server_->waitForFinished();
        server_.reset();
    }
    qint64 serverPid() const { return server_ ? server_->processId() : 0; }

    // Makes `source` the default, as a user does in the desktop's sound settings.
    bool setDefaultSource(const QString& source) {
        QProcess pactl;
        pactl.setProcessEnvironment(environment());
        pactl.start("pactl", {"--server=" + QString(address()), "set-default-source", source});
        return pactl.waitForFinished(10000) && pactl.exitCode() == 0;
    }

    // Runs `program` (a copy of pacat by the name given, when `as` is set) with `arguments`, and
    // returns once its stream is up.
    QProcess& record(const QStringList& arguments, const QString& as = {}) {
        QString program = QStandardPaths::findExecutable("pacat");
        if (!as.isEmpty()) {
            QFile::copy(program, folder_.filePath(as));
            program = folder_.filePath(as);
        }
        auto& client = *clients_.emplace_back(std::make_unique<QProcess>());
        client.setProcessEnvironment(environment());
        client.setStandardOutputFile(QProcess::nullDevice());
        client.start(program, QStringList{"--verbose", "--server=" + QString(address())} + arguments);
        waitFor(client, "Stream successfully created.");
        return client;
    }

private:
    QString socket() const { return folder_.filePath("native"); }

    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", folder_.path());
        env.insert("PULSE_RUNTIME_PATH", folder_.filePath("runtime"));
        env.insert("PULSE_STATE_PATH", folder_.filePath("state"));
        // Where `waitFor` reads it, also when that is not a terminal.
        env.insert("PULSE_LOG_TARGET", "stderr");
        // No session bus, and none started through the X server either.
        env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + folder_.filePath("no-bus"));
        env.remove("DISPLAY");
        return env;
    }

    // Reads what `process` says until `line` comes, for at most 10 s.
    static bool waitFor(QProcess& process, const QByteArray& line) {
        process.setReadChannel(QProcess::StandardError);
        QByteArray said;
        while (!said.contains(line)) {
            if (!process.waitForReadyRead(10000)) return false;
            said += process.readAllStandardError();
        }
        return true;
    }

    QTemporaryDir folder_;
    std::unique_ptr<QProcess> server_;
    std::vector<std::unique_ptr<QProcess>> clients_;
    bool started_ = false;
};

}  // namespace tellhaven
