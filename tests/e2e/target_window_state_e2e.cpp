// Bringing the target forward in the real Relaydesk.exe leaves its size alone: a maximised
// target is still maximised after a send (from Relaydesk and by the hotkey in the target) and
// after a capture, and a minimised one comes back and gets the row.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/e2e_harness.hpp"

namespace relaydesk::e2e {
namespace {

constexpr int kStatusId = 1001;
constexpr int kSendButtonId = 1011;

class TargetWindowStateE2E : public ::testing::Test {
protected:
    bool start(const std::vector<std::string>& rows) {
        if (!app.ready() || !app.write_data_file("Relaydesk.dat", state_with_rows(rows))) return false;
        if (!app.start()) return false;
        status = wait_for_child(app.main_window(), L"Static", kStatusId, 5s);
        if (!status || !target.start(TargetStart{.title = "Target"})) return false;
        return target.focus() && wait_for_target(app.main_window(), "Target");
    }
    bool show_target(int command, bool (*in_state)(HWND)) {
        ShowWindowAsync(target.window(), command);
        return wait_until([&] { return in_state(target.window()); }, 5s);
    }
    // The Send button, pressed with Relaydesk in front: the target has to be brought forward.
    bool press_send_button() {
        const HWND button = find_child(app.main_window(), L"Button", kSendButtonId);
        return button != nullptr && bring_to_foreground(app.main_window()) && send_message(button, BM_CLICK).has_value();
    }

    RelaydeskApp app{"target-state"};
    TargetApp target;
    HWND status = nullptr;
};

bool zoomed(HWND window) { return IsZoomed(window) != FALSE; }
bool iconic(HWND window) { return IsIconic(window) != FALSE; }

TEST_F(TargetWindowStateE2E, AMaximisedTargetStaysMaximisedThroughSends) {
    ASSERT_TRUE(start({"one", "two"})) << app.error() << target.error();
    ASSERT_TRUE(show_target(SW_MAXIMIZE, zoomed));
    std::string last;

    // By the button, with Relaydesk in front: the target is brought forward.
    ASSERT_TRUE(press_send_button());
    EXPECT_TRUE(wait_for_text(status, "Sent: one", 10s, &last)) << last;
    ASSERT_TRUE(target.wait_for_text("one", 5s, &last)) << last;
    EXPECT_TRUE(zoomed(target.window()));

    // By the hotkey in the target.
    ASSERT_TRUE(target.focus());
    ASSERT_TRUE(press_chord("Ctrl+Alt+V").ok());
    ASSERT_TRUE(target.wait_for_text("onetwo", 10s, &last)) << last;
    EXPECT_TRUE(zoomed(target.window()));
}

TEST_F(TargetWindowStateE2E, AMaximisedTargetStaysMaximisedThroughACapture) {
    ASSERT_TRUE(start({"old row"})) << app.error() << target.error();
    ASSERT_TRUE(show_target(SW_MAXIMIZE, zoomed));
    ASSERT_TRUE(target.set_text("captured row"));
    ASSERT_TRUE(target.focus());
    std::string last;
    ASSERT_TRUE(send_message(target.edit(), EM_SETSEL, 0, -1).has_value());
    ASSERT_TRUE(press_chord("Ctrl+Alt+C").ok());
    EXPECT_TRUE(wait_for_text(status, "Captured 1 item(s).", 10s, &last)) << last;
    EXPECT_TRUE(zoomed(target.window()));
}

TEST_F(TargetWindowStateE2E, AMinimisedTargetIsRestoredAndGetsTheRow) {
    ASSERT_TRUE(start({"one"})) << app.error() << target.error();
    ASSERT_TRUE(show_target(SW_MINIMIZE, iconic));
    ASSERT_TRUE(press_send_button());
    std::string last;
    ASSERT_TRUE(target.wait_for_text("one", 10s, &last)) << last;
    EXPECT_FALSE(iconic(target.window()));
    EXPECT_FALSE(zoomed(target.window()));
}

}  // namespace
}  // namespace relaydesk::e2e
