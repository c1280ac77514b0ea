// The real Relaydesk.exe under pressure: hotkeys pressed while its question is open, another
// program holding the clipboard during a paste send, and "Minimize to tray" without a tray icon.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "harness/e2e_harness.hpp"

namespace relaydesk::e2e {
namespace {

constexpr int kStatusId = 1001;

// Another program (here: a thread of this test process) keeps the clipboard open for a while,
// as clipboard managers and remote-desktop clients do.
class ClipboardHolder {
public:
    // Returns once the clipboard is open; false when it could not be opened at all.
    bool hold_for(std::chrono::milliseconds duration) {
        thread_ = std::thread([this, duration] {
            if (OpenClipboard(nullptr) == FALSE) {
                state_ = -1;
                return;
            }
            state_ = 1;
            std::this_thread::sleep_for(duration);
            CloseClipboard();
            state_ = 2;
        });
        return wait_until([&] { return state_.load() != 0; }, 5s) && state_.load() > 0;
    }
    bool released() const { return state_.load() == 2; }
    ~ClipboardHolder() {
        if (thread_.joinable()) thread_.join();
    }

private:
    std::thread thread_;
    std::atomic<int> state_{0};
};

class PressureE2E : public ::testing::Test {
protected:
    bool start(const std::vector<std::string>& rows, const std::string& settings = "") {
        if (!app.ready() || !app.write_data_file("Relaydesk.dat", state_with_rows(rows))) return false;
        if (!settings.empty() && !app.write_data_file("Relaydesk.ini", settings)) return false;
        if (!app.start()) return false;
        status = wait_for_child(app.main_window(), L"Static", kStatusId, 5s);
        return status != nullptr;
    }
    bool start_with_target(const std::vector<std::string>& rows) {
        return start(rows) && target.start(TargetStart{.title = "Target"}) && target.focus() &&
               wait_for_target(app.main_window(), "Target");
    }
    bool wait_status(std::string_view expected, std::string* last) const { return wait_for_text(status, expected, 15s, last); }

    RelaydeskApp app{"pressure"};
    TargetApp target;
    HWND status = nullptr;
};

TEST_F(PressureE2E, TheSendHotkeyPressedTwiceDuringTheDangerQuestionDeliversTheRowOnce) {
    ASSERT_TRUE(start_with_target({"rm -rf /srv/data", "echo next"})) << app.error();
    ASSERT_TRUE(press_chord("Ctrl+Alt+V").ok());
    const auto question = wait_for_dialog(app.pid(), 5s);
    ASSERT_TRUE(question);
    ASSERT_EQ(question->title, "Send a potentially dangerous command?");

    std::string last;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(press_chord("Ctrl+Alt+V").ok());
        EXPECT_TRUE(wait_status("A send is already in progress. Please wait for it to finish.", &last)) << last;
        ASSERT_TRUE(set_window_text(status, ""));  // the second press must report again
    }
    ASSERT_TRUE(dismiss_dialog(question->window, IDYES));
    // A second question would have opened behind the first one; Yes to it would send again.
    EXPECT_FALSE(wait_for_dialog(app.pid(), 1s)) << "a second question opened";
    ASSERT_TRUE(target.wait_for_text("rm -rf /srv/data", 10s, &last)) << last;
    EXPECT_TRUE(wait_status("Sent: rm -rf /srv/data", &last)) << last;
    // Once the send is recorded in the state file, the text shows it arrived exactly once.
    EXPECT_TRUE(wait_until([&] { return first_tab_sent(app.read_data_file("Relaydesk.dat").value_or("")) == std::vector<int>{0}; },
                           5s));
    EXPECT_EQ(target.text(), std::optional<std::string>("rm -rf /srv/data"));
}

TEST_F(PressureE2E, AClipboardHeldBrieflyDuringAPasteSendIsWaitedFor) {
    ASSERT_TRUE(start_with_target({"brief hold row"})) << app.error();
    ASSERT_TRUE(set_clipboard_text("the user's own text"));
    ClipboardHolder holder;
    ASSERT_TRUE(holder.hold_for(150ms));
    ASSERT_TRUE(press_chord("Ctrl+Alt+V").ok());
    std::string last;
    EXPECT_TRUE(target.wait_for_text("brief hold row", 10s, &last)) << last;
    EXPECT_TRUE(wait_status("Sent: brief hold row", &last)) << last;
    EXPECT_TRUE(wait_until([&] { return clipboard_text() == std::optional<std::string>("the user's own text"); }, 5s))
        << clipboard_text().value_or("<none>");
}

TEST_F(PressureE2E, AClipboardHeldTooLongSendsNothingAndKeepsTheUsersText) {
    ASSERT_TRUE(start_with_target({"long hold row"})) << app.error();
    ASSERT_TRUE(set_clipboard_text("the user's own text"));
    ClipboardHolder holder;
    ASSERT_TRUE(holder.hold_for(2000ms));
    ASSERT_TRUE(press_chord("Ctrl+Alt+V").ok());
    std::string last;
    EXPECT_TRUE(wait_status("Failed to send: Another program is holding the clipboard, so your clipboard contents "
                            "could not be saved and nothing was sent.",
                            &last))
        << last;
    ASSERT_TRUE(wait_until([&] { return holder.released(); }, 5s));
    EXPECT_EQ(clipboard_text(), std::optional<std::string>("the user's own text"));
    EXPECT_EQ(target.text(), std::optional<std::string>(""));
    EXPECT_TRUE(first_tab_sent(app.read_data_file("Relaydesk.dat").value_or("")).empty());
}

// Hiding without a notification-area icon (the window is minimised instead) is shown on the
// simulated desktop (tests/app/missing_tray_scenario_test.cpp): under Wine the icon now runs, and
// tray_e2e.cpp shows hiding into it and coming back.

}  // namespace
}  // namespace relaydesk::e2e
