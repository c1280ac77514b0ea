#pragma once
// The keyboard as delivery and the hotkey commands see it: synthesised key records go to the
// system in one call, and the physical state of keys can be asked. Nothing here throws.
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/send/input_records.hpp"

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
};

}  // namespace relaydesk
