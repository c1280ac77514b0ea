// Pictures of the screen for looking at a test's state: written only when the environment
// variable RELAYDESK_E2E_SHOT_DIR names a folder (a Windows path, e.g. Z:\tmp\shots).
#pragma once
#include <windows.h>

#include <string_view>

namespace relaydesk::e2e {

// Saves the whole screen as <dir>\<name>.bmp; false when not asked for or when it failed.
bool save_screenshot(std::string_view name);
// Saves one area of the screen (cut to the screen) the same way.
bool save_screen_area(std::string_view name, const RECT& area);

}  // namespace relaydesk::e2e
