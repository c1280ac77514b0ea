#pragma once
// What the commands need from the main window and its widgets. The Windows side implements it
// with real controls; tests implement it with a recording fake.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/commands.hpp"
#include "app/menu_model.hpp"
#include "app/ports/desktop.hpp"
#include "app/ports/edit_dialogs.hpp"
#include "core/rows/drag_slots.hpp"
#include "core/tabs/tab_drag_float.hpp"
#include "core/window/edge_dock_geometry.hpp"
#include "core/window/geometry.hpp"

namespace relaydesk {

// How one row is drawn when it is not selected.
struct RowStyle {
    bool sent = false;  // grey text
    bool skip = false;  // light grey background
    bool preview = false;  // shown by a drag preview: drawn without the selection
};

// The rows the list shows, read on demand: the list asks only for the rows it draws, so a
// refresh costs the same for ten rows and for a hundred thousand.
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual std::size_t row_count() const = 0;
    virtual std::string_view row_text(std::size_t index) const = 0;
    virtual RowStyle row_style(std::size_t index) const = 0;
};

// Widgets of the toolbar and footer whose text the application sets.
enum class Widget {
    capture,
    send,
    delete_rows,
    clear_all,
    auto_enter,
    jump_previous,
    jump_next,
    continuous_send,
    remove_blank_lines,
    remove_skip_marked_lines,
    paste_shortcut_label,
    lock,
    target,
};

// What the widgets report back; installed once when the window content is built.
struct UiHandlers {
    std::function<void(Command)> command;               // buttons, list keys, shortcuts
    // False while a key's command cannot run (a dialog waits for its answer): the key stays
    // with the focused control.
    std::function<bool(Command)> command_enabled;
    std::function<void()> row_selection_changed;        // by the user
    std::function<void(std::size_t)> tab_changed;       // by the user
    std::function<void(std::string)> paste_shortcut_chosen;
    // Right click on the row list: the row nearest to the pointer (the last row below the last
    // one; absent when the list is empty) and the pointer's screen position.
    std::function<void(std::optional<std::size_t>, int, int)> row_context_menu;
    // Right click on a tab: its position and the pointer's screen position.
    std::function<void(std::size_t, int, int)> tab_context_menu;
    // Dragging rows: a plain left press on the list (Ctrl and Shift presses keep the list's own
    // toggle and range selection), motion with the button held, and the release anywhere in the
    // main window. Heights are in the list's client coordinates; the list has the focus.
    std::function<void(int y)> row_press;
    std::function<void(int y)> row_drag_motion;
    std::function<void()> row_drag_release;
    // Dragging tabs: a left press with the tab under it (absent beside the tabs) before the tab
    // strip selects it, motion with the button held, the release with the tab under the pointer
    // (absent off the strip) and a double click. Points are on the screen.
    std::function<void(std::optional<std::size_t>, ScreenPoint)> tab_press;
    std::function<void(ScreenPoint)> tab_drag_motion;
    std::function<void(std::optional<std::size_t>)> tab_release;
    std::function<void(std::optional<std::size_t>)> tab_double_click;
};

// The texts of the key-combination capture dialog, already translated.
struct KeyComboDialogTexts {
    std::string title;
    std::string prompt;
    std::string hint;
    std::string ok;
    std::string cancel;
};

// What the About dialog shows, already translated.
struct AboutDialogTexts {
    std::string title;
    std::string name;
    std::string version;
    std::string author;
    std::string close;
    std::filesystem::path icon_path;  // drawn at 64 pixels when it exists and can be drawn
};

// The broadcast dialog's texts, already translated.
struct BroadcastDialogTexts {
    std::string title;
    std::string prompt;
    std::string send;
    std::string close;
};

// One row of the paste-shortcut manager.
struct PresetRow {
    std::string text;
    bool builtin = false;
};

struct ManagePresetsTexts {
    std::string title;
    std::string default_tag;
    std::string edit;
    std::string remove;
    std::string close;
};

