// The menu bar, the two context menus and the simple preferences their check and radio entries
// store. The model lives here; the Ui port only renders it and reports the chosen id.
#include <array>
#include <stdexcept>
#include <utility>

#include "app/command_table.hpp"
#include "app/trelly_app.hpp"
#include "core/i18n/translator.hpp"
#include "core/menus/preset_labels.hpp"

namespace relaydesk {

namespace {
// The label of a plain entry: its key in the current language.
std::function<std::string()> text_of(const char* key) {
    // Only the key pointer is kept, and the text is looked up on every call, so a language switch
    // shows on the next refresh. The pointer must outlive the closure, which holds for the table's
    // literals.
    return [key] { return tr(key); };
}

// The label of a number offered as a radio entry.
std::function<std::string()> preset_label(const SettingRow& row, int value) {
    const char* key = row.preset_label_key.data();  // a literal of the table: NUL-terminated
    // A thousands row fills "value" with the grouped number. Every other row fills "seconds"
    // through seconds_text.
    if (row.preset_format == PresetFormat::thousands)
        return [key, value] { return tr(key, {{"value", menus::grouped_thousands(value)}}); };
    return [key, value] { return tr(key, {{"seconds", menus::seconds_text(value)}}); };
}

const SettingRow& offered_row(const SettingRow* row) {
    // A null row, or one with neither choice labels nor presets, throws at menu build time instead
    // of producing an empty cascade.
    if (row == nullptr || (row->choice_labels.empty() && row->presets.empty()))
        throw std::logic_error("a setting the menus offer without its radio entries");
    return *row;
}
}  // namespace

MenuEntry TrellyApp::_switch_entry(bool AppSettings::*member) {
    const SettingRow* row = setting_of(member);
    if (row == nullptr || row->label_key.empty()) throw std::logic_error("an on/off setting without a menu label");
    const char* key = row->label_key.data();  // a literal of the table: NUL-terminated
    // The closures hold a reference to this Observable, so they rely on switches_ keeping it at
    // the same address while the menu exists. Choosing the entry passes the negated current value
    // to _set_switch.
    Observable<bool>& value = switches_[member];
    return menu_check(
        menus_.ids(), key, text_of(key), [&value] { return value.get(); },
        [this, &value, member] { _set_switch(member, !value.get()); });
}

void TrellyApp::_set_switch(bool AppSettings::*member, bool on) {
    // What follows from a value beyond storing it. The dock stores, reports and saves by itself.
    struct Effect {
        bool AppSettings::*member;
        void (*run)(TrellyApp&);
        bool saves_itself;
    };
    // One row per member whose change needs more than a stored value. The effect runs after the
    // save. A member without a row is only stored and saved.
    static constexpr std::array<Effect, 4> EFFECTS{{
        // What is on the clipboard now was there before the watch: only later copies count.
        {&AppSettings::auto_capture_watch,
         [](TrellyApp& app) {
             if (app.settings_.auto_capture_watch) app._resync_clipboard_watch_baseline();
         },
         false},
        // Switched off: the secrets are not kept around for nothing.
        {&AppSettings::secret_masking_enabled,
         [](TrellyApp& app) {
             if (!app.settings_.secret_masking_enabled) app.secret_masker_.clear();
         },
         false},
        {&AppSettings::pair_log_enabled,
         [](TrellyApp& app) {
             if (!app.settings_.pair_log_enabled) app.session_logs_.drop_pending_prompt();
         },
         false},
        {&AppSettings::edge_dock_enabled, [](TrellyApp& app) { app._apply_edge_dock_enabled(); }, true},
    }};
    // The Observable is set before the settings field is written. The subscribers from
    // _subscribe_menu_refresh hang on the Observable, while the save writes settings_.
    switches_[member].set(on);
    settings_.*member = on;
    const Effect* effect = nullptr;
    // Searches the whole table and keeps the last match. Each member appears in it at most once.
    for (const Effect& e : EFFECTS)
        if (e.member == member) effect = &e;
    // Only the edge-dock row skips this save, because _apply_edge_dock_enabled saves by itself.
    if (effect == nullptr || !effect->saves_itself) _save_settings_quietly();
    if (effect != nullptr) effect->run(*this);
}

// A number row yields one radio per preset. Any other row yields one radio per label and choice
// pair. Every choice stores, saves, then runs after_choice; the theme menu uses it to apply the
// theme to the window at once.
Menu TrellyApp::_radio_entries(const SettingRow* setting, std::function<void()> after_choice) {
    const SettingRow& row = offered_row(setting);
    Menu entries;
    // store holds its own copy of after_choice, and each radio's action copies store, so the
    // callback lives as long as the entries.
    const auto store = [this, after_choice] {
        _save_settings_quietly();
        if (after_choice) after_choice();
    };
    if (row.kind == SettingKind::number) {
        const auto member = row.number;
        // For each preset the radio is checked while the int field equals that value, and choosing
        // it writes that value.
        for (const int value : row.presets)
            entries.push_back(menu_radio(
                menus_.ids(), row.preset_label_key.data(), preset_label(row, value),
                [this, member, value] { return settings_.*member == value; },
                [this, member, value, store] {
                    settings_.*member = value;
                    store();
                }));
        return entries;
    }
    // The loop stops at the shorter list, so a label without a choice, or a choice without a
    // label, gets no entry.
    for (std::size_t i = 0; i < row.choice_labels.size() && i < row.choices.size(); ++i) {
        const char* key = row.choice_labels[i].data();  // literals of the table: NUL-terminated
        const std::string value(row.choices[i]);
        std::function<bool()> is_current;
        std::function<void()> choose;
        if (row.kind == SettingKind::custom) {
            // Stored in a form of its own (an enum): compared and chosen through the row's writer and reader.
            is_current = [this, &row, value] { return row.write(settings_) == value; };
            choose = [this, &row, value, store] {
                row.read(value, settings_);
                store();
            };
        } else {
            const auto member = row.text;
            is_current = [this, member, value] { return settings_.*member == value; };
            choose = [this, member, value, store] {
                settings_.*member = value;
                store();
            };
        }
        entries.push_back(menu_radio(menus_.ids(), key, text_of(key), std::move(is_current), std::move(choose)));
    }
    return entries;
}

// The label is the translated key, unless the command row supplies its own label function, as the
// hotkey commands use to show the current combination. The action looks the row up again each time
// it runs.
MenuEntry TrellyApp::_command_entry(Command command, bool show_key) {
    const CommandRow& row = command_row(command);
    const char* key = row.label_key.data();  // a literal of the table: NUL-terminated
    std::function<std::string()> label = text_of(key);
    if (row.label != nullptr) label = [this, f = row.label] { return f(*this); };
    MenuEntry entry = menu_command(
        menus_.ids(), key, std::move(label), [this, command] { command_row(command).run(*this); },
        show_key ? accelerator_text(command) : std::string());
    entry.command = command;
    // Entries without an enabled function keep their default state. Those with one are refreshed
    // at once, so they start out with the right state.
    if (row.enabled != nullptr) {
        entry.enabled_source = [this, f = row.enabled] { return f(*this); };
        refresh_menu_entry(entry);
    }
    return entry;
}

// Builds the whole bar. The menu handler is set first. Cascades whose contents come from elsewhere
// are created empty and given a Submenu name, so their fillers can later find them by id.
void TrellyApp::_build_menus() {
    ui_.set_menu_handler([this](int id) { _on_menu_chosen(id); });
    MenuIds& ids = menus_.ids();
    const auto command = [this](Command c) { return _command_entry(c, true); };
    const auto cascade = [&ids](const char* key, Menu children) {
        return menu_cascade(ids, key, text_of(key), std::move(children));
    };
    const auto separator = [&ids] { return menu_separator(ids); };
    // Left empty here and named, so _build_snippets_menu can fill it after the bar is attached.
    MenuEntry snippets = cascade("menu_snippets", {});
    menus_.name_submenu(Submenu::snippets, snippets.id);
    Menu file{
        command(Command::export_tab),
        command(Command::import_tab),
        separator(),
        command(Command::export_all_tabs),
        command(Command::import_all_tabs),
        separator(),
        command(Command::reset_all_tabs),
        separator(),
        command(Command::export_send_log),
        command(Command::export_pair_log),
        separator(),
        std::move(snippets),
    };

    Menu edit{
        command(Command::undo),
        command(Command::redo),
        separator(),
        command(Command::open_find),
        command(Command::open_replace),
        command(Command::open_tab_editor),
        separator(),
        command(Command::move_tab_left),
        command(Command::move_tab_right),
        separator(),
        command(Command::fill_template_variables),
    };

    // Settings > General.
    MenuEntry language = cascade("menu_language", {});
    // Filled by _build_language_menu once the bar is attached to the window.
    menus_.name_submenu(Submenu::language, language.id);
    Menu cleanup{
        _switch_entry(&AppSettings::cleanup_fences),
        _switch_entry(&AppSettings::cleanup_list_markers),
        _switch_entry(&AppSettings::cleanup_prompt_symbols),
        _switch_entry(&AppSettings::cleanup_fences_as_items),
        _switch_entry(&AppSettings::cleanup_validate_json),
    };
    Menu general{
        std::move(language),
        command(Command::toggle_startup),
        _switch_entry(&AppSettings::auto_capture_watch),
        cascade("menu_capture_cleanup", std::move(cleanup)),
        _switch_entry(&AppSettings::danger_check_enabled),
        _switch_entry(&AppSettings::secret_masking_enabled),
        command(Command::clear_secret_mapping),
        _switch_entry(&AppSettings::pair_log_enabled),
        command(Command::clear_pair_log),
        _switch_entry(&AppSettings::update_check_enabled),
        _switch_entry(&AppSettings::edge_dock_enabled),
    };

    // Settings > Window and tray.
    Menu window{
        _switch_entry(&AppSettings::minimize_to_tray),
        _switch_entry(&AppSettings::close_to_tray),
        command(Command::hide_to_tray),
        separator(),
        cascade("menu_theme", _radio_entries(setting_of(&AppSettings::theme),
                                             [this] { ui_.set_theme(window::theme_choice_from_name(settings_.theme)); })),
    };

    // Settings > Sending.
    MenuEntry paste_shortcuts = cascade("menu_paste_shortcut", {});
    // Filled below with _paste_shortcut_entries. Rebuilds through _build_paste_shortcut_menu find
    // it by this name.
    menus_.name_submenu(Submenu::paste_shortcut, paste_shortcuts.id);
    MenuEntry transform = cascade("menu_text_transform", {});
    // Filled by _rebuild_transform_menu, which also runs again after a language change.
    menus_.name_submenu(Submenu::transform, transform.id);
    Menu sending;
    // The send method's row is found by its section and key rather than by a member pointer.
    sending.push_back(cascade("menu_send_method", _radio_entries(setting_at("typing", "method"))));
    sending.push_back(_switch_entry(&AppSettings::chat_mode));
    sending.push_back(std::move(paste_shortcuts));
    sending.push_back(cascade("menu_item_delimiter", _radio_entries(setting_of(&AppSettings::item_delimiter))));
    sending.push_back(cascade("menu_post_send_key", _radio_entries(setting_of(&AppSettings::post_send_key))));
    sending.push_back(
        cascade("menu_post_send_key_delay", _radio_entries(setting_of(&AppSettings::post_send_key_delay_ms))));
    sending.push_back(std::move(transform));
    sending.push_back(command(Command::manage_delivery_profiles));

    // Settings > AutoSend.
    Menu autosend;
    autosend.push_back(
        cascade("menu_continuous_interval", _radio_entries(setting_of(&AppSettings::continuous_send_interval_ms))));
    autosend.push_back(
        cascade("menu_continuous_max_chars", _radio_entries(setting_of(&AppSettings::continuous_send_max_chars))));
    autosend.push_back(command(Command::change_skip_line_prefix));
    autosend.push_back(_switch_entry(&AppSettings::advance_past_skipped_lines));

    // Settings > Hotkeys.
    Menu hotkeys{command(Command::change_capture_hotkey), command(Command::change_send_hotkey)};

    Menu settings_menu;
    settings_menu.push_back(cascade("menu_general_settings", std::move(general)));
    settings_menu.push_back(cascade("menu_window_settings", std::move(window)));
    settings_menu.push_back(cascade("menu_send_settings", std::move(sending)));
    settings_menu.push_back(cascade("menu_autosend_settings", std::move(autosend)));
    settings_menu.push_back(cascade("menu_hotkey_settings", std::move(hotkeys)));
    settings_menu.push_back(
        cascade("menu_settings_file", Menu{command(Command::save_settings_file), command(Command::load_settings_file)}));
    settings_menu.push_back(separator());
    settings_menu.push_back(command(Command::open_update_page));

    Menu help{command(Command::about)};

    Menu bar;
    bar.push_back(cascade("menu_file", std::move(file)));
    bar.push_back(cascade("menu_edit", std::move(edit)));
    bar.push_back(cascade("menu_settings", std::move(settings_menu)));
    bar.push_back(cascade("menu_help", std::move(help)));
    // The model is stored first and then rendered. _set_submenu depends on this order, because it
    // only rebuilds cascades that the model already holds.
    menus_.set_bar(std::move(bar));
    ui_.set_menu_bar(menus_.bar());

    // Submenus with their own owners are filled into the attached bar.
    _build_language_menu();
    _set_submenu(menus_.id_of(Submenu::paste_shortcut), _paste_shortcut_entries());
    _build_snippets_menu();
    _rebuild_transform_menu();
    _build_item_context_menu();
    _build_tab_context_menu();
    // Subscribed last, once every entry that a refresh walks exists.
    _subscribe_menu_refresh();
}

void TrellyApp::_build_item_context_menu() {
    MenuIds& ids = menus_.ids();
    // Context entries are built without accelerator text.
    const auto command = [this](Command c) { return _command_entry(c, false); };
    menus_.set_context(ContextMenu::item, {
        command(Command::send),
        command(Command::broadcast_send),
        command(Command::edit_selected),
        command(Command::mark_selected_unsent),
        command(Command::token_estimate),
        menu_separator(ids),
        command(Command::move_selected_up),
        command(Command::move_selected_down),
        menu_separator(ids),
        command(Command::insert_clipboard),
        command(Command::open_tab_editor),
        menu_separator(ids),
        command(Command::delete_selected),
    });
    ui_.set_context_menu(ContextMenu::item, menus_.context(ContextMenu::item));
}

void TrellyApp::_build_tab_context_menu() {
    const auto command = [this](Command c) { return _command_entry(c, false); };
    menus_.set_context(ContextMenu::tab, {
        command(Command::rename_tab),
        menu_separator(menus_.ids()),
        command(Command::move_tab_left),
        command(Command::move_tab_right),
    });
    ui_.set_context_menu(ContextMenu::tab, menus_.context(ContextMenu::tab));
}

void TrellyApp::_subscribe_menu_refresh() {
    // Values that other features change too (the dock, the toolbar combo box): the menus follow.
    switches_.for_each([this](const SettingRow&, Observable<bool>& value) {
        value.subscribe([this](const bool&) { _refresh_menu_states(); });
    });
    paste_shortcuts_.current().subscribe([this](const std::string&) { _refresh_menu_states(); });
}

void TrellyApp::_on_menu_chosen(int id) {
    MenuEntry* entry = menus_.find(id);
    // Unknown ids, disabled entries and entries without an action (cascades and separators) are
    // ignored.
    if (entry == nullptr || !entry->enabled || !entry->action) return;
    // While a dialog keeps the app busy, the choice is refused with a status and nothing runs.
    if (busy_.active()) {
        set_status(tr("status_busy_dialog_open"));
        return;
    }
    // A copy: the action may refill the submenu that holds this very entry.
    const std::function<void()> action = entry->action;
    _run_guarded(action);
    // Refreshed afterwards, so the checks and labels reflect what the action changed.
    _refresh_menu_states();
}

void TrellyApp::_refresh_menu_states() {
    const auto refresh = [this](MenuEntry& e) {
        // Only entries that refresh_menu_entry reports as changed are sent to the window.
        if (refresh_menu_entry(e)) ui_.update_menu_entry(e.id, e.label, e.enabled, e.checked);
    };
    menus_.for_each_entry(refresh);
}

void TrellyApp::_set_submenu(int cascade_id, Menu entries) {
    // replace_submenu returns null when no cascade has this id. The window is then left untouched.
    if (const MenuEntry* cascade = menus_.replace_submenu(cascade_id, std::move(entries)))
        ui_.rebuild_submenu(cascade_id, cascade->children);
}

void TrellyApp::_refresh_undo_redo_menu_state() {
    // Only the undo and redo entries of the bar are refreshed, not the whole menu model.
    for (const Command command : {Command::undo, Command::redo})
        if (MenuEntry* e = menus_.find_in_bar(command); e != nullptr && refresh_menu_entry(*e))
            ui_.update_menu_entry(e->id, e->label, e->enabled, e->checked);
}

std::string TrellyApp::_hotkey_menu_label(Hotkey which) const {
    // Reuses the change-hotkey command's label key, with "value" filled with the current
    // combination.
    return tr(command_row(which == Hotkey::capture ? Command::change_capture_hotkey : Command::change_send_hotkey).label_key,
              {{"value", _hotkey_text(which)}});
}

std::string TrellyApp::_skip_line_prefix_menu_label() const {
    return tr("menu_skip_line_prefix", {{"value", settings_.skip_line_prefix}});
}

// Both labels come from label functions, so a full refresh recomputes them.
void TrellyApp::_refresh_skip_line_prefix_menu() { _refresh_menu_states(); }
void TrellyApp::_refresh_hotkey_menu_labels() { _refresh_menu_states(); }

// --- paste shortcuts: the radios follow the one in use, as the toolbar's combo box does ---

Menu TrellyApp::_paste_shortcut_entries() {
    // One radio per preset, labelled with the preset text itself and never translated. It is
    // checked while it matches the current shortcut. Then a separator and the add and manage
    // commands, with accelerator text.
    Menu entries;
    for (const std::string& preset : paste_shortcuts_.presets())
        entries.push_back(menu_radio(
            menus_.ids(), {}, [preset] { return preset; },
            [this, preset] { return paste_shortcuts_.current_text() == preset; },
            [this, preset] { paste_shortcuts_.select(preset); }));
    entries.push_back(menu_separator(menus_.ids()));
    entries.push_back(_command_entry(Command::add_paste_shortcut, true));
    entries.push_back(_command_entry(Command::manage_paste_shortcuts, true));
    return entries;
}

void TrellyApp::_build_paste_shortcut_menu() {
    _set_submenu(menus_.id_of(Submenu::paste_shortcut), _paste_shortcut_entries());
    // Also brings the toolbar's list and selection in line with the menu.
    ui_.set_paste_shortcuts(paste_shortcuts_.presets(), paste_shortcuts_.current_text());
}

// Copies the presets and the current choice into the settings. The submenu is rebuilt only when
// the preset list changed; otherwise only the toolbar list is updated. Saved in both cases.
void TrellyApp::_on_paste_shortcuts_changed(bool presets_changed) {
    settings_.paste_shortcut_presets = paste_shortcuts_.presets();
    settings_.paste_shortcut = paste_shortcuts_.current_text();
    if (presets_changed)
        _build_paste_shortcut_menu();
    else
        ui_.set_paste_shortcuts(paste_shortcuts_.presets(), paste_shortcuts_.current_text());
    _save_settings_quietly();
}

// --- radio groups ---

void TrellyApp::_on_send_method_selected(SendMethod method) {
    // Stored and saved without a menu refresh of its own.
    settings_.send_method = method;
    _save_settings_quietly();
}

}  // namespace relaydesk
