#pragma once
// The main top-level window: its class, its controls and the Ui port over them.
#include <windows.h>

#include <atomic>
#include <functional>
#include <string>

#include "app/ports/ui.hpp"
#include "win32/about_dialog.hpp"
#include "win32/broadcast_dialog.hpp"
#include "win32/form_dialog.hpp"
#include "win32/tab_editor_window.hpp"
#include "win32/content_controls.hpp"
#include "win32/live_region.hpp"
#include "win32/floating_label.hpp"
#include "win32/menu_bar.hpp"
#include "win32/handles.hpp"
#include "win32/row_list.hpp"
#include "win32/snippet_manager_dialog.hpp"
#include "win32/theme.hpp"
#include "win32/window_base.hpp"

namespace relaydesk::win32 {

// Posted by worker threads (PostMessageW only) so that queued events are handled at once.
inline constexpr UINT WM_APP_WAKE = WM_APP + 2;

// What the window reports to the application.
struct MainWindowEvents {
    std::function<void()> close_request;  // title-bar close, Alt+F4
    std::function<void()> unmap;          // minimised or hidden
    std::function<void()> configure;      // moved or resized
    std::function<void()> wake;           // a worker posted WM_APP_WAKE
    std::function<void()> query_end_session;  // Windows asks whether the session may end
    std::function<void(bool)> end_session;    // the session ends (true) or goes on (false)
    std::function<void()> show_request;   // a second start asks this copy to show itself
};

class MainWindow final : public WindowBase, public Ui {
public:
    MainWindow();
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    bool alive() const noexcept { return hwnd() != nullptr; }
    void set_events(MainWindowEvents events) { events_ = std::move(events); }
    // Any thread: posts WM_APP_WAKE while the window exists, nothing once it is being destroyed.
    void post_wake() const noexcept;

    // Ui
    void set_status(const std::string& text) override;
    void announce_status() override;
    void set_title(const std::string& title) override;
    void set_geometry(const Geometry& geometry) override;
    std::optional<Geometry> geometry() override;
    void set_min_size(int width, int height) override;
    void set_default_geometry(const Geometry& geometry) override;
    // Sets the window's size so that its client area is width x height.
    void resize_client(int width, int height);
    // The outer rectangle for a client rectangle: frame and menu bar at this window's DPI.
    RECT outer_rect(RECT client) const;
    bool inside_work_area(const RECT& outer) const;
    void set_opacity(double alpha) override;
    void apply_window_icon(const std::filesystem::path& icon_path) override;
    void set_theme(window::ThemeChoice choice) override;
    bool is_minimized() override;
    bool is_normal() override;
    void show() override;
    void withdraw() override;
    void minimize() override;
    void show_normal() override;
    void raise_and_focus() override;
    void destroy() override;

    // Edge dock (main_window_dock.cpp).
    std::optional<dock::ScreenRect> monitor_work_area() override;
    std::pair<int, int> primary_screen_size() override;
    std::optional<dock::ScreenRect> outer_frame() override;
    std::optional<std::pair<int, int>> client_size() override;
    void place_window(int width, int height, int x, int y) override;
    bool move_outer_frame(int x, int y) override;
    void set_decorations(bool shown) override;
    int dpi() override;
    void set_dock_handle_visible(bool visible) override;
    void set_dock_content_visible(bool visible) override;
    void set_dock_button_text(const std::string& text) override;

    void build_content(UiHandlers handlers, const RowSource& rows) override;
    void set_widget_text(Widget widget, const std::string& text) override;
    void set_widget_pressed(Widget widget, bool pressed) override;
    void set_control_name(NamedControl control, const std::string& name) override;
    void set_paste_shortcuts(const std::vector<std::string>& presets, const std::string& current) override;
    void set_tab_labels(const std::vector<std::string>& labels) override;
    void select_tab(std::size_t index) override;
    void reload_rows() override;
    void refresh_row_styles() override;
    void select_only_row(std::size_t index) override;
    std::vector<std::size_t> selected_rows() override;
    void ensure_row_visible(std::size_t index) override;
    bool is_row_visible(std::size_t index) override;
    bool ask_yes_no(const std::string& title, const std::string& message) override;
    void show_error(const std::string& title, const std::string& message) override;
    void show_broadcast_dialog(const BroadcastDialogTexts& texts, const std::vector<std::string>& titles,
                               std::function<void(std::vector<std::size_t>)> on_send) override;
    bool broadcast_dialog_open() override;
    void manage_paste_shortcuts(const ManagePresetsTexts& texts, const std::function<std::vector<PresetRow>()>& rows,
                                const std::function<void(const std::string&)>& on_edit,
                                const std::function<void(const std::string&)>& on_delete) override;
    std::optional<std::filesystem::path> ask_save_path(const SaveFileRequest& request) override;
    std::optional<std::filesystem::path> ask_open_path(const OpenFileRequest& request) override;
    void show_snippet_manager(const SnippetManagerTexts& texts, const std::vector<std::string>& lines,
                              SnippetManagerHandlers handlers) override;
    bool snippet_manager_open() override;
    void raise_snippet_manager() override;
    void set_snippet_manager_lines(const std::vector<std::string>& lines, std::optional<std::size_t> selected) override;
    bool ask_yes_no_over_snippet_manager(const std::string& title, const std::string& message) override;
    void manage_delivery_profiles(const ProfileManagerTexts& texts, const ProfileManagerHandlers& handlers) override;
    std::optional<ProfileForm> edit_delivery_profile(const ProfileEditorTexts& texts, const ProfileForm& initial,
                                                     const ProfileFormCheck& check) override;
    std::optional<std::string> ask_wide_text(const std::string& title, const std::string& prompt,
                                             const std::string& initial) override;
    void set_widget_enabled(Widget widget, bool enabled) override;
    WindowHandle window_handle() override;
    std::optional<std::string> capture_key_combo(
        const KeyComboDialogTexts& texts,
        const std::function<std::optional<std::string>(const std::string&)>& check) override;

