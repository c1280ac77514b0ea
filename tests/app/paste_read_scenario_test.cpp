// A paste gives the user's clipboard back once the target has read the row: at once for a
// target that reads at once, after a late reader, never before; a target that never reads fails
// the send; a clipboard manager reading first leaves the fixed delay.
#include "app/delivery_engine.hpp"
#include "sim/app_fixture.hpp"

namespace relaydesk::sim {
namespace {

using Rows = std::vector<std::string>;

constexpr std::uint32_t MANAGER_PROCESS = 4242;
constexpr std::uint32_t TARGET_PROCESS = 2000;  // what open_window gives

class PasteRead : public AppFixture {
protected:
    // The target was in front; the user is back in Relaydesk with "mine" on the clipboard.
    TrellyApp& ready(Rows rows) {
        TrellyApp& a = start_with_target(std::move(rows));
        desktop.foreground = desktop.own_window;
        scheduler.advance(WINDOW_TRACKER_INTERVAL_MS);
        desktop.set_clipboard("mine");
        // When the paste key went out, and when our clipboard writes happened after it.
        desktop.on_input = [this] {
            if (!paste_at) paste_at = scheduler.now_ms();
        };
        return a;
    }
    std::optional<std::int64_t> paste_at;
};

TEST_F(PasteRead, TheClipboardComesBackWhenTheTargetHasReadTheRow) {
    struct Case {
        const char* name;
        std::optional<int> read_after_ms;  // nullopt: the target never reads
        std::optional<std::uint32_t> reads_each_copy;  // a process that reads every clipboard change
        bool sent;
        std::int64_t back_at_least_ms, back_at_most_ms;  // after the paste key
        const char* status;
        bool target_watches = false;  // the target's own window watches the clipboard
    };
    const Case cases[] = {
        {"reads at once", 0, std::nullopt, true, 0, 10, "Sent: echo one"},
        {"reads 800 ms late", 800, std::nullopt, true, 800, 860, "Sent: echo one"},
        {"never reads", std::nullopt, std::nullopt, false, 3000, 3060,
         "Failed to send: The target did not read the pasted text within 3 s, so your clipboard was given back and "
         "the row was not marked as sent."},
        {"a clipboard manager reads first", 0, MANAGER_PROCESS, true, 200, 260, "Sent: echo one"},
        {"the target's process reads on the copy, before the key", 0, TARGET_PROCESS, true, 200, 260,
         "Sent: echo one"},
        // Its watcher's read comes when the window takes the change notice; the paste 5 ms after the key.
        {"the target's own window watches the clipboard, and pastes a moment after the key", 5, std::nullopt, true,
         200, 260, "Sent: echo one", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_world();
        paste_at.reset();
        TrellyApp& a = ready({"echo one", "echo two"});
        desktop.window(target).paste_read_delay_ms = c.read_after_ms;
        desktop.clipboard_monitor_process = c.reads_each_copy;
        desktop.target_watches_clipboard = c.target_watches;

        EXPECT_EQ(a.send_selected(), c.sent);
        ASSERT_TRUE(paste_at);
        const std::int64_t back_after = scheduler.now_ms() - *paste_at;
        EXPECT_GE(back_after, c.back_at_least_ms);
        EXPECT_LE(back_after, c.back_at_most_ms);
        EXPECT_EQ(ui.status(), c.status);
        EXPECT_EQ(desktop.clipboard, std::optional<std::string>("mine"));
        EXPECT_TRUE(desktop.clipboard_unlisted);
        EXPECT_EQ(desktop.offers, 1);
        EXPECT_EQ(saved_state().tabs[0].sent_indices, c.sent ? std::vector<std::size_t>{0} : std::vector<std::size_t>{});

        // Whatever the target reads later, the row arrived once or not at all, never the user's clipboard.
        scheduler.advance(5000);
        EXPECT_EQ(typed(), c.sent ? "echo one" : "");
    }
}

// The engine on its own, with the options a profile would fill in.
class PasteReadEngine : public ::testing::Test {
protected:
    void SetUp() override {
        desktop.late_reads_clock = &scheduler;
        target = desktop.open_window("Target", 3000);
        desktop.foreground = target;
        desktop.set_clipboard("mine");
        options.on_progress = [this] { scheduler.pump_once(); };
    }
    SimDesktop desktop;
    VirtualScheduler scheduler;
    DeliveryEngine engine{desktop, desktop, desktop, scheduler};
    WindowHandle target = 0;
    DeliveryOptions options;
};

TEST_F(PasteReadEngine, TheReadWaitIsTheOptionsLimit) {
    struct Case {
        int read_wait_ms;
        int read_after_ms;
        bool delivered;
    };
    for (const Case& c : {Case{1000, 1500, false}, Case{2000, 1500, true}, Case{0, 0, true}}) {
        SCOPED_TRACE(c.read_wait_ms);
        desktop.window(target).text.clear();
        desktop.set_clipboard("mine");
        desktop.window(target).paste_read_delay_ms = c.read_after_ms;
        options.clipboard_read_wait_ms = c.read_wait_ms;
        const std::int64_t start = scheduler.now_ms();
        if (c.delivered) {
            engine.send_text_to_window(target, "row", options);
        } else {
            EXPECT_THROW(engine.send_text_to_window(target, "row", options), SendError);
            EXPECT_GE(scheduler.now_ms() - start, c.read_wait_ms);
        }
        EXPECT_EQ(desktop.clipboard, std::optional<std::string>("mine"));
        // A reader later than the limit gets the clipboard as it is by then: never the row.
        scheduler.advance(3000);
        EXPECT_EQ(desktop.window(target).text.find("row") != std::string::npos, c.delivered);
    }
}

TEST_F(PasteReadEngine, AStopCountsAsDeliveredOnlyOnceTheRowWasRead) {
    // Nobody reads; or a clipboard manager reads at once and the fixed delay runs. The Stop comes at 50 ms.
    for (const bool read : {false, true}) {
        SCOPED_TRACE(read);
        desktop.set_clipboard("mine");
        desktop.window(target).paste_read_delay_ms = std::nullopt;
        if (read) desktop.clipboard_monitor_process = MANAGER_PROCESS;
        const std::int64_t stop_at = scheduler.now_ms() + 50;
        options.should_cancel = [&] { return scheduler.now_ms() >= stop_at; };
        try {
            engine.send_text_to_window(target, "row", options);
            ADD_FAILURE() << "no Stop";
        } catch (const SendCancelledError& e) {
            EXPECT_EQ(e.delivered, read);
        }
        EXPECT_LT(scheduler.now_ms() - stop_at, 10) << "the clipboard comes back at the Stop";
        EXPECT_EQ(desktop.clipboard, std::optional<std::string>("mine"));
    }
}

TEST_F(PasteReadEngine, ACopyBeforeTheTargetReadsStaysAndTheSendFails) {
    desktop.window(target).paste_read_delay_ms = 500;
    scheduler.after(100, [&] { desktop.user_copies("newer"); });
    EXPECT_THROW(engine.send_text_to_window(target, "row", options), SendError);
    EXPECT_TRUE(engine.clipboard_taken_over());
    EXPECT_EQ(desktop.clipboard, std::optional<std::string>("newer"));
    scheduler.advance(1000);
    EXPECT_EQ(desktop.window(target).text, "newer") << "the late reader pastes the newer copy, not the row";
}

TEST_F(PasteReadEngine, WithoutDelayedRenderingTheRowIsWrittenAndStaysTheFixedTime) {
    desktop.offers_supported = false;
    const std::int64_t start = scheduler.now_ms();
    engine.send_text_to_window(target, "row", options);
    EXPECT_EQ(desktop.window(target).text, "row");
    EXPECT_GE(scheduler.now_ms() - start, 200);
    EXPECT_EQ(desktop.clipboard, std::optional<std::string>("mine"));
}

}  // namespace
}  // namespace relaydesk::sim
