#pragma once
// Small pieces the hand-built dialogs share: measuring text in the dialog font, creating a child
// control at a layout rectangle, and placing a dialog near the main window's client area.
#include <windows.h>

#include <string>

#include "core/window/main_layout.hpp"

namespace relaydesk::win32 {

struct FontMetrics {
    int line_height = 16;
    int average_char_width = 7;
};

// Of `font`, or of the default interface font when it is null.
FontMetrics font_metrics(HFONT font);
// Width of `text` on one line (prefix characters shown as they are).
int text_width(HFONT font, const std::wstring& text);

// A system metric at the dialog's DPI (`scale` = DPI / 96) where the system can say so.
int system_metric(int index, double scale);

// The state a dialog's window procedure works on: the CreateWindowEx parameter, kept in
// GWLP_USERDATA from WM_NCCREATE on; null for the few messages that come before it.
template <typename State>
State* dialog_state(HWND hwnd, UINT msg, LPARAM lp) {
    if (msg == WM_NCCREATE)
        SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<const CREATESTRUCTW*>(lp)->lpCreateParams));
    return reinterpret_cast<State*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

// Registers a dialog window class once; a second registration fails harmlessly.
void register_dialog_class(const wchar_t* name, WNDPROC proc);

HWND make_control(HWND parent, const wchar_t* cls, const std::wstring& text, DWORD style, DWORD ex_style, int id,
                  HFONT font, const layout::Rect& at);
void move_control(HWND control, const layout::Rect& at);

// The dialog's outer size for a client area of `client` with the given styles.
SIZE outer_size(layout::Size client, DWORD style, DWORD ex_style);

// Top-left 40 pixels (scaled) right of and below the owner's client area, kept inside the
// owner's monitor work area so no part of a large dialog opens off screen.
POINT position_near_root(HWND owner, SIZE outer, double scale);

}  // namespace relaydesk::win32
