// Finding and reading other programs' windows from outside, as a user's tools would.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "harness/wait.hpp"

namespace relaydesk::e2e {

inline constexpr int kAnyId = -1;
inline constexpr Millis kMessageTimeout = 2s;  // for SendMessageTimeout into another process

struct WindowQuery {
    DWORD pid = 0;                     // 0: any process
    std::wstring class_name;           // empty: any class (compared case-insensitively)
    std::optional<std::string> title;  // exact window text (UTF-8); unset: any
    bool visible_only = true;
};

std::vector<HWND> top_level_windows(DWORD pid);  // every top-level window of pid (0: all)
HWND find_window(const WindowQuery& query);
HWND wait_for_window(const WindowQuery& query, Millis timeout);
// Waits until the window is destroyed.
bool wait_for_window_gone(HWND window, Millis timeout);

// Descendants of parent in Z order (EnumChildWindows order).
std::vector<HWND> child_windows(HWND parent);
// The nth descendant with this class (any class when empty) and control id (kAnyId: any).
HWND find_child(HWND parent, std::wstring_view class_name, int control_id = kAnyId, int nth = 0);
HWND wait_for_child(HWND parent, std::wstring_view class_name, int control_id, Millis timeout);

std::wstring class_name_of(HWND window);
int control_id_of(HWND window);
DWORD process_of(HWND window);
bool is_visible(HWND window);
bool is_enabled(HWND window);

// The window's text through WM_GETTEXT (works across processes for every control); nothing when the
// window is gone or does not answer within kMessageTimeout.
std::optional<std::string> window_text(HWND window);
// A control's caption as the user reads it: the access-key marker '&' taken out ("&&" is one '&').
std::optional<std::string> caption_text(HWND window);
bool set_window_text(HWND window, std::string_view utf8);
// Waits until window_text equals expected; the last text seen goes to *last when given.
bool wait_for_text(HWND window, std::string_view expected, Millis timeout, std::string* last = nullptr);
// Sends a message with a timeout; nothing when it failed or timed out.
std::optional<LRESULT> send_message(HWND window, UINT message, WPARAM wparam = 0, LPARAM lparam = 0);

// A control message of another process that fills a RECT (LVM_GETITEMRECT, TCM_GETITEMRECT): the
// RECT lives in that process's memory, starting as `initial`, and is read back.
std::optional<RECT> remote_rect(HWND window, UINT message, WPARAM wparam, RECT initial = {});

// Waits until the window's screen rectangle has stopped changing (the same over `quiet`), so that
// points measured afterwards are still where a click lands: a new window may still be placed or grown.
bool wait_for_settled(HWND window, Millis timeout, Millis quiet = 300ms);

// Brings a top-level window to the foreground and waits until it is.
bool bring_to_foreground(HWND window, Millis timeout = 3s);
HWND foreground_window();
// The control that has the keyboard focus in window's thread.
HWND focused_control(HWND window);
bool wait_for_focus(HWND control, Millis timeout);
// Posts WM_CLOSE (as the title bar's close button does).
bool post_close(HWND window);

}  // namespace relaydesk::e2e
