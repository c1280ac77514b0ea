#pragma once
// Keyboard layouts for the simulated desktop: which key (scan code) and shift state type a
// character. The US layout covers printable ASCII, Tab and Enter; a test removes or changes keys
// to make a layout that lacks a character.
#include <optional>
#include <string_view>

#include "core/send/layout_typing.hpp"
#include "core/send/virtual_keys.hpp"

namespace relaydesk::sim {

inline send::KeyboardLayout us_keyboard_layout() {
    send::KeyboardLayout l;
    constexpr std::string_view letters = "qwertyuiopasdfghjklzxcvbnm";
    constexpr std::uint16_t letter_scans[] = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18,
                                              0x19, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25,
                                              0x26, 0x2C, 0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x32};
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const char c = letters[i];
        const auto vk = static_cast<std::uint16_t>(c - 'a' + 'A');
        l.keys[static_cast<char32_t>(c)] = {vk, letter_scans[i]};
        l.keys[static_cast<char32_t>(c - 'a' + 'A')] = {vk, letter_scans[i], true};
    }
    constexpr std::string_view digits = "1234567890", shifted_digits = "!@#$%^&*()";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const auto vk = static_cast<std::uint16_t>(digits[i]);
        const auto scan = static_cast<std::uint16_t>(0x02 + i);
        l.keys[static_cast<char32_t>(digits[i])] = {vk, scan};
        l.keys[static_cast<char32_t>(shifted_digits[i])] = {vk, scan, true};
    }
    struct Punct {
        char plain, shifted;
        std::uint16_t vk, scan;
    };
    constexpr Punct punctuation[] = {{'-', '_', 0xBD, 0x0C}, {'=', '+', 0xBB, 0x0D}, {'[', '{', 0xDB, 0x1A},
                                     {']', '}', 0xDD, 0x1B}, {';', ':', 0xBA, 0x27}, {'\'', '"', 0xDE, 0x28},
                                     {'`', '~', 0xC0, 0x29}, {'\\', '|', 0xDC, 0x2B}, {',', '<', 0xBC, 0x33},
                                     {'.', '>', 0xBE, 0x34}, {'/', '?', 0xBF, 0x35}};
    for (const Punct& p : punctuation) {
        l.keys[static_cast<char32_t>(p.plain)] = {p.vk, p.scan};
        l.keys[static_cast<char32_t>(p.shifted)] = {p.vk, p.scan, true};
    }
    l.keys[U' '] = {send::VK_SPACE, 0x39};
    l.keys[U'\t'] = {send::VK_TAB, 0x0F};
    return l;
}

// The character a key types with these modifiers on `layout`, if any.
inline std::optional<char32_t> layout_character(const send::KeyboardLayout& layout, std::uint16_t scan, bool shift,
                                                bool ctrl, bool alt) {
    for (const auto& [cp, key] : layout.keys)
        if (key.scan == scan && key.shift == shift && key.ctrl == ctrl && key.alt == alt && !key.dead) return cp;
    return std::nullopt;
}

}  // namespace relaydesk::sim
