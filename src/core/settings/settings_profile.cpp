/*
 * Accepts bytes as a profile only when they load as settings and contain at least one of the
 * settings file's own sections. The bytes are parsed twice because settings_from_bytes does not
 * expose the parsed document.
 */
#include "core/settings/settings_profile.hpp"

#include "core/files/file_io.hpp"
#include "core/ini/ini.hpp"
#include "core/settings/settings_file.hpp"

namespace relaydesk {

std::optional<AppSettings> read_settings_profile(std::string_view bytes) {
    if (bytes.size() > MAX_SETTINGS_PROFILE_BYTES) return std::nullopt;
    LoadedSettings loaded = settings_from_bytes(bytes);
    if (loaded.unreadable) return std::nullopt;
    const ini::ParseResult parsed = ini::parse(files::strip_utf8_bom(bytes));
    if (!parsed.ok()) return std::nullopt;
    for (const char* section : {"hotkeys", "typing", "limits", "capture", "behavior", "window"})
        if (parsed.document->section(section) != nullptr) return std::move(loaded.settings);
    return std::nullopt;
}

}  // namespace relaydesk
