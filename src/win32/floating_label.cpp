/*
 * Runs a click-through popup that never takes activation and shows one line of text in a filled
 * frame. show sets the text and font, creating the topmost layered window on its first call, but
 * leaves it hidden. place sizes and shows it, and set_opacity, set_colours and hide change it
 * later. paint fills the frame colour, then the inner background, then draws the text. show must
 * come before place and set_opacity, which do nothing until the window exists.
 */
#include "win32/floating_label.hpp"

#include <algorithm>
#include <cmath>

namespace relaydesk::win32 {

namespace {
// Rounds to the nearest pixel, half away from zero: 3 pixels at scale 1.5 gives 4.5, then 5.
int scaled(int px, double scale) { return static_cast<int>(std::lround(px * scale)); }
}  // namespace

LRESULT FloatingLabel::on_message(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_NCHITTEST:
            // The pointer goes through to whatever lies below (the list under a dragged row).
            return HTTRANSPARENT;
        case WM_MOUSEACTIVATE:
            // A click on the label does not take activation from the window below.
            return MA_NOACTIVATE;
        case WM_ERASEBKGND:
            // paint fills every pixel of the client area itself, so erasing is skipped.
            return 1;
        case WM_PAINT:
            paint();
            return 0;
        default:
            return default_handling(msg, wp, lp);
    }
}

void FloatingLabel::show(HWND owner, const std::wstring& text, HFONT font, double scale) {
    text_ = text.substr(0, 400);  // a label shows one short line; a huge row is cut long before
    // A non-positive scale falls back to 1.0, so sizes stay unscaled instead of shrinking to
    // nothing.
    scale_ = scale > 0 ? scale : 1.0;
    if (hwnd() == nullptr) {
        if (!create_window({.class_name = L"RelaydeskFloatingLabel",
                            .style = WS_POPUP,
                            .ex_style = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_LAYERED,
                            .owner = owner}))
            return;
        // Opaque until told otherwise; a failure leaves it opaque, which is fine.
        SetLayeredWindowAttributes(hwnd(), 0, 255, LWA_ALPHA);
    }
    if (style_.bold_segoe_9pt) {
        // The bold font is created only when none exists yet, at the scale of that call. A scale
        // of 1.5 gives DPI 144 and a 9-point height of -18 pixels.
        if (!own_font_) {
            const int dpi = static_cast<int>(std::lround(96.0 * scale_));
            own_font_.reset(CreateFontW(-MulDiv(9, dpi, 72), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                                        DEFAULT_PITCH | FF_SWISS, L"Segoe UI"));
        }
        // If the bold font could not be made, the caller's font is used.
        font_ = own_font_ ? own_font_.get() : font;
    } else {
        font_ = font;
    }
    // The text is also the window's own, for screen readers and tools.
    SetWindowTextW(hwnd(), text_.c_str());
    // The window is not shown here; place shows it with SWP_SHOWWINDOW.
    InvalidateRect(hwnd(), nullptr, FALSE);
}

SIZE FloatingLabel::natural_size() const {
    SIZE text{0, 0};
    {
        // The inner scope releases the DC and restores its font before the size is worked out.
        const WindowDc dc(hwnd());
        const SelectedObject selected(dc.get(), font_);
        // On failure the text counts as empty, so the size is frame and padding alone.
        if (!dc || !GetTextExtentPoint32W(dc.get(), text_.c_str(), static_cast<int>(text_.size()), &text))
            text = SIZE{0, 0};
    }
    const int frame = scaled(style_.frame_px, scale_);
    // Frame and padding are added on both sides. With a 1-pixel frame and 6-pixel horizontal
    // padding at scale 1, the width is the text's plus 14.
    return SIZE{text.cx + 2 * (frame + scaled(style_.padding_x, scale_)),
                text.cy + 2 * (frame + scaled(style_.padding_y, scale_))};
}

void FloatingLabel::place(int x, int y, int width, int height) {
    if (hwnd() == nullptr) return;
    // A width or height of zero or less takes that dimension from natural_size; the other is kept
    // as given.
    const SIZE natural = (width <= 0 || height <= 0) ? natural_size() : SIZE{width, height};
    SetWindowPos(hwnd(), HWND_TOPMOST, x, y, width > 0 ? width : natural.cx, height > 0 ? height : natural.cy,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void FloatingLabel::set_opacity(double alpha) {
    if (hwnd() == nullptr) return;
    // Clamped to [0, 1] and rounded to a byte: 0.5 gives 128.
    const auto value = static_cast<BYTE>(std::clamp(alpha, 0.0, 1.0) * 255.0 + 0.5);
    SetLayeredWindowAttributes(hwnd(), 0, value, LWA_ALPHA);
}

void FloatingLabel::set_colours(COLORREF frame, COLORREF background, COLORREF text) {
    style_.frame = frame;
    style_.background = background;
    style_.text = text;
    if (hwnd() != nullptr) InvalidateRect(hwnd(), nullptr, TRUE);
}

void FloatingLabel::hide() {
    // Only hides; the window and any bold font stay for the next place.
    if (hwnd() != nullptr) ShowWindow(hwnd(), SW_HIDE);
}

void FloatingLabel::paint() {
    const PaintScope paint(hwnd());
    if (!paint) return;
    HDC dc = paint.get();
    RECT rc{};
    GetClientRect(hwnd(), &rc);
    SetBkColor(dc, style_.frame);
    // An opaque ExtTextOut with no text fills the rectangle with the background colour; here that
    // is the frame colour over the whole client area.
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
    const int frame = scaled(style_.frame_px, scale_);
    RECT inner{rc.left + frame, rc.top + frame, rc.right - frame, rc.bottom - frame};
    SetBkColor(dc, style_.background);
    // The inner fill leaves a border of frame pixels on each side.
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &inner, nullptr, 0, nullptr);
    const SelectedObject selected(dc, font_);
    SetTextColor(dc, style_.text);
    // A transparent background keeps the text from painting its own backing over the inner fill.
    SetBkMode(dc, TRANSPARENT);
    const int pad = scaled(style_.padding_x, scale_);
    // Padding is horizontal only; DT_VCENTER centres the line vertically, and DT_END_ELLIPSIS ends
    // text that does not fit with an ellipsis.
    RECT text_rc{inner.left + pad, inner.top, inner.right - pad, inner.bottom};
    DrawTextW(dc, text_.c_str(), static_cast<int>(text_.size()), &text_rc,
              DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

}  // namespace relaydesk::win32
