#pragma once
// The application object: owns the tabs, the settings, the logs and every user command. All of
// it runs on the UI thread; workers reach it only through the two event queues.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_constants.hpp"
#include "app/app_paths.hpp"
#include "app/app_ports.hpp"
#include "app/app_switches.hpp"
#include "app/broadcast_windows.hpp"
#include "app/busy_state.hpp"
#include "app/commands.hpp"
#include "app/continuous_send_run.hpp"
#include "app/delivery_engine.hpp"
#include "app/delivery_plan.hpp"
#include "app/delivery_profile_book.hpp"
#include "app/drag_state.hpp"
#include "app/edge_dock.hpp"
#include "app/event_queue.hpp"
#include "app/find_replace_dialogs.hpp"
#include "app/held_row.hpp"
#include "app/hotkey_manager.hpp"
#include "app/menu_model.hpp"
#include "app/menu_set.hpp"
#include "app/modal_gate.hpp"
#include "app/observable.hpp"
#include "app/paste_shortcuts.hpp"
#include "app/row_drag.hpp"
#include "app/session_logs.hpp"
#include "app/snippet_library.hpp"
#include "app/tab_drag.hpp"
#include "app/tab_editor.hpp"
#include "app/tab_files.hpp"
#include "app/tab_rows.hpp"
#include "app/target_lock.hpp"
#include "app/template_filler.hpp"
#include "app/tray_icon.hpp"
#include "app/undo_history.hpp"
#include "app/update_check.hpp"
#include "app/window_identity.hpp"
#include "app/window_tracker.hpp"
#include "core/danger/danger_check.hpp"
#include "core/masking/secret_masker.hpp"
#include "core/parsing/clipboard_parser.hpp"
#include "core/settings/app_settings.hpp"
#include "core/snippets/snippets.hpp"
#include "core/state/app_state.hpp"
#include "core/state/state_file_image.hpp"

namespace relaydesk {

class TrellyApp : private RowSource, private TabRows {
    // The command table's handlers run the operations, private ones included.
    friend struct CommandTable;

public:
    TrellyApp(AppPorts ports, AppPaths paths, UpdateEndpoints update_endpoints = {});
    TrellyApp(const TrellyApp&) = delete;
    TrellyApp& operator=(const TrellyApp&) = delete;
    ~TrellyApp();

    // ===== what the Windows layer and the scenarios read =====
    bool is_closed() const noexcept { return closed_; }
    const AppPaths& paths() const noexcept { return paths_; }
    const AppState& state() const noexcept { return state_; }
    const AppSettings& settings() const noexcept { return settings_; }
    // The on/off settings as the menus and the toolbar show them.
    const AppSwitches& switches() const noexcept { return switches_; }
    const std::filesystem::path& icon_path() const noexcept { return icon_path_; }
    // The target label and the lock button's caption.
    const Observable<std::string>& target() const noexcept { return target_lock_.label(); }
    const Observable<std::string>& target_lock_text() const noexcept { return target_lock_.lock_text(); }
    bool target_locked() const noexcept { return target_lock_.locked(); }
    bool sending() const noexcept { return sending_; }
    // True while a command waits for a dialog's answer.
    bool busy() const noexcept { return busy_.active(); }
    bool continuous_sending() const noexcept { return continuous_.active(); }
    // Where "Paste clipboard text below" inserts: after the row last right-clicked.
    std::size_t context_insert_index() const noexcept { return context_insert_index_; }
    // The rows the last Cut took, for Paste.
    const std::vector<std::string>& row_clipboard() const noexcept { return row_clipboard_; }
    // The row the last Find stopped at.
    std::optional<std::size_t> find_last_index() const noexcept { return find_replace_.last_hit(); }
    // The clipboard sequence number the watch compares against.
    std::uint32_t clipboard_watch_baseline_seq() const noexcept { return clipboard_watch_baseline_seq_; }
    const masking::SecretMasker& secret_masker() const noexcept { return secret_masker_; }
    const std::vector<Snippet>& snippets() const noexcept { return snippet_library_.snippets(); }
    const SessionLogs& session_logs() const noexcept { return session_logs_; }
    SessionLogs& session_logs() noexcept { return session_logs_; }
    const RowDragState& row_drag_state() const noexcept { return row_drag_.state(); }
    const TabDragState& tab_drag_state() const noexcept { return tab_drag_.state(); }
    bool _row_drag_active() const noexcept { return row_drag_.active(); }
    WindowTracker& window_tracker() noexcept { return window_tracker_; }
    // Absent until the window content is built.
    EdgeDockController* edge_dock() noexcept { return edge_dock_.get(); }
    // The queues the hotkey and tray threads post to; the Windows layer sets their wake-up.
    EventQueue<Hotkey>& hotkey_events() noexcept { return hotkey_events_; }
    EventQueue<TrayEvent>& tray_events() noexcept { return tray_events_; }
    // Id of the command's entry in the menu bar (0 when the bar does not offer it), and of a
    // cascade that its feature fills (0 before the menus are built).
    int _menu_entry_id(Command command) { return menus_.id_of(command); }
    int _submenu_id(Submenu which) const noexcept { return menus_.id_of(which); }

