#include "app/delivery_engine.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <optional>

#include "core/i18n/translator.hpp"
#include "core/send/clipboard_formats.hpp"
#include "core/send/delivery_timing.hpp"
#include "core/send/key_combo.hpp"
#include "core/send/layout_typing.hpp"
#include "core/send/terminal_windows.hpp"

namespace relaydesk {

namespace {

void raise_if_cancelled(const std::function<bool()>& should_cancel) {
    if (should_cancel && should_cancel()) throw SendCancelledError(false);
}

}  // namespace

void DeliveryEngine::_send_inputs(std::span<const send::KeyboardRecord> inputs, std::string_view error_message) {
    const InjectResult r = keyboard_.send_input(inputs);
    _note_injected(inputs.first(std::min(r.injected, inputs.size())));
    if (r.injected != inputs.size()) {
        // A key pressed by the part that went in would stay down for every program.
        _release_pressed_keys();
        throw SendError(send::send_input_error_text(r.last_error, error_message));
    }
}

void DeliveryEngine::_note_injected(std::span<const send::KeyboardRecord> records) {
    for (const send::KeyboardRecord& r : records) {
        send::KeyboardRecord press = r;
        press.key_up = false;
        if (!r.key_up) {
            pressed_.push_back(press);
        } else if (const auto it = std::find(pressed_.rbegin(), pressed_.rend(), press); it != pressed_.rend()) {
            pressed_.erase(std::next(it).base());
        }
    }
}

void DeliveryEngine::_release_pressed_keys() noexcept {
    try {
        // Two tries: the first may itself be cut short.
        for (int attempt = 0; attempt < 2 && !pressed_.empty(); ++attempt) {
            std::vector<send::KeyboardRecord> releases;
            for (auto it = pressed_.rbegin(); it != pressed_.rend(); ++it) {
                send::KeyboardRecord up = *it;
                up.key_up = true;
                releases.push_back(up);
            }
            const InjectResult r = keyboard_.send_input(releases);
            _note_injected(std::span<const send::KeyboardRecord>(releases).first(std::min(r.injected, releases.size())));
        }
    } catch (...) {
        // Out of memory: nothing more can be done here.
    }
    pressed_.clear();
}

void DeliveryEngine::_require_reachable(WindowHandle hwnd) {
    if (windows_.window_above_our_integrity(hwnd)) throw ElevatedTargetError(tr("status_target_elevated"));
}

void DeliveryEngine::send_key_combo(std::span<const std::uint16_t> modifiers, std::uint16_t key) {
    const ReleaseOnExit release{*this};
    _send_inputs(send::key_combo_inputs(modifiers, key), send::SEND_INPUT_KEY_COMBO_FAILED);
}

void DeliveryEngine::_activate_window(WindowHandle hwnd, int settle_ms) {
    // Already in front (the usual case for a hotkey pressed in the target): nothing has to
    // settle, so no time is lost before the first key.
    const bool in_front = windows_.foreground_window() == hwnd;
    // Only a minimised window is restored: SW_RESTORE would also take a maximised or snapped
    // target back to its normal size.
    if (windows_.is_minimized(hwnd)) windows_.restore_window(hwnd);
    if (in_front && windows_.foreground_window() == hwnd) return;
    for (int attempt = 0; attempt < ACTIVATION_ATTEMPTS; ++attempt) {
        windows_.set_foreground_window(hwnd);
        scheduler_.sleep_ms(settle_ms);
        if (windows_.foreground_window() == hwnd) return;
    }
    throw ForegroundRefusedError(tr("err_foreground_activate_failed"));
}

void DeliveryEngine::_wait_with_progress(double duration_s, const std::function<void()>& on_progress,
                                   const std::function<bool()>& should_cancel) {
    const std::int64_t deadline =
        scheduler_.now_ms() + static_cast<std::int64_t>(std::llround(std::max(0.0, duration_s) * 1000.0));
    const int pump_ms = static_cast<int>(send::PROGRESS_PUMP_INTERVAL_S * 1000);
    for (;;) {
        raise_if_cancelled(should_cancel);
        const std::int64_t remaining = deadline - scheduler_.now_ms();
        if (remaining <= 0) return;
        scheduler_.sleep_ms(static_cast<int>(std::min<std::int64_t>(pump_ms, remaining)));
        if (on_progress) on_progress();
        raise_if_cancelled(should_cancel);
    }
}

void DeliveryEngine::send_text_to_window(WindowHandle hwnd, std::string_view text, const DeliveryOptions& options) {
    const ReleaseOnExit release{*this};
    clipboard_taken_over_ = false;
    if (hwnd == 0 || !windows_.is_window(hwnd)) throw SendError(tr("err_target_window_not_found"));
    _require_reachable(hwnd);
    if (options.method == SendMethod::typing) {
        _send_text_via_typing(hwnd, text, options);
    } else {
        _send_text_via_paste(hwnd, text, options);
    }
}

void DeliveryEngine::_send_text_via_paste(WindowHandle hwnd, std::string_view text, const DeliveryOptions& options) {
    // Everything the clipboard holds comes back afterwards. A clipboard we could not read is
    // never replaced: giving back "nothing" would lose it.
    const SavedClipboard saved = clipboard_.save_clipboard(send::CLIPBOARD_SAVE_LIMIT_BYTES);
    if (saved.failed()) throw SendError(tr("err_clipboard_save_failed"));
    if (saved.status == SavedClipboard::Status::text_only && !large_clipboard_noted_) {
        large_clipboard_noted_ = true;
        notice_ = tr("warning_clipboard_text_only", {{"size", static_cast<long long>(send::CLIPBOARD_SAVE_LIMIT_BYTES >> 20)}});
    }
    // Offered rather than written, the row tells us when the target has read it: the user's
    // clipboard comes back as soon as it has, and never before a late reader got the row.
    const std::uint32_t target_process = windows_.window_process_id(hwnd);
    const bool offered = target_process != 0 && clipboard_.offer_unlisted_clipboard_text(std::string(text), target_process);
    if (!offered && !clipboard_.write_unlisted_clipboard_text(std::string(text)))
        throw SendError(tr("err_clipboard_write_failed"));
    const std::uint32_t written_seq = clipboard_.clipboard_sequence_number();

    std::exception_ptr failure;
    bool cancelled_after_delivery = false;
    try {
        _activate_window(hwnd, options.activation_settle_ms);
        const send::KeyComboParse combo = send::parse_key_combo(options.paste_shortcut);
        if (!combo.ok()) throw SendError(combo.error);
        // A read before the key is not the paste (a program watching the clipboard, the target
        // itself among them): the paste will then take the rendered row without asking. The
        // target's thread takes the change notice first, so that its own watcher's read, if it has
        // one, comes now and is not taken for the paste's (which would give the clipboard back
        // before the paste is made).
        if (offered) windows_.let_window_take_posted_messages(hwnd);
        const OfferedTextReads before_key = offered ? clipboard_.offered_text_reads() : OfferedTextReads{};
        send_key_combo(combo.combo->modifiers, combo.combo->key);
        try {
            if (offered) _wait_for_paste_read(text, options, before_key.target_read || before_key.other_read);
            else _wait_with_progress(send::clipboard_restore_delay_s(text), options.on_progress, options.should_cancel);
        } catch (const SendCancelledError& e) {
            // Without an offer there is no telling: the paste key went out, so it counts as delivered.
            if (offered && !e.delivered) throw;
            cancelled_after_delivery = true;
        }
    } catch (...) {
        failure = std::current_exception();
    }

    // Someone copied after our write (the user, or the target itself): that content is newer
    // than what we would give back, so it stays. Without an offer the counter tells; an unknown
    // counter (0) cannot.
    clipboard_taken_over_ = offered ? clipboard_.offered_text_reads().replaced
                                    : written_seq != 0 && clipboard_.clipboard_sequence_number() != written_seq;
    const bool restored = clipboard_taken_over_ || clipboard_.restore_unlisted_clipboard(saved.formats);
    if (failure) std::rethrow_exception(failure);
    if (!restored) throw SendError(tr("err_clipboard_restore_failed"));
    if (cancelled_after_delivery) throw SendCancelledError(true);
}

std::vector<send::TypingStep> DeliveryEngine::_plan_typing(WindowHandle hwnd, std::string_view text,
                                                          const DeliveryOptions& options) {
    if (options.key_mode == send::KeyMode::unicode) return send::typing_steps(text, options.chat_mode);
    const std::vector<char32_t> characters = send::layout_characters(text);
    const std::optional<send::KeyboardLayout> layout = keyboard_.keyboard_layout(hwnd, characters);
    if (!layout) throw SendError(tr("err_keyboard_layout_unknown"));
    send::LayoutTypingPlan plan = send::layout_typing_plan(text, *layout, options.key_mode, options.chat_mode);
    if (plan.missing)
        throw SendError(tr("err_layout_missing_character", {{"character", send::describe_character(*plan.missing)}}));
    return std::move(plan.steps);
}

void DeliveryEngine::_wait_for_paste_read(std::string_view text, const DeliveryOptions& options, bool read_before_key) {
    const std::int64_t start = scheduler_.now_ms();
    const std::int64_t read_deadline = start + std::max(0, options.clipboard_read_wait_ms);
    // A reader we cannot tell from the target: the row stays as long as it always did.
    const std::int64_t fixed_deadline =
        start + static_cast<std::int64_t>(std::llround(send::clipboard_restore_delay_s(text) * 1000.0));
    const auto pump_ms = static_cast<std::int64_t>(send::PROGRESS_PUMP_INTERVAL_S * 1000);
    std::int64_t next_pump = start + pump_ms;
    for (;;) {
        const OfferedTextReads reads = clipboard_.offered_text_reads();
        const bool read = reads.target_read || reads.other_read;
        if (options.should_cancel && options.should_cancel()) throw SendCancelledError(read);
        const std::int64_t now = scheduler_.now_ms();
        if (reads.replaced) {
            // Nobody had asked for the row when it went: whoever pastes now gets the new content.
            if (!read) break;
            return;
        }
        if (reads.other_read || read_before_key) {
            if (now >= fixed_deadline) return;
        } else if (reads.target_read) {
            // A target that keeps the clipboard open is given what is left of the read wait.
            if (reads.target_closed || now >= read_deadline) return;
        } else if (now >= read_deadline) {
            break;
        }
        scheduler_.sleep_ms(CLIPBOARD_READ_POLL_MS);
        if (scheduler_.now_ms() >= next_pump) {
            next_pump = scheduler_.now_ms() + pump_ms;
            if (options.on_progress) options.on_progress();
        }
    }
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", std::max(0, options.clipboard_read_wait_ms) / 1000.0);
    throw SendError(tr("err_paste_not_read", {{"seconds", std::string(seconds)}}));
}

void DeliveryEngine::_send_text_via_typing(WindowHandle hwnd, std::string_view text, const DeliveryOptions& options) {
    // A console shows a character outside the BMP typed as two surrogate keystrokes as two broken
    // characters: such a row is pasted instead, unless the console takes only layout keys, where a
    // paste would arrive as a literal ^V.
    if (send::has_supplementary_characters(text) && send::is_terminal_window_class(windows_.window_class_name(hwnd))) {
        if (options.key_mode == send::KeyMode::layout_keys) throw SendError(tr("err_console_supplementary_characters"));
        notice_ = tr("warning_console_row_pasted");
        _send_text_via_paste(hwnd, text, options);
        return;
    }
    // Planned before the target is brought forward: a row that cannot be typed touches nothing.
    const std::vector<send::TypingStep> steps = _plan_typing(hwnd, text, options);
    _activate_window(hwnd, options.activation_settle_ms);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        raise_if_cancelled(options.should_cancel);
        if (windows_.foreground_window() != hwnd) throw SendError(tr("err_send_target_lost"));
        _send_inputs(steps[i].records, steps[i].failure_text());
        if (options.typing_delay_ms > 0) {
            _wait_with_progress(options.typing_delay_ms / 1000.0, options.on_progress, options.should_cancel);
        } else if (options.on_progress && i % send::PROGRESS_CALLBACK_INTERVAL == 0) {
            options.on_progress();
            raise_if_cancelled(options.should_cancel);
        }
    }
}

