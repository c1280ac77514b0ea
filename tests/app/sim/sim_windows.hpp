#pragma once
// The simulated windows of other programs: each with a title, a process, a class name and a
// text box; the foreground window; processes with an integrity level and a start time. Our own
// main window is `own_window`.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/ports/desktop_windows.hpp"
#include "core/send/integrity_level.hpp"

namespace relaydesk::sim {

struct SimWindow {
    std::string title;
    std::uint32_t process_id = 2000;
    std::string text;                    // what arrived in its text box
    std::string selection;               // what Ctrl+C copies
    bool refuses_foreground = false;     // SetForegroundWindow never works for it
    int restores = 0;                    // ShowWindow(SW_RESTORE) calls
    bool minimized = false, maximized = false;
    bool visible = true;
    bool has_owner = false;
    std::string class_name = "SimEdit";
    std::uint64_t process_started = 1;  // a later process given the same id starts later
    std::string executable = "C:\\Program Files\\Sim\\simedit.exe";  // its process's image
    // The integrity level of its process; absent when the process cannot be queried.
    std::optional<std::uint32_t> integrity = send::INTEGRITY_MEDIUM;
    int interrupts = 0;  // Ctrl+C without a selection in a terminal: the running program stopped
    // Takes only the keyboard layout's keys, as Wine's console does: Unicode keystrokes give
    // nothing and Ctrl+V arrives as a literal ^V.
    bool layout_keys_only = false;
    // Reads the physical keys only, as a remote session forwards them: a key sent as a virtual
    // key without its scan code never reaches the far side.
    bool scan_codes_only = false;
    // When a paste key reads the clipboard: at once (0), that many milliseconds later (needs
    // SimDesktop::late_reads_clock), or never (nullopt).
    std::optional<int> paste_read_delay_ms = 0;
    // The clipboard change its own watcher last took the notice of (SimClipboard::target_watches_clipboard).
    std::uint32_t watched_clipboard_seq = 0;
};

class SimWindows : public DesktopWindows {
public:
    static constexpr std::uint32_t OWN_PROCESS_ID = 1000;

    WindowHandle open_window(const std::string& title, std::uint32_t pid = 2000) {
        const WindowHandle h = next_handle_++;
        windows[h] = SimWindow{title, pid};
        return h;
    }
    void close_window(WindowHandle h) {
        windows.erase(h);
        if (foreground == h) foreground = 0;
    }
    SimWindow& window(WindowHandle h) { return windows.at(h); }
    // Windows reuses handles: the window at `h` closes and another window, of any process and
    // class, gets the same number.
    WindowHandle reuse_handle(WindowHandle h, const std::string& title, std::uint32_t pid,
                              const std::string& class_name = "SimEdit", std::uint64_t process_started = 1) {
        close_window(h);
        windows[h] = SimWindow{title, pid};
        windows[h].class_name = class_name;
        windows[h].process_started = process_started;
        return h;
    }

    // --- DesktopWindows ---
    bool is_window(WindowHandle h) override { return h != 0 && (windows.count(h) || h == own_window); }
    WindowHandle foreground_window() override { return foreground; }
    bool set_foreground_window(WindowHandle h) override {
        ++foreground_attempts;
        if (!is_window(h)) return false;
        if (windows.count(h) && windows[h].refuses_foreground) return false;
        if (!may_take_foreground(OWN_PROCESS_ID)) {
            ++foreground_refusals;  // Windows flashes the taskbar button instead
            return false;
        }
        foreground = h;
        return true;
    }

    // Windows' foreground rule (Wine has none): a process may bring a window forward when it is
    // the foreground process, received the last input (the user's click or key, or a hotkey it
    // registered), was allowed by the foreground process (AllowSetForegroundWindow), or when no
    // window is in front.
    bool may_take_foreground(std::uint32_t pid) {
        if (!foreground_rule || foreground == 0 || !is_window(foreground)) return true;
        return window_process_id(foreground) == pid || last_input_process == pid || allowed_by_foreground == pid;
    }
    // The user clicks a window (ours included): it comes to the front and its process has the
    // last input, which ends any permission the previous foreground process gave.
    void user_activates(WindowHandle h) {
        foreground = h;
        last_input_process = window_process_id(h);
        allowed_by_foreground.reset();
    }
    // SW_RESTORE: a minimised window comes back as it was; any other gets its normal size.
    void restore_window(WindowHandle h) override {
        if (!windows.count(h)) return;
        SimWindow& w = windows[h];
        ++w.restores;
        if (w.minimized) w.minimized = false;
        else w.maximized = false;
    }
    bool is_minimized(WindowHandle h) override { return windows.count(h) && windows[h].minimized; }
    std::string window_title(WindowHandle h) override {
        if (h == own_window) return "Relaydesk";
        auto it = windows.find(h);
        return it == windows.end() ? std::string() : it->second.title;
    }
    std::uint32_t window_process_id(WindowHandle h) override {
        if (h == own_window) return OWN_PROCESS_ID;
        auto it = windows.find(h);
        return it == windows.end() ? 0 : it->second.process_id;
    }
    std::uint32_t own_process_id() override { return OWN_PROCESS_ID; }
    bool window_above_our_integrity(WindowHandle h) override {
        if (h == own_window) return false;
        auto it = windows.find(h);
        return send::input_blocked_by_integrity(it == windows.end() ? std::nullopt : it->second.integrity, own_integrity);
    }
    std::string window_class_name(WindowHandle h) override {
        if (h == own_window) return "RelaydeskMainWindow";
        auto it = windows.find(h);
        return it == windows.end() ? std::string() : it->second.class_name;
    }
    std::optional<std::uint64_t> process_start_time(std::uint32_t pid) override {
        for (const auto& [h, w] : windows)
            if (w.process_id == pid) return w.process_started;
        return std::nullopt;
    }
    std::string process_image_name(std::uint32_t pid) override {
        for (const auto& [h, w] : windows)
            if (w.process_id == pid) return w.executable;
        return {};
    }
    bool is_child(WindowHandle, WindowHandle) override { return false; }
    void let_window_take_posted_messages(WindowHandle) override {}
    std::vector<TopLevelWindow> top_level_windows() override {
        std::vector<TopLevelWindow> out;
        if (own_window) out.push_back(TopLevelWindow{own_window, "Relaydesk", true, false, OWN_PROCESS_ID});
        for (const auto& [h, w] : windows) out.push_back(TopLevelWindow{h, w.title, w.visible, w.has_owner, w.process_id});
        return out;
    }

    // --- state ---
    std::optional<std::uint32_t> own_integrity = send::INTEGRITY_MEDIUM;
    std::map<WindowHandle, SimWindow> windows;
    WindowHandle foreground = 0;
    WindowHandle own_window = 0x1000;  // the FakeUi's handle
    int foreground_attempts = 0;
    bool foreground_rule = true;
    // Whose was the last input; ours at start (the user started us), a hotkey press makes it ours.
    std::uint32_t last_input_process = OWN_PROCESS_ID;
    std::optional<std::uint32_t> allowed_by_foreground;
    int foreground_refusals = 0;

private:
    WindowHandle next_handle_ = 0x2000;
};

}  // namespace relaydesk::sim
