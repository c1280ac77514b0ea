/*
 * Converts between the textual form of a key combination and KeyCombo virtual keys.
 * parse_key_combo splits the text at "+", reads every part but the last as a modifier and the last
 * as the main key. format_key_combo spells a combination back through KEY_NAMES and gives nothing
 * when it cannot. All lookups are linear scans of small constant tables. join_captured_combo only
 * builds the capture dialog's text.
 */
#include "core/send/key_combo.hpp"

#include <array>
#include <utility>

#include "core/text/utf8.hpp"

namespace relaydesk::send {
namespace {

struct NamedKey {
    std::string_view name;  // lower case
    std::uint16_t vk;
};

// "control" and "ctrl" share VK_CONTROL, so "Control+X" formats back as "Ctrl+X".
constexpr std::array<NamedKey, 4> MODIFIER_VKS{{
    {"ctrl", VK_CONTROL},
    {"control", VK_CONTROL},
    {"alt", VK_MENU},
    {"shift", VK_SHIFT},
}};

// Aliases share codes and format back as "Enter" and "Escape".
constexpr std::array<NamedKey, 8> NAMED_KEY_VKS{{
    {"insert", VK_INSERT},
    {"delete", VK_DELETE},
    {"enter", VK_RETURN},
    {"return", VK_RETURN},
    {"tab", VK_TAB},
    {"escape", VK_ESCAPE},
    {"esc", VK_ESCAPE},
    {"space", VK_SPACE},
}};

// The canonical spelling of each key for the textual form.
constexpr std::array<std::pair<std::uint16_t, std::string_view>, 9> KEY_NAMES{{
    {VK_CONTROL, "Ctrl"},
    {VK_MENU, "Alt"},
    {VK_SHIFT, "Shift"},
    {VK_INSERT, "Insert"},
    {VK_DELETE, "Delete"},
    {VK_RETURN, "Enter"},
    {VK_TAB, "Tab"},
    {VK_ESCAPE, "Escape"},
    {VK_SPACE, "Space"},
}};

template <std::size_t N>
std::optional<std::uint16_t> lookup(const std::array<NamedKey, N>& table, std::string_view part) {
    for (const auto& entry : table) {
        if (text::ascii_iequals(entry.name, part)) return entry.vk;
    }
    return std::nullopt;
}

// "f1" .. "f12", without regard to case.
std::optional<std::uint16_t> function_key(std::string_view part) noexcept {
    // Takes only two or three characters after a leading f or F. For example, "F12" gives VK_F1 +
    // 11; "f13", "f0" and "f01" are refused.
    if (part.size() < 2 || part.size() > 3 || (part[0] != 'f' && part[0] != 'F')) return std::nullopt;
    int n = 0;
    for (const char c : part.substr(1)) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (part[1] == '0' || n < 1 || n > 12) return std::nullopt;
    return static_cast<std::uint16_t>(VK_F1 + n - 1);
}

std::optional<std::uint16_t> main_key(std::string_view part) {
    if (auto vk = lookup(NAMED_KEY_VKS, part)) return vk;
    if (auto vk = function_key(part)) return vk;
    // Lowercase letters are raised because letter virtual keys equal uppercase ASCII, so "v" gives
    // 'V'.
    if (part.size() == 1 && text::is_ascii_alnum(part[0])) {
        const char c = part[0];
        return static_cast<std::uint16_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    return std::nullopt;
}

std::string quoted(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    out += '\'';
    out += s;
    out += '\'';
    return out;
}

std::optional<std::string_view> key_name(std::uint16_t vk) noexcept {
    for (const auto& [code, name] : KEY_NAMES) {
        if (code == vk) return name;
    }
    return std::nullopt;
}

}  // namespace

KeyComboParse parse_key_combo(std::string_view combo) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // The loop also runs at start == size, so the empty tail after a final "+" is visited and
    // dropped. For example, "Ctrl++" yields only the part "Ctrl", which then fails as the main
    // key, so "+" can never be a key.
    while (start <= combo.size()) {
        std::size_t end = combo.find('+', start);
        if (end == std::string_view::npos) end = combo.size();
        const std::string_view part = text::trim(combo.substr(start, end - start));
        if (!part.empty()) parts.push_back(part);
        start = end + 1;
    }
    KeyComboParse result;
    if (parts.empty()) {
        result.error = "Empty key combo: " + quoted(combo);
        return result;
    }
    KeyCombo parsed;
    // Every part but the last must be a modifier; repeats such as "Ctrl+Ctrl+V" are kept twice.
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        const auto vk = lookup(MODIFIER_VKS, parts[i]);
        if (!vk) {
            result.error = "Unknown modifier key: " + quoted(parts[i]);
            return result;
        }
        parsed.modifiers.push_back(*vk);
    }
    // A lone modifier such as "Shift" is taken as the main key and reported unknown.
    const auto key = main_key(parts.back());
    if (!key) {
        result.error = "Unknown key: " + quoted(parts.back());
        return result;
    }
    parsed.key = *key;
    result.combo = std::move(parsed);
    return result;
}

std::optional<std::string> format_key_combo(const KeyCombo& combo) {
    std::string out;
    for (const std::uint16_t vk : combo.modifiers) {
        // Only the generic modifier codes are accepted; sided ones make formatting fail.
        if (vk != VK_CONTROL && vk != VK_MENU && vk != VK_SHIFT) return std::nullopt;
        out += *key_name(vk);
        out += '+';
    }
    const std::uint16_t vk = combo.key;
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) {
        out += static_cast<char>(vk);
    } else if (vk >= VK_F1 && vk <= VK_F12) {
        out += 'F';
        out += std::to_string(vk - VK_F1 + 1);
    } else if (const auto name = key_name(vk); name && vk != VK_CONTROL && vk != VK_MENU && vk != VK_SHIFT) {
        out += *name;
    } else {
        return std::nullopt;
    }
    return out;
}

// The modifiers always come in the order Ctrl, Alt, Shift, whatever the press order; "+" goes only
// between parts, so empty input gives "".
std::string join_captured_combo(HeldModifiers held, std::string_view key_name_text) {
    std::string out;
    const auto add = [&out](std::string_view part) {
        if (!out.empty()) out += '+';
        out += part;
    };
    if (held.ctrl) add("Ctrl");
    if (held.alt) add("Alt");
    if (held.shift) add("Shift");
    if (!key_name_text.empty()) add(key_name_text);
    return out;
}

}  // namespace relaydesk::send
