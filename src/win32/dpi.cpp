/*
 * Windows DPI helpers, each looking up a newer user32 or shcore function at run time through
 * system_function and dropping to an older call when it is missing or fails. The monitor queries
 * give a monitor's work and whole areas, falling back to the primary screen. The font helper
 * rebuilds a font's height and width for another DPI.
 */
#include "win32/dpi.hpp"

#include "win32/system_dll.hpp"

namespace relaydesk::win32 {

namespace {

layout::ScreenRect screen_rect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

bool areas_of(HMONITOR monitor, MonitorAreas& out) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    // Leaves `out` untouched on a null monitor or a failed query.
    if (monitor == nullptr || !GetMonitorInfoW(monitor, &info)) return false;
    out = {screen_rect(info.rcWork), screen_rect(info.rcMonitor)};
    return true;
}

MonitorAreas primary_areas() {
    RECT work{};
    // Without a work area, the whole primary screen stands in for it.
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0))
        work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return {screen_rect(work), {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}};
}

}  // namespace

void set_dpi_awareness() {
    // Windows 10 1703+: per-monitor v2 (also declared in the manifest).
    using SetContextFn = BOOL(WINAPI*)(HANDLE);
    // Each step returns on success; the next older one runs only when the function is absent or
    // reports failure.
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

UINT window_dpi(HWND window) {
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    // Looked up once, on the first call, and cached for the life of the process.
    static const auto for_window = system_function<GetDpiForWindowFn>(L"user32", "GetDpiForWindow");
    UINT dpi = (for_window != nullptr && window != nullptr) ? for_window(window) : 0;
    // 0 means the window is null, the function is absent, or the call failed; the screen DC's
    // vertical DPI is used next.
    if (dpi == 0) {
        WindowDc screen(nullptr);
        if (screen) dpi = static_cast<UINT>(GetDeviceCaps(screen.get(), LOGPIXELSY));
    }
    return dpi == 0 ? 96 : dpi;
}

RECT adjust_window_rect(RECT r, DWORD style, bool menu, DWORD ex_style, UINT dpi) {
    using AdjustForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    static const auto for_dpi = system_function<AdjustForDpiFn>(L"user32", "AdjustWindowRectExForDpi");
    // Kept because a failing call may have altered r; each fallback starts again from the client
    // rectangle.
    const RECT client = r;
    if (for_dpi != nullptr && for_dpi(&r, style, menu ? TRUE : FALSE, ex_style, dpi)) return r;
    r = client;
    // The older call adjusts for the system DPI rather than `dpi`. If that also fails, the client
    // rectangle comes back unchanged.
    if (!AdjustWindowRectEx(&r, style, menu ? TRUE : FALSE, ex_style)) r = client;
    return r;
}

MonitorAreas monitor_of_window(HWND window) {
    MonitorAreas out;
    if (window != nullptr && areas_of(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), out)) return out;
    return primary_areas();
}

bool monitor_of_rect(const RECT& r, MonitorAreas& out) {
    // MONITOR_DEFAULTTONULL makes a rectangle off every monitor return false.
    return areas_of(MonitorFromRect(&r, MONITOR_DEFAULTTONULL), out);
}

MonitorAreas monitor_nearest_rect(const RECT& r) {
    MonitorAreas out;
    if (areas_of(MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST), out)) return out;
    return primary_areas();
}

UniqueFont rescaled_font(HFONT font, UINT from_dpi, UINT to_dpi) {
    if (font == nullptr) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    LOGFONTW lf{};
    // A from_dpi of 0 gives an empty font rather than dividing by it.
    if (font == nullptr || GetObjectW(font, sizeof lf, &lf) == 0 || from_dpi == 0) return UniqueFont();
    // The sign survives the scaling, so a negative character height stays one: -12 at 96 DPI
    // becomes -18 at 144.
    lf.lfHeight = MulDiv(lf.lfHeight, static_cast<int>(to_dpi), static_cast<int>(from_dpi));
    lf.lfWidth = MulDiv(lf.lfWidth, static_cast<int>(to_dpi), static_cast<int>(from_dpi));
    return UniqueFont(CreateFontIndirectW(&lf));
}

}  // namespace relaydesk::win32
