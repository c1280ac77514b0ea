// The English catalogue holds every message key the program uses, in order, and each text
// names exactly the fields its callers fill.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/i18n/catalogue.hpp"

namespace relaydesk {
namespace {

// One expected catalogue entry: a message key and the names its English text must hold between
// single braces. The test turns the names into a set, so their order is free and a name listed
// twice counts once.
struct ExpectedKey {
    std::string_view key;
    std::vector<std::string_view> fields;
};

// Keys are listed in exactly the order the catalogue stores them, because the first test compares
// position by position. A new message must be inserted here at the same index it has in STRINGS,
// otherwise every later position reports a mismatch. The second test looks each key up by name, so
// a key listed here but absent from the catalogue fails there as well. The group headings are for
// reading only and take no part in any check.
const std::vector<ExpectedKey> EXPECTED_KEYS = {
    // Status-line messages (111)
    {"status_ready", {}},
    {"status_tray_init_failed", {"error"}},
    {"status_undo_success", {}},
    {"status_redo_success", {}},
    {"status_find_not_found", {"query"}},
    {"status_find_found", {"index", "count"}},
    {"status_replace_success", {"occurrences", "count"}},
    {"status_regex_error", {"error"}},
    {"status_search_stopped", {"seconds"}},
    {"status_paste_shortcut_invalid", {"value"}},
    {"status_paste_shortcut_registered", {"value"}},
    {"status_paste_shortcut_selected", {"value"}},
    {"status_paste_shortcut_updated", {"old", "new"}},
    {"status_paste_shortcut_deleted", {"value"}},
    {"status_paste_shortcut_duplicate", {"value"}},
    {"status_skip_line_prefix_invalid", {"max"}},
    {"status_skip_line_prefix_updated", {"value"}},
    {"status_send_skipped", {"prefix", "text"}},
    {"status_jump_next_sendable_success", {"text"}},
    {"status_jump_next_sendable_none", {}},
    {"status_jump_previous_sendable_success", {"text"}},
    {"status_jump_previous_sendable_none", {}},
    {"status_secret_mapping_cleared", {"count"}},
    {"status_pair_log_cleared", {"count"}},
    {"status_pair_log_empty", {}},
    {"status_pair_log_export_success", {"count"}},
    {"status_update_available", {"version"}},
    {"status_reset_all_tabs_success", {}},
    {"status_export_empty", {}},
    {"status_export_failed", {"error"}},
    {"status_export_success", {"count"}},
    {"status_import_failed", {"error"}},
    {"status_capture_source_not_found", {}},
    {"status_capture_copy_failed", {"error"}},
    {"status_capture_copy_unconfirmed", {}},
    {"status_capture_no_text", {}},
    {"status_capture_success", {"count"}},
    {"status_auto_capture_success", {"count"}},
    {"status_warning_prefix", {}},
    {"status_send_in_progress", {}},
    {"status_send_select_row", {}},
    {"status_send_target_not_found", {}},
    {"status_send_failed", {"error"}},
    {"status_send_auto_enter_failed", {"error"}},
    {"status_hotkey_action_failed", {"error"}},
    {"status_window_error", {"error"}},
    {"status_send_success", {"text"}},
    {"status_continuous_send_done", {}},
    {"status_continuous_send_stopped", {}},
    {"status_continuous_send_stopped_after_delivery", {}},
    {"status_continuous_send_cancelled", {}},
    {"status_wait_directive", {"seconds"}},
    {"status_wait_for_clipboard", {}},
    {"status_send_danger_cancelled", {}},
    {"status_continuous_send_danger_stopped", {"text"}},
    {"status_delete_select_row", {}},
    {"status_delete_success", {"text"}},
    {"status_delete_multi_success", {"count"}},
    {"status_remove_blank_lines_none", {}},
    {"status_remove_blank_lines_success", {"count"}},
    {"status_remove_skip_marked_none", {}},
    {"status_remove_skip_marked_success", {"count"}},
    {"status_cut_success", {"count"}},
    {"status_paste_rows_success", {"count"}},
    {"status_broadcast_none_found", {}},
    {"status_broadcast_success", {"count"}},
    {"status_broadcast_partial", {"delivered", "failed"}},
    {"status_broadcast_all_failed", {"count"}},
    {"status_tab_editor_applied", {"count"}},
    {"status_tab_editor_no_change", {}},
    {"status_tab_editor_wrong_tab", {}},
    {"status_edit_select_row", {}},
    {"status_edit_empty", {}},
    {"status_edit_success", {"text"}},
    {"status_insert_success", {"count"}},
    {"status_insert_no_room", {}},
    {"status_mark_unsent_select_row", {}},
    {"status_mark_unsent_success", {}},
    {"status_mark_unsent_already", {}},
    {"status_move_select_row", {}},
    {"status_move_tab_success", {"name"}},
    {"status_move_tab_unavailable", {}},
    {"status_rename_tab_success", {"name"}},
    {"status_clear_all_success", {}},
    {"status_lock_released", {}},
    {"status_lock_no_target", {}},
    {"status_lock_engaged", {}},
    {"status_hide_to_tray", {}},
    {"status_startup_disabled", {}},
    {"status_startup_enabled", {}},
    {"status_startup_failed", {"error"}},
    {"status_settings_save_failed", {"error"}},
    {"status_state_save_failed", {"error"}},
    {"status_edge_dock_enabled", {}},
    {"status_edge_dock_disabled", {}},
    {"status_export_all_tabs_success", {"count"}},
    {"status_import_all_tabs_success", {"count"}},
    {"status_send_log_empty", {}},
    {"status_send_log_export_success", {"count"}},
    {"status_snippet_save_empty", {}},
    {"status_snippet_saved", {"name"}},
    {"status_snippet_insert_empty", {"name"}},
    {"status_snippet_inserted", {"count", "name"}},
    {"status_snippets_unreadable", {}},
    {"status_snippets_save_failed", {"error"}},
    {"status_state_unreadable", {"error"}},
    {"status_settings_unreadable", {"error"}},
    {"status_secret_patterns_unreadable", {"error"}},
    {"status_danger_patterns_unreadable", {"error"}},
    {"status_language_unreadable", {"error"}},
    {"status_unsaved_copy_found", {"path"}},
    {"file_error_malformed", {}},
    {"file_error_read_cut_short", {}},
    {"status_template_none_found", {}},
    {"status_template_empty_input", {}},
    {"status_template_wrong_tab", {}},
    {"status_template_no_change", {}},
    {"status_template_applied", {"count"}},
    {"status_restore_failed", {"error"}},
    {"status_hotkey_conflict", {"value"}},
    {"status_hotkey_changed", {"value"}},
    {"status_settings_saved_to_file", {"path"}},
    {"status_settings_loaded_from_file", {"path"}},
    {"status_settings_load_failed", {"path"}},
    {"status_settings_not_a_profile", {"path"}},
    {"status_update_page_open_failed", {"url"}},
    {"status_update_page_refused", {}},
    // Menu labels (80)
    {"menu_file", {}},
    {"menu_edit", {}},
    {"menu_undo", {}},
    {"menu_redo", {}},
    {"menu_find", {}},
    {"menu_replace", {}},
    {"menu_paste_shortcut", {}},
    {"menu_paste_shortcut_add", {}},
    {"menu_paste_shortcut_manage", {}},
    {"menu_skip_line_prefix", {"value"}},
    {"menu_advance_past_skipped_lines", {}},
    {"menu_settings", {}},
    {"menu_general_settings", {}},
    {"menu_window_settings", {}},
    {"menu_send_settings", {}},
    {"menu_autosend_settings", {}},
    {"menu_hotkey_settings", {}},
    {"menu_settings_file", {}},
    {"menu_help", {}},
    {"menu_minimize_to_tray", {}},
    {"menu_close_to_tray", {}},
    {"menu_edge_dock", {}},
    {"menu_auto_capture_watch", {}},
    {"menu_capture_cleanup", {}},
    {"menu_cleanup_fences", {}},
    {"menu_cleanup_list_markers", {}},
    {"menu_cleanup_prompt_symbols", {}},
    {"menu_cleanup_fences_as_items", {}},
    {"menu_cleanup_validate_json", {}},
    {"menu_danger_check_enabled", {}},
    {"menu_secret_masking_enabled", {}},
    {"menu_clear_secret_mapping", {}},
    {"menu_pair_log_enabled", {}},
    {"menu_clear_pair_log", {}},
    {"menu_export_pair_log", {}},
    {"menu_update_check_enabled", {}},
    {"menu_register_startup", {}},
    {"menu_unregister_startup", {}},
    {"menu_check_for_updates", {}},
    {"menu_update_available", {"version"}},
    {"menu_language", {}},
    {"menu_send_method", {}},
    {"menu_chat_mode", {}},
    {"menu_post_send_key", {}},
    {"menu_post_send_key_delay", {}},
    {"menu_text_transform", {}},
    {"menu_continuous_interval", {}},
    {"menu_continuous_max_chars", {}},
    {"menu_item_delimiter", {}},
    {"menu_export_tab", {}},
    {"menu_import_tab", {}},
    {"menu_reset_all_tabs", {}},
    {"menu_hide_to_tray", {}},
    {"menu_about", {}},
    {"menu_auto_enter", {}},
    {"menu_item_send", {}},
    {"menu_item_broadcast_send", {}},
    {"menu_item_edit", {}},
    {"menu_item_token_estimate", {}},
    {"menu_item_mark_unsent", {}},
    {"menu_item_move_up", {}},
    {"menu_item_move_down", {}},
    {"menu_item_insert_clipboard", {}},
    {"menu_edit_tab_as_text", {}},
    {"menu_item_delete", {}},
    {"menu_rename_tab", {}},
    {"menu_move_tab_left", {}},
    {"menu_move_tab_right", {}},
    {"menu_export_all_tabs", {}},
    {"menu_import_all_tabs", {}},
    {"menu_export_send_log", {}},
    {"menu_fill_template_variables", {}},
    {"menu_snippets", {}},
    {"menu_snippet_save_current_tab", {}},
    {"menu_snippets_none_saved", {}},
    {"menu_snippets_manage", {}},
    {"menu_hotkey_capture", {"value"}},
    {"menu_hotkey_send", {"value"}},
    {"menu_settings_save_file", {}},
    {"menu_settings_load_file", {}},
    // Dialog titles, prompts, buttons and file-type names (66)
    {"dialog_find_title", {}},
    {"dialog_find_prompt", {}},
    {"dialog_find_next", {}},
    {"dialog_close", {}},
    {"dialog_replace_title", {}},
    {"dialog_replace_find_label", {}},
    {"dialog_replace_with_label", {}},
    {"dialog_replace_all", {}},
    {"dialog_regex_checkbox", {}},
    {"dialog_add_paste_shortcut_title", {}},
    {"dialog_edit_paste_shortcut_title", {}},
    {"dialog_add_paste_shortcut_prompt", {}},
    {"dialog_add_paste_shortcut_hint", {}},
    {"dialog_manage_paste_shortcuts_title", {}},
    {"dialog_manage_paste_shortcuts_default_tag", {}},
    {"dialog_manage_paste_shortcuts_edit", {}},
    {"dialog_manage_paste_shortcuts_delete", {}},
    {"dialog_manage_paste_shortcuts_close", {}},
    {"dialog_skip_line_prefix_title", {}},
    {"dialog_skip_line_prefix_prompt", {"max"}},
    {"dialog_filetype_markdown", {}},
    {"dialog_filetype_text", {}},
    {"dialog_filetype_all", {}},
    {"dialog_danger_confirm_title", {}},
    {"dialog_danger_confirm_message", {"text"}},
    {"dialog_continuous_line_too_long_title", {}},
    {"dialog_continuous_line_too_long_message", {"count", "limit", "max_length"}},
    {"dialog_continuous_long_lines_title", {}},
    {"dialog_continuous_long_lines_message", {"count", "max_length", "seconds"}},
    {"dialog_broadcast_title", {}},
    {"dialog_broadcast_prompt", {}},
    {"dialog_broadcast_send_button", {}},
    {"dialog_token_estimate_title", {}},
    {"dialog_token_estimate_selected", {"tokens"}},
    {"dialog_token_estimate_tab", {"tokens", "count"}},
    {"dialog_tab_editor_title", {"name"}},
    {"dialog_tab_editor_prompt", {}},
    {"dialog_tab_editor_apply", {}},
    {"dialog_tab_editor_apply_close", {}},
    {"dialog_tab_editor_reload", {}},
    {"dialog_tab_editor_count", {"count"}},
    {"dialog_edit_item_title", {}},
    {"dialog_edit_item_prompt", {}},
    {"dialog_ok", {}},
    {"dialog_cancel", {}},
    {"dialog_rename_tab_title", {}},
    {"dialog_rename_tab_prompt", {}},
    {"dialog_filetype_json", {}},
    {"dialog_filetype_csv", {}},
    {"dialog_save_snippet_title", {}},
    {"dialog_snippet_name_prompt", {}},
    {"dialog_rename_snippet_title", {}},
    {"dialog_manage_snippets_title", {}},
    {"dialog_snippet_insert", {}},
    {"dialog_snippet_rename", {}},
    {"dialog_snippet_move_up", {}},
    {"dialog_snippet_move_down", {}},
    {"dialog_snippet_delete", {}},
    {"dialog_delete_snippet_title", {}},
    {"dialog_delete_snippet_message", {"name"}},
    {"dialog_template_title", {}},
    {"dialog_template_prompt", {}},
    {"dialog_template_apply", {}},
    {"dialog_change_hotkey_title", {}},
    {"dialog_change_hotkey_prompt", {}},
    {"dialog_filetype_ini", {}},
    // Toolbar captions (11)
    {"toolbar_capture", {"value"}},
    {"toolbar_send", {"value"}},
    {"toolbar_delete", {}},
    {"toolbar_clear_all", {}},
    {"toolbar_continuous_send_start", {}},
    {"toolbar_continuous_send_stop", {}},
    {"toolbar_paste_shortcut_label", {}},
    {"toolbar_jump_next_sendable", {}},
    {"toolbar_remove_blank_lines", {}},
    {"toolbar_remove_skip_marked_lines", {}},
    {"toolbar_jump_previous_sendable", {}},
    // Warnings appended to status messages (7)
    {"warning_dropped_lines", {"count"}},
    {"warning_truncated_lines", {"count"}},
    {"warning_over_item", {"count"}},
    {"warning_over_line", {"count"}},
    {"warning_invalid_json", {"error"}},
    {"warning_editor_item_limit", {"count", "max"}},
    {"warning_insert_capacity", {"count"}},
    // Confirmation questions (6)
    {"confirm_reset_all_tabs_title", {}},
    {"confirm_reset_all_tabs_message", {}},
    {"confirm_clear_all_title", {}},
    {"confirm_clear_all_message", {}},
    {"confirm_import_all_tabs_title", {}},
    {"confirm_import_all_tabs_message", {}},
    // Error texts of sending and capture (6)
    {"err_source_window_not_found", {}},
    {"err_target_window_not_found", {}},
    {"err_clipboard_write_failed", {}},
    {"err_clipboard_restore_failed", {}},
    {"err_send_target_lost", {}},
    {"err_foreground_activate_failed", {}},
    {"err_file_unreadable", {}},
    {"err_file_too_large", {"limit", "size"}},
    {"err_file_utf16", {}},
    {"err_file_not_utf8", {"offset"}},
    {"err_file_binary", {"offset"}},
    {"err_file_byte_order_mark", {}},
    {"err_file_not_json", {"error"}},
    {"err_file_not_tab_export", {}},
    // Hotkey registration errors (2)
    {"error_unsupported_hotkey", {"label"}},
    {"error_hotkey_register_failed", {"label"}},
    // Send-time transform options (8)
    {"text_transform_fullwidth_ascii_to_halfwidth", {}},
    {"text_transform_halfwidth_kana_to_fullwidth", {}},
    {"text_transform_remove_line_breaks", {}},
    {"text_transform_collapse_whitespace", {}},
    {"text_transform_trim", {}},
    {"text_transform_case_none", {}},
    {"text_transform_case_upper", {}},
    {"text_transform_case_lower", {}},
    // Item delimiters (4)
    {"item_delimiter_newline", {}},
    {"item_delimiter_comma", {}},
    {"item_delimiter_tab", {}},
    {"item_delimiter_semicolon", {}},
    // About dialog (3)
    {"about_dialog_title", {}},
    {"about_dialog_version", {"version"}},
    {"about_dialog_author", {"author"}},
    // Target lock button (2)
    {"lock_button_unlocked", {}},
    {"lock_button_locked", {}},
    // Send methods (2)
    {"send_method_paste", {}},
    {"send_method_typing", {}},
    // Post-send keys (2)
    {"post_send_key_enter", {}},
    {"post_send_key_tab", {}},
    // Notification-area icon menu (2)
    {"tray_menu_show", {}},
    {"tray_menu_exit", {}},
    // Second-instance warning (2)
    {"already_running_title", {}},
    {"already_running_message", {}},
    {"already_running_data_folder_message", {"folder"}},
    // Other labels (4)
    {"target_not_found", {}},
    {"interval_seconds_label", {"seconds"}},
    {"chars_label", {"value"}},
    {"drag_floating_multi_label", {"count"}},
    {"status_row_gone_after_dialog", {}},
    {"status_send_mask_failed", {"pattern"}},
    {"dialog_danger_undecided_message", {"pattern", "text"}},
    {"status_continuous_send_danger_undecided", {"pattern", "text"}},
    {"status_busy_dialog_open", {}},
    {"status_command_failed", {"error"}},
    {"error_unknown", {}},
    {"status_clipboard_unreadable", {}},
    {"err_clipboard_save_failed", {}},
    {"status_tray_unavailable_minimized", {}},
    {"status_target_elevated", {}},
    {"status_modifiers_still_held", {}},
    {"status_clipboard_watch_too_large", {"size"}},
    {"warning_broadcast_elevated", {"count"}},
    {"warning_clipboard_text_only", {"size"}},
    {"status_capture_terminal_nothing_copied", {}},
    {"row_state_sent", {}},
    {"row_state_not_sent", {}},
    {"row_state_skip", {}},
    {"row_state_next", {}},
    {"row_state_separator", {}},
    {"control_name_row_list", {}},
    {"control_name_tabs", {}},
};

// Field names of a text; doubled braces are literal braces, not fields.
std::set<std::string> fields_of(std::string_view text) {
    // A set, so "{a}{a}" yields one name; the check cannot tell how often a field appears, only
    // which fields do.
    std::set<std::string> names;
    // The text is scanned byte by byte. Multi-byte UTF-8 characters such as arrows pass untouched,
    // since none of their bytes equals '{' or '}'.
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A doubled brace is a literal and both characters are skipped. For "{{variable}}", index
        // 0 skips "{{", the letters are passed over, and "}}" is skipped, so no field results.
        // This matches status_template_none_found expecting none.
        if ((text[i] == '{' || text[i] == '}') && i + 1 < text.size() && text[i + 1] == text[i]) {
            ++i;
            continue;
        }
        // Only an opening brace starts a field. A lone '}' is passed over here, so this helper
        // does not reject unbalanced closing braces itself.
        if (text[i] != '{') continue;
        // The field ends at the next '}', so "{a{b}" yields the name "a{b"; nested braces are not
        // parsed further.
        const std::size_t close = text.find('}', i);
        // An opening brace with no closing brace after it ends the scan, and the unclosed tail
        // contributes no field.
        if (close == std::string_view::npos) break;
        // The name is everything between the braces, untrimmed. "{ count }" gives " count " and
        // "{}" gives an empty name, and either mismatches any expected set.
        names.emplace(text.substr(i + 1, close - i - 1));
        // The scan resumes at the closing brace, and the loop's ++i steps past it. In "Capture
        // ({value})" the '{' is at 9 and the close at 15, so the name is "value" and the scan
        // continues at 16.
        i = close;
    }
    return names;
}

// ASSERT_EQ stops the test on a length mismatch before the loop could index past the end of the
// shorter table.
TEST(I18nCatalogue, HoldsEveryKeyInCatalogueOrder) {
    ASSERT_EQ(EXPECTED_KEYS.size(), STRING_COUNT);
    for (std::size_t i = 0; i < STRING_COUNT; ++i) {
        // Each mismatch is reported with its index, so an insertion shows up as the first position
        // where the lists diverge.
        EXPECT_EQ(STRINGS[i].key, EXPECTED_KEYS[i].key) << "position " << i;
    }
}

// Each expected key must be found and have non-empty text. The set of fields its text names must
// equal the expected set exactly, so an extra field fails just as a missing one does.
TEST(I18nCatalogue, EachTextNamesExactlyItsFields) {
    for (const ExpectedKey& expected : EXPECTED_KEYS) {
        const auto text = english_text(expected.key);
        // ASSERT_TRUE returns from the test at the first missing key, because the following lines
        // dereference the optional. Keys after it go unchecked until that one is added.
        ASSERT_TRUE(text.has_value()) << expected.key;
        EXPECT_FALSE(text->empty()) << expected.key;
        // Building a set from the vector makes the comparison independent of order and of repeats.
        const std::set<std::string> wanted(expected.fields.begin(), expected.fields.end());
        // Printing the text next to the key shows which brace or name caused the difference.
        EXPECT_EQ(fields_of(*text), wanted) << expected.key << ": " << *text;
    }
}

// Spot-checks exact wording byte for byte. That covers leading and trailing spaces (" Warning: "
// keeps both), embedded newlines and non-ASCII characters. Doubled braces stay as stored, since
// lookup returns the unformatted text.
TEST(I18nCatalogue, TextsQuotedWithTheirKeys) {
    const std::vector<std::pair<std::string_view, std::string_view>> cases = {
        {"status_ready", "Ready"},
        {"target_not_found", "Not found"},
        {"toolbar_capture", "Capture ({value})"},
        {"status_warning_prefix", " Warning: "},
        {"interval_seconds_label", "{seconds}s"},
        {"chars_label", "{value} characters"},
        {"status_paste_shortcut_updated", "Updated paste shortcut: {old} → {new}"},
        {"toolbar_jump_next_sendable", "Skip ▶"},
        {"toolbar_jump_previous_sendable", "◀ Back"},
        {"already_running_message", "Relaydesk is already running.\nIt can't be started twice."},
        {"dialog_template_prompt", "Enter a value for each {{variable}} found in this tab:"},
        {"status_template_none_found", "No {{variable}} placeholders found in this tab."},
        {"status_snippet_inserted", "Inserted {count} item(s) from \"{name}\"."},
        {"dialog_danger_confirm_message",
         "This row looks like it could be destructive:\n\n{text}\n\nSend it anyway?"},
        {"text_transform_halfwidth_kana_to_fullwidth", "Half-width kana to full-width (ｱｲｳ to アイウ)"},
    };
    // english_text gives an optional. EXPECT_EQ against a string_view holds only when a value is
    // present and equal, so a missing key fails here too.
    for (const auto& [key, text] : cases) EXPECT_EQ(english_text(key), text) << key;
}

// Lookup is exact. The empty key, a key one character short, one character long, or in a different
// case all give no value.
TEST(I18nCatalogue, LookupOfUnknownKeys) {
    for (std::string_view key : {"", "no_such_key", "status_read", "status_ready_", "STATUS_READY"}) {
        EXPECT_FALSE(english_text(key).has_value()) << key;
    }
}

// Known codes map to their own-language names. An unknown code such as "fr" comes back unchanged
// as its own display name.
TEST(I18nCatalogue, DisplayNames) {
    EXPECT_EQ(language_display_name("en"), "English");
    EXPECT_EQ(language_display_name("pt-BR"), "Português (Brasil)");
    EXPECT_EQ(language_display_name("zh"), "简体中文");
    EXPECT_EQ(language_display_name("fr"), "fr");
    // Matching is case-sensitive, so "pt-br" misses "pt-BR" and falls back to the code itself.
    EXPECT_EQ(language_display_name("pt-br"), "pt-br");  // codes are compared exactly
}

}  // namespace
}  // namespace relaydesk
