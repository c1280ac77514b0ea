/* Resource identifiers shared by relaydesk.rc and the C++ code (kept C-preprocessor-only for windres). */
#pragma once

#define IDI_APP_ICON 101
#define IDI_TRAY_ICON 102
