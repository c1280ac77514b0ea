#pragma once
// Operating-system services the application needs, outside its own window: the clipboard,
// keyboard injection, other programs' windows and the global hotkeys. Nothing here throws;
// failures show in the results.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/saved_clipboard.hpp"
#include "core/send/input_records.hpp"

namespace relaydesk {

// A top-level or child window of any process; 0 means none.
using WindowHandle = std::intptr_t;

// One global hotkey to register: modifier flags (MOD_ALT 1, MOD_CONTROL 2, MOD_SHIFT 4) and the
// main virtual key, under an id counted from 1.
struct HotkeyRegistration {
    int id = 0;
    unsigned modifiers = 0;
    unsigned virtual_key = 0;
};

// The running hotkey thread. Destroying it stops the thread (bounded wait).
class HotkeyThread {
public:
    virtual ~HotkeyThread() = default;
    // Ends the message loop and unregisters; waits at most about a second.
    virtual void stop() = 0;
};

struct HotkeyStart {
    std::unique_ptr<HotkeyThread> thread;
    // The ids that RegisterHotKey refused. Absent when the thread did not report within a second.
    std::optional<std::vector<int>> failed_ids;
    // Unexpected failures of the thread itself, as texts.
    std::vector<std::string> errors;
};

// The running notification-area icon. Destroying it stops the thread (bounded wait).
class TrayThread {
public:
    virtual ~TrayThread() = default;
    // Any thread: the entries of the next menu the icon opens.
    virtual void set_labels(const std::string& restore_label, const std::string& exit_label) = 0;
    // Removes the icon and ends the thread, waiting at most about a second for the window and
    // as long again for the thread. The text says why the stop request could not be made. Only
    // this call ends the icon: no message from another program does.
    virtual std::optional<std::string> stop() = 0;
    // Whether the icon is in the notification area now, asked of the shell: the thread may have
    // ended, or the icon been lost (Explorer restarted and the add failed, another program
    // removed it). A lost icon is added again once before the answer.
    virtual bool icon_shown() noexcept = 0;
};

struct TrayOptions {
    std::filesystem::path icon_path;  // the standard application icon when missing or unreadable
    std::string restore_label;
    std::string exit_label;
    // Run on the tray thread: they may only queue an event.
    std::function<void()> on_restore;
    std::function<void()> on_exit;
};

struct TrayStart {
    std::unique_ptr<TrayThread> thread;  // also set when starting failed, so it can be joined
    std::optional<std::string> error;    // why the icon could not be shown
};

// A top-level window as the window enumeration reports it.
struct TopLevelWindow {
    WindowHandle handle = 0;
    std::string title;
    bool visible = false;
    bool has_owner = false;  // GetWindow(GW_OWNER) gives a window: dialogs, tool windows, tooltips
    std::uint32_t process_id = 0;
};

// The outcome of a registry change; `error` is the system's message when it failed.
struct RegistryResult {
    bool ok = true;
    std::string error;
};

// One HTTPS GET. Only https addresses are fetched; the server certificate is verified.
struct HttpsRequest {
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    int timeout_ms = 5000;             // connecting, sending and each read
    std::size_t max_body_bytes = 65536;  // a longer body is a failure
    int max_redirects = 5;             // followed only to https addresses
};

struct HttpsResponse {
    bool ok = false;      // a complete answer arrived (any status)
    int status = 0;       // HTTP status code
    std::string body;
    std::string error;    // why there is no answer
};

// What a clipboard read found. `failed` means the clipboard could not be opened or read (another
// program held it longer than the bounded retry): its content is unknown, which is not the same
// as a clipboard without text.
// `too_large`: a bounded read found more text than it may take (nothing was converted).
struct ClipboardText {
    enum class Status { text, no_text, failed, too_large };
    Status status = Status::no_text;
    std::string text;  // up to the first NUL; empty unless status is `text`

    bool failed() const noexcept { return status == Status::failed; }
};

struct InjectResult {
    std::size_t injected = 0;     // records the system took
    unsigned long last_error = 0; // the thread's last-error value after the call
};

class Desktop {
public:
    virtual ~Desktop() = default;

