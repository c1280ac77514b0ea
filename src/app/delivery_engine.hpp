#pragma once
// Delivering text and key combinations into another program's window: activation, paste with
// the clipboard given back, Unicode typing, the copy shortcut and the AUTO ENTER key. Written
// against the ports, so the same steps run on the simulated desktop and on Windows.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/ports/clipboard.hpp"
#include "app/ports/desktop_windows.hpp"
#include "app/ports/keyboard.hpp"
#include "app/ports/scheduler.hpp"
#include "core/send/delivery_profile.hpp"
#include "core/send/input_records.hpp"
#include "core/send/send_method.hpp"

namespace relaydesk {

// A delivery failed; what() is the text the status line shows.
class SendError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The target runs at a higher integrity level than we do: Windows would drop our keys without
// an error. Nothing was sent; what() is the status text.
class ElevatedTargetError : public SendError {
public:
    using SendError::SendError;
};

// Windows did not let the target come to the front (a program may take the foreground only
// right after the user's input to it, or when the program in front allows it). Nothing was
// sent; what() is the status text.
class ForegroundRefusedError : public SendError {
public:
    using SendError::SendError;
};

// Ctrl or Alt was still held down when the wait for the hotkey's keys ended: keys injected now
// would combine with them (AltGr is Ctrl+Alt on many layouts). Nothing was sent; what() is the
// status text.
class ModifiersHeldError : public SendError {
public:
    using SendError::SendError;
};

// Continuous send's Stop was noticed during a delivery.
class SendCancelledError : public std::runtime_error {
public:
    explicit SendCancelledError(bool delivered_ = false, const std::string& message = "Send cancelled")
        : std::runtime_error(message), delivered(delivered_) {}
    bool delivered = false;  // the text had reached the target before the Stop was seen
};

inline constexpr int ACTIVATION_ATTEMPTS = 3;
inline constexpr int ACTIVATION_SETTLE_MS = 80;
inline constexpr int DEFAULT_TYPING_DELAY_MS = 20;

// Copies, not views: the settings may change while a delivery pumps the event loop.
struct DeliveryOptions {
    SendMethod method = SendMethod::paste;
    int typing_delay_ms = DEFAULT_TYPING_DELAY_MS;
    std::function<void()> on_progress;     // one pass of the event loop
    std::string paste_shortcut = "Ctrl+V";
    std::function<bool()> should_cancel;   // polled during waits
    bool chat_mode = false;
    // How typed characters become keys; typing_delay_ms is the pace between them.
    send::KeyMode key_mode = send::KeyMode::unicode;
    // How long a paste waits for the target to read the row off the clipboard before the user's
    // clipboard is given back and the send fails.
    int clipboard_read_wait_ms = send::DEFAULT_CLIPBOARD_READ_WAIT_MS;
    int activation_settle_ms = send::DEFAULT_ACTIVATION_SETTLE_MS;  // after each try to bring the target forward
};

// How often a paste looks whether the target has read the row: the user's clipboard comes back
// this soon after the target is done with it.
inline constexpr int CLIPBOARD_READ_POLL_MS = 1;

class DeliveryEngine {
public:
    DeliveryEngine(Clipboard& clipboard, Keyboard& keyboard, DesktopWindows& windows, Scheduler& scheduler)
        : clipboard_(clipboard), keyboard_(keyboard), windows_(windows), scheduler_(scheduler) {}

    // Throws SendError or SendCancelledError.
    void send_text_to_window(WindowHandle hwnd, std::string_view text, const DeliveryOptions& options);
    // Activates the source window and sends its copy shortcut: Ctrl+Insert to a terminal (where
    // Ctrl+C without a selection interrupts the running program), else Ctrl+C. True when the
    // window was a terminal.
    bool send_copy_shortcut_to_window(WindowHandle hwnd);
    // Waits `settle_delay_ms` without pumping, activates again, then Tab for "tab", else Enter:
    // the way the row went, a virtual key after Unicode typing or a paste, the key's scan code
    // after typing by the layout's keys.
    void send_post_send_key(WindowHandle hwnd, std::string_view key, int settle_delay_ms = 0,
                            send::KeyMode key_mode = send::KeyMode::unicode);
    void send_key_combo(std::span<const std::uint16_t> modifiers, std::uint16_t key);
    // A note for the status line that a delivery left behind (the clipboard too large to give
    // back whole); each note is handed out once per run.
    std::optional<std::string> take_notice() { return std::exchange(notice_, std::nullopt); }
    // The last paste found the clipboard changed by someone else after it put the row there (the
    // user or the target copied something) and left that newer content in place.
    bool clipboard_taken_over() const noexcept { return clipboard_taken_over_; }

    // Restores the window when minimised and makes it the foreground window: three attempts
    // `settle_ms` apart.
    void _activate_window(WindowHandle hwnd, int settle_ms = ACTIVATION_SETTLE_MS);
    // Waits with the event loop pumped at least every 50 ms; a Stop request ends it.
    void _wait_with_progress(double duration_s, const std::function<void()>& on_progress,
                             const std::function<bool()>& should_cancel);

private:
    // After the paste key: waits until the target has read the offered row and closed the
    // clipboard, or (another program read it first, or anyone before the key) the fixed delay,
    // or someone else wrote the clipboard. Throws SendError when nobody read it in time,
    // SendCancelledError on a Stop (delivered once the row was read).
    void _wait_for_paste_read(std::string_view text, const DeliveryOptions& options, bool read_before_key);
    void _send_text_via_paste(WindowHandle hwnd, std::string_view text, const DeliveryOptions& options);
    void _send_text_via_typing(WindowHandle hwnd, std::string_view text, const DeliveryOptions& options);
    // The keys that type `text` for the options' key mode. Throws SendError, before anything is
    // typed, when the target's layout cannot be learned or lacks a character layout keys need.
    std::vector<send::TypingStep> _plan_typing(WindowHandle hwnd, std::string_view text, const DeliveryOptions& options);
    // Throws ElevatedTargetError when our keys cannot reach the window.
    void _require_reachable(WindowHandle hwnd);
    // One SendInput call. When the system takes only part of it, the keys that part pressed are
    // released before the error is thrown.
    void _send_inputs(std::span<const send::KeyboardRecord> inputs, std::string_view error_message);
    void _note_injected(std::span<const send::KeyboardRecord> records);
    // Releases every key our injections pressed and did not release (best effort, never throws).
    void _release_pressed_keys() noexcept;
    // Whatever ends a delivery, no key of ours stays down.
    struct ReleaseOnExit {
        DeliveryEngine& engine;
        ~ReleaseOnExit() { engine._release_pressed_keys(); }
    };

    Clipboard& clipboard_;
    Keyboard& keyboard_;
    DesktopWindows& windows_;
    Scheduler& scheduler_;
    std::optional<std::string> notice_;
    bool large_clipboard_noted_ = false;
    bool clipboard_taken_over_ = false;
    std::vector<send::KeyboardRecord> pressed_;  // key-downs injected and not yet released
};

}  // namespace relaydesk
