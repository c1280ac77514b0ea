// Two starts of Relaydesk.exe released at the same instant (both created suspended, then resumed
// back to back), again and again: each time exactly one program opens its window and the other
// shows the "already running" warning and ends once it is dismissed. And a running copy whose mutex
// we may not open (one started as administrator) still counts as running. A copy that finds its data
// folder held by another one (another session's, another computer's) says so and writes nothing; the
// second start hands over only to a window of the same program.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>

#include "harness/e2e_harness.hpp"

namespace relaydesk::e2e {
namespace {

constexpr int kRounds = 20;
constexpr char kAlreadyRunning[] = "Relaydesk is already running.\nIt can't be started twice.";

TEST(SingleInstanceE2E, TwoSimultaneousStartsGiveOneProgramAndOneWarning) {
    RelaydeskApp app("double-start");
    ASSERT_TRUE(app.ready()) << app.error();
    ASSERT_TRUE(app.write_data_file("Relaydesk.dat", state_with_rows({"row"})));

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::array<Process, 2> starts;
        for (Process& p : starts) {
            std::string error;
            p = Process::launch(LaunchOptions{.exe = app.exe(), .suspended = true}, &error);
            ASSERT_TRUE(p.valid()) << error;
        }
        for (Process& p : starts) ASSERT_TRUE(p.resume());

        // One shows the main window, the other the warning; which one is up to the scheduler.
        std::array<HWND, 2> mains{};
        std::array<std::optional<DialogInfo>, 2> warnings;
        const bool settled = wait_until(
            [&] {
                for (int i = 0; i < 2; ++i) {
                    if (!mains[i]) mains[i] = find_window(WindowQuery{.pid = starts[i].pid(), .class_name = kMainWindowClass, .visible_only = false});
                    if (!warnings[i]) warnings[i] = find_dialog(starts[i].pid());
                }
                return (mains[0] && warnings[1]) || (mains[1] && warnings[0]);
            },
            15s);
        ASSERT_TRUE(settled) << "main windows " << (mains[0] != nullptr) << (mains[1] != nullptr) << ", warnings "
                             << warnings[0].has_value() << warnings[1].has_value();
        const int running = mains[0] ? 0 : 1;
        const int refused = 1 - running;
        EXPECT_FALSE(mains[refused]) << "both programs opened a window";
        EXPECT_FALSE(warnings[running]) << "the running program also warned";
        EXPECT_EQ(warnings[refused]->text, kAlreadyRunning);

        // The refused start ends once its warning is dismissed, and never opened a window.
        ASSERT_TRUE(dismiss_dialog(warnings[refused]->window, IDOK));
        EXPECT_EQ(starts[refused].wait_for_exit(10s), 0u);
        EXPECT_FALSE(find_window(WindowQuery{.pid = starts[refused].pid(), .class_name = kMainWindowClass,
                                             .visible_only = false}));
        EXPECT_TRUE(starts[running].running());

        starts[running].terminate_tree();
        ASSERT_FALSE(starts[running].running());
    }
}

// A copy started as administrator owns a mutex that a normal start may not open: CreateMutex then
// fails with "access denied" rather than reporting "already exists". That copy is running all the
// same. The test holds the mutex with an empty access list, which has the same effect.
TEST(SingleInstanceE2E, AMutexThatMayNotBeOpenedCountsAsARunningCopy) {
    SECURITY_DESCRIPTOR descriptor{};
    ASSERT_TRUE(InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION));
    ACL empty_list{};
    ASSERT_TRUE(InitializeAcl(&empty_list, sizeof empty_list, ACL_REVISION));
    ASSERT_TRUE(SetSecurityDescriptorDacl(&descriptor, TRUE, &empty_list, FALSE));
    SECURITY_ATTRIBUTES attributes{sizeof attributes, &descriptor, FALSE};
    const HANDLE held = CreateMutexW(&attributes, FALSE, L"Local\\Relaydesk.SingleInstance");
    ASSERT_TRUE(held) << GetLastError();
    struct Closer {
        HANDLE h;
        ~Closer() { CloseHandle(h); }
    } closer{held};
    // The set-up works here: opening it for full access is refused.
    SetLastError(0);
    const HANDLE again = CreateMutexW(nullptr, FALSE, L"Local\\Relaydesk.SingleInstance");
    const DWORD error = GetLastError();
    if (again) CloseHandle(again);
    ASSERT_EQ(again, nullptr);
    ASSERT_EQ(error, static_cast<DWORD>(ERROR_ACCESS_DENIED));

