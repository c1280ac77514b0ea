// Two starts of Relaydesk.exe released at the same instant (both created suspended, then resumed
// back to back), again and again: each time exactly one program opens its window and the other
// shows the "already running" warning and ends once it is dismissed.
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

}  // namespace
}  // namespace relaydesk::e2e
