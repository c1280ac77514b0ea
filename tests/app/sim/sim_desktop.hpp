#pragma once
// The simulated desktop: the operating-system side of the application for scenario tests.
// It models other programs' windows with a text box each, the foreground window, a clipboard
// with a change counter, and a keyboard that turns injected records into text in the focused
// window (Ctrl+V pastes, Ctrl+C and Ctrl+Insert copy the window's selection, Shift+Enter and
// Enter are kept as visible markers so tests can tell them apart). The clipboard holds text and
// other formats in order; a clipboard history records every write not marked to be passed over.
// Windows have a class name and their process an integrity level.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <optional>
#include <string>
#include <vector>

#include "app/ports/desktop.hpp"
#include "core/send/clipboard_formats.hpp"
#include "core/send/integrity_level.hpp"
#include "core/send/terminal_windows.hpp"
#include "core/text/utf8.hpp"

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
    // The integrity level of its process; absent when the process cannot be queried.
    std::optional<std::uint32_t> integrity = send::INTEGRITY_MEDIUM;
    int interrupts = 0;  // Ctrl+C without a selection in a terminal: the running program stopped
};

class SimDesktop : public Desktop {
public:
    static constexpr std::uint32_t OWN_PROCESS_ID = 1000;

    // --- test set-up ---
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
    // The user copies text in another program.
    void user_copies(const std::string& text) { set_clipboard(text); }
    // Another program puts this text (or nothing) on the clipboard; history records it.
    void set_clipboard(std::optional<std::string> text) {
        clipboard = std::move(text);
        clipboard_formats.clear();
        clipboard_text_position = 0;
        clipboard_unlisted = false;
        if (clipboard) clipboard_history.push_back(*clipboard);
        ++clipboard_seq;
    }
    // Another program puts these formats on the clipboard; a CF_UNICODETEXT entry is its text.
    void set_clipboard_formats(const std::vector<ClipboardFormat>& formats, bool unlisted = false) {
        clipboard.reset();
        clipboard_formats.clear();
        clipboard_text_position = 0;
        for (const ClipboardFormat& f : formats) {
            if (f.id == send::CF_UNICODETEXT_ID) {
                clipboard = f.bytes;
                clipboard_text_position = clipboard_formats.size();
            } else {
                clipboard_formats.push_back(f);
            }
        }
        clipboard_unlisted = unlisted;
        if (!unlisted && clipboard) clipboard_history.push_back(*clipboard);
        ++clipboard_seq;
    }
    static ClipboardFormat sim_image() { return {send::CF_DIB_ID, {}, std::string("BM\x28\0\0\0pixels", 12)}; }
    void set_clipboard_image() { set_clipboard_formats({sim_image()}); }
    // Every format on the clipboard in order, the text (as UTF-8) at its place.
    std::vector<ClipboardFormat> clipboard_contents() const {
        std::vector<ClipboardFormat> out = clipboard_formats;
        if (clipboard)
            out.insert(out.begin() + static_cast<std::ptrdiff_t>(std::min(clipboard_text_position, out.size())),
                       ClipboardFormat{send::CF_UNICODETEXT_ID, {}, *clipboard});
        return out;
    }

    // --- Desktop: clipboard ---
    std::uint32_t clipboard_sequence_number() override { return clipboard_seq; }
    ClipboardText read_clipboard() override {
        ++clipboard_reads;
        if (clipboard_held) return {ClipboardText::Status::failed, {}};
        if (!clipboard) return {ClipboardText::Status::no_text, {}};
        return {ClipboardText::Status::text, clipboard_text()};
    }
    ClipboardText read_clipboard_briefly(int open_wait_ms, std::size_t max_units) override {
        brief_read_waits.push_back(open_wait_ms);
        if (!clipboard_held && clipboard && send::utf16_code_units(clipboard_text()).size() > max_units) {
            ++clipboard_reads;
            return {ClipboardText::Status::too_large, {}};
        }
        return read_clipboard();
    }
    // The text a program reading the clipboard gets: up to the first NUL.
    std::string clipboard_text() const {
        if (!clipboard) return {};
        return clipboard->substr(0, clipboard->find('\0'));
    }
    bool clipboard_has_text() override { return clipboard.has_value(); }
    SavedClipboard save_clipboard(std::size_t max_total_bytes) override {
        ++clipboard_reads;
        if (clipboard_held) return {SavedClipboard::Status::failed, {}};
        SavedClipboard saved{SavedClipboard::Status::complete, clipboard_contents()};
        std::size_t total = 0;
        for (const ClipboardFormat& f : saved.formats) total += f.bytes.size();
        if (total > max_total_bytes) {
            saved.status = SavedClipboard::Status::text_only;
            std::erase_if(saved.formats, [](const ClipboardFormat& f) { return f.id != send::CF_UNICODETEXT_ID; });
        }
        return saved;
    }
    bool write_unlisted_clipboard_text(const std::string& text) override {
        return restore_unlisted_clipboard({ClipboardFormat{send::CF_UNICODETEXT_ID, {}, text}});
    }
    bool restore_unlisted_clipboard(const std::vector<ClipboardFormat>& formats) override {
        if (clipboard_held || (fail_clipboard_writes_after && clipboard_writes >= *fail_clipboard_writes_after))
            return false;
        ++clipboard_writes;
        set_clipboard_formats(formats, true);
        return true;
    }