    // --- clipboard ---
    // Clipboard change counter; 0 when unknown.
    virtual std::uint32_t clipboard_sequence_number() = 0;
    // The clipboard's Unicode text up to its first NUL. Opening retries for a bounded time while
    // another program holds the clipboard; only then the read reports `failed`.
    virtual ClipboardText read_clipboard() = 0;
    // A read for a poll, which must not hold up the window: opening waits at most
    // `open_wait_ms` for another program's hold (then `failed`), and a text longer than
    // `max_units` UTF-16 units is measured in place and reported `too_large` unconverted.
    virtual ClipboardText read_clipboard_briefly(int open_wait_ms, std::size_t max_units) = 0;
    // True when the clipboard offers Unicode text (does not open the clipboard).
    virtual bool clipboard_has_text() = 0;
    // Every copyable format of the clipboard in its order (see SavedClipboard); over
    // `max_total_bytes` in all, only its Unicode text. Retries like a read.
    virtual SavedClipboard save_clipboard(std::size_t max_total_bytes) = 0;
    // The writes of a paste send, which only borrows the clipboard: each replaces the whole
    // content and marks it for clipboard history, the cloud clipboard and clipboard managers to
    // pass over, so neither the row nor the given-back copy of the user's data is recorded.
    // True when the clipboard now holds exactly `text`. Retries like a read.
    virtual bool write_unlisted_clipboard_text(const std::string& text) = 0;
    // True when the clipboard now holds these formats (none: an empty clipboard).
    virtual bool restore_unlisted_clipboard(const std::vector<ClipboardFormat>& formats) = 0;

    // --- keyboard ---
    // One SendInput call with these records.
    virtual InjectResult send_input(std::span<const send::KeyboardRecord> records) = 0;
    // True while any of these virtual keys is physically held down.
    virtual bool any_key_down(std::span<const std::uint16_t> virtual_keys) = 0;

    // --- windows ---
    virtual bool is_window(WindowHandle window) = 0;
    virtual WindowHandle foreground_window() = 0;
    virtual bool set_foreground_window(WindowHandle window) = 0;
    // ShowWindow(SW_RESTORE): a minimised window comes back as it was (maximised stays
    // maximised), but a maximised or snapped one that is not minimised gets its normal size.
    virtual void restore_window(WindowHandle window) = 0;
    // IsIconic: the window is minimised.
    virtual bool is_minimized(WindowHandle window) = 0;
    // Empty when the window has no title or does not exist.
    virtual std::string window_title(WindowHandle window) = 0;
    // 0 when unknown.
    virtual std::uint32_t window_process_id(WindowHandle window) = 0;
    virtual std::uint32_t own_process_id() = 0;
    // True when keys we inject cannot reach the window: its process runs at a higher integrity
    // level than ours (an administrator window while we run normally) or cannot be queried.
    virtual bool window_above_our_integrity(WindowHandle window) = 0;
    // The window's class name; empty when the window does not exist.
    virtual std::string window_class_name(WindowHandle window) = 0;
    // When the process started, on a clock only compared for equality; absent when it cannot be
    // queried. Tells a process apart from a later one that was given the same id.
    virtual std::optional<std::uint64_t> process_start_time(std::uint32_t process_id) = 0;
    virtual bool is_child(WindowHandle parent, WindowHandle window) = 0;
    // Every top-level window in EnumWindows order (topmost and most recently active first).
    virtual std::vector<TopLevelWindow> top_level_windows() = 0;

    // --- global hotkeys ---
    // Starts a thread that registers the hotkeys (one failing does not stop the others) and calls
    // `on_hotkey` with the id, on that thread, for every press. Waits at most a second for the
    // registrations.
    virtual HotkeyStart start_hotkeys(std::vector<HotkeyRegistration> hotkeys,
                                      std::function<void(int id)> on_hotkey) = 0;

    // --- notification area ---
    // Starts the thread "trelly-tray" with its hidden window and icon; waits at most 2 s for the
    // icon to be added.
    virtual TrayStart start_tray(TrayOptions options) = 0;

    // --- environment ---
    // Locale name of the user's display language ("ja-JP"), absent when unknown.
    virtual std::optional<std::string> ui_locale() = 0;

    // --- the current user's Run key (Software\Microsoft\Windows\CurrentVersion\Run) ---
    // The text of the value `name`; absent when the key or value is missing, is not text or
    // cannot be read.
    virtual std::optional<std::string> read_run_value(const std::string& name) = 0;
    // Sets `name` to `data` as REG_SZ, replacing what was there.
    virtual RegistryResult write_run_value(const std::string& name, const std::string& data) = 0;
    // A missing key or value is no error.
    virtual RegistryResult delete_run_value(const std::string& name) = 0;

    // --- network, browser, workers ---
    // Blocks until the answer, a failure or a time-out; may be called on any thread and uses no
    // state of this object.
    virtual HttpsResponse https_get(const HttpsRequest& request) = 0;
    // Opens the address in the user's default web browser; false when that failed.
    virtual bool open_url(const std::string& url) = 0;
    // Runs `work` on a new background thread of that name, which does not keep the process alive.
    virtual void run_in_background(const std::string& thread_name, std::function<void()> work) = 0;
};

}  // namespace relaydesk
