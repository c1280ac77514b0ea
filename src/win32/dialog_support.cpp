/*
 * Shared helpers for hand-built dialogs: measuring text in the given or default GUI font, reading
 * system metrics at a DPI, creating and moving child controls, and working out a dialog's outer
 * size and screen position. The second half gives access keys by walking the dialog's children in
 * creation order, collecting buttons and entry labels, dropping captions that repeat, and writing
 * the marked captions back.
 */
#include "win32/dialog_support.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "core/menus/access_keys.hpp"
#include "core/window/dialog_placement.hpp"
#include "win32/dpi.hpp"
#include "win32/handles.hpp"
#include "win32/ime.hpp"
#include "win32/system_dll.hpp"
#include "win32/wide.hpp"

namespace relaydesk::win32 {

namespace {
// A null font means the stock DEFAULT_GUI_FONT, so measurement never runs with no font selected.
HGDIOBJ font_or_default(HFONT font) { return font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT); }
}  // namespace

FontMetrics font_metrics(HFONT font) {
    FontMetrics m;
    const WindowDc dc;
    const SelectedObject selected(dc.get(), font_or_default(font));
    TEXTMETRICW tm{};
    if (dc && GetTextMetricsW(dc.get(), &tm)) {
        // Both metrics are kept at least 1; if the DC or GetTextMetricsW fails, the defaults of 16
        // and 7 stay.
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
    // A positive wrap width breaks on words and measures the wrapped height; zero or less measures
    // one line.
    const UINT flags = DT_CALCRECT | DT_NOPREFIX | (wrap_width > 0 ? DT_WORDBREAK : DT_SINGLELINE);
    // Empty text is measured as one space so the height is still one line; a failure gives eight
    // pixels per character by 16.
    if (!dc || DrawTextW(dc.get(), text.empty() ? L" " : text.c_str(), -1, &r, flags) == 0)
        return {static_cast<LONG>(text.size()) * 8, 16};
    return {r.right - r.left, r.bottom - r.top};
}

int system_metric(int index, UINT dpi) {
    using ForDpiFn = int(WINAPI*)(int, UINT);
    // The lookup happens once; on systems without GetSystemMetricsForDpi the pointer stays null.
    static const auto for_dpi = system_function<ForDpiFn>(L"user32", "GetSystemMetricsForDpi");
    if (for_dpi != nullptr) {
        const int v = for_dpi(index, dpi);
        // A zero or negative answer falls back to the system-DPI metric below.
        if (v > 0) return v;
    }
    return GetSystemMetrics(index);
}

HWND create_control(HWND parent, const ControlArgs& args) {
    // The IME-aware path ignores cls and ex_style and places the entry after creating it.
    if (args.ime_aware) {
        HWND entry = create_ime_aware_entry(parent, args.text.c_str(), args.style, args.id, args.font);
        move_control(entry, args.at);
        return entry;
    }
    HWND h = CreateWindowExW(args.ex_style, args.cls, args.text.c_str(), WS_CHILD | WS_VISIBLE | args.style, args.at.x,
                             args.at.y, args.at.width, args.at.height, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(args.id)), GetModuleHandleW(nullptr),
                             nullptr);
    // The font is set without a redraw, since the control has not been painted yet.
    if (h != nullptr && args.font != nullptr) SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(args.font), FALSE);
    return h;
}

void move_control(HWND control, const layout::Rect& at) {
    // A null control is skipped, so a failed creation can be passed in.
    if (control != nullptr) MoveWindow(control, at.x, at.y, at.width, at.height, TRUE);
}

SIZE outer_size(layout::Size client, DWORD style, DWORD ex_style, UINT dpi) {
    // The client rectangle grows by the frame, caption and borders for these styles at `dpi`; the
    // outer size is its width and height.
    const RECT frame = adjust_window_rect({0, 0, client.width, client.height}, style, false, ex_style, dpi);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

POINT keep_on_owner_monitor(HWND owner, POINT p, SIZE outer) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &info)) {
        const RECT& work = info.rcWork;
        // Clamped to the work area: with a work area from 0 to 1920 and a 600-wide dialog, x =
        // 1500 becomes 1320. A dialog wider than the work area is pinned to its left edge because
        // max is applied last.
        p.x = std::max<LONG>(work.left, std::min<LONG>(p.x, work.right - outer.cx));
        p.y = std::max<LONG>(work.top, std::min<LONG>(p.y, work.bottom - outer.cy));
    }
    return p;
}

