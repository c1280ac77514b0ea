/*
 * Converts between delivery profiles and the editor's form, checking what was entered, and runs
 * the profile book: reading and saving the user's profile file, matching a target, and listing and
 * changing profiles for the manager dialog. The form holds each choice as an index into the fixed
 * choice arrays, so these arrays, the conversion functions and the editor's choice texts must keep
 * the same order. Every change to the list is followed by write and then the changed hook. A
 * failed write keeps the list in memory for the next save. Actions that open a dialog copy the
 * chosen profile first and find it again by value afterwards.
 */
#include "app/delivery_profile_book.hpp"

#include <algorithm>
#include <array>
#include <charconv>

#include "core/files/file_io.hpp"
#include "core/i18n/translator.hpp"
#include "core/text/utf8.hpp"

namespace relaydesk {

namespace {

// The editor's choices, in the order the lists show them.
constexpr std::array<SendMethod, 2> METHODS = {SendMethod::paste, SendMethod::typing};
constexpr std::array<send::LineBreakKey, 2> LINE_BREAKS = {send::LineBreakKey::enter, send::LineBreakKey::shift_enter};
constexpr std::array<send::KeyMode, 3> KEY_MODES = {send::KeyMode::unicode, send::KeyMode::scan_codes,
                                                     send::KeyMode::layout_keys};
// The leading nullopt is the editor's first choice, "as the settings decide"; none is a profile's
// explicit choice of no key.
constexpr std::array<std::optional<send::AfterSendKey>, 4> AFTER_SEND_KEYS = {
    std::nullopt, send::AfterSendKey::none, send::AfterSendKey::enter, send::AfterSendKey::tab};

template <typename T, std::size_t N>
std::size_t index_of(const std::array<T, N>& choices, const T& value) {
    // A value missing from the array gives distance N, and % N turns that into 0, the first
    // choice. For example, an unlisted key mode gives 3 % 3 = 0, unicode.
    return static_cast<std::size_t>(std::find(choices.begin(), choices.end(), value) - choices.begin()) % N;
}

template <typename T, std::size_t N>
T choice_at(const std::array<T, N>& choices, std::size_t index) {
    // An index the form should never hold falls back to the first choice rather than reading past
    // the array.
    return choices[index < N ? index : 0];
}

// A whole number within the limits, or why not.
std::variant<int, std::string> number_field(const std::string& entered, const char* label_key, int lo, int hi) {
    const std::string_view digits = text::trim(entered);
    int value = 0;
    // from_chars takes no leading '+' and no whitespace, so only the trimmed digits with an
    // optional '-' are accepted.
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Example: "12ms" stops at 'm', so end falls short and the field is refused. "-5" parses, but
    // a field with lo 0 refuses it.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || value < lo || value > hi) {
        // Trailing colons and spaces are dropped from the label so that it reads as a name inside
        // the message.
        std::string field = tr(label_key);
        while (!field.empty() && (field.back() == ':' || field.back() == ' ')) field.pop_back();
        return tr("status_profile_number_invalid", {{"field", field}, {"min", lo}, {"max", hi}});
    }
    return value;
}

// Shows what a profile matches: the executable's file name and the window class, joined by ", ".
// The text is empty when the profile names neither.
std::string match_text(const send::DeliveryProfile& p) {
    std::vector<std::string> parts;
    if (!p.executable.empty()) parts.emplace_back(send::executable_file_name(p.executable));
    if (!p.window_class.empty()) parts.push_back(tr("profile_match_class", {{"class", p.window_class}}));
    std::string joined;
    for (const std::string& part : parts) joined += (joined.empty() ? "" : ", ") + part;
    return joined;
}

}  // namespace

ProfileForm profile_to_form(const send::DeliveryProfile& p) {
    ProfileForm f;
    f.name = p.name;
    f.executable = p.executable;
    f.window_class = p.window_class;
    // Index positions follow METHODS, LINE_BREAKS, KEY_MODES and AFTER_SEND_KEYS, the order the
    // editor lists their texts.
    f.method = index_of(METHODS, p.method);
    f.paste_shortcut = p.paste_shortcut;
    f.line_break = index_of(LINE_BREAKS, p.line_break);
    f.typing_pace_ms = std::to_string(p.typing_pace_ms);
    f.key_mode = index_of(KEY_MODES, p.key_mode);
    f.clipboard_read_wait_ms = std::to_string(p.clipboard_read_wait_ms);
    f.activation_settle_ms = std::to_string(p.activation_settle_ms);
    f.after_send_key = index_of(AFTER_SEND_KEYS, p.after_send_key);
    f.ask_before_multiline = p.ask_before_multiline;
    return f;
}

