/*
 * Builds the About dialog. It loads the icon file, flattens it onto white and turns it into a
 * top-down 32-bit bitmap. It then measures the texts, places the labels, separator and Close
 * button, centres the window on the owner's client area and enters modal mode. The bitmap and its
 * size stay in members so that paint can copy them at the margin on each WM_PAINT.
 */
#include "win32/about_dialog.hpp"

#include <algorithm>
#include <cstring>

#include "core/window/dialog_placement.hpp"
#include "win32/handles.hpp"
#include "core/window/icon_pixels.hpp"
#include "win32/dialog_support.hpp"
#include "win32/wide.hpp"

namespace relaydesk::win32 {

namespace {
constexpr const wchar_t* ABOUT_CLASS = L"RelaydeskAboutDialog";
constexpr int ABOUT_WIDTH = 480;
constexpr int ICON_SIZE = 64;

// Height of one line and width of `text` in `font`.
SIZE text_extent(HFONT font, const std::string& text) { return text_size(font, to_wide(text.empty() ? " " : text)); }

// The program's default font six points larger and bold.
HFONT make_title_font(HFONT base, UINT dpi) {
    LOGFONTW lf{};
    // The stock GUI font stands in when there is no base font or it cannot be read.
    if (base == nullptr || GetObjectW(base, sizeof lf, &lf) == 0)
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
    // At 96 DPI this is MulDiv(6, 96, 72) = 8 pixels.
    const int six_points = MulDiv(6, static_cast<int>(dpi), 72);
    // A negative height is a character height, so its magnitude grows: -12 becomes -20. A positive
    // height is a cell height and grows by adding.
    lf.lfHeight = lf.lfHeight < 0 ? lf.lfHeight - six_points : lf.lfHeight + six_points;
    lf.lfWeight = FW_BOLD;
    return CreateFontIndirectW(&lf);
}

HBITMAP bitmap_from_photo(const IconPhoto& photo) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = photo.size;
    // The negative height makes rows top-down, the same order as IconPhoto's rows.
    info.bmiHeader.biHeight = -photo.size;  // rows top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr || bits == nullptr) return bitmap;
    auto* out = static_cast<std::uint8_t*>(bits);
    // Each RGB triple becomes one pixel. The condition stops at the last complete triple.
    for (std::size_t i = 0; i * 3 + 2 < photo.rgb.size(); ++i) {
        // DIB pixels are stored blue, green, red, then an opaque alpha byte.
        out[4 * i] = photo.rgb[3 * i + 2];
        out[4 * i + 1] = photo.rgb[3 * i + 1];
        out[4 * i + 2] = photo.rgb[3 * i];
        out[4 * i + 3] = 255;
    }
    return bitmap;
}
}  // namespace

