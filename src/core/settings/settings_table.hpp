#pragma once
// Every value of the settings file in one list, in the file's order: the field it fills, where it
// is stored, its limits, the label of its check entry and whether a loaded settings file takes it
// over. The reader and the writer walk it; so do the switches, the menus and settings import in
// app/. A field's default is its initializer in AppSettings, and a value the reader cannot use
// leaves it there.
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/settings/app_settings.hpp"
#include "core/window/palette.hpp"

namespace relaydesk {

enum class SettingKind {
    flag,    // "true"/"false" (also 1/0, yes/no, on/off when read)
    number,  // an integer clamped to [lo, hi]
    choice,  // one of `choices`
    text,    // any text; empty keeps the default
    custom,  // read and written by the entry's own functions
};

// The values the menus offer as radio entries, in menu order, with the label key of each choice.
inline constexpr std::array<std::string_view, 2> SEND_METHOD_NAMES{"paste", "typing"};
inline constexpr std::array<std::string_view, 2> SEND_METHOD_LABELS{"send_method_paste", "send_method_typing"};
inline constexpr std::array<std::string_view, 3> THEME_LABELS{"theme_system", "theme_light", "theme_dark"};
inline constexpr std::array<std::string_view, 4> ITEM_DELIMITER_LABELS{"item_delimiter_newline", "item_delimiter_comma",
                                                                      "item_delimiter_tab", "item_delimiter_semicolon"};
inline constexpr std::array<std::string_view, 2> POST_SEND_KEY_LABELS{"post_send_key_enter", "post_send_key_tab"};
inline constexpr std::array<int, 6> POST_SEND_KEY_DELAY_PRESETS_MS{0, 100, 200, 300, 500, 1000};
inline constexpr std::array<int, 4> CONTINUOUS_INTERVAL_PRESETS_MS{500, 1000, 2000, 3000};
inline constexpr std::array<int, 6> CONTINUOUS_MAX_CHARS_PRESETS{1000, 2000, 5000, 10000, 50000, 100000};

// How a number offered as a radio entry is shown: `{seconds}` from milliseconds, or `{value}`
// with its thousands grouped.
enum class PresetFormat { seconds, thousands };

struct SettingRow {
    std::string_view section;
    std::string_view key;
    SettingKind kind = SettingKind::text;
    bool AppSettings::*flag = nullptr;
    int AppSettings::*number = nullptr;
    std::string AppSettings::*text = nullptr;  // choice and text
    int lo = 0;
    int hi = 0;
    std::span<const std::string_view> choices{};
    // The check entry's label for an on/off setting the menus offer; empty when none does.
    std::string_view label_key{};
    // Loading a settings file takes the value over; false for what describes this machine.
    bool in_profile = true;
    // An on/off setting the user flips (a check entry or a toolbar button): app/ keeps a switch
    // for it. False for a flag only the program sets.
    bool switchable = false;
    // A choice the menus offer as a radio group: for a choice (or a custom row that stores one of
    // `choices`), the label key of each choice in its order; for a number, the values offered and
    // the label key they are shown with.
    std::span<const std::string_view> choice_labels{};
    std::span<const int> presets{};
    std::string_view preset_label_key{};
    PresetFormat preset_format = PresetFormat::seconds;
    // custom: store the stored text (present and not empty) into the settings; the text to write,
    // or none to leave the key out.
    void (*read)(std::string_view stored, AppSettings& settings) = nullptr;
    std::optional<std::string> (*write)(const AppSettings& settings) = nullptr;
};

namespace setting_io {
void read_capture_hotkey(std::string_view stored, AppSettings& s);
void read_send_hotkey(std::string_view stored, AppSettings& s);
std::optional<std::string> write_capture_hotkey(const AppSettings& s);
std::optional<std::string> write_send_hotkey(const AppSettings& s);
void read_send_method(std::string_view stored, AppSettings& s);
std::optional<std::string> write_send_method(const AppSettings& s);
void read_paste_shortcut(std::string_view stored, AppSettings& s);
std::optional<std::string> write_paste_shortcut(const AppSettings& s);
void read_paste_shortcut_presets(std::string_view stored, AppSettings& s);
std::optional<std::string> write_paste_shortcut_presets(const AppSettings& s);
void read_skip_line_prefix(std::string_view stored, AppSettings& s);
std::optional<std::string> write_skip_line_prefix(const AppSettings& s);
void read_window_geometry(std::string_view stored, AppSettings& s);
std::optional<std::string> write_window_geometry(const AppSettings& s);

inline constexpr std::array<std::string_view, 4> ITEM_DELIMITER_NAMES{ITEM_DELIMITERS[0].first, ITEM_DELIMITERS[1].first,
                                                                      ITEM_DELIMITERS[2].first, ITEM_DELIMITERS[3].first};
}  // namespace setting_io

namespace setting_rows {
constexpr SettingRow flag(std::string_view section, std::string_view key, bool AppSettings::*member,
                           std::string_view label_key = {}) {
    return {.section = section, .key = key, .kind = SettingKind::flag, .flag = member, .label_key = label_key,
            .switchable = true};
}
// A flag the program keeps for itself, not taken over from a loaded settings file.
constexpr SettingRow state_flag(std::string_view section, std::string_view key, bool AppSettings::*member) {
    return {.section = section, .key = key, .kind = SettingKind::flag, .flag = member, .in_profile = false};
}
constexpr SettingRow number(std::string_view section, std::string_view key, int AppSettings::*member, int lo, int hi) {
    return {.section = section, .key = key, .kind = SettingKind::number, .number = member, .lo = lo, .hi = hi};
}
constexpr SettingRow choice(std::string_view section, std::string_view key, std::string AppSettings::*member,
                             std::span<const std::string_view> choices) {
    return {.section = section, .key = key, .kind = SettingKind::choice, .text = member, .choices = choices};
}
constexpr SettingRow text(std::string_view section, std::string_view key, std::string AppSettings::*member,
                           bool in_profile = true) {
    return {.section = section, .key = key, .kind = SettingKind::text, .text = member, .in_profile = in_profile};
}
constexpr SettingRow custom(std::string_view section, std::string_view key,
                             void (*read)(std::string_view, AppSettings&),
                             std::optional<std::string> (*write)(const AppSettings&), bool in_profile = true) {
    return {.section = section, .key = key, .kind = SettingKind::custom, .in_profile = in_profile, .read = read,
            .write = write};
}
// The row offered in the menus as one radio entry per choice, labelled by `labels`.
constexpr SettingRow radios(SettingRow row, std::span<const std::string_view> labels) {
    row.choice_labels = labels;
    return row;
}
// A custom row that stores one of `choices`, offered as radio entries.
constexpr SettingRow radios(SettingRow row, std::span<const std::string_view> choices,
                            std::span<const std::string_view> labels) {
    row.choices = choices;
    row.choice_labels = labels;
    return row;
}
// A number offered in the menus as one radio entry per preset value.
constexpr SettingRow radios(SettingRow row, std::span<const int> presets, std::string_view label_key,
                            PresetFormat format) {
    row.presets = presets;
    row.preset_label_key = label_key;
    row.preset_format = format;
    return row;
}
}  // namespace setting_rows

// The settings file, key by key, in the order it is written.
inline constexpr std::array SETTINGS{
    setting_rows::custom("hotkeys", "capture", setting_io::read_capture_hotkey, setting_io::write_capture_hotkey),
    setting_rows::custom("hotkeys", "send", setting_io::read_send_hotkey, setting_io::write_send_hotkey),
    setting_rows::radios(setting_rows::custom("typing", "method", setting_io::read_send_method,
                                              setting_io::write_send_method),
                         SEND_METHOD_NAMES, SEND_METHOD_LABELS),
    setting_rows::number("typing", "delay_ms", &AppSettings::typing_delay_ms, 0, 1000),
    setting_rows::flag("typing", "chat_mode", &AppSettings::chat_mode, "menu_chat_mode"),
    setting_rows::custom("typing", "paste_shortcut", setting_io::read_paste_shortcut, setting_io::write_paste_shortcut),
    setting_rows::custom("typing", "paste_shortcut_presets", setting_io::read_paste_shortcut_presets,
                         setting_io::write_paste_shortcut_presets),
    setting_rows::number("limits", "max_items", &AppSettings::max_items, 1, 100000),
    setting_rows::number("limits", "max_line_chars", &AppSettings::max_line_chars, 1, 100000),
    setting_rows::radios(setting_rows::choice("limits", "item_delimiter", &AppSettings::item_delimiter,
                                              setting_io::ITEM_DELIMITER_NAMES),
                         ITEM_DELIMITER_LABELS),
    setting_rows::flag("capture", "cleanup_fences", &AppSettings::cleanup_fences, "menu_cleanup_fences"),
    setting_rows::flag("capture", "cleanup_list_markers", &AppSettings::cleanup_list_markers, "menu_cleanup_list_markers"),
    setting_rows::flag("capture", "cleanup_prompt_symbols", &AppSettings::cleanup_prompt_symbols,
                       "menu_cleanup_prompt_symbols"),
    setting_rows::flag("capture", "cleanup_fences_as_items", &AppSettings::cleanup_fences_as_items,
                       "menu_cleanup_fences_as_items"),
    setting_rows::flag("capture", "cleanup_validate_json", &AppSettings::cleanup_validate_json,
                       "menu_cleanup_validate_json"),
    // Offered by the toolbar's AUTO ENTER button, not by a menu.
    setting_rows::flag("behavior", "auto_enter", &AppSettings::auto_enter),
    setting_rows::radios(setting_rows::choice("behavior", "post_send_key", &AppSettings::post_send_key, POST_SEND_KEYS),
                         POST_SEND_KEY_LABELS),
    setting_rows::radios(setting_rows::number("behavior", "post_send_key_delay_ms", &AppSettings::post_send_key_delay_ms,
                                              0, 5000),
                         POST_SEND_KEY_DELAY_PRESETS_MS, "interval_seconds_label", PresetFormat::seconds),
    setting_rows::flag("behavior", "auto_capture_watch", &AppSettings::auto_capture_watch, "menu_auto_capture_watch"),
    setting_rows::radios(setting_rows::number("behavior", "continuous_send_interval_ms",
                                              &AppSettings::continuous_send_interval_ms, 200, 60000),
                         CONTINUOUS_INTERVAL_PRESETS_MS, "interval_seconds_label", PresetFormat::seconds),
    setting_rows::radios(setting_rows::number("behavior", "continuous_send_max_chars",
                                              &AppSettings::continuous_send_max_chars, 1, 100000),
                         CONTINUOUS_MAX_CHARS_PRESETS, "chars_label", PresetFormat::thousands),
    setting_rows::custom("behavior", "skip_line_prefix", setting_io::read_skip_line_prefix,
                         setting_io::write_skip_line_prefix),
    setting_rows::flag("behavior", "advance_past_skipped_lines", &AppSettings::advance_past_skipped_lines,
                       "menu_advance_past_skipped_lines"),
    setting_rows::flag("behavior", "danger_check_enabled", &AppSettings::danger_check_enabled,
                       "menu_danger_check_enabled"),
    setting_rows::flag("behavior", "secret_masking_enabled", &AppSettings::secret_masking_enabled,
                       "menu_secret_masking_enabled"),
    setting_rows::flag("behavior", "pair_log_enabled", &AppSettings::pair_log_enabled, "menu_pair_log_enabled"),
    setting_rows::flag("behavior", "update_check_enabled", &AppSettings::update_check_enabled,
                       "menu_update_check_enabled"),
    setting_rows::text("behavior", "last_update_check", &AppSettings::last_update_check, false),
    setting_rows::flag("behavior", "minimize_to_tray", &AppSettings::minimize_to_tray, "menu_minimize_to_tray"),
    setting_rows::flag("behavior", "close_to_tray", &AppSettings::close_to_tray, "menu_close_to_tray"),
    setting_rows::flag("behavior", "edge_dock_enabled", &AppSettings::edge_dock_enabled, "menu_edge_dock"),
    setting_rows::state_flag("behavior", "dock_collapsed", &AppSettings::dock_collapsed),
    setting_rows::text("behavior", "language", &AppSettings::language),
    setting_rows::radios(setting_rows::choice("window", "theme", &AppSettings::theme, window::THEME_CHOICE_NAMES),
                         THEME_LABELS),
    setting_rows::custom("window", "geometry", setting_io::read_window_geometry, setting_io::write_window_geometry,
                         false),
};

// The on/off settings the user flips, in the table's order; app/ keeps one switch for each.
inline constexpr std::size_t SWITCH_COUNT = [] {
    std::size_t n = 0;
    for (const SettingRow& s : SETTINGS) n += s.switchable ? 1 : 0;
    return n;
}();

inline constexpr std::array<const SettingRow*, SWITCH_COUNT> SWITCH_SETTINGS = [] {
    std::array<const SettingRow*, SWITCH_COUNT> switches{};
    std::size_t n = 0;
    for (const SettingRow& s : SETTINGS)
        if (s.switchable) switches[n++] = &s;
    return switches;
}();

// The position of `member` in SWITCH_SETTINGS; SWITCH_COUNT when it is no switch.
constexpr std::size_t switch_index(bool AppSettings::*member) noexcept {
    for (std::size_t i = 0; i < SWITCH_COUNT; ++i)
        if (SWITCH_SETTINGS[i]->flag == member) return i;
    return SWITCH_COUNT;
}

// The entry of the settings file that holds `member`; null when none does.
constexpr const SettingRow* setting_of(bool AppSettings::*member) noexcept {
    for (const SettingRow& s : SETTINGS)
        if (s.flag == member) return &s;
    return nullptr;
}
constexpr const SettingRow* setting_of(int AppSettings::*member) noexcept {
    for (const SettingRow& s : SETTINGS)
        if (s.number == member) return &s;
    return nullptr;
}
constexpr const SettingRow* setting_of(std::string AppSettings::*member) noexcept {
    for (const SettingRow& s : SETTINGS)
        if (s.text == member) return &s;
    return nullptr;
}
// The entry stored as `key` in `section`; null when none is.
constexpr const SettingRow* setting_at(std::string_view section, std::string_view key) noexcept {
    for (const SettingRow& s : SETTINGS)
        if (s.section == section && s.key == key) return &s;
    return nullptr;
}

}  // namespace relaydesk