// Reports at most one problem. The profile's own check runs first, then the numbers are parsed in
// table order, and the first bad one is reported.
std::variant<send::DeliveryProfile, std::string> profile_from_form(const ProfileForm& f) {
    send::DeliveryProfile p;
    p.name = std::string(text::trim(f.name));
    p.executable = std::string(text::trim(f.executable));
    p.window_class = std::string(text::trim(f.window_class));
    p.method = choice_at(METHODS, f.method);
    p.paste_shortcut = std::string(text::trim(f.paste_shortcut));
    p.line_break = choice_at(LINE_BREAKS, f.line_break);
    p.key_mode = choice_at(KEY_MODES, f.key_mode);
    p.after_send_key = choice_at(AFTER_SEND_KEYS, f.after_send_key);
    p.ask_before_multiline = f.ask_before_multiline;
    // This check runs before the numbers below are parsed, so the numeric fields still hold the
    // DeliveryProfile's own values.
    if (const auto problem = send::delivery_profile_problem(p)) return tr(*problem);
    // Each entry pairs an entered text with its label, limits and the member it fills, so one loop
    // parses all three numbers. Pace and settle time may be 0, while the read wait has its own
    // minimum.
    const struct {
        const std::string& entered;
        const char* label;
        int lo, hi;
        int send::DeliveryProfile::*field;
    } numbers[] = {
        {f.typing_pace_ms, "dialog_profile_field_typing_pace", 0, send::MAX_TYPING_PACE_MS,
         &send::DeliveryProfile::typing_pace_ms},
        {f.clipboard_read_wait_ms, "dialog_profile_field_read_wait", send::MIN_CLIPBOARD_READ_WAIT_MS,
         send::MAX_CLIPBOARD_READ_WAIT_MS, &send::DeliveryProfile::clipboard_read_wait_ms},
        {f.activation_settle_ms, "dialog_profile_field_settle", 0, send::MAX_ACTIVATION_SETTLE_MS,
         &send::DeliveryProfile::activation_settle_ms},
    };
    for (const auto& n : numbers) {
        auto value = number_field(n.entered, n.label, n.lo, n.hi);
        if (auto* error = std::get_if<std::string>(&value)) return std::move(*error);
        p.*n.field = std::get<int>(value);
    }
    return p;
}

std::optional<std::string> DeliveryProfileBook::read() {
    // The profiles are replaced by whatever the load returned, even when the file was unreadable.
    send::LoadedDeliveryProfiles loaded = send::load_delivery_profiles_file(file_);
    profiles_ = std::move(loaded.profiles);
    // Remembered so that the first later save moves the unreadable file aside instead of writing
    // over it.
    aside_pending_ = loaded.unreadable;
    if (loaded.unreadable) return tr("status_profiles_unreadable");
    return std::nullopt;
}

const send::DeliveryProfile* DeliveryProfileBook::match(const TargetFacts& target) const noexcept {
    return send::match_delivery_profile(profiles_, {target.executable, target.window_class});
}

bool DeliveryProfileBook::write() {
    try {
        // If keeping the file aside throws, the flag stays set and the save is skipped. The next
        // write tries both steps again.
        if (aside_pending_) {
            files::keep_aside_before_replacing(file_);
            aside_pending_ = false;
        }
        send::save_delivery_profiles(profiles_, file_);
        return true;
    } catch (const files::FileError& e) {
        // The change stays in memory and is written with the next change.
        if (hooks_.show_status) hooks_.show_status(tr("status_profiles_save_failed", {{"error", e.what()}}));
        return false;
    }
}

// The changed hook runs even when the save failed, because the in-memory list did change.
bool DeliveryProfileBook::replace_all(std::vector<send::DeliveryProfile> profiles) {
    profiles_ = std::move(profiles);
    const bool saved = write();
    if (hooks_.changed) hooks_.changed();
    return saved;
}

const send::DeliveryProfile* DeliveryProfileBook::line_profile(std::size_t line) const noexcept {
    if (line < profiles_.size()) return &profiles_[line];
    const auto builtins = send::builtin_delivery_profiles();
    line -= profiles_.size();
    return line < builtins.size() ? &builtins[line] : nullptr;
}

