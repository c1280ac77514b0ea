// Where the built programs are. The layout comes from the build: e2e_tests.exe and target_app.exe
// share one folder; Relaydesk.exe's folder is found relative to it (RELAYDESK_E2E_APP_DIR overrides).
#pragma once

#include <filesystem>

namespace relaydesk::e2e {

std::filesystem::path e2e_dir();
// Folder holding Relaydesk.exe with lang/ and trelly_app/assets/ beside it.
std::filesystem::path built_app_dir();
std::filesystem::path built_app_exe();
std::filesystem::path target_app_exe();

}  // namespace relaydesk::e2e
