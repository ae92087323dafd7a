#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace tellhaven {

// Ends an observation when destroyed.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            reset();
            cancel_ = std::exchange(other.cancel_, nullptr);
        }
        return *this;
    }
    ~Subscription() { reset(); }
    explicit operator bool() const { return static_cast<bool>(cancel_); }
    void reset() {
        if (cancel_) std::exchange(cancel_, nullptr)();
    }

private:
    std::function<void()> cancel_;
};

// Observer list shared by observable values and objects; main-thread only.
class Observers {
public:
    Observers() : list_(std::make_shared<List>()) {}
    Subscription observe(std::function<void()> observer) {
        auto id = nextId_++;
        (*list_)[id] = std::move(observer);
        std::weak_ptr<List> weak = list_;
        return Subscription([weak, id] {
            if (auto list = weak.lock()) list->erase(id);
        });
    }
    void notify() const {
        // A copy, so that an observer may subscribe or unsubscribe while being told.
        auto snapshot = *list_;
        for (auto& [id, observer] : snapshot)
            if (list_->count(id)) observer();
    }

private:
    using List = std::map<std::uint64_t, std::function<void()>>;
    std::shared_ptr<List> list_;
    std::uint64_t nextId_ = 0;
};

// A value whose `set` notifies only on a real change and whose `mutate` always notifies.
template <class T>
class Observed {
public:
    Observed() = default;
    explicit Observed(T initial) : value_(std::move(initial)) {}

    const T& get() const { return value_; }
    const T& operator()() const { return value_; }

    void set(T value) {
        if (value == value_) return;
        value_ = std::move(value);
        observers_.notify();
    }
    template <class F>
    void mutate(F&& change) {
        change(value_);
        observers_.notify();
    }
    Subscription observe(std::function<void()> observer) { return observers_.observe(std::move(observer)); }

private:
    T value_{};
    Observers observers_;
};

}  // namespace tellhaven
