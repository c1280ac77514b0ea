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

constexpr std::size_t CONTINUOUS_SEND_LONG_LINE_WARNING_CHARS = 2000;
constexpr int CONTINUOUS_CLIPBOARD_WAIT_POLL_MS = 300;
constexpr int WAIT_COUNTDOWN_STEP_MS = 1000;


}  // namespace

void TrellyApp::_toggle_continuous_send() {
    if (_continuous_sending)
        _stop_continuous_send(tr("status_continuous_send_stopped"));
    else
        _start_continuous_send();
}

double TrellyApp::_estimate_continuous_send_seconds(const std::vector<std::string>& rows) const {
    if (rows.empty()) return 0.0;
    double seconds = 0.0;
    if (settings.send_method == SendMethod::typing) {
        std::size_t chars = 0;
        for (const std::string& r : rows) chars += text::cp_length(r);
        seconds = static_cast<double>(chars) * settings.typing_delay_ms / 1000.0;
    } else {
        for (const std::string& r : rows) seconds += send::clipboard_restore_delay_s(r);
    }
    if (settings.auto_enter) seconds += static_cast<double>(rows.size()) * settings.post_send_key_delay_ms / 1000.0;
    seconds += static_cast<double>(rows.size() - 1) * settings.continuous_send_interval_ms / 1000.0;
    return seconds;
}

void TrellyApp::_start_continuous_send() {
    const auto current = _current_index();
    if (!current) {
        set_status(tr("status_send_select_row"));
        return;
    }
    std::vector<std::string> considered;
    for (std::size_t i = *current; i < state.items().size(); ++i)
        if (!send::should_skip_line(state.items()[i], settings.skip_line_prefix)) considered.push_back(state.items()[i]);

    const std::size_t limit = static_cast<std::size_t>(std::max(settings.continuous_send_max_chars, 0));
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
        {
            const BusyState::Hold busy = _busy.hold();
            ui_.show_error(tr("dialog_continuous_line_too_long_title"), message);
        }
        set_status(message);
        return;
    }
    if (long_rows > 0) {
        const auto seconds = static_cast<long long>(std::ceil(_estimate_continuous_send_seconds(considered) - 1e-9));
        const BusyState::Hold busy = _busy.hold();
        if (!ui_.ask_yes_no(tr("dialog_continuous_long_lines_title"),
                            tr("dialog_continuous_long_lines_message", {{"count", long_rows},
                                                                        {"max_length", longest},
                                                                        {"seconds", seconds}}))) {
            set_status(tr("status_continuous_send_cancelled"));
            return;
        }
    }
    _send_cancel_requested = false;
    _continuous_sending = true;
    _continuous_send_tab = state.active_tab;
    ui_.set_widget_text(Widget::continuous_send, tr("toolbar_continuous_send_stop"));
    _continuous_send_tick();
}

void TrellyApp::_stop_continuous_send(const std::string& status_text) {
    _send_cancel_requested = true;
    _continuous_sending = false;
    _continuous_wait_deadline.reset();
    _continuous_clipboard_wait_baseline_seq.reset();
    ui_.set_widget_text(Widget::continuous_send, tr("toolbar_continuous_send_start"));
    if (_continuous_send_after_id) scheduler_.cancel(*_continuous_send_after_id);
    _continuous_send_after_id.reset();
    if (!status_text.empty()) set_status(status_text);
}

void TrellyApp::_continuous_send_tick() {
    _continuous_send_after_id.reset();
    if (!_continuous_sending) return;
    if (state.active_tab != _continuous_send_tab) {
        _stop_continuous_send();
        return;
    }
    // A dialog waits for an answer: the next row goes once it is closed, not into the dialog.
    if (_busy.active()) {
        _continuous_send_after_id =
            scheduler_.after(settings.continuous_send_interval_ms, [this] { _continuous_send_tick(); });
        return;
    }
    const std::string done = tr("status_continuous_send_done");
    auto current = _current_index();
    if (!current) {
        _stop_continuous_send(done);
        return;
    }
    const std::string& prefix = settings.skip_line_prefix;
    while (send::should_skip_line(state.items()[*current], prefix)) {
        const std::string row = state.items()[*current];
        const auto wait = send::parse_wait_directive(row, prefix);
        const bool wait_for_copy = send::is_wait_for_clipboard_directive(row, prefix);
        const bool last = *current + 1 >= state.items().size();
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
    const bool last = *current + 1 >= state.items().size();
    const bool sent = send_selected();
    if (!_continuous_sending) return;
    if (!sent) {
        _stop_continuous_send();
        return;
    }
    if (last) {
        _stop_continuous_send(done);
        return;
    }
    _continuous_send_after_id =
        scheduler_.after(settings.continuous_send_interval_ms, [this] { _continuous_send_tick(); });
}

void TrellyApp::_schedule_continuous_wait(double seconds) {
    _continuous_wait_deadline = scheduler_.now_ms() + static_cast<std::int64_t>(std::llround(seconds * 1000.0));
    _update_continuous_wait_status();
    _continuous_send_after_id = scheduler_.after(WAIT_COUNTDOWN_STEP_MS, [this] { _continuous_wait_tick(); });
}

void TrellyApp::_continuous_wait_tick() {
    _continuous_send_after_id.reset();
    if (!_continuous_sending || !_continuous_wait_deadline) return;
    if (state.active_tab != _continuous_send_tab) {
        _stop_continuous_send();
        return;
    }
    const std::int64_t remaining = *_continuous_wait_deadline - scheduler_.now_ms();
    if (remaining <= 0) {
        _continuous_wait_deadline.reset();
        _continuous_send_tick();
        return;
    }
    _update_continuous_wait_status();
    _continuous_send_after_id = scheduler_.after(static_cast<int>(std::min<std::int64_t>(WAIT_COUNTDOWN_STEP_MS, remaining + 1)),
                                                 [this] { _continuous_wait_tick(); });
}

void TrellyApp::_update_continuous_wait_status() {
    if (!_continuous_wait_deadline) return;
    const std::int64_t remaining = std::max<std::int64_t>(0, *_continuous_wait_deadline - scheduler_.now_ms());
    set_status(tr("status_wait_directive", {{"seconds", static_cast<long long>((remaining + 999) / 1000)}}));
}

void TrellyApp::_schedule_continuous_clipboard_wait() {
    _continuous_clipboard_wait_baseline_seq = desktop_.clipboard_sequence_number();
    set_status(tr("status_wait_for_clipboard"));
    _continuous_send_after_id =
        scheduler_.after(CONTINUOUS_CLIPBOARD_WAIT_POLL_MS, [this] { _continuous_clipboard_wait_tick(); });
}

void TrellyApp::_continuous_clipboard_wait_tick() {
    _continuous_send_after_id.reset();
    if (!_continuous_sending || !_continuous_clipboard_wait_baseline_seq) return;
    if (state.active_tab != _continuous_send_tab) {
        _stop_continuous_send();
        return;
    }
    if (desktop_.clipboard_sequence_number() != *_continuous_clipboard_wait_baseline_seq) {
        _continuous_clipboard_wait_baseline_seq.reset();
        _continuous_send_tick();
        return;
    }
    _continuous_send_after_id =
        scheduler_.after(CONTINUOUS_CLIPBOARD_WAIT_POLL_MS, [this] { _continuous_clipboard_wait_tick(); });
}

}  // namespace relaydesk
