#pragma once

namespace tellhaven {

// This application's entry among the programs the desktop opens when the user logs in.
class LoginItem {
public:
    enum class Status { notRegistered, enabled };

    virtual ~LoginItem() = default;
    virtual Status status() = 0;
    // Each is false when the system refused the change.
    virtual bool register_() = 0;
    virtual bool unregister() = 0;
};

}  // namespace tellhaven
