// Bringing text in: capture from the target window, the clipboard watch and "Paste clipboard
// text below". All three read through one step that applies the clean-up options and limits
// and turns masked placeholders back into the secrets.
#include <algorithm>

#include "app/trelly_app.hpp"
#include "core/i18n/translator.hpp"

namespace relaydesk {

namespace {

// Gap in milliseconds between two polls of the clipboard watch; each poll schedules the next one
// itself.
constexpr int CLIPBOARD_WATCH_MS = 700;
// How long a capture waits for its copy shortcut to change the clipboard; the sequence number is
// checked every COPY_CONFIRM_POLL_MS, so about 27 times when each sleep lasts its full 30 ms.
constexpr int COPY_CONFIRM_TIMEOUT_MS = 800;
constexpr int COPY_CONFIRM_POLL_MS = 30;

// An unknown setting name falls back to the first table entry, so the parser always gets some
// delimiter; the table must therefore hold at least one entry.
std::string_view delimiter_for(const std::string& name) {
    for (const auto& [n, sep] : ITEM_DELIMITERS)
        if (n == name) return sep;
    return ITEM_DELIMITERS.front().second;
}


}  // namespace

ClipboardText TrellyApp::_read_clipboard_text() {
    ClipboardText read = desktop_.clipboard.read_clipboard();
    // An empty answer may still be a moment's hold by another program: one more attempt.
    if (read.failed() || read.text.empty()) {
        ClipboardText again = desktop_.clipboard.read_clipboard();
        // The retry's answer wins unless it failed while the first read worked, so a readable
        // empty text is kept over a failed retry, and a failed first read is replaced even by
        // another failure.
        if (!again.failed() || read.failed()) read = std::move(again);
    }
    return read;
}

// True as soon as the clipboard's sequence number differs from previous_seq, whichever program
// changed it; a timeout of zero or less returns false without looking.
bool TrellyApp::wait_for_clipboard_update(std::uint32_t previous_seq, int timeout_ms) {
    if (timeout_ms <= 0) return false;
    const std::int64_t deadline = scheduler_.now_ms() + timeout_ms;
    while (scheduler_.now_ms() < deadline) {
        if (desktop_.clipboard.clipboard_sequence_number() != previous_seq) return true;
        scheduler_.sleep_ms(COPY_CONFIRM_POLL_MS);
    }
    return false;
}

// nullopt means the clipboard could not be read at all; an empty clipboard still gives a result,
// with no lines.
std::optional<ParseResult> TrellyApp::_read_clipboard_lines_with_limits() {
    const ClipboardText read = _read_clipboard_text();
    if (read.failed()) return std::nullopt;
    return _parse_clipboard_text(read.text);
}

ParseResult TrellyApp::_parse_clipboard_text(const std::string& text) {
    ParseOptions options;
    // A limit of zero or less in the settings leaves the ParseOptions default for that limit in
    // place.
    if (settings_.max_items > 0) options.max_items = static_cast<std::size_t>(settings_.max_items);
    if (settings_.max_line_chars > 0) options.max_line_chars = static_cast<std::size_t>(settings_.max_line_chars);
    options.delimiter = std::string(delimiter_for(settings_.item_delimiter));
    options.mark_fences = settings_.cleanup_fences;
    options.skip_marker = settings_.skip_line_prefix;
    options.strip_list_markers = settings_.cleanup_list_markers;
    options.strip_prompt_symbols = settings_.cleanup_prompt_symbols;
    options.fences_as_items = settings_.cleanup_fences_as_items;
    options.validate_json = settings_.cleanup_validate_json;
    ParseResult result = parse_clipboard_lines_with_limits(text, options);
    // Placeholders become secrets only after parsing, so the limits and clean-up steps work on the
    // masked text.
    if (settings_.secret_masking_enabled)
        for (std::string& row : result.lines) row = secret_masker_.unmask(row);
    return result;
}

// Appends one translated warning for each nonzero count in the result, plus one for capped_count,
// the rows that found no room; 3 dropped lines and 2 capped rows add the prefix and two joined
// warnings, and with nothing to report the status comes back as given.
std::string TrellyApp::_append_capture_warnings(std::string status_text, const ParseResult& result,
                                                std::size_t capped_count) {
    std::vector<std::string> warnings;
    if (result.dropped_lines) warnings.push_back(tr("warning_dropped_lines", {{"count", result.dropped_lines}}));
    if (result.truncated_lines)
        warnings.push_back(tr("warning_truncated_lines", {{"count", result.truncated_lines}}));
    if (result.over_item_warning)
        warnings.push_back(tr("warning_over_item", {{"count", result.over_item_warning}}));
    if (result.over_line_warning)
        warnings.push_back(tr("warning_over_line", {{"count", result.over_line_warning}}));
    if (result.json_error) warnings.push_back(tr("warning_invalid_json", {{"error", *result.json_error}}));
    if (capped_count) warnings.push_back(tr("warning_insert_capacity", {{"count", capped_count}}));
    if (warnings.empty()) return status_text;
    status_text += tr("status_warning_prefix");
    status_text += join_messages(warnings);
    return status_text;
}

void TrellyApp::capture_active_selection() {
    // While a dialog waits for an answer a capture would replace the rows under it.
    if (sending_ || busy_.active()) {
        set_status(tr("status_send_in_progress"));
        return;
    }
    const WindowHandle source = _target_hwnd();
    if (source == 0) {
        set_status(tr("status_capture_source_not_found"));
        return;
    }
    // Taken before the shortcut is sent, so a copy that lands before the wait starts still counts
    // as a change.
    const std::uint32_t before = desktop_.clipboard.clipboard_sequence_number();
    bool terminal = false;
    try {
        _wait_for_hotkey_modifiers_release();
        // The returned flag only chooses the message shown when the clipboard does not change.
        terminal = delivery_.send_copy_shortcut_to_window(source);
    } catch (const ElevatedTargetError& e) {
        set_status(e.what());
        return;
    } catch (const ModifiersHeldError& e) {
        set_status(e.what());
        return;
    } catch (const SendError& e) {
        set_status(tr("status_capture_copy_failed", {{"error", e.what()}}));
        return;
    }
    if (!wait_for_clipboard_update(before, COPY_CONFIRM_TIMEOUT_MS)) {
        // A terminal copies only a selection: most likely nothing was selected.
        set_status(tr(terminal ? "status_capture_terminal_nothing_copied" : "status_capture_copy_unconfirmed"));
        return;
    }
    const std::optional<ParseResult> result = _read_clipboard_lines_with_limits();
    if (!result) {
        set_status(tr("status_clipboard_unreadable"));
        return;
    }
    _capture_result(*result);
}

// Replaces every row of the current tab and clears its sent marks, so the undo snapshot is pushed
// first; an empty result leaves the tab as it was.
void TrellyApp::_capture_result(const ParseResult& result) {
    if (result.lines.empty()) {
        set_status(tr("status_capture_no_text"));
        // The baseline moves past this copy so the clipboard watch does not insert the same text
        // again at its next poll.
        _resync_clipboard_watch_baseline();
        return;
    }
    _push_undo_snapshot();
    state_.items() = result.lines;
    state_.sent_indices().clear();
    state_.selected_index() = 0;
    _load_items_into_listbox();
    _save_state_quietly();
    set_status(_append_capture_warnings(tr("status_capture_success", {{"count", result.lines.size()}}),
                                        result, 0));
    _resync_clipboard_watch_baseline();
    _record_pair_log_response(result.lines);
}

// at is clamped to the row count, and each sent index at or after it moves down by the number of
// inserted rows so marks stay on their rows: marks {1, 4} with 2 rows inserted at 3 become {1, 6}.
void TrellyApp::_insert_rows_at(std::size_t at, const std::vector<std::string>& rows) {
    _push_undo_snapshot();
    std::vector<std::string>& items = state_.items();
    at = std::min(at, items.size());
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), rows.begin(), rows.end());
    for (std::size_t& s : state_.sent_indices())
        if (s >= at) s += rows.size();
}

