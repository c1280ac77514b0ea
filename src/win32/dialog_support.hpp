#pragma once
// Small pieces every dialog shares: measuring text in the dialog font, creating a child control
// from one argument struct at a rectangle of the pure layout, and placing a dialog near the main
// window's client area.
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
// Size of `text` drawn in `font`: on one line, or wrapped at `wrap_width` when it is positive.
SIZE text_size(HFONT font, const std::wstring& text, int wrap_width = 0);

// A system metric at the given DPI where the system can say so.
int system_metric(int index, UINT dpi);

// One child control. WS_CHILD | WS_VISIBLE are always added; `ime_aware` makes a one-line entry
// whose input-method composition text is drawn in `font`.
struct ControlArgs {
    const wchar_t* cls = L"STATIC";
    std::wstring text;
    int id = -1;
    DWORD style = 0;
    DWORD ex_style = 0;
    layout::Rect at{};
    HFONT font = nullptr;
    bool ime_aware = false;
};
HWND create_control(HWND parent, const ControlArgs& args);
// Gives the dialog's buttons, check boxes and the labels of its entries access keys no two of
// them share (Alt+key presses the button or moves to the labelled entry).
void give_access_keys(HWND dialog);
void move_control(HWND control, const layout::Rect& at);

// The dialog's outer size for a client area of `client` with the given styles, the frame at `dpi`.
SIZE outer_size(layout::Size client, DWORD style, DWORD ex_style, UINT dpi);

// Top-left 40 pixels (at the DPI) right of and below the owner's client area, kept inside the
// work area of the owner's monitor so no part of a large dialog opens off screen.
POINT position_near_root(HWND owner, SIZE outer, UINT dpi);
// Moved, if needed, so that it lies inside the work area of the monitor `owner` is on.
POINT keep_on_owner_monitor(HWND owner, POINT at, SIZE outer);

}  // namespace relaydesk::win32
