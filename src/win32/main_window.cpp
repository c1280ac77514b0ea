#include "win32/main_window.hpp"

#include <commctrl.h>

#include <algorithm>

#include "app/commands.hpp"
#include "app/key_bindings.hpp"
#include "core/i18n/translator.hpp"
#include "core/window/geometry.hpp"
#include "core/window/main_layout.hpp"
#include "win32/dialog_support.hpp"
#include "win32/dialogs.hpp"
#include "win32/delivery_profile_dialogs.hpp"
#include "win32/preset_manager_dialog.hpp"
#include "win32/running_instance.hpp"
#include "win32/save_file_dialog.hpp"
#include "win32/key_combo_dialog.hpp"
#include "win32/control_ids.hpp"
#include "win32/dpi.hpp"
#include "win32/resources/resource_ids.h"
#include "win32/system_dll.hpp"
#include "win32/wide.hpp"

namespace relaydesk::win32 {

namespace {

constexpr UINT WM_APP_SELECTION_CHANGED = WM_APP + 1;

KeyPress key_of(const MSG& msg) {
    return KeyPress{static_cast<int>(msg.wParam), (GetKeyState(VK_CONTROL) & 0x8000) != 0,
                    (GetKeyState(VK_MENU) & 0x8000) != 0, (GetKeyState(VK_SHIFT) & 0x8000) != 0};
}

HICON load_icon_file(const std::filesystem::path& path, int size) {
    return static_cast<HICON>(LoadImageW(nullptr, path.c_str(), IMAGE_ICON, size, size, LR_LOADFROMFILE));
}

HICON load_icon_resource(int size) {
    return static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_APP_ICON), IMAGE_ICON, size, size, 0));
}

}  // namespace

MainWindow::MainWindow() {
    // Created hidden and layered: the application makes it transparent until it is placed.
    create_window({.class_name = MAIN_WINDOW_CLASS,
                   .class_style = CS_HREDRAW | CS_VREDRAW,
                   .style = WS_OVERLAPPEDWINDOW,
                   .ex_style = WS_EX_LAYERED | WS_EX_APPWINDOW,
                   .title = L"Relaydesk",
                   .at = {CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT + 600, CW_USEDEFAULT + 460}});
    if (hwnd() != nullptr) SetLayeredWindowAttributes(hwnd(), 0, 255, LWA_ALPHA);
    wake_target_.store(hwnd());
}

void MainWindow::post_wake() const noexcept {
    if (const HWND target = wake_target_.load()) PostMessageW(target, WM_APP_WAKE, 0, 0);
}

// Destroyed here, while the object is still whole for the messages that come with it.
MainWindow::~MainWindow() { destroy_window(); }

