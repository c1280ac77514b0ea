// Pictures of the screen for looking at a test's state: written only when the environment
// variable RELAYDESK_E2E_SHOT_DIR names a folder (a Windows path, e.g. Z:\tmp\shots).
#pragma once
#include <string_view>

namespace relaydesk::e2e {

// Saves the whole screen as <dir>\<name>.bmp; false when not asked for or when it failed.
bool save_screenshot(std::string_view name);

}  // namespace relaydesk::e2e