    // --- Desktop: keyboard ---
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

    // --- Desktop: windows ---
    bool is_window(WindowHandle h) override { return h != 0 && (windows.count(h) || h == own_window); }
    WindowHandle foreground_window() override { return foreground; }
    bool set_foreground_window(WindowHandle h) override {
        ++foreground_attempts;
        if (!is_window(h)) return false;
        if (windows.count(h) && windows[h].refuses_foreground) return false;
        foreground = h;
        return true;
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
    bool is_child(WindowHandle, WindowHandle) override { return false; }
    std::vector<TopLevelWindow> top_level_windows() override {
        std::vector<TopLevelWindow> out;
        if (own_window) out.push_back(TopLevelWindow{own_window, "Relaydesk", true, false, OWN_PROCESS_ID});
        for (const auto& [h, w] : windows) out.push_back(TopLevelWindow{h, w.title, w.visible, w.has_owner, w.process_id});
        return out;
    }

    // --- Desktop: hotkeys ---
    HotkeyStart start_hotkeys(std::vector<HotkeyRegistration> hotkeys, std::function<void(int)> on_hotkey) override {
        ++hotkey_starts;
        HotkeyStart start;
        std::vector<int> failed;
        registered.clear();
        for (const auto& h : hotkeys) {
            const auto key = std::make_pair(h.modifiers, h.virtual_key);
            if (taken_by_other_programs.count(key))
                failed.push_back(h.id);
            else
                registered[h.id] = h;
        }
        start.failed_ids = failed;
        hotkey_callback = std::move(on_hotkey);
        start.thread = std::make_unique<Thread>(*this);
        return start;
    }
    // The user presses a registered combination (modifiers, main key).
    bool press_hotkey(unsigned modifiers, unsigned vk) {
        for (const auto& [id, h] : registered)
            if (h.modifiers == modifiers && h.virtual_key == vk && hotkey_callback) {
                hotkey_callback(id);
                return true;
            }
        return false;
    }

    // --- Desktop: notification area ---
    TrayStart start_tray(TrayOptions options) override {
        ++tray_starts;
        TrayStart start;
        start.thread = std::make_unique<Tray>(*this);
        if (tray_start_error) {
            start.error = tray_start_error;
            return start;
        }
        tray = std::move(options);
        tray_shown = true;
        return start;
    }
    // The user clicks the icon (left button) or picks an entry of its menu by position.
    void click_tray_icon() {
        if (tray_shown && tray.on_restore) tray.on_restore();
    }
    // What the right-click menu shows, in order.
    std::vector<std::string> tray_menu() const {
        return tray_shown ? std::vector<std::string>{tray.restore_label, tray.exit_label} : std::vector<std::string>{};
    }
    void choose_tray_menu_entry(std::size_t index) {
        if (!tray_shown) return;
        if (index == 0 && tray.on_restore) tray.on_restore();
        if (index == 1 && tray.on_exit) tray.on_exit();
    }

    std::optional<std::string> ui_locale() override { return locale; }

    // --- Desktop: the Run key ---
    std::optional<std::string> read_run_value(const std::string& name) override {
        if (run_key_unreadable) return std::nullopt;
        const auto it = run_values.find(name);
        if (it == run_values.end()) return std::nullopt;
        return it->second;
    }
    RegistryResult write_run_value(const std::string& name, const std::string& data) override {
        if (run_key_denied) return RegistryResult{false, "Access is denied."};
        run_values[name] = data;
        return {};
    }
    RegistryResult delete_run_value(const std::string& name) override {
        if (run_key_denied) return RegistryResult{false, "Access is denied."};
        run_values.erase(name);
        return {};
    }

    // --- Desktop: network, browser, workers ---
    HttpsResponse https_get(const HttpsRequest& request) override {
        https_requests.push_back(request);
        if (!https_server) return HttpsResponse{false, 0, {}, "no network"};
        return https_server(request);
    }
    bool open_url(const std::string& url) override {
        if (open_url_fails) return false;
        opened_urls.push_back(url);
        return true;
    }
    void run_in_background(const std::string& name, std::function<void()> work) override {
        background_work.emplace_back(name, std::move(work));
    }
    // The workers started so far run to their end (as if on their threads).
    void finish_background_work() {
        auto work = std::move(background_work);
        background_work.clear();
        for (auto& [name, fn] : work) fn();
    }

    // Keys our injections left down: virtual keys and Unicode units.
    std::set<std::uint16_t> keys_down() const { return held_; }
    std::set<std::uint16_t> units_down() const { return units_down_; }

    // --- state ---
    std::uint32_t clipboard_seq = 1;
    std::optional<std::string> clipboard;              // the Unicode text, as UTF-8
    std::vector<ClipboardFormat> clipboard_formats;    // the other formats, in order
    std::size_t clipboard_text_position = 0;           // the text's place among them
    bool clipboard_unlisted = false;                   // marked for history and managers to pass over
    std::vector<std::string> clipboard_history;        // texts clipboard history recorded
    std::optional<std::uint32_t> own_integrity = send::INTEGRITY_MEDIUM;
    bool clipboard_held = false;  // another program keeps it open
    std::optional<int> fail_clipboard_writes_after;
    int clipboard_writes = 0, clipboard_reads = 0;
    std::vector<int> brief_read_waits;  // the open wait each bounded read was given
    std::optional<std::string> locale = "en-US";
    std::map<WindowHandle, SimWindow> windows;
    WindowHandle foreground = 0;
    WindowHandle own_window = 0x1000;  // the FakeUi's handle
    int foreground_attempts = 0;
    std::vector<send::KeyboardRecord> injected;
    std::vector<bool> pasted_unlisted;  // per Ctrl+V: whether the pasted content was marked
    int send_input_calls = 0;
    bool send_input_fails = false;
    std::optional<std::size_t> take_only;  // the next SendInput takes only this many records
    std::function<void()> on_input;  // after each SendInput (e.g. the user switches windows)
    std::set<std::uint16_t> physically_held;
    std::map<int, HotkeyRegistration> registered;
    std::set<std::pair<unsigned, unsigned>> taken_by_other_programs;
    std::function<void(int)> hotkey_callback;
    int hotkey_starts = 0, hotkey_stops = 0;
    std::map<std::string, std::string> run_values;
    bool run_key_unreadable = false;
    bool run_key_denied = false;  // policy or another program refuses changes
    std::function<HttpsResponse(const HttpsRequest&)> https_server;  // unset: no network
    std::vector<HttpsRequest> https_requests;
    std::vector<std::string> opened_urls;
    bool open_url_fails = false;
    std::vector<std::pair<std::string, std::function<void()>>> background_work;
    TrayOptions tray;
    bool tray_shown = false;
    std::optional<std::string> tray_start_error;  // the next start fails with it
    std::optional<std::string> tray_stop_error;   // the stop request cannot be made
    bool tray_add_fails = false;                  // adding the icon again fails (with tray_shown false)
    int tray_starts = 0, tray_stops = 0;

private:
    class Thread : public HotkeyThread {
    public:
        explicit Thread(SimDesktop& d) : d_(d) {}
        ~Thread() override { stop(); }
        void stop() override {
            if (stopped_) return;
            stopped_ = true;
            ++d_.hotkey_stops;
        }

    private:
        SimDesktop& d_;
        bool stopped_ = false;
    };

    class Tray : public TrayThread {
    public:
        explicit Tray(SimDesktop& d) : d_(d) {}
        ~Tray() override { stop(); }
        void set_labels(const std::string& restore_label, const std::string& exit_label) override {
            d_.tray.restore_label = restore_label;
            d_.tray.exit_label = exit_label;
        }
        std::optional<std::string> stop() override {
            if (stopped_) return std::nullopt;
            stopped_ = true;
            ++d_.tray_stops;
            d_.tray_shown = false;
            return d_.tray_stop_error;
        }
        bool icon_shown() noexcept override {
            if (stopped_) return false;
            if (!d_.tray_shown && !d_.tray_add_fails) d_.tray_shown = true;  // added again
            return d_.tray_shown;
        }

    private:
        SimDesktop& d_;
        bool stopped_ = false;
    };

    void apply(const send::KeyboardRecord& r) {
        if (r.unicode) {
            if (r.key_up) {
                units_down_.erase(r.scan);
                return;
            }
            units_down_.insert(r.scan);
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
        if (!r.key_up) {
            held_.insert(r.vk);
            const bool ctrl = held_.count(send::VK_CONTROL) > 0;
            const bool shift = held_.count(send::VK_SHIFT) > 0;
            const bool alt = held_.count(send::VK_MENU) > 0;
            if (r.vk == 'V' && ctrl && !alt && clipboard) {
                focused_text() += clipboard_text();
                pasted_unlisted.push_back(clipboard_unlisted);
            } else if ((r.vk == 'C' || r.vk == send::VK_INSERT) && ctrl && !alt && windows.count(foreground)) {
                // Copying with nothing selected leaves the clipboard as it was; in a terminal
                // Ctrl+C then interrupts the running program instead.
                SimWindow& w = windows[foreground];
                if (!w.selection.empty()) set_clipboard(w.selection);
                else if (r.vk == 'C' && send::is_terminal_window_class(w.class_name)) ++w.interrupts;
            }
            else if (r.vk == send::VK_RETURN) focused_text() += shift ? "<S-Enter>" : "<Enter>";
            else if (r.vk == send::VK_TAB) focused_text() += "<Tab>";
        } else {
            held_.erase(r.vk);
        }
    }
    std::string& focused_text() {
        static std::string nowhere;
        auto it = windows.find(foreground);
        return it == windows.end() ? nowhere : it->second.text;
    }

    WindowHandle next_handle_ = 0x2000;
    std::set<std::uint16_t> held_;
    std::set<std::uint16_t> units_down_;
    std::vector<std::uint16_t> pending_units_;
};

}  // namespace relaydesk::sim