    RelaydeskApp app("denied-mutex");
    ASSERT_TRUE(app.ready()) << app.error();
    std::string launch_error;
    Process start = Process::launch(LaunchOptions{.exe = app.exe()}, &launch_error);
    ASSERT_TRUE(start.valid()) << launch_error;
    const std::optional<DialogInfo> warning = wait_for_dialog(start.pid(), 15s);
    ASSERT_TRUE(warning) << "no warning; main window: "
                         << (find_window(WindowQuery{.pid = start.pid(), .class_name = kMainWindowClass,
                                                     .visible_only = false}) != nullptr);
    EXPECT_EQ(warning->text, kAlreadyRunning);
    EXPECT_FALSE(find_window(WindowQuery{.pid = start.pid(), .class_name = kMainWindowClass, .visible_only = false}));
    ASSERT_TRUE(dismiss_dialog(warning->window, IDOK));
    EXPECT_EQ(start.wait_for_exit(10s), 0u);
}

constexpr char kFolderInUsePrefix[] =
    "Relaydesk is already running with this data folder, in another session or on another computer:\n";
constexpr char kFolderInUseSuffix[] = "\nIt can't be started twice on the same data.";

// Every file below `folder` with its bytes and time of last change.
std::map<std::wstring, std::pair<std::string, std::filesystem::file_time_type>> folder_snapshot(
    const std::filesystem::path& folder) {
    std::map<std::wstring, std::pair<std::string, std::filesystem::file_time_type>> out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        out[entry.path().lexically_relative(folder).wstring()] = {read_file(entry.path()).value_or("<unreadable>"),
                                                                  entry.last_write_time()};
    }
    return out;
}

HANDLE hold_folder_lock(const std::filesystem::path& folder) {
    return CreateFileW((folder / L"Relaydesk.lock").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                       FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

// The mutex is per session, so a copy in another session (or on another computer using one folder on
// a share) passes it. What stops it is the lock file its data folder holds; under Wine there is one
// session, so this test holds that lock the way a running copy does.
TEST(SingleInstanceE2E, ACopyWhoseDataFolderIsInUseSaysSoAndWritesNothing) {
    RelaydeskApp app("folder-lock");
    ASSERT_TRUE(app.ready()) << app.error();
    ASSERT_TRUE(app.write_data_file("Relaydesk.dat", state_with_rows({"mine", "yours"})));
    ASSERT_TRUE(app.write_data_file("Relaydesk.ini", "[behavior]\nlanguage = en\n"));
    HANDLE held = hold_folder_lock(app.folder());
    ASSERT_NE(held, INVALID_HANDLE_VALUE) << GetLastError();
    const auto before = folder_snapshot(app.folder());

    std::string launch_error;
    Process start = Process::launch(LaunchOptions{.exe = app.exe()}, &launch_error);
    ASSERT_TRUE(start.valid()) << launch_error;
    const std::optional<DialogInfo> warning = wait_for_dialog(start.pid(), 15s);
    ASSERT_TRUE(warning) << "no warning; main window: "
                         << (find_window(WindowQuery{.pid = start.pid(), .class_name = kMainWindowClass,
                                                     .visible_only = false}) != nullptr);
    EXPECT_EQ(warning->title, "Relaydesk");
    EXPECT_TRUE(warning->text.starts_with(kFolderInUsePrefix)) << warning->text;
    EXPECT_TRUE(warning->text.ends_with(kFolderInUseSuffix)) << warning->text;
    EXPECT_NE(warning->text.find(narrow(app.folder().filename().wstring())), std::string::npos)
        << "the warning does not name the folder: " << warning->text;
    EXPECT_FALSE(find_window(WindowQuery{.pid = start.pid(), .class_name = kMainWindowClass, .visible_only = false}));
    ASSERT_TRUE(dismiss_dialog(warning->window, IDOK));
    EXPECT_EQ(start.wait_for_exit(10s), 0u);
    EXPECT_TRUE(folder_snapshot(app.folder()) == before) << "the refused start changed the folder";

    // Once the folder is free the program starts, and it holds the folder for as long as it runs.
    CloseHandle(held);
    ASSERT_TRUE(app.start()) << app.error();
    const HANDLE second = hold_folder_lock(app.folder());
    const DWORD error = GetLastError();
    if (second != INVALID_HANDLE_VALUE) CloseHandle(second);
    EXPECT_EQ(second, INVALID_HANDLE_VALUE) << "the running program does not hold its data folder";
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(app.close(), 0u);
    EXPECT_TRUE(wait_until([&] { return !std::filesystem::exists(app.folder() / L"Relaydesk.lock"); }, 5s))
        << "the lock file outlived the program";
}

// A window of our class in another program, standing in for one that squats on the name.
class DecoyMainWindow {
public:
    DecoyMainWindow() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &DecoyMainWindow::proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kMainWindowClass;
        RegisterClassW(&wc);
        window_ = CreateWindowExW(0, kMainWindowClass, L"Relaydesk", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr,
                                  nullptr, wc.hInstance, nullptr);
        if (window_) ShowWindow(window_, SW_SHOWNOACTIVATE);
        shows_asked_ = 0;
    }
    ~DecoyMainWindow() {
        if (window_) DestroyWindow(window_);
        UnregisterClassW(kMainWindowClass, GetModuleHandleW(nullptr));
    }
    HWND window() const { return window_; }
    static int shows_asked() { return shows_asked_; }
    static void pump() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }

private:
    static LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
        if (msg == RegisterWindowMessageW(L"Relaydesk.ShowRunningWindow")) ++shows_asked_;
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    static inline int shows_asked_ = 0;
    HWND window_ = nullptr;
};

