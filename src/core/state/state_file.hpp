#pragma once
// The state file: all ten tabs as JSON, read leniently and written in one fixed layout.
#include <filesystem>
#include <string>
#include <string_view>

#include "core/state/app_state.hpp"

namespace relaydesk {

inline constexpr std::string_view STATE_FILE_NAME = "Relaydesk.dat";

// One tab from any JSON value; never fails.
TabState _tab_from_json(const json::Value& raw);

// The document of the state file for `state`, exactly as written (two-space indent, CR LF,
// non-ASCII as is, no final line break).
std::string state_to_bytes(const AppState& state);

struct LoadedState {
    AppState state;
    // True when a file existed but could not be used: the caller keeps it aside before the
    // next save replaces it.
    bool unreadable = false;
    // The system's reason when the file could not be read at all (empty for one that was read
    // but is not a state file).
    std::string read_error;
};

// The state from the bytes of a state file; never fails. A leading UTF-8 byte-order mark is
// accepted.
LoadedState state_from_bytes(std::string_view bytes);

// Never fails: a missing or unusable file gives ten empty tabs.
LoadedState load_state_file(const std::filesystem::path& path);
AppState load_state(const std::filesystem::path& path);

// Writes atomically; throws files::FileError on failure.
void save_state(const AppState& state, const std::filesystem::path& path);

}  // namespace relaydesk