// The first poll runs at once; from then on each poll schedules the next.
void TrellyApp::_start_clipboard_watch() { _poll_clipboard_watch(); }

void TrellyApp::_poll_clipboard_watch() {
    // The timer that led here has fired, so its id is dropped before a new one may be stored.
    clipboard_watch_id_.reset();
    if (closed_) return;
    try {
        // While a command is busy the baseline stays, so a copy made meanwhile is taken afterwards.
        if (settings_.auto_capture_watch && !sending_ && !busy_.active()) {
            const std::uint32_t seq = desktop_.clipboard.clipboard_sequence_number();
            // owed forces a read even with an unchanged sequence number after a failed read; the
            // baseline moves before reading so a change that was read successfully is not read
            // twice.
            if (seq != clipboard_watch_baseline_seq_ || clipboard_watch_owed_) {
                clipboard_watch_baseline_seq_ = seq;
                clipboard_watch_owed_ = false;
                // A clipboard held by another program is read again at the next poll.
                if (!_auto_capture_from_clipboard()) clipboard_watch_owed_ = true;
            }
        }
    } catch (const std::exception& e) {
        // The watch keeps running whatever one run met, and says what it was.
        set_status(tr("status_command_failed", {{"error", e.what()}}));
    } catch (...) {
        set_status(tr("status_command_failed", {{"error", tr("error_unknown")}}));
    }
    // Rescheduled after every run that did not find the app closed, one that threw included, so a
    // failed run does not stop the watch.
    if (!closed_) clipboard_watch_id_ = scheduler_.after(CLIPBOARD_WATCH_MS, [this] { _poll_clipboard_watch(); });
}

