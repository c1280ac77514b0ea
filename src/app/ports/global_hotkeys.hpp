#pragma once
// System-wide hotkeys, registered on a thread of their own (see docs/architecture.md, Threads).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace relaydesk {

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

class GlobalHotkeys {
public:
    virtual ~GlobalHotkeys() = default;

    // Starts a thread that registers the hotkeys (one failing does not stop the others) and calls
    // `on_hotkey` with the id, on that thread, for every press. Waits at most a second for the
    // registrations.
    virtual HotkeyStart start_hotkeys(std::vector<HotkeyRegistration> hotkeys,
                                      std::function<void(int id)> on_hotkey) = 0;
};

}  // namespace relaydesk