    // ===== scenario set-up only: what a test arranges after the start; the program never calls these =====
    AppState& state_for_testing() noexcept { return state_; }
    AppSettings& settings_for_testing() noexcept { return settings_; }
    AppSwitches& switches_for_testing() noexcept { return switches_; }
    std::vector<Snippet>& snippets_for_testing() noexcept { return snippet_library_.snippets_for_testing(); }
    std::vector<send::DeliveryProfile>& delivery_profiles_for_testing() noexcept { return profile_book_.profiles_for_testing(); }
    masking::SecretMasker& secret_masker_for_testing() noexcept { return secret_masker_; }
    void set_sending_for_testing(bool sending) noexcept { sending_ = sending; }

    // ===== status line, closing, the tray and window events (app_lifecycle.cpp, app_tray.cpp) =====
    // One text, replaced by the next call, never cleared on a timer; read out to a screen reader
    // user even when it repeats the text before (a second "Sent" is news too).
    void set_status(const std::string& text);
    void close();
    // True while the notification-area icon is shown: only then can a hidden window come back.
    bool _tray_running() const noexcept;
    // True while the notification-area icon runs; without it nothing may hide the window.
    bool _tray_available() const noexcept { return _tray_running(); }
    void hide_to_tray();
    void restore_from_tray();
    // Window events routed by the Windows layer.
    void _on_close_request();
    void _on_unmap();
    void _on_configure();

    // ===== saving, the end of the session and the worker queues =====
    // Hand the newest state or settings to the writer; a failure comes back later to the status
    // line through _drain_save_failures.
    void _save_state_quietly();
    void _save_settings_quietly();
    // WM_QUERYENDSESSION: everything is saved before Windows asks the question of the next program.
    void _on_query_end_session();
    // WM_ENDSESSION: the process may end as soon as this returns.
    void _on_end_session(bool ending);
    // A worker rang: drain every queue that may have something.
    void _on_wake();

    // ===== the command boundary (app_commands.cpp) =====
    // Runs the command a widget, key or menu entry stands for.
    void run_command(Command command);
    // A failure that reached a window procedure or a command boundary, shown on the status line.
    void report_failure(const std::string& error);

    // ===== row editing of the active tab (app_rows.cpp, app_undo.cpp) =====
    void delete_selected();
    void cut_selected();
    void paste_rows();
    void remove_blank_lines();
    void remove_skip_marked_lines();
    void clear_items();
    void edit_selected();
    void mark_selected_unsent();
    void move_selected_up();
    void move_selected_down();
    void undo();
    void redo();
    void _push_undo_snapshot();
    bool can_undo() const;
    bool can_redo() const;
    std::size_t undo_depth(std::size_t tab) const;
    std::size_t redo_depth(std::size_t tab) const;

    // ===== the row list and tabs (app_window.cpp, app_tabs.cpp) =====
    void _load_items_into_listbox(bool scroll = true);
    void _select_index(std::ptrdiff_t index, bool scroll = true);
    std::optional<std::size_t> _current_index();
    std::vector<std::size_t> _selected_indices();

    // ===== sending, capture, target, hotkeys (app_send.cpp, app_capture.cpp, app_target.cpp,
    //       app_hotkeys.cpp, app_guards.cpp) =====
    void capture_active_selection();
    // True when the row was delivered (also when a Stop came after delivery) or skipped.
    bool send_selected();
    // Clipboard reading shared by capture, the watch and the insert.
    ClipboardText _read_clipboard_text();
    bool wait_for_clipboard_update(std::uint32_t previous_seq, int timeout_ms = 800);
    void insert_clipboard_at_cursor();
    void toggle_target_lock();
    // The target's handle; 0 when there is none or its handle now names another window.
    std::intptr_t _target_hwnd();
    // The target as noted when it became the target (the lock's, or the tracker's last one).
    std::optional<WindowIdentity> _target_window();
    void _change_skip_line_prefix();
    void _change_hotkey(Hotkey which);
    void _resync_clipboard_watch_baseline();

