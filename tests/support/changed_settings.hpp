#pragma once
// A settings file with one value away from its default for every key it holds, in the order the
// file is written: what the tests that walk the settings table read, write and import.
#include <string_view>

namespace relaydesk::tests {

inline constexpr std::string_view CHANGED_SETTINGS_FILE =
    "[hotkeys]\ncapture = Ctrl+Shift+1\nsend = F9\n"
    "[typing]\nmethod = typing\ndelay_ms = 7\nchat_mode = true\npaste_shortcut = Alt+V\n"
    "paste_shortcut_presets = Ctrl+V,Alt+V,Ctrl+Shift+V\n"
    "[limits]\nmax_items = 12\nmax_line_chars = 100000\nitem_delimiter = semicolon\n"
    "[capture]\ncleanup_fences = true\ncleanup_list_markers = true\ncleanup_prompt_symbols = true\n"
    "cleanup_fences_as_items = true\ncleanup_validate_json = true\n"
    "[behavior]\nauto_enter = true\npost_send_key = tab\npost_send_key_delay_ms = 0\nauto_capture_watch = true\n"
    "continuous_send_interval_ms = 60000\ncontinuous_send_max_chars = 1\nskip_line_prefix = ##\n"
    "advance_past_skipped_lines = true\ndanger_check_enabled = false\nsecret_masking_enabled = true\n"
    "pair_log_enabled = true\nupdate_check_enabled = false\nlast_update_check = 2026-12-16T08:00:00+00:00\n"
    "minimize_to_tray = true\nclose_to_tray = true\nedge_dock_enabled = false\ndock_collapsed = true\n"
    "language = pt-BR\n"
    "[window]\ntheme = dark\ngeometry = 600x460-10+0\n";

}  // namespace relaydesk::tests
