#pragma once
// How a row reaches the target window, and the word the settings file and the send log use
// for it.
#include <optional>
#include <string_view>

namespace relaydesk {

enum class SendMethod { paste, typing };

constexpr std::string_view send_method_name(SendMethod method) noexcept {
    return method == SendMethod::typing ? "typing" : "paste";
}

// Exactly "paste" or "typing"; anything else is no method.
constexpr std::optional<SendMethod> parse_send_method(std::string_view name) noexcept {
    if (name == "paste") return SendMethod::paste;
    if (name == "typing") return SendMethod::typing;
    return std::nullopt;
}

}  // namespace relaydesk
