#include "win32/dpi.hpp"

#include <windows.h>

#include "win32/system_dll.hpp"

namespace relaydesk::win32 {

void set_dpi_awareness() {
    // Windows 10 1703+: per-monitor v2 (also declared in the manifest).
    using SetContextFn = BOOL(WINAPI*)(HANDLE);
    if (const auto fn = system_function<SetContextFn>(L"user32", "SetProcessDpiAwarenessContext"))
        if (fn(reinterpret_cast<HANDLE>(-4) /* DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2 */)) return;
    // Windows 8.1: per-monitor.
    using SetAwarenessFn = HRESULT(WINAPI*)(int);
    if (const auto fn = system_function<SetAwarenessFn>(L"shcore", "SetProcessDpiAwareness"))
        if (SUCCEEDED(fn(2 /* PROCESS_PER_MONITOR_DPI_AWARE */))) return;
    // Vista: system DPI.
    using SetAwareFn = BOOL(WINAPI*)();
    if (const auto fn = system_function<SetAwareFn>(L"user32", "SetProcessDPIAware")) fn();
}

}  // namespace relaydesk::win32
