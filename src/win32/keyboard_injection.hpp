#pragma once
// Synthesised keyboard input: planned records go to the system in one SendInput call.
#include <cstdint>
#include <optional>
#include <span>

#include "app/ports/keyboard.hpp"
#include "core/send/input_records.hpp"

namespace relaydesk::win32 {

// The Keyboard port on Windows. Each record becomes one INPUT of type INPUT_KEYBOARD (time and
// dwExtraInfo 0); the count the system took and the thread's last-error value after the call are
// reported. A key counts as down while held (the generic modifier keys cover both sides).
class Win32Keyboard final : public Keyboard {
public:
    InjectResult send_input(std::span<const send::KeyboardRecord> records) noexcept override;
    bool any_key_down(std::span<const std::uint16_t> virtual_keys) noexcept override;
    // The layout of the window's thread (GetKeyboardLayout): for each character the key
    // VkKeyScanExW names, its scan code (MapVirtualKeyExW), kept only when ToUnicodeEx confirms
    // that the key with that shift state types exactly the character (a dead key does not).
    std::optional<send::KeyboardLayout> keyboard_layout(WindowHandle window,
                                                        std::span<const char32_t> characters) noexcept override;
};

}  // namespace relaydesk::win32
