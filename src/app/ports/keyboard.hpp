#pragma once
// The keyboard as delivery and the hotkey commands see it: synthesised key records go to the
// system in one call, and the physical state of keys can be asked. Nothing here throws.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "app/ports/desktop_windows.hpp"
#include "core/send/input_records.hpp"
#include "core/send/layout_typing.hpp"

namespace relaydesk {

struct InjectResult {
    std::size_t injected = 0;     // records the system took
    unsigned long last_error = 0; // the thread's last-error value after the call
};

class Keyboard {
public:
    virtual ~Keyboard() = default;

    // One SendInput call with these records.
    virtual InjectResult send_input(std::span<const send::KeyboardRecord> records) = 0;
    // True while any of these virtual keys is physically held down.
    virtual bool any_key_down(std::span<const std::uint16_t> virtual_keys) = 0;
    // The keys of the keyboard layout that the thread owning `window` uses, for these
    // characters (a character the layout cannot type is left out). Absent when the window's
    // layout cannot be learned.
    virtual std::optional<send::KeyboardLayout> keyboard_layout(WindowHandle window,
                                                                std::span<const char32_t> characters) = 0;
};

}  // namespace relaydesk
