#pragma once
// The one textual form of a key combination ("Ctrl+Alt+V", "F5", "Shift+Insert"): zero or more
// modifiers and exactly one main key joined by "+". Used for hotkeys and paste shortcuts.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/send/virtual_keys.hpp"

namespace relaydesk::send {

struct KeyCombo {
    std::vector<std::uint16_t> modifiers;  // virtual keys in written order, repeats kept
    std::uint16_t key = 0;                 // main virtual key

    friend bool operator==(const KeyCombo&, const KeyCombo&) = default;
};

struct KeyComboParse {
    std::optional<KeyCombo> combo;
    std::string error;  // the invalid-key-combination text when combo is empty
    bool ok() const noexcept { return combo.has_value(); }
};

// Parts are split at every "+", trimmed and empty ones dropped; modifiers and named keys are
// matched without regard to case. Errors: "Empty key combo: '...'", "Unknown modifier key:
// '...'", "Unknown key: '...'".
KeyComboParse parse_key_combo(std::string_view combo);

// The canonical text of a combination ("Ctrl+Alt+V", "F12", "Shift+Enter"), modifiers in the
// given order; absent when a virtual key has no name in the textual form.
std::optional<std::string> format_key_combo(const KeyCombo& combo);

// Held modifiers of the key-combination capture dialog.
struct HeldModifiers {
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
};

// The capture dialog's text: the held modifiers in the order Ctrl, Alt, Shift, then `key_name`
// when it is not empty, joined by "+". With an empty key name it shows just the held modifiers.
std::string join_captured_combo(HeldModifiers held, std::string_view key_name);

}  // namespace relaydesk::send