    // ===== continuous send (app_continuous.cpp) =====
    void _start_continuous_send();
    double _estimate_continuous_send_seconds(const std::vector<std::string>& rows);

    // ===== edge dock, context menus, send-time clean-up (app_edge_dock.cpp, app_context_menus.cpp,
    //       app_transform_menu.cpp) =====
    // The edge dock collapses the window to its handle without the menu bar, and brings it back.
    void _hide_dock_chrome();
    void _show_dock_chrome();
    // The two context menus: what is enabled depends on where the user clicked.
    void _show_item_context_menu(std::optional<std::size_t> row, int x, int y);
    void _show_tab_context_menu(std::size_t tab, int x, int y);

    // ===== logs, masking and broadcast (app_logs.cpp, app_broadcast.cpp) =====
    void export_send_log();
    void export_pair_log();
    void _clear_secret_mapping();
    void _clear_pair_log();
    void _open_broadcast_dialog();
    // The paste-shortcut presets and the one in use (paste_shortcuts.hpp).
    PasteShortcuts& paste_shortcuts() noexcept { return paste_shortcuts_; }

    // ===== delivery profiles (app_delivery_profiles.cpp, delivery_profile_book.hpp) =====
    void manage_delivery_profiles();
    const std::vector<send::DeliveryProfile>& delivery_profiles() const noexcept { return profile_book_.user_profiles(); }

    // ===== find and replace, template variables, token estimate, tab text editor
    //       (FindReplaceDialogs, TemplateFiller, TabEditor through app_tab_rows.cpp; app_token_estimate.cpp) =====
    void open_find_dialog();
    void open_replace_dialog();
    void open_fill_template_dialog();
    void show_token_estimate();
    void open_tab_editor();

    // ===== menus, language switching and About (menu_model.hpp; app_menus.cpp, app_language.cpp) =====
    void _on_language_selected(const std::string& code);
    void _show_about_dialog();
    void _build_paste_shortcut_menu();
    // An on/off setting of the user (a check entry, the AUTO ENTER button, a loaded settings
    // file): the switch and the settings take `on`, the settings are saved and what follows from
    // the value runs (the dock applies itself, a watch switched on forgets the clipboard's past).
    void _set_switch(bool AppSettings::*member, bool on);

    // ===== start at sign-in, settings profiles, update check (app_startup.cpp,
    //       app_settings_profile.cpp, app_update.cpp) =====
    void _save_settings_to_file();
    void _load_settings_from_file();
    void _on_update_check_result(const std::optional<update::LatestVersion>& latest);

    // ===== tab files and snippets (app_tab_files.cpp, app_snippets.cpp) =====
    void export_current_tab();
    void import_into_current_tab();
    void export_all_tabs();
    void import_all_tabs();
    void reset_all_tabs();
    void _save_current_tab_as_snippet();
    void _open_manage_snippets_dialog();

private:
    // ===== status line, closing, the tray and window events =====
    // ===== saving, the end of the session and the worker queues =====
    void _drain_save_failures();
    // Saves both files and waits until they are on disk (the session may end). `final` (closing):
    // snippets whose save failed too, a held file waited for, and what cannot be written put
    // beside its file.
    void _flush_saves(bool final);
    void _poll_hotkey_events();
    void _poll_tray_events();

    // ===== the command boundary =====
    // False while a question waits for its answer, unless the command runs then too.
    bool _command_may_run(Command command) const noexcept;
    // The menu entry of a command of the table; the bar shows its key, context menus do not.
    MenuEntry _command_entry(Command command, bool show_key);
    // An error thrown by `command` becomes a status text.
    void _run_guarded(const std::function<void()>& command);

