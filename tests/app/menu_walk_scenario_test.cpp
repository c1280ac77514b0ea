// Every entry of every menu and context menu, chosen on a fresh start: an enabled entry must do
// something the user can see, and only an entry bound to the program's state may be disabled.
#include <map>

#include "sim/app_fixture.hpp"

namespace relaydesk::sim {
namespace {

enum class Effect {
    bound,      // enabled only when the program allows it (Undo with no history); any effect then
    status,     // a status text
    dialog,     // a dialog asked through the Ui port
    settings,   // the settings file changes
    state,      // the state file changes
    window,     // the main window is minimised, hidden or closed
};

// Entries are named by their message key; entries without one (languages, paste-shortcut presets)
// by their cascade's key followed by "/*".
const std::map<std::string, Effect> EXPECTED{
    // File
    {"menu_export_tab", Effect::dialog},
    {"menu_import_tab", Effect::dialog},
    {"menu_export_all_tabs", Effect::dialog},
    {"menu_import_all_tabs", Effect::dialog},
    {"menu_reset_all_tabs", Effect::dialog},
    {"menu_export_send_log", Effect::status},
    {"menu_export_pair_log", Effect::status},
    // File > Snippets (none saved on a fresh start)
    {"menu_snippet_save_current_tab", Effect::dialog},
    {"menu_snippets_none_saved", Effect::bound},
    {"menu_snippets_manage", Effect::dialog},
    // Edit
    {"menu_undo", Effect::bound},
    {"menu_redo", Effect::bound},
    {"menu_find", Effect::dialog},
    {"menu_replace", Effect::dialog},
    {"menu_edit_tab_as_text", Effect::dialog},
    {"menu_move_tab_left", Effect::bound},
    {"menu_move_tab_right", Effect::state},
    {"menu_fill_template_variables", Effect::status},
    // Settings > General
    {"menu_language/*", Effect::settings},
    {"menu_register_startup", Effect::status},
    {"menu_auto_capture_watch", Effect::settings},
    {"menu_cleanup_fences", Effect::settings},
    {"menu_cleanup_list_markers", Effect::settings},
    {"menu_cleanup_prompt_symbols", Effect::settings},
    {"menu_cleanup_fences_as_items", Effect::settings},
    {"menu_cleanup_validate_json", Effect::settings},
    {"menu_danger_check_enabled", Effect::settings},
    {"menu_secret_masking_enabled", Effect::settings},
    {"menu_clear_secret_mapping", Effect::status},
    {"menu_pair_log_enabled", Effect::settings},
    {"menu_clear_pair_log", Effect::status},
    {"menu_update_check_enabled", Effect::settings},
    {"menu_edge_dock", Effect::settings},
    // Settings > Window and tray
    {"menu_minimize_to_tray", Effect::settings},
    {"menu_close_to_tray", Effect::settings},
    {"menu_hide_to_tray", Effect::window},
    {"theme_system", Effect::settings},
    {"theme_light", Effect::settings},
    {"theme_dark", Effect::settings},
    // Settings > Sending
    {"send_method_paste", Effect::settings},
    {"send_method_typing", Effect::settings},
    {"menu_chat_mode", Effect::settings},
    {"menu_paste_shortcut/*", Effect::settings},
    {"menu_paste_shortcut_add", Effect::dialog},
    {"menu_paste_shortcut_manage", Effect::dialog},
    {"menu_delivery_profiles", Effect::dialog},
    {"item_delimiter_newline", Effect::settings},
    {"item_delimiter_comma", Effect::settings},
    {"item_delimiter_tab", Effect::settings},
    {"item_delimiter_semicolon", Effect::settings},
    {"post_send_key_enter", Effect::settings},
    {"post_send_key_tab", Effect::settings},
    {"interval_seconds_label", Effect::settings},
    {"text_transform_fullwidth_ascii_to_halfwidth", Effect::state},
    {"text_transform_halfwidth_kana_to_fullwidth", Effect::state},
    {"text_transform_remove_line_breaks", Effect::state},
    {"text_transform_collapse_whitespace", Effect::state},
    {"text_transform_trim", Effect::state},
    {"text_transform_case_none", Effect::state},
    {"text_transform_case_upper", Effect::state},
    {"text_transform_case_lower", Effect::state},
    // Settings > AutoSend
    {"chars_label", Effect::settings},
    {"menu_skip_line_prefix", Effect::dialog},
    {"menu_advance_past_skipped_lines", Effect::settings},
    // Settings > Hotkeys, settings file, update
    {"menu_hotkey_capture", Effect::dialog},
    {"menu_hotkey_send", Effect::dialog},
    {"menu_settings_save_file", Effect::dialog},
    {"menu_settings_load_file", Effect::dialog},
    {"menu_check_for_updates", Effect::bound},
    // Help
    {"menu_about", Effect::dialog},
    // Row context menu (opened on the second of three rows)
    {"menu_item_send", Effect::state},
    {"menu_item_broadcast_send", Effect::dialog},
    {"menu_item_edit", Effect::dialog},
    {"menu_item_mark_unsent", Effect::status},
    {"menu_item_token_estimate", Effect::dialog},
    {"menu_item_move_up", Effect::state},
    {"menu_item_move_down", Effect::state},
    {"menu_item_insert_clipboard", Effect::state},
    {"menu_item_delete", Effect::state},
    // Tab context menu (opened on the first tab)
    {"menu_rename_tab", Effect::dialog},
};

struct EntryRef {
    std::optional<ContextMenu> context;  // absent: the menu bar
    int id = 0;
    std::string name;
    MenuEntryKind kind = MenuEntryKind::command;
};

void collect(const Menu& menu, const std::string& parent_key, std::optional<ContextMenu> context,
             std::vector<EntryRef>& out) {
    for (const MenuEntry& e : menu) {
        if (e.kind == MenuEntryKind::separator) continue;
        if (e.kind == MenuEntryKind::cascade) {
            collect(e.children, e.label_key, context, out);
            continue;
        }
        out.push_back({context, e.id, e.label_key.empty() ? parent_key + "/*" : e.label_key, e.kind});
    }
}

class MenuWalk : public AppFixture {
protected:
    TrellyApp& fresh(std::optional<ContextMenu> context) {
        reset_world();
        TrellyApp& a = start_with_target({"echo one", "echo two", "echo three"}, 1);
        desktop.set_clipboard("from the clipboard");
        if (context == ContextMenu::item) a._show_item_context_menu(1, 0, 0);
        if (context == ContextMenu::tab) a._show_tab_context_menu(0, 0, 0);
        return a;
    }

