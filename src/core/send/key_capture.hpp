#pragma once
// The key-combination capture dialog without its window: which name a pressed key takes, which
// keys are modifiers, and what the dialog shows after each key event. The Windows dialog feeds
// it virtual keys and the characters they type, and draws what it holds.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/send/key_combo.hpp"

namespace relaydesk::send {

enum class CaptureModifier { ctrl, alt, shift };

// The modifier a virtual key stands for, either side (VK_CONTROL, VK_LCONTROL, VK_RCONTROL give
// Ctrl, and likewise Alt and Shift); absent for every other key.
std::optional<CaptureModifier> capture_modifier(std::uint16_t vk) noexcept;

// The name of a pressed key inside a captured combination. `typed` is the UTF-8 text the key
// types when only Shift and Caps Lock count (empty when it types nothing).
// - "Return", "Tab", "space", "Delete", "Insert", "Escape", "F1".."F24", and descriptive names
//   for the other keys that type nothing ("Prior", "Next", "Home", "Left", "KP_5", ...);
// - a letter or digit key: the character as typed ("c", "C", "7");
// - ASCII punctuation in words ("exclam", "plus"), so that no name holds the "+" separator;
// - any other typed text as it is; a key with neither a name nor a character: "0x" and its
//   virtual-key code in hexadecimal.
// Only letters, digits, the named keys the parser knows and F1..F12 give a valid combination.
std::string capture_key_name(std::uint16_t vk, std::string_view typed);

// What the capture dialog shows and holds. Each key event updates it; the dialog redraws from it.
class KeyCapture {
public:
    // `check` gets each candidate text and returns the hint to show when it is not a valid
    // combination, or nothing when it is valid.
    using Check = std::function<std::optional<std::string>(const std::string&)>;

    enum class Outcome { keep_open, cancel };

    KeyCapture(std::string default_hint, Check check);

    // A key press (repeats included). Escape cancels whatever is held.
    Outcome key_down(std::uint16_t vk, std::string_view typed);
    // A key release: a released modifier no longer counts; the display stays as it is.
    void key_up(std::uint16_t vk) noexcept;
    // Forget every held modifier (the dialog lost the keyboard, so releases go unseen).
    void release_all() noexcept { held_ = {}; }

    const std::string& display() const noexcept { return display_; }
    const std::string& hint() const noexcept { return hint_; }
    // The last valid combination; OK is enabled once there is one.
    const std::optional<std::string>& result() const noexcept { return result_; }
    bool ok_enabled() const noexcept { return result_.has_value(); }
    HeldModifiers held() const noexcept { return held_; }

private:
    std::string default_hint_;
    Check check_;
    HeldModifiers held_;
    std::string display_;
    std::string hint_;
    std::optional<std::string> result_;
};

}  // namespace relaydesk::send