    // ===== row editing of the active tab =====
    void _push_undo_row_change(const std::vector<std::size_t>& rows);  // only these rows change; the count stays
    void _refresh_undo_redo_menu_state();
    // Shared by the commands that insert or remove rows.
    std::vector<std::string> _remove_items_at(std::vector<std::size_t> positions);
    // Removes every row of the active tab that `matches`, as one undoable change.
    void _remove_rows_where(const std::function<bool(const std::string&)>& matches, std::string_view none_key,
                            std::string_view success_key);
    void _move_selected(int delta);
    std::size_t _insert_index_after_selection();
    // The rows that fit into the room left in the tab, and how many did not.
    std::pair<std::vector<std::string>, std::size_t> _cap_to_remaining_capacity(std::vector<std::string> rows);
    void _insert_clipboard_lines_at(std::size_t index);

    // ===== the row list and tabs =====
    void _apply_sent_styles();
    void _scroll_to_show_lookahead(std::size_t index, std::size_t lookahead = SCROLL_LOOKAHEAD_ROWS);
    void _on_select();
    void _on_tab_changed(std::size_t index);
    std::string _tab_display_name(std::size_t index) const;

    // ===== sending, capture, target, hotkeys =====
    void _skip_line(std::size_t index, const std::string& text);
    // The status text with the given warnings and the delivery's pending notice appended.
    std::string _with_delivery_notice(std::string status_text, std::vector<std::string> warnings = {});
    std::size_t _next_selection_index(std::size_t current_index);
    // The row as it leaves the program: the tab's send-time clean-up, then masking. Absent, with
    // the reason on the status line, when masking could not finish (nothing may be sent then).
    std::optional<std::string> _prepare_text_for_send(const std::string& text, std::size_t tab);
    // Throws masking::MaskingError when a pattern's search cannot finish.
    std::string _mask_secrets_for_send(const std::string& text);
    // How the settings say a row is delivered (no cancellation; the caller adds it).
    DeliveryOptions _delivery_options();
    // How a row goes to this target: its delivery profile, else the settings.
    DeliveryPlan _delivery_plan_for(const WindowIdentity& target);
    TargetFacts _target_facts(const WindowIdentity& target);
    // The name of the profile the target gets, for the footer.
    std::string _profile_label_for(const WindowIdentity& target);
    ProfileBookHooks _profile_book_hooks();
    // The section a settings export keeps the user's profiles in, and taking them from an
    // imported file: the reason when they could not be read (the user's stay then).
    std::string _delivery_profiles_section() const;
    std::optional<std::string> _import_delivery_profiles(std::string_view settings_bytes);
    // As _confirm_danger_for_delivery, for a row with line breaks into a target whose profile
    // asks first.
    bool _confirm_multiline_for_delivery(const DeliveryPlan& plan, const std::string& text);
    // The danger pattern the text matches, or one that could not decide on it (which counts as
    // dangerous); absent when none does or the check is off.
    std::optional<danger::DangerFinding> _danger_finding_for(const std::string& text);
    // Asks before the dangerous row held in `held_delivery_` (the question pumps messages) and finds
    // the row again. True when the user said yes and the row is still there (`held_delivery_` then
    // points at it); otherwise `held_delivery_` is dropped and the status says why.
    bool _confirm_danger_for_delivery(const danger::DangerFinding& finding, const std::string& text);
    // Asks about the row held in held_delivery_ and finds it again after the answer: false (with
    // `cancelled_status_key` on the status line) when the user said no or the row is gone.
    bool _confirm_held_delivery(const std::string& title, const std::string& question, const char* cancelled_status_key);
    // True (with the reason on the status line, or ending a continuous send) when a user pattern
    // file that a switched-on check needs could not be read: its file is tried again first.
    bool _pattern_files_block_send();
    std::string _send_button_text() const;
    std::string _auto_enter_button_text() const;
    std::string _capture_button_text() const;
    std::string _hotkey_text(Hotkey which) const;
    std::vector<std::string> _restart_hotkey_manager();
    std::optional<std::string> _capture_key_combo(std::string_view title_key = "dialog_add_paste_shortcut_title",
                                                  std::string_view prompt_key = "dialog_add_paste_shortcut_prompt",
                                                  std::string_view hint_key = "dialog_add_paste_shortcut_hint");
    // Absent when the clipboard could not be read (not the same as no text).
    std::optional<ParseResult> _read_clipboard_lines_with_limits();
    ParseResult _parse_clipboard_text(const std::string& text);
    std::string _append_capture_warnings(std::string status_text, const ParseResult& result, std::size_t capped_count);
    void _capture_result(const ParseResult& result);
    void _poll_clipboard_watch();
    // False when the clipboard could not be read: the watch tries again at its next poll.
    bool _auto_capture_from_clipboard();
    void _record_pair_log_response(const std::vector<std::string>& rows);
    // Runs every hotkey event queued so far (the poll, and the wake-up the hotkey thread rings).
    void _drain_hotkey_events();
    // Hotkey menu labels, the Capture and Send captions and the second toolbar row.
    void _refresh_hotkey_widgets();

