#pragma once
// Per-monitor DPI awareness, set before any window exists, with the older APIs as fallbacks.
namespace relaydesk::win32 {

void set_dpi_awareness();

}  // namespace relaydesk::win32
