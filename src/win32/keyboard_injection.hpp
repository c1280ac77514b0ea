#pragma once
// Synthesised keyboard input: planned records go to the system in one SendInput call.
#include <cstdint>
#include <span>

#include "app/ports/desktop.hpp"
#include "core/send/input_records.hpp"

namespace relaydesk::win32 {

// Each record becomes one INPUT of type INPUT_KEYBOARD (time and dwExtraInfo 0); the count the
// system took and the thread's last-error value after the call are reported.
InjectResult send_keyboard_records(std::span<const send::KeyboardRecord> records) noexcept;

// True while any of these virtual keys is held down (the generic modifier keys cover both sides).
bool any_virtual_key_down(std::span<const std::uint16_t> virtual_keys) noexcept;

}  // namespace relaydesk::win32