    // ===== continuous send =====
    void _stop_continuous_send(const std::string& status_text = {});
    void _continuous_send_tick();
    void _schedule_continuous_wait(double seconds);
    void _continuous_wait_tick();
    void _schedule_continuous_clipboard_wait();
    void _continuous_clipboard_wait_tick();
    // The countdown of a wait is read out when it starts, not at every second it shows.
    void _update_continuous_wait_status(bool announce);

    // ===== edge dock, context menus, send-time clean-up =====
    void _set_context_entry_enabled(ContextMenu which, Command command, bool enabled);
    void _on_text_transform_changed(TextTransform transform);

    // ===== logs, masking, broadcast and paste shortcuts =====
    // Sends the row the open dialog holds (`broadcast_row_`) to the chosen windows.
    void _broadcast_to_targets(const std::vector<BroadcastWindow>& targets);
    // Writes the text through the save dialog; false when cancelled or failed (reported).
    bool _export_log_text(const std::string& text, const SaveFileRequest& request);

    // ===== dragging rows, tab names and tab order (app_row_drag.cpp, app_tabs.cpp; the drags
    //       themselves are RowDrag and TabDrag) =====
    RowDragHooks _row_drag_hooks();
    TabDragHooks _tab_drag_hooks();
    // Moves the rows at `dragged` to insertion slot `slot` as one undoable change; false when the
    // order stays as it was.
    bool _reorder_items(const std::vector<std::size_t>& dragged, std::size_t slot);
    void _rename_tab(std::size_t index);
    bool _move_tab(std::size_t position, int delta);
    bool _can_move_tab(std::size_t position, int delta) const;
    bool _reorder_tab(std::ptrdiff_t source, std::ptrdiff_t destination);
    void _reorder_tab_history(std::size_t source, std::size_t destination);
    void _on_notebook_double_click(std::optional<std::size_t> tab);

    // ===== the active tab's rows as the editing dialogs, snippets and tab files see them
    //       (TabRows; app_tab_rows.cpp) =====
    const std::vector<TabState>& tabs() const override { return state_.tabs; }
    std::size_t active_tab() const override { return state_.active_tab; }
    std::string tab_name(std::size_t tab) const override { return _tab_display_name(tab); }
    RowLimits row_limits() const override;
    void show_status(const std::string& text) override { set_status(text); }
    void select_row(std::size_t index) override;
    void replace_active_rows(std::vector<std::string> rows, std::optional<std::vector<std::size_t>> sent) override;
    InsertedRows insert_after_selection(const std::vector<std::string>& rows) override;

    // ===== menus, language switching and About =====
    // Menu bar, context menus and the entries other features reach again (relabel, enable, refill).
    void _build_item_context_menu();
    void _build_tab_context_menu();
    void _build_language_menu();
    void _apply_language();
    // The user chose the menu entry `id` in any menu.
    void _on_menu_chosen(int id);
    // Re-reads every entry's label, enabled and checked state and shows what changed.
    void _refresh_menu_states();
    // Replaces the entries of a cascade (snippets, transform, paste shortcuts) in model and window.
    void _set_submenu(int cascade_id, Menu entries);
    // The presets or the one in use changed: into the settings, the combo box (and the menu
    // when the list changed), and saved.
    void _on_paste_shortcuts_changed(bool presets_changed);
    // Labels the menus show; relabelled on a language switch.
    std::string _hotkey_menu_label(Hotkey which) const;
    std::string _skip_line_prefix_menu_label() const;
    void _refresh_skip_line_prefix_menu();
    void _refresh_hotkey_menu_labels();
    // Radio groups: store the chosen value and save quietly.
    void _on_send_method_selected(SendMethod method);