std::vector<std::string> DeliveryProfileBook::manager_lines() const {
    std::vector<std::string> lines;
    for (const send::DeliveryProfile& p : profiles_)
        lines.push_back(tr("profile_line", {{"name", p.name}, {"match", match_text(p)}}));
    for (const send::DeliveryProfile& p : send::builtin_delivery_profiles())
        lines.push_back(tr("profile_line_built_in", {{"name", p.name}, {"match", match_text(p)}}));
    return lines;
}

void DeliveryProfileBook::open_manager() {
    const ProfileManagerTexts texts{tr("dialog_profiles_title"),     tr("dialog_profiles_add"),
                                    tr("dialog_profiles_add_for_target"), tr("dialog_profiles_edit"),
                                    tr("dialog_profiles_copy"),      tr("dialog_profiles_move_up"),
                                    tr("dialog_profiles_move_down"), tr("dialog_profiles_delete"),
                                    tr("dialog_close")};
    // The dialog asks manager_lines again whenever it redraws. on_action's result is the line it
    // should select afterwards.
    modal_.manage_delivery_profiles(
        texts, ProfileManagerHandlers{[this] { return manager_lines(); },
                                      [this](ProfileAction action, std::optional<std::size_t> line) {
                                          return on_action(action, line);
                                      }});
}

std::optional<send::DeliveryProfile> DeliveryProfileBook::edit(const std::string& title,
                                                               const send::DeliveryProfile& initial) {
    ProfileEditorTexts texts;
    texts.title = title;
    texts.labels = {tr("dialog_profile_field_name"),       tr("dialog_profile_field_executable"),
                    tr("dialog_profile_field_window_class"), tr("dialog_profile_field_method"),
                    tr("dialog_profile_field_paste_shortcut"), tr("dialog_profile_field_line_break"),
                    tr("dialog_profile_field_typing_pace"), tr("dialog_profile_field_key_mode"),
                    tr("dialog_profile_field_read_wait"),   tr("dialog_profile_field_settle"),
                    tr("dialog_profile_field_after_send")};
    texts.methods = {tr("send_method_paste"), tr("send_method_typing")};
    texts.line_breaks = {tr("profile_line_break_enter"), tr("profile_line_break_shift_enter")};
    texts.key_modes = {tr("profile_key_mode_unicode"), tr("profile_key_mode_scan_codes"),
                       tr("profile_key_mode_layout_keys")};
    texts.after_send_keys = {tr("profile_after_send_auto"), tr("profile_after_send_none"), tr("post_send_key_enter"),
                             tr("post_send_key_tab")};
    texts.ask_before_multiline = tr("dialog_profile_ask_multiline");
    texts.ok = tr("dialog_ok");
    texts.cancel = tr("dialog_cancel");
    // The same conversion serves as the dialog's check on OK, so the editor stays open while the
    // form has a problem.
    const std::optional<ProfileForm> form =
        modal_.edit_delivery_profile(texts, profile_to_form(initial), [](const ProfileForm& f) -> std::optional<std::string> {
            auto checked = profile_from_form(f);
            if (auto* error = std::get_if<std::string>(&checked)) return std::move(*error);
            return std::nullopt;
        });
    if (!form) return std::nullopt;
    // The returned form is converted again to build the profile that is stored.
    auto checked = profile_from_form(*form);
    if (auto* error = std::get_if<std::string>(&checked)) {
        // The editor let through what its check refused: say so rather than store it.
        if (hooks_.show_status) hooks_.show_status(*error);
        return std::nullopt;
    }
    return std::get<send::DeliveryProfile>(std::move(checked));
}