// Returns false only when the clipboard could not be read, which makes the poll owe another
// attempt; a text over the limit, an empty parse and a full tab all count as handled.
bool TrellyApp::_auto_capture_from_clipboard() {
    // One brief attempt per poll: a clipboard another program holds is tried again at the next
    // poll instead of holding up the window, and a huge text is refused before it is converted.
    const ClipboardText read = desktop_.clipboard.read_clipboard_briefly(CLIPBOARD_WATCH_OPEN_WAIT_MS, CLIPBOARD_WATCH_MAX_UNITS);
    if (read.failed()) return false;
    if (read.status == ClipboardText::Status::too_large) {
        set_status(tr("status_clipboard_watch_too_large", {{"size", static_cast<long long>(CLIPBOARD_WATCH_MAX_UNITS >> 19)}}));
        return true;
    }
    const ParseResult result = _parse_clipboard_text(read.text);
    if (result.lines.empty()) return true;
    // Rows go in after the selected row, cut by _cap_to_remaining_capacity; capped counts the rows
    // left out and is reported as a warning.
    const std::size_t at = _insert_index_after_selection();
    auto [rows, capped] = _cap_to_remaining_capacity(result.lines);
    if (rows.empty()) {
        set_status(tr("status_insert_no_room"));
        return true;
    }
    _insert_rows_at(at, rows);
    _load_items_into_listbox();
    _select_index(static_cast<std::ptrdiff_t>(at));
    _save_state_quietly();
    set_status(_append_capture_warnings(
        tr("status_auto_capture_success", {{"count", rows.size()}}), result, capped));
    return true;
}

// Marks the clipboard's present state as seen by the watch, so changes up to now, including the
// app's own copies, are not inserted by it.
void TrellyApp::_resync_clipboard_watch_baseline() {
    clipboard_watch_baseline_seq_ = desktop_.clipboard.clipboard_sequence_number();
}

void TrellyApp::insert_clipboard_at_cursor() { _insert_clipboard_lines_at(context_insert_index_); }

// Reads with one retry and clamps index to the row count, so an index past the end appends the
// rows.
void TrellyApp::_insert_clipboard_lines_at(std::size_t index) {
    const std::optional<ParseResult> read = _read_clipboard_lines_with_limits();
    if (!read) {
        set_status(tr("status_clipboard_unreadable"));
        return;
    }
    const ParseResult& result = *read;
    if (result.lines.empty()) {
        set_status(tr("status_capture_no_text"));
        _resync_clipboard_watch_baseline();
        return;
    }
    index = std::min(index, state_.items().size());
    auto [rows, capped] = _cap_to_remaining_capacity(result.lines);
    if (rows.empty()) {
        set_status(tr("status_insert_no_room"));
        return;
    }
    _insert_rows_at(index, rows);
    _load_items_into_listbox();
    _select_index(static_cast<std::ptrdiff_t>(index));
    _save_state_quietly();
    set_status(
        _append_capture_warnings(tr("status_insert_success", {{"count", rows.size()}}), result, capped));
    _resync_clipboard_watch_baseline();
}

// Captured rows are logged as a response only while the pair log is enabled.
void TrellyApp::_record_pair_log_response(const std::vector<std::string>& rows) {
    if (settings_.pair_log_enabled) session_logs_.record_response(scheduler_.local_now(), rows);
}

}  // namespace relaydesk
