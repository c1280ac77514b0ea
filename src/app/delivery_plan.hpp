#pragma once
// How one row goes to one target: the delivery profile that matches the window (or the
// settings, the default profile) turned into the delivery's options, the key after it and
// whether a row with line breaks asks first.
#include <string>
#include <string_view>

#include "app/delivery_engine.hpp"
#include "core/send/delivery_profile.hpp"
#include "core/settings/app_settings.hpp"

namespace relaydesk {

struct DeliveryPlan {
    DeliveryOptions options;
    std::string post_send_key;  // the key AUTO ENTER presses, "enter" or "tab"; empty: none
    // How that key goes: as the row did, by its scan code after a row typed with the layout's keys.
    send::KeyMode post_send_key_mode = send::KeyMode::unicode;
    bool ask_before_multiline = false;
    std::string profile_name;  // empty: the settings
};

// `base` is how the settings deliver (with the caller's callbacks); a profile replaces what it
// decides. `profile` null: the settings decide everything. AUTO ENTER stays the one switch for
// the key after a send; a profile chooses which key, or none.
DeliveryPlan plan_delivery(const send::DeliveryProfile* profile, const AppSettings& settings, DeliveryOptions base);

// A row that a shell would run as more than one command.
bool has_line_break(std::string_view text) noexcept;

}  // namespace relaydesk
