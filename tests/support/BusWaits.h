#pragma once

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDeadlineTimer>

#include <functional>

namespace tellhaven {

// Processes events until `done` holds or five seconds have passed: the bus is a real one.
inline bool eventually(const std::function<bool()>& done) {
    QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// Lets the bus deliver whatever is on its way, for checks that something did not happen.
inline void settle() {
    QDeadlineTimer deadline(200);
    while (!deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The answer to `call`, with the event loop running meanwhile: the object called lives in this
// thread, and a blocking call would wait on itself.
inline QDBusMessage answerTo(const QDBusConnection& bus, const QDBusMessage& call) {
    QDBusPendingCall pending = bus.asyncCall(call);
    eventually([&] { return pending.isFinished(); });
    return pending.reply();
}

}  // namespace tellhaven
