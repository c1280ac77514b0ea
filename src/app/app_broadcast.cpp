// Broadcast: the selected row delivered to several windows of other programs, one after another.
#include <algorithm>
#include <utility>

#include "app/broadcast_windows.hpp"
#include "app/trelly_app.hpp"
#include "core/i18n/translator.hpp"
#include "core/send/line_filter.hpp"
#include "core/send/row_navigation.hpp"

namespace relaydesk {

void TrellyApp::_open_broadcast_dialog() {
    const auto current = _current_index();
    if (!current) {
        set_status(tr("status_send_select_row"));
        return;
    }
    const std::size_t index = *current;
    const std::string row = state_.items()[index];
    if (send::should_skip_line(row, settings_.skip_line_prefix)) {
        _skip_line(index, row);
        return;
    }
    auto windows = list_broadcastable_windows(desktop_.windows, desktop_.windows.own_process_id());
    if (windows.empty()) {
        set_status(tr("status_broadcast_none_found"));
        return;
    }
    std::vector<std::string> titles;
    for (const auto& w : windows) titles.push_back(w.title);
    // The dialog is not modal: tabs may be switched and rows edited while it is open. The row
    // it was opened for is held with its tab, so Send finds that row again (or finds it gone)
    // wherever the user is by then. The window list is that of this moment; each window is
    // checked to be the same one before it is sent to. Showing the dialog again replaces both.
    broadcast_row_ = HeldRow{state_.active_tab, index, std::nullopt};
    ui_.show_broadcast_dialog(
        BroadcastDialogTexts{tr("dialog_broadcast_title"), tr("dialog_broadcast_prompt"),
                             tr("dialog_broadcast_send_button"), tr("dialog_close")},
        titles, [this, windows = std::move(windows)](std::vector<std::size_t> chosen) {
            std::vector<BroadcastWindow> targets;
            for (std::size_t i : chosen)
                if (i < windows.size()) targets.push_back(windows[i]);
            if (!targets.empty()) _broadcast_to_targets(targets);
        });
}

void TrellyApp::_broadcast_to_targets(const std::vector<BroadcastWindow>& targets) {
    // The dialog has closed: whatever happens now, it no longer holds its row.
    std::optional<HeldRow> held = std::exchange(broadcast_row_, std::nullopt);
    if (sending_ || busy_.active()) {
        set_status(tr("status_send_in_progress"));
        return;
    }
    const std::optional<std::size_t> row_now = held ? _held_row_now(*held) : std::nullopt;
    if (!row_now) {
        set_status(tr("status_row_gone_after_dialog"));
        return;
    }
    if (_pattern_files_block_send()) return;
    const std::size_t tab = held->tab;
    const std::string row = state_.tabs.at(tab).items.at(*row_now);
    // The row's own tab decides the clean-up, whichever tab is in front now.
    const std::optional<std::string> prepared = _prepare_text_for_send(row, tab);
    if (!prepared) return;
    const std::string& text = *prepared;

    // From here the row is the delivery's: edits during the question and the deliveries are
    // followed the same way as for a send.
    held_delivery_ = HeldDelivery{{tab, *row_now, std::nullopt}, _tab_display_name(tab)};
    if (const std::optional<danger::DangerFinding> danger = _danger_finding_for(text)) {
        if (!_confirm_danger_for_delivery(*danger, text)) return;
    }
    // Each window goes by its own delivery profile; one question covers every terminal among them.
    std::vector<DeliveryPlan> plans;
    for (const BroadcastWindow& target : targets) plans.push_back(_delivery_plan_for(target.identity));
    if (has_line_break(text)) {
        const auto asking = std::find_if(plans.begin(), plans.end(), [](const DeliveryPlan& p) { return p.ask_before_multiline; });
        if (asking != plans.end() && !_confirm_multiline_for_delivery(*asking, text)) return;
    }

    sending_ = true;
    std::size_t delivered = 0, failed = 0, elevated = 0, not_in_front = 0;
    for (std::size_t n = 0; n < targets.size(); ++n) {
        const BroadcastWindow& target = targets[n];
        const DeliveryPlan& plan = plans[n];
        const WindowHandle hwnd = target.identity.handle;
        try {
            // Closed since the list was made, or its handle now names another program's window.
            if (!window_tracker_.is_valid_target(target.identity)) throw SendError(tr("err_target_window_not_found"));
            delivery_.send_text_to_window(hwnd, text, plan.options);
        } catch (const ElevatedTargetError&) {
            ++failed;
            ++elevated;
            continue;
        } catch (const ForegroundRefusedError&) {
            ++failed;
            ++not_in_front;
            continue;
        } catch (const std::exception&) {
            ++failed;
            continue;
        }
        ++delivered;
        // A broadcast reaches many windows: no one response can answer it.
        session_logs_.record_send(logs::SendLogEntry{scheduler_.local_now(), held_delivery_->tab_name,
                                                     _held_row_now(*held_delivery_).value_or(held_delivery_->index), text,
                                                     plan.options.method},
                                  false);
        if (settings_.auto_enter && !plan.post_send_key.empty()) {
            try {
                if (is_same_window(desktop_.windows, target.identity))
                    delivery_.send_post_send_key(hwnd, plan.post_send_key, settings_.post_send_key_delay_ms,
                                                 plan.post_send_key_mode);
            } catch (const std::exception&) {
                // A failed AUTO ENTER of one window is neither counted nor shown.
            }
        }
    }
    const HeldDelivery delivery = std::move(*held_delivery_);
    held_delivery_.reset();
    sending_ = false;
    _resync_clipboard_watch_baseline();
    if (closed_) return;

    // The mark and the next selection land on the delivered row in its own tab, wherever it is
    // now; a row removed meanwhile is not marked.
    TabState& t = state_.tabs.at(delivery.tab);
    const std::optional<std::size_t> delivered_row = _held_row_now(delivery);
    if (delivered > 0 && delivered_row) {
        auto& sent = t.sent_indices;
        if (!std::binary_search(sent.begin(), sent.end(), *delivered_row))
            sent.insert(std::upper_bound(sent.begin(), sent.end(), *delivered_row), *delivered_row);
        const std::size_t next = send::next_selection_index(t.items, *delivered_row, settings_.skip_line_prefix,
                                                            settings_.advance_past_skipped_lines);
        if (delivery.tab == state_.active_tab) {
            _apply_sent_styles();
            _select_index(static_cast<std::ptrdiff_t>(next));
        } else {
            t.selected_index = next;
        }
    } else if (delivery.tab == state_.active_tab) {
        _apply_sent_styles();
    }
    _save_state_quietly();
    std::string status_text;
    if (failed == 0)
        status_text = tr("status_broadcast_success", {{"count", delivered}});
    else if (delivered > 0)
        status_text = tr("status_broadcast_partial", {{"delivered", delivered}, {"failed", failed}});
    else
        status_text = tr("status_broadcast_all_failed", {{"count", failed}});
    // Why windows failed, where it is known and the user can act on it.
    std::vector<std::string> warnings;
    if (elevated > 0) warnings.push_back(tr("warning_broadcast_elevated", {{"count", elevated}}));
    if (not_in_front > 0) warnings.push_back(tr("warning_broadcast_not_in_front", {{"count", not_in_front}}));
    set_status(_with_delivery_notice(std::move(status_text), std::move(warnings)));
}

}  // namespace relaydesk