std::optional<IconPhoto> load_icon_photo(const std::filesystem::path& path, int size) {
    if (size <= 0) return std::nullopt;
    UniqueIcon icon(static_cast<HICON>(
        LoadImageW(nullptr, path.c_str(), IMAGE_ICON, size, size, LR_LOADFROMFILE | LR_DEFAULTCOLOR)));
    if (!icon) return std::nullopt;
    ICONINFO info{};
    if (!GetIconInfo(icon.get(), &info)) return std::nullopt;
    UniqueBitmap colour(info.hbmColor);
    // GetIconInfo hands over both bitmaps. The mask is wrapped only so that it is released.
    UniqueBitmap mask(info.hbmMask);
    // Icons with no colour bitmap give no photo.
    if (!colour) return std::nullopt;
    const WindowDc dc;
    if (!dc) return std::nullopt;
    BITMAPINFO header{};
    header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    header.bmiHeader.biWidth = size;
    header.bmiHeader.biHeight = -size;
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 32;
    header.bmiHeader.biCompression = BI_RGB;
    // size × size pixels of four bytes each, top row first because of the negative height.
    std::vector<std::uint8_t> bgra(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    const int lines =
        GetDIBits(dc.get(), colour.get(), 0, static_cast<UINT>(size), bgra.data(), &header, DIB_RGB_COLORS);
    if (lines == 0) return std::nullopt;
    return IconPhoto{size, layout::composite_bgra_onto_white(bgra)};
}

void AboutDialog::show(const DialogHost& host, const AboutDialogTexts& texts) {
    if (is_open()) close();
    const auto px = [&host](int v) { return host.px(v); };
    margin_ = px(20);
    title_font_.reset(make_title_font(host.font, host.dpi));
    icon_.reset();
    icon_size_ = 0;
    // The icon is requested at 64 design pixels scaled. icon_size_ stays 0 unless a bitmap was
    // made, which drops the icon's column from text_x and lets paint skip.
    if (const auto photo = load_icon_photo(texts.icon_path, px(ICON_SIZE))) {
        icon_.reset(bitmap_from_photo(*photo));
        if (icon_) icon_size_ = photo->size;
    }

    const HFONT font = host.font;
    const HFONT title_font = title_font_ ? title_font_.get() : font;
    const SIZE name = text_extent(title_font, texts.name);
    const SIZE line = text_extent(font, texts.version);
    const SIZE close_text = text_extent(font, texts.close);
    const int width = px(ABOUT_WIDTH);
    // At scale 1 with an icon: 20 + 64 + 16 = 100.
    const int text_x = margin_ + (icon_size_ > 0 ? icon_size_ + px(16) : 0);
    const int version_y = margin_ + name.cy + px(6);
    const int author_y = version_y + line.cy + px(2);
    // The header is the taller of the icon and the text block. With name.cy 32 and line.cy 16:
    // version_y 58, author_y 76, and text block 76 + 16 - 20 = 72, which is more than 64.
    const int header_h = std::max<int>(icon_size_, author_y + line.cy - margin_);
    const int separator_y = margin_ + header_h + px(18);
    // The 2 accounts for the separator's own height.
    const int button_y = separator_y + 2 + px(12);
    const int button_h = line.cy + px(10);
    const int button_w = std::max<int>(px(80), close_text.cx + px(24));
    const int height = button_y + button_h + margin_;

    constexpr DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    constexpr DWORD ex_style = WS_EX_DLGMODALFRAME;
    const SIZE outer = outer_size({width, height}, style, ex_style, host.dpi);
    RECT client{};
    GetClientRect(host.owner, &client);
    // The owner's client origin is converted to screen coordinates, so the dialog centres over its
    // client area.
    POINT origin{0, 0};
    ClientToScreen(host.owner, &origin);
    const layout::Point at =
        layout::centred_prompt_position({origin.x, origin.y}, client.right, client.bottom, outer.cx, outer.cy);
    if (!create_dialog(host, {.class_name = ABOUT_CLASS,
                              .style = style,
                              .ex_style = ex_style,
                              .title = to_wide(texts.title),
                              .at = {at.x, at.y, at.x + outer.cx, at.y + outer.cy},
                              .owner = host.owner}))
        return;
    const HWND d = hwnd();
    // Clamped so a narrow layout never produces a negative width.
    const int text_w = std::max(0, width - text_x - margin_);
    constexpr DWORD LABEL = SS_LEFT | SS_NOPREFIX;
    create_control(d, {.text = to_wide(texts.name), .style = LABEL, .at = {text_x, margin_, text_w, name.cy},
                       .font = title_font});
    create_control(d, {.text = to_wide(texts.version), .style = LABEL, .at = {text_x, version_y, text_w, line.cy},
                       .font = font});
    create_control(d, {.text = to_wide(texts.author), .style = LABEL, .at = {text_x, author_y, text_w, line.cy},
                       .font = font});
    create_control(d, {.style = SS_ETCHEDHORZ, .at = {margin_, separator_y, width - 2 * margin_, 2}});
    const HWND close_button = create_control(d, {.cls = L"BUTTON",
                                                 .text = to_wide(texts.close),
                                                 .id = IDCANCEL,
                                                 .style = BS_DEFPUSHBUTTON | WS_TABSTOP,
                                                 .at = {width - margin_ - button_w, button_y, button_w, button_h},
                                                 .font = font});
    begin_modal(close_button);
}

LRESULT AboutDialog::on_dialog_message(UINT msg, WPARAM wp, LPARAM lp) {
    // Only painting is handled here, to draw the icon. Every other message takes the default
    // handling.
    if (msg == WM_PAINT) {
        paint();
        return 0;
    }
    return default_handling(msg, wp, lp);
}

void AboutDialog::paint() {
    const PaintScope paint(hwnd());
    if (!paint || !icon_) return;
    const UniqueMemoryDc memory(CreateCompatibleDC(paint.get()));
    if (!memory) return;
    const SelectedObject selected(memory.get(), icon_.get());
    // The icon is drawn at the margin, in the column text_x leaves for it.
    BitBlt(paint.get(), margin_, margin_, icon_size_, icon_size_, memory.get(), 0, 0, SRCCOPY);
}

}  // namespace relaydesk::win32
