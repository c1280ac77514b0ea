#include "win32/dialog_support.hpp"

#include <algorithm>

#include "core/window/dialog_placement.hpp"
#include "win32/dpi.hpp"
#include "win32/handles.hpp"
#include "win32/ime.hpp"
#include "win32/system_dll.hpp"

namespace relaydesk::win32 {

namespace {
HGDIOBJ font_or_default(HFONT font) { return font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT); }
}  // namespace

FontMetrics font_metrics(HFONT font) {
    FontMetrics m;
    const WindowDc dc;
    const SelectedObject selected(dc.get(), font_or_default(font));
    TEXTMETRICW tm{};
    if (dc && GetTextMetricsW(dc.get(), &tm)) {
        m.line_height = std::max<int>(1, tm.tmHeight);
        m.average_char_width = std::max<int>(1, tm.tmAveCharWidth);
    }
    return m;
}

int text_width(HFONT font, const std::wstring& text) {
    if (text.empty()) return 0;
    const WindowDc dc;
    const SelectedObject selected(dc.get(), font_or_default(font));
    SIZE size{0, 0};
    if (!dc || !GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &size))
        return static_cast<int>(text.size()) * 8;
    return size.cx;
}

SIZE text_size(HFONT font, const std::wstring& text, int wrap_width) {
    const WindowDc dc;
    const SelectedObject selected(dc.get(), font_or_default(font));
    RECT r{0, 0, wrap_width, 0};
    const UINT flags = DT_CALCRECT | DT_NOPREFIX | (wrap_width > 0 ? DT_WORDBREAK : DT_SINGLELINE);
    if (!dc || DrawTextW(dc.get(), text.empty() ? L" " : text.c_str(), -1, &r, flags) == 0)
        return {static_cast<LONG>(text.size()) * 8, 16};
    return {r.right - r.left, r.bottom - r.top};
}

int system_metric(int index, UINT dpi) {
    using ForDpiFn = int(WINAPI*)(int, UINT);
    static const auto for_dpi = system_function<ForDpiFn>(L"user32", "GetSystemMetricsForDpi");
    if (for_dpi != nullptr) {
        const int v = for_dpi(index, dpi);
        if (v > 0) return v;
    }
    return GetSystemMetrics(index);
}

HWND create_control(HWND parent, const ControlArgs& args) {
    if (args.ime_aware) {
        HWND entry = create_ime_aware_entry(parent, args.text.c_str(), args.style, args.id, args.font);
        move_control(entry, args.at);
        return entry;
    }
    HWND h = CreateWindowExW(args.ex_style, args.cls, args.text.c_str(), WS_CHILD | WS_VISIBLE | args.style, args.at.x,
                             args.at.y, args.at.width, args.at.height, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(args.id)), GetModuleHandleW(nullptr),
                             nullptr);
    if (h != nullptr && args.font != nullptr) SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(args.font), FALSE);
    return h;
}

void move_control(HWND control, const layout::Rect& at) {
    if (control != nullptr) MoveWindow(control, at.x, at.y, at.width, at.height, TRUE);
}

SIZE outer_size(layout::Size client, DWORD style, DWORD ex_style, UINT dpi) {
    const RECT frame = adjust_window_rect({0, 0, client.width, client.height}, style, false, ex_style, dpi);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

POINT keep_on_owner_monitor(HWND owner, POINT p, SIZE outer) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &info)) {
        const RECT& work = info.rcWork;
        p.x = std::max<LONG>(work.left, std::min<LONG>(p.x, work.right - outer.cx));
        p.y = std::max<LONG>(work.top, std::min<LONG>(p.y, work.bottom - outer.cy));
    }
    return p;
}

POINT position_near_root(HWND owner, SIZE outer, UINT dpi) {
    POINT origin{0, 0};
    ClientToScreen(owner, &origin);
    const layout::Point at = layout::near_root_position({origin.x, origin.y}, MulDiv(40, static_cast<int>(dpi), 96));
    return keep_on_owner_monitor(owner, {at.x, at.y}, outer);
}

}  // namespace relaydesk::win32
