// Typing that arrives, in the real Relaydesk.exe: a target that loses keys coming faster than it
// can take them (as a remote session does) receives every character when its delivery profile's
// pace is above its limit; Wine's console, which takes nothing but the keyboard layout's keys, runs a row typed
// with them.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/send/delivery_profiles.hpp"
#include "harness/e2e_harness.hpp"
#include "target_footer.hpp"

namespace relaydesk::e2e {
namespace {

constexpr int kStatusId = 1001;
constexpr int kDropWithinMs = 15;

class TypingArrivesE2E : public ::testing::Test {
protected:
    std::string state() const { return app.read_data_file("Relaydesk.dat").value_or(""); }

    RelaydeskApp app{"typing"};
    HWND status = nullptr;
};

TEST_F(TypingArrivesE2E, ATargetThatDropsFastKeysGetsEveryCharacterAtAPaceAboveItsLimit) {
    const std::string row = "The quick brown fox jumps over 13 lazy dogs.";
    // The target really loses keys that come too fast: typed all at once, most of them go.
    {
        TargetApp fast;
        ASSERT_TRUE(fast.start({.title = "Remote session (fast)", .drop_keys_within_ms = kDropWithinMs})) << fast.error();
        ASSERT_TRUE(fast.focus());
        ASSERT_TRUE(type_text(row).ok());
        // Every key that goes in is seen before the first check below returns.
        ASSERT_TRUE(wait_until([&] { return !fast.text().value_or("").empty(); }, 5s));
        Sleep(300);
        EXPECT_LT(fast.text().value_or("").size(), row.size() / 2) << fast.text().value_or("");
    }

    // The settings type with no pause at all; the target's profile sets a pace above its limit.
    send::DeliveryProfile remote;
    remote.name = "Slow remote session";
    remote.executable = "target_app.exe";
    remote.method = SendMethod::typing;
    remote.typing_pace_ms = 25;
    const send::DeliveryProfile profiles[] = {remote};
    ASSERT_TRUE(app.ready()) << app.error();
    ASSERT_TRUE(app.write_data_file("Relaydesk.dat", state_with_rows({row, "next"}, {}, 0)));
    ASSERT_TRUE(app.write_data_file("Relaydesk.ini", "[typing]\nmethod = typing\ndelay_ms = 0\n"));
    ASSERT_TRUE(app.write_data_file(std::string(send::DELIVERY_PROFILES_FILE_NAME), send::delivery_profiles_to_bytes(profiles)));
    ASSERT_TRUE(app.start()) << app.error();
    status = wait_for_child(app.main_window(), L"Static", kStatusId, 5s);
    ASSERT_NE(status, nullptr);
    TargetApp target;
    ASSERT_TRUE(target.start({.title = "Remote session", .drop_keys_within_ms = kDropWithinMs})) << target.error();
    ASSERT_TRUE(target.focus());
    ASSERT_TRUE(wait_for_target(app.main_window(), "Remote session"));
    std::string last;
    EXPECT_TRUE(footer_names_profile(app.main_window(), "Remote session", remote.name, &last)) << last;

    ASSERT_TRUE(press_chord("Ctrl+Alt+V").ok());
    EXPECT_TRUE(target.wait_for_text(row, 20s, &last)) << last;
    EXPECT_TRUE(wait_for_text(status, "Sent: " + row, 10s, &last)) << last;
    EXPECT_TRUE(wait_until([&] { return first_tab_sent(state()) == std::vector<int>{0}; }, 5s)) << state();
}

// Starts cmd in a console of its own, as `wine start cmd` does; Wine shows it in a
// WineConsoleClass window.
class ConsoleProcess {
public:
    bool start(const std::wstring& title) {
        wchar_t system[MAX_PATH];
        if (GetSystemDirectoryW(system, MAX_PATH) == 0) return false;
        std::wstring command = L"cmd.exe /k title " + title;
        STARTUPINFOW si{};
        si.cb = sizeof si;
        si.lpTitle = const_cast<wchar_t*>(title.c_str());
        return CreateProcessW((std::wstring(system) + L"\\cmd.exe").c_str(), command.data(), nullptr, nullptr, FALSE,
                              CREATE_NEW_CONSOLE, nullptr, nullptr, &si, &info_) != FALSE;
    }
    ~ConsoleProcess() {
        if (info_.hProcess) {
            TerminateProcess(info_.hProcess, 0);
            CloseHandle(info_.hProcess);
            CloseHandle(info_.hThread);
        }
    }

private:
    PROCESS_INFORMATION info_{};
};

// The console takes only layout keys: the built-in delivery profile for WineConsoleClass
// chooses them, with nothing set by the user.
TEST_F(TypingArrivesE2E, WinesConsoleRunsARowTypedWithLayoutKeysAndAutoEnter) {
    wchar_t windows_dir[MAX_PATH];
    ASSERT_GT(GetWindowsDirectoryW(windows_dir, MAX_PATH), 0u);
    const std::filesystem::path out = std::filesystem::path(windows_dir).root_path() / "relaydesk_console_echo.txt";
    std::error_code ec;
    std::filesystem::remove(out, ec);
    const std::string row = "echo 42 > " + out.string();

    ASSERT_TRUE(app.ready()) << app.error();
    ASSERT_TRUE(app.write_data_file("Relaydesk.dat", state_with_rows({row}, {}, 0)));
    ASSERT_TRUE(app.write_data_file(
        "Relaydesk.ini", "[typing]\nmethod = typing\ndelay_ms = 20\n[behavior]\nauto_enter = true\npost_send_key_delay_ms = 0\n"));
    ASSERT_TRUE(app.start()) << app.error();
    ConsoleProcess console;
    ASSERT_TRUE(console.start(L"Relaydesk console"));
    const HWND window = wait_for_window(WindowQuery{0, L"WineConsoleClass", std::nullopt, true}, 15s);
    ASSERT_NE(window, nullptr);
    SetForegroundWindow(window);
    ASSERT_TRUE(wait_until([&] { return GetForegroundWindow() == window; }, 5s));
    const std::string title = window_text(window).value_or("");
    ASSERT_TRUE(wait_for_target(app.main_window(), title));
    std::string last;
    EXPECT_TRUE(footer_names_profile(app.main_window(), title, "Wine console", &last)) << last;

    ASSERT_TRUE(press_chord("Ctrl+Alt+V").ok());
    // cmd creates the file before it writes to it: wait for what it writes.
    EXPECT_TRUE(wait_until([&] { return read_file(out).value_or("").starts_with("42"); }, 20s))
        << "the echo command did not run: " << read_file(out).value_or("<no file>");
    EXPECT_TRUE(wait_until([&] { return first_tab_sent(state()) == std::vector<int>{0}; }, 5s)) << state();
    std::filesystem::remove(out, ec);
}

}  // namespace
}  // namespace relaydesk::e2e
