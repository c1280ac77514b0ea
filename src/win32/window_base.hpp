#pragma once
// The base of every window of ours: the object is attached to its window on WM_NCCREATE (the
// first message that carries the CreateWindowEx parameter), every later message goes to the
// object's on_message, and this is the one place where an exception thrown while handling a
// message is caught, reported on the status line and kept away from the system's dispatch.
#include <windows.h>

#include <functional>
#include <string>

namespace relaydesk::win32 {

// Where a window's failure is told to the user; the main window installs it once it has a status
// line. Until then a failure goes to the debugger output only.
using WindowErrorReport = std::function<void(const std::string& error)>;
void set_window_error_report(WindowErrorReport report);
// Reports the exception being handled (call only inside a catch block). Never throws.
void report_current_exception() noexcept;

struct WindowSpec {
    const wchar_t* class_name = nullptr;
    UINT class_style = 0;
    DWORD style = 0;
    DWORD ex_style = 0;
    std::wstring title;
    RECT at{0, 0, 0, 0};  // outer rectangle in screen pixels
    HWND owner = nullptr;
};

class WindowBase {
public:
    WindowBase(const WindowBase&) = delete;
    WindowBase& operator=(const WindowBase&) = delete;

    HWND hwnd() const noexcept { return hwnd_; }

protected:
    WindowBase() = default;
    // Destroys the window if it still exists, so no message reaches a destroyed object.
    virtual ~WindowBase();

    // Registers the class on first use and creates the window with this object attached; false
    // when the system refuses. hwnd() is set before WM_CREATE arrives.
    bool create_window(const WindowSpec& desc);
    void destroy_window() noexcept;

    // Every message after WM_NCCREATE; the default handling is DefWindowProc's.
    virtual LRESULT on_message(UINT msg, WPARAM wp, LPARAM lp);
    LRESULT default_handling(UINT msg, WPARAM wp, LPARAM lp) const { return DefWindowProcW(hwnd_, msg, wp, lp); }
    // After WM_NCDESTROY, with hwnd() already null: the object may open a new window later.
    virtual void on_destroyed() {}

private:
    static LRESULT CALLBACK window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

    HWND hwnd_ = nullptr;
};

}  // namespace relaydesk::win32
