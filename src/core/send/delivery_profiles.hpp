#pragma once
// The delivery profiles: which profile a window gets, the built-in ones for the well-known
// terminals and remote-session clients, and the user's profiles file in the data directory.
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/send/delivery_profile.hpp"

namespace relaydesk::send {

inline constexpr std::string_view DELIVERY_PROFILES_FILE_NAME = "RelaydeskProfiles.json";

// The limits a stored or entered value is held to.
inline constexpr int MAX_TYPING_PACE_MS = 1000;
inline constexpr int MIN_CLIPBOARD_READ_WAIT_MS = 100;
inline constexpr int MAX_CLIPBOARD_READ_WAIT_MS = 60000;
inline constexpr int MAX_ACTIVATION_SETTLE_MS = 2000;
// Remote sessions drop keys that come faster than they forward them.
inline constexpr int REMOTE_TYPING_PACE_MS = 30;
// Remote-access clients hand the clipboard over their connection before the far side reads it.
inline constexpr int REMOTE_CLIPBOARD_READ_WAIT_MS = 10000;

// What a profile is matched against.
struct WindowFacts {
    std::string_view executable;    // the process's file name ("putty.exe"); empty when unknown
    std::string_view window_class;  // empty when unknown
};

// The built-in profiles in the order they are tried, each marked `built_in`.
std::span<const DeliveryProfile> builtin_delivery_profiles();

// The file name part of a path ("C:\\Tools\\PuTTY.exe" -> "PuTTY.exe").
std::string_view executable_file_name(std::string_view path) noexcept;

// True when every field the profile names equals the window's (ASCII case ignored; the
// executable by file name). A profile that names neither matches nothing.
bool profile_matches(const DeliveryProfile& profile, const WindowFacts& window) noexcept;

// The user's first matching profile, else the first matching built-in, else none (the
// settings serve as the default profile).
const DeliveryProfile* match_delivery_profile(std::span<const DeliveryProfile> user_profiles,
                                              const WindowFacts& window) noexcept;

// The stored words for the enums ("unicode", "shift_enter", ...), and back; unknown words give
// nothing.
std::string_view key_mode_name(KeyMode mode) noexcept;
std::optional<KeyMode> parse_key_mode(std::string_view name) noexcept;
std::string_view line_break_name(LineBreakKey key) noexcept;
std::optional<LineBreakKey> parse_line_break(std::string_view name) noexcept;
// "auto" for no value (AUTO ENTER's own key), else "none", "enter" or "tab".
std::string_view after_send_key_name(std::optional<AfterSendKey> key) noexcept;
std::optional<std::optional<AfterSendKey>> parse_after_send_key(std::string_view name) noexcept;

// Why a profile cannot be stored as it is, as a message key; none when it can. Checks that it
// has a name and a window to match, and a paste shortcut that parses when it pastes. Numbers
// are clamped by the reader and the form, not refused here.
std::optional<std::string_view> delivery_profile_problem(const DeliveryProfile& profile);

struct LoadedDeliveryProfiles {
    std::vector<DeliveryProfile> profiles;
    // The file existed but held no usable profile list (not UTF-8, not JSON, no "profiles"
    // array), or could not be read: the caller keeps it aside before the next save replaces it.
    bool unreadable = false;
    std::size_t skipped = 0;  // entries without a name or a window to match
};

// `data_dir` joined with DELIVERY_PROFILES_FILE_NAME.
std::filesystem::path default_delivery_profiles_path(const std::filesystem::path& data_dir);

// The profiles in the bytes of a profiles file, or of the value a settings export holds;
// never fails. Values out of range are clamped; unknown words and wrong types take defaults.
LoadedDeliveryProfiles delivery_profiles_from_bytes(std::string_view bytes);
// Never fails: a missing file gives no profiles.
LoadedDeliveryProfiles load_delivery_profiles_file(const std::filesystem::path& path);

// {"profiles": [...]}: pretty JSON (two-space indent, CR LF) for the file; `one_line` for the
// value a settings export keeps in its INI.
std::string delivery_profiles_to_bytes(std::span<const DeliveryProfile> profiles, bool one_line = false);
// Writes atomically; throws files::FileError.
void save_delivery_profiles(std::span<const DeliveryProfile> profiles, const std::filesystem::path& path);

}  // namespace relaydesk::send