std::optional<std::size_t> DeliveryProfileBook::on_action(ProfileAction action, std::optional<std::size_t> line) {
    const auto status = [this](const std::string& text) {
        if (hooks_.show_status) hooks_.show_status(text);
    };
    // Appends a new profile at the end, after the user's other profiles, so it is tried last among
    // them. The status is shown only when the save worked.
    const auto added = [&](send::DeliveryProfile p) {
        const std::string name = p.name;
        profiles_.push_back(std::move(p));
        if (write()) status(tr("status_profile_added", {{"name", name}}));
        if (hooks_.changed) hooks_.changed();
    };
    if (action == ProfileAction::add || action == ProfileAction::add_for_target) {
        // A new profile starts from the current settings when the hook is set, else from a default
        // profile. It is never marked built-in.
        send::DeliveryProfile start = hooks_.settings_profile ? hooks_.settings_profile() : send::DeliveryProfile{};
        start.built_in = false;
        start.name = tr("profile_new_name");
        if (action == ProfileAction::add_for_target) {
            const std::optional<TargetFacts> target = hooks_.current_target ? hooks_.current_target() : std::nullopt;
            if (!target) {
                status(tr("status_profile_no_target"));
                return std::nullopt;
            }
            // Only the executable's file name is kept, not its full path. It also names the
            // profile when it is known.
            start.executable = std::string(send::executable_file_name(target->executable));
            start.window_class = target->window_class;
            if (!start.executable.empty()) start.name = start.executable;
        }
        if (auto p = edit(tr("dialog_profile_editor_add_title"), start)) added(std::move(*p));
        return std::nullopt;
    }
    // Every action other than add needs a selected line that maps to a profile.
    const send::DeliveryProfile* chosen = line ? line_profile(*line) : nullptr;
    if (chosen == nullptr) {
        status(tr("status_profile_select_first"));
        return std::nullopt;
    }
    // Copy is allowed for built-in profiles too, and the copy becomes a user profile.
    if (action == ProfileAction::copy) {
        send::DeliveryProfile copy = *chosen;
        copy.built_in = false;
        copy.name = tr("profile_copy_name", {{"name", chosen->name}});
        if (auto p = edit(tr("dialog_profile_editor_add_title"), copy)) added(std::move(*p));
        return std::nullopt;
    }
    // Move, edit and delete stop here for built-in profiles, so from this point the line is an
    // index into profiles_.
    if (chosen->built_in) {
        status(tr("status_profile_built_in_fixed"));
        return std::nullopt;
    }
    if (action == ProfileAction::move_up || action == ProfileAction::move_down) {
        // Within the user's profiles: the built-in ones always come after them.
        const std::size_t from = *line;
        const bool up = action == ProfileAction::move_up;
        if (up ? from == 0 : from + 1 >= profiles_.size()) return from;
        const std::size_t to = up ? from - 1 : from + 1;
        std::swap(profiles_[from], profiles_[to]);
        if (write())
            status(tr("status_profile_moved", {{"name", profiles_[to].name}, {"position", to + 1},
                                               {"count", profiles_.size()}}));
        if (hooks_.changed) hooks_.changed();
        return to;
    }
    // The dialogs below pump messages; the profile is found again by its value afterwards.
    const send::DeliveryProfile before = *chosen;
    const auto find_again = [&]() -> std::optional<std::size_t> {
        // The first profile equal to the copy is taken. If the profile was changed or removed
        // meanwhile, the action stops with a status instead of touching another entry.
        const auto it = std::find(profiles_.begin(), profiles_.end(), before);
        if (it == profiles_.end()) return std::nullopt;
        return static_cast<std::size_t>(it - profiles_.begin());
    };
    if (action == ProfileAction::edit) {
        std::optional<send::DeliveryProfile> p = edit(tr("dialog_profile_editor_edit_title"), before);
        if (!p) return std::nullopt;
        const auto at = find_again();
        if (!at) {
            status(tr("status_profile_gone_after_dialog"));
            return std::nullopt;
        }
        // The edited profile goes back to the index where the old one was found, keeping its place
        // in the matching order.
        profiles_[*at] = std::move(*p);
        if (write()) status(tr("status_profile_updated", {{"name", profiles_[*at].name}}));
        if (hooks_.changed) hooks_.changed();
        return at;
    }
    // Deleting needs the user's yes. Declining leaves everything unchanged.
    if (!modal_.ask_yes_no(tr("dialog_profile_delete_title"), tr("dialog_profile_delete_message", {{"name", before.name}})))
        return std::nullopt;
    const auto at = find_again();
    if (!at) {
        status(tr("status_profile_gone_after_dialog"));
        return std::nullopt;
    }
    // The name for the status comes from the copy, since the entry itself has been erased.
    profiles_.erase(profiles_.begin() + static_cast<std::ptrdiff_t>(*at));
    if (write()) status(tr("status_profile_deleted", {{"name", before.name}}));
    if (hooks_.changed) hooks_.changed();
    // No line is selected after a delete, because the deleted line is gone.
    return std::nullopt;
}

}  // namespace relaydesk
