// The user's clipboard given back once the target has read the row, in the real Relaydesk.exe:
// a target that reads 800 ms after Ctrl+V gets the row (once) and the user's text comes back
// after; Wine's Notepad and WordPad, by paste and by typing, get the row once and keep the user's
// clipboard. The figures (hotkey to the row, hotkey to the clipboard back) are an opt-in run:
// RELAYDESK_E2E_FIGURES=1, with RELAYDESK_E2E_BASELINE_EXE naming an older build to time alongside.
//
// While a paste waits, the driver never opens the clipboard: a read of ours would render the row
// and count as another program's. It watches the clipboard's owner window instead: the window
// that offers the row while the paste waits, then the one that writes the user's content back.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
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
    std::optional<double> row;      // the box first held the row (when the read that saw it was asked)
    std::optional<double> row_read_returned;  // ... and when that read returned
    std::optional<double> offered;  // the row's offer first seen on the clipboard
    std::optional<double> written;  // the row first on the clipboard, offered or written, and closed
    std::optional<double> back;     // the user's content written back, and closed
};

// How the give-back shows from outside. A program that offers the row gives the clipboard back
// from another window; one that writes the row outright (the older program the figures compare
// with) writes both from the same window, so its second write is the give-back.
enum class GiveBack { other_window, second_write };