bool DeliveryEngine::send_copy_shortcut_to_window(WindowHandle hwnd) {
    if (hwnd == 0 || !windows_.is_window(hwnd)) throw SendError(tr("err_source_window_not_found"));
    _require_reachable(hwnd);
    const ReleaseOnExit release{*this};
    const bool terminal = send::is_terminal_window_class(windows_.window_class_name(hwnd));
    _activate_window(hwnd);
    const std::uint16_t ctrl[] = {send::VK_CONTROL};
    send_key_combo(ctrl, terminal ? send::VK_INSERT : send::VK_C);
    return terminal;
}

void DeliveryEngine::send_post_send_key(WindowHandle hwnd, std::string_view key, int settle_delay_ms,
                                        send::KeyMode key_mode) {
    if (hwnd == 0 || !windows_.is_window(hwnd)) throw SendError(tr("err_target_window_not_found"));
    const ReleaseOnExit release{*this};
    if (settle_delay_ms > 0) scheduler_.sleep_ms(settle_delay_ms);
    _activate_window(hwnd);
    const std::uint16_t vk = key == "tab" ? send::VK_TAB : send::VK_RETURN;
    if (key_mode == send::KeyMode::unicode) {
        send_key_combo({}, vk);
        return;
    }
    _send_inputs(send::scan_code_key_press(vk), send::SEND_INPUT_KEY_COMBO_FAILED);
}

}  // namespace relaydesk
