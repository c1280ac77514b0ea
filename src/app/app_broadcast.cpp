// Broadcast: the selected row delivered to several windows of other programs, one after another.
#include <algorithm>

#include "app/broadcast_windows.hpp"
#include "app/trelly_app.hpp"
#include "core/i18n/translator.hpp"
#include "core/send/line_filter.hpp"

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
    auto windows = list_broadcastable_windows(desktop_, desktop_.own_process_id());
    if (windows.empty()) {
        set_status(tr("status_broadcast_none_found"));
        return;
    }
    std::vector<std::string> titles;
    for (const auto& w : windows) titles.push_back(w.second);
    // The row and the list are those of this moment; showing the dialog again replaces it.
    ui_.show_broadcast_dialog(
        BroadcastDialogTexts{tr("dialog_broadcast_title"), tr("dialog_broadcast_prompt"),
                             tr("dialog_broadcast_send_button"), tr("dialog_close")},
        titles, [this, index, row, windows = std::move(windows)](std::vector<std::size_t> chosen) {
            std::vector<std::pair<WindowHandle, std::string>> targets;
            for (std::size_t i : chosen)
                if (i < windows.size()) targets.push_back(windows[i]);
            if (!targets.empty()) _broadcast_to_targets(index, row, targets);
        });
}

void TrellyApp::_broadcast_to_targets(std::size_t index, const std::string& row,
                                      const std::vector<std::pair<WindowHandle, std::string>>& targets) {
    if (_sending || _busy.active()) {
        set_status(tr("status_send_in_progress"));
        return;
    }
    if (_pattern_files_block_send()) return;
    const std::string text = _prepare_text_for_send(row);
    if (_danger_pattern_for(text)) {
        const BusyState::Hold busy = _busy.hold();
        if (!ui_.ask_yes_no(tr("dialog_danger_confirm_title"), tr("dialog_danger_confirm_message", {{"text", text}}))) {
            set_status(tr("status_send_danger_cancelled"));
            return;
        }
    }
    if (closed_) return;
    _sending = true;
    const std::size_t tab = state_.active_tab;
    std::size_t delivered = 0, failed = 0, elevated = 0;
    for (const auto& [hwnd, title] : targets) {
        try {
            delivery_.send_text_to_window(hwnd, text, _delivery_options());
        } catch (const ElevatedTargetError&) {
            ++failed;
            ++elevated;
            continue;
        } catch (const std::exception&) {
            ++failed;
            continue;
        }
        ++delivered;
        // A broadcast reaches many windows: no one response can answer it.
        session_logs_.record_send(
            logs::SendLogEntry{scheduler_.local_now(), _tab_display_name(tab), index, text, settings_.send_method},
            false);
        if (settings_.auto_enter) {
            try {
                delivery_.send_post_send_key(hwnd, settings_.post_send_key, settings_.post_send_key_delay_ms);
            } catch (const std::exception&) {
                // A failed AUTO ENTER of one window is neither counted nor shown.
            }
        }
    }
    _sending = false;
    _resync_clipboard_watch_baseline();
    if (closed_) return;

    TabState& t = state_.tabs.at(tab);
    if (delivered > 0 && index < t.items.size()) {
        auto& sent = t.sent_indices;
        if (!std::binary_search(sent.begin(), sent.end(), index)) sent.insert(std::upper_bound(sent.begin(), sent.end(), index), index);
    }
    if (tab == state_.active_tab) {
        _apply_sent_styles();
        if (delivered > 0) _select_index(static_cast<std::ptrdiff_t>(_next_selection_index(index)));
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
    set_status(_with_delivery_notice(std::move(status_text), std::move(warnings)));
}

}  // namespace relaydesk
