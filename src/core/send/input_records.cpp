/*
 * Plans keyboard input as records. utf16_code_units turns the text into code units, and
 * typing_steps groups them into steps, one per SendInput call. Each step holds Unicode
 * press-and-release pairs, or holds Shift+Enter for a line feed in chat mode.
 */
#include "core/send/input_records.hpp"

#include "core/text/unicode.hpp"
#include "core/text/utf8.hpp"

namespace relaydesk::send {
namespace {

constexpr std::uint16_t LINE_FEED = 0x0A;

// A surrogate code point written as a three-byte sequence (ED A0..BF xx): not valid UTF-8,
// but it is how a lone surrogate survives in 8-bit text, so its unit is kept.
bool encoded_surrogate(std::string_view s, std::size_t pos, std::uint16_t& unit) noexcept {
    // Fewer than three bytes left leaves no room for the sequence; pos is below size here, so the
    // subtraction cannot wrap.
    if (s.size() - pos < 3) return false;
    const auto b0 = static_cast<unsigned char>(s[pos]);
    const auto b1 = static_cast<unsigned char>(s[pos + 1]);
    const auto b2 = static_cast<unsigned char>(s[pos + 2]);
    if (b0 != 0xED || b1 < 0xA0 || b1 > 0xBF || (b2 & 0xC0) != 0x80) return false;
    // The bytes carry 4 + 6 + 6 bits, and the lead's low nibble is always D here. Example: ED A0
    // 80 gives 0xD000 | 0x800 | 0 = 0xD800.
    unit = static_cast<std::uint16_t>(0xD000 | ((b1 & 0x3F) << 6) | (b2 & 0x3F));
    return true;
}

}  // namespace

std::vector<KeyboardRecord> key_combo_inputs(std::span<const std::uint16_t> modifiers, std::uint16_t key) {
    std::vector<KeyboardRecord> records;
    records.reserve(2 * modifiers.size() + 2);
    // Modifiers go down before the key and come up after it in reverse order, so the target sees
    // the whole combination held.
    for (const std::uint16_t vk : modifiers) records.push_back(virtual_key_input(vk, false));
    records.push_back(virtual_key_input(key, false));
    records.push_back(virtual_key_input(key, true));
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) records.push_back(virtual_key_input(*it, true));
    return records;
}

std::vector<KeyboardRecord> code_unit_inputs(std::uint16_t unit) {
    return {unicode_input(unit, false), unicode_input(unit, true)};
}

std::vector<std::uint16_t> utf16_code_units(std::string_view text) {
    std::vector<std::uint16_t> units;
    units.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::uint16_t surrogate = 0;
        if (encoded_surrogate(text, pos, surrogate)) {
            units.push_back(surrogate);
            pos += 3;
            continue;
        }
        const char32_t cp = text::decode_next(text, pos);
        // Example: U+1F600 gives v = 0xF600, then 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 =
        // 0xDE00.
        if (cp < 0x10000) {
            units.push_back(static_cast<std::uint16_t>(cp));
        } else {
            const char32_t v = cp - 0x10000;
            units.push_back(static_cast<std::uint16_t>(0xD800 + (v >> 10)));
            units.push_back(static_cast<std::uint16_t>(0xDC00 + (v & 0x3FF)));
        }
    }
    return units;
}

TypingStep typing_step(std::uint16_t unit, bool chat_mode) {
    if (chat_mode && unit == LINE_FEED) {
        const std::uint16_t shift[] = {VK_SHIFT};
        return TypingStep{1, true, key_combo_inputs(shift, VK_RETURN)};
    }
    return TypingStep{1, false, code_unit_inputs(unit)};
}

std::vector<TypingStep> typing_steps(std::string_view text, bool chat_mode) {
    const std::vector<std::uint16_t> units = utf16_code_units(text);
    std::vector<TypingStep> steps;
    std::size_t marks = 0;  // combining marks in the last step
    for (std::size_t i = 0; i < units.size();) {
        // One character: a surrogate pair, or one unit (a lone surrogate stays alone).
        std::size_t length = 1;
        char32_t cp = units[i];
        if (units[i] >= 0xD800 && units[i] <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            length = 2;
            cp = 0x10000 + ((static_cast<char32_t>(units[i]) - 0xD800) << 10) + (units[i + 1] - 0xDC00);
        }
        // Any general category beginning with M counts as a combining mark.
        const bool mark = text::general_category(cp).starts_with('M');
        TypingStep* last = steps.empty() ? nullptr : &steps.back();
        // A mark joins the previous step unless there is none, that step is a Shift+Enter
        // combination, or it already holds MAX_MARKS_PER_STEP marks. A leading mark starts its own
        // step.
        if (mark && last != nullptr && !last->key_combo && marks < MAX_MARKS_PER_STEP) {
            ++marks;
        } else {
            // The Shift+Enter step stands alone, and marks after it cannot join it because
            // key_combo is set.
            if (chat_mode && units[i] == LINE_FEED) {
                steps.push_back(typing_step(units[i], true));
                ++i;
                continue;
            }
            steps.push_back(TypingStep{});
            last = &steps.back();
            marks = 0;
        }
        // Both halves of a pair each add their own press and release to the same step.
        for (std::size_t k = 0; k < length; ++k) {
            const std::vector<KeyboardRecord> unit_records = code_unit_inputs(units[i + k]);
            last->records.insert(last->records.end(), unit_records.begin(), unit_records.end());
        }
        last->units += length;
        i += length;
    }
    return steps;
}

std::string send_input_error_text(unsigned long error_code, std::string_view message) {
    std::string out = "[Errno " + std::to_string(error_code) + "] ";
    out += message;
    return out;
}

}  // namespace relaydesk::send
