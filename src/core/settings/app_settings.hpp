#pragma once
// Every user preference in one record, with the constants that bound them.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/send/send_method.hpp"
#include "core/window/geometry.hpp"

namespace relaydesk {

inline constexpr std::array<std::string_view, 2> POST_SEND_KEYS{"enter", "tab"};
inline constexpr std::string_view DEFAULT_PASTE_SHORTCUT = "Ctrl+V";
inline constexpr std::array<std::string_view, 2> BUILTIN_PASTE_SHORTCUTS{"Ctrl+V", "Alt+V"};
inline constexpr int DEFAULT_POST_SEND_KEY_DELAY_MS = 300;
inline constexpr std::string_view DEFAULT_SKIP_LINE_PREFIX = "!";
inline constexpr std::size_t MAX_SKIP_LINE_PREFIX_LENGTH = 16;
// Delimiter names in menu order and the separator each stands for.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 4> ITEM_DELIMITERS{{
    {"newline", "\n"},
    {"comma", ","},
    {"tab", "\t"},
    {"semicolon", ";"},
}};

struct AppSettings {
    std::map<std::string, std::string> hotkeys{{"capture", "Ctrl+Alt+C"}, {"send", "Ctrl+Alt+V"}};
    SendMethod send_method = SendMethod::paste;
    int typing_delay_ms = 20;
    bool chat_mode = false;
    std::string paste_shortcut{DEFAULT_PASTE_SHORTCUT};
    std::vector<std::string> paste_shortcut_presets{std::string(BUILTIN_PASTE_SHORTCUTS[0]),
                                                    std::string(BUILTIN_PASTE_SHORTCUTS[1])};
    int max_items = 5000;
    int max_line_chars = 5000;
    std::string item_delimiter = "newline";
    bool cleanup_fences = false;
    bool cleanup_list_markers = false;
    bool cleanup_prompt_symbols = false;
    bool cleanup_fences_as_items = false;
    bool cleanup_validate_json = false;
    bool auto_enter = false;
    std::string post_send_key = "enter";
    int post_send_key_delay_ms = DEFAULT_POST_SEND_KEY_DELAY_MS;
    bool auto_capture_watch = false;
    int continuous_send_interval_ms = 1000;
    int continuous_send_max_chars = 5000;
    std::string skip_line_prefix{DEFAULT_SKIP_LINE_PREFIX};
    bool advance_past_skipped_lines = false;
    bool danger_check_enabled = true;
    bool secret_masking_enabled = false;
    bool pair_log_enabled = false;
    bool update_check_enabled = true;
    std::string last_update_check;
    bool minimize_to_tray = false;
    bool close_to_tray = false;
    std::string theme = "system";  // follow Windows, "light" or "dark"
    std::optional<Geometry> window_geometry;  // always with a position
    bool edge_dock_enabled = true;
    bool dock_collapsed = false;
    std::string language = "en";

    friend bool operator==(const AppSettings&, const AppSettings&) = default;
};

// The prefix to store, or empty when `text` is not acceptable: trimmed; not empty, at most
// MAX_SKIP_LINE_PREFIX_LENGTH code points, no CR, LF or tab.
std::optional<std::string> normalize_skip_line_prefix(std::string_view text);

}  // namespace relaydesk
