#include "win32/window_base.hpp"

#include <exception>
#include <utility>

#include "win32/resources/resource_ids.h"
#include "win32/wide.hpp"

namespace relaydesk::win32 {

namespace {
WindowErrorReport& error_report() {
    static WindowErrorReport report;  // UI thread only
    return report;
}

std::string describe_current_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}
}  // namespace

void set_window_error_report(WindowErrorReport report) { error_report() = std::move(report); }

void report_current_exception() noexcept {
    try {
        const std::string what = describe_current_exception();
        OutputDebugStringW(to_wide("Relaydesk: " + what + "\n").c_str());
        if (error_report()) error_report()(what);
    } catch (...) {
        // Reporting failed as well: nothing more can be done without risking the program.
    }
}

WindowBase::~WindowBase() { destroy_window(); }

bool WindowBase::create_window(const WindowSpec& desc) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    if (!GetClassInfoExW(instance, desc.class_name, &wc)) {
        wc = {};
        wc.cbSize = sizeof wc;
        wc.style = desc.class_style;
        wc.lpfnWndProc = &WindowBase::window_proc;
        wc.hInstance = instance;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        // Every window of ours carries the program's icon (title bar, Alt+Tab, the taskbar), the
        // main window's file icon aside. Shared icons are the system's to free.
        wc.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_APP_ICON), IMAGE_ICON,
                                                 GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), LR_SHARED));
        wc.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_APP_ICON), IMAGE_ICON,
                                                   GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON),
                                                   LR_SHARED));
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = desc.class_name;
        if (RegisterClassExW(&wc) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
    }
    const HWND created = CreateWindowExW(desc.ex_style, desc.class_name, desc.title.c_str(), desc.style, desc.at.left,
                                         desc.at.top, desc.at.right - desc.at.left, desc.at.bottom - desc.at.top,
                                         desc.owner, nullptr, instance, this);
    if (created == nullptr || created != hwnd_) return false;
    // Set on the window as well: what asks the window for its icon (Alt+Tab, another program)
    // gets ours, not the system's default.
    if ((desc.style & WS_CHILD) == 0) {
        if (wc.hIcon != nullptr) SendMessageW(created, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(wc.hIcon));
        if (wc.hIconSm != nullptr) SendMessageW(created, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(wc.hIconSm));
    }
    return true;
}

void WindowBase::destroy_window() noexcept {
    if (hwnd_ != nullptr) DestroyWindow(hwnd_);  // WM_NCDESTROY clears hwnd_
}

LRESULT WindowBase::on_message(UINT msg, WPARAM wp, LPARAM lp) { return default_handling(msg, wp, lp); }

LRESULT CALLBACK WindowBase::window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    WindowBase* self = nullptr;
    if (msg == WM_NCCREATE) {
        self = static_cast<WindowBase*>(reinterpret_cast<const CREATESTRUCTW*>(lp)->lpCreateParams);
        if (self != nullptr) {
            self->hwnd_ = hwnd;
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        }
    } else {
        self = reinterpret_cast<WindowBase*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    }
    // Messages before WM_NCCREATE (WM_GETMINMAXINFO) and after WM_NCDESTROY have no object.
    if (self == nullptr || self->hwnd_ != hwnd) return DefWindowProcW(hwnd, msg, wp, lp);
    LRESULT result = 0;
    try {
        result = self->on_message(msg, wp, lp);
    } catch (...) {
        // The window stays usable; the user learns what failed.
        report_current_exception();
        result = DefWindowProcW(hwnd, msg, wp, lp);
    }
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
        try {
            self->on_destroyed();
        } catch (...) {
            report_current_exception();
        }
    }
    return result;
}

}  // namespace relaydesk::win32
