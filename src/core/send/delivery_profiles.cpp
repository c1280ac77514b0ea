/*
 * Holds the built-in delivery profiles, picks the profile for a window, and reads and writes the
 * user's profiles as JSON. match_delivery_profile tries the user's list, then the built-ins,
 * through profile_matches. Loading goes probe, read, BOM strip, UTF-8 check, parse, then one
 * profile_from_json per array element, counting the elements it drops. Saving writes only profiles
 * not marked built_in, each field under the key the reader looks up.
 */
#include "core/send/delivery_profiles.hpp"

#include <algorithm>
#include <array>

#include "core/files/file_io.hpp"
#include "core/files/import_file.hpp"
#include "core/json/json.hpp"
#include "core/send/key_combo.hpp"
#include "core/text/utf8.hpp"

namespace relaydesk::send {

namespace {

// A built-in terminal matched by window class alone and pasting with the given shortcut; other
// fields keep the DeliveryProfile defaults.
DeliveryProfile terminal(std::string name, std::string window_class, std::string paste_shortcut) {
    DeliveryProfile p;
    p.name = std::move(name);
    p.window_class = std::move(window_class);
    p.paste_shortcut = std::move(paste_shortcut);
    // Each line of a pasted row runs as a command of its own.
    p.ask_before_multiline = true;
    p.built_in = true;
    return p;
}

// A built-in matched by executable, and also by window class when one is given, that types by scan
// codes at REMOTE_TYPING_PACE_MS instead of pasting.
DeliveryProfile typed_remote(std::string name, std::string executable, std::string window_class = {}) {
    DeliveryProfile p;
    p.name = std::move(name);
    p.executable = std::move(executable);
    p.window_class = std::move(window_class);
    // The far side sees keys, not our clipboard (its sharing may be off), and drops keys that
    // come faster than the connection forwards them.
    p.method = SendMethod::typing;
    p.key_mode = KeyMode::scan_codes;
    p.typing_pace_ms = REMOTE_TYPING_PACE_MS;
    p.built_in = true;
    return p;
}

// A built-in matched by executable only; it keeps the paste method and changes only how long the
// paste waits for the read.
DeliveryProfile pasted_remote(std::string name, std::string executable) {
    DeliveryProfile p;
    p.name = std::move(name);
    p.executable = std::move(executable);
    // These share the clipboard over their connection: a paste arrives whole, but the far side
    // asks for the clipboard late.
    p.clipboard_read_wait_ms = REMOTE_CLIPBOARD_READ_WAIT_MS;
    p.built_in = true;
    return p;
}

const std::vector<DeliveryProfile>& builtins() {
    // A function-local static, built once on the first call and never changed, so pointers that
    // match_delivery_profile returns into it stay valid.
    static const std::vector<DeliveryProfile> list = [] {
        std::vector<DeliveryProfile> l;
        // Terminals, by the window classes capture also treats as terminals. The console host
        // and Windows Terminal paste on Ctrl+V; PuTTY, its derivative KiTTY and mintty take
        // Ctrl+V as a control character and paste on Shift+Insert, as do ConEmu and WezTerm.
        l.push_back(terminal("Windows console", "ConsoleWindowClass", "Ctrl+V"));
        l.push_back(terminal("Windows Terminal", "CASCADIA_HOSTING_WINDOW_CLASS", "Ctrl+V"));
        l.push_back(terminal("PuTTY", "PuTTY", "Shift+Insert"));
        l.push_back(terminal("KiTTY", "KiTTY", "Shift+Insert"));
        l.push_back(terminal("mintty", "mintty", "Shift+Insert"));
        l.push_back(terminal("ConEmu", "VirtualConsoleClass", "Shift+Insert"));
        l.push_back(terminal("WezTerm", "org.wezfurlong.wezterm", "Shift+Insert"));
        // Wine's console takes neither a paste shortcut nor Unicode keystrokes, only the keys of
        // the keyboard layout.
        DeliveryProfile wine = terminal("Wine console", "WineConsoleClass", "Ctrl+V");
        // Starts from terminal() for the class match and the multiline question, then switches to
        // typing with the layout's keys.
        wine.method = SendMethod::typing;
        wine.key_mode = KeyMode::layout_keys;
        l.push_back(std::move(wine));
        // Remote desktop and virtual machines: typed by scan codes, which reach the far side as
        // the keys of its own layout.
        l.push_back(typed_remote("Remote Desktop", "mstsc.exe", "TscShellContainerClass"));
        l.push_back(typed_remote("Remote Desktop (store app)", "msrdc.exe"));
        l.push_back(typed_remote("Hyper-V console", "vmconnect.exe"));
        l.push_back(typed_remote("VirtualBox", "VirtualBoxVM.exe"));
        l.push_back(typed_remote("VMware Workstation", "vmware.exe"));
        l.push_back(typed_remote("VMware Player", "vmplayer.exe"));
        l.push_back(typed_remote("VNC viewer", "vncviewer.exe"));
        // Remote-access clients that carry the clipboard across: paste, and wait for the read.
        l.push_back(pasted_remote("TeamViewer", "TeamViewer.exe"));
        l.push_back(pasted_remote("AnyDesk", "AnyDesk.exe"));
        l.push_back(pasted_remote("Citrix session", "wfica32.exe"));
        return l;
    }();
    return list;
}

// Reads a whole-number setting held to [lo, hi]. A missing or non-number value gives fallback, an
// integer too large for int64 goes to lo or hi by its sign, and a fraction is clamped, then cut
// toward zero. Example: -5 with 0..1000 gives 0; 12.9 gives 12.
int clamp_int(const json::Value* v, int fallback, int lo, int hi) {
    if (v == nullptr || !v->is_number()) return fallback;
    if (v->is_integer()) {
        const std::optional<std::int64_t> n = v->as_int64();
        if (!n) return v->as_integer().digits.starts_with('-') ? lo : hi;
        return static_cast<int>(std::clamp<std::int64_t>(*n, lo, hi));
    }
    const double d = v->as_double();
    if (d != d) return fallback;  // NaN
    return static_cast<int>(std::clamp<double>(d, lo, hi));
}

// The value itself when it is a JSON string, otherwise fallback.
std::string string_or(const json::Value* v, std::string fallback) {
    return v != nullptr && v->is_string() ? v->as_string() : std::move(fallback);
}

// Builds one profile from one array element, starting from the DeliveryProfile defaults, so a
// missing, mistyped or unknown field keeps its default. The match fields are trimmed; the name is
// not. A non-object, a blank name, or no executable and no window class gives nothing, which the
// caller counts as skipped.
std::optional<DeliveryProfile> profile_from_json(const json::Value& element) {
    if (!element.is_object()) return std::nullopt;
    DeliveryProfile p;
    p.name = string_or(element.find("name"), {});
    p.executable = std::string(text::trim(string_or(element.find("executable"), {})));
    p.window_class = std::string(text::trim(string_or(element.find("window_class"), {})));
    if (text::is_blank(p.name) || (p.executable.empty() && p.window_class.empty())) return std::nullopt;
    if (const auto m = parse_send_method(string_or(element.find("method"), {}))) p.method = *m;
    // The shortcut is taken as written; delivery_profile_problem is what reports a bad one.
    p.paste_shortcut = string_or(element.find("paste_shortcut"), p.paste_shortcut);
    if (const auto b = parse_line_break(string_or(element.find("line_break"), {}))) p.line_break = *b;
    // Each number uses the field's default as its fallback, so a stored typing_pace_ms of 5000
    // becomes 1000 and a stored string keeps 20.
    p.typing_pace_ms = clamp_int(element.find("typing_pace_ms"), p.typing_pace_ms, 0, MAX_TYPING_PACE_MS);
    if (const auto k = parse_key_mode(string_or(element.find("key_mode"), {}))) p.key_mode = *k;
    p.clipboard_read_wait_ms = clamp_int(element.find("clipboard_read_wait_ms"), p.clipboard_read_wait_ms,
                                         MIN_CLIPBOARD_READ_WAIT_MS, MAX_CLIPBOARD_READ_WAIT_MS);
    p.activation_settle_ms =
        clamp_int(element.find("activation_settle_ms"), p.activation_settle_ms, 0, MAX_ACTIVATION_SETTLE_MS);
    // parse_after_send_key's outer optional is empty for an unknown word, which keeps the default;
    // its empty inner value ("auto") is assigned as it is.
    if (const auto a = parse_after_send_key(string_or(element.find("after_send_key"), {}))) p.after_send_key = *a;
    // Only a real JSON boolean counts; the string "true" leaves the default false.
    if (const json::Value* ask = element.find("ask_before_multiline"); ask != nullptr && ask->is_bool())
        p.ask_before_multiline = ask->as_bool();
    return p;
}

// Uses the same keys profile_from_json reads; built_in is not written, so every profile read back
// has built_in false.
json::Value profile_to_json(const DeliveryProfile& p) {
    return json::Object{
        {"name", p.name},
        {"executable", p.executable},
        {"window_class", p.window_class},
        {"method", send_method_name(p.method)},
        {"paste_shortcut", p.paste_shortcut},
        {"line_break", line_break_name(p.line_break)},
        {"typing_pace_ms", p.typing_pace_ms},
        {"key_mode", key_mode_name(p.key_mode)},
        {"clipboard_read_wait_ms", p.clipboard_read_wait_ms},
        {"activation_settle_ms", p.activation_settle_ms},
        {"after_send_key", after_send_key_name(p.after_send_key)},
        {"ask_before_multiline", p.ask_before_multiline},
    };
}

}  // namespace

std::span<const DeliveryProfile> builtin_delivery_profiles() { return builtins(); }

std::string_view executable_file_name(std::string_view path) noexcept {
    // Cuts after the last backslash or slash. A path with neither comes back whole, and one ending
    // in a separator gives an empty name.
    const std::size_t cut = path.find_last_of("\\/");
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

bool profile_matches(const DeliveryProfile& profile, const WindowFacts& window) noexcept {
    // A profile naming nothing would otherwise pass both checks below and match every window.
    if (profile.executable.empty() && profile.window_class.empty()) return false;
    // Both sides are cut to a file name, so "C:\\Tools\\App.exe" in a profile matches a window
    // whose executable is "app.exe". A window with an unknown (empty) executable fails any profile
    // that names one.
    if (!profile.executable.empty() &&
        !text::ascii_iequals(executable_file_name(profile.executable), executable_file_name(window.executable)))
        return false;
    if (!profile.window_class.empty() && !text::ascii_iequals(profile.window_class, window.window_class)) return false;
    return true;
}

// User profiles come first, so one with the same match as a built-in takes its place. The pointer
// refers into user_profiles or the built-in list; it is null when neither matches.
const DeliveryProfile* match_delivery_profile(std::span<const DeliveryProfile> user_profiles,
                                              const WindowFacts& window) noexcept {
    for (const DeliveryProfile& p : user_profiles)
        if (profile_matches(p, window)) return &p;
    for (const DeliveryProfile& p : builtins())
        if (profile_matches(p, window)) return &p;
    return nullptr;
}

std::string_view key_mode_name(KeyMode mode) noexcept {
    switch (mode) {
        case KeyMode::scan_codes: return "scan_codes";
        case KeyMode::layout_keys: return "layout_keys";
        case KeyMode::unicode: break;
    }
    return "unicode";
}

std::optional<KeyMode> parse_key_mode(std::string_view name) noexcept {
    if (name == "unicode") return KeyMode::unicode;
    if (name == "scan_codes") return KeyMode::scan_codes;
    if (name == "layout_keys") return KeyMode::layout_keys;
    return std::nullopt;
}

std::string_view line_break_name(LineBreakKey key) noexcept { return key == LineBreakKey::shift_enter ? "shift_enter" : "enter"; }

std::optional<LineBreakKey> parse_line_break(std::string_view name) noexcept {
    if (name == "enter") return LineBreakKey::enter;
    if (name == "shift_enter") return LineBreakKey::shift_enter;
    return std::nullopt;
}

// No value writes "auto", which lets the reader tell the AUTO ENTER setting apart from an explicit
// "none".
std::string_view after_send_key_name(std::optional<AfterSendKey> key) noexcept {
    if (!key) return "auto";
    switch (*key) {
        case AfterSendKey::enter: return "enter";
        case AfterSendKey::tab: return "tab";
        case AfterSendKey::none: break;
    }
    return "none";
}

// Unknown word: empty outer optional. "auto": an outer value holding an empty inner optional.
std::optional<std::optional<AfterSendKey>> parse_after_send_key(std::string_view name) noexcept {
    // A table rather than a chain of returns of fresh optionals, which GCC 12 takes for
    // uninitialised once inlined (-Wmaybe-uninitialized).
    struct Named {
        std::string_view name;
        std::optional<AfterSendKey> key;
    };
    static constexpr Named NAMES[] = {
        {"auto", std::nullopt}, {"none", AfterSendKey::none}, {"enter", AfterSendKey::enter}, {"tab", AfterSendKey::tab}};
    for (const auto& named : NAMES) {
        if (named.name == name) return named.key;
    }
    return std::nullopt;
}

// The checks run in this order and the first failure is returned. The shortcut is checked only for
// pasting, so a typing profile may keep any shortcut text.
std::optional<std::string_view> delivery_profile_problem(const DeliveryProfile& profile) {
    if (text::is_blank(profile.name)) return "status_profile_name_missing";
    if (text::is_blank(profile.executable) && text::is_blank(profile.window_class)) return "status_profile_match_missing";
    if (profile.method == SendMethod::paste && !parse_key_combo(profile.paste_shortcut).ok())
        return "status_profile_paste_shortcut_invalid";
    return std::nullopt;
}

std::filesystem::path default_delivery_profiles_path(const std::filesystem::path& data_dir) {
    // The file name goes through std::u8string, so it is read as UTF-8 rather than in the narrow
    // code page.
    return data_dir / std::filesystem::path(std::u8string(DELIVERY_PROFILES_FILE_NAME.begin(),
                                                          DELIVERY_PROFILES_FILE_NAME.end()));
}

LoadedDeliveryProfiles delivery_profiles_from_bytes(std::string_view bytes) {
    LoadedDeliveryProfiles loaded;
    const std::string_view body = files::strip_utf8_bom(bytes);
    // A blank file is not marked unreadable, so the caller has no reason to keep it aside.
    if (text::is_blank(body)) return loaded;  // an empty file holds nothing worth keeping
    // Text that is not valid UTF-8 never reaches the JSON parser.
    const json::ParseResult parsed = text::is_valid_utf8(body) ? json::parse(body) : json::ParseResult{};
    const json::Value* list = parsed.ok() ? parsed.value->find("profiles") : nullptr;
    if (list == nullptr || !list->is_array()) {
        loaded.unreadable = true;
        return loaded;
    }
    // Each element is judged on its own: a bad one only adds to skipped. The order is kept, and it
    // matters because the first match wins.
    for (const json::Value& element : list->as_array()) {
        if (std::optional<DeliveryProfile> p = profile_from_json(element))
            loaded.profiles.push_back(std::move(*p));
        else
            ++loaded.skipped;
    }
    return loaded;
}

LoadedDeliveryProfiles load_delivery_profiles_file(const std::filesystem::path& path) {
    const files::FilePresence presence = files::probe_file(path);
    // No file yet gives no profiles and is not marked unreadable.
    if (presence.outcome == files::FilePresence::Outcome::absent) return {};
    // Unreadable or not known to be absent: kept aside like a malformed file, never replaced unseen.
    if (presence.outcome == files::FilePresence::Outcome::unknown) return LoadedDeliveryProfiles{{}, true, 0};
    const files::ImportBytes file = files::read_import_file(path);
    // The file can vanish between the probe and the read; that too counts as absent.
    if (file.error.problem == files::ImportProblem::absent) return {};
    if (file.error) return LoadedDeliveryProfiles{{}, true, 0};
    return delivery_profiles_from_bytes(file.bytes);
}

std::string delivery_profiles_to_bytes(std::span<const DeliveryProfile> profiles, bool one_line) {
    json::Array list;
    list.reserve(profiles.size());
    for (const DeliveryProfile& p : profiles)
        if (!p.built_in) list.push_back(profile_to_json(p));
    const json::Value doc(json::Object{{"profiles", std::move(list)}});
    if (one_line) return json::dump(doc);
    // The file form keeps non-ASCII as raw UTF-8 and ends lines with CR LF; the one-line form uses
    // json::dump's defaults.
    return json::dump(doc, json::DumpOptions{.indent = 2, .newline = "\r\n", .ensure_ascii = false});
}

void save_delivery_profiles(std::span<const DeliveryProfile> profiles, const std::filesystem::path& path) {
    files::write_file_atomic(path, delivery_profiles_to_bytes(profiles));
}

}  // namespace relaydesk::send
