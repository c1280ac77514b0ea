#pragma once
// Windows virtual-key codes and keyboard-input flags with their Windows values, without
// <windows.h>. Where <windows.h> is already included its macros (same values) take the place of
// these constants, so use the names unqualified inside namespace relaydesk::send.
#include <cstdint>

namespace relaydesk::send {

#ifndef INPUT_KEYBOARD
inline constexpr std::uint32_t INPUT_KEYBOARD = 1;
#endif
#ifndef KEYEVENTF_EXTENDEDKEY
inline constexpr std::uint32_t KEYEVENTF_EXTENDEDKEY = 0x0001;
#endif
#ifndef KEYEVENTF_KEYUP
inline constexpr std::uint32_t KEYEVENTF_KEYUP = 0x0002;
#endif
#ifndef KEYEVENTF_UNICODE
inline constexpr std::uint32_t KEYEVENTF_UNICODE = 0x0004;
#endif
#ifndef KEYEVENTF_SCANCODE
inline constexpr std::uint32_t KEYEVENTF_SCANCODE = 0x0008;
#endif
#ifndef SW_RESTORE
inline constexpr int SW_RESTORE = 9;
#endif

#ifndef VK_LBUTTON
inline constexpr std::uint16_t VK_LBUTTON = 0x01;
#endif
#ifndef VK_TAB
inline constexpr std::uint16_t VK_TAB = 0x09;
#endif
#ifndef VK_RETURN
inline constexpr std::uint16_t VK_RETURN = 0x0D;
#endif
#ifndef VK_SHIFT
inline constexpr std::uint16_t VK_SHIFT = 0x10;
#endif
#ifndef VK_CONTROL
inline constexpr std::uint16_t VK_CONTROL = 0x11;
#endif
#ifndef VK_MENU
inline constexpr std::uint16_t VK_MENU = 0x12;
#endif
#ifndef VK_ESCAPE
inline constexpr std::uint16_t VK_ESCAPE = 0x1B;
#endif
#ifndef VK_SPACE
inline constexpr std::uint16_t VK_SPACE = 0x20;
#endif
#ifndef VK_LEFT
inline constexpr std::uint16_t VK_LEFT = 0x25;
#endif
#ifndef VK_UP
inline constexpr std::uint16_t VK_UP = 0x26;
#endif
#ifndef VK_RIGHT
inline constexpr std::uint16_t VK_RIGHT = 0x27;
#endif
#ifndef VK_DOWN
inline constexpr std::uint16_t VK_DOWN = 0x28;
#endif
#ifndef VK_INSERT
inline constexpr std::uint16_t VK_INSERT = 0x2D;
#endif
#ifndef VK_DELETE
inline constexpr std::uint16_t VK_DELETE = 0x2E;
#endif
#ifndef VK_F1
inline constexpr std::uint16_t VK_F1 = 0x70;
#endif
#ifndef VK_F2
inline constexpr std::uint16_t VK_F2 = 0x71;
#endif
#ifndef VK_F12
inline constexpr std::uint16_t VK_F12 = 0x7B;
#endif

// Windows has no macros for the letter and digit keys: their codes are the upper-case ASCII
// codes ('A'..'Z', '0'..'9').
inline constexpr std::uint16_t VK_C = 'C';
inline constexpr std::uint16_t VK_V = 'V';

// Keys whose scan code carries the 0xE0 prefix on a real keyboard: the navigation block beside the
// letters, the right-hand Ctrl and Alt, the Windows and menu keys, NumLock and the keypad's divide.
// Injected without the extended flag, a program that reads scan codes (consoles, terminals) may
// take Insert for keypad 0 or an arrow for a keypad digit.
constexpr bool is_extended_key(std::uint16_t vk) noexcept {
    switch (vk) {
        case 0x21: case 0x22: case 0x23: case 0x24:  // Page Up, Page Down, End, Home
        case 0x25: case 0x26: case 0x27: case 0x28:  // arrows
        case 0x2C: case 0x2D: case 0x2E:             // Print Screen, Insert, Delete
        case 0x5B: case 0x5C: case 0x5D:             // left and right Windows key, menu key
        case 0x6F: case 0x90:                        // keypad divide, NumLock
        case 0xA3: case 0xA5:                        // right Ctrl, right Alt
            return true;
        default:
            return false;
    }
}

}  // namespace relaydesk::send
