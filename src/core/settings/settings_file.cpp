/*
 * Converts between AppSettings and the INI settings file by walking the SETTINGS table.
 * read_document starts from defaults, lets each row overwrite its field only with a usable stored
 * value, then enforces rules across fields. settings_to_bytes emits the rows in table order and
 * groups adjacent rows of one section. Loading probes the file first: absence means a first run,
 * and a failure to read, decode or parse gives defaults marked unreadable.
 */
#include "core/settings/settings_file.hpp"
#include "core/settings/settings_table.hpp"

#include <algorithm>
#include <charconv>
#include <limits>
#include <span>

#include "core/files/file_io.hpp"
#include "core/ini/ini.hpp"
#include "core/state/app_state.hpp"
#include "core/text/unicode.hpp"
#include "core/text/utf8.hpp"

namespace relaydesk {

namespace {

// Reads typed values from a parsed document. Each accessor returns the caller's fallback for a
// missing, empty or malformed value, so one bad value never stops loading. It holds a reference,
// so the document must outlive it.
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
        // Compared without regard to ASCII case, so "YES" and "On" count, while something like "2"
        // keeps the fallback.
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
        // Only an optional sign followed by decimal digits is accepted; " 5", "1.5" or "0x10" give
        // the fallback.
        if (s.empty() || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return fallback;
        // Any number of digits is an integer; beyond 64 bits it is simply out of range.
        long long n = 0;
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
        // Too many digits saturate instead of failing, so "99999999999999999999" clamps to hi, and
        // with a minus sign to lo.
        if (ec == std::errc::result_out_of_range) n = std::numeric_limits<long long>::max();
        (void)end;
        if (negative) n = -n;
        // Clamping as long long before narrowing stops large values from wrapping: "3000000000"
        // with hi 1000 gives 1000.
        return static_cast<int>(std::clamp<long long>(n, lo, hi));
    }

    std::string choice(std::string_view section, std::string_view key, std::span<const std::string_view> allowed,
                       std::string_view fallback) const {
        const auto v = text(section, key);
        // The match is exact and case-sensitive, so a value that differs only in case falls back.
        if (v && std::find(allowed.begin(), allowed.end(), *v) != allowed.end()) return std::string(*v);
        return std::string(fallback);
    }

private:
    const ini::Document& doc_;
};

std::string boolean_text(bool b) { return b ? "true" : "false"; }

AppSettings read_document(const ini::Document& doc) {
    const Reader r(doc);
    AppSettings s;
    for (const SettingRow& row : SETTINGS) {
        switch (row.kind) {
            case SettingKind::flag: s.*row.flag = r.boolean(row.section, row.key, s.*row.flag); break;
            case SettingKind::number:
                s.*row.number = r.integer(row.section, row.key, s.*row.number, row.lo, row.hi);
                break;
            case SettingKind::choice: s.*row.text = r.choice(row.section, row.key, row.choices, s.*row.text); break;
            case SettingKind::text:
                if (const auto v = r.text(row.section, row.key)) s.*row.text = std::string(*v);
                break;
            case SettingKind::custom:
                if (const auto v = r.text(row.section, row.key)) row.read(*v, s);
                break;
        }
    }
    // Rules across values: two different hotkeys, and a paste shortcut that is one of the presets.
    const auto& defaults = default_hotkeys();
    // at() finds both keys because the default map holds them and the readers only assign. When
    // the two hotkeys are equal, capture is reset first; send is reset only if it still collides,
    // as when the stored send hotkey equals the default capture hotkey.
    if (s.hotkeys.at("capture") == s.hotkeys.at("send")) s.hotkeys["capture"] = defaults.at("capture");
    if (s.hotkeys.at("capture") == s.hotkeys.at("send")) s.hotkeys["send"] = defaults.at("send");
    // The stored shortcut is matched case-folded against the presets and takes the preset's own
    // spelling. An unmatched one becomes the first preset, which is a built-in because the presets
    // reader puts the built-ins first.
    const std::string stored_shortcut = text::case_fold(s.paste_shortcut);
    s.paste_shortcut = s.paste_shortcut_presets.front();
    for (const std::string& preset : s.paste_shortcut_presets) {
        if (text::case_fold(preset) == stored_shortcut) {
            s.paste_shortcut = preset;
            break;
        }
    }
    return s;
}

}  // namespace

LoadedSettings settings_from_bytes(std::string_view bytes) {
    bytes = files::strip_utf8_bom(bytes);
    // Bad UTF-8 or bad INI gives defaults with unreadable set.
    if (!text::is_valid_utf8(bytes)) return LoadedSettings{AppSettings{}, true};
    const ini::ParseResult parsed = ini::parse(bytes);
    if (!parsed.ok()) return LoadedSettings{AppSettings{}, true};
    return LoadedSettings{read_document(*parsed.document), false};
}

std::string settings_to_bytes(const AppSettings& s) {
    ini::Document doc;
    for (const SettingRow& row : SETTINGS) {
        std::optional<std::string> value;
        switch (row.kind) {
            case SettingKind::flag: value = boolean_text(s.*row.flag); break;
            case SettingKind::number: value = std::to_string(s.*row.number); break;
            case SettingKind::choice:
            case SettingKind::text: value = s.*row.text; break;
            case SettingKind::custom: value = row.write(s); break;
        }
        // A custom writer that returns none leaves the key out, as with a window that has no
        // remembered geometry.
        if (!value) continue;
        // A new section starts only when the name differs from the previous row's, so the table's
        // grouping decides the file's layout.
        if (doc.sections.empty() || doc.sections.back().name != row.section)
            doc.sections.push_back({std::string(row.section), {}});
        doc.sections.back().entries.emplace_back(std::string(row.key), std::move(*value));
    }
    return ini::write(doc, "\r\n");
}

LoadedSettings load_settings_file(const std::filesystem::path& path,
                                  const std::function<std::string()>& first_run_language) {
    const files::FilePresence presence = files::probe_file(path);
    // When the file's presence cannot be determined, the result is unreadable defaults with the
    // system's reason.
    if (presence.outcome == files::FilePresence::Outcome::unknown) return LoadedSettings{AppSettings{}, true, presence.error};
    files::FileRead read;
    if (presence.outcome == files::FilePresence::Outcome::present) read = files::read_file_retrying(path);
    // The first-run path, the only place first_run_language is called; a throw from it and an
    // empty answer both give "en".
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
