#include "core/settings/settings_file.hpp"

#include <algorithm>
#include <charconv>
#include <limits>

#include "core/files/file_io.hpp"
#include "core/ini/ini.hpp"
#include "core/state/app_state.hpp"
#include "core/text/unicode.hpp"
#include "core/text/utf8.hpp"

namespace relaydesk {

namespace {

class Reader {
public:
    explicit Reader(const ini::Document& doc) : doc_(doc) {}

    // Present and non-empty.
    std::optional<std::string_view> text(std::string_view section, std::string_view key) const {
        auto v = doc_.get(section, key);
        if (!v || v->empty()) return std::nullopt;
        return v;
    }

    bool boolean(std::string_view section, std::string_view key, bool fallback) const {
        const auto v = text(section, key);
        if (!v) return fallback;
        const std::string lower = text::ascii_lower(*v);
        if (lower == "1" || lower == "yes" || lower == "true" || lower == "on") return true;
        if (lower == "0" || lower == "no" || lower == "false" || lower == "off") return false;
        return fallback;
    }

    int integer(std::string_view section, std::string_view key, int fallback, int lo, int hi) const {
        const auto v = text(section, key);
        if (!v) return fallback;
        std::string_view s = *v;
        bool negative = false;
        if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
            negative = s.front() == '-';
            s.remove_prefix(1);
        }
        if (s.empty() || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return fallback;
        // Any number of digits is an integer; beyond 64 bits it is simply out of range.
        long long n = 0;
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
        if (ec == std::errc::result_out_of_range) n = std::numeric_limits<long long>::max();
        (void)end;
        if (negative) n = -n;
        return static_cast<int>(std::clamp<long long>(n, lo, hi));
    }

