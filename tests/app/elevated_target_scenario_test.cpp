// Windows of processes at a higher integrity level than ours (administrator windows while we run
// normally) drop our keys without an error: send, capture and broadcast refuse them up front.
#include "sim/app_fixture.hpp"

namespace relaydesk::sim {
namespace {

using Rows = std::vector<std::string>;
using Marks = std::vector<std::size_t>;

constexpr const char* ELEVATED_STATUS =
    "The target window runs as administrator, so nothing was done. Start Relaydesk as administrator too.";

class ElevatedTarget : public AppFixture {};

TEST_F(ElevatedTarget, SendIsRefusedUnlessWeRunAtTheSameLevel) {
    struct Case {
        const char* name;
        std::optional<std::uint32_t> target, own;
        bool sent;
    };
    const Case cases[] = {
        {"administrator window, normal start", send::INTEGRITY_HIGH, send::INTEGRITY_MEDIUM, false},
        {"process we may not query", std::nullopt, send::INTEGRITY_MEDIUM, false},
        {"system process even from an administrator start", send::INTEGRITY_SYSTEM, send::INTEGRITY_HIGH, false},
        {"both administrator", send::INTEGRITY_HIGH, send::INTEGRITY_HIGH, true},
        {"low-integrity sandbox", send::INTEGRITY_LOW, send::INTEGRITY_MEDIUM, true},
    };
    for (const Case& c : cases) {
        for (const SendMethod method : {SendMethod::paste, SendMethod::typing}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::string(send_method_name(method)));
            reset_world();
            TrellyApp& a = start_with_target({"echo one", "echo two"});
            a.settings_for_testing().send_method = method;
            a.settings_for_testing().auto_enter = true;
            desktop.window(target).integrity = c.target;
            desktop.own_integrity = c.own;
            desktop.set_clipboard("mine");
            const std::uint32_t seq = desktop.clipboard_seq;
            EXPECT_EQ(a.send_selected(), c.sent);
            if (c.sent) {
                EXPECT_EQ(typed(), "echo one<Enter>");
                continue;
            }
            EXPECT_EQ(ui.status(), ELEVATED_STATUS);
            EXPECT_TRUE(desktop.injected.empty()) << "not even AUTO ENTER";
            EXPECT_EQ(desktop.clipboard_seq, seq) << "the clipboard is not touched";
            EXPECT_TRUE(saved_state().tabs[0].sent_indices.empty());
            EXPECT_EQ(saved_state().tabs[0].selected_index, 0u);
            EXPECT_TRUE(a.session_logs().sends().empty());
        }
    }
}

TEST_F(ElevatedTarget, ContinuousSendStopsAtTheFirstRowWithTheReason) {
    TrellyApp& a = start_with_target({"one", "two", "three"});
    desktop.window(target).integrity = send::INTEGRITY_HIGH;
    a._start_continuous_send();
    scheduler.advance(5000);
    EXPECT_FALSE(a.continuous_sending());
    EXPECT_NE(ui.status().find("runs as administrator"), std::string::npos) << ui.status();
    EXPECT_TRUE(saved_state().tabs[0].sent_indices.empty());
    EXPECT_TRUE(desktop.injected.empty());
}

TEST_F(ElevatedTarget, CaptureSendsNoCopyKeysAndKeepsTheTab) {
    TrellyApp& a = start_with_rows({"keep"});
    const WindowHandle source = focus_new_window("Administrator: Command Prompt");
    desktop.window(source).integrity = send::INTEGRITY_HIGH;
    desktop.window(source).selection = "secret";
    a.capture_active_selection();
    EXPECT_EQ(ui.status(), ELEVATED_STATUS);
    EXPECT_TRUE(desktop.injected.empty());
    EXPECT_EQ(saved_state().tabs[0].items, (Rows{"keep"}));
}

TEST_F(ElevatedTarget, BroadcastCountsSuchWindowsAsFailedAndSaysWhy) {
    TrellyApp& a = start_with_rows({"echo hi", "next"});
    const WindowHandle normal = desktop.open_window("Editor");
    const WindowHandle admin = desktop.open_window("Administrator: PowerShell");
    const WindowHandle unknown = desktop.open_window("Service console");
    desktop.window(admin).integrity = send::INTEGRITY_HIGH;
    desktop.window(unknown).integrity = std::nullopt;
    a._open_broadcast_dialog();
    ui.broadcast_choose({0, 1, 2});
    EXPECT_EQ(desktop.window(normal).text, "echo hi");
    EXPECT_EQ(desktop.window(admin).text, "");
    EXPECT_EQ(desktop.window(unknown).text, "");
    EXPECT_EQ(ui.status(),
              "Broadcast sent to 1 window(s); 2 failed. Warning: 2 of them run as administrator; start Relaydesk "
              "as administrator to reach them.");
    EXPECT_EQ(saved_state().tabs[0].sent_indices, (Marks{0}));

    // Every chosen window refused: nothing is marked.
    ui.click_rows({1});
    a._open_broadcast_dialog();
    ui.broadcast_choose({1});
    EXPECT_EQ(ui.status(),
              "Broadcast failed for all 1 window(s). Warning: 1 of them run as administrator; start Relaydesk "
              "as administrator to reach them.");
    EXPECT_EQ(saved_state().tabs[0].sent_indices, (Marks{0}));
}

}  // namespace
}  // namespace relaydesk::sim
