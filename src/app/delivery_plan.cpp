/*
 * Turns the matched delivery profile, or none, into the options, after-send key and multiline
 * question for one delivery, and tells whether a row holds a CR or LF.
 */
#include "app/delivery_plan.hpp"

#include <utility>

namespace relaydesk {

// With no profile only the AUTO ENTER key is filled in; every option stays as `base` brought it.
DeliveryPlan plan_delivery(const send::DeliveryProfile* profile, const AppSettings& settings, DeliveryOptions base) {
    DeliveryPlan plan;
    plan.options = std::move(base);
    DeliveryOptions& o = plan.options;
    if (profile == nullptr) {
        plan.post_send_key = settings.post_send_key;
        return plan;
    }
    plan.profile_name = profile->name;
    o.method = profile->method;
    o.typing_delay_ms = profile->typing_pace_ms;
    o.paste_shortcut = profile->paste_shortcut;
    o.chat_mode = profile->line_break == send::LineBreakKey::shift_enter;
    o.clipboard_read_wait_ms = profile->clipboard_read_wait_ms;
    o.key_mode = profile->key_mode;
    // Left at unicode for a pasted row, so the key after it goes as a virtual key.
    if (profile->method == SendMethod::typing) plan.post_send_key_mode = profile->key_mode;
    o.activation_settle_ms = profile->activation_settle_ms;
    plan.ask_before_multiline = profile->ask_before_multiline;
    // AfterSendKey::none takes neither branch below, so post_send_key stays empty and no key
    // follows the send.
    if (!profile->after_send_key) plan.post_send_key = settings.post_send_key;
    else if (*profile->after_send_key == send::AfterSendKey::enter) plan.post_send_key = "enter";
    else if (*profile->after_send_key == send::AfterSendKey::tab) plan.post_send_key = "tab";
    return plan;
}

bool has_line_break(std::string_view text) noexcept {
    // U+2028 and U+2029 break lines too, but no shell runs them as Enter.
    return text.find_first_of("\r\n") != std::string_view::npos;
}

}  // namespace relaydesk