    // Dragging rows and tabs (main_window_drag.cpp).
    RowListGeometry row_list_geometry() override;
    void select_rows(const std::vector<std::size_t>& rows) override;
    void scroll_rows(int rows) override;
    bool capture_row_pointer() override;
    void release_row_pointer() override;
    void show_row_drag_label(const std::string& text, int top, int height) override;
    void move_row_drag_label(int top, int height) override;
    void hide_row_drag_label() override;
    void show_tab_drag_label(const std::string& text) override;
    void place_tab_drag_label(ScreenPoint top_left, double opacity) override;
    void hide_tab_drag_label() override;

    // Menus and the About dialog.
    void set_menu_handler(std::function<void(int id)> chosen) override;
    void set_menu_bar(const Menu& bar) override;
    void set_menu_bar_visible(bool visible) override;
    void set_context_menu(ContextMenu which, const Menu& menu) override;
    void update_menu_entry(int id, const std::string& label, bool enabled, bool checked) override;
    void rebuild_submenu(int id, const Menu& entries) override;
    void show_context_menu(ContextMenu which, int x, int y) override;
    void show_about_dialog(const AboutDialogTexts& texts) override;

    // Find, Find & Replace, template variables, the tab editor (main_window_edit_dialogs.cpp).
    void show_find_dialog(const FindDialogTexts& texts, OnFind on_find) override;
    void show_replace_dialog(const ReplaceDialogTexts& texts, OnReplace on_replace) override;
    void show_template_dialog(const TemplateDialogTexts& texts, OnTemplateApply on_apply) override;
    void show_tab_editor(const TabEditorTexts& texts, const std::string& text, TabEditorHandlers handlers) override;
    bool edit_dialog_open(EditDialog which) override;
    void raise_edit_dialog(EditDialog which) override;
    void close_edit_dialog(EditDialog which) override;
    void set_edit_dialog_message(EditDialog which, const std::string& text) override;
    void set_tab_editor_text(const std::string& text) override;
    void reset_tab_editor_history() override;
    void set_tab_editor_count(const std::string& label) override;
    void show_info(const std::string& title, const std::string& message) override;

    // Keys handled before any window of the program sees them: the application-wide shortcuts
    // everywhere, the row list's keys while it has the focus. True when the message was used.
    bool pre_translate(MSG& msg);

private:
    LRESULT on_message(UINT msg, WPARAM wp, LPARAM lp) override;
    // Tab and Shift+Tab in the main window: the focus to the next or previous tab stop.
    bool move_focus_by_tab(const MSG& msg);
    void create_controls();
    void apply_font();
    void layout();
    int scale(int px) const;
    double scale_factor() const;
    void post_selection_changed();
    void focus_first_control();
    // What every dialog opens with: this window as owner, its font, DPI and message filter.
    DialogHost dialog_host();
    bool run_application_shortcut(const MSG& msg);
    // False while the application cannot run a command (a dialog waits for its answer).
    bool command_enabled(Command command) const {
        return !handlers_.command_enabled || handlers_.command_enabled(command);
    }

    std::atomic<HWND> wake_target_{nullptr};  // read by worker threads
    HWND status_ = nullptr;
    LiveRegion status_region_;  // the status line, read out when announced
    UniqueFont font_;
    // The palette every window of ours draws with, and what it follows.
    Theme theme_;
    window::ThemeChoice theme_choice_ = window::ThemeChoice::system;
    void apply_theme();
    UniqueIcon icon_big_;
    UniqueIcon icon_small_;
    int min_width_ = 0;
    int toolbar_client_width_ = 0;  // from the last layout: the client width the toolbar needs
    int min_height_ = 0;
    MainWindowEvents events_;
    UiHandlers handlers_;
    ContentControls controls_;
    RowList rows_;
    bool content_built_ = false;
    bool selection_change_posted_ = false;
    HWND focus_to_restore_ = nullptr;  // the control that had the keys when the window was left
    MenuBar menus_;
    AboutDialog about_;
    BroadcastDialog broadcast_;
    FormDialog find_{DialogKind::find};
    FormDialog replace_{DialogKind::replace};
    FormDialog template_{DialogKind::template_variables};
    TabEditorWindow tab_editor_;
    FormDialog* form_dialog(EditDialog which);
    SnippetManagerDialog snippet_manager_;
    std::function<void(int)> menu_handler_;
    // The dragged rows: the selection's colours, a frame that lifts it off the list. The colours
    // are the palette's (apply_theme).
    FloatingLabel row_drag_label_{FloatingLabelStyle{.frame_px = 1, .padding_x = 4}};
    FloatingLabel tab_drag_label_{FloatingLabelStyle{.frame_px = 1, .padding_x = 12, .padding_y = 4, .bold_segoe_9pt = true}};
    bool dock_handle_visible_ = true;
    bool dock_content_visible_ = true;
    LONG_PTR removed_frame_style_ = 0;  // the frame bits the collapsed dock took away
};

}  // namespace relaydesk::win32
