#pragma once
// One running instance per signed-in user, through a named mutex in the per-logon namespace.
#include <cstdint>

namespace relaydesk::win32 {

inline constexpr const wchar_t* MUTEX_NAME = L"Local\\Relaydesk.SingleInstance";
inline constexpr unsigned long ERROR_ALREADY_EXISTS_CODE = 183;
inline constexpr unsigned int ALREADY_RUNNING_STYLE = 0x50030;  // OK, warning, foreground, topmost

struct SingleInstanceGuard {
    std::intptr_t handle = 0;
    bool already_running = false;
    // Harmless to call twice.
    void close();
};

// Any failure other than "already exists" counts as not running (no guard is held then).
SingleInstanceGuard acquire_single_instance();

// The warning in the current language; returns when it is dismissed.
void show_already_running_warning();

}  // namespace relaydesk::win32