    // ===== start at sign-in, settings profiles, update check =====
    // Labels the start-at-sign-in entry from what the Run key holds now.
    void _refresh_startup_menu();
    // Applies a loaded profile as if each value had been chosen in the menus; the hotkey errors.
    std::vector<std::string> _apply_settings_snapshot(const AppSettings& loaded);
    // The dock takes over `edge_dock_enabled` at once (docking or expanding the window).
    void _apply_edge_dock_enabled();
    void _maybe_check_for_update();
    std::string _update_available_menu_label() const;

    // ===== tab files and snippets (TabFiles, SnippetLibrary) =====
    TabFilesHooks _tab_files_hooks();
    // After an import or reset: every tab replaced (a continuous send stops first), the first
    // tab active, histories gone, all redrawn.
    void _replace_all_tabs(std::vector<TabState> tabs);
    // (Re)builds the Snippets submenu from the library's list.
    void _build_snippets_menu();

    // ===== construction steps, each named after what it sets up; one whose feature is not built
    //       yet does nothing =====
    // Each returns what the user must hear about its file (empty when all is well).
    std::vector<std::string> _read_user_patterns();
    void _read_secret_patterns();
    void _read_danger_patterns();
    // Copies of a last change that could not be written at the previous exit.
    std::vector<std::string> _unsaved_copy_notices() const;
    void _build_menus();
    void _rebuild_transform_menu();
    void _build_window_content();
    void _create_edge_dock();
    void _initialize_edge_dock();
    void _remember_window_geometry();
    void _schedule_update_check();
    void _start_window_tracker();
    void _stop_window_tracker();
    std::optional<std::string> _start_tray_icon();
    void _stop_tray_icon();
    void _stop_hotkeys();
    void _start_target_label_refresh();
    void _start_clipboard_watch();
    void _finish_startup_positioning();
    UiHandlers _ui_handlers();
    void _refresh_tab_labels();
    void _apply_toolbar_labels();
    void _keep_unreadable_files_aside(bool state_unreadable, bool settings_unreadable);

    // ===== commands reached only through keys and menu entries =====
    void _jump_to_previous_sendable();
    void _jump_to_next_sendable();
    void _jump_to_sendable(bool forward);
    void _toggle_continuous_send();
    void _toggle_target_lock();
    void move_current_tab_left();
    void move_current_tab_right();
    void _toggle_dock_panel();
    // Menu entries of the update check, start at sign-in, the edge dock and tab renaming
    // (app_update.cpp, app_startup.cpp, app_edge_dock.cpp, app_tabs.cpp).
    void _open_update_page();
    void _toggle_startup();
    bool _is_startup_registered();
    void _rename_current_tab();
    // The check entry of an on/off setting, labelled from the settings table.
    MenuEntry _switch_entry(bool AppSettings::*member);
    // The radio entries of a setting the table offers as a choice (values, presets, their labels).
    // One radio entry per value the setting's row offers; `after_choice` runs once a choice is stored.
    Menu _radio_entries(const SettingRow* setting, std::function<void()> after_choice = {});
    void _subscribe_menu_refresh();
    Menu _paste_shortcut_entries();
    // Gives the tray menu its labels in the current language.
    void _apply_tray_menu_labels();

    // ===== rows: drawing, undo, the row a question or a delivery holds =====
    // RowSource: what the list draws.
    std::size_t row_count() const override;
    std::string_view row_text(std::size_t index) const override;
    RowStyle row_style(std::size_t index) const override;
    std::string row_state_text(std::size_t index) const override;
    bool _is_next_to_send(std::size_t index) const;
    // Undo (back) or redo of the active tab's last change.
    void _step_history(bool back);
    void _note_rows_about_to_change(const std::vector<std::size_t>& only_rows = {});  // empty: any row
    // True when it had to wait (and so pumped messages).
    bool _wait_for_hotkey_modifiers_release();
    void _insert_rows_at(std::size_t at, const std::vector<std::string>& rows);
    // Where the held row is now; absent when it was removed or replaced meanwhile.
    std::optional<std::size_t> _held_row_now(const HeldRow& row) const;

    // ===== saves =====
    void _submit_save(SaveFile file, std::filesystem::path path, std::function<std::string()> bytes,
                      std::shared_ptr<std::atomic<bool>> aside_pending);

