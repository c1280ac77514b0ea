#pragma once
// The application's fixed values: its name and version, the window's default and minimum size,
// and the timings of its polls and waits.
#include <cstddef>
#include <string_view>

#include "core/window/edge_dock_geometry.hpp"
#include "core/window/geometry.hpp"

namespace relaydesk {

// The project version in CMakeLists.txt, the one place it is written.
inline constexpr std::string_view APP_VERSION = RELAYDESK_APP_VERSION;
inline constexpr std::string_view APP_TITLE = "Relaydesk";
inline constexpr Geometry DEFAULT_GEOMETRY{.width = dock::DEFAULT_WIDTH, .height = dock::DEFAULT_HEIGHT};
inline constexpr int MIN_WINDOW_WIDTH = dock::MIN_WINDOW_WIDTH;
inline constexpr int MIN_WINDOW_HEIGHT = dock::MIN_WINDOW_HEIGHT;
inline constexpr int HOTKEY_POLL_MS = 50;
inline constexpr int TRAY_POLL_MS = 100;
inline constexpr int STARTUP_POSITIONING_DELAY_MS = 100;
inline constexpr int UPDATE_CHECK_DELAY_MS = 5000;
inline constexpr std::size_t UNDO_HISTORY_LIMIT = 20;
inline constexpr std::size_t SCROLL_LOOKAHEAD_ROWS = 2;
// How long a hotkey command waits for the hotkey's modifiers to be let go before injecting.
inline constexpr int HOTKEY_RELEASE_WAIT_MS = 1500;
inline constexpr int HOTKEY_RELEASE_POLL_MS = 10;
// The clipboard watch's read, once per poll: how long it waits for another program's hold on
// the clipboard (then it tries at the next poll), and the most text it takes, measured before it
// is converted (16 MiB as UTF-16).
inline constexpr int CLIPBOARD_WATCH_OPEN_WAIT_MS = 30;
inline constexpr std::size_t CLIPBOARD_WATCH_MAX_UNITS = std::size_t{8} << 20;
// How long closing (or the end of the Windows session) waits for the last save to reach the disk.
inline constexpr int SHUTDOWN_SAVE_WAIT_MS = 30000;
// How long closing waits for a file another program holds (its save tried again as it comes due)
// before the last change is written beside the file instead.
inline constexpr int SHUTDOWN_RETRY_WAIT_MS = 10000;

}  // namespace relaydesk