// A second start asks the running copy to come back; it asks only a window whose process runs the
// same Relaydesk.exe, never another program's window that took our class name (which would get
// the right to take the foreground).
TEST(SingleInstanceE2E, TheSecondStartHandsOverOnlyToTheSameProgramsWindow) {
    RelaydeskApp app("hand-over");
    ASSERT_TRUE(app.ready()) << app.error();
    DecoyMainWindow decoy;
    ASSERT_TRUE(decoy.window()) << GetLastError();

    const auto second_start_warns = [&](std::string* why) {
        std::string error;
        Process second = Process::launch(LaunchOptions{.exe = app.exe()}, &error);
        if (!second.valid()) return *why = error, false;
        std::optional<DialogInfo> warning;
        wait_until(
            [&] {
                DecoyMainWindow::pump();
                warning = find_dialog(second.pid());
                return warning.has_value();
            },
            15s);
        if (!warning) return *why = "no warning", false;
        if (warning->text != kAlreadyRunning) return *why = "warning: " + warning->text, false;
        if (!dismiss_dialog(warning->window, IDOK)) return *why = "warning not dismissed", false;
        if (second.wait_for_exit(10s) != 0u) return *why = "the second start did not end", false;
        DecoyMainWindow::pump();
        return true;
    };

    // Only the decoy and a mutex of that name: the start warns and leaves the decoy alone.
    {
        const HANDLE mutex = CreateMutexW(nullptr, FALSE, L"Local\\Relaydesk.SingleInstance");
        ASSERT_TRUE(mutex) << GetLastError();
        std::string why;
        const bool warned = second_start_warns(&why);
        CloseHandle(mutex);
        ASSERT_TRUE(warned) << why;
        EXPECT_EQ(DecoyMainWindow::shows_asked(), 0) << "another program's window was handed the foreground";
    }

    // The real program, minimised, with the decoy above it: the program comes back, the decoy is not asked.
    ASSERT_TRUE(app.start()) << app.error();
    HWND main = app.main_window();
    ASSERT_TRUE(wait_until([&] { return is_visible(main); }, 5s));
    PostMessageW(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ASSERT_TRUE(wait_until([&] { return IsIconic(main) || !is_visible(main); }, 5s));
    SetWindowPos(decoy.window(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    std::string why;
    ASSERT_TRUE(second_start_warns(&why)) << why;
    EXPECT_TRUE(wait_until([&] { return is_visible(main) && !IsIconic(main); }, 5s))
        << "the running program did not come back";
    EXPECT_EQ(DecoyMainWindow::shows_asked(), 0) << "another program's window was handed the foreground";
    EXPECT_EQ(app.close(), 0u);
}

}  // namespace
}  // namespace relaydesk::e2e
