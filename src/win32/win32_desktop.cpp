/*
 * Implements the desktop port for Windows as a thin layer. Every method forwards to a free
 * function of the win32 code for the clipboard, keyboard input, window queries, hotkeys, locale,
 * the Run key, HTTPS, the browser, background work or the tray, and returns any result unchanged.
 * The class adds no state or locking of its own. The only argument it adjusts is the clipboard
 * wait.
 */
#include "win32/win32_desktop.hpp"

#include <windows.h>

#include <algorithm>

#include "win32/background_thread.hpp"
#include "win32/browser.hpp"
#include "win32/clipboard.hpp"
#include "win32/https_client.hpp"
#include "win32/hotkey_thread.hpp"
#include "win32/tray_thread.hpp"
#include "win32/keyboard_injection.hpp"
#include "win32/os_locale.hpp"
#include "win32/process_integrity.hpp"
#include "win32/run_key.hpp"
#include "win32/window_queries.hpp"

namespace relaydesk::win32 {

// The win32:: prefix, here and in several methods below, is required. Inside a member, an
// unqualified call finds the member of the same name first, so clipboard_sequence_number() would
// call itself without end.
std::uint32_t Win32Desktop::clipboard_sequence_number() { return win32::clipboard_sequence_number(); }
ClipboardText Win32Desktop::read_clipboard() { return read_unicode_clipboard(); }
ClipboardText Win32Desktop::read_clipboard_briefly(int open_wait_ms, std::size_t max_units) {
    // A negative wait is raised to 0 before the cast to unsigned, which would otherwise wrap: -5
    // would become 4294967291 ms with a 32-bit unsigned instead of no wait.
    return read_unicode_clipboard(static_cast<unsigned>(std::max(0, open_wait_ms)), max_units);
}
bool Win32Desktop::clipboard_has_text() { return clipboard_has_unicode_text(); }
SavedClipboard Win32Desktop::save_clipboard(std::size_t max_total_bytes) { return save_clipboard_formats(max_total_bytes); }
bool Win32Desktop::write_unlisted_clipboard_text(const std::string& text) { return win32::write_unlisted_clipboard_text(text); }
bool Win32Desktop::restore_unlisted_clipboard(const std::vector<ClipboardFormat>& formats) {
    return write_unlisted_clipboard(formats);
}

// The span is only a view, so the caller's records must stay alive for the duration of this call.
InjectResult Win32Desktop::send_input(std::span<const send::KeyboardRecord> records) {
    return send_keyboard_records(records);
}
bool Win32Desktop::any_key_down(std::span<const std::uint16_t> virtual_keys) {
    return any_virtual_key_down(virtual_keys);
}

bool Win32Desktop::is_window(WindowHandle window) { return win32::is_window(window); }
WindowHandle Win32Desktop::foreground_window() { return win32::foreground_window(); }
bool Win32Desktop::set_foreground_window(WindowHandle window) { return win32::set_foreground_window(window); }
void Win32Desktop::restore_window(WindowHandle window) { win32::restore_window(window); }
bool Win32Desktop::is_minimized(WindowHandle window) { return win32::is_minimized(window); }
std::string Win32Desktop::window_title(WindowHandle window) { return get_window_title(window); }
std::uint32_t Win32Desktop::window_process_id(WindowHandle window) { return get_window_process_id(window); }
std::uint32_t Win32Desktop::own_process_id() { return current_process_id(); }
bool Win32Desktop::window_above_our_integrity(WindowHandle window) { return window_above_own_integrity(window); }
std::string Win32Desktop::window_class_name(WindowHandle window) { return get_window_class_name(window); }
std::optional<std::uint64_t> Win32Desktop::process_start_time(std::uint32_t process_id) {
    return process_creation_time(process_id);
}
bool Win32Desktop::is_child(WindowHandle parent, WindowHandle window) { return is_child_window(parent, window); }
std::vector<TopLevelWindow> Win32Desktop::top_level_windows() { return enumerate_top_level_windows(); }

// The hotkey list and the callback are passed on by move, and this object keeps no copy of either.
HotkeyStart Win32Desktop::start_hotkeys(std::vector<HotkeyRegistration> hotkeys,
                                        std::function<void(int id)> on_hotkey) {
    return start_hotkey_thread(std::move(hotkeys), std::move(on_hotkey));
}

std::optional<std::string> Win32Desktop::ui_locale() { return get_os_ui_locale(); }

std::optional<std::string> Win32Desktop::read_run_value(const std::string& name) { return read_run_key_value(name); }
RegistryResult Win32Desktop::write_run_value(const std::string& name, const std::string& data) {
    return write_run_key_value(name, data);
}
RegistryResult Win32Desktop::delete_run_value(const std::string& name) { return delete_run_key_value(name); }

HttpsResponse Win32Desktop::https_get(const HttpsRequest& request) { return win32::https_get(request); }
bool Win32Desktop::open_url(const std::string& url) { return open_in_browser(url); }
void Win32Desktop::run_in_background(const std::string& thread_name, std::function<void()> work) {
    run_detached_thread(thread_name, std::move(work));
}

// The options are moved on to the tray starter, and the TrayStart it gives, including any error,
// is returned as it is.
TrayStart Win32Desktop::start_tray(TrayOptions options) { return start_tray_thread(std::move(options)); }

}  // namespace relaydesk::win32
