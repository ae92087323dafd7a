/*
 * Checks that LaunchAtLogin passes the on/off switch to the login item it was given and returns
 * that item's answer, once for an item that accepts and once for one that refuses.
 */
#include "platform/LoginItem.h"
#include "services/LaunchAtLogin.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tellhaven;

namespace {

// A login item that answers as the test sets and remembers what it was asked.
class ScriptedLoginItem final : public LoginItem {
public:
    Status status() override { return Status::notRegistered; }
    bool register_() override {
        calls.push_back("register");
        return accepts;
    }
    bool unregister() override {
        calls.push_back("unregister");
        return accepts;
    }
    bool accepts = true;
    std::vector<std::string> calls;
};

TEST(LaunchAtLoginTest, PassesTheSwitchToTheLoginItemAndItsAnswerBack) {
    for (const bool accepts : {true, false}) {
        ScriptedLoginItem item;
        item.accepts = accepts;
        LaunchAtLogin::setMainApp(&item);

        EXPECT_EQ(LaunchAtLogin::set(true), accepts);
        EXPECT_EQ(LaunchAtLogin::set(false), accepts);
        EXPECT_EQ(item.calls, (std::vector<std::string>{"register", "unregister"}));
        // The item is local to this iteration, so it is unset before it is destroyed.
        LaunchAtLogin::setMainApp(nullptr);
    }
}

}  // namespace