// A save-file dialog: file types as (description, pattern) pairs, in order.
struct SaveFileRequest {
    std::string default_extension;  // ".csv"
    std::vector<std::pair<std::string, std::string>> file_types;
    std::string initial_name;
    std::filesystem::path initial_dir;  // empty: where the dialog was last
};

// An open-file dialog for one existing file.
struct OpenFileRequest {
    std::vector<std::pair<std::string, std::string>> file_types;
    std::filesystem::path initial_dir;
};

// The snippet manager's texts, already translated.
struct SnippetManagerTexts {
    std::string title;
    std::string insert;
    std::string rename;
    std::string move_up;
    std::string move_down;
    std::string remove;
    std::string close;
};

// What the snippet manager's buttons report: the position of the selected line. With no line
// selected a button does nothing.
struct SnippetManagerHandlers {
    std::function<void(std::size_t)> insert;
    std::function<void(std::size_t)> rename;
    std::function<void(std::size_t)> move_up;
    std::function<void(std::size_t)> move_down;
    std::function<void(std::size_t)> remove;
};

class Ui {
public:
    virtual ~Ui() = default;

    virtual void set_status(const std::string& text) = 0;

    virtual void set_title(const std::string& title) = 0;
    // The client size, and the place when the geometry has one (else centred on its monitor).
    virtual void set_geometry(const Geometry& geometry) = 0;
    // The first-start size (its position is not used), given for 96 DPI and scaled to the
    // monitor's DPI, so the window opens as large on a 150% display as on a 100% one.
    virtual void set_default_geometry(const Geometry& geometry) = 0;
    // The normal (not minimised, not maximised) client size and place; nothing without a window.
    virtual std::optional<Geometry> geometry() = 0;
    virtual void set_min_size(int width, int height) = 0;
    // 0.0 fully transparent .. 1.0 opaque.
    virtual void set_opacity(double alpha) = 0;
    // A missing or unreadable icon file keeps the default icon.
    virtual void apply_window_icon(const std::filesystem::path& icon_path) = 0;

    virtual bool is_minimized() = 0;
    // Visible and in its normal state (neither withdrawn, minimised nor maximised).
    virtual bool is_normal() = 0;
    virtual void show() = 0;
    // Hidden without a taskbar button.
    virtual void withdraw() = 0;
    // Minimised to its taskbar button.
    virtual void minimize() = 0;
    // From withdrawn or minimised back to the normal state.
    virtual void show_normal() = 0;
    virtual void raise_and_focus() = 0;
    // Ends the event loop; pending timers are dropped.
    virtual void destroy() = 0;

    // --- edge dock: the window's monitor and outer frame, in signed virtual-desktop pixels ---
    // Work area of the monitor nearest to the outer frame; absent when it cannot be read.
    virtual std::optional<dock::ScreenRect> monitor_work_area() = 0;
    // (width, height) of the primary screen: the work area when the monitor cannot be read.
    virtual std::pair<int, int> primary_screen_size() = 0;
    // The outer frame (title bar, borders and the resize margin); absent when it cannot be read.
    virtual std::optional<dock::ScreenRect> outer_frame() = 0;
    // (width, height) of the client area; absent when it cannot be read.
    virtual std::optional<std::pair<int, int>> client_size() = 0;
    virtual int dpi() = 0;  // the window's own DPI (96 = 100 %): the bar's width follows it
    // Client area width x height with the outer frame's top-left corner at (x, y).
    virtual void place_window(int width, int height, int x, int y) = 0;
    // Moves the outer frame keeping the size the system gave it; false when refused.
    virtual bool move_outer_frame(int x, int y) = 0;
    // Title bar and borders taken away (the collapsed bar) or given back.
    virtual void set_decorations(bool shown) = 0;
    // The bar at the window's left with the toggle button.
    virtual void set_dock_handle_visible(bool visible) = 0;
    // Everything right of the handle: toolbar, tabs, rows and footer.
    virtual void set_dock_content_visible(bool visible) = 0;
    // The toggle button's glyph: ">" expanded, "<" collapsed.
    virtual void set_dock_button_text(const std::string& text) = 0;

