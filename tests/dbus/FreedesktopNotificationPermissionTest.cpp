/*
 * Tests FreedesktopNotificationPermission, which reports through a callback whether notifications
 * can be shown. A "server" connection owns or releases the notifications service name while the
 * permission reads from a separate "client" connection. read() checks that no answer comes before
 * the event loop runs, then waits for one.
 */
#include "platform/linux/FreedesktopNotificationPermission.h"
#include "support/BusWaits.h"
#include "support/TestApplication.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include <gtest/gtest.h>

#include <optional>

using namespace tellhaven;

namespace {

const QString service = "org.freedesktop.Notifications";

class FreedesktopNotificationPermissionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureApplication(); }

    void SetUp() override {
        if (!QDBusConnection::sessionBus().isConnected()) GTEST_SKIP() << "no session bus: run under dbus-run-session";
    }
    // Releases the name after each test so that the next one starts without an owner.
    void TearDown() override { serverBus.unregisterService(service); }

    // The answer of one read, once the bus has given it; none after five seconds.
    static std::optional<bool> read(NotificationPermission& permission) {
        std::optional<bool> answer;
        permission.read([&answer](bool allowed) { answer = allowed; });
        // The callback must not run inside read(); the answer arrives on a later turn of the event
        // loop.
        EXPECT_FALSE(answer) << "answered before the event loop ran";
        eventually([&answer] { return answer.has_value(); });
        return answer;
    }

    QDBusConnection serverBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "server");
    FreedesktopNotificationPermission permission{QDBusConnection::connectToBus(QDBusConnection::SessionBus, "client")};
};

TEST_F(FreedesktopNotificationPermissionTest, AllowedExactlyWhileAServerOwnsTheName) {
    EXPECT_EQ(read(permission), false);
    ASSERT_TRUE(serverBus.registerService(service));
    EXPECT_EQ(read(permission), true);
    ASSERT_TRUE(serverBus.unregisterService(service));
    EXPECT_EQ(read(permission), false);
}

// On a bus that could start a notification server (support/notification-session-bus.conf), as
// XFCE's and dunst's are started with the first notification.
TEST_F(FreedesktopNotificationPermissionTest, AnActivatableServerReadsAsAllowedWithoutAnOwner) {
    // No one owns the name, so a true answer can only come from the bus being able to start a
    // server.
    ASSERT_FALSE(serverBus.interface()->isServiceRegistered(service).value());
    EXPECT_EQ(read(permission), true);
}

TEST_F(FreedesktopNotificationPermissionTest, NoBusReadsAsNotAllowedAndStillAnswersLater) {
    // A connection name that was never opened; the read still answers false through the event
    // loop.
    FreedesktopNotificationPermission unconnected(QDBusConnection("no such connection"));
    EXPECT_EQ(read(unconnected), false);
}

}  // namespace
