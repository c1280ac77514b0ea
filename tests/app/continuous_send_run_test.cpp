// A continuous-send run on its own: one pending step at a time, the countdown it shows, the
// clipboard wait, and what stopping forgets.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/continuous_send_run.hpp"
#include "sim/virtual_scheduler.hpp"

namespace relaydesk {
namespace {

using sim::VirtualScheduler;

TEST(ContinuousSendRun, OneStepIsPendingAtATimeAndStoppingCancelsIt) {
    VirtualScheduler scheduler;
    ContinuousSendRun run(scheduler);
    std::vector<std::string> ran;
    run.start(3);
    run.schedule(500, [&] { ran.push_back("first"); });
    run.schedule(200, [&] { ran.push_back("second"); });  // replaces the first
    // The second schedule left one timer, not two. Only the 200 ms step can run.
    EXPECT_EQ(scheduler.pending(), 1u);
    scheduler.advance(200);
    EXPECT_EQ(ran, (std::vector<std::string>{"second"}));
    // Once the pending step has run, no step counts as pending, so the next schedule starts fresh.
    EXPECT_FALSE(run.step_pending());

    // A step schedules the next one from inside itself.
    int chained = 0;
    // The step reschedules itself 100 ms later until `chained` reaches 3. It runs at 100, 200 and
    // 300 ms, all inside the 1000 ms advance, and schedules nothing after the third run.
    std::function<void()> step = [&] {
        if (++chained < 3) run.schedule(100, step);
    };
    run.schedule(100, step);
    scheduler.advance(1000);
    EXPECT_EQ(chained, 3);
    EXPECT_FALSE(run.step_pending());

    run.schedule(100, [&] { ran.push_back("after stop"); });
    // Stop cancels the step that is still pending. The "after stop" callback never runs, and the
    // scheduler is left with no timers.
    run.stop();
    scheduler.advance(1000);
    EXPECT_EQ(ran, (std::vector<std::string>{"second"}));
    EXPECT_EQ(scheduler.pending(), 0u);
}

TEST(ContinuousSendRun, StopAsksTheDeliveryToEndAndForgetsTheWaitsUntilTheNextStart) {
    VirtualScheduler scheduler;
    ContinuousSendRun run(scheduler);
    EXPECT_FALSE(run.active());
    run.start(2);
    EXPECT_TRUE(run.active());
    EXPECT_FALSE(run.stop_requested());
    EXPECT_EQ(run.tab(), 2u);
    // A countdown and a clipboard wait are both open when stop comes. The checks after stop show
    // that it clears both, so clipboard_changed(8) reports no change because there is no wait to
    // end.
    run.begin_countdown(3000);
    run.begin_clipboard_wait(7);
    run.stop();
    EXPECT_FALSE(run.active());
    EXPECT_TRUE(run.stop_requested());
    EXPECT_FALSE(run.counting_down());
    EXPECT_FALSE(run.waiting_for_clipboard());
    EXPECT_FALSE(run.clipboard_changed(8));
    // A new start clears the stop request and takes the new tab.
    run.start(0);
    EXPECT_FALSE(run.stop_requested());
    EXPECT_EQ(run.tab(), 0u);
}

TEST(ContinuousSendRun, TheCountdownShowsWholeSecondsRoundedUpAndStepsToTheNextChange) {
    VirtualScheduler scheduler;
    ContinuousSendRun run(scheduler);
    EXPECT_EQ(run.countdown_left_ms(), 0);
    run.start(0);
    run.begin_countdown(2500);
    struct Moment {
        std::int64_t at_ms, left_ms, seconds, step_ms;
    };
    // Each moment gives the expected milliseconds left, the whole seconds shown (rounded up) and
    // the delay until the next redraw. The step values follow left + 1 ms, capped at 1000: 1500
    // left gives 1000, 500 left gives 501, 1 left gives 2, and 0 left gives 1.
    const Moment moments[] = {
        {0, 2500, 3, 1000}, {1000, 1500, 2, 1000}, {2000, 500, 1, 501}, {2499, 1, 1, 2}, {2500, 0, 0, 1}, {4000, 0, 0, 1},
    };
    std::int64_t now = 0;
    for (const Moment& m : moments) {
        scheduler.advance(m.at_ms - now);
        now = m.at_ms;
        SCOPED_TRACE(m.at_ms);
        // counting_down stays true after the time has run out (the 4000 ms row). Only
        // end_countdown ends it.
        EXPECT_TRUE(run.counting_down());
        EXPECT_EQ(run.countdown_left_ms(), m.left_ms);
        EXPECT_EQ(run.countdown_seconds_shown(), m.seconds);
        EXPECT_EQ(run.countdown_step_ms(), m.step_ms);
    }
    run.end_countdown();
    EXPECT_FALSE(run.counting_down());
}

TEST(ContinuousSendRun, TheClipboardWaitEndsOnAnyOtherSequenceNumber) {
    VirtualScheduler scheduler;
    ContinuousSendRun run(scheduler);
    EXPECT_FALSE(run.clipboard_changed(5));  // no wait: nothing to change from
    run.begin_clipboard_wait(5);
    EXPECT_TRUE(run.waiting_for_clipboard());
    EXPECT_FALSE(run.clipboard_changed(5));
    EXPECT_TRUE(run.clipboard_changed(6));
    EXPECT_TRUE(run.clipboard_changed(0));  // the counter wrapped
    run.end_clipboard_wait();
    // After end_clipboard_wait, no sequence number counts as a change.
    EXPECT_FALSE(run.clipboard_changed(6));
}

TEST(ContinuousSendRun, APendingStepDoesNotOutliveTheRun) {
    VirtualScheduler scheduler;
    bool ran = false;
    {
        // The run is destroyed at the end of this scope while its step is pending. The 1000 ms
        // advance afterwards shows that destroying the run cancels the step, so the lambda never
        // touches `ran`.
        ContinuousSendRun run(scheduler);
        run.start(0);
        run.schedule(100, [&] { ran = true; });
    }
    scheduler.advance(1000);
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace relaydesk
