// The menu bar, the two context menus and the simple preferences their check and radio entries
// store. The model lives here; the Ui port only renders it and reports the chosen id.
#include <array>
#include <utility>

#include "app/trelly_app.hpp"
#include "core/i18n/translator.hpp"
#include "core/menus/preset_labels.hpp"

namespace relaydesk {

namespace {
constexpr std::array<int, 6> POST_SEND_KEY_DELAY_PRESETS_MS{0, 100, 200, 300, 500, 1000};
constexpr std::array<int, 4> CONTINUOUS_INTERVAL_PRESETS_MS{500, 1000, 2000, 3000};
constexpr std::array<int, 6> CONTINUOUS_MAX_CHARS_PRESETS{1000, 2000, 5000, 10000, 50000, 100000};

// The label of a plain entry: its key in the current language.
std::function<std::string()> text_of(const char* key) {
    return [key] { return tr(key); };
}

std::function<std::string()> seconds_label(int ms) {
    return [ms] { return tr("interval_seconds_label", {{"seconds", menus::seconds_text(ms)}}); };
}

std::function<std::string()> chars_label(int chars) {
    return [chars] { return tr("chars_label", {{"value", menus::grouped_thousands(chars)}}); };
}
}  // namespace

MenuEntry TrellyApp::_check_entry(const char* key, Observable<bool>& value, void (TrellyApp::*store)()) {
    return menu_check(
        menus_.ids(), key, text_of(key), [&value] { return value.get(); },
        [this, &value, store] {
            value.set(!value.get());
            (this->*store)();
        });
}

void TrellyApp::_build_menus() {
    ui_.set_menu_handler([this](int id) { _on_menu_chosen(id); });
    MenuIds& ids = menus_.ids();
    const auto command = [this, &ids](const char* key, void (TrellyApp::*op)(), std::string accelerator = {}) {
        return menu_command(ids, key, text_of(key), [this, op] { (this->*op)(); }, std::move(accelerator));
    };
    const auto cascade = [&ids](const char* key, Menu children) {
        return menu_cascade(ids, key, text_of(key), std::move(children));
    };
    const auto separator = [&ids] { return menu_separator(ids); };
    // A radio whose value is a settings field; `store` keeps the chosen value.
    const auto radio = [&ids](const char* key, std::function<std::string()> label, std::function<bool()> is_current,
                              std::function<void()> store) {
        return menu_radio(ids, key, std::move(label), std::move(is_current), std::move(store));
    };

    MenuEntry snippets = cascade("menu_snippets", {});
    menus_.name_entry("snippets_menu", snippets.id);
    Menu file{
        command("menu_export_tab", &TrellyApp::export_current_tab),
        command("menu_import_tab", &TrellyApp::import_into_current_tab),
        separator(),
        command("menu_export_all_tabs", &TrellyApp::export_all_tabs),
        command("menu_import_all_tabs", &TrellyApp::import_all_tabs),
        separator(),
        command("menu_reset_all_tabs", &TrellyApp::reset_all_tabs),
        separator(),
        command("menu_export_send_log", &TrellyApp::export_send_log),
        command("menu_export_pair_log", &TrellyApp::export_pair_log),
        separator(),
        std::move(snippets),
    };

    MenuEntry undo_entry = command("menu_undo", &TrellyApp::undo, "Ctrl+Z");
    undo_entry.enabled_source = [this] { return can_undo(); };
    MenuEntry redo_entry = command("menu_redo", &TrellyApp::redo, "Ctrl+Y");
    redo_entry.enabled_source = [this] { return can_redo(); };
    refresh_menu_entry(undo_entry);
    refresh_menu_entry(redo_entry);
    menus_.name_entry("undo", undo_entry.id);
    menus_.name_entry("redo", redo_entry.id);
    Menu edit{
        std::move(undo_entry),
        std::move(redo_entry),
        separator(),
        command("menu_find", &TrellyApp::open_find_dialog, "Ctrl+F"),
        command("menu_replace", &TrellyApp::open_replace_dialog, "Ctrl+H"),
        command("menu_edit_tab_as_text", &TrellyApp::open_tab_editor, "Ctrl+E"),
        separator(),
        command("menu_move_tab_left", &TrellyApp::move_current_tab_left, "Ctrl+Alt+Left"),
        command("menu_move_tab_right", &TrellyApp::move_current_tab_right, "Ctrl+Alt+Right"),
        separator(),
        command("menu_fill_template_variables", &TrellyApp::open_fill_template_dialog),
    };

    // Settings > General.
    MenuEntry language = cascade("menu_language", {});
    menus_.name_entry("language_menu", language.id);
    MenuEntry startup = menu_command(
        ids, "menu_register_startup",
        [this] { return tr(_is_startup_registered() ? "menu_unregister_startup" : "menu_register_startup"); },
        [this] { _toggle_startup(); });
    menus_.name_entry("startup", startup.id);
    Menu cleanup{
        _check_entry("menu_cleanup_fences", switches_.cleanup_fences, &TrellyApp::_toggle_cleanup_fences),
        _check_entry("menu_cleanup_list_markers", switches_.cleanup_list_markers, &TrellyApp::_toggle_cleanup_list_markers),
        _check_entry("menu_cleanup_prompt_symbols", switches_.cleanup_prompt_symbols,
                     &TrellyApp::_toggle_cleanup_prompt_symbols),
        _check_entry("menu_cleanup_fences_as_items", switches_.cleanup_fences_as_items,
                     &TrellyApp::_toggle_cleanup_fences_as_items),
        _check_entry("menu_cleanup_validate_json", switches_.cleanup_validate_json, &TrellyApp::_toggle_cleanup_validate_json),
    };
    Menu general{
        std::move(language),
        std::move(startup),
        _check_entry("menu_auto_capture_watch", switches_.auto_capture_watch, &TrellyApp::_toggle_auto_capture_watch),
        cascade("menu_capture_cleanup", std::move(cleanup)),
        _check_entry("menu_danger_check_enabled", switches_.danger_check_enabled, &TrellyApp::_toggle_danger_check_enabled),
        _check_entry("menu_secret_masking_enabled", switches_.secret_masking_enabled,
                     &TrellyApp::_toggle_secret_masking_enabled),
        command("menu_clear_secret_mapping", &TrellyApp::_clear_secret_mapping),
        _check_entry("menu_pair_log_enabled", switches_.pair_log_enabled, &TrellyApp::_toggle_pair_log_enabled),
        command("menu_clear_pair_log", &TrellyApp::_clear_pair_log),
        _check_entry("menu_update_check_enabled", switches_.update_check_enabled, &TrellyApp::_toggle_update_check_enabled),
        _check_entry("menu_edge_dock", switches_.edge_dock_enabled, &TrellyApp::_toggle_edge_dock),
    };

    // Settings > Window and tray.
    Menu window{
        _check_entry("menu_minimize_to_tray", switches_.minimize_to_tray, &TrellyApp::_toggle_minimize_to_tray),
        _check_entry("menu_close_to_tray", switches_.close_to_tray, &TrellyApp::_toggle_close_to_tray),
        command("menu_hide_to_tray", &TrellyApp::hide_to_tray),
    };

    // Settings > Sending.
    Menu send_methods;
    for (const auto& [value, key] :
         {std::pair{SendMethod::paste, "send_method_paste"}, {SendMethod::typing, "send_method_typing"}})
        send_methods.push_back(radio(
            key, text_of(key), [this, value] { return settings_.send_method == value; },
            [this, value] { _on_send_method_selected(value); }));
    MenuEntry paste_shortcuts = cascade("menu_paste_shortcut", {});
    menus_.name_entry("paste_shortcut_menu", paste_shortcuts.id);
    Menu delimiters;
    for (const auto& [name, separator_text] : ITEM_DELIMITERS) {
        static constexpr std::array<std::pair<std::string_view, const char*>, 4> KEYS{{
            {"newline", "item_delimiter_newline"},
            {"comma", "item_delimiter_comma"},
            {"tab", "item_delimiter_tab"},
            {"semicolon", "item_delimiter_semicolon"},
        }};
        const char* key = "";
        for (const auto& [n, k] : KEYS)
            if (n == name) key = k;
        const std::string value(name);
        delimiters.push_back(radio(
            key, text_of(key), [this, value] { return settings_.item_delimiter == value; },
            [this, value] { _on_item_delimiter_selected(value); }));
    }
    Menu post_send_keys;
    for (const auto& [value, key] : {std::pair{"enter", "post_send_key_enter"}, {"tab", "post_send_key_tab"}})
        post_send_keys.push_back(radio(
            key, text_of(key), [this, value] { return settings_.post_send_key == value; },
            [this, value] { _on_post_send_key_selected(value); }));
    Menu delays;
    for (const int ms : POST_SEND_KEY_DELAY_PRESETS_MS)
        delays.push_back(radio(
            "interval_seconds_label", seconds_label(ms), [this, ms] { return settings_.post_send_key_delay_ms == ms; },
            [this, ms] { _on_post_send_key_delay_selected(ms); }));
    MenuEntry transform = cascade("menu_text_transform", {});
    menus_.name_entry("transform_menu", transform.id);
    Menu sending;
    sending.push_back(cascade("menu_send_method", std::move(send_methods)));
    sending.push_back(_check_entry("menu_chat_mode", switches_.chat_mode, &TrellyApp::_toggle_chat_mode));
    sending.push_back(std::move(paste_shortcuts));
    sending.push_back(cascade("menu_item_delimiter", std::move(delimiters)));
    sending.push_back(cascade("menu_post_send_key", std::move(post_send_keys)));
    sending.push_back(cascade("menu_post_send_key_delay", std::move(delays)));
    sending.push_back(std::move(transform));

    // Settings > AutoSend.
    Menu intervals;
    for (const int ms : CONTINUOUS_INTERVAL_PRESETS_MS)
        intervals.push_back(radio(
            "interval_seconds_label", seconds_label(ms),
            [this, ms] { return settings_.continuous_send_interval_ms == ms; },
            [this, ms] { _on_continuous_interval_selected(ms); }));
    Menu max_chars;
    for (const int chars : CONTINUOUS_MAX_CHARS_PRESETS)
        max_chars.push_back(radio(
            "chars_label", chars_label(chars), [this, chars] { return settings_.continuous_send_max_chars == chars; },
            [this, chars] { _on_continuous_max_chars_selected(chars); }));
    MenuEntry skip_prefix = menu_command(
        ids, "menu_skip_line_prefix", [this] { return _skip_line_prefix_menu_label(); },
        [this] { _change_skip_line_prefix(); });
    menus_.name_entry("skip_line_prefix", skip_prefix.id);
    Menu autosend;
    autosend.push_back(cascade("menu_continuous_interval", std::move(intervals)));
    autosend.push_back(cascade("menu_continuous_max_chars", std::move(max_chars)));
    autosend.push_back(std::move(skip_prefix));
    autosend.push_back(_check_entry("menu_advance_past_skipped_lines", switches_.advance_past_skipped_lines,
                                    &TrellyApp::_toggle_advance_past_skipped_lines));

    // Settings > Hotkeys.
    Menu hotkeys;
    for (const auto& [which, key] : {std::pair{"capture", "menu_hotkey_capture"}, {"send", "menu_hotkey_send"}}) {
        const std::string name = which;
        hotkeys.push_back(menu_command(
            ids, key, [this, name] { return _hotkey_menu_label(name); }, [this, name] { _change_hotkey(name); }));
        menus_.name_entry("hotkey_" + name, hotkeys.back().id);
    }

    // The update entry stays disabled until the update check found a newer version.
    MenuEntry update = menu_command(
        ids, "menu_check_for_updates",
        [this] { return _update_available_menu_label(); }, [this] { _open_update_page(); });
    update.enabled_source = [this] { return _available_update_tag.has_value(); };
    refresh_menu_entry(update);
    menus_.name_entry("update", update.id);

    Menu settings_menu;
    settings_menu.push_back(cascade("menu_general_settings", std::move(general)));
    settings_menu.push_back(cascade("menu_window_settings", std::move(window)));
    settings_menu.push_back(cascade("menu_send_settings", std::move(sending)));
    settings_menu.push_back(cascade("menu_autosend_settings", std::move(autosend)));
    settings_menu.push_back(cascade("menu_hotkey_settings", std::move(hotkeys)));
    settings_menu.push_back(cascade("menu_settings_file", Menu{
                                                             command("menu_settings_save_file",
                                                                     &TrellyApp::_save_settings_to_file),
                                                             command("menu_settings_load_file",
                                                                     &TrellyApp::_load_settings_from_file),
                                                         }));
    settings_menu.push_back(separator());
    settings_menu.push_back(std::move(update));

    Menu help{command("menu_about", &TrellyApp::_show_about_dialog)};

    Menu bar;
    bar.push_back(cascade("menu_file", std::move(file)));
    bar.push_back(cascade("menu_edit", std::move(edit)));
    bar.push_back(cascade("menu_settings", std::move(settings_menu)));
    bar.push_back(cascade("menu_help", std::move(help)));
    menus_.set_bar(std::move(bar));
    ui_.set_menu_bar(menus_.bar());

    // Submenus with their own owners are filled into the attached bar.
    _build_language_menu();
    _set_submenu(_menu_entry_id("paste_shortcut_menu"), _paste_shortcut_entries());
    _build_snippets_menu();
    _rebuild_transform_menu();
    _build_item_context_menu();
    _build_tab_context_menu();
    _subscribe_menu_refresh();
}

void TrellyApp::_build_item_context_menu() {
    MenuIds& ids = menus_.ids();
    const auto command = [this, &ids](const char* key, auto op) {
        return menu_command(ids, key, text_of(key), [this, op] { (void)(this->*op)(); });
    };
    menus_.set_context(ContextMenu::item, {
        command("menu_item_send", &TrellyApp::send_selected),
        command("menu_item_broadcast_send", &TrellyApp::_open_broadcast_dialog),
        command("menu_item_edit", &TrellyApp::edit_selected),
        command("menu_item_mark_unsent", &TrellyApp::mark_selected_unsent),
        command("menu_item_token_estimate", &TrellyApp::show_token_estimate),
        menu_separator(ids),
        command("menu_item_move_up", &TrellyApp::move_selected_up),
        command("menu_item_move_down", &TrellyApp::move_selected_down),
        menu_separator(ids),
        command("menu_item_insert_clipboard", &TrellyApp::insert_clipboard_at_cursor),
        command("menu_edit_tab_as_text", &TrellyApp::open_tab_editor),
        menu_separator(ids),
        command("menu_item_delete", &TrellyApp::delete_selected),
    });
    ui_.set_context_menu(ContextMenu::item, menus_.context(ContextMenu::item));
}

void TrellyApp::_build_tab_context_menu() {
    MenuIds& ids = menus_.ids();
    const auto command = [this, &ids](const char* key, void (TrellyApp::*op)()) {
        return menu_command(ids, key, text_of(key), [this, op] { (this->*op)(); });
    };
    menus_.set_context(ContextMenu::tab, {
        command("menu_rename_tab", &TrellyApp::_rename_current_tab),
        menu_separator(ids),
        command("menu_move_tab_left", &TrellyApp::move_current_tab_left),
        command("menu_move_tab_right", &TrellyApp::move_current_tab_right),
    });
    ui_.set_context_menu(ContextMenu::tab, menus_.context(ContextMenu::tab));
}

void TrellyApp::_subscribe_menu_refresh() {
    // Values that other features change too (the dock, the toolbar combo box): the menus follow.
    for (Observable<bool>* value :
         {&switches_.chat_mode, &switches_.minimize_to_tray, &switches_.close_to_tray, &switches_.edge_dock_enabled, &switches_.auto_capture_watch,
          &switches_.advance_past_skipped_lines, &switches_.cleanup_fences, &switches_.cleanup_list_markers, &switches_.cleanup_prompt_symbols,
          &switches_.cleanup_fences_as_items, &switches_.cleanup_validate_json, &switches_.danger_check_enabled, &switches_.secret_masking_enabled,
          &switches_.pair_log_enabled, &switches_.update_check_enabled})
        value->subscribe([this](const bool&) { _refresh_menu_states(); });
    paste_shortcut_var.subscribe([this](const std::string&) { _refresh_menu_states(); });
}

void TrellyApp::_on_menu_chosen(int id) {
    MenuEntry* entry = menus_.find(id);
    if (entry == nullptr || !entry->enabled || !entry->action) return;
    if (_busy.active()) {
        set_status(tr("status_busy_dialog_open"));
        return;
    }
    // A copy: the action may refill the submenu that holds this very entry.
    const std::function<void()> action = entry->action;
    _run_guarded(action);
    _refresh_menu_states();
}

void TrellyApp::_refresh_menu_states() {
    const auto refresh = [this](MenuEntry& e) {
        if (refresh_menu_entry(e)) ui_.update_menu_entry(e.id, e.label, e.enabled, e.checked);
    };
    menus_.for_each_entry(refresh);
}

void TrellyApp::_set_submenu(int cascade_id, Menu entries) {
    if (const MenuEntry* cascade = menus_.replace_submenu(cascade_id, std::move(entries)))
        ui_.rebuild_submenu(cascade_id, cascade->children);
}

void TrellyApp::_refresh_undo_redo_menu_state() {
    for (const char* name : {"undo", "redo"})
        if (MenuEntry* e = menus_.find_in_bar(name); e != nullptr && refresh_menu_entry(*e))
            ui_.update_menu_entry(e->id, e->label, e->enabled, e->checked);
}

std::string TrellyApp::_hotkey_menu_label(const std::string& which) const {
    return tr(which == "capture" ? "menu_hotkey_capture" : "menu_hotkey_send", {{"value", _hotkey_text(which)}});
}

std::string TrellyApp::_skip_line_prefix_menu_label() const {
    return tr("menu_skip_line_prefix", {{"value", settings_.skip_line_prefix}});
}

void TrellyApp::_refresh_skip_line_prefix_menu() { _refresh_menu_states(); }
void TrellyApp::_refresh_hotkey_menu_labels() { _refresh_menu_states(); }

// --- paste shortcuts: the radios share paste_shortcut_var with the toolbar's combo box ---

Menu TrellyApp::_paste_shortcut_entries() {
    Menu entries;
    for (const std::string& preset : settings_.paste_shortcut_presets)
        entries.push_back(menu_radio(
            menus_.ids(), {}, [preset] { return preset; }, [this, preset] { return paste_shortcut_var.get() == preset; },
            [this, preset] {
                paste_shortcut_var.set(preset);
                _on_paste_shortcut_selected();
            }));
    entries.push_back(menu_separator(menus_.ids()));
    entries.push_back(menu_command(menus_.ids(), "menu_paste_shortcut_add", text_of("menu_paste_shortcut_add"),
                                   [this] { _add_paste_shortcut(); }));
    entries.push_back(menu_command(menus_.ids(), "menu_paste_shortcut_manage", text_of("menu_paste_shortcut_manage"),
                                   [this] { _manage_paste_shortcuts(); }));
    return entries;
}

void TrellyApp::_build_paste_shortcut_menu() {
    _set_submenu(_menu_entry_id("paste_shortcut_menu"), _paste_shortcut_entries());
    ui_.set_paste_shortcuts(settings_.paste_shortcut_presets, paste_shortcut_var.get());
}

void TrellyApp::_on_paste_shortcut_selected() {
    settings_.paste_shortcut = paste_shortcut_var.get();
    _save_settings_quietly();
    ui_.set_paste_shortcuts(settings_.paste_shortcut_presets, paste_shortcut_var.get());
    set_status(tr("status_paste_shortcut_selected", {{"value", settings_.paste_shortcut}}));
}

// --- check entries: the boolean has been flipped already ---

void TrellyApp::_toggle_chat_mode() {
    settings_.chat_mode = switches_.chat_mode.get();
    _save_settings_quietly();
}

void TrellyApp::_toggle_auto_capture_watch() {
    settings_.auto_capture_watch = switches_.auto_capture_watch.get();
    _save_settings_quietly();
    // What is on the clipboard now was there before the watch: only later copies count.
    if (settings_.auto_capture_watch) _resync_clipboard_watch_baseline();
}

void TrellyApp::_toggle_cleanup_fences() {
    settings_.cleanup_fences = switches_.cleanup_fences.get();
    _save_settings_quietly();
}

void TrellyApp::_toggle_cleanup_list_markers() {
    settings_.cleanup_list_markers = switches_.cleanup_list_markers.get();
    _save_settings_quietly();
}

void TrellyApp::_toggle_cleanup_prompt_symbols() {
    settings_.cleanup_prompt_symbols = switches_.cleanup_prompt_symbols.get();
    _save_settings_quietly();
}

void TrellyApp::_toggle_cleanup_fences_as_items() {
    settings_.cleanup_fences_as_items = switches_.cleanup_fences_as_items.get();
    _save_settings_quietly();
}

void TrellyApp::_toggle_cleanup_validate_json() {
    settings_.cleanup_validate_json = switches_.cleanup_validate_json.get();
    _save_settings_quietly();
}

void TrellyApp::_toggle_advance_past_skipped_lines() {
    settings_.advance_past_skipped_lines = switches_.advance_past_skipped_lines.get();
    _save_settings_quietly();
}

void TrellyApp::_toggle_danger_check_enabled() {
    settings_.danger_check_enabled = switches_.danger_check_enabled.get();
    _save_settings_quietly();
}

void TrellyApp::_toggle_secret_masking_enabled() {
    settings_.secret_masking_enabled = switches_.secret_masking_enabled.get();
    _save_settings_quietly();
    // Switched off: the secrets are not kept around for nothing.
    if (!settings_.secret_masking_enabled) secret_masker_.clear();
}

void TrellyApp::_toggle_pair_log_enabled() {
    settings_.pair_log_enabled = switches_.pair_log_enabled.get();
    _save_settings_quietly();
    if (!settings_.pair_log_enabled) session_logs_.drop_pending_prompt();
}

void TrellyApp::_toggle_update_check_enabled() {
    settings_.update_check_enabled = switches_.update_check_enabled.get();
    _save_settings_quietly();
}

// --- radio groups ---

void TrellyApp::_on_item_delimiter_selected(const std::string& name) {
    settings_.item_delimiter = name;
    _save_settings_quietly();
}

void TrellyApp::_on_send_method_selected(SendMethod method) {
    settings_.send_method = method;
    _save_settings_quietly();
}

void TrellyApp::_on_post_send_key_selected(const std::string& key) {
    settings_.post_send_key = key;
    _save_settings_quietly();
}

void TrellyApp::_on_post_send_key_delay_selected(int milliseconds) {
    settings_.post_send_key_delay_ms = milliseconds;
    _save_settings_quietly();
}

void TrellyApp::_on_continuous_interval_selected(int milliseconds) {
    settings_.continuous_send_interval_ms = milliseconds;
    _save_settings_quietly();
}

void TrellyApp::_on_continuous_max_chars_selected(int chars) {
    settings_.continuous_send_max_chars = chars;
    _save_settings_quietly();
}

}  // namespace relaydesk