    std::string choice(std::string_view section, std::string_view key, std::initializer_list<std::string_view> allowed,
                       std::string_view fallback) const {
        const auto v = text(section, key);
        if (v && std::find(allowed.begin(), allowed.end(), *v) != allowed.end()) return std::string(*v);
        return std::string(fallback);
    }

private:
    const ini::Document& doc_;
};

std::vector<std::string> read_presets(std::optional<std::string_view> stored) {
    std::vector<std::string> presets{std::string(BUILTIN_PASTE_SHORTCUTS[0]), std::string(BUILTIN_PASTE_SHORTCUTS[1])};
    std::vector<std::string> folded{text::case_fold(presets[0]), text::case_fold(presets[1])};
    if (!stored) return presets;
    std::string_view rest = *stored;
    while (true) {
        const std::size_t comma = rest.find(',');
        const std::string_view part = text::trim(rest.substr(0, comma));
        if (!part.empty()) {
            std::string key = text::case_fold(part);
            if (std::find(folded.begin(), folded.end(), key) == folded.end()) {
                folded.push_back(std::move(key));
                presets.emplace_back(part);
            }
        }
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return presets;
}

AppSettings read_document(const ini::Document& doc) {
    const Reader r(doc);
    AppSettings s;
    const auto& defaults = default_hotkeys();
    std::string capture(r.text("hotkeys", "capture").value_or(defaults.at("capture")));
    std::string send(r.text("hotkeys", "send").value_or(defaults.at("send")));
    if (capture == send) capture = defaults.at("capture");
    if (capture == send) send = defaults.at("send");
    s.hotkeys = {{"capture", capture}, {"send", send}};

    s.send_method = parse_send_method(r.text("typing", "method").value_or("")).value_or(SendMethod::paste);
    s.typing_delay_ms = r.integer("typing", "delay_ms", 20, 0, 1000);
    s.chat_mode = r.boolean("typing", "chat_mode", false);
    s.paste_shortcut_presets = read_presets(r.text("typing", "paste_shortcut_presets"));
    s.paste_shortcut = s.paste_shortcut_presets.front();
    if (const auto stored = r.text("typing", "paste_shortcut")) {
        const std::string key = text::case_fold(*stored);
        for (const std::string& preset : s.paste_shortcut_presets) {
            if (text::case_fold(preset) == key) {
                s.paste_shortcut = preset;
                break;
            }
        }
    }

    s.max_items = r.integer("limits", "max_items", 5000, 1, 100000);
    s.max_line_chars = r.integer("limits", "max_line_chars", 5000, 1, 100000);
    s.item_delimiter = r.choice("limits", "item_delimiter", {"newline", "comma", "tab", "semicolon"}, "newline");

    s.cleanup_fences = r.boolean("capture", "cleanup_fences", false);
    s.cleanup_list_markers = r.boolean("capture", "cleanup_list_markers", false);
    s.cleanup_prompt_symbols = r.boolean("capture", "cleanup_prompt_symbols", false);
    s.cleanup_fences_as_items = r.boolean("capture", "cleanup_fences_as_items", false);
    s.cleanup_validate_json = r.boolean("capture", "cleanup_validate_json", false);

    s.auto_enter = r.boolean("behavior", "auto_enter", false);
    s.post_send_key = r.choice("behavior", "post_send_key", {"enter", "tab"}, "enter");
    s.post_send_key_delay_ms = r.integer("behavior", "post_send_key_delay_ms", DEFAULT_POST_SEND_KEY_DELAY_MS, 0, 5000);
    s.auto_capture_watch = r.boolean("behavior", "auto_capture_watch", false);
    s.continuous_send_interval_ms = r.integer("behavior", "continuous_send_interval_ms", 1000, 200, 60000);
    s.continuous_send_max_chars = r.integer("behavior", "continuous_send_max_chars", 5000, 1, 100000);
    if (const auto prefix = r.text("behavior", "skip_line_prefix")) {
        if (auto normalized = normalize_skip_line_prefix(*prefix)) s.skip_line_prefix = std::move(*normalized);
    }
    s.advance_past_skipped_lines = r.boolean("behavior", "advance_past_skipped_lines", false);
    s.danger_check_enabled = r.boolean("behavior", "danger_check_enabled", true);
    s.secret_masking_enabled = r.boolean("behavior", "secret_masking_enabled", false);
    s.pair_log_enabled = r.boolean("behavior", "pair_log_enabled", false);
    s.update_check_enabled = r.boolean("behavior", "update_check_enabled", true);
    s.last_update_check = std::string(doc.get("behavior", "last_update_check").value_or(""));
    s.minimize_to_tray = r.boolean("behavior", "minimize_to_tray", false);
    s.close_to_tray = r.boolean("behavior", "close_to_tray", false);
    s.edge_dock_enabled = r.boolean("behavior", "edge_dock_enabled", true);
    s.dock_collapsed = r.boolean("behavior", "dock_collapsed", false);
    s.language = std::string(r.text("behavior", "language").value_or("en"));

    // Only a placed window is remembered; a size alone or a malformed text starts centred.
    if (const auto text = r.text("window", "geometry"))
        if (const auto geometry = parse_geometry(*text); geometry && geometry->has_position) s.window_geometry = geometry;
    return s;
}

std::string boolean_text(bool b) { return b ? "true" : "false"; }

}  // namespace

LoadedSettings settings_from_bytes(std::string_view bytes) {
    bytes = files::strip_utf8_bom(bytes);
    if (!text::is_valid_utf8(bytes)) return LoadedSettings{AppSettings{}, true};
    const ini::ParseResult parsed = ini::parse(bytes);
    if (!parsed.ok()) return LoadedSettings{AppSettings{}, true};
    return LoadedSettings{read_document(*parsed.document), false};
}

std::string settings_to_bytes(const AppSettings& s) {
    const auto hotkey = [&](const std::string& name) {
        const auto it = s.hotkeys.find(name);
        return it != s.hotkeys.end() ? it->second : default_hotkeys().at(name);
    };
    std::string presets;
    for (const std::string& p : s.paste_shortcut_presets) {
        if (!presets.empty()) presets += ',';
        presets += p;
    }
    ini::Document doc;
    doc.sections = {
        {"hotkeys", {{"capture", hotkey("capture")}, {"send", hotkey("send")}}},
        {"typing",
         {{"method", std::string(send_method_name(s.send_method))},
          {"delay_ms", std::to_string(s.typing_delay_ms)},
          {"chat_mode", boolean_text(s.chat_mode)},
          {"paste_shortcut", s.paste_shortcut},
          {"paste_shortcut_presets", presets}}},
        {"limits",
         {{"max_items", std::to_string(s.max_items)},
          {"max_line_chars", std::to_string(s.max_line_chars)},
          {"item_delimiter", s.item_delimiter}}},
        {"capture",
         {{"cleanup_fences", boolean_text(s.cleanup_fences)},
          {"cleanup_list_markers", boolean_text(s.cleanup_list_markers)},
          {"cleanup_prompt_symbols", boolean_text(s.cleanup_prompt_symbols)},
          {"cleanup_fences_as_items", boolean_text(s.cleanup_fences_as_items)},
          {"cleanup_validate_json", boolean_text(s.cleanup_validate_json)}}},
        {"behavior",
         {{"auto_enter", boolean_text(s.auto_enter)},
          {"post_send_key", s.post_send_key},
          {"post_send_key_delay_ms", std::to_string(s.post_send_key_delay_ms)},
          {"auto_capture_watch", boolean_text(s.auto_capture_watch)},
          {"continuous_send_interval_ms", std::to_string(s.continuous_send_interval_ms)},
          {"continuous_send_max_chars", std::to_string(s.continuous_send_max_chars)},
          {"skip_line_prefix", s.skip_line_prefix},
          {"advance_past_skipped_lines", boolean_text(s.advance_past_skipped_lines)},
          {"danger_check_enabled", boolean_text(s.danger_check_enabled)},
          {"secret_masking_enabled", boolean_text(s.secret_masking_enabled)},
          {"pair_log_enabled", boolean_text(s.pair_log_enabled)},
          {"update_check_enabled", boolean_text(s.update_check_enabled)},
          {"last_update_check", s.last_update_check},
          {"minimize_to_tray", boolean_text(s.minimize_to_tray)},
          {"close_to_tray", boolean_text(s.close_to_tray)},
          {"edge_dock_enabled", boolean_text(s.edge_dock_enabled)},
          {"dock_collapsed", boolean_text(s.dock_collapsed)},
          {"language", s.language}}},
    };
    if (s.window_geometry) doc.sections.push_back({"window", {{"geometry", format_geometry(*s.window_geometry)}}});
    return ini::write(doc, "\r\n");
}

LoadedSettings load_settings_file(const std::filesystem::path& path,
                                  const std::function<std::string()>& first_run_language) {
    const files::FilePresence presence = files::probe_file(path);
    if (presence.outcome == files::FilePresence::Outcome::unknown) return LoadedSettings{AppSettings{}, true, presence.error};
    files::FileRead read;
    if (presence.outcome == files::FilePresence::Outcome::present) read = files::read_file_retrying(path);
    if (read.absent()) {
        LoadedSettings loaded;
        try {
            if (first_run_language) loaded.settings.language = first_run_language();
        } catch (...) {
            loaded.settings.language = "en";
        }
        if (loaded.settings.language.empty()) loaded.settings.language = "en";
        return loaded;
    }
    if (read.failed()) return LoadedSettings{AppSettings{}, true, std::move(read.error)};
    return settings_from_bytes(read.bytes);
}

AppSettings load_settings(const std::filesystem::path& path, const std::function<std::string()>& first_run_language) {
    return load_settings_file(path, first_run_language).settings;
}

void save_settings(const AppSettings& settings, const std::filesystem::path& path) {
    files::write_file_atomic(path, settings_to_bytes(settings));
}

}  // namespace relaydesk
