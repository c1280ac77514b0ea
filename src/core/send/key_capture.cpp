/*
 * Turns raw key events into the capture dialog's state. capture_key_name maps a virtual key and
 * its typed text to one part of a combination, and capture_modifier recognises Ctrl, Alt and
 * Shift. KeyCapture tracks the held modifiers between key_down and key_up. Each press of a
 * non-modifier joins the held modifiers with the key's name, passes that text to the caller's
 * check, and either stores it as the result or shows the refusal as the hint. A modifier press
 * only refreshes the display.
 */
#include "core/send/key_capture.hpp"

#include <array>
#include <utility>

#include "core/text/utf8.hpp"

namespace relaydesk::send {
namespace {

// Windows virtual-key codes used only here (core never includes <windows.h>).
namespace vkey {
constexpr std::uint16_t back = 0x08, clear = 0x0C, pause = 0x13, capital = 0x14;
constexpr std::uint16_t prior = 0x21, next = 0x22, end = 0x23, home = 0x24;
constexpr std::uint16_t select = 0x29, print = 0x2A, execute = 0x2B, snapshot = 0x2C, help = 0x2F;
constexpr std::uint16_t lwin = 0x5B, rwin = 0x5C, apps = 0x5D, sleep = 0x5F;
// Range bounds: capture_key_name numbers the keys between numpad0 and numpad9, and between F1 and
// f24, by their offset.
constexpr std::uint16_t numpad0 = 0x60, numpad9 = 0x69;
constexpr std::uint16_t multiply = 0x6A, add = 0x6B, separator = 0x6C, subtract = 0x6D, decimal = 0x6E,
                        divide = 0x6F;
constexpr std::uint16_t f24 = 0x87;
constexpr std::uint16_t numlock = 0x90, scroll = 0x91;
constexpr std::uint16_t lshift = 0xA0, rshift = 0xA1, lcontrol = 0xA2, rcontrol = 0xA3, lmenu = 0xA4,
                        rmenu = 0xA5;
}  // namespace vkey

struct VkName {
    std::uint16_t vk;
    std::string_view name;
};

// Keys named by what they are, whatever they type.
constexpr std::array<VkName, 35> VK_NAMES{{
    {VK_RETURN, "Return"},
    {VK_TAB, "Tab"},
    {VK_SPACE, "space"},
    {VK_DELETE, "Delete"},
    {VK_INSERT, "Insert"},
    {VK_ESCAPE, "Escape"},
    {vkey::back, "BackSpace"},
    {vkey::clear, "Clear"},
    {vkey::pause, "Pause"},
    {vkey::capital, "Caps_Lock"},
    {vkey::prior, "Prior"},
    {vkey::next, "Next"},
    {vkey::end, "End"},
    {vkey::home, "Home"},
    {VK_LEFT, "Left"},
    {VK_UP, "Up"},
    {VK_RIGHT, "Right"},
    {VK_DOWN, "Down"},
    {vkey::select, "Select"},
    {vkey::print, "Print"},
    {vkey::execute, "Execute"},
    {vkey::snapshot, "Print"},
    {vkey::help, "Help"},
    {vkey::lwin, "Super_L"},
    {vkey::rwin, "Super_R"},
    {vkey::apps, "Menu"},
    {vkey::sleep, "Sleep"},
    {vkey::multiply, "KP_Multiply"},
    {vkey::add, "KP_Add"},
    {vkey::separator, "KP_Separator"},
    {vkey::subtract, "KP_Subtract"},
    {vkey::decimal, "KP_Decimal"},
    {vkey::divide, "KP_Divide"},
    {vkey::numlock, "Num_Lock"},
    {vkey::scroll, "Scroll_Lock"},
}};

// Printable ASCII punctuation, from '!' (0x21) to '~' (0x7E), in words.
constexpr std::array<std::pair<char, std::string_view>, 32> PUNCTUATION_NAMES{{
    {'!', "exclam"},     {'"', "quotedbl"},     {'#', "numbersign"}, {'$', "dollar"},
    {'%', "percent"},    {'&', "ampersand"},    {'\'', "apostrophe"}, {'(', "parenleft"},
    {')', "parenright"}, {'*', "asterisk"},     {'+', "plus"},       {',', "comma"},
    {'-', "minus"},      {'.', "period"},       {'/', "slash"},      {':', "colon"},
    {';', "semicolon"},  {'<', "less"},         {'=', "equal"},      {'>', "greater"},
    {'?', "question"},   {'@', "at"},           {'[', "bracketleft"}, {'\\', "backslash"},
    {']', "bracketright"}, {'^', "asciicircum"}, {'_', "underscore"}, {'`', "grave"},
    {'{', "braceleft"},  {'|', "bar"},          {'}', "braceright"}, {'~', "asciitilde"},
}};

// Text a key types is usable as a name when it holds no control character and is not blank.
bool is_printable(std::string_view typed) {
    // Invalid UTF-8 is refused before any decoding, so a name never carries bytes that are not
    // text.
    if (typed.empty() || !text::is_valid_utf8(typed)) return false;
    std::size_t pos = 0;
    bool visible = false;
    while (pos < typed.size()) {
        const char32_t c = text::decode_next(typed, pos);
        // C0 controls, DEL and C1 controls spoil the whole text, even when visible characters
        // surround them.
        if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return false;
        // Text made only of white space leaves visible false and is refused, so such a key falls
        // through to its letter, digit or hex name.
        if (!text::is_white_space(c)) visible = true;
    }
    return visible;
}

std::string numbered(std::string_view prefix, int n) {
    std::string out(prefix);
    out += std::to_string(n);
    return out;
}

// Two hex digits up to 0xFF and four above: 0xE2 gives "0xE2", while 0x1A3 gives "0x01A3".
std::string hex_name(std::uint16_t vk) {
    constexpr std::string_view digits = "0123456789ABCDEF";
    std::string out = "0x";
    if (vk > 0xFF) {
        out += digits[(vk >> 12) & 0xF];
        out += digits[(vk >> 8) & 0xF];
    }
    out += digits[(vk >> 4) & 0xF];
    out += digits[vk & 0xF];
    return out;
}

}  // namespace

std::optional<CaptureModifier> capture_modifier(std::uint16_t vk) noexcept {
    switch (vk) {
        // Generic and sided codes fold to one modifier, so releasing the right Ctrl clears a Ctrl
        // that was pressed on the left.
        case VK_CONTROL:
        case vkey::lcontrol:
        case vkey::rcontrol:
            return CaptureModifier::ctrl;
        case VK_MENU:
        case vkey::lmenu:
        case vkey::rmenu:
            return CaptureModifier::alt;
        case VK_SHIFT:
        case vkey::lshift:
        case vkey::rshift:
            return CaptureModifier::shift;
        default:
            return std::nullopt;
    }
}

// The first match wins, in this order: the fixed names, F-keys and number-pad keys by range, the
// typed text, then the key's own letter or digit, and last its hex code.
std::string capture_key_name(std::uint16_t vk, std::string_view typed) {
    for (const auto& [code, name] : VK_NAMES) {
        if (code == vk) return std::string(name);
    }
    // For example, VK_F1 + 4 gives "F5".
    if (vk >= VK_F1 && vk <= vkey::f24) return numbered("F", vk - VK_F1 + 1);
    // The number pad types digits, but a hotkey on "5" would be the main row's key.
    if (vk >= vkey::numpad0 && vk <= vkey::numpad9) return numbered("KP_", vk - vkey::numpad0);

    if (is_printable(typed)) {
        if (typed.size() == 1) {
            const char c = typed[0];
            // A single letter or digit is kept as typed, so Shift changes its case.
            if (text::is_ascii_alnum(c)) return std::string(typed);
            for (const auto& [ch, name] : PUNCTUATION_NAMES) {
                if (ch == c) return std::string(name);
            }
        }
        // Text longer than one byte, such as "é", is used as it stands.
        return std::string(typed);
    }
    // A letter or digit key that types nothing on this layout still has its own character.
    if (vk >= 'A' && vk <= 'Z') return std::string(1, static_cast<char>(vk - 'A' + 'a'));
    if (vk >= '0' && vk <= '9') return std::string(1, static_cast<char>(vk));
    return hex_name(vk);
}

// hint_ copies default_hint_, which is already built because it is declared earlier in the class.
KeyCapture::KeyCapture(std::string default_hint, Check check)
    : default_hint_(std::move(default_hint)), check_(std::move(check)), hint_(default_hint_) {}

// Escape is tested before any check, so it can never become a captured main key, even though
// VK_NAMES names it.
KeyCapture::Outcome KeyCapture::key_down(std::uint16_t vk, std::string_view typed) {
    if (vk == VK_ESCAPE) return Outcome::cancel;
    if (const auto modifier = capture_modifier(vk)) {
        switch (*modifier) {
            case CaptureModifier::ctrl: held_.ctrl = true; break;
            case CaptureModifier::alt: held_.alt = true; break;
            case CaptureModifier::shift: held_.shift = true; break;
        }
        // An empty key name shows only the modifiers, e.g. "Ctrl+Shift"; the hint and the result
        // are left as they were.
        display_ = join_captured_combo(held_, {});
        return Outcome::keep_open;
    }
    // For example, with Ctrl held, 'V' typing "v" gives "Ctrl+v".
    std::string candidate = join_captured_combo(held_, capture_key_name(vk, typed));
    // With no check set, every candidate is accepted.
    std::optional<std::string> refusal = check_ ? check_(candidate) : std::nullopt;
    if (refusal) {
        // A refusal changes only the hint: the display and an earlier valid result stay, so OK
        // remains enabled.
        hint_ = std::move(*refusal);
        return Outcome::keep_open;
    }
    display_ = candidate;
    hint_ = default_hint_;
    result_ = std::move(candidate);
    // Accepting also keeps the capture open; only Escape returns cancel.
    return Outcome::keep_open;
}

void KeyCapture::key_up(std::uint16_t vk) noexcept {
    const auto modifier = capture_modifier(vk);
    if (!modifier) return;
    switch (*modifier) {
        case CaptureModifier::ctrl: held_.ctrl = false; break;
        case CaptureModifier::alt: held_.alt = false; break;
        case CaptureModifier::shift: held_.shift = false; break;
    }
}

}  // namespace relaydesk::send
