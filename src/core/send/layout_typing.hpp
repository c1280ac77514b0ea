#pragma once
// Typing with the keys of the target's keyboard layout. Remote sessions and virtual machines
// forward physical keys (scan codes) and drop or garble Unicode keystrokes; some consoles take
// nothing but the layout's keys. The layout is described as data (which key and which shift state
// give a character), learned from the target's thread by the keyboard port, so the plan here is a
// pure function that is tested with described layouts.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/send/delivery_profile.hpp"
#include "core/send/input_records.hpp"

namespace relaydesk::send {

// The key that types one character, as the layout's own tables give it.
struct LayoutKey {
    std::uint16_t vk = 0;
    std::uint16_t scan = 0;  // the key's scan code on this layout; 0 when the layout has none
    bool shift = false;
    bool ctrl = false;
    bool alt = false;   // Ctrl and Alt together are AltGr on the layouts that have it
    bool dead = false;  // a dead key: it types nothing by itself, it changes the next character
    bool other_state = false;  // needs a shift state we do not press (Kana, Roya, Loya)

    friend bool operator==(const LayoutKey&, const LayoutKey&) = default;
};

// The characters a layout can type, for the characters a text needs (absent: the layout has no
// key for it). Characters outside the Basic Multilingual Plane are never on a layout's keys.
struct KeyboardLayout {
    std::map<char32_t, LayoutKey> keys;
};

// The scan codes of the modifier keys we press; the same on every layout.
inline constexpr std::uint16_t SCAN_LEFT_SHIFT = 0x2A;
inline constexpr std::uint16_t SCAN_LEFT_CTRL = 0x1D;
inline constexpr std::uint16_t SCAN_LEFT_ALT = 0x38;
inline constexpr std::uint16_t SCAN_ENTER = 0x1C;
inline constexpr std::uint16_t SCAN_TAB = 0x0F;

// Enter or Tab (`vk`) pressed and released as the physical key, the way a row typed by scan codes
// goes: a remote session that reads the keyboard's scan codes would miss a virtual key. Both keys
// sit at the same place on every layout.
std::vector<KeyboardRecord> scan_code_key_press(std::uint16_t vk);

// Typing `text` by the layout's keys, or why it cannot be done.
struct LayoutTypingPlan {
    std::vector<TypingStep> steps;
    // key_mode layout_keys: the first character the layout cannot type; no steps are planned then.
    std::optional<char32_t> missing;
};

// The distinct characters of `text` a layout must be asked about (line breaks excluded: they are
// the Enter key on every layout).
std::vector<char32_t> layout_characters(std::string_view text);

// Plans `text` for `mode` scan_codes or layout_keys (unicode plans with typing_steps):
// - a character on the layout is its key, pressed with Shift and/or Ctrl+Alt (AltGr) as the
//   layout needs, one step per character, every record a scan-code record;
// - a line break (CR LF, CR or LF) is one Enter; in chat mode a line feed is Shift+Enter;
// - a character the layout lacks, or has only behind a dead key, or behind Ctrl or Alt alone
//   (which would press a shortcut), is typed as Unicode units in scan_codes mode and stops the
//   plan in layout_keys mode.
LayoutTypingPlan layout_typing_plan(std::string_view text, const KeyboardLayout& layout, KeyMode mode, bool chat_mode);

// How a character is named in a status text: the character itself in quotes and its code point,
// e.g. “€” (U+20AC); a control or space character by its code point alone.
std::string describe_character(char32_t cp);

// True when the text holds a character outside the Basic Multilingual Plane (an emoji, most
// historic scripts): typed into a console it arrives mangled.
bool has_supplementary_characters(std::string_view text);

}  // namespace relaydesk::send