    // --- window content ---
    // Builds the toolbar, the tab control, the row list and the footer and installs the handlers.
    virtual void build_content(UiHandlers handlers, const RowSource& rows) = 0;
    virtual void set_widget_text(Widget widget, const std::string& text) = 0;
    // The AUTO ENTER toggle's pressed look.
    virtual void set_widget_pressed(Widget widget, bool pressed) = 0;
    virtual void set_paste_shortcuts(const std::vector<std::string>& presets, const std::string& current) = 0;
    virtual void set_tab_labels(const std::vector<std::string>& labels) = 0;
    virtual void select_tab(std::size_t index) = 0;

    // --- row list (reads its rows from the RowSource) ---
    // The number or the texts of the rows changed: the list is rebuilt and nothing is selected.
    virtual void reload_rows() = 0;
    // Colours changed (sent marks, skip prefix).
    virtual void refresh_row_styles() = 0;
    // Exactly this row selected and keyboard-active.
    virtual void select_only_row(std::size_t index) = 0;
    // Ascending.
    virtual std::vector<std::size_t> selected_rows() = 0;
    // Scrolls the least amount that shows the whole row.
    virtual void ensure_row_visible(std::size_t index) = 0;
    virtual bool is_row_visible(std::size_t index) = 0;

    // --- dragging rows and tabs ---
    // What the row list shows now, for placing a drop.
    virtual RowListGeometry row_list_geometry() = 0;
    // Exactly these rows selected (ascending), the first one keyboard-active; nothing scrolls.
    virtual void select_rows(const std::vector<std::size_t>& rows) = 0;
    // Scrolls the list by whole rows (negative: up), as far as it goes.
    virtual void scroll_rows(int rows) = 0;
    // The list gets the pointer's events until released, wherever the pointer goes; false when
    // the capture was refused.
    virtual bool capture_row_pointer() = 0;
    virtual void release_row_pointer() = 0;
    // The floating label of a row drag: across the list's width, `top` in list coordinates.
    virtual void show_row_drag_label(const std::string& text, int top, int height) = 0;
    virtual void move_row_drag_label(int top, int height) = 0;
    virtual void hide_row_drag_label() = 0;
    // The floating label of a tab drag: a small window above all others, hidden until placed.
    virtual void show_tab_drag_label(const std::string& text) = 0;
    virtual void place_tab_drag_label(ScreenPoint top_left, double opacity) = 0;
    virtual void hide_tab_drag_label() = 0;

    // Enables or disables a button (the Send button while a delivery runs).
    virtual void set_widget_enabled(Widget widget, bool enabled) = 0;
    // The main window, for telling the program's own windows from others.
    virtual WindowHandle window_handle() = 0;

    // --- questions (modal, owned by the main window) ---
    virtual bool ask_yes_no(const std::string& title, const std::string& message) = 0;
    // An error message with an OK button.
    virtual void show_error(const std::string& title, const std::string& message) = 0;
    // The wide one-line prompt; absent on Cancel.
    virtual std::optional<std::string> ask_wide_text(const std::string& title, const std::string& prompt,
                                                     const std::string& initial) = 0;
    // The broadcast dialog: owned by the main window, not modal; showing it again replaces the
    // open one. A click toggles an entry. "Send to Selected" with entries chosen closes the dialog
    // and calls `on_send` with their positions in ascending order; with none chosen it does nothing.
    virtual void show_broadcast_dialog(const BroadcastDialogTexts& texts, const std::vector<std::string>& titles,
                                       std::function<void(std::vector<std::size_t>)> on_send) = 0;
    virtual bool broadcast_dialog_open() = 0;
    // The paste-shortcut manager: modal. `rows` is asked again after every edit or delete.
    virtual void manage_paste_shortcuts(const ManagePresetsTexts& texts, const std::function<std::vector<PresetRow>()>& rows,
                                        const std::function<void(const std::string&)>& on_edit,
                                        const std::function<void(const std::string&)>& on_delete) = 0;
    // Absent on Cancel.
    virtual std::optional<std::filesystem::path> ask_save_path(const SaveFileRequest& request) = 0;
    // The file must exist. Absent on Cancel.
    virtual std::optional<std::filesystem::path> ask_open_path(const OpenFileRequest& request) = 0;
    // The snippet manager: owned by the main window, not modal, one at a time (the caller raises
    // an open one instead). Its list is filled only through `set_snippet_manager_lines`.
    virtual void show_snippet_manager(const SnippetManagerTexts& texts, const std::vector<std::string>& lines,
                                      SnippetManagerHandlers handlers) = 0;
    virtual bool snippet_manager_open() = 0;
    virtual void raise_snippet_manager() = 0;
    // Refills the list, with `selected` selected (nothing when absent).
    virtual void set_snippet_manager_lines(const std::vector<std::string>& lines,
                                           std::optional<std::size_t> selected) = 0;
    // A yes/no question owned by the snippet manager (the main window when it is closed).
    virtual bool ask_yes_no_over_snippet_manager(const std::string& title, const std::string& message) = 0;
    // The key-combination capture dialog: modal; the user presses a combination, OK returns it.
    // `check` gets each candidate text and returns the hint to show when it is not a valid
    // combination (OK stays as it was), or nothing when it is valid. Absent on Cancel or Escape.
    virtual std::optional<std::string> capture_key_combo(
        const KeyComboDialogTexts& texts, const std::function<std::optional<std::string>(const std::string&)>& check) = 0;

