#pragma once
// One running instance per signed-in user, through a named mutex in the per-logon namespace.
#include "win32/handles.hpp"

namespace relaydesk::win32 {

inline constexpr const wchar_t* MUTEX_NAME = L"Local\\Relaydesk.SingleInstance";
inline constexpr unsigned long ERROR_ALREADY_EXISTS_CODE = 183;
inline constexpr unsigned long ERROR_ACCESS_DENIED_CODE = 5;
inline constexpr unsigned int ALREADY_RUNNING_STYLE = 0x50030;  // OK, warning, foreground, topmost

struct SingleInstanceGuard {
    UniqueKernelHandle mutex;  // held for as long as this instance runs
    bool already_running = false;
    // Harmless to call twice.
    void close() noexcept { mutex.reset(); }
};

// "Already exists", and "access denied" (the mutex exists but belongs to a copy started as
// administrator, which we may not open), count as running; any other failure counts as not running
// (no guard is held then).
SingleInstanceGuard acquire_single_instance();

// The warning in the current language; returns when it is dismissed.
void show_already_running_warning();

}  // namespace relaydesk::win32
