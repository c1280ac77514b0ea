// Delivery profiles in the application: the profile of a target decides how a row goes there,
// the footer names it, a row with line breaks asks first where the profile says so, and the
// profiles dialog.
#include "app/trelly_app.hpp"
#include "core/files/file_io.hpp"
#include "core/i18n/translator.hpp"
#include "core/ini/ini.hpp"

namespace relaydesk {

void TrellyApp::manage_delivery_profiles() { profile_book_.open_manager(); }

// The hooks give the profile book a way to report status, the facts of the current target (empty
// without one), a starting profile built from today's settings, and a way to refresh the target
// lock's label.
ProfileBookHooks TrellyApp::_profile_book_hooks() {
    return ProfileBookHooks{
        [this](const std::string& text) { set_status(text); },
        [this]() -> std::optional<TargetFacts> {
            const std::optional<WindowIdentity> target = _target_window();
            if (!target) return std::nullopt;
            return _target_facts(*target);
        },
        [this] {
            // What the settings do today, as a profile to start from.
            const DeliveryPlan plan = plan_delivery(nullptr, settings_, _delivery_options());
            send::DeliveryProfile p;
            p.method = plan.options.method;
            p.paste_shortcut = plan.options.paste_shortcut;
            // Chat mode in the settings corresponds to a Shift+Enter line break in a profile.
            p.line_break = plan.options.chat_mode ? send::LineBreakKey::shift_enter : send::LineBreakKey::enter;
            p.typing_pace_ms = plan.options.typing_delay_ms;
            return p;
        },
        [this] { target_lock_.update_label(); },
    };
}

TargetFacts TrellyApp::_target_facts(const WindowIdentity& target) {
    // A target is matched by its process image name and its window class.
    return TargetFacts{desktop_.windows.process_image_name(target.process_id), target.class_name};
}

DeliveryPlan TrellyApp::_delivery_plan_for(const WindowIdentity& target) {
    return plan_delivery(profile_book_.match(_target_facts(target)), settings_, _delivery_options());
}

std::string TrellyApp::_profile_label_for(const WindowIdentity& target) {
    const send::DeliveryProfile* profile = profile_book_.match(_target_facts(target));
    // A target that matches no profile is labelled with the default profile's name.
    return profile != nullptr ? profile->name : tr("profile_default_name");
}

bool TrellyApp::_confirm_multiline_for_delivery(const DeliveryPlan& plan, const std::string& text) {
    // A CRLF pair counts as one break, so "a\r\nb\nc" has 3 lines.
    std::size_t lines = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        if (text[i] == '\r' || text[i] == '\n') ++lines;
    }
    return _confirm_held_delivery(
        tr("dialog_multiline_confirm_title"),
        tr("dialog_multiline_confirm_message", {{"lines", lines}, {"profile", plan.profile_name}, {"text", text}}),
        "status_send_multiline_cancelled");
}

namespace {
constexpr std::string_view PROFILES_SECTION = "delivery_profiles";
constexpr std::string_view PROFILES_KEY = "profiles";
}  // namespace

// All user profiles are serialised into a single key of an INI section of their own.
std::string TrellyApp::_delivery_profiles_section() const {
    ini::Document doc;
    doc.sections.push_back(
        {std::string(PROFILES_SECTION),
         {{std::string(PROFILES_KEY), send::delivery_profiles_to_bytes(profile_book_.user_profiles(), true)}}});
    return ini::write(doc);
}

// This returns a message only when the profiles are present but unreadable. A missing or
// unparsable section leaves the book as it was and reports nothing.
std::optional<std::string> TrellyApp::_import_delivery_profiles(std::string_view settings_bytes) {
    const ini::ParseResult parsed = ini::parse(files::strip_utf8_bom(settings_bytes));
    const std::optional<std::string_view> value =
        parsed.ok() ? parsed.document->get(PROFILES_SECTION, PROFILES_KEY) : std::nullopt;
    if (!value) return std::nullopt;
    send::LoadedDeliveryProfiles loaded = send::delivery_profiles_from_bytes(*value);
    if (loaded.unreadable) return tr("status_settings_profiles_unreadable");
    // Imported profiles replace every user profile; they are not merged.
    profile_book_.replace_all(std::move(loaded.profiles));
    return std::nullopt;
}

}  // namespace relaydesk
