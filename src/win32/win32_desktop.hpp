#pragma once
// Operating-system services for the application, on Windows. Each call forwards to the adapter
// of its concern (clipboard, keyboard injection, window queries, hotkey thread).
#include "app/ports/desktop.hpp"

namespace relaydesk::win32 {

class Win32Desktop : public Desktop {
public:
    std::uint32_t clipboard_sequence_number() override;
    ClipboardText read_clipboard() override;
    ClipboardText read_clipboard_briefly(int open_wait_ms, std::size_t max_units) override;
    bool clipboard_has_text() override;
    SavedClipboard save_clipboard(std::size_t max_total_bytes) override;
    bool write_unlisted_clipboard_text(const std::string& text) override;
    bool restore_unlisted_clipboard(const std::vector<ClipboardFormat>& formats) override;

    InjectResult send_input(std::span<const send::KeyboardRecord> records) override;
    bool any_key_down(std::span<const std::uint16_t> virtual_keys) override;

    bool is_window(WindowHandle window) override;
    WindowHandle foreground_window() override;
    bool set_foreground_window(WindowHandle window) override;
    void restore_window(WindowHandle window) override;
    bool is_minimized(WindowHandle window) override;
    std::string window_title(WindowHandle window) override;
    std::uint32_t window_process_id(WindowHandle window) override;
    std::uint32_t own_process_id() override;
    bool window_above_our_integrity(WindowHandle window) override;
    std::string window_class_name(WindowHandle window) override;
    std::optional<std::uint64_t> process_start_time(std::uint32_t process_id) override;
    bool is_child(WindowHandle parent, WindowHandle window) override;
    std::vector<TopLevelWindow> top_level_windows() override;

    HotkeyStart start_hotkeys(std::vector<HotkeyRegistration> hotkeys, std::function<void(int id)> on_hotkey) override;

    TrayStart start_tray(TrayOptions options) override;

    std::optional<std::string> ui_locale() override;

    std::optional<std::string> read_run_value(const std::string& name) override;
    RegistryResult write_run_value(const std::string& name, const std::string& data) override;
    RegistryResult delete_run_value(const std::string& name) override;

    HttpsResponse https_get(const HttpsRequest& request) override;
    bool open_url(const std::string& url) override;
    void run_in_background(const std::string& thread_name, std::function<void()> work) override;
};

}  // namespace relaydesk::win32
