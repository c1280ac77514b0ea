// The values of the settings file that need more than a flag, a number or a choice.
#include "core/settings/settings_table.hpp"

#include <algorithm>

#include "core/state/app_state.hpp"
#include "core/text/unicode.hpp"
#include "core/text/utf8.hpp"

namespace relaydesk::setting_io {

namespace {
// Lets the writers output the default when the map lacks a hotkey; at() throws std::out_of_range
// if default_hotkeys() lacks the name as well.
std::string hotkey_or_default(const AppSettings& s, const std::string& name) {
    const auto it = s.hotkeys.find(name);
    return it != s.hotkeys.end() ? it->second : default_hotkeys().at(name);
}
}  // namespace

void read_capture_hotkey(std::string_view stored, AppSettings& s) { s.hotkeys["capture"] = std::string(stored); }
void read_send_hotkey(std::string_view stored, AppSettings& s) { s.hotkeys["send"] = std::string(stored); }
std::optional<std::string> write_capture_hotkey(const AppSettings& s) { return hotkey_or_default(s, "capture"); }
std::optional<std::string> write_send_hotkey(const AppSettings& s) { return hotkey_or_default(s, "send"); }

void read_send_method(std::string_view stored, AppSettings& s) {
    // An unknown method name leaves the current method unchanged.
    if (const auto method = parse_send_method(stored)) s.send_method = *method;
}
std::optional<std::string> write_send_method(const AppSettings& s) { return std::string(send_method_name(s.send_method)); }

// Kept as stored; the reader matches it against the presets once both are read.
void read_paste_shortcut(std::string_view stored, AppSettings& s) { s.paste_shortcut = std::string(stored); }
std::optional<std::string> write_paste_shortcut(const AppSettings& s) { return s.paste_shortcut; }

// The built-in presets first, then the stored ones not already there (compared case-folded).
void read_paste_shortcut_presets(std::string_view stored, AppSettings& s) {
    // The list is rebuilt from the built-ins on every read, so a stored list cannot drop or
    // reorder them. For "alt+v, Ctrl+Shift+V,,ctrl+shift+v" only "Ctrl+Shift+V" is added: the
    // first part matches Alt+V, the empty part is dropped and the last is a case-folded duplicate.
    std::vector<std::string> presets{std::string(BUILTIN_PASTE_SHORTCUTS[0]), std::string(BUILTIN_PASTE_SHORTCUTS[1])};
    std::vector<std::string> folded{text::case_fold(presets[0]), text::case_fold(presets[1])};
    std::string_view rest = stored;
    while (true) {
        // Splits on commas only; each part is trimmed, and an empty part between two commas is
        // dropped.
        const std::size_t comma = rest.find(',');
        const std::string_view part = text::trim(rest.substr(0, comma));
        if (!part.empty()) {
            std::string key = text::case_fold(part);
            if (std::find(folded.begin(), folded.end(), key) == folded.end()) {
                folded.push_back(std::move(key));
                presets.emplace_back(part);
            }
        }
        // The last part has no comma after it, so it is handled before the loop ends.
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    s.paste_shortcut_presets = std::move(presets);
}
std::optional<std::string> write_paste_shortcut_presets(const AppSettings& s) {
    // Joined with bare commas, the inverse of the reader's split and trim.
    std::string presets;
    for (const std::string& p : s.paste_shortcut_presets) {
        if (!presets.empty()) presets += ',';
        presets += p;
    }
    return presets;
}

void read_skip_line_prefix(std::string_view stored, AppSettings& s) {
    // A prefix that fails normalization keeps the current one, which is the AppSettings default
    // unless an earlier read changed it.
    if (auto normalized = normalize_skip_line_prefix(stored)) s.skip_line_prefix = std::move(*normalized);
}
std::optional<std::string> write_skip_line_prefix(const AppSettings& s) { return s.skip_line_prefix; }

// Only a placed window is remembered; a size alone or a malformed text starts centred.
void read_window_geometry(std::string_view stored, AppSettings& s) {
    // Only a geometry with a position is stored, which keeps the rule that a stored window
    // geometry always has a position.
    if (const auto geometry = parse_geometry(stored); geometry && geometry->has_position) s.window_geometry = geometry;
}
std::optional<std::string> write_window_geometry(const AppSettings& s) {
    // When no window geometry is remembered the key is left out, not written empty.
    if (!s.window_geometry) return std::nullopt;
    return format_geometry(*s.window_geometry);
}

}  // namespace relaydesk::setting_io
