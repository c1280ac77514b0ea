#pragma once
// How a row is delivered into one kind of window. A profile names the windows it is for by
// executable name and/or window class; the user's profiles are tried first, then the built-in
// ones, and a window no profile names is served by the settings (the default profile).
//
// This header is the record and its vocabulary only; matching, the built-in list and the
// profile file live beside it.
#include <optional>
#include <string>
#include <string_view>

#include "core/send/send_method.hpp"

namespace relaydesk::send {

// How a typed character becomes keystrokes.
enum class KeyMode {
    unicode,      // KEYEVENTF_UNICODE for every character
    scan_codes,   // the target layout's scan codes where the layout has the character, Unicode for the rest
    layout_keys,  // the target layout's keys only; a character the layout lacks stops the send (Wine's console)
};

// What a line break inside a row becomes.
enum class LineBreakKey { enter, shift_enter };

// The key pressed after a delivered row, when the profile says so.
enum class AfterSendKey { none, enter, tab };

inline constexpr int DEFAULT_CLIPBOARD_READ_WAIT_MS = 3000;
inline constexpr int DEFAULT_ACTIVATION_SETTLE_MS = 80;

struct DeliveryProfile {
    std::string name;
    // Match: the executable's file name (e.g. "putty.exe") and/or the window class, both compared
    // without regard to ASCII case. An empty field matches any window; a profile with both empty
    // matches nothing.
    std::string executable;
    std::string window_class;

    SendMethod method = SendMethod::paste;
    std::string paste_shortcut = "Ctrl+V";
    LineBreakKey line_break = LineBreakKey::enter;
    int typing_pace_ms = 20;                  // between keys when typing
    KeyMode key_mode = KeyMode::unicode;
    int clipboard_read_wait_ms = DEFAULT_CLIPBOARD_READ_WAIT_MS;  // how long a paste waits for the target to read
    int activation_settle_ms = DEFAULT_ACTIVATION_SETTLE_MS;      // after the window is brought forward
    std::optional<AfterSendKey> after_send_key;  // none: the AUTO ENTER setting decides
    bool ask_before_multiline = false;           // a row with line breaks asks first (terminals)
    bool built_in = false;

    friend bool operator==(const DeliveryProfile&, const DeliveryProfile&) = default;
};

}  // namespace relaydesk::send
