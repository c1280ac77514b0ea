#include "win32/single_instance.hpp"

#include <windows.h>

#include "core/i18n/translator.hpp"
#include "win32/wide.hpp"

namespace relaydesk::win32 {

// Uses the error left by CreateMutexW to tell whether another instance already holds the named
// mutex.
SingleInstanceGuard acquire_single_instance() {
    // Clears any stale error left by earlier calls so that it cannot be read as "already exists".
    SetLastError(0);
    SingleInstanceGuard guard;
    guard.mutex.reset(CreateMutexW(nullptr, FALSE, MUTEX_NAME));
    const DWORD error = GetLastError();
    guard.already_running = error == ERROR_ALREADY_EXISTS_CODE || (!guard.mutex && error == ERROR_ACCESS_DENIED_CODE);
    return guard;
}

void show_already_running_warning() {
    const std::wstring text = to_wide(tr("already_running_message"));
    const std::wstring caption = to_wide(tr("already_running_title"));
    MessageBoxW(nullptr, text.c_str(), caption.c_str(), ALREADY_RUNNING_STYLE);
}

}  // namespace relaydesk::win32
