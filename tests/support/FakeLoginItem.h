#pragma once

#include "platform/LoginItem.h"

#include <string>
#include <vector>

namespace tellhaven {

// A login item whose registrations succeed or fail as the test says; it remembers every call.
class FakeLoginItem final : public LoginItem {
public:
    Status status() override { return registered ? Status::enabled : Status::notRegistered; }
    bool register_() override {
        calls.push_back("register");
        if (accepts) registered = true;
        return accepts;
    }
    bool unregister() override {
        calls.push_back("unregister");
        if (accepts) registered = false;
        return accepts;
    }

    bool registered = false;
    bool accepts = true;
    std::vector<std::string> calls;
};

}  // namespace tellhaven
