#pragma once
// The simulated desktop: the operating-system side of the application for scenario tests, one
// object that implements every desktop port. The independent capabilities are classes of their
// own (sim_clipboard, sim_windows, sim_hotkeys, sim_tray, sim_startup_entry, sim_network); this
// class adds the keyboard, which ties the clipboard and the windows together: injected records
// become text in the focused window (Ctrl+V pastes, Ctrl+C and Ctrl+Insert copy the window's
// selection, Shift+Enter and Enter are kept as visible markers so tests can tell them apart).
#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "app/ports/desktop.hpp"
#include "app/ports/scheduler.hpp"
#include "core/send/terminal_windows.hpp"
#include "core/text/utf8.hpp"
#include "sim/sim_clipboard.hpp"
#include "sim/sim_hotkeys.hpp"
#include "sim/sim_keyboard_layout.hpp"
#include "sim/sim_network.hpp"
#include "sim/sim_startup_entry.hpp"
#include "sim/sim_tray.hpp"
#include "sim/sim_windows.hpp"

namespace relaydesk::sim {

class SimDesktop : public SimClipboard,
                   public SimWindows,
                   public SimHotkeys,
                   public SimTray,
                   public SimStartupEntry,
                   public SimNetwork,
                   public Keyboard,
                   public Environment {
public:
    // Every capability, as the application receives them.
    DesktopPorts ports() { return DesktopPorts{*this, *this, *this, *this, *this, *this, *this, *this}; }

    // --- Keyboard ---
    InjectResult send_input(std::span<const send::KeyboardRecord> records) override {
        ++send_input_calls;
        if (send_input_fails) return InjectResult{0, 5};
        // The system may stop part-way through a batch (another program's input, a desktop switch).
        const std::size_t taken = std::min(records.size(), take_only.value_or(records.size()));
        take_only.reset();
        for (const auto& r : records.first(taken)) apply(r);
        injected.insert(injected.end(), records.begin(), records.begin() + static_cast<std::ptrdiff_t>(taken));
        if (taken < records.size()) return InjectResult{taken, 5};
        if (on_input) on_input();
        return InjectResult{records.size(), 0};
    }
    bool any_key_down(std::span<const std::uint16_t> keys) override {
        for (std::uint16_t k : keys)
            if (physically_held.count(k)) return true;
        return false;
    }

    std::optional<send::KeyboardLayout> keyboard_layout(WindowHandle window,
                                                        std::span<const char32_t> characters) override {
        ++layout_queries;
        if (!layout || !is_window(window)) return std::nullopt;
        send::KeyboardLayout out;
        for (const char32_t c : characters)
            if (const auto it = layout->keys.find(c); it != layout->keys.end()) out.keys.insert(*it);
        return out;
    }

    // The user presses a registered hotkey: the press is input to our process, so it may bring
    // a window forward (the hotkey's grant).
    bool press_hotkey(unsigned modifiers, unsigned vk) {
        last_input_process = OWN_PROCESS_ID;
        allowed_by_foreground.reset();
        return SimHotkeys::press_hotkey(modifiers, vk);
    }

    std::optional<std::string> ui_locale() override { return locale; }

    // Keys our injections left down: virtual keys and Unicode units.
    std::set<std::uint16_t> keys_down() const { return held_; }
    std::set<std::uint16_t> units_down() const { return units_down_; }

    // --- state ---
    std::optional<std::string> locale = "en-US";
    std::vector<send::KeyboardRecord> injected;
    std::vector<bool> pasted_unlisted;  // per Ctrl+V: whether the pasted content was marked
    int send_input_calls = 0;
    bool send_input_fails = false;
    std::optional<std::size_t> take_only;  // the next SendInput takes only this many records
    std::function<void()> on_input;  // after each SendInput (e.g. the user switches windows)
    std::set<std::uint16_t> physically_held;
    // The layout of every window's thread; absent: it cannot be learned.
    std::optional<send::KeyboardLayout> layout = us_keyboard_layout();
    int layout_queries = 0;
    Scheduler* late_reads_clock = nullptr;  // runs the reads of targets that read a paste late

private:
    void apply(const send::KeyboardRecord& r) {
        if (r.unicode) {
            if (r.key_up) {
                units_down_.erase(r.scan);
                return;
            }
            units_down_.insert(r.scan);
            if (focused_takes_layout_keys_only()) return;
            std::string& text = focused_text();
            pending_units_.push_back(r.scan);
            // Surrogate pairs arrive as two records; decode once the pair is complete.
            if (r.scan >= 0xD800 && r.scan <= 0xDBFF) return;
            std::uint32_t cp = pending_units_.back();
            if (pending_units_.size() == 2)
                cp = 0x10000 + ((pending_units_[0] - 0xD800) << 10) + (pending_units_[1] - 0xDC00);
            pending_units_.clear();
            text::append_utf8(text, cp == '\r' ? '\n' : cp);
            return;
        }
        if (!r.scan_code && focused_takes_scan_codes_only()) return;
        if (!r.key_up) {
            held_.insert(r.vk);
            const bool ctrl = held_.count(send::VK_CONTROL) > 0;
            const bool shift = held_.count(send::VK_SHIFT) > 0;
            const bool alt = held_.count(send::VK_MENU) > 0;
            if (r.vk == 'V' && ctrl && !alt && focused_takes_layout_keys_only()) {
                focused_text() += "^V";
            } else if (((r.vk == 'V' && ctrl) || (r.vk == send::VK_INSERT && shift && !ctrl)) && !alt) {
                // Ctrl+V, or Shift+Insert as edit boxes and terminals also take it.
                paste_key_pressed();
            } else if ((r.vk == 'C' || r.vk == send::VK_INSERT) && ctrl && !alt && windows.count(foreground)) {
                // Copying with nothing selected leaves the clipboard as it was; in a terminal
                // Ctrl+C then interrupts the running program instead.
                SimWindow& w = windows[foreground];
                if (!w.selection.empty()) set_clipboard(w.selection);
                else if (r.vk == 'C' && send::is_terminal_window_class(w.class_name)) ++w.interrupts;
            }
            else if (r.vk == send::VK_RETURN) focused_text() += shift ? "<S-Enter>" : "<Enter>";
            else if (r.vk == send::VK_TAB) focused_text() += "<Tab>";
            else if (r.scan_code && layout) {
                if (const auto c = layout_character(*layout, r.scan, shift, ctrl, alt)) text::append_utf8(focused_text(), *c);
            }
        } else {
            held_.erase(r.vk);
        }
    }
    bool focused_takes_scan_codes_only() {
        const auto it = windows.find(foreground);
        return it != windows.end() && it->second.scan_codes_only;
    }
    bool focused_takes_layout_keys_only() {
        const auto it = windows.find(foreground);
        return it != windows.end() && it->second.layout_keys_only;
    }
    // A window's thread takes its posted notices; the target's own clipboard watcher reads the change then.
    void let_window_take_posted_messages(WindowHandle h) override {
        ++posted_message_rounds;
        take_clipboard_notice(h);
    }
    int posted_message_rounds = 0;
    void take_clipboard_notice(WindowHandle h) {
        if (!target_watches_clipboard || !clipboard) return;
        const auto it = windows.find(h);
        if (it == windows.end() || it->second.watched_clipboard_seq == clipboard_seq) return;
        it->second.watched_clipboard_seq = clipboard_seq;
        reader_takes_clipboard(it->second.process_id);
    }
    // The focused window reads the clipboard when its kind of program does (SimWindow::paste_read_delay_ms);
    // a notice posted to it before the key is taken first, as a thread takes posted messages before input.
    void paste_key_pressed() {
        take_clipboard_notice(foreground);
        const auto it = windows.find(foreground);
        if (it == windows.end()) {
            if (clipboard) focused_text() += reader_takes_clipboard(0);
            return;
        }
        const std::optional<int> delay = it->second.paste_read_delay_ms;
        if (!delay) return;
        if (*delay <= 0 || !late_reads_clock) {
            paste_into(foreground);
            return;
        }
        late_reads_clock->after(*delay, [this, h = foreground] {
            if (windows.count(h)) paste_into(h);
        });
    }
    void paste_into(WindowHandle h) {
        if (!clipboard) return;
        SimWindow& w = windows.at(h);
        w.text += reader_takes_clipboard(w.process_id);
        pasted_unlisted.push_back(clipboard_unlisted);
    }
    std::string& focused_text() {
        static std::string nowhere;
        auto it = windows.find(foreground);
        return it == windows.end() ? nowhere : it->second.text;
    }

    std::set<std::uint16_t> held_;
    std::set<std::uint16_t> units_down_;
    std::vector<std::uint16_t> pending_units_;
};

}  // namespace relaydesk::sim
