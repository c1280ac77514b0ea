// Start at sign-in in the real program: the Settings > General entry writes and removes the Run
// value, read back with Wine's own reg.exe in the same prefix.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "harness/e2e_harness.hpp"

namespace relaydesk::e2e {
namespace {

constexpr int kStatusId = 1001;
// Written in reg.exe's short root form; every reg call below uses this path as given.
constexpr char kRunKey[] = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";

std::filesystem::path reg_exe() {
    wchar_t dir[MAX_PATH] = {};
    const UINT n = GetSystemDirectoryW(dir, MAX_PATH);
    // GetSystemDirectoryW returns the length without the terminating null, so exactly n characters
    // are kept. This finds the reg.exe of the same prefix the program runs in.
    return std::filesystem::path(std::wstring(dir, n)) / L"reg.exe";
}

// reg.exe's exit code, or absent when it did not finish.
std::optional<DWORD> reg(const std::vector<std::string>& args) {
    // Absent when reg.exe could not be launched or did not end within 10s. The tests rely on query
    // returning 0 when the value exists and 1 when it does not.
    std::string error;
    Process p = Process::launch(LaunchOptions{reg_exe(), args, {}}, &error);
    if (!p.valid()) return std::nullopt;
    return p.wait_for_exit(10s);
}

// The data of the value "Relaydesk" as `reg export` writes it; absent when there is none.
std::optional<std::string> exported_run_value(const std::filesystem::path& folder) {
    const std::filesystem::path out = folder / L"run.reg";
    // /y overwrites a run.reg left by an earlier call without asking.
    if (reg({"export", kRunKey, narrow(out.wstring()), "/y"}) != 0u) return std::nullopt;
    const auto bytes = read_file(out);
    // Fewer than 2 bytes cannot even hold the byte-order mark.
    if (!bytes || bytes->size() < 2) return std::nullopt;
    // UTF-16LE with a byte-order mark.
    std::wstring text((bytes->size() - 2) / 2, L'\0');
    // Skips the 2-byte mark; an odd trailing byte is dropped by the division by 2.
    std::memcpy(text.data(), bytes->data() + 2, text.size() * 2);
    const std::string utf8 = narrow(text);
    const std::string prefix = "\"Relaydesk\"=\"";
    const std::size_t at = utf8.find(prefix);
    if (at == std::string::npos) return std::nullopt;
    std::string value;
    // A backslash takes the next character literally, so the exported "\"C:\\Old\"" gives "C:\Old"
    // in quotes. The first unescaped quote ends the value, and reaching the end without one gives
    // nothing.
    for (std::size_t i = at + prefix.size(); i < utf8.size(); ++i) {
        if (utf8[i] == '\\' && i + 1 < utf8.size()) value += utf8[++i];
        else if (utf8[i] == '"') return value;
        else value += utf8[i];
    }
    return std::nullopt;
}

class StartAtSignInE2E : public ::testing::Test {
protected:
    // Clears the value before and after each test so none carries over between tests. The result
    // is ignored because the value may not exist.
    void SetUp() override { reg({"delete", kRunKey, "/v", "Relaydesk", "/f"}); }
    void TearDown() override { reg({"delete", kRunKey, "/v", "Relaydesk", "/f"}); }
    // The same entry toggles: chosen with no value present it adds one, chosen again it removes
    // it.
    bool choose_startup_entry() {
        // Settings > General > the second entry.
        return press_menu_keys(app.pid(), {"F10", "Right", "Right", "Down", "Right", "Down", "Enter"});
    }
    RelaydeskApp app{"startup"};
};

TEST_F(StartAtSignInE2E, TheEntryWritesAndRemovesTheRunValue) {
    ASSERT_TRUE(app.ready() && app.start()) << app.error();
    HWND status = wait_for_child(app.main_window(), L"Static", kStatusId, 5s);
    ASSERT_TRUE(status);
    ASSERT_TRUE(wait_until([&] { return is_visible(app.main_window()); }, 5s));
    ASSERT_TRUE(bring_to_foreground(app.main_window()));
    // Exit code 1 from query: there is no value yet.
    ASSERT_EQ(reg({"query", kRunKey, "/v", "Relaydesk"}), 1u) << "no value before";

    ASSERT_TRUE(choose_startup_entry());
    std::string last;
    EXPECT_TRUE(wait_for_text(status, "Added to Windows startup.", 5s, &last)) << last;
    EXPECT_EQ(reg({"query", kRunKey, "/v", "Relaydesk"}), 0u);
    // The data is this copy's exe path in double quotes.
    EXPECT_EQ(exported_run_value(app.folder()), "\"" + narrow(app.exe().wstring()) + "\"");

    ASSERT_TRUE(choose_startup_entry());
    EXPECT_TRUE(wait_for_text(status, "Removed from Windows startup.", 5s, &last)) << last;
    EXPECT_EQ(reg({"query", kRunKey, "/v", "Relaydesk"}), 1u);
    EXPECT_EQ(app.close(), 0u);
}

TEST_F(StartAtSignInE2E, AValueOfAnotherCopyIsReplacedByThisOne) {
    // A value for another path already exists, yet choosing the entry adds this copy's path in its
    // place rather than removing it.
    ASSERT_EQ(reg({"add", kRunKey, "/v", "Relaydesk", "/t", "REG_SZ", "/d", "\"C:\\Old\\Relaydesk.exe\"", "/f"}), 0u);
    ASSERT_TRUE(app.ready() && app.start()) << app.error();
    HWND status = wait_for_child(app.main_window(), L"Static", kStatusId, 5s);
    ASSERT_TRUE(status);
    ASSERT_TRUE(wait_until([&] { return is_visible(app.main_window()); }, 5s));
    ASSERT_TRUE(bring_to_foreground(app.main_window()));
    ASSERT_TRUE(choose_startup_entry());
    std::string last;
    EXPECT_TRUE(wait_for_text(status, "Added to Windows startup.", 5s, &last)) << last;
    EXPECT_EQ(exported_run_value(app.folder()), "\"" + narrow(app.exe().wstring()) + "\"");
    EXPECT_EQ(app.close(), 0u);
}

}  // namespace
}  // namespace relaydesk::e2e
