#include "win32/about_dialog.hpp"

#include <algorithm>
#include <cstring>

#include "core/window/dialog_placement.hpp"
#include "core/window/icon_pixels.hpp"
#include "win32/dialog_support.hpp"
#include "win32/wide.hpp"

namespace relaydesk::win32 {

namespace {
constexpr const wchar_t* ABOUT_CLASS = L"RelaydeskAboutDialog";
constexpr int ABOUT_WIDTH = 480;
constexpr int ICON_SIZE = 64;

HWND make_child(HWND parent, const wchar_t* cls, const std::string& text, DWORD style, int id, HFONT font) {
    HWND h = CreateWindowExW(0, cls, to_wide(text).c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    if (h != nullptr && font != nullptr) SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return h;
}

// Height of one line and width of `text` in `font`.
SIZE text_extent(HWND window, HFONT font, const std::string& text) {
    SIZE size{0, 16};
    HDC dc = GetDC(window);
    if (dc == nullptr) return size;
    HGDIOBJ old = SelectObject(dc, font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT));
    const std::wstring w = to_wide(text.empty() ? std::string(" ") : text);
    GetTextExtentPoint32W(dc, w.c_str(), static_cast<int>(w.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return size;
}

// The program's default font six points larger and bold.
HFONT make_title_font(HFONT base, double scale) {
    LOGFONTW lf{};
    if (base == nullptr || GetObjectW(base, sizeof lf, &lf) == 0)
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
    const int six_points = static_cast<int>(6.0 * 96.0 * scale / 72.0 + 0.5);
    lf.lfHeight = lf.lfHeight < 0 ? lf.lfHeight - six_points : lf.lfHeight + six_points;
    lf.lfWeight = FW_BOLD;
    return CreateFontIndirectW(&lf);
}

HBITMAP bitmap_from_photo(const IconPhoto& photo) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = photo.size;
    info.bmiHeader.biHeight = -photo.size;  // rows top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr || bits == nullptr) return bitmap;
    auto* out = static_cast<std::uint8_t*>(bits);
    for (std::size_t i = 0; i * 3 + 2 < photo.rgb.size(); ++i) {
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
    UniqueBitmap mask(info.hbmMask);
    if (!colour) return std::nullopt;
    HDC dc = GetDC(nullptr);
    if (dc == nullptr) return std::nullopt;
    BITMAPINFO header{};
    header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    header.bmiHeader.biWidth = size;
    header.bmiHeader.biHeight = -size;
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 32;
    header.bmiHeader.biCompression = BI_RGB;
    std::vector<std::uint8_t> bgra(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    const int lines = GetDIBits(dc, colour.get(), 0, static_cast<UINT>(size), bgra.data(), &header, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    if (lines == 0) return std::nullopt;
    return IconPhoto{size, layout::composite_bgra_onto_white(bgra)};
}

AboutDialog::~AboutDialog() {
    if (hwnd_ != nullptr) close();
}

void AboutDialog::show(HWND owner, HFONT font, double scale, const AboutDialogTexts& texts) {
    if (hwnd_ != nullptr) close();
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &AboutDialog::window_proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = ABOUT_CLASS;
    RegisterClassExW(&wc);  // a second registration fails harmlessly

    const auto px = [scale](int v) { return static_cast<int>(v * scale + 0.5); };
    margin_ = px(20);
    title_font_.reset(make_title_font(font, scale));
    icon_.reset();
    icon_size_ = 0;
    if (const auto photo = load_icon_photo(texts.icon_path, px(ICON_SIZE))) {
        icon_.reset(bitmap_from_photo(*photo));
        if (icon_) icon_size_ = photo->size;
    }

    const SIZE name = text_extent(owner, title_font_ ? title_font_.get() : font, texts.name);
    const SIZE line = text_extent(owner, font, texts.version);
    const SIZE close_text = text_extent(owner, font, texts.close);
    const int width = px(ABOUT_WIDTH);
    const int text_x = margin_ + (icon_size_ > 0 ? icon_size_ + px(16) : 0);
    const int version_y = margin_ + name.cy + px(6);
    const int author_y = version_y + line.cy + px(2);
    const int header_h = std::max<int>(icon_size_, author_y + line.cy - margin_);
    const int separator_y = margin_ + header_h + px(18);
    const int button_y = separator_y + 2 + px(12);
    const int button_h = line.cy + px(10);
    const int button_w = std::max<int>(px(80), close_text.cx + px(24));
    const int height = button_y + button_h + margin_;

    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    const DWORD ex_style = WS_EX_DLGMODALFRAME;
    RECT frame{0, 0, width, height};
    AdjustWindowRectEx(&frame, style, FALSE, ex_style);
    const int outer_w = frame.right - frame.left;
    const int outer_h = frame.bottom - frame.top;
    RECT client{};
    GetClientRect(owner, &client);
    POINT origin{0, 0};
    ClientToScreen(owner, &origin);
    const layout::Point at =
        layout::centred_prompt_position({origin.x, origin.y}, client.right, client.bottom, outer_w, outer_h);

    hwnd_ = CreateWindowExW(ex_style, ABOUT_CLASS, to_wide(texts.title).c_str(), style, at.x, at.y, outer_w, outer_h,
                            owner, nullptr, GetModuleHandleW(nullptr), this);
    if (hwnd_ == nullptr) return;
    owner_ = owner;
    const int text_w = std::max(0, width - text_x - margin_);
    MoveWindow(make_child(hwnd_, L"STATIC", texts.name, SS_LEFT | SS_NOPREFIX, -1,
                          title_font_ ? title_font_.get() : font),
               text_x, margin_, text_w, name.cy, FALSE);
    MoveWindow(make_child(hwnd_, L"STATIC", texts.version, SS_LEFT | SS_NOPREFIX, -1, font), text_x, version_y, text_w,
               line.cy, FALSE);
    MoveWindow(make_child(hwnd_, L"STATIC", texts.author, SS_LEFT | SS_NOPREFIX, -1, font), text_x, author_y, text_w,
               line.cy, FALSE);
    MoveWindow(make_child(hwnd_, L"STATIC", {}, SS_ETCHEDHORZ, -1, nullptr), margin_, separator_y,
               width - 2 * margin_, 2, FALSE);
    HWND close_button =
        make_child(hwnd_, L"BUTTON", texts.close, BS_DEFPUSHBUTTON | WS_TABSTOP, IDCANCEL, font);
    MoveWindow(close_button, width - margin_ - button_w, button_y, button_w, button_h, FALSE);

    // Modal: the main window takes no input until the dialog closes.
    EnableWindow(owner_, FALSE);
    ShowWindow(hwnd_, SW_SHOW);
    SetForegroundWindow(hwnd_);
    SetFocus(close_button);
}

bool AboutDialog::pre_translate(MSG& msg) {
    if (hwnd_ == nullptr || (msg.hwnd != hwnd_ && !IsChild(hwnd_, msg.hwnd))) return false;
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
        close();
        return true;
    }
    return IsDialogMessageW(hwnd_, &msg) != FALSE;
}

void AboutDialog::close() {
    HWND dialog = hwnd_;
    hwnd_ = nullptr;
    if (owner_ != nullptr) {
        // Re-enabled before the dialog goes, so the activation returns to the main window.
        EnableWindow(owner_, TRUE);
        SetActiveWindow(owner_);
    }
    if (dialog != nullptr) DestroyWindow(dialog);
    owner_ = nullptr;
}

LRESULT CALLBACK AboutDialog::window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    try {
        auto* self = dialog_state<AboutDialog>(hwnd, msg, lp);
        if (self != nullptr && self->hwnd_ == hwnd) return self->handle(msg, wp, lp);
    } catch (...) {
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT AboutDialog::handle(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_COMMAND:
            if (LOWORD(wp) == IDCANCEL || LOWORD(wp) == IDOK) {
                close();
                return 0;
            }
            break;
        case WM_CLOSE:
            close();
            return 0;
        case WM_PAINT:
            paint();
            return 0;
        case WM_NCDESTROY:
            // Destroyed with its owner: nothing is left to close.
            hwnd_ = nullptr;
            owner_ = nullptr;
            break;
        default:
            break;
    }
    return DefWindowProcW(hwnd_, msg, wp, lp);
}

void AboutDialog::paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    if (dc == nullptr) return;
    if (icon_) {
        HDC memory = CreateCompatibleDC(dc);
        if (memory != nullptr) {
            HGDIOBJ old = SelectObject(memory, icon_.get());
            BitBlt(dc, margin_, margin_, icon_size_, icon_size_, memory, 0, 0, SRCCOPY);
            SelectObject(memory, old);
            DeleteDC(memory);
        }
    }
    EndPaint(hwnd_, &ps);
}

}  // namespace relaydesk::win32
