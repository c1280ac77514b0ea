#pragma once
// A small borderless label window that floats above everything and lets the pointer through:
// the dragged row's label over the row list and the dragged tab's label beside the pointer.
#include <windows.h>

#include <string>

#include "win32/handles.hpp"
#include "win32/window_base.hpp"

namespace relaydesk::win32 {

struct FloatingLabelStyle {
    // The colours are set from the palette by the owner (set_colours).
    COLORREF frame = 0;
    COLORREF background = 0;
    COLORREF text = 0;
    int frame_px = 1;   // unscaled
    int padding_x = 0;  // unscaled, inside the frame
    int padding_y = 0;
    bool bold_segoe_9pt = false;  // else the font given to `show`
};

class FloatingLabel final : public WindowBase {
public:
    explicit FloatingLabel(FloatingLabelStyle style) : style_(style) {}

    // Creates the window (owned by `owner`, hidden) on first use and sets its text. `font` is
    // used unless the style has its own; `scale` is the owner's DPI scale.
    void show(HWND owner, const std::wstring& text, HFONT font, double scale);
    // Screen coordinates, signed. Width or height 0: the size the text needs.
    void place(int x, int y, int width = 0, int height = 0);
    // 0.0 .. 1.0; ignored where the window cannot be made transparent.
    void set_opacity(double alpha);
    void hide();
    void set_colours(COLORREF frame, COLORREF background, COLORREF text);
    bool visible() const noexcept { return hwnd() != nullptr && IsWindowVisible(hwnd()) != FALSE; }

private:
    LRESULT on_message(UINT msg, WPARAM wp, LPARAM lp) override;
    void paint();
    SIZE natural_size() const;

    FloatingLabelStyle style_;
    UniqueFont own_font_;
    HFONT font_ = nullptr;
    double scale_ = 1.0;
    std::wstring text_;
};

}  // namespace relaydesk::win32
