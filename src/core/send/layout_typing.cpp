/*
 * Plans keystrokes for a text from a layout described as data. layout_typing_plan walks the text
 * as UTF-16 units. Each line break becomes an Enter step, and each character the layout can type
 * becomes a scan-code press wrapped in its modifiers. In scan_codes mode anything else becomes
 * Unicode records, with combining marks grouped with their base. layout_characters lists the
 * distinct characters to ask the layout about; describe_character and has_supplementary_characters
 * serve status texts.
 */
#include "core/send/layout_typing.hpp"

#include <algorithm>
#include <cstdio>

#include "core/text/unicode.hpp"
#include "core/text/utf8.hpp"

namespace relaydesk::send {
namespace {

constexpr std::uint16_t CR_UNIT = 0x0D;
constexpr std::uint16_t LF_UNIT = 0x0A;

// A high unit followed by a low unit forms one supplementary code point.
bool high_surrogate(std::uint16_t u) noexcept { return u >= 0xD800 && u <= 0xDBFF; }
bool low_surrogate(std::uint16_t u) noexcept { return u >= 0xDC00 && u <= 0xDFFF; }

// Ctrl alone or Alt alone would press a shortcut in the target, not type a character.
bool typeable(const LayoutKey& key) noexcept {
    // Equal ctrl and alt means neither or both (AltGr). A key with no scan code, a dead key, or
    // one needing another shift state is refused too.
    return key.scan != 0 && !key.dead && !key.other_state && key.ctrl == key.alt;
}

// Modifiers go down Shift, Ctrl, Alt, then the key goes down and up, then the modifiers come up in
// reverse. For example, AltGr gives Ctrl down, Alt down, key, Alt up, Ctrl up.
void press_with_modifiers(std::vector<KeyboardRecord>& out, const LayoutKey& key) {
    std::vector<KeyboardRecord> modifiers;
    if (key.shift) modifiers.push_back(scan_code_input(VK_SHIFT, SCAN_LEFT_SHIFT, false));
    if (key.ctrl) modifiers.push_back(scan_code_input(VK_CONTROL, SCAN_LEFT_CTRL, false));
    if (key.alt) modifiers.push_back(scan_code_input(VK_MENU, SCAN_LEFT_ALT, false));
    out.insert(out.end(), modifiers.begin(), modifiers.end());
    out.push_back(scan_code_input(key.vk, key.scan, false));
    out.push_back(scan_code_input(key.vk, key.scan, true));
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) {
        KeyboardRecord up = *it;
        up.key_up = true;
        out.push_back(up);
    }
}

// In chat mode the step is flagged key_combo, so a combining mark that follows opens its own step
// instead of joining the Enter.
TypingStep line_break_step(bool chat_mode) {
    TypingStep step;
    step.units = 1;
    step.key_combo = chat_mode;
    LayoutKey enter{VK_RETURN, SCAN_ENTER};
    enter.shift = chat_mode;
    press_with_modifiers(step.records, enter);
    return step;
}

}  // namespace

std::vector<KeyboardRecord> scan_code_key_press(std::uint16_t vk) {
    // Only VK_TAB gets SCAN_TAB; every other vk is sent with SCAN_ENTER.
    const std::uint16_t scan = vk == VK_TAB ? SCAN_TAB : SCAN_ENTER;
    return {scan_code_input(vk, scan, false), scan_code_input(vk, scan, true)};
}

// Keeps the order of first appearance without repeats: "abca\r\n" gives a, b, c.
std::vector<char32_t> layout_characters(std::string_view text) {
    std::vector<char32_t> out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t cp = text::decode_next(text, pos);
        if (cp == CR_UNIT || cp == LF_UNIT) continue;
        if (std::find(out.begin(), out.end(), cp) == out.end()) out.push_back(cp);
    }
    return out;
}

LayoutTypingPlan layout_typing_plan(std::string_view text, const KeyboardLayout& layout, KeyMode mode, bool chat_mode) {
    LayoutTypingPlan plan;
    const std::vector<std::uint16_t> units = utf16_code_units(text);
    std::size_t marks = 0;  // combining marks typed as Unicode in the last step
    for (std::size_t i = 0; i < units.size();) {
        if (units[i] == CR_UNIT || units[i] == LF_UNIT) {
            // For example, "a\r\n\nb" gives a, Enter covering 2 units, Enter covering 1, and b.
            const bool crlf = units[i] == CR_UNIT && i + 1 < units.size() && units[i + 1] == LF_UNIT;
            plan.steps.push_back(line_break_step(chat_mode));
            plan.steps.back().units = crlf ? 2 : 1;
            i += crlf ? 2 : 1;
            marks = 0;
            continue;
        }
        std::size_t length = 1;
        char32_t cp = units[i];
        // For example, D83D DE00 gives 0x1F600 with length 2. A lone surrogate stays one unit and
        // is looked up by its own value.
        if (high_surrogate(units[i]) && i + 1 < units.size() && low_surrogate(units[i + 1])) {
            length = 2;
            cp = 0x10000 + ((static_cast<char32_t>(units[i]) - 0xD800) << 10) + (units[i + 1] - 0xDC00);
        }
        const auto found = layout.keys.find(cp);
        if (found != layout.keys.end() && typeable(found->second)) {
            TypingStep step;
            step.units = length;
            press_with_modifiers(step.records, found->second);
            plan.steps.push_back(std::move(step));
            marks = 0;
            i += length;
            continue;
        }
        // In any mode other than scan_codes, the first untypeable character discards every planned
        // step, so the plan is either complete or empty.
        if (mode != KeyMode::scan_codes) {
            plan.steps.clear();
            plan.missing = cp;
            return plan;
        }
        // Unicode for what the layout lacks; a combining mark stays in one call with its base.
        const bool mark = text::general_category(cp).starts_with('M');
        TypingStep* last = plan.steps.empty() ? nullptr : &plan.steps.back();
        // A new step opens unless this is a mark following a step that is not a key combo and
        // still has room under MAX_MARKS_PER_STEP. So a base plus two marks, within the limit, is
        // one step.
        if (!(mark && last != nullptr && !last->key_combo && marks < MAX_MARKS_PER_STEP)) {
            plan.steps.push_back(TypingStep{});
            last = &plan.steps.back();
            marks = 0;
        } else {
            ++marks;
        }
        for (std::size_t k = 0; k < length; ++k) {
            // Each UTF-16 unit gets its own records, so both halves of a pair land in the same
            // step.
            const std::vector<KeyboardRecord> records = code_unit_inputs(units[i + k]);
            last->records.insert(last->records.end(), records.begin(), records.end());
        }
        last->units += length;
        i += length;
    }
    return plan;
}

std::string describe_character(char32_t cp) {
    char code[16];
    // %04X pads to at least four digits: U+00E9, U+1F600.
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
    const std::string_view category = text::general_category(cp);
    // Controls, separators and unassigned or surrogate code points do not show in quotes.
    if (category.starts_with('C') || category.starts_with('Z')) return code;
    std::string out = "\u201C";
    text::append_utf8(out, cp);
    out += "\u201D (";
    out += code;
    out += ")";
    return out;
}

bool has_supplementary_characters(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size())
        if (text::decode_next(text, pos) >= 0x10000) return true;
    return false;
}

}  // namespace relaydesk::send
