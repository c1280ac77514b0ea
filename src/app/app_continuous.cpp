// Continuous send: the rows of the active tab one after another on timer ticks, with timed waits
// and waits for a copy, until the rows end, a send is refused or the user stops it.
#include <algorithm>
#include <cmath>

#include "app/trelly_app.hpp"
#include "core/i18n/translator.hpp"
#include "core/send/delivery_timing.hpp"
#include "core/send/line_filter.hpp"
#include "core/text/utf8.hpp"

namespace relaydesk {

namespace {

// Rows this long only bring a question before the run starts; only rows longer than the settings'
// limit refuse the run.
constexpr std::size_t CONTINUOUS_SEND_LONG_LINE_WARNING_CHARS = 2000;
// The clipboard wait checks the clipboard's sequence number at this interval until another copy
// changes it.
constexpr int CONTINUOUS_CLIPBOARD_WAIT_POLL_MS = 300;

}  // namespace

// Stopping is always allowed, because it may come from inside a question; starting waits until no
// dialog is open.
void TrellyApp::_toggle_continuous_send() {
    if (continuous_.active())
        _stop_continuous_send(tr("status_continuous_send_stopped"));
    else if (busy_.active())
        set_status(tr("status_busy_dialog_open"));  // stopping may run inside a question, starting not
    else
        _start_continuous_send();
}

// The estimate adds the time to deliver each row, the post-send key delay per row when auto enter
// has a key to press, and one interval between each pair of rows. For example, two rows of 2000
// code points typed at 5 ms each, with a 1000 ms interval and no key, give 4000 × 5 / 1000 + 1 × 1
// = 21 seconds.
double TrellyApp::_estimate_continuous_send_seconds(const std::vector<std::string>& rows) {
    if (rows.empty()) return 0.0;
    // The rows go the way the target's profile says (the settings' way without a target or profile).
    const std::optional<WindowIdentity> target = _target_window();
    const DeliveryPlan plan =
        target ? _delivery_plan_for(*target) : plan_delivery(nullptr, settings_, _delivery_options());
    const DeliveryOptions& o = plan.options;
    double seconds = 0.0;
    if (o.method == SendMethod::typing) {
        std::size_t chars = 0;
        for (const std::string& r : rows) chars += text::cp_length(r);
        seconds = static_cast<double>(chars) * o.typing_delay_ms / 1000.0;
    } else {
        for (const std::string& r : rows) seconds += send::clipboard_restore_delay_s(r);
    }
    if (settings_.auto_enter && !plan.post_send_key.empty())
        seconds += static_cast<double>(rows.size()) * settings_.post_send_key_delay_ms / 1000.0;
    // Intervals fall only between rows, so n rows have n − 1 of them; rows is not empty here.
    seconds += static_cast<double>(rows.size() - 1) * settings_.continuous_send_interval_ms / 1000.0;
    return seconds;
}

// Only the rows from the current one to the end are checked, and rows with the skip prefix are
// left out because they are never sent.
void TrellyApp::_start_continuous_send() {
    const auto current = _current_index();
    if (!current) {
        set_status(tr("status_send_select_row"));
        return;
    }
    std::vector<std::string> considered;
    for (std::size_t i = *current; i < state_.items().size(); ++i)
        if (!send::should_skip_line(state_.items()[i], settings_.skip_line_prefix)) considered.push_back(state_.items()[i]);

    // A negative limit counts as 0, so then every non-empty row counts as too long and the run is
    // refused.
    const std::size_t limit = static_cast<std::size_t>(std::max(settings_.continuous_send_max_chars, 0));
    std::size_t too_long = 0, longest_too_long = 0, long_rows = 0, longest = 0;
    for (const std::string& r : considered) {
        const std::size_t n = text::cp_length(r);
        if (n > limit) ++too_long, longest_too_long = std::max(longest_too_long, n);
        if (n >= CONTINUOUS_SEND_LONG_LINE_WARNING_CHARS) ++long_rows, longest = std::max(longest, n);
    }
    if (too_long > 0) {
        const std::string message = tr("dialog_continuous_line_too_long_message",
                                       {{"count", too_long},
                                        {"limit", limit},
                                        {"max_length", longest_too_long}});
        modal_.show_error(tr("dialog_continuous_line_too_long_title"), message);
        set_status(message);
        return;
    }
    if (long_rows > 0) {
        // The small subtraction keeps a floating result such as 21.0000000001 from being rounded
        // up to 22 seconds.
        const auto seconds = static_cast<long long>(std::ceil(_estimate_continuous_send_seconds(considered) - 1e-9));
        if (!modal_.ask_yes_no(tr("dialog_continuous_long_lines_title"),
                            tr("dialog_continuous_long_lines_message", {{"count", long_rows},
                                                                        {"max_length", longest},
                                                                        {"seconds", seconds}}))) {
            set_status(tr("status_continuous_send_cancelled"));
            return;
        }
    }
    // The run is tied to the active tab, and the first row is sent at once rather than after one
    // interval.
    continuous_.start(state_.active_tab);
    ui_.set_widget_text(Widget::continuous_send, tr("toolbar_continuous_send_stop"));
    _continuous_send_tick();
}

void TrellyApp::_stop_continuous_send(const std::string& status_text) {
    continuous_.stop();
    ui_.set_widget_text(Widget::continuous_send, tr("toolbar_continuous_send_start"));
    if (!status_text.empty()) set_status(status_text);
}

void TrellyApp::_continuous_send_tick() {
    if (!continuous_.active()) return;
    // Switching tabs ends the run silently, and every wait tick below checks the same thing.
    if (state_.active_tab != continuous_.tab()) {
        _stop_continuous_send();
        return;
    }
    // A dialog waits for an answer: the next row goes once it is closed, not into the dialog.
    if (busy_.active()) {
        continuous_.schedule(settings_.continuous_send_interval_ms, [this] { _continuous_send_tick(); });
        return;
    }
    const std::string done = tr("status_continuous_send_done");
    auto current = _current_index();
    if (!current) {
        _stop_continuous_send(done);
        return;
    }
    const std::string& prefix = settings_.skip_line_prefix;
    // Skipped rows are passed over one by one. A wait or copy directive ends this tick and
    // schedules the resume, which starts again from the row that is current then. A directive on
    // the last row ends the run without waiting.
    while (send::should_skip_line(state_.items()[*current], prefix)) {
        const std::string row = state_.items()[*current];
        const auto wait = send::parse_wait_directive(row, prefix);
        const bool wait_for_copy = send::is_wait_for_clipboard_directive(row, prefix);
        const bool last = *current + 1 >= state_.items().size();
        _skip_line(*current, row);
        if (last) {
            _stop_continuous_send(done);
            return;
        }
        if (wait_for_copy) {
            _schedule_continuous_clipboard_wait();
            return;
        }
        if (wait) {
            _schedule_continuous_wait(*wait);
            return;
        }
        current = _current_index();
        if (!current) {
            _stop_continuous_send(done);
            return;
        }
    }
    // This is read before the send, because sending may move the selection.
    const bool last = *current + 1 >= state_.items().size();
    const bool sent = send_selected();
    // The send itself may have stopped the run, for example when a pattern file cannot be read.
    // Its own status then stands.
    if (!continuous_.active()) return;
    if (!sent) {
        _stop_continuous_send();
        return;
    }
    if (last) {
        _stop_continuous_send(done);
        return;
    }
    continuous_.schedule(settings_.continuous_send_interval_ms, [this] { _continuous_send_tick(); });
}

void TrellyApp::_schedule_continuous_wait(double seconds) {
    // Seconds are rounded to whole milliseconds, so 2.5 becomes 2500. The countdown then advances
    // in fixed steps.
    continuous_.begin_countdown(static_cast<std::int64_t>(std::llround(seconds * 1000.0)));
    _update_continuous_wait_status(true);
    continuous_.schedule(ContinuousSendRun::COUNTDOWN_STEP_MS, [this] { _continuous_wait_tick(); });
}

void TrellyApp::_continuous_wait_tick() {
    if (!continuous_.active() || !continuous_.counting_down()) return;
    if (state_.active_tab != continuous_.tab()) {
        _stop_continuous_send();
        return;
    }
    // When the countdown reaches zero, the run goes straight into the next send tick, which again
    // handles any skip rows.
    if (continuous_.countdown_left_ms() == 0) {
        continuous_.end_countdown();
        _continuous_send_tick();
        return;
    }
    _update_continuous_wait_status(false);
    continuous_.schedule(continuous_.countdown_step_ms(), [this] { _continuous_wait_tick(); });
}

// The first message goes through set_status. Later steps only replace the status text with the
// seconds still shown.
void TrellyApp::_update_continuous_wait_status(bool announce) {
    if (!continuous_.counting_down()) return;
    const std::string text =
        tr("status_wait_directive", {{"seconds", static_cast<long long>(continuous_.countdown_seconds_shown())}});
    if (announce)
        set_status(text);
    else
        status_.set(text);
}

void TrellyApp::_schedule_continuous_clipboard_wait() {
    // The sequence number is recorded now, and any later change to it counts as the awaited copy,
    // whatever text was copied.
    continuous_.begin_clipboard_wait(desktop_.clipboard.clipboard_sequence_number());
    set_status(tr("status_wait_for_clipboard"));
    continuous_.schedule(CONTINUOUS_CLIPBOARD_WAIT_POLL_MS, [this] { _continuous_clipboard_wait_tick(); });
}

void TrellyApp::_continuous_clipboard_wait_tick() {
    if (!continuous_.active() || !continuous_.waiting_for_clipboard()) return;
    if (state_.active_tab != continuous_.tab()) {
        _stop_continuous_send();
        return;
    }
    if (continuous_.clipboard_changed(desktop_.clipboard.clipboard_sequence_number())) {
        continuous_.end_clipboard_wait();
        _continuous_send_tick();
        return;
    }
    continuous_.schedule(CONTINUOUS_CLIPBOARD_WAIT_POLL_MS, [this] { _continuous_clipboard_wait_tick(); });
}

}  // namespace relaydesk