// Polls the box and the clipboard's owner from the hotkey until both the row and the give-back
// were seen (or the deadline passed). A write counts once its writer has closed the clipboard.
SendTimes watch_send(const std::function<std::optional<std::string>()>& box_text, const std::string& expected,
                     Millis deadline, GiveBack give_back = GiveBack::other_window) {
    SendTimes times;
    std::optional<DWORD> row_sequence;
    const wchar_t* const row_owner = give_back == GiveBack::other_window ? kOfferClass : kGiveBackClass;
    const Clock::time_point start = Clock::now();
    if (!press_chord("Ctrl+Alt+V").ok()) return times;
    while (Clock::now() - start < deadline && !(times.row && times.back)) {
        const double now = ms_between(start, Clock::now());
        // A write seen half done (its writer still has the clipboard open), or one that happened
        // between the looks (the counter moved), is looked at again next time. A reader holding
        // the clipboard open does not hide a finished write.
        const DWORD sequence = clipboard_sequence();
        const HWND owner_window = GetClipboardOwner();
        const std::wstring owner = owner_window == nullptr ? std::wstring() : class_name_of(owner_window);
        const HWND open = GetOpenClipboardWindow();
        const bool closed = (open == nullptr || open != owner_window) && clipboard_sequence() == sequence;
        if (!times.offered && owner == kOfferClass) times.offered = now;
        if (!row_sequence && closed && owner == row_owner) {
            row_sequence = sequence;
            times.written = now;
        }
        if (!times.back && closed && owner == kGiveBackClass &&
            (give_back == GiveBack::other_window || (row_sequence && *row_sequence != sequence)))
            times.back = now;
        // Two stamps, around the read: a target busy pasting answers only once the row is in, so
        // the row arrived between them.
        if (!times.row && box_text() == std::optional<std::string>(expected)) {
            times.row = now;
            times.row_read_returned = ms_between(start, Clock::now());
        }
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

// One program the figures time, and what its sends took.
struct TimedProgram {
    std::string name;
    std::filesystem::path folder;  // Relaydesk.exe with its data beside it
    GiveBack give_back = GiveBack::other_window;
    std::vector<double> written, rows, rows_read_returned, backs;
    std::vector<double> warm_rows, warm_backs;  // the sends after the first of each start
};

// The older build to compare with: RELAYDESK_E2E_BASELINE_EXE names its Relaydesk.exe (or its
// folder), as a Windows path or a Unix one (then on drive Z:).
std::optional<std::filesystem::path> baseline_folder() {
    wchar_t value[4096];
    const DWORD n = GetEnvironmentVariableW(L"RELAYDESK_E2E_BASELINE_EXE", value, 4096);
    if (n == 0 || n >= 4096) return std::nullopt;
    std::wstring path(value, n);
    if (path.starts_with(L"/")) {
        std::replace(path.begin(), path.end(), L'/', L'\\');
        path = L"Z:" + path;
    }
    std::filesystem::path p(path);
    std::error_code ec;
    return std::filesystem::is_directory(p, ec) ? p : p.parent_path();
}

// The value below which `share` of the sorted values lie (nearest rank).
double percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

std::string spread(const std::vector<double>& values) {
    char text[128];
    std::snprintf(text, sizeof text, "median %.1f ms (25%% %.1f, 75%% %.1f, min %.1f, max %.1f; %zu sends)",
                  percentile(values, 0.5), percentile(values, 0.25), percentile(values, 0.75),
                  *std::min_element(values.begin(), values.end()), *std::max_element(values.begin(), values.end()),
                  values.size());
    return text;
}

std::string load_average() {
    std::string load = read_file("Z:\\proc\\loadavg").value_or("unknown");
    while (!load.empty() && std::isspace(static_cast<unsigned char>(load.back()))) load.pop_back();
    return load;
}

// Opt-in: hotkey to the row in a target that reads at once, and hotkey to the user's clipboard
// given back, 15 sends. With a baseline build given, both programs are timed in the same run:
// blocks of three sends each, the two programs taking turns (and turns about who goes first), so
// that both meet the same load. Only one runs at a time: both want the same hotkey and instance.
// A send is timed as the user meets it, the first after a start included; the figures are also
// given without those.
TEST_F(PasteReadE2E, FiguresHotkeyToTheRowAndToTheClipboardBack) {
    wchar_t flag[8] = {};
    if (GetEnvironmentVariableW(L"RELAYDESK_E2E_FIGURES", flag, 8) == 0) GTEST_SKIP() << "RELAYDESK_E2E_FIGURES=1 runs it";
    std::vector<TimedProgram> programs;
    programs.push_back({.name = "this build", .folder = built_app_dir()});
    if (const auto baseline = baseline_folder()) {
        ASSERT_TRUE(std::filesystem::exists(*baseline / L"Relaydesk.exe")) << narrow(baseline->wstring());
        programs.push_back({.name = "baseline", .folder = *baseline, .give_back = GiveBack::second_write});
    }
    constexpr int kBlocks = 5;
    constexpr int kSendsPerBlock = 3;
    TargetApp target;
    ASSERT_TRUE(target.start(TargetStart{.title = "Reads at once"})) << target.error();
    const std::string load_before = load_average();
    // Block -1 warms up, untimed: one start and send of each program, so that the first timed
    // start does not also pay for what the first program of a Wine session loads.
    for (int block = -1; block < kBlocks; ++block) {
        const int sends = block < 0 ? 1 : kSendsPerBlock;
        for (std::size_t turn = 0; turn < programs.size(); ++turn) {
            TimedProgram& program = programs[(turn + static_cast<std::size_t>(block + 1)) % programs.size()];
            SCOPED_TRACE(program.name + ", block " + std::to_string(block));
            RelaydeskApp relaydesk("figures", program.folder);
            ASSERT_TRUE(relaydesk.ready()) << relaydesk.error();
            ASSERT_TRUE(relaydesk.write_data_file("Relaydesk.dat",
                                                  state_with_rows(std::vector<std::string>(sends, "figure row"), {}, 0)));
            ASSERT_TRUE(relaydesk.start()) << relaydesk.error();
            ASSERT_NE(wait_for_child(relaydesk.main_window(), L"Static", kStatusId, 5s), nullptr);
            ASSERT_TRUE(target.focus());
            ASSERT_TRUE(wait_for_target(relaydesk.main_window(), "Reads at once"));
            const auto sent_count = [&] { return first_tab_sent(relaydesk.read_data_file("Relaydesk.dat").value_or("")).size(); };
            for (int i = 0; i < sends; ++i) {
                ASSERT_TRUE(target.set_text(""));
                ASSERT_TRUE(set_clipboard_text(kUserText));
                ASSERT_TRUE(target.focus());
                std::this_thread::sleep_for(100ms);
                const SendTimes t = watch_send([&] { return target.text(); }, "figure row", 10s, program.give_back);
                ASSERT_TRUE(t.row && t.back && t.written)
                    << "send " << i << ": row " << t.row.has_value() << ", written " << t.written.has_value() << ", back "
                    << t.back.has_value() << ", box " << target.text().value_or("<none>");
                std::printf("[figures] %s, block %d, send %d: on the clipboard %.1f ms, in the target %.1f ms, back %.1f ms\n",
                            program.name.c_str(), block, i, *t.written, *t.row, *t.back);
                if (block >= 0) {
                    program.written.push_back(*t.written);
                    program.rows.push_back(*t.row);
                    program.rows_read_returned.push_back(t.row_read_returned.value_or(*t.row));
                    program.backs.push_back(*t.back);
                }
                if (block >= 0 && i > 0) {
                    program.warm_rows.push_back(*t.row);
                    program.warm_backs.push_back(*t.back);
                }
                ASSERT_TRUE(wait_until([&] { return sent_count() == static_cast<std::size_t>(i + 1); }, 5s));
                EXPECT_EQ(clipboard_text(), std::optional<std::string>(kUserText));
                std::this_thread::sleep_for(300ms);
            }
            relaydesk.kill();
        }
    }
    std::printf("[figures] load before: %s; after: %s\n", load_before.c_str(), load_average().c_str());
    for (const TimedProgram& program : programs) {
        std::printf("[figures] %s (%s)\n", program.name.c_str(), narrow(program.folder.wstring()).c_str());
        std::printf("[figures]   hotkey to the row on the clipboard: %s\n", spread(program.written).c_str());
        std::printf("[figures]   hotkey to the row in the target:    %s\n", spread(program.rows).c_str());
        std::printf("[figures]   ... to the return of the read that saw it: %s\n", spread(program.rows_read_returned).c_str());
        std::printf("[figures]   hotkey to the clipboard back:       %s\n", spread(program.backs).c_str());
        std::printf("[figures]   the same without each start's first send: row %s; back %s\n",
                    spread(program.warm_rows).c_str(), spread(program.warm_backs).c_str());
    }
    std::fflush(stdout);
}

}  // namespace
}  // namespace relaydesk::e2e