POINT position_near_root(HWND owner, SIZE outer, UINT dpi) {
    POINT origin{0, 0};
    ClientToScreen(owner, &origin);
    // The 40-pixel offset scales with DPI: at 144 it is 60.
    const layout::Point at = layout::near_root_position({origin.x, origin.y}, MulDiv(40, static_cast<int>(dpi), 96));
    return keep_on_owner_monitor(owner, {at.x, at.y}, outer);
}

}  // namespace relaydesk::win32

namespace relaydesk::win32 {

namespace {

std::wstring class_of(HWND h) {
    wchar_t name[64]{};
    // A failed read, or a class name too long to fit, gives an empty string.
    return GetClassNameW(h, name, 64) > 0 ? std::wstring(name) : std::wstring();
}

// Only the button styles that show their own caption count; group boxes and owner-drawn buttons
// fall through to false.
bool is_captioned_button(HWND h) {
    if (lstrcmpiW(class_of(h).c_str(), L"Button") != 0) return false;
    switch (static_cast<DWORD>(GetWindowLongPtrW(h, GWL_STYLE)) & BS_TYPEMASK) {
        case BS_PUSHBUTTON: case BS_DEFPUSHBUTTON: case BS_CHECKBOX: case BS_AUTOCHECKBOX:
        case BS_RADIOBUTTON: case BS_AUTORADIOBUTTON: case BS_3STATE: case BS_AUTO3STATE:
            return true;
        default:
            return false;
    }
}

// A static text right before an entry Tab stops at labels it: its key moves to the entry.
bool is_entry_label(HWND h) {
    if (lstrcmpiW(class_of(h).c_str(), L"Static") != 0) return false;
    const HWND next = GetWindow(h, GW_HWNDNEXT);
    // The next sibling must be a Tab stop that is not itself a captioned button, such as an entry
    // or a combo box.
    return next != nullptr && (GetWindowLongPtrW(next, GWL_STYLE) & WS_TABSTOP) != 0 && !is_captioned_button(next);
}

}  // namespace

// Runs once per dialog after all children exist, because labels are matched to the control created
// right after them.
void give_access_keys(HWND dialog) {
    std::vector<HWND> controls;
    std::vector<std::string> labels;
    for (HWND h = GetWindow(dialog, GW_CHILD); h != nullptr; h = GetWindow(h, GW_HWNDNEXT)) {
        if (!is_captioned_button(h) && !is_entry_label(h)) continue;
        const int length = GetWindowTextLengthW(h);
        // Controls with no text get no key.
        if (length <= 0) continue;
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        // The text is cut to the count actually copied, dropping the spare terminator slot.
        text.resize(static_cast<std::size_t>(GetWindowTextW(h, text.data(), length + 1)));
        controls.push_back(h);
        labels.push_back(to_utf8(text));
    }
    // A caption several controls share ("Edit" on every row of a list) names none of them alone:
    // those are reached with Tab, and keep their text as it is.
    std::vector<HWND> own_controls;
    std::vector<std::string> own_labels;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        // Every copy of a repeated caption is dropped, not just the later ones.
        if (std::count(labels.begin(), labels.end(), labels[i]) > 1) continue;
        own_controls.push_back(controls[i]);
        own_labels.push_back(labels[i]);
    }
    controls = std::move(own_controls);
    labels = std::move(own_labels);
    const std::vector<std::string> marked = menus::mark_access_keys(labels);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        // The label shows its key now, so it reads '&' as the marker again.
        if (!is_captioned_button(controls[i]))
            SetWindowLongPtrW(controls[i], GWL_STYLE, GetWindowLongPtrW(controls[i], GWL_STYLE) & ~static_cast<LONG_PTR>(SS_NOPREFIX));
        // Each remaining control's caption is replaced by its marked label, in the same order the
        // labels were collected.
        SetWindowTextW(controls[i], to_wide(marked[i]).c_str());
    }
}

}  // namespace relaydesk::win32