    // ===== members, in the order construction creates them =====
    MenuSet menus_;
    AppState state_;
    AppSettings settings_;
    std::filesystem::path icon_path_;
    Observable<std::string> status_;
    bool sending_ = false;
    // Held while a command waits for a dialog's answer (see busy_state.hpp).
    BusyState busy_;
    // A copy the clipboard watch has not taken yet because a command was busy when it came.
    bool clipboard_watch_owed_ = false;
    std::size_t context_insert_index_ = 0;
    std::vector<std::string> row_clipboard_;
    EventQueue<Hotkey> hotkey_events_;
    EventQueue<TrayEvent> tray_events_;
    AppSwitches switches_;
    std::optional<std::string> available_update_tag_;
    std::uint32_t clipboard_watch_baseline_seq_ = 0;
    masking::SecretMasker secret_masker_;
    std::unique_ptr<EdgeDockController> edge_dock_;
    // The tab a rename dialog is asking about; follows its tab if tabs move meanwhile.
    std::optional<std::size_t> renaming_tab_;
    std::string update_page_url_;
    std::optional<std::vector<std::string>> custom_danger_patterns_;
    std::optional<danger::CompiledDangerPatterns> compiled_custom_danger_patterns_;
    // Why a user pattern file could not be read; while set, its check refuses every send.
    std::optional<std::string> secret_patterns_read_error_;
    std::optional<std::string> danger_patterns_read_error_;
    UndoHistory undo_history_{UNDO_HISTORY_LIMIT};
    SessionLogs session_logs_;

    Ui& ui_;
    // Every question that waits for an answer goes through here (it holds `busy_`).
    ModalGate modal_{ui_, busy_};
    DesktopPorts desktop_;
    Scheduler& scheduler_;
    AppPaths paths_;
    // The owners of the editing dialogs, the tab files, the snippets and the drags.
    FindReplaceDialogs find_replace_{ui_, *this};
    TemplateFiller template_filler_{ui_, *this};
    TabEditor tab_editor_{ui_, *this};
    TabFiles tab_files_{modal_, *this, _tab_files_hooks()};
    SnippetLibrary snippet_library_{ui_, modal_, *this, paths_.snippets_path(), [this] { _build_snippets_menu(); }};
    RowDrag row_drag_{ui_, scheduler_, _row_drag_hooks()};
    TabDrag tab_drag_{ui_, scheduler_, _tab_drag_hooks()};
    bool closed_ = false;
    bool tray_polling_ = true;
    // Saves: the writer (ours, or the one passed in), the state's serialised pieces, and for each
    // file whether an unreadable original still has to be moved aside (only the writer reads
    // and clears it once saves run: a file neither readable nor movable is never overwritten).
    std::unique_ptr<SaveWriter> own_writer_;
    SaveWriter& writer_;
    StateFileCache state_file_cache_;
    std::shared_ptr<std::atomic<bool>> state_aside_pending_ = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> settings_aside_pending_ = std::make_shared<std::atomic<bool>>(false);
    // The file could not be read at start: it is left exactly as it is (no start-up or closing
    // save) until the user changes what it holds; then it is kept aside first.
    bool state_unread_ = false;
    bool settings_unread_ = false;
    std::optional<Scheduler::TimerId> hotkey_poll_id_;
    std::optional<Scheduler::TimerId> tray_poll_id_;
    std::optional<Scheduler::TimerId> clipboard_watch_id_;
    DeliveryEngine delivery_;
    ContinuousSendRun continuous_{scheduler_};
    WindowTracker window_tracker_;
    TargetLock target_lock_{window_tracker_, scheduler_};
    std::unique_ptr<HotkeyManager> hotkeys_;
    std::unique_ptr<TrayIcon> tray_icon_;
    // Set while a command started by a hotkey runs: injection then waits for its modifiers.
    bool handling_hotkey_ = false;
    UpdateEndpoints update_endpoints_;
    bool update_check_started_ = false;
    std::optional<Scheduler::TimerId> update_check_timer_;
    // Callbacks posted from workers run only while this object lives.
    std::shared_ptr<int> life_token_ = std::make_shared<int>(0);
    std::optional<HeldDelivery> held_delivery_;
    // The row a command asked the user about (the edit prompt): found again after the dialog.
    std::optional<HeldRow> asked_row_;
    // The row the open broadcast dialog was opened for; absent when no dialog holds one, or when
    // every tab was replaced meanwhile.
    std::optional<HeldRow> broadcast_row_;
    PasteShortcuts paste_shortcuts_;
    DeliveryProfileBook profile_book_{modal_, send::default_delivery_profiles_path(paths_.data_dir), _profile_book_hooks()};
};

}  // namespace relaydesk