LRESULT MainWindow::on_message(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_CREATE:
            create_controls();
            return 0;
        case WM_SIZE:
            layout();
            if (wp == SIZE_MINIMIZED && events_.unmap) events_.unmap();
            if (events_.configure) events_.configure();
            return 0;
        case WM_MOVE:
            if (events_.configure) events_.configure();
            return 0;
        case WM_GETMINMAXINFO: {
            // The frame and the menu bar at this window's DPI, around the least client area. The
            // toolbar's width counts only while the content shows: the edge dock slides the window
            // down to its bar with the content hidden.
            auto* info = reinterpret_cast<MINMAXINFO*>(lp);
            const int least_width =
                dock_content_visible_ ? std::max(scale(min_width_), toolbar_client_width_) : scale(min_width_);
            const RECT r = outer_rect({0, 0, least_width, scale(min_height_)});
            info->ptMinTrackSize.x = r.right - r.left;
            info->ptMinTrackSize.y = r.bottom - r.top;
            return 0;
        }
        case WM_DPICHANGED: {
            // The system's rectangle keeps the window under the pointer while it crosses to the
            // other monitor; the font and the pure layout follow the new DPI.
            const auto* suggested = reinterpret_cast<const RECT*>(lp);
            apply_font();
            toolbar_client_width_ = 0;  // measured again by the layout below, at the new DPI
            SetWindowPos(hwnd(), nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                         suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
            layout();
            return 0;
        }
        case WM_NOTIFY: {
            const auto& header = *reinterpret_cast<const NMHDR*>(lp);
            if (const auto drawn = controls_.on_custom_draw(header)) return *drawn;
            if (rows_.on_notify(
                    header, [this] { post_selection_changed(); },
                    [this] { if (handlers_.command) handlers_.command(Command::send); },
                    [this](std::optional<std::size_t> row, POINT at) {
                        if (handlers_.row_context_menu) handlers_.row_context_menu(row, at.x, at.y);
                    }))
                return 0;
            if (controls_.on_notify(header, handlers_)) return 0;
            return DefWindowProcW(hwnd(), msg, wp, lp);
        }
        case WM_COMMAND:
            // Menu entries: no control handle, notification code 0, an id the menus handed out.
            if (lp == 0 && HIWORD(wp) == 0 && menus_.owns(LOWORD(wp))) {
                if (menu_handler_) menu_handler_(LOWORD(wp));
                return 0;
            }
            if (controls_.on_command(wp, lp, handlers_)) return 0;
            return DefWindowProcW(hwnd(), msg, wp, lp);
        case WM_DRAWITEM: {
            const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
            if (rows_.on_draw_item(item) || controls_.on_draw_item(item) || theme_.draw_button(item)) return TRUE;
            return DefWindowProcW(hwnd(), msg, wp, lp);
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
            if (const auto brush = theme_.control_colour(msg, wp, lp)) return *brush;
            return DefWindowProcW(hwnd(), msg, wp, lp);
        case WM_ERASEBKGND:
            if (theme_.erase_background(hwnd(), reinterpret_cast<HDC>(wp))) return 1;
            return DefWindowProcW(hwnd(), msg, wp, lp);
        case WM_SETTINGCHANGE:
        case WM_SYSCOLORCHANGE:
        case WM_THEMECHANGED:
            // Windows' light/dark choice or high contrast changed while we run: every window follows.
            if (msg == WM_SYSCOLORCHANGE && rows_.hwnd() != nullptr) SendMessageW(rows_.hwnd(), msg, wp, lp);
            if (is_theme_change(msg, wp, lp)) apply_theme();
            return DefWindowProcW(hwnd(), msg, wp, lp);
        case WM_ACTIVATE:
            // Leaving: remember which control had the keys, so coming back (Alt+Tab, the tray, a
            // restore) gives them back there instead of to the bare frame.
            if (LOWORD(wp) == WA_INACTIVE) {
                const HWND focus = GetFocus();
                if (focus != nullptr && IsChild(hwnd(), focus)) focus_to_restore_ = focus;
            }
            return DefWindowProcW(hwnd(), msg, wp, lp);
        case WM_SETFOCUS:
            focus_first_control();
            return 0;
        case WM_APP_WAKE:
            if (events_.wake) events_.wake();
            return 0;
        case WM_APP_SELECTION_CHANGED:
            // One report per burst of list notifications (a Shift+click changes many rows).
            selection_change_posted_ = false;
            if (handlers_.row_selection_changed) handlers_.row_selection_changed();
            return 0;
        case WM_QUERYENDSESSION:
            // Saves reach the disk before we agree: the process may be ended soon after.
            if (events_.query_end_session) events_.query_end_session();
            return TRUE;
        case WM_ENDSESSION:
            if (events_.end_session) events_.end_session(wp != FALSE);
            return 0;
        case WM_CLOSE:
            if (events_.close_request)
                events_.close_request();
            else
                DestroyWindow(hwnd());
            return 0;
        case WM_DESTROY:
            wake_target_.store(nullptr);
            status_region_.unmark();
            status_ = nullptr;
            PostQuitMessage(0);
            return 0;
        default:
            if (msg != 0 && msg == show_running_window_message()) {
                if (events_.show_request) events_.show_request();
                return 0;
            }
            return DefWindowProcW(hwnd(), msg, wp, lp);
    }
}

int MainWindow::scale(int px) const { return MulDiv(px, static_cast<int>(window_dpi(hwnd())), 96); }

double MainWindow::scale_factor() const { return static_cast<double>(window_dpi(hwnd())) / 96.0; }

void MainWindow::post_selection_changed() {
    if (selection_change_posted_ || hwnd() == nullptr) return;
    selection_change_posted_ = PostMessageW(hwnd(), WM_APP_SELECTION_CHANGED, 0, 0) != FALSE;
    if (!selection_change_posted_ && handlers_.row_selection_changed) handlers_.row_selection_changed();
}

void MainWindow::create_controls() {
    status_ = create_control(hwnd(), {.cls = L"STATIC", .id = IDC_STATUS, .style = SS_LEFTNOWORDWRAP | SS_NOPREFIX});
    status_region_.mark(status_);
    apply_font();
}

void MainWindow::apply_font() {
    // The system message font, at the size it has on this window's monitor.
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return;
    LOGFONTW lf = metrics.lfMessageFont;
    WindowDc screen(nullptr);
    const int system_dpi = screen ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 96;
    lf.lfHeight = MulDiv(lf.lfHeight, static_cast<int>(window_dpi(hwnd())), system_dpi == 0 ? 96 : system_dpi);
    UniqueFont font(CreateFontIndirectW(&lf));
    if (!font) return;
    if (status_ != nullptr) SendMessageW(status_, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
    controls_.set_font(font.get());
    rows_.set_font(font.get());
    font_ = std::move(font);
}

void MainWindow::layout() {
    if (hwnd() == nullptr || status_ == nullptr) return;
    RECT client{};
    if (!GetClientRect(hwnd(), &client)) return;
    if (!content_built_) {
        const int margin = scale(12);
        const int line = scale(22);
        MoveWindow(status_, margin, std::max<int>(0, client.bottom - margin - line),
                   std::max<int>(0, client.right - 2 * margin), line, TRUE);
        return;
    }
    layout::MainLayoutInput input = controls_.measure(client.right, client.bottom, scale_factor());
    input.dock_handle_visible = dock_handle_visible_;
    const layout::MainLayout l = layout::compute_main_layout(input);
    toolbar_client_width_ = l.toolbar_client_width;
    // A normal window too narrow for this language's captions grows until the whole toolbar shows
    // (the resize lays out again). A window below the minimum width (the collapsed edge dock) and a
    // minimised or maximised one keep their size.
    if (dock_content_visible_ && client.right >= scale(min_width_) && client.right < toolbar_client_width_ &&
        !IsIconic(hwnd()) && !IsZoomed(hwnd())) {
        resize_client(toolbar_client_width_, client.bottom);
        RECT now{};
        if (GetClientRect(hwnd(), &now) && now.right >= toolbar_client_width_) return;  // laid out on its WM_SIZE
    }
    controls_.apply(l);
    rows_.move(l.rows.x, l.rows.y, l.rows.width, l.rows.height);
    MoveWindow(status_, l.status.x, l.status.y, l.status.width, l.status.height, TRUE);
}

void MainWindow::build_content(UiHandlers handlers, const RowSource& rows) {
    if (hwnd() == nullptr) return;
    handlers_ = std::move(handlers);
    if (!controls_.create(hwnd(), font_.get())) return;
    rows_.set_source(&rows);
    if (!rows_.create(hwnd(), IDC_ROW_LIST, font_.get())) return;
    rows_.set_drag_handlers(&handlers_);
    controls_.set_tab_handlers(&handlers_);
    controls_.place_footer_after(rows_.hwnd());
    content_built_ = true;
    theme_.apply_to_window(hwnd());
    layout();
}

void MainWindow::set_widget_text(Widget widget, const std::string& text) {
    // Label widths decide the toolbar's columns.
    if (controls_.set_text(widget, text)) layout();
}

void MainWindow::set_widget_pressed(Widget widget, bool pressed) { controls_.set_pressed(widget, pressed); }

void MainWindow::set_control_name(NamedControl control, const std::string& name) {
    if (control == NamedControl::row_list) {
        if (rows_.hwnd() != nullptr) SetWindowTextW(rows_.hwnd(), to_wide(name).c_str());
        return;
    }
    controls_.set_name(control, name);
}

void MainWindow::set_widget_enabled(Widget widget, bool enabled) { controls_.set_enabled(widget, enabled); }
WindowHandle MainWindow::window_handle() { return reinterpret_cast<WindowHandle>(hwnd()); }

std::optional<std::string> MainWindow::capture_key_combo(
    const KeyComboDialogTexts& texts, const std::function<std::optional<std::string>(const std::string&)>& check) {
    if (hwnd() == nullptr) return std::nullopt;
    return capture_key_combo_dialog(dialog_host(), texts, check);
}

void MainWindow::set_paste_shortcuts(const std::vector<std::string>& presets, const std::string& current) {
    controls_.set_paste_shortcuts(presets, current);
    layout();
}

void MainWindow::set_tab_labels(const std::vector<std::string>& labels) { controls_.set_tab_labels(labels); }
void MainWindow::select_tab(std::size_t index) { controls_.select_tab(index); }
void MainWindow::reload_rows() { rows_.reload(); }
void MainWindow::refresh_row_styles() { rows_.refresh(); }
void MainWindow::select_only_row(std::size_t index) { rows_.select_only(index); }
std::vector<std::size_t> MainWindow::selected_rows() { return rows_.selected(); }
void MainWindow::ensure_row_visible(std::size_t index) { rows_.ensure_visible(index); }
bool MainWindow::is_row_visible(std::size_t index) { return rows_.is_visible(index); }

bool MainWindow::ask_yes_no(const std::string& title, const std::string& message) {
    return win32::ask_yes_no(hwnd(), title, message);
}

void MainWindow::show_broadcast_dialog(const BroadcastDialogTexts& texts, const std::vector<std::string>& titles,
                                       std::function<void(std::vector<std::size_t>)> on_send) {
    if (hwnd() != nullptr) broadcast_.show(dialog_host(), texts, titles, std::move(on_send));
}

bool MainWindow::broadcast_dialog_open() { return broadcast_.is_open(); }

void MainWindow::manage_paste_shortcuts(const ManagePresetsTexts& texts,
                                        const std::function<std::vector<PresetRow>()>& rows,
                                        const std::function<void(const std::string&)>& on_edit,
                                        const std::function<void(const std::string&)>& on_delete) {
    if (hwnd() != nullptr)
        manage_paste_shortcuts_dialog(dialog_host(), texts, rows, on_edit, on_delete);
}

void MainWindow::manage_delivery_profiles(const ProfileManagerTexts& texts, const ProfileManagerHandlers& handlers) {
    if (hwnd() != nullptr) manage_delivery_profiles_dialog(dialog_host(), texts, handlers);
}

std::optional<ProfileForm> MainWindow::edit_delivery_profile(const ProfileEditorTexts& texts, const ProfileForm& initial,
                                                             const ProfileFormCheck& check) {
    if (hwnd() == nullptr) return std::nullopt;
    return edit_delivery_profile_dialog(dialog_host(), texts, initial, check);
}

std::optional<std::filesystem::path> MainWindow::ask_open_path(const OpenFileRequest& request) {
    if (hwnd() == nullptr) return std::nullopt;
    return ask_open_path_dialog(hwnd(), request);
}

void MainWindow::show_snippet_manager(const SnippetManagerTexts& texts, const std::vector<std::string>& lines,
                                      SnippetManagerHandlers handlers) {
    if (hwnd() != nullptr) snippet_manager_.show(dialog_host(), texts, lines, std::move(handlers));
}

bool MainWindow::snippet_manager_open() { return snippet_manager_.is_open(); }

void MainWindow::raise_snippet_manager() { snippet_manager_.raise(); }

void MainWindow::set_snippet_manager_lines(const std::vector<std::string>& lines, std::optional<std::size_t> selected) {
    snippet_manager_.set_lines(lines, selected);
}

bool MainWindow::ask_yes_no_over_snippet_manager(const std::string& title, const std::string& message) {
    return win32::ask_yes_no(snippet_manager_.is_open() ? snippet_manager_.hwnd() : hwnd(), title, message);
}

std::optional<std::filesystem::path> MainWindow::ask_save_path(const SaveFileRequest& request) {
    if (hwnd() == nullptr) return std::nullopt;
    return ask_save_path_dialog(hwnd(), request);
}

void MainWindow::show_error(const std::string& title, const std::string& message) {
    win32::show_error(hwnd(), title, message);
}

std::optional<std::string> MainWindow::ask_wide_text(const std::string& title, const std::string& prompt,
                                                     const std::string& initial) {
    if (hwnd() == nullptr) return std::nullopt;
    return win32::ask_wide_text(dialog_host(), title, prompt, initial, tr("dialog_ok"), tr("dialog_cancel"));
}

DialogHost MainWindow::dialog_host() {
    return DialogHost{.owner = hwnd(),
                      .font = font_.get(),
                      .dpi = window_dpi(hwnd()),
                      .filter = [this](MSG& m) { return pre_translate(m); },
                      .theme = &theme_};
}

bool MainWindow::run_application_shortcut(const MSG& msg) {
    if (hwnd() == nullptr || !handlers_.command || (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN))
        return false;
    const auto command = application_shortcut(key_of(msg));
    // A key whose command cannot run now stays with the focused control (Ctrl+Z in a prompt).
    if (!command || !command_enabled(*command)) return false;
    handlers_.command(*command);
    return true;
}

bool MainWindow::pre_translate(MSG& msg) {
    // A row drag ends with a release anywhere in the window, even where the list did not see it.
    if (msg.message == WM_LBUTTONUP && handlers_.row_drag_release && hwnd() != nullptr && msg.hwnd != rows_.hwnd() &&
        (msg.hwnd == hwnd() || IsChild(hwnd(), msg.hwnd)))
        handlers_.row_drag_release();
    // A dialog's keys are its own; the application's shortcuts run there only when it asks.
    if (DialogWindow::of(msg.hwnd) != nullptr)
        return translate_dialog_message(msg, [this](const MSG& m) { return run_application_shortcut(m); });
    if (run_application_shortcut(msg)) return true;
    if (move_focus_by_tab(msg)) return true;
    if (hwnd() != nullptr && handlers_.command && (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN)) {
        const KeyPress key = key_of(msg);
        if (msg.hwnd == rows_.hwnd()) {
            if (const auto command = row_list_key(key); command && command_enabled(*command)) {
                handlers_.command(*command);
                return true;
            }
        }
    }
    return false;
}

bool MainWindow::move_focus_by_tab(const MSG& msg) {
    // The window is no dialog, so Tab and Shift+Tab are walked here, through the tab stops in
    // the window's order: toolbar, paste shortcut box, tabs, rows, Lock.
    if (msg.message != WM_KEYDOWN || msg.wParam != VK_TAB || hwnd() == nullptr) return false;
    if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return false;
    if (msg.hwnd != hwnd() && !IsChild(hwnd(), msg.hwnd)) return false;
    HWND from = GetFocus();
    // The focused control or its parent among the window's own children (a combo box's parts).
    while (from != nullptr && GetParent(from) != hwnd()) from = GetParent(from);
    const HWND next = GetNextDlgTabItem(hwnd(), from, GetKeyState(VK_SHIFT) < 0 ? TRUE : FALSE);
    if (next == nullptr) return false;
    // The keyboard is in use: the focus rectangle shows from now on.
    SendMessageW(hwnd(), WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    SetFocus(next);
    return true;
}

void MainWindow::set_status(const std::string& text) {
    if (status_ != nullptr) SetWindowTextW(status_, to_wide(text).c_str());
}

void MainWindow::announce_status() { status_region_.announce(); }

void MainWindow::set_title(const std::string& title) {
    if (hwnd() != nullptr) SetWindowTextW(hwnd(), to_wide(title).c_str());
}

void MainWindow::set_geometry(const Geometry& g) {
    if (hwnd() == nullptr) return;
    const RECT r = outer_rect({0, 0, g.width, g.height});
    const layout::Size outer{r.right - r.left, r.bottom - r.top};
    // Without a position: centred on the work area of the monitor the window is on.
    layout::Point at = layout::centred_on(monitor_of_window(hwnd()).work, outer);
    if (g.has_position) {
        // Signed virtual-desktop coordinates. A place on a monitor that is gone, or with the title
        // bar out of reach, comes back onto the nearest monitor's work area.
        at = {g.x, g.y};
        const RECT placed{at.x, at.y, at.x + outer.width, at.y + outer.height};
        MonitorAreas monitor;
        if (!monitor_of_rect(placed, monitor)) monitor = monitor_nearest_rect(placed);
        if (!layout::title_reachable(monitor.work, at, outer, scale(40)))
            at = layout::kept_inside(monitor.work, at, outer);
    }
    SetWindowPos(hwnd(), nullptr, at.x, at.y, outer.width, outer.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

std::optional<Geometry> MainWindow::geometry() {
    if (hwnd() == nullptr) return std::nullopt;
    RECT window{};
    RECT client{};
    if (!GetWindowRect(hwnd(), &window) || !GetClientRect(hwnd(), &client)) return std::nullopt;
    return placed_geometry(client.right, client.bottom, window.left, window.top);
}

void MainWindow::set_min_size(int width, int height) {
    min_width_ = width;
    min_height_ = height;
    if (hwnd() == nullptr) return;
    // A stored size below the minimum (at this DPI) grows to it.
    RECT client{};
    GetClientRect(hwnd(), &client);
    if (client.right >= scale(width) && client.bottom >= scale(height)) return;
    resize_client(std::max<int>(client.right, scale(width)), std::max<int>(client.bottom, scale(height)));
}

void MainWindow::set_default_geometry(const Geometry& g) {
    set_geometry({.width = scale(g.width), .height = scale(g.height)});
}

void MainWindow::set_opacity(double alpha) {
    if (hwnd() == nullptr) return;
    const auto value = static_cast<BYTE>(std::clamp(alpha, 0.0, 1.0) * 255.0 + 0.5);
    SetLayeredWindowAttributes(hwnd(), 0, value, LWA_ALPHA);
}

void MainWindow::apply_window_icon(const std::filesystem::path& icon_path) {
    if (hwnd() == nullptr) return;
    const int big = GetSystemMetrics(SM_CXICON);
    const int small = GetSystemMetrics(SM_CXSMICON);
    // The shipped file first, then the copy built into the program; else the default icon stays.
    UniqueIcon big_icon(load_icon_file(icon_path, big));
    UniqueIcon small_icon(load_icon_file(icon_path, small));
    if (!big_icon) big_icon.reset(load_icon_resource(big));
    if (!small_icon) small_icon.reset(load_icon_resource(small));
    if (big_icon) SendMessageW(hwnd(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big_icon.get()));
    if (small_icon) SendMessageW(hwnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small_icon.get()));
    if (big_icon) icon_big_ = std::move(big_icon);
    if (small_icon) icon_small_ = std::move(small_icon);
}

bool MainWindow::is_minimized() { return hwnd() != nullptr && IsIconic(hwnd()); }

bool MainWindow::is_normal() {
    return hwnd() != nullptr && IsWindowVisible(hwnd()) && !IsIconic(hwnd()) && !IsZoomed(hwnd());
}

void MainWindow::set_theme(window::ThemeChoice choice) {
    theme_choice_ = choice;
    apply_theme();
}

void MainWindow::apply_theme() {
    theme_.refresh(theme_choice_);
    const window::Palette& p = theme_.palette();
    rows_.set_palette(p);
    controls_.set_palette(p);
    row_drag_label_.set_colours(colour(p.row_drag_label_frame), colour(p.row_drag_label), colour(p.row_drag_label_text));
    tab_drag_label_.set_colours(colour(p.tab_drag_label_frame), colour(p.tab_drag_label), colour(p.tab_drag_label_text));
    if (hwnd() == nullptr) return;
    theme_.apply_to_window(hwnd());
    // Every open dialog of ours (they are top-level windows of this thread) follows at once.
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM theme) -> BOOL {
            if (DialogWindow* dialog = DialogWindow::of(window); dialog != nullptr && dialog->hwnd() == window)
                reinterpret_cast<const Theme*>(theme)->apply_to_window(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&theme_));
}

void MainWindow::show() {
    if (hwnd() != nullptr) ShowWindow(hwnd(), SW_SHOW);
}

void MainWindow::withdraw() {
    if (hwnd() != nullptr) ShowWindow(hwnd(), SW_HIDE);
}

void MainWindow::minimize() {
    if (hwnd() != nullptr) ShowWindow(hwnd(), SW_MINIMIZE);
}

void MainWindow::show_normal() {
    if (hwnd() != nullptr) ShowWindow(hwnd(), IsIconic(hwnd()) ? SW_RESTORE : SW_SHOWNORMAL);
}

// The frame itself takes no keys: the control that had them last, else the row list, gets them.
void MainWindow::focus_first_control() {
    HWND target = focus_to_restore_;
    if (target == nullptr || !IsWindow(target) || !IsChild(hwnd(), target) || !IsWindowVisible(target) ||
        !IsWindowEnabled(target))
        target = rows_.hwnd();
    if (target != nullptr) SetFocus(target);
}

void MainWindow::raise_and_focus() {
    if (hwnd() == nullptr) return;
    SetWindowPos(hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(hwnd());
    SetFocus(hwnd());
}

void MainWindow::destroy() {
    if (hwnd() != nullptr) DestroyWindow(hwnd());
}

// --- menus and About ---

void MainWindow::set_menu_handler(std::function<void(int)> chosen) { menu_handler_ = std::move(chosen); }
void MainWindow::set_menu_bar(const Menu& bar) {
    // Attaching a menu bar takes its height from the client area; the stored geometry is the
    // client size, so give it back, or every start would shrink the window by one menu bar.
    RECT before{};
    const bool keep = hwnd() != nullptr && GetClientRect(hwnd(), &before) && !IsIconic(hwnd()) && !IsZoomed(hwnd());
    RECT outer_before{};
    const bool inside_before = keep && GetWindowRect(hwnd(), &outer_before) && inside_work_area(outer_before);
    menus_.set_bar(hwnd(), bar);
    if (!keep) return;
    resize_client(before.right, before.bottom);
    // The bar's height grows the window downwards: one that fitted its work area still does.
    RECT outer{};
    if (inside_before && GetWindowRect(hwnd(), &outer) && !inside_work_area(outer)) {
        const layout::Point at = layout::kept_inside(monitor_of_window(hwnd()).work, {outer.left, outer.top},
                                                     {outer.right - outer.left, outer.bottom - outer.top});
        SetWindowPos(hwnd(), nullptr, at.x, at.y, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
    }
}

bool MainWindow::inside_work_area(const RECT& outer) const {
    const layout::ScreenRect work = monitor_of_window(hwnd()).work;
    return outer.left >= work.left && outer.top >= work.top && outer.right <= work.right && outer.bottom <= work.bottom;
}

void MainWindow::resize_client(int width, int height) {
    const RECT r = outer_rect({0, 0, width, height});
    SetWindowPos(hwnd(), nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
}

RECT MainWindow::outer_rect(RECT client) const {
    return adjust_window_rect(client, static_cast<DWORD>(GetWindowLongPtrW(hwnd(), GWL_STYLE)),
                              GetMenu(hwnd()) != nullptr, static_cast<DWORD>(GetWindowLongPtrW(hwnd(), GWL_EXSTYLE)),
                              window_dpi(hwnd()));
}
void MainWindow::set_menu_bar_visible(bool visible) {
    // The client size is the window's geometry: keep it while the menu bar comes and goes.
    RECT before{};
    const bool keep = hwnd() != nullptr && GetClientRect(hwnd(), &before) && !IsIconic(hwnd()) && !IsZoomed(hwnd());
    const bool had_bar = hwnd() != nullptr && GetMenu(hwnd()) != nullptr;
    menus_.set_bar_visible(visible);
    if (keep && had_bar != (GetMenu(hwnd()) != nullptr)) resize_client(before.right, before.bottom);
}
void MainWindow::set_context_menu(ContextMenu which, const Menu& menu) { menus_.set_context_menu(which, menu); }

void MainWindow::update_menu_entry(int id, const std::string& label, bool enabled, bool checked) {
    menus_.update_entry(id, label, enabled, checked);
}

void MainWindow::rebuild_submenu(int id, const Menu& entries) { menus_.rebuild_submenu(id, entries); }

void MainWindow::show_context_menu(ContextMenu which, int x, int y) { menus_.show_context_menu(hwnd(), which, x, y); }

void MainWindow::show_about_dialog(const AboutDialogTexts& texts) {
    if (hwnd() != nullptr) about_.show(dialog_host(), texts);
}

}  // namespace relaydesk::win32
