#pragma once

#include "platform/Preferences.h"

#include <map>

namespace tellhaven {

// The user-defaults domain of a test: kept in memory with exact types, gone with the test.
class MemoryPreferences final : public Preferences {
public:
    explicit MemoryPreferences(Executor& main) : Preferences(main) {}

    // The user's values as stored, without the registered defaults.
    const std::map<QString, QVariant>& storedValues() const { return values_; }

protected:
    std::optional<QVariant> stored(const QString& key) const override {
        auto found = values_.find(key);
        if (found == values_.end()) return std::nullopt;
        return found->second;
    }
    void store(const QString& key, const QVariant& value) override { values_[key] = value; }
    void erase(const QString& key) override { values_.erase(key); }

private:
    std::map<QString, QVariant> values_;
};

}  // namespace tellhaven
