#pragma once
// Keyboard input planned as data. A record mirrors the Win32 KEYBDINPUT fields the program
// uses; the Win32 layer copies it 1:1 into an INPUT of type INPUT_KEYBOARD (time and
// dwExtraInfo 0) and hands each planned batch to one SendInput call.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/send/virtual_keys.hpp"

namespace relaydesk::send {

inline constexpr std::string_view SEND_INPUT_FAILED = "SendInput failed";
inline constexpr std::string_view SEND_INPUT_KEY_COMBO_FAILED = "SendInput key combo failed";

struct KeyboardRecord {
    std::uint16_t vk = 0;    // wVk: the virtual key; 0 for a Unicode record
    std::uint16_t scan = 0;  // wScan: the UTF-16 code unit of a Unicode record, the key's scan
                             // code of a scan-code record, otherwise 0
    bool key_up = false;     // KEYEVENTF_KEYUP
    bool unicode = false;    // KEYEVENTF_UNICODE
    // KEYEVENTF_SCANCODE: the system takes the key from `scan` (the physical key, as a remote
    // session forwards it); `vk` names the same key for our own bookkeeping.
    bool scan_code = false;

    // dwFlags: KEYEVENTF_KEYUP, KEYEVENTF_UNICODE or KEYEVENTF_SCANCODE, and KEYEVENTF_EXTENDEDKEY
    // for a virtual key that a real keyboard sends with the extended prefix.
    constexpr std::uint32_t flags() const noexcept {
        return (key_up ? KEYEVENTF_KEYUP : 0u) | (unicode ? KEYEVENTF_UNICODE : 0u) |
               (scan_code && !unicode ? KEYEVENTF_SCANCODE : 0u) |
               (!unicode && is_extended_key(vk) ? KEYEVENTF_EXTENDEDKEY : 0u);
    }

    friend bool operator==(const KeyboardRecord&, const KeyboardRecord&) = default;
};

// A press or release of a virtual key (wScan 0).
constexpr KeyboardRecord virtual_key_input(std::uint16_t vk, bool key_up) noexcept {
    return KeyboardRecord{vk, 0, key_up, false};
}

// A press or release of one UTF-16 code unit (wVk 0).
constexpr KeyboardRecord unicode_input(std::uint16_t unit, bool key_up) noexcept {
    return KeyboardRecord{0, unit, key_up, true};
}

// A press or release of a physical key, by its scan code (`vk` is the same key's virtual key).
constexpr KeyboardRecord scan_code_input(std::uint16_t vk, std::uint16_t scan, bool key_up) noexcept {
    return KeyboardRecord{vk, scan, key_up, false, true};
}

// 2·m + 2 records: the modifiers pressed in order, the main key pressed and released, the
// modifiers released in reverse order.
std::vector<KeyboardRecord> key_combo_inputs(std::span<const std::uint16_t> modifiers, std::uint16_t key);

// Press and release of one code unit.
std::vector<KeyboardRecord> code_unit_inputs(std::uint16_t unit);

// The UTF-16 code units of `text`: a character outside the Basic Multilingual Plane gives its
// surrogate pair. A surrogate encoded on its own in the UTF-8 (a lone surrogate carried
// through) is passed through unchanged; any other malformed byte becomes U+FFFD.
std::vector<std::uint16_t> utf16_code_units(std::string_view text);

// One SendInput call of a typing run.
struct TypingStep {
    std::size_t units = 0;           // how many UTF-16 code units of the text this step types
    bool key_combo = false;          // Shift+Enter in chat mode: fails as a key combination
    std::vector<KeyboardRecord> records;

    std::string_view failure_text() const noexcept {
        return key_combo ? SEND_INPUT_KEY_COMBO_FAILED : SEND_INPUT_FAILED;
    }
};

// The most combining marks typed in one call with their base character (the stream-safe limit
// of Unicode normalisation); further marks start a call of their own.
inline constexpr std::size_t MAX_MARKS_PER_STEP = 30;

// The step that types one code unit: in chat mode a line feed becomes Shift+Enter (so a chat
// box breaks the line instead of sending); every other unit, carriage return included, is a
// Unicode press and release.
TypingStep typing_step(std::uint16_t unit, bool chat_mode);

// All steps for `text`. A character is never split over two calls: a surrogate pair, and a
// base character with the combining marks that follow it, go in one step (each unit pressed
// and released in turn), so a cancellation or a lost target between two calls cannot leave
// half a character in the target.
std::vector<TypingStep> typing_steps(std::string_view text, bool chat_mode);

// The display text of a failed SendInput: "[Errno 5] SendInput failed".
std::string send_input_error_text(unsigned long error_code, std::string_view message);

}  // namespace relaydesk::send
