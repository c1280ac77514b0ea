#pragma once
// Per-monitor DPI: awareness set before any window exists, a window's own DPI, frame sizes at a
// DPI, and fonts rescaled when a window moves to a monitor of another DPI. Each newer API has
// the older one as its fallback.
#include <windows.h>

#include "core/window/window_placement.hpp"
#include "win32/handles.hpp"

namespace relaydesk::win32 {

void set_dpi_awareness();

// The DPI of the monitor the window is on (GetDpiForWindow); the system DPI where the system
// cannot say, 96 when nothing answers.
UINT window_dpi(HWND window);

// The outer rectangle for a client rectangle, with the frame (and the menu bar when `menu`) at
// `dpi`.
RECT adjust_window_rect(RECT client, DWORD style, bool menu, DWORD ex_style, UINT dpi);

// The work area and the whole area of a monitor.
struct MonitorAreas {
    layout::ScreenRect work;
    layout::ScreenRect whole;
};
// Of the monitor `window` is on, the nearest one when it is on none.
MonitorAreas monitor_of_window(HWND window);
// Of the monitor that holds most of `r`, or nothing when `r` touches no monitor.
bool monitor_of_rect(const RECT& r, MonitorAreas& out);
// Of the monitor nearest to `r`.
MonitorAreas monitor_nearest_rect(const RECT& r);

// `font` with its height taken from `from_dpi` to `to_dpi`; empty when it cannot be made.
UniqueFont rescaled_font(HFONT font, UINT from_dpi, UINT to_dpi);

}  // namespace relaydesk::win32
