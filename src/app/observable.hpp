#pragma once
// A value that widgets bind to: setting it notifies every subscriber.
#include <functional>
#include <utility>
#include <vector>

namespace relaydesk {

template <typename T>
class Observable {
public:
    explicit Observable(T value = T{}) : value_(std::move(value)) {}

    const T& get() const noexcept { return value_; }
    operator const T&() const noexcept { return value_; }

    void set(T value) {
        value_ = std::move(value);
        for (const auto& fn : subscribers_) fn(value_);
    }

    void subscribe(std::function<void(const T&)> fn) { subscribers_.push_back(std::move(fn)); }

private:
    T value_;
    std::vector<std::function<void(const T&)>> subscribers_;
};

}  // namespace relaydesk
