// The send command and what steers it: skip-marked rows, the Skip and Back jumps, the skip
// prefix, AUTO ENTER and chat mode, and the wait for the hotkey's modifiers to be let go.
#include <algorithm>

#include "app/trelly_app.hpp"
#include "core/i18n/translator.hpp"
#include "core/rows/tab_text_editor.hpp"
#include "core/send/line_filter.hpp"
#include "core/send/row_navigation.hpp"

namespace relaydesk {

namespace {

const std::uint16_t HOTKEY_MODIFIERS[] = {send::VK_CONTROL, send::VK_MENU, send::VK_SHIFT};
const std::uint16_t CHORD_MODIFIERS[] = {send::VK_CONTROL, send::VK_MENU};

}  // namespace

std::string TrellyApp::_send_button_text() const { return tr("toolbar_send", {{"value", _hotkey_text(Hotkey::send)}}); }

std::string TrellyApp::_auto_enter_button_text() const {
    return tr("menu_auto_enter") + ": " + (switches_[&AppSettings::auto_enter].get() ? "ON" : "OFF");
}

std::string TrellyApp::_hotkey_text(Hotkey which) const {
    const auto it = settings_.hotkeys.find(hotkey_setting_key(which));
    return it != settings_.hotkeys.end() ? it->second : default_hotkeys().at(hotkey_setting_key(which));
}

bool TrellyApp::_wait_for_hotkey_modifiers_release() {
    if (!handling_hotkey_) return false;
    // Keys injected while the user still holds the hotkey's modifiers would combine with them
    // (Ctrl+Alt+V instead of Ctrl+V). Wait until they are let go, pumping so the window stays
    // alive. After the limit a Shift still down does no harm to a paste or to typed units, but
    // Ctrl or Alt would (and Ctrl+Alt is AltGr on many layouts): then nothing is sent.
    const std::int64_t deadline = scheduler_.now_ms() + HOTKEY_RELEASE_WAIT_MS;
    bool pumped = false;
    while (desktop_.keyboard.any_key_down(HOTKEY_MODIFIERS) && scheduler_.now_ms() < deadline) {
        scheduler_.sleep_ms(HOTKEY_RELEASE_POLL_MS);
        scheduler_.pump_once();
        pumped = true;
    }
    if (desktop_.keyboard.any_key_down(CHORD_MODIFIERS)) throw ModifiersHeldError(tr("status_modifiers_still_held"));
    return pumped;
}

void TrellyApp::_note_rows_about_to_change(const std::vector<std::size_t>& only_rows) {
    // A drag shows the rows as they are now; once they change its positions mean nothing.
    row_drag_.cancel();
    // The state file keeps each tab's serialised rows until they change.
    if (only_rows.empty()) state_file_cache_.rows_changed(state_.active_tab);
    for (const std::size_t row : only_rows) state_file_cache_.row_changed(state_.active_tab, row);
    // A closed broadcast dialog holds nothing any more.
    if (broadcast_row_ && !ui_.broadcast_dialog_open()) broadcast_row_.reset();
    // A delivery or a dialog pumps the event loop; if the user edits the held row's tab
    // meanwhile, keep its rows as they were so the row can be found again afterwards.
    for (HeldRow* held : {static_cast<HeldRow*>(held_delivery_ ? &*held_delivery_ : nullptr), asked_row_ ? &*asked_row_ : nullptr,
                          broadcast_row_ ? &*broadcast_row_ : nullptr})
        if (held && held->tab == state_.active_tab && !held->rows_before_edit) held->rows_before_edit = state_.items();
}

std::optional<std::size_t> TrellyApp::_held_row_now(const HeldRow& row) const {
    const TabState& tab = state_.tabs.at(row.tab);
    if (!row.rows_before_edit) return row.index < tab.items.size() ? std::optional<std::size_t>(row.index) : std::nullopt;
    const std::size_t old_index[] = {row.index};
    const auto moved = remap_sent_indices_after_text_edit(*row.rows_before_edit, old_index, tab.items);
    return moved.empty() ? std::nullopt : std::optional<std::size_t>(moved.front());
}

DeliveryOptions TrellyApp::_delivery_options() {
    DeliveryOptions options;
    options.method = settings_.send_method;
    options.typing_delay_ms = settings_.typing_delay_ms;
    options.on_progress = [this] { scheduler_.pump_once(); };
    options.paste_shortcut = settings_.paste_shortcut;
    options.chat_mode = settings_.chat_mode;
    return options;
}

bool TrellyApp::send_selected() {
    if (sending_ || busy_.active()) {
        set_status(tr("status_send_in_progress"));
        return false;
    }
    const auto current = _current_index();
    if (!current) {
        set_status(tr("status_send_select_row"));
        return false;
    }
    const std::size_t index = *current;
    const std::string row = state_.items()[index];
    if (send::should_skip_line(row, settings_.skip_line_prefix)) {
        _skip_line(index, row);
        return true;
    }
    const std::optional<WindowIdentity> target = _target_window();
    if (!target) {
        set_status(tr("status_send_target_not_found"));
        return false;
    }
    const WindowHandle target_hwnd = target->handle;
    if (_pattern_files_block_send()) return false;
    const std::optional<std::string> prepared = _prepare_text_for_send(row, state_.active_tab);
    if (!prepared) return false;  // a continuous send stops there, the reason kept on the status line
    const std::string& text = *prepared;
    // The target's delivery profile decides how the row goes, and whether its line breaks ask first.
    const DeliveryPlan plan = _delivery_plan_for(*target);
    const bool multiline = plan.ask_before_multiline && has_line_break(text);
    const std::optional<danger::DangerFinding> danger = _danger_finding_for(text);
    if (continuous_.active() && (danger || multiline)) {
        // Nobody is there to answer a question: the run stops before the row.
        if (danger)
            _stop_continuous_send(danger->undecided ? tr("status_continuous_send_danger_undecided",
                                                         {{"pattern", danger->pattern}, {"text", text}})
                                                    : tr("status_continuous_send_danger_stopped", {{"text", text}}));
        else
            _stop_continuous_send(tr("status_continuous_send_multiline_stopped", {{"profile", plan.profile_name}, {"text", text}}));
        return false;
    }
    // A question pumps messages: hotkeys, the watch and edits may run while it is open. The row
    // is held from here, so it can be found again (or found gone) afterwards.
    held_delivery_ = HeldDelivery{{state_.active_tab, index, std::nullopt}, _tab_display_name(state_.active_tab)};
    if (danger && !_confirm_danger_for_delivery(*danger, text)) return false;
    if (multiline && !_confirm_multiline_for_delivery(plan, text)) return false;

    sending_ = true;
    // A copy made while the question was open (or during the delivery) is the user's, and the
    // paste gives it back: the watch must still take it after the delivery's own clipboard use.
    const bool copy_pending = desktop_.clipboard.clipboard_sequence_number() != clipboard_watch_baseline_seq_;
    bool cancelled_after_delivery = false;
    std::optional<std::string> failure_status;
    bool stopped = false;
    DeliveryOptions options = plan.options;
    // The Send button goes grey when the delivery first lets the window work (a wait, a long
    // row): before that nothing could be clicked nor drawn, and a row that arrives within
    // milliseconds is not held up by drawing the button twice.
    bool send_button_disabled = false;
    options.on_progress = [this, &send_button_disabled, pump = std::move(options.on_progress)] {
        if (!send_button_disabled) {
            send_button_disabled = true;
            ui_.set_widget_enabled(Widget::send, false);
        }
        if (pump) pump();
    };
    try {
        const bool modifiers_waited = _wait_for_hotkey_modifiers_release();
        // A question or the wait pumped messages: the target may have closed meanwhile and its
        // handle gone to another program's window. Without either it was checked a moment ago.
        if ((danger || multiline || modifiers_waited) && !window_tracker_.is_valid_target(*target))
            throw SendError(tr("err_target_window_not_found"));
        if (continuous_.active()) options.should_cancel = [this] { return continuous_.stop_requested(); };
        delivery_.send_text_to_window(target_hwnd, text, options);
    } catch (const SendCancelledError& e) {
        if (e.delivered) cancelled_after_delivery = true;
        else stopped = true;
    } catch (const ElevatedTargetError& e) {
        failure_status = e.what();
    } catch (const ModifiersHeldError& e) {
        failure_status = e.what();
    } catch (const std::exception& e) {
        failure_status = tr("status_send_failed", {{"error", e.what()}});
    }
    const HeldDelivery delivery = std::move(*held_delivery_);
    held_delivery_.reset();
    sending_ = false;
    if (send_button_disabled) ui_.set_widget_enabled(Widget::send, true);
    _resync_clipboard_watch_baseline();
    // A copy made during the paste's wait was left in place: it is the user's too.
    if ((copy_pending || delivery_.clipboard_taken_over()) && settings_.auto_capture_watch) clipboard_watch_owed_ = true;
    if (stopped) {
        set_status(tr("status_continuous_send_stopped"));
        return false;
    }
    if (failure_status) {
        set_status(*failure_status);
        return false;
    }
    if (closed_) return true;

    // Where the delivered row is now: the user may have edited its tab meanwhile.
    TabState& tab = state_.tabs.at(delivery.tab);
    const std::optional<std::size_t> row_now = _held_row_now(delivery);

    session_logs_.record_send(
        logs::SendLogEntry{scheduler_.local_now(), delivery.tab_name, row_now.value_or(delivery.index), text, options.method},
        settings_.pair_log_enabled);

    std::optional<std::string> auto_enter_failure;
    if (settings_.auto_enter && !plan.post_send_key.empty() && !cancelled_after_delivery) {
        try {
            if (!is_same_window(desktop_.windows, *target)) throw SendError(tr("err_target_window_not_found"));
            delivery_.send_post_send_key(target_hwnd, plan.post_send_key, settings_.post_send_key_delay_ms,
                                         plan.post_send_key_mode);
        } catch (const std::exception& e) {
            auto_enter_failure = e.what();
        }
    }

    if (row_now) {
        auto& sent = tab.sent_indices;
        if (!std::binary_search(sent.begin(), sent.end(), *row_now)) sent.insert(std::upper_bound(sent.begin(), sent.end(), *row_now), *row_now);
        const std::size_t next = send::next_selection_index(tab.items, *row_now, settings_.skip_line_prefix,
                                                            settings_.advance_past_skipped_lines);
        if (delivery.tab == state_.active_tab) {
            _apply_sent_styles();
            _select_index(static_cast<std::ptrdiff_t>(next));
        } else {
            // The user moved to another tab meanwhile: the delivered tab advances in the background.
            tab.selected_index = next;
        }
    }
    _save_state_quietly();

    if (cancelled_after_delivery) set_status(tr("status_continuous_send_stopped_after_delivery"));
    else if (auto_enter_failure) set_status(tr("status_send_auto_enter_failed", {{"error", *auto_enter_failure}}));
    else set_status(_with_delivery_notice(tr("status_send_success", {{"text", text}})));
    return true;
}

std::string TrellyApp::_with_delivery_notice(std::string status_text, std::vector<std::string> warnings) {
    if (std::optional<std::string> notice = delivery_.take_notice()) warnings.push_back(std::move(*notice));
    if (warnings.empty()) return status_text;
    return status_text + tr("status_warning_prefix") + join_messages(warnings);
}

void TrellyApp::_skip_line(std::size_t index, const std::string& text) {
    _select_index(static_cast<std::ptrdiff_t>(_next_selection_index(index)));
    _save_state_quietly();
    set_status(tr("status_send_skipped", {{"prefix", settings_.skip_line_prefix}, {"text", text}}));
}

std::size_t TrellyApp::_next_selection_index(std::size_t current_index) {
    return send::next_selection_index(state_.items(), current_index, settings_.skip_line_prefix,
                                      settings_.advance_past_skipped_lines);
}

void TrellyApp::_jump_to_sendable(bool forward) {
    const auto current = _current_index();
    if (!current) {
        set_status(tr("status_send_select_row"));
        return;
    }
    const auto found = forward ? send::next_sendable_index(state_.items(), *current, settings_.skip_line_prefix)
                               : send::previous_sendable_index(state_.items(), *current, settings_.skip_line_prefix);
    if (!found) {
        set_status(tr(forward ? "status_jump_next_sendable_none" : "status_jump_previous_sendable_none"));
        return;
    }
    _select_index(static_cast<std::ptrdiff_t>(*found));
    _save_state_quietly();
    set_status(tr(forward ? "status_jump_next_sendable_success" : "status_jump_previous_sendable_success",
                  {{"text", state_.items()[*found]}}));
}

void TrellyApp::_jump_to_next_sendable() { _jump_to_sendable(true); }
void TrellyApp::_jump_to_previous_sendable() { _jump_to_sendable(false); }

void TrellyApp::_change_skip_line_prefix() {
    const long long max = static_cast<long long>(MAX_SKIP_LINE_PREFIX_LENGTH);
    const auto answer = modal_.ask_wide_text(tr("dialog_skip_line_prefix_title"),
                                          tr("dialog_skip_line_prefix_prompt", {{"max", max}}), settings_.skip_line_prefix);
    if (!answer) return;
    const auto prefix = normalize_skip_line_prefix(*answer);
    if (!prefix) {
        set_status(tr("status_skip_line_prefix_invalid", {{"max", max}}));
        return;
    }
    settings_.skip_line_prefix = *prefix;
    _save_settings_quietly();
    _refresh_skip_line_prefix_menu();
    _apply_sent_styles();
    set_status(tr("status_skip_line_prefix_updated", {{"value", *prefix}}));
}

}  // namespace relaydesk
