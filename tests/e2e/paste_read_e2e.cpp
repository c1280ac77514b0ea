// The user's clipboard given back once the target has read the row, in the real Relaydesk.exe:
// a target that reads 800 ms after Ctrl+V gets the row (once) and the user's text comes back
// after; Wine's Notepad and WordPad, by paste and by typing, get the row once and keep the user's
// clipboard. The figures (hotkey to the row, hotkey to the clipboard back) are an opt-in run:
// RELAYDESK_E2E_FIGURES=1.
//
// While a paste waits, the driver never opens the clipboard: a read of ours would render the row
// and count as another program's. It watches the clipboard's owner window instead: the window
// that offers the row while the paste waits, then the one that writes the user's content back.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cwctype>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "harness/e2e_harness.hpp"
#include "target_footer.hpp"

namespace relaydesk::e2e {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kStatusId = 1001;
constexpr wchar_t kOfferClass[] = L"RelaydeskClipboardOffer";
constexpr wchar_t kGiveBackClass[] = L"RelaydeskClipboardOwner";
constexpr char kUserText[] = "what the user had";

std::wstring clipboard_owner_class() {
    const HWND owner = GetClipboardOwner();
    return owner == nullptr ? std::wstring() : class_name_of(owner);
}

double ms_between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// What one send looked like from outside, in milliseconds after the hotkey.
struct SendTimes {
    std::optional<double> row;      // the box first held the row
    std::optional<double> offered;  // the row's offer first seen on the clipboard
    std::optional<double> back;     // the user's content written back
};

// Polls the box and the clipboard's owner from the hotkey until both the row and the give-back
// were seen (or the deadline passed).
SendTimes watch_send(const std::function<std::optional<std::string>()>& box_text, const std::string& expected,
                     Millis deadline) {
    SendTimes times;
    const Clock::time_point start = Clock::now();
    if (!press_chord("Ctrl+Alt+V").ok()) return times;
    while (Clock::now() - start < deadline && !(times.row && times.back)) {
        const double now = ms_between(start, Clock::now());
        const std::wstring owner = clipboard_owner_class();
        if (!times.offered && owner == kOfferClass) times.offered = now;
        if (!times.back && owner == kGiveBackClass) times.back = now;
        if (!times.row && box_text() == std::optional<std::string>(expected)) times.row = now;
        Sleep(1);
    }
    return times;
}

// Wine's own programs, found by their process: the text box is the edit or rich-edit control.
struct WineProgram {
    const char* name;
    std::vector<std::filesystem::path> places;  // where a prefix may have it, tried in order
};

std::filesystem::path first_present(const std::vector<std::filesystem::path>& places) {
    for (const auto& p : places) {
        std::error_code ec;
        if (std::filesystem::exists(p, ec)) return p;
    }
    return places.front();
}

HWND text_box_of(HWND window) {
    for (const HWND child : child_windows(window)) {
        std::wstring cls = class_name_of(child);
        std::transform(cls.begin(), cls.end(), cls.begin(), [](wchar_t c) { return static_cast<wchar_t>(towlower(c)); });
        if (cls == L"edit" || cls.rfind(L"richedit", 0) == 0) return child;
    }
    return nullptr;
}

class PasteReadE2E : public ::testing::Test {
protected:
    bool start_app(const std::vector<std::string>& rows, const std::string& settings = "") {
        if (!app.ready() || !app.write_data_file("Relaydesk.dat", state_with_rows(rows, {}, 0))) return false;
        if (!settings.empty() && !app.write_data_file("Relaydesk.ini", settings)) return false;
        if (!app.start()) return false;
        status = wait_for_child(app.main_window(), L"Static", kStatusId, 5s);
        return status != nullptr;
    }
    std::string state() const { return app.read_data_file("Relaydesk.dat").value_or(""); }

