/*
 * Builds the state, settings and snippets file paths under data_dir. State and settings join a
 * fixed name converted from UTF-8, while snippets go through default_snippets_path.
 */
#include "app/app_paths.hpp"

#include "core/files/file_io.hpp"
#include "core/settings/settings_file.hpp"
#include "core/snippets/snippets.hpp"
#include "core/state/state_file.hpp"

namespace relaydesk {

std::filesystem::path AppPaths::state_path() const { return data_dir / files::path_from_utf8(STATE_FILE_NAME); }
std::filesystem::path AppPaths::settings_path() const { return data_dir / files::path_from_utf8(SETTINGS_FILE_NAME); }
std::filesystem::path AppPaths::snippets_path() const { return default_snippets_path(data_dir); }

}  // namespace relaydesk
