#include "win32/dialog_support.hpp"

#include <algorithm>

#include "core/window/broadcast_layout.hpp"
#include "core/window/dialog_placement.hpp"
#include "win32/system_dll.hpp"

namespace relaydesk::win32 {

namespace {
// Selects a font into the screen DC for one measurement; released on every path.
class ScreenDc {
public:
    explicit ScreenDc(HFONT font) : dc_(GetDC(nullptr)) {
        if (dc_ != nullptr) old_ = SelectObject(dc_, font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT));
    }
    ~ScreenDc() {
        if (dc_ == nullptr) return;
        if (old_ != nullptr) SelectObject(dc_, old_);
        ReleaseDC(nullptr, dc_);
    }
    ScreenDc(const ScreenDc&) = delete;
    ScreenDc& operator=(const ScreenDc&) = delete;
    HDC get() const noexcept { return dc_; }

private:
    HDC dc_;
    HGDIOBJ old_ = nullptr;
};
}  // namespace

FontMetrics font_metrics(HFONT font) {
    FontMetrics m;
    const ScreenDc dc(font);
    TEXTMETRICW tm{};
    if (dc.get() != nullptr && GetTextMetricsW(dc.get(), &tm)) {
        m.line_height = std::max<int>(1, tm.tmHeight);
        m.average_char_width = std::max<int>(1, tm.tmAveCharWidth);
    }
    return m;
}

int text_width(HFONT font, const std::wstring& text) {
    if (text.empty()) return 0;
    const ScreenDc dc(font);
    SIZE size{0, 0};
    if (dc.get() == nullptr ||
        !GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &size))
        return static_cast<int>(text.size()) * 8;
    return size.cx;
}

int system_metric(int index, double scale) {
    using ForDpiFn = int(WINAPI*)(int, UINT);
    static const auto for_dpi = system_function<ForDpiFn>(L"user32", "GetSystemMetricsForDpi");
    if (for_dpi != nullptr) {
        const int v = for_dpi(index, static_cast<UINT>(layout::scaled(96, scale)));
        if (v > 0) return v;
    }
    return GetSystemMetrics(index);
}

void register_dialog_class(const wchar_t* name, WNDPROC proc) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = name;
    RegisterClassExW(&wc);
}

HWND make_control(HWND parent, const wchar_t* cls, const std::wstring& text, DWORD style, DWORD ex_style, int id,
                  HFONT font, const layout::Rect& at) {
    HWND h = CreateWindowExW(ex_style, cls, text.c_str(), WS_CHILD | WS_VISIBLE | style, at.x, at.y, at.width,
                             at.height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                             GetModuleHandleW(nullptr), nullptr);
    if (h != nullptr && font != nullptr) SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return h;
}

void move_control(HWND control, const layout::Rect& at) {
    if (control != nullptr) MoveWindow(control, at.x, at.y, at.width, at.height, TRUE);
}

SIZE outer_size(layout::Size client, DWORD style, DWORD ex_style) {
    RECT frame{0, 0, client.width, client.height};
    AdjustWindowRectEx(&frame, style, FALSE, ex_style);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

POINT position_near_root(HWND owner, SIZE outer, double scale) {
    POINT origin{0, 0};
    ClientToScreen(owner, &origin);
    const layout::Point at = layout::near_root_position({origin.x, origin.y}, layout::scaled(40, scale));
    POINT p{at.x, at.y};
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &info)) {
        const RECT& work = info.rcWork;
        p.x = std::max<LONG>(work.left, std::min<LONG>(p.x, work.right - outer.cx));
        p.y = std::max<LONG>(work.top, std::min<LONG>(p.y, work.bottom - outer.cy));
    }
    return p;
}

}  // namespace relaydesk::win32