    // --- menus (the application owns the model; these render it) ---
    // Receives the id of every entry the user chooses, in any menu.
    virtual void set_menu_handler(std::function<void(int id)> chosen) = 0;
    // The menu bar: each top-level entry is a cascade. Attached to the main window.
    virtual void set_menu_bar(const Menu& bar) = 0;
    // Detaches the menu bar from the window (the collapsed dock) and attaches it again.
    virtual void set_menu_bar_visible(bool visible) = 0;
    virtual void set_context_menu(ContextMenu which, const Menu& menu) = 0;
    // Label (accelerator text kept), enabled and checked state of one entry of any menu.
    virtual void update_menu_entry(int id, const std::string& label, bool enabled, bool checked) = 0;
    // Replaces every entry of the submenu of the cascade `id`.
    virtual void rebuild_submenu(int id, const Menu& entries) = 0;
    // Opens a context menu at a screen position; the choice arrives through the menu handler.
    virtual void show_context_menu(ContextMenu which, int x, int y) = 0;
    // Opens the About dialog: modal to the program, returns at once; it lives on until closed.
    virtual void show_about_dialog(const AboutDialogTexts& texts) = 0;

    // --- editing dialogs over the active tab (app/ports/edit_dialogs.hpp): owned by the main
    // window, not modal, one of each kind; showing one that is open is the caller's to avoid ---
    virtual void show_find_dialog(const FindDialogTexts& texts, OnFind on_find) = 0;
    virtual void show_replace_dialog(const ReplaceDialogTexts& texts, OnReplace on_replace) = 0;
    virtual void show_template_dialog(const TemplateDialogTexts& texts, OnTemplateApply on_apply) = 0;
    // The editor opens with `text` loaded, its undo history empty and the focus in the text.
    virtual void show_tab_editor(const TabEditorTexts& texts, const std::string& text, TabEditorHandlers handlers) = 0;
    virtual bool edit_dialog_open(EditDialog which) = 0;
    // Brings the open dialog to the front with the focus in its first field (Find selects the
    // field's text).
    virtual void raise_edit_dialog(EditDialog which) = 0;
    virtual void close_edit_dialog(EditDialog which) = 0;
    // A line inside the Find or Replace dialog for what went wrong (a bad expression); empty hides it.
    virtual void set_edit_dialog_message(EditDialog which, const std::string& text) = 0;
    // Replaces the editor's text and forgets its undo history and modified state.
    virtual void set_tab_editor_text(const std::string& text) = 0;
    // Forgets the editor's undo history and modified state (after an Apply that changed the tab).
    virtual void reset_tab_editor_history() = 0;
    virtual void set_tab_editor_count(const std::string& label) = 0;
    // An information box with an OK button (modal, owned by the main window).
    virtual void show_info(const std::string& title, const std::string& message) = 0;
};

}  // namespace relaydesk
