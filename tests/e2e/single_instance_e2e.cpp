// Two starts of Relaydesk.exe released at the same instant (both created suspended, then resumed
// back to back), again and again: each time exactly one program opens its window and the other
// shows the "already running" warning and ends once it is dismissed. And a running copy whose mutex
// we may not open (one started as administrator) still counts as running.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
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

}  // namespace
}  // namespace relaydesk::e2e