    struct Seen {
        std::size_t statuses = 0;
        int modal_calls = 0;
        std::size_t about = 0;
        int broadcast = 0;
        int edit_dialogs = 0;  // the non-modal dialogs (find, replace, templates, tab editor, snippets)
        std::string settings_file, state_file;
        bool minimized = false, withdrawn = false, destroyed = false;
    };
    Seen seen() {
        int edit_dialogs = 0;
        for (const auto& [which, count] : ui.edit_dialogs_opened) edit_dialogs += count;
        edit_dialogs += ui.snippet_managers_opened;
        return Seen{ui.statuses.size(), ui.modal_calls, ui.about_dialogs.size(), ui.broadcast_dialogs_opened,
                    edit_dialogs, read("Relaydesk.ini"), read("Relaydesk.dat"), ui.minimized, ui.withdrawn,
                    ui.destroyed};
    }
    static bool has(Effect effect, const Seen& before, const Seen& after) {
        switch (effect) {
            case Effect::status: return after.statuses > before.statuses;
            case Effect::dialog:
                return after.modal_calls > before.modal_calls || after.about > before.about ||
                       after.broadcast > before.broadcast || after.edit_dialogs > before.edit_dialogs;
            case Effect::settings: return after.settings_file != before.settings_file;
            case Effect::state: return after.state_file != before.state_file;
            case Effect::window:
                return after.minimized != before.minimized || after.withdrawn != before.withdrawn ||
                       after.destroyed != before.destroyed;
            case Effect::bound:
                for (Effect e : {Effect::status, Effect::dialog, Effect::settings, Effect::state, Effect::window})
                    if (has(e, before, after)) return true;
                return false;
        }
        return false;
    }
};

TEST_F(MenuWalk, EveryEnabledEntryHasAnEffectAndOnlyBoundEntriesAreDisabled) {
    std::vector<EntryRef> entries;
    fresh(std::nullopt);
    collect(ui.menu_bar, "", std::nullopt, entries);
    for (ContextMenu which : {ContextMenu::item, ContextMenu::tab}) {
        fresh(which);
        collect(ui.context_menus[which], "", which, entries);
    }
    ASSERT_GT(entries.size(), 50u);

    for (const EntryRef& ref : entries) {
        SCOPED_TRACE(ref.name);
        const auto expected = EXPECTED.find(ref.name);
        ASSERT_NE(expected, EXPECTED.end()) << "a new menu entry: add it and its effect to EXPECTED";
        fresh(ref.context);
        const MenuEntry* shown = ui.shown_menu_entry(ref.id);
        ASSERT_NE(shown, nullptr);
        if (!shown->enabled) {
            EXPECT_EQ(expected->second, Effect::bound) << "disabled although its feature is built";
            continue;
        }
        // Choosing the radio that is already chosen rightly changes nothing.
        const bool already_chosen = ref.kind == MenuEntryKind::radio && shown->checked;
        const Seen before = seen();
        ASSERT_TRUE(ui.choose_menu_entry(ref.id));
        scheduler.advance(200);
        if (!already_chosen) {
            EXPECT_TRUE(has(expected->second, before, seen()));
        }
    }
}

}  // namespace
}  // namespace relaydesk::sim
