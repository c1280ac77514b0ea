// What the edge dock needs of the main window: its monitor's work area, its outer frame, exact
// placement in virtual-desktop coordinates, and the collapsed look (no frame, no content).
#include "win32/main_window.hpp"

#include "win32/dpi.hpp"

namespace relaydesk::win32 {

namespace {
// The frame bits that set_decorations strips to collapse the window. Only those of these bits the
// window actually had are remembered in removed_frame_style_, so showing the frame never adds bits
// it lacked.
constexpr LONG_PTR FRAME_STYLE = WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// The RECT edges are copied as they are, so right and bottom stay exclusive.
dock::ScreenRect to_rect(const RECT& r) { return dock::ScreenRect{r.left, r.top, r.right, r.bottom}; }
}  // namespace

// The monitor is the one nearest the window, so a window off every screen still gets a work area.
// The work area leaves out the taskbar. The result is empty when there is no window or a query
// fails.
std::optional<dock::ScreenRect> MainWindow::monitor_work_area() {
    if (hwnd() == nullptr) return std::nullopt;
    HMONITOR monitor = MonitorFromWindow(hwnd(), MONITOR_DEFAULTTONEAREST);
    if (monitor == nullptr) return std::nullopt;
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(monitor, &info)) return std::nullopt;
    return to_rect(info.rcWork);
}

// The full pixel size of the primary screen, taskbar included, whichever monitor the window is on.
std::pair<int, int> MainWindow::primary_screen_size() {
    return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

// The outer frame in screen coordinates, caption and borders included; empty without a window.
std::optional<dock::ScreenRect> MainWindow::outer_frame() {
    RECT r{};
    if (hwnd() == nullptr || !GetWindowRect(hwnd(), &r)) return std::nullopt;
    return to_rect(r);
}

std::optional<std::pair<int, int>> MainWindow::client_size() {
    RECT r{};
    if (hwnd() == nullptr || !GetClientRect(hwnd(), &r)) return std::nullopt;
    // GetClientRect always reports left and top as 0, so right and bottom are the client width and
    // height.
    return std::make_pair(static_cast<int>(r.right), static_cast<int>(r.bottom));
}

int MainWindow::dpi() { return static_cast<int>(window_dpi(hwnd())); }

// width and height are the client size wanted, and x and y are where the outer frame's top-left
// goes. For example, an outer frame of 816x639 around an 800x600 client gives extras of 16 and 39,
// so a 1024x768 request sets the window to 1040x807.
void MainWindow::place_window(int width, int height, int x, int y) {
    if (hwnd() == nullptr) return;
    // The frame as it is now (a wrapped menu bar included); the computed one for a minimised window.
    RECT outer{};
    RECT client{};
    int extra_w = 0;
    int extra_h = 0;
    // A minimised window's rectangles do not describe its restored frame, so its extras are
    // computed from the styles instead.
    if (!IsIconic(hwnd()) && GetWindowRect(hwnd(), &outer) && GetClientRect(hwnd(), &client)) {
        extra_w = (outer.right - outer.left) - client.right;
        extra_h = (outer.bottom - outer.top) - client.bottom;
    } else {
        RECT r{0, 0, width, height};
        AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrW(hwnd(), GWL_STYLE)), GetMenu(hwnd()) != nullptr,
                           static_cast<DWORD>(GetWindowLongPtrW(hwnd(), GWL_EXSTYLE)));
        extra_w = (r.right - r.left) - width;
        extra_h = (r.bottom - r.top) - height;
    }
    // A negative difference is clamped to zero, so the window is never given less than the
    // requested client size.
    SetWindowPos(hwnd(), nullptr, x, y, width + std::max(0, extra_w), height + std::max(0, extra_h),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// Moves the frame without resizing it. It returns false when there is no window or SetWindowPos
// fails.
bool MainWindow::move_outer_frame(int x, int y) {
    return hwnd() != nullptr &&
           SetWindowPos(hwnd(), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE) != FALSE;
}

void MainWindow::set_decorations(bool shown) {
    if (hwnd() == nullptr) return;
    const LONG_PTR style = GetWindowLongPtrW(hwnd(), GWL_STYLE);
    LONG_PTR wanted = style;
    if (shown) {
        wanted |= removed_frame_style_;
        removed_frame_style_ = 0;
    } else {
        // Repeated hide calls add nothing new, because the bits are already cleared from style.
        removed_frame_style_ |= style & FRAME_STYLE;
        wanted &= ~FRAME_STYLE;
    }
    // A call that changes no bits leaves the window untouched, for example showing twice in a row.
    if (wanted == style) return;
    // Keep the client area where and as large as it is: the frame grows or shrinks around it.
    RECT client{};
    POINT origin{0, 0};
    // The client origin and size are read before the style changes, while they still describe the
    // old frame.
    const bool keep = GetClientRect(hwnd(), &client) && ClientToScreen(hwnd(), &origin);
    SetWindowLongPtrW(hwnd(), GWL_STYLE, wanted);
    if (!keep) {
        // With the client position unknown, Windows only recomputes the frame. The outer rectangle
        // stays put, so the client area grows or shrinks instead.
        SetWindowPos(hwnd(), nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    RECT r{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
    // AdjustWindowRectEx expands the kept client rectangle outward by the new frame. Adding a
    // caption moves r.top above origin.y, and removing it makes the outer rectangle equal the
    // client.
    AdjustWindowRectEx(&r, static_cast<DWORD>(wanted), GetMenu(hwnd()) != nullptr,
                       static_cast<DWORD>(GetWindowLongPtrW(hwnd(), GWL_EXSTYLE)));
    SetWindowPos(hwnd(), nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainWindow::set_dock_handle_visible(bool visible) {
    // A repeated value does nothing. A change re-runs layout so the handle gets its room or gives
    // it back.
    if (dock_handle_visible_ == visible) return;
    dock_handle_visible_ = visible;
    controls_.set_dock_handle_visible(visible);
    layout();
}

void MainWindow::set_dock_content_visible(bool visible) {
    if (dock_content_visible_ == visible) return;
    dock_content_visible_ = visible;
    controls_.set_content_visible(visible);
    for (HWND h : {rows_.hwnd(), status_})
        if (h != nullptr) ShowWindow(h, visible ? SW_SHOW : SW_HIDE);
    // Layout runs only when showing, since hidden children need no positions.
    if (visible) layout();
}

void MainWindow::set_dock_button_text(const std::string& text) { controls_.set_dock_glyph(text); }

}  // namespace relaydesk::win32