    RelaydeskApp app{"paste-read"};
    HWND status = nullptr;
};

TEST_F(PasteReadE2E, ATargetThatReadsLateGetsTheRowOnceAndTheUsersClipboardComesBackAfter) {
    ASSERT_TRUE(start_app({"echo late"})) << app.error();
    TargetApp target;
    ASSERT_TRUE(target.start(TargetStart{.title = "Late reader", .paste_read_delay_ms = 800})) << target.error();
    ASSERT_TRUE(target.focus());
    ASSERT_TRUE(wait_for_target(app.main_window(), "Late reader"));
    std::string last;
    EXPECT_TRUE(footer_names_profile(app.main_window(), "Late reader", default_profile_name(), &last)) << last;
    ASSERT_TRUE(set_clipboard_text(kUserText));

    const SendTimes t = watch_send([&] { return target.text(); }, "echo late", 10s);
    ASSERT_TRUE(t.row) << target.text().value_or("<none>");
    ASSERT_TRUE(t.offered);
    ASSERT_TRUE(t.back);
    EXPECT_GE(*t.back, 790.0) << "given back before the late reader had read";
    EXPECT_LE(*t.back - *t.row, 500.0) << "given back long after the read";
    EXPECT_EQ(clipboard_text(), std::optional<std::string>(kUserText));
    EXPECT_TRUE(wait_for_text(status, "Sent: echo late", 5s, &last)) << last;
    EXPECT_TRUE(wait_until([&] { return first_tab_sent(state()) == std::vector<int>{0}; }, 5s)) << state();
    // Once: nothing more arrives later.
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(target.text(), std::optional<std::string>("echo late"));
}

TEST_F(PasteReadE2E, WinesNotepadAndWordPadGetTheRowOnceByPasteAndByTyping) {
    const WineProgram programs[] = {
        {"Notepad", {"C:\\windows\\system32\\notepad.exe", "C:\\windows\\notepad.exe"}},
        {"WordPad", {"C:\\Program Files\\Windows NT\\Accessories\\wordpad.exe", "C:\\windows\\system32\\wordpad.exe"}},
    };
    const char* methods[] = {"paste", "typing"};
    for (const WineProgram& program : programs) {
        for (const char* method : methods) {
            SCOPED_TRACE(std::string(program.name) + ", " + method);
            RelaydeskApp relaydesk(std::string("matrix-") + method);
            ASSERT_TRUE(relaydesk.ready()) << relaydesk.error();
            ASSERT_TRUE(relaydesk.write_data_file("Relaydesk.dat", state_with_rows({"row to the editor"}, {}, 0)));
            ASSERT_TRUE(relaydesk.write_data_file("Relaydesk.ini", std::string("[typing]\nmethod = ") + method +
                                                                      "\ndelay_ms = 0\n"));
            ASSERT_TRUE(relaydesk.start()) << relaydesk.error();
            const HWND relaydesk_status = wait_for_child(relaydesk.main_window(), L"Static", kStatusId, 5s);
            ASSERT_NE(relaydesk_status, nullptr);

            std::string error;
            Process editor = Process::launch({.exe = first_present(program.places)}, &error);
            ASSERT_TRUE(editor.valid()) << error;
            const HWND window = wait_for_window({.pid = editor.pid()}, 15s);
            ASSERT_NE(window, nullptr);
            HWND box = nullptr;
            ASSERT_TRUE(wait_until([&] { return (box = text_box_of(window)) != nullptr; }, 5s)) << narrow(class_name_of(window));
            ASSERT_TRUE(bring_to_foreground(window));
            if (!wait_until([&] { return focused_control(window) == box; }, 1s)) {
                ASSERT_TRUE(click_window(box).ok());
            }
            ASSERT_TRUE(wait_until([&] { return focused_control(window) == box; }, 3s));
            const std::string title = window_text(window).value_or("");
            ASSERT_TRUE(wait_for_target(relaydesk.main_window(), title)) << title;
            std::string last;
            EXPECT_TRUE(footer_names_profile(relaydesk.main_window(), title, default_profile_name(), &last)) << last;
            ASSERT_TRUE(set_clipboard_text(kUserText));

            ASSERT_TRUE(press_chord("Ctrl+Alt+V").ok());
            EXPECT_TRUE(wait_for_text(relaydesk_status, "Sent: row to the editor", 10s, &last)) << last;
            EXPECT_TRUE(wait_until([&] { return window_text(box) == std::optional<std::string>("row to the editor"); },
                                   5s))
                << window_text(box).value_or("<none>");
            EXPECT_TRUE(wait_until([] { return clipboard_owner_class() != kOfferClass; }, 5s));
            EXPECT_EQ(clipboard_text(), std::optional<std::string>(kUserText));
            std::this_thread::sleep_for(500ms);
            EXPECT_EQ(window_text(box), std::optional<std::string>("row to the editor")) << "once";
            editor.terminate_tree();
            relaydesk.kill();
        }
    }
}

// Opt-in: medians of 15 sends into a target that reads at once, with the machine's load.
TEST_F(PasteReadE2E, FiguresHotkeyToTheRowAndToTheClipboardBack) {
    wchar_t flag[8] = {};
    if (GetEnvironmentVariableW(L"RELAYDESK_E2E_FIGURES", flag, 8) == 0) GTEST_SKIP() << "RELAYDESK_E2E_FIGURES=1 runs it";
    ASSERT_TRUE(start_app(std::vector<std::string>(15, "figure row"))) << app.error();
    TargetApp target;
    ASSERT_TRUE(target.start(TargetStart{.title = "Reads at once"})) << target.error();
    ASSERT_TRUE(target.focus());
    ASSERT_TRUE(wait_for_target(app.main_window(), "Reads at once"));
    std::vector<double> rows, backs;
    for (int i = 0; i < 15; ++i) {
        ASSERT_TRUE(target.set_text(""));
        ASSERT_TRUE(set_clipboard_text(kUserText));
        ASSERT_TRUE(target.focus());
        const SendTimes t = watch_send([&] { return target.text(); }, "figure row", 10s);
        ASSERT_TRUE(t.row && t.back) << i;
        rows.push_back(*t.row);
        backs.push_back(*t.back);
        ASSERT_TRUE(wait_until([&] { return first_tab_sent(state()).size() == static_cast<std::size_t>(i + 1); }, 5s));
        std::this_thread::sleep_for(300ms);
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const std::string load = read_file("Z:\\proc\\loadavg").value_or("unknown");
    std::printf("[figures] hotkey to row: median %.1f ms; hotkey to clipboard back: median %.1f ms (15 sends); "
                "load: %s\n",
                median(rows), median(backs), load.c_str());
    std::fflush(stdout);
}

}  // namespace
}  // namespace relaydesk::e2e
